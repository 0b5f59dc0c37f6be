#pragma once
// A font of a PDF: a TrueType font embedded whole but for the glyphs no text uses, which are left
// empty, shown through glyph ids (Type0 with Identity-H), with each glyph's width and the text it
// stands for, so that a reader extracts and searches the text that was drawn. A font of other
// outlines (CFF, Type 1) is embedded as TrueType glyphs made from its shapes.
#include <QByteArray>
#include <QRawFont>
#include <QString>
#include <map>
#include <string>
#include <vector>

class TPdfDocument;

class TPdfFont {
 public:
  explicit TPdfFont(const QRawFont& font);

  // The width of a glyph in thousandths of the font's size.
  double Width(quint32 glyph) const;
  // Whether a glyph is already used, with the text it stands for.
  bool Uses(quint32 glyph) const { return texts_.count(glyph) != 0; }
  // Marks a glyph used, standing for that text (the first text given for it holds).
  void Use(quint32 glyph, const QString& text) { texts_.emplace(glyph, text); }
  // Writes the font as that object and the objects it refers to.
  void Write(TPdfDocument& document, int object) const;

 private:
  QByteArray head_, hhea_, hmtx_, loca_, glyf_, maxp_;
  std::vector<std::pair<const char*, QByteArray>> hinting_;  // cvt, fpgm, prep: as they are
  std::string name_;                                         // the PostScript name
  int unitsPerEm_ = 1000;
  int metrics_ = 0;  // the advance widths hmtx holds
  bool italic_ = false;
  std::map<quint32, QString> texts_;  // of every glyph used
  QRawFont outlines_;                 // for a font without TrueType outlines, at its units

  void MakeMeasures(const QRawFont& font);
  QByteArray Subset() const;
  // Where a glyph's outline is in glyf: from, to.
  std::pair<quint32, quint32> GlyphSpan(quint32 glyph) const;
  // A glyph of the font's own shapes as TrueType outlines; counts the most points and contours.
  QByteArray OutlineGlyph(quint32 glyph, quint32& mostPoints, quint32& mostContours) const;
  std::string Widths() const;
  std::string ToUnicode() const;
};
