#pragma once
// Texts shown in the fonts of a PDF as a painter on the same device shapes and places them. Each
// distinct text of a font is shaped once: its glyphs and their places are kept as the operators
// that show them, and a text that prints again costs a look-up.
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRawFont>
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "qr/PdfFont.h"

class QPaintDevice;
class TPdfDocument;

class TPdfTexts {
 public:
  explicit TPdfTexts(QPaintDevice* device);
  ~TPdfTexts();

  // The index of the font for Show; an equal font gives the same index.
  std::size_t FontIndex(const QFont& font);
  // Appends the operators that show the text in that font, its baseline starting at x, y in the
  // coordinates of a page turned upside down (y downwards), in the fill colour that is set.
  void Show(std::string& content, std::size_t font, const QString& text, double x, double y);
  // Writes every font shown and returns them as resources ("/F1 5 0 R/F2 9 0 R").
  std::string WriteFonts(TPdfDocument& document) const;

 private:
  // The glyphs of a text in one font: the operators from the font and size to the place, and those
  // that show the glyphs after the place.
  struct TRun {
    std::string start;    // "BT/F1 8 Tf 1 0 0 -1 "
    double x = 0, y = 0;  // from the text's start on its baseline
    std::string glyphs;   // "<0012>Tj 4.875 0 Td<0034>Tj ET\n"
  };
  // A glyph of a number character and how far it moves the next.
  struct TNumberGlyph {
    quint32 glyph = 0;
    double advance = 0;
  };
  struct TFont {
    QFont font;
    std::unordered_map<QString, std::vector<TRun>> shaped;
    // The glyphs of the characters numbers print with, when the font shapes every pair of them as
    // their two glyphs one advance apart (no kerning, no ligature): a number is then shown without
    // shaping it. Empty when it does not, or before the first number.
    std::vector<TNumberGlyph> numberGlyphs;
    std::string numberStart;  // the run's start for them
    bool numbersChecked = false;
  };
  struct TFace {
    QString key;
    std::unique_ptr<TPdfFont> font;
  };
  QPaintDevice* device_;
  std::vector<TFont> fonts_;
  std::vector<TFace> faces_;
  std::vector<std::pair<QRawFont, std::size_t>> rawFaces_;  // each raw font met, and its face
  std::size_t shapedCount_ = 0;                             // texts kept, over every font

  std::vector<TRun> Shape(const QFont& font, const QString& text);
  std::size_t FaceOf(const QRawFont& font);
  static std::string RunStart(std::size_t face, double size);
  // Appends the glyphs at those places from the text's start.
  static void AppendGlyphs(std::string& out, const QList<quint32>& glyphs,
                           const QList<QPointF>& places);
  // Shows a text of number characters from their glyphs; false when it cannot be.
  bool ShowNumber(std::string& content, TFont& font, const QString& text, double x, double y);
  void CheckNumbers(TFont& font);
};
