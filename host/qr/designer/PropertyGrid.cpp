/*
 * Shows the first selected object's properties as rows of editors and writes each edit to the
 * selected objects that have the property with another value. Build makes the rows for the
 * target's class and Refresh fills in their values; an edit goes through Dispatch to Apply, which
 * hands the change to SetProperty. objects_ holds names, not pointers, so the target is looked up
 * anew each time, and an empty list means the report itself.
 */
#include "qr/designer/PropertyGrid.h"

#include <QFontDatabase>
#include <QFormLayout>
#include <QLabel>
#include <algorithm>
#include <memory>

#include "db/Params.h"
#include "qr/ReportDefinition.h"
#include "qr/designer/DefinitionSource.h"
#include "qr/designer/DesignerModel.h"
#include "qr/designer/PropertyEditors.h"
#include "qsl/ADOIBQuery.h"
#include "rtl/Exceptions.h"
#include "rtl/QtText.h"
#include "vcl/Dispatch.h"
#include "vcl/TypeInfo.h"

namespace {
QString EditorName(const char* property) {
  return QString("prop") + QString(property).remove('.');
}

// True when the property's value, as its class gives it, is that one.
bool Holds(const TDfmValue& value, const AnsiString& now) {
  // A string must match letter for letter, while sets and identifiers ignore case. A set is
  // compared as one text, such as [fsBold,fsItalic], so the order of its names counts.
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
  // Only the field editors offer them.
  const bool offered = std::any_of(rows_.begin(), rows_.end(), [](const TRow& row) {
    return row.kind.editor == TEditorKind::ekField;
  });
  // A combo gets its names when it is made, so only new rows can offer the new ones. Without a
  // field row, fields_ simply waits for the next Build.
  if (offered) Build();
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
  // The rows point at editors on the old page, so they go with it.
  rows_.clear();
  auto* page = new QWidget;
  auto* form = new QFormLayout(page);
  TComponent* target = Target();
  // The first object may be gone from the definition. With the list cleared, Target gives the
  // report, which is never null.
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
    // Show rebuilds for the report and ends in a Refresh of its own, so nothing is left to fill
    // here.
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
    // With Left at 10 and 25 in two selected elements, typing 25 makes an edit for the first
    // alone. This also keeps an editor that merely lost the focus from writing its unchanged
    // value.
    if (info && !(info->get && Holds(value, info->get(*object)))) targets.push_back(name);
  }
  if (!targets.empty()) SetProperty(model_, targets, kind.name, value);
}

TPropertyGrid::TRow TPropertyGrid::MakeRow(const TPropertyKind& kind, QWidget* parent) {
  std::vector<AnsiString> names;
  if (kind.editor == TEditorKind::ekParam) {
    names = ParamNames();
  } else if (kind.editor == TEditorKind::ekField) {
    names = fields_;
  } else if (kind.editor == TEditorKind::ekFontName) {
    for (const QString& family : QFontDatabase::families()) {
      names.push_back(AnsiString(family.toStdString()));
    }
  }
  // Shared because the edit handler is made before the editor it reads is filled in, and both the
  // widget's connection and the row use it later. The handler copies the kind, since Build's list
  // of kinds is gone by the time an edit comes.
  auto editor = std::make_shared<TPropertyEditor>();
  // Each edit applies the editor's value through Dispatch, as every handler of the host runs.
  const auto apply = [this, kind, editor] {
    Dispatch([this, kind, editor] { Apply(kind, editor->value()); });
  };
  *editor = MakePropertyEditor(kind, parent, names, apply);
  // put raises no edit of its own, so the value is applied here, and only if the editor accepted
  // it.
  return {kind, editor->widget, editor->show, [editor, apply](const QString& v) {
            if (editor->put(v)) apply();
          }};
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
