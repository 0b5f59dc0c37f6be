#pragma once
// A text editor for code: a fixed font, no wrapping, the line numbers in a margin on the left
// (the reader's and the engine's errors name lines), and SQL's words, texts, parameters and
// comments in colours when it holds SQL.
#include <QPlainTextEdit>

class TCodeEditor : public QPlainTextEdit {
 public:
  TCodeEditor(QWidget* parent, const char* name, bool sql);

  // Puts the cursor at the start of that line, counted from 1.
  void GoToLine(int line);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  class TNumbers;
  TNumbers* numbers_;

  int NumbersWidth() const;
  void PaintNumbers(QPaintEvent* event);
};
