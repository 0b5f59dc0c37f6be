#pragma once
// The editors of the property grid, one maker for each kind of property. An editor shows a value
// as the definition holds it, takes a value typed as a person would, gives the value it holds as
// the definition writes it, and tells of each edit a person makes in it.
#include <QString>
#include <functional>
#include <vector>

#include "qr/designer/PropertyKinds.h"
#include "rtl/AnsiString.h"
#include "vcl/DfmTree.h"

class QWidget;

struct TPropertyEditor {
  QWidget* widget = nullptr;
  std::function<void(const AnsiString&)> show;
  // Puts a typed value in; false when the editor refuses it, having said why.
  std::function<bool(const QString&)> put;
  // Throws EReadError when what the editor holds cannot be written in the definition.
  std::function<TDfmValue()> value;
};

// The editor of the property's kind; names are what a font, field or parameter editor offers.
// edited runs after each edit a person makes.
TPropertyEditor MakePropertyEditor(const TPropertyKind& kind, QWidget* parent,
                                   const std::vector<AnsiString>& names,
                                   const std::function<void()>& edited);
