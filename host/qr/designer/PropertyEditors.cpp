/*
 * Builds the Qt editor for one property and returns its widget with three functions: show puts in
 * the definition's text, put takes typed text, and value gives a definition value back. The
 * functions hold plain pointers to the widgets, which the parent owns, so they must not be called
 * once the parent is gone. The signals connected are ones that filling the editor from code does
 * not raise, so show and put do not run edited; whoever calls put applies the value afterwards.
 */
#include "qr/designer/PropertyEditors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <algorithm>
#include <limits>

#include "qr/designer/DefinitionSource.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"

namespace {
using TEdited = std::function<void()>;

// The name the definition uses, then the caption. The order sets both the places of the boxes and
// the order in which value lists the names, and the boxes are matched to this table by index.
const char* const kStyles[][2] = {{"fsBold", "Negrito"},
                                  {"fsItalic", "Itálico"},
                                  {"fsUnderline", "Sublinhado"},
                                  {"fsStrikeOut", "Riscado"}};

// A character outside Windows-1252, such as Ω, stops the value from being made instead of being
// replaced. The error leaves through the editor's value function, before the grid's Apply is
// entered, so the definition stays as it was.
AnsiString Exactly(const QString& text, const char* property) {
  AnsiString out;
  if (!FromQStringExactly(text, out)) {
    throw EReadError(AnsiString(property) +
                     AnsiString::FromUtf8(": caracteres que o código de página Windows-1252 "
                                          "não representa: ") +
                     OutsideWin1252(text));
  }
  return out;
}

// The names in a set as the grid takes them typed: "fsBold, fsItalic", with or without brackets.
std::vector<AnsiString> SetNames(QString text) {
  // "[fsBold, fsItalic]" gives two names; "[]" and an empty text give none, because empty parts
  // are skipped.
  text.remove('[').remove(']');
  std::vector<AnsiString> names;
  for (const QString& name : text.split(',', Qt::SkipEmptyParts)) {
    names.push_back(AnsiString(name.trimmed().toStdString()));
  }
  return names;
}

// A list as narrow as the grid: the longest of its names (a font's) does not widen it.
QComboBox* NarrowList(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(12);
  return combo;
}

TPropertyEditor NumberEditor(QWidget* parent, const TEdited& edited) {
  auto* spin = new QSpinBox(parent);
  // A new QSpinBox runs only from 0 to 99 and setValue clamps to the range, so it is widened
  // before any value is shown.
  spin->setRange(-100000, 100000);
  QObject::connect(spin, &QSpinBox::editingFinished, spin, edited);
  return {spin,
          [spin](const AnsiString& v) {
            using Limits = std::numeric_limits<int>;
            // Text that is no integer, such as the empty text the grid passes for a property it
            // cannot read, shows as 0.
            spin->setValue(static_cast<int>(
                ParseInteger(v.bytes(), Limits::min(), Limits::max()).value_or(0)));
          },
          [spin](const QString& v) {
            spin->setValue(v.toInt());
            return true;
          },
          [spin] { return IntegerValue(spin->value()); }};
}

// An edit counts on Enter or when the focus leaves, not at each letter. value keeps its own copy
// of the property's name for the error text, because kind is a reference that does not outlive the
// row's making.
TPropertyEditor TextEditor(const TPropertyKind& kind, QWidget* parent, const TEdited& edited) {
  auto* edit = new QLineEdit(parent);
  QObject::connect(edit, &QLineEdit::editingFinished, edit, edited);
  return {edit, [edit](const AnsiString& v) { edit->setText(ToQString(v)); },
          [edit](const QString& v) {
            edit->setText(v);
            return true;
          },
          [edit, name = kind.name] { return TextValue(Exactly(edit->text(), name)); }};
}

TPropertyEditor YesNoEditor(QWidget* parent, const TEdited& edited) {
  auto* check = new QCheckBox(parent);
  QObject::connect(check, &QCheckBox::clicked, check, edited);
  return {check, [check](const AnsiString& v) { check->setChecked(SameText(v, "true")); },
          [check](const QString& v) {
            check->setChecked(v.compare("true", Qt::CaseInsensitive) == 0);
            return true;
          },
          [check] { return IdentifierValue(check->isChecked() ? "True" : "False"); }};
}

TPropertyEditor ChoiceEditor(const TPropertyKind& kind, QWidget* parent, const TEdited& edited) {
  QComboBox* combo = NarrowList(parent);
  // The caption is what the list shows; the name goes in as the item's data, which is what value
  // writes.
  for (const TChoice& choice : kind.choices) {
    combo->addItem(QString::fromUtf8(choice.caption), QString(choice.name));
  }
  QObject::connect(combo, &QComboBox::activated, combo, edited);
  return {combo,
          [combo](const AnsiString& v) { combo->setCurrentIndex(combo->findData(ToQString(v))); },
          // A value typed as the definition writes it or as the list shows it.
          [combo](const QString& v) {
            // Each search gives -1 when it finds nothing, so the larger result is the match. In
            // the orientation list poLandscape gives 1 and -1, Paisagem gives -1 and 1, and both
            // end at index 1.
            const int index = std::max(combo->findData(v), combo->findText(v));
            if (index < 0) {
              // Thrown inside Dispatch, which deals with it there, so that put can go on to return
              // false and leave the old choice in place.
              Dispatch([&v] { throw EReadError(AnsiString("Unknown value ") + v.toStdString()); });
              return false;
            }
            combo->setCurrentIndex(index);
            return true;
          },
          [combo] {
            return IdentifierValue(AnsiString(combo->currentData().toString().toStdString()));
          }};
}

TPropertyEditor FontStyleEditor(QWidget* parent, const TEdited& edited) {
  auto* box = new QWidget(parent);
  auto* grid = new QGridLayout(box);
  grid->setContentsMargins(0, 0, 0, 0);
  std::vector<QCheckBox*> checks;
  for (const auto& style : kStyles) {
    auto* check = new QCheckBox(QString::fromUtf8(style[1]), box);
    check->setObjectName(style[0]);
    // Two boxes to a row: the fourth, at 3, lands in row 1, column 1.
    const int at = static_cast<int>(checks.size());
    grid->addWidget(check, at / 2, at % 2);
    checks.push_back(check);
    QObject::connect(check, &QCheckBox::clicked, check, edited);
  }
  auto check = [checks](const std::vector<AnsiString>& names) {
    for (std::size_t i = 0; i < checks.size(); ++i) {
      // The grid's own blocker covers only the outer box, not these children.
      const QSignalBlocker quiet(checks[i]);
      checks[i]->setChecked(std::any_of(names.begin(), names.end(), [i](const AnsiString& n) {
        return SameText(n, kStyles[i][0]);
      }));
    }
  };
  return {box, [check](const AnsiString& v) { check(SetNames(ToQString(v))); },
          [check](const QString& v) {
            check(SetNames(v));
            return true;
          },
          [checks] {
            std::vector<AnsiString> names;
            for (std::size_t i = 0; i < checks.size(); ++i) {
              if (checks[i]->isChecked()) names.push_back(kStyles[i][0]);
            }
            return SetValue(names);
          }};
}

// A name chosen from the list or typed: a font, a field or a parameter.
TPropertyEditor NameEditor(const TPropertyKind& kind, QWidget* parent,
                           const std::vector<AnsiString>& names, const TEdited& edited) {
  QComboBox* combo = NarrowList(parent);
  combo->setEditable(true);
  for (const AnsiString& name : names) combo->addItem(ToQString(name));
  // A pick from the list and a typed name arrive by different signals, and one edit may raise
  // both. The grid's Apply leaves out objects that already hold the value, so a repeat finds
  // nothing to change.
  QObject::connect(combo, &QComboBox::activated, combo, edited);
  QObject::connect(combo->lineEdit(), &QLineEdit::editingFinished, combo, edited);
  return {combo, [combo](const AnsiString& v) { combo->setEditText(ToQString(v)); },
          [combo](const QString& v) {
            combo->setEditText(v);
            return true;
          },
          [combo, name = kind.name] { return TextValue(Exactly(combo->currentText(), name)); }};
}
}  // namespace

TPropertyEditor MakePropertyEditor(const TPropertyKind& kind, QWidget* parent,
                                   const std::vector<AnsiString>& names,
                                   const std::function<void()>& edited) {
  switch (kind.editor) {
    case TEditorKind::ekNumber:
      return NumberEditor(parent, edited);
    case TEditorKind::ekText:
      return TextEditor(kind, parent, edited);
    case TEditorKind::ekYesNo:
      return YesNoEditor(parent, edited);
    case TEditorKind::ekChoice:
      return ChoiceEditor(kind, parent, edited);
    case TEditorKind::ekFontStyle:
      return FontStyleEditor(parent, edited);
    case TEditorKind::ekFontName:
    case TEditorKind::ekField:
    case TEditorKind::ekParam:
      return NameEditor(kind, parent, names, edited);
  }
  return NameEditor(kind, parent, names, edited);
}
