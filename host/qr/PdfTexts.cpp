#include "qr/PdfTexts.h"

#include <QGlyphRun>
#include <QRawFont>
#include <QTextLayout>
#include <cmath>

#include "qr/PdfDocument.h"
#include "qr/PdfSyntax.h"

namespace {
// So many shaped texts kept at most; past it they are forgotten and shaped again as they come.
constexpr std::size_t kMostShaped = 100000;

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
  fonts_.push_back({font, {}});
  return fonts_.size() - 1;
}

std::size_t TPdfTexts::FaceOf(const QRawFont& font) {
  const QString key = font.familyName() + '\n' + font.styleName() + '\n' +
                      QString::number(font.weight()) + '\n' + QString::number(font.style());
  for (std::size_t i = 0; i < faces_.size(); ++i) {
    if (faces_[i].key == key) return i;
  }
  faces_.push_back({key, std::make_unique<TPdfFont>(font)});
  return faces_.size() - 1;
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
    const double size = raw.pixelSize();
    TRun run;
    run.start = "BT/F";
    AppendInteger(run.start, static_cast<long long>(face) + 1);
    run.start += ' ';
    AppendNumber(run.start, size);
    run.start += " Tf 1 0 0 -1 ";
    run.x = positions.first().x() - origin.x();
    run.y = positions.first().y() - origin.y();
    // Each glyph shown on its own at its place, as a reader that rebuilds the text's layout
    // from the glyphs' places expects of a painter's text.
    for (qsizetype i = 0; i < indexes.size(); ++i) {
      if (i > 0) {
        // Moves between places rounded as they are written, so that no error adds up.
        const auto written = [](double value) { return std::round(value * 1000) / 1000; };
        AppendNumber(run.glyphs, written(positions[i].x()) - written(positions[i - 1].x()));
        run.glyphs += ' ';
        AppendNumber(run.glyphs, written(positions[i].y()) - written(positions[i - 1].y()));
        run.glyphs += " Td";
      }
      run.glyphs += '<';
      AppendHex4(run.glyphs, indexes[i]);
      run.glyphs += ">Tj ";
    }
    run.glyphs += "ET\n";
    runs.push_back(std::move(run));
  }
  return runs;
}

void TPdfTexts::Show(std::string& content, std::size_t font, const QString& text, double x,
                     double y) {
  TFont& shownFont = fonts_[font];
  auto known = shownFont.shaped.find(text);
  if (known == shownFont.shaped.end()) {
    if (shapedCount_ >= kMostShaped) {
      for (TFont& each : fonts_) each.shaped.clear();
      shapedCount_ = 0;
    }
    known = shownFont.shaped.emplace(text, Shape(shownFont.font, text)).first;
    ++shapedCount_;
  }
  // The painter places a text on the nearest 64th of a point, the lower one when halfway.
  x = std::ceil(x * 64 - 0.5) / 64;
  y = std::ceil(y * 64 - 0.5) / 64;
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
