#include "qr/PdfTexts.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

#include "qr/PdfDocument.h"
#include "qr/PdfSyntax.h"

namespace {
// So many shaped texts kept at most; past it they are forgotten and shaped again as they come.
constexpr std::size_t kMostShaped = 10000;

// What a number prints with, in the Brazilian form.
const QString kNumberCharacters = QStringLiteral("0123456789.,-");

// Where a value is written to three decimals, as AppendNumber writes it.
double Written(double value) {
  return std::round(value * 1000) / 1000;
}

// The characters of a text one by one, a surrogate pair as one.
std::vector<QString> Characters(const QString& text) {
  std::vector<QString> characters;
  for (qsizetype i = 0; i < text.size(); ++i) {
    const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    characters.push_back(text.mid(i, length));
    i += length - 1;
  }
  return characters;
}
}  // namespace

TPdfTexts::TPdfTexts(QPaintDevice* device) : device_(device) {}

TPdfTexts::~TPdfTexts() = default;

std::size_t TPdfTexts::FontIndex(const QFont& font) {
  for (std::size_t i = 0; i < fonts_.size(); ++i) {
    if (fonts_[i].font == font) return i;
  }
  fonts_.emplace_back();
  fonts_.back().font = font;
  return fonts_.size() - 1;
}

std::size_t TPdfTexts::FaceOf(const QRawFont& font) {
  for (const auto& [raw, face] : rawFaces_) {
    if (raw == font) return face;
  }
  const QString key = font.familyName() + '\n' + font.styleName() + '\n' +
                      QString::number(font.weight()) + '\n' + QString::number(font.style());
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i].key == key) {
      rawFaces_.emplace_back(font, i);
      return i;
    }
  }
  faces_.push_back({key, std::make_unique<TPdfFont>(font)});
  rawFaces_.emplace_back(font, faces_.size() - 1);
  return faces_.size() - 1;
}

std::string TPdfTexts::RunStart(std::size_t face, double size) {
  std::string start = "BT/F";
  AppendInteger(start, static_cast<long long>(face) + 1);
  start += ' ';
  AppendNumber(start, size);
  start += " Tf 1 0 0 -1 ";
  return start;
}

void TPdfTexts::AppendGlyphs(std::string& out, const QList<quint32>& glyphs,
                             const QList<QPointF>& places) {
  // Each glyph shown on its own at its place, as a reader that rebuilds the text's layout from
  // the glyphs' places expects of a painter's text; the moves between places are rounded as they
  // are written, so that no error adds up.
  for (qsizetype i = 0; i < glyphs.size(); ++i) {
    if (i > 0) {
      AppendNumber(out, Written(places[i].x()) - Written(places[i - 1].x()));
      out += ' ';
      AppendNumber(out, Written(places[i].y()) - Written(places[i - 1].y()));
      out += " Td";
    }
    out += '<';
    AppendHex4(out, glyphs[i]);
    out += ">Tj ";
  }
  out += "ET\n";
}

std::vector<TPdfTexts::TRun> TPdfTexts::Shape(const QFont& font, const QString& text) {
  QTextLayout layout(text, font, device_);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  layout.createLine();
  layout.endLayout();
  const QList<QGlyphRun> glyphRuns = layout.glyphRuns();
  // The place of the first glyph is where the painter starts the text: the others' are counted
  // from it.
  QPointF origin;
  if (!glyphRuns.isEmpty() && !glyphRuns.first().positions().isEmpty()) {
    origin = glyphRuns.first().positions().first();
  }

  // The text each glyph stands for, for a glyph a face meets for the first time: a glyph is the
  // character that the face's character map gives it; one it does not give (a ligature) stands
  // for the characters up to the one the next glyph is.
  std::vector<std::pair<std::size_t, quint32>> glyphs;
  bool unknown = false;
  for (const QGlyphRun& run : glyphRuns) {
    const std::size_t face = FaceOf(run.rawFont());
    for (const quint32 glyph : run.glyphIndexes()) {
      glyphs.emplace_back(face, glyph);
      unknown = unknown || !faces_[face].font->Uses(glyph);
    }
  }
  if (unknown) {
    const std::vector<QString> characters = Characters(text);
    std::size_t next = 0;
    std::size_t g = 0;
    for (const QGlyphRun& run : glyphRuns) {
      const QRawFont raw = run.rawFont();
      const auto glyphOf = [&](std::size_t c) {
        const QList<quint32> mapped = raw.glyphIndexesForString(characters[c]);
        return mapped.isEmpty() ? 0u : mapped.first();
      };
      for (const quint32 glyph : run.glyphIndexes()) {
        TPdfFont& face = *faces_[glyphs[g].first].font;
        QString shown;
        if (next < characters.size() && glyphOf(next) == glyph) {
          shown = characters[next++];
        } else {
          const bool last = g + 1 == glyphs.size();
          while (next < characters.size() && (last || glyphOf(next) != glyphs[g + 1].second)) {
            shown += characters[next++];
          }
        }
        face.Use(glyph, shown);
        ++g;
      }
    }
  }

  std::vector<TRun> runs;
  for (const QGlyphRun& glyphRun : glyphRuns) {
    const QRawFont raw = glyphRun.rawFont();
    const std::size_t face = FaceOf(raw);
    const QList<quint32> indexes = glyphRun.glyphIndexes();
    const QList<QPointF> positions = glyphRun.positions();
    if (indexes.isEmpty()) continue;
    TRun run;
    run.start = RunStart(face, raw.pixelSize());
    run.x = positions.first().x() - origin.x();
    run.y = positions.first().y() - origin.y();
    AppendGlyphs(run.glyphs, indexes, positions);
    runs.push_back(std::move(run));
  }
  return runs;
}

