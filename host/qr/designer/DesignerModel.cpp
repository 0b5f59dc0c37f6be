/*
 * Keeps one definition as text and carries it between the disk, the undo stack and its parsed
 * forms. An edit is applied to the current text, read once as a check and pushed as a step; the
 * step's redo and undo call Show, which rebuilds the definition and the source and then runs
 * OnChanged. Because Show replaces both objects, references taken from Text, Source or Definition
 * do not outlive a step.
 */
#include "qr/designer/DesignerModel.h"

#include "qr/ReportDefinition.h"
#include "qr/WholeFile.h"
#include "rtl/Exceptions.h"
#include "rtl/ReplacedFile.h"

class TDesignerModel::TTextStep : public QUndoCommand {
 public:
  // The text before is copied from the model here, so a step has to be built while the model still
  // shows the old text.
  TTextStep(TDesignerModel& model, std::string after, const QString& caption)
      : QUndoCommand(caption), model_(model), before_(model.Text()), after_(std::move(after)) {}
  void redo() override { model_.Show(after_); }
  void undo() override { model_.Show(before_); }

 private:
  TDesignerModel& model_;
  std::string before_;
  std::string after_;
};

TDesignerModel::TDesignerModel(std::string file) : file_(std::move(file)) {
  saved_ = ReadDefinitionText(file_);
  definition_ = TReportDefinition::Read(saved_, file_);
  source_ = std::make_unique<TDefinitionSource>(saved_);
}

TDesignerModel::~TDesignerModel() = default;

void TDesignerModel::Show(const std::string& text) {
  // Every step's text was read before it became a step.
  definition_ = TReportDefinition::Read(text, file_);
  source_ = std::make_unique<TDefinitionSource>(text);
  if (OnChanged) OnChanged();
}

void TDesignerModel::Apply(const TSourceEdit& edit, const QString& caption) {
  if (!edit.Empty()) ApplyText(edit.AppliedTo(Text()), caption);
}

void TDesignerModel::ApplyText(const std::string& text, const QString& caption) {
  if (text == Text()) return;
  TReportDefinition::Read(text, file_);
  // Pushing calls the step's redo at once, which is what changes the model; the stack owns the
  // step from then on.
  steps_.push(new TTextStep(*this, text, caption));
}

bool TDesignerModel::ChangedOnDisk() const {
  try {
    return ReadDefinitionText(file_) != saved_;
  } catch (const EReadError&) {
    return true;
  }
}

bool TDesignerModel::Save(bool overwrite) {
  if (!overwrite && ChangedOnDisk()) return false;
  const std::string text = Text();
  TReplacedFile replaced(file_, "de definição");
  replaced.Write(text.data(), text.size());
  try {
    // What is renamed over the definition is what reads back from the disk.
    if (ReadDefinitionText(replaced.TemporaryPath()) != text) replaced.Fail("a releitura difere");
    TReportDefinition::Load(replaced.TemporaryPath());
  } catch (const EReadError& e) {
    throw EReadError(AnsiString::FromUtf8("A definição não foi salva: ") + e.Message());
  }
  if (!overwrite && ChangedOnDisk()) return false;
  replaced.Commit();
  // Set after the rename, so a save that throws leaves Modified and ChangedOnDisk comparing with
  // the earlier text.
  saved_ = text;
  steps_.setClean();
  if (OnChanged) OnChanged();
  return true;
}

void TDesignerModel::Reload() {
  std::string text = ReadDefinitionText(file_);
  // Text and definition are read into locals first; a throw here leaves the steps and the shown
  // text alone.
  auto definition = TReportDefinition::Read(text, file_);
  steps_.clear();
  saved_ = std::move(text);
  definition_ = std::move(definition);
  source_ = std::make_unique<TDefinitionSource>(saved_);
  if (OnChanged) OnChanged();
}
