#include "qr/designer/PropertyGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <limits>

#include "db/Params.h"
#include "qr/ReportDefinition.h"
#include "qr/designer/DefinitionSource.h"
#include "qr/designer/DesignerModel.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"
#include "rtl/NumberText.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/TypeInfo.h"

namespace {
const char* const kStyles[][2] = {{"fsBold", "Negrito"},
                                  {"fsItalic", "Itálico"},
                                  {"fsUnderline", "Sublinhado"},
                                  {"fsStrikeOut", "Riscado"}};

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

QString EditorName(const char* property) {
  return QString("prop") + QString(property).remove('.');
}

// The names in a set as the grid takes them typed: "fsBold, fsItalic", with or without brackets.
std::vector<AnsiString> SetNames(QString text) {
  text.remove('[').remove(']');
  std::vector<AnsiString> names;
  for (const QString& name : text.split(',', Qt::SkipEmptyParts)) {
    names.push_back(AnsiString(name.trimmed().toStdString()));
  }
  return names;
}

// True when the property's value, as its class gives it, is that one.
bool Holds(const TDfmValue& value, const AnsiString& now) {
  switch (value.kind) {
    case TDfmValue::Kind::String:
      return value.text == now;
    case TDfmValue::Kind::Integer:
      return IntToStr(value.integer) == now;
    case TDfmValue::Kind::Set: {
      AnsiString names;
      for (const AnsiString& name : value.names)
        names = names + (names.IsEmpty() ? "" : ",") + name;
      return SameText("[" + names + "]", now);
    }
    default:
      return SameText(value.text, now);
  }
}

// A list as narrow as the grid: the longest of its names (a font's) does not widen it.
QComboBox* NarrowList(QWidget* parent) {
  auto* combo = new QComboBox(parent);
  combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
  combo->setMinimumContentsLength(12);
  return combo;
}

QComboBox* NameList(QWidget* parent, const std::vector<AnsiString>& names) {
  QComboBox* combo = NarrowList(parent);
  combo->setEditable(true);
  for (const AnsiString& name : names) combo->addItem(ToQString(name));
  return combo;
}
}  // namespace

TPropertyGrid::TPropertyGrid(TDesignerModel& model, QWidget* parent)
    : QScrollArea(parent), model_(model) {
  setObjectName("qrPropertyGrid");
  setWidgetResizable(true);
  Build();
}

TComponent* TPropertyGrid::Target() const {
  auto& definition = const_cast<TReportDefinition&>(model_.Definition());
  if (objects_.empty()) return &definition;
  return definition.FindComponent(objects_.front());
}

void TPropertyGrid::Show(const TNames& objects) {
  objects_ = objects;
  Build();
}

void TPropertyGrid::SetFieldNames(std::vector<AnsiString> names) {
  fields_ = std::move(names);
  Build();
}

std::vector<AnsiString> TPropertyGrid::ParamNames() const {
  TParams& params = *model_.Definition().Query()->GetIBParams();
  std::vector<AnsiString> names;
  names.reserve(static_cast<std::size_t>(params.Count()));
  for (int i = 0; i < params.Count(); ++i) names.push_back(params.Items(i)->Name());
  return names;
}

void TPropertyGrid::Build() {
  // The editor whose change rebuilt the grid may still be at work: the old page goes later.
  if (QWidget* old = takeWidget()) old->deleteLater();
  rows_.clear();
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  TComponent* target = Target();
  if (!target) {
    objects_.clear();
    target = Target();
  }
  auto* heading = new QLabel(
      ToQString(target->Name()) + " (" + ToQString(KindCaption(target->ClassType())) + ")", page);
  heading->setObjectName("lblPropertyTarget");
  form->addRow(heading);
  for (const TPropertyKind& kind : PropertiesOf(target->ClassType())) {
    TRow row = MakeRow(kind, page);
    row.editor->setObjectName(EditorName(kind.name));
    form->addRow(QString::fromUtf8(kind.caption), row.editor);
    rows_.push_back(std::move(row));
  }
  setWidget(page);
  Refresh();
}

void TPropertyGrid::Refresh() {
  TComponent* target = Target();
  if (!target) {
    Show({});
    return;
  }
  for (TRow& row : rows_) {
    const TPropertyInfo* info = target->ClassType().FindProperty(row.kind.name);
    const QSignalBlocker quiet(row.editor);
    row.show(info && info->get ? info->get(*target) : AnsiString());
  }
}

void TPropertyGrid::Apply(const TPropertyKind& kind, const TDfmValue& value) {
  // An edit for each object that has the property with another value.
  TNames targets;
  const TNames objects = objects_.empty() ? TNames{model_.Definition().Name()} : objects_;
  for (const AnsiString& name : objects) {
    const TComponent* object = name == model_.Definition().Name()
                                   ? &model_.Definition()
                                   : model_.Definition().FindComponent(name);
    const TPropertyInfo* info = object ? object->ClassType().FindProperty(kind.name) : nullptr;
    if (info && !(info->get && Holds(value, info->get(*object)))) targets.push_back(name);
  }
  if (!targets.empty()) SetProperty(model_, targets, kind.name, value);
}

