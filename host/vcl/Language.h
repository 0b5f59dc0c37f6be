#pragma once
// The product's one language, Brazilian Portuguese, for what the toolkit shows itself: the texts
// of its dialogs (print, files, prompts, message boxes), its calendar (month and day names, the
// first day of the week) and its number formats. In force while the object lives.
#include <QLocale>
#include <memory>

class QTranslator;

class TLanguage {
 public:
  TLanguage();
  ~TLanguage();
  TLanguage(const TLanguage&) = delete;
  TLanguage& operator=(const TLanguage&) = delete;

 private:
  QLocale previous_;
  std::unique_ptr<QTranslator> translator_;
};