void TPdfTexts::CheckNumbers(TFont& font) {
  font.numbersChecked = true;
  const auto shape = [&](const QString& text) {
    QTextLayout layout(text, font.font, device_);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    return layout.glyphRuns();
  };
  std::vector<TNumberGlyph> glyphs;
  QRawFont raw;
  for (const QChar c : kNumberCharacters) {
    const QList<QGlyphRun> runs = shape(QString(c));
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != 1) return;
    if (glyphs.empty()) raw = runs.first().rawFont();
    if (!(runs.first().rawFont() == raw)) return;
    glyphs.push_back({runs.first().glyphIndexes().first(), 0});
  }
  for (qsizetype a = 0; a < kNumberCharacters.size(); ++a) {
    for (qsizetype b = 0; b < kNumberCharacters.size(); ++b) {
      const QList<QGlyphRun> runs = shape(QString(kNumberCharacters[a]) + kNumberCharacters[b]);
      if (runs.size() != 1) return;
      const QList<quint32> pair = runs.first().glyphIndexes();
      const QList<QPointF> places = runs.first().positions();
      if (pair.size() != 2 || pair[0] != glyphs[static_cast<std::size_t>(a)].glyph ||
          pair[1] != glyphs[static_cast<std::size_t>(b)].glyph) {
        return;
      }
      const double advance = places[1].x() - places[0].x();
      TNumberGlyph& first = glyphs[static_cast<std::size_t>(a)];
      if (b > 0 && advance != first.advance) return;
      first.advance = advance;
    }
  }
  const std::size_t face = FaceOf(raw);
  for (qsizetype c = 0; c < kNumberCharacters.size(); ++c) {
    faces_[face].font->Use(glyphs[static_cast<std::size_t>(c)].glyph,
                           QString(kNumberCharacters[c]));
  }
  font.numberStart = RunStart(face, raw.pixelSize());
  font.numberGlyphs = std::move(glyphs);
}

bool TPdfTexts::ShowNumber(std::string& content, TFont& font, const QString& text, double x,
                           double y) {
  if (text.isEmpty()) return false;
  QList<quint32> glyphs;
  QList<QPointF> places;
  double at = 0;
  for (const QChar c : text) {
    const qsizetype index = kNumberCharacters.indexOf(c);
    if (index < 0) return false;
    if (!font.numbersChecked) CheckNumbers(font);
    if (font.numberGlyphs.empty()) return false;
    const TNumberGlyph& glyph = font.numberGlyphs[static_cast<std::size_t>(index)];
    glyphs.push_back(glyph.glyph);
    places.push_back(QPointF(at, 0));
    at += glyph.advance;
  }
  content += font.numberStart;
  AppendNumber(content, x);
  content += ' ';
  AppendNumber(content, y);
  content += " Tm";
  AppendGlyphs(content, glyphs, places);
  return true;
}

void TPdfTexts::Show(std::string& content, std::size_t font, const QString& text, double x,
                     double y) {
  TFont& shownFont = fonts_[font];
  // The painter places a text on the nearest 64th of a point, the lower one when halfway.
  x = std::ceil(x * 64 - 0.5) / 64;
  y = std::ceil(y * 64 - 0.5) / 64;
  if (ShowNumber(content, shownFont, text, x, y)) return;
  auto known = shownFont.shaped.find(text);
  if (known == shownFont.shaped.end()) {
    if (shapedCount_ >= kMostShaped) {
      for (TFont& each : fonts_) each.shaped.clear();
      shapedCount_ = 0;
    }
    known = shownFont.shaped.emplace(text, Shape(shownFont.font, text)).first;
    ++shapedCount_;
  }
  for (const TRun& run : known->second) {
    content += run.start;
    AppendNumber(content, x + run.x);
    content += ' ';
    AppendNumber(content, y + run.y);
    content += " Tm";
    content += run.glyphs;
  }
}

std::string TPdfTexts::WriteFonts(TPdfDocument& document) const {
  std::string resources;
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    const int object = document.NewObject();
    faces_[i].font->Write(document, object);
    resources += "/F";
    AppendInteger(resources, static_cast<long long>(i) + 1);
    resources += ' ';
    AppendInteger(resources, object);
    resources += " 0 R";
  }
  return resources;
}
