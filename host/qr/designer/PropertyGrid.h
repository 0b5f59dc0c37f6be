#pragma once
// The property grid: the properties of the selected elements, of a band or of the report, each in
// the editor its kind takes, applied to the definition as soon as the person changes one.
#include <QScrollArea>
#include <functional>
#include <string>
#include <vector>

#include "qr/designer/DesignEdits.h"
#include "qr/designer/PropertyKinds.h"

class TDesignerModel;
class TComponent;

class TPropertyGrid : public QScrollArea {
 public:
  TPropertyGrid(TDesignerModel& model, QWidget* parent);

  // Shows the properties of the first object, applied to each of them that has the property; the
  // report's when there is none.
  void Show(const TNames& objects);
  // The values again after the definition changed.
  void Refresh();
  // The names the field editors offer.
  void SetFieldNames(std::vector<AnsiString> names);
  // Gives a property's editor that value as a person would and applies it; false when the grid
  // shows no property of that name.
  bool Set(const std::string& property, const QString& value);

 private:
  struct TRow {
    TPropertyKind kind;
    QWidget* editor = nullptr;
    std::function<void(const AnsiString&)> show;  // the value as the definition holds it
    std::function<void(const QString&)> type;     // a value typed as a person would
  };
  TDesignerModel& model_;
  TNames objects_;
  std::vector<AnsiString> fields_;
  std::vector<TRow> rows_;

  TComponent* Target() const;
  void Build();
  TRow MakeRow(const TPropertyKind& kind, QWidget* parent);
  void Apply(const TPropertyKind& kind, const TDfmValue& value);
  std::vector<AnsiString> ParamNames() const;
};