TPropertyGrid::TRow TPropertyGrid::MakeRow(const TPropertyKind& kind, QWidget* parent) {
  TRow row;
  row.kind = kind;
  // Each editor applies its value through Dispatch, as every handler of the host runs.
  auto apply = [this, kind](const std::function<TDfmValue()>& value) {
    Dispatch([this, kind, value] { Apply(kind, value()); });
  };
  switch (kind.editor) {
    case TEditorKind::ekNumber: {
      auto* spin = new QSpinBox(parent);
      spin->setRange(-100000, 100000);
      auto value = [spin] { return IntegerValue(spin->value()); };
      connect(spin, &QSpinBox::editingFinished, this, [apply, value] { apply(value); });
      row.editor = spin;
      row.show = [spin](const AnsiString& v) {
        using Limits = std::numeric_limits<int>;
        spin->setValue(
            static_cast<int>(ParseInteger(v.bytes(), Limits::min(), Limits::max()).value_or(0)));
      };
      row.type = [spin, apply, value](const QString& v) {
        spin->setValue(v.toInt());
        apply(value);
      };
      break;
    }
    case TEditorKind::ekText: {
      auto* edit = new QLineEdit(parent);
      const char* name = kind.name;
      auto value = [edit, name] { return TextValue(Exactly(edit->text(), name)); };
      connect(edit, &QLineEdit::editingFinished, this, [apply, value] { apply(value); });
      row.editor = edit;
      row.show = [edit](const AnsiString& v) { edit->setText(ToQString(v)); };
      row.type = [edit, apply, value](const QString& v) {
        edit->setText(v);
        apply(value);
      };
      break;
    }
    case TEditorKind::ekYesNo: {
      auto* check = new QCheckBox(parent);
      auto value = [check] { return IdentifierValue(check->isChecked() ? "True" : "False"); };
      connect(check, &QCheckBox::clicked, this, [apply, value] { apply(value); });
      row.editor = check;
      row.show = [check](const AnsiString& v) { check->setChecked(SameText(v, "true")); };
      row.type = [check, apply, value](const QString& v) {
        check->setChecked(v.compare("true", Qt::CaseInsensitive) == 0);
        apply(value);
      };
      break;
    }
    case TEditorKind::ekChoice: {
      QComboBox* combo = NarrowList(parent);
      for (const TChoice& choice : kind.choices) {
        combo->addItem(QString::fromUtf8(choice.caption), QString(choice.name));
      }
      auto value = [combo] {
        return IdentifierValue(AnsiString(combo->currentData().toString().toStdString()));
      };
      connect(combo, &QComboBox::activated, this, [apply, value] { apply(value); });
      row.editor = combo;
      row.show = [combo](const AnsiString& v) {
        combo->setCurrentIndex(combo->findData(ToQString(v)));
      };
      // A value typed as the definition writes it or as the list shows it.
      row.type = [combo, apply, value](const QString& v) {
        const int index = std::max(combo->findData(v), combo->findText(v));
        if (index < 0) {
          Dispatch([&v] { throw EReadError(AnsiString("Unknown value ") + v.toStdString()); });
          return;
        }
        combo->setCurrentIndex(index);
        apply(value);
      };
      break;
    }
    case TEditorKind::ekFontStyle: {
      auto* box = new QWidget(parent);
      auto* grid = new QGridLayout(box);
      grid->setContentsMargins(0, 0, 0, 0);
      std::vector<QCheckBox*> checks;
      for (const auto& style : kStyles) {
        auto* check = new QCheckBox(QString::fromUtf8(style[1]), box);
        check->setObjectName(style[0]);
        const int at = static_cast<int>(checks.size());
        grid->addWidget(check, at / 2, at % 2);
        checks.push_back(check);
      }
      auto value = [checks] {
        std::vector<AnsiString> names;
        for (std::size_t i = 0; i < checks.size(); ++i) {
          if (checks[i]->isChecked()) names.push_back(kStyles[i][0]);
        }
        return SetValue(names);
      };
      for (QCheckBox* check : checks) {
        connect(check, &QCheckBox::clicked, this, [apply, value] { apply(value); });
      }
      row.editor = box;
      auto check = [checks](const std::vector<AnsiString>& names) {
        for (std::size_t i = 0; i < checks.size(); ++i) {
          const QSignalBlocker quiet(checks[i]);
          checks[i]->setChecked(std::any_of(names.begin(), names.end(), [i](const AnsiString& n) {
            return SameText(n, kStyles[i][0]);
          }));
        }
      };
      row.show = [check](const AnsiString& v) { check(SetNames(ToQString(v))); };
      row.type = [check, apply, value](const QString& v) {
        check(SetNames(v));
        apply(value);
      };
      break;
    }
    case TEditorKind::ekFontName:
    case TEditorKind::ekField:
    case TEditorKind::ekParam: {
      std::vector<AnsiString> names;
      if (kind.editor == TEditorKind::ekParam) {
        names = ParamNames();
      } else if (kind.editor == TEditorKind::ekField) {
        names = fields_;
      } else {
        for (const QString& family : QFontDatabase::families()) {
          names.push_back(AnsiString(family.toStdString()));
        }
      }
      QComboBox* combo = NameList(parent, names);
      const char* name = kind.name;
      auto value = [combo, name] { return TextValue(Exactly(combo->currentText(), name)); };
      connect(combo, &QComboBox::activated, this, [apply, value] { apply(value); });
      connect(combo->lineEdit(), &QLineEdit::editingFinished, this,
              [apply, value] { apply(value); });
      row.editor = combo;
      row.show = [combo](const AnsiString& v) { combo->setEditText(ToQString(v)); };
      row.type = [combo, apply, value](const QString& v) {
        combo->setEditText(v);
        apply(value);
      };
      break;
    }
  }
  return row;
}

bool TPropertyGrid::Set(const std::string& property, const QString& value) {
  for (TRow& row : rows_) {
    if (SameText(AnsiString(row.kind.name), AnsiString(property))) {
      row.type(value);
      return true;
    }
  }
  return false;
}
