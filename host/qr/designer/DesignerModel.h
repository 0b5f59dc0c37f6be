#pragma once
// What the designer edits: one definition file's text, its parse and the definition read from it,
// changed one step at a time. Every step keeps the text before and after it, so that undo and redo
// give back the exact text, and each is refused unless its text reads as a definition.
#include <QUndoStack>
#include <functional>
#include <memory>
#include <string>

#include "qr/designer/DefinitionSource.h"

class TReportDefinition;

class TDesignerModel {
 public:
  // Throws EReadError naming the file when it does not read.
  explicit TDesignerModel(std::string file);
  ~TDesignerModel();
  TDesignerModel(const TDesignerModel&) = delete;
  TDesignerModel& operator=(const TDesignerModel&) = delete;

  const std::string& File() const { return file_; }
  const std::string& Text() const { return source_->Text(); }
  const TDefinitionSource& Source() const { return *source_; }
  const TReportDefinition& Definition() const { return *definition_; }

  // Makes the changes one step; throws EReadError, and changes nothing, when the changed text
  // does not read as a definition.
  void Apply(const TSourceEdit& edit, const QString& caption);
  void ApplyText(const std::string& text, const QString& caption);

  QUndoStack& Steps() { return steps_; }
  // True while the text differs from what the file held when it was opened or last saved.
  bool Modified() const { return Text() != saved_; }
  // Writes the text through a temporary file that is renamed over the definition once it reads
  // back; throws EReadError or Exception, and leaves the file as it was, when it cannot. Unless
  // overwrite is true, writes nothing and gives false when the file no longer holds what was read
  // from it (another person saved it since, or removed it), looked at before the write and again
  // just before the rename.
  bool Save(bool overwrite = false);
  // True when the file no longer holds what was last read from it or written to it.
  bool ChangedOnDisk() const;
  // Drops the edits and their steps and reads the file again. Throws EReadError naming the file,
  // and changes nothing, when it does not read.
  void Reload();

  // Runs after every change of the text, undo and redo included.
  std::function<void()> OnChanged;

 private:
  class TTextStep;
  std::string file_;
  std::string saved_;  // the text that the file held when it was last read or written
  std::unique_ptr<TDefinitionSource> source_;
  std::unique_ptr<TReportDefinition> definition_;
  QUndoStack steps_;

  void Show(const std::string& text);
};
