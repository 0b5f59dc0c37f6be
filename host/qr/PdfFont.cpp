/*
 * Collects the glyphs that texts use and writes them as one embedded font, with their widths and a
 * map back to text. The constructor reads the font's tables, or has MakeMeasures build them when
 * there are no usable TrueType outlines; from then on a valid outlines_ tells that second kind
 * apart. Use fills texts_, from which Write derives the widths, the text map and the subset, so
 * Write comes after the last Use. Glyphs keep their ids throughout, which is what lets the font be
 * shown through identity mappings.
 */
#include "qr/PdfFont.h"

#include <QPainterPath>
#include <QRectF>
#include <algorithm>
#include <cmath>
#include <set>

#include "qr/PdfDocument.h"
#include "qr/PdfSyntax.h"

namespace {
// Reads two bytes, high byte first as font tables store them. A position outside the table gives
// 0, so a missing or short table reads as zeros.
quint32 U16(const QByteArray& table, int at) {
  if (at < 0 || at + 2 > table.size()) return 0;
  const auto* bytes = reinterpret_cast<const unsigned char*>(table.constData()) + at;
  return static_cast<quint32>(bytes[0] << 8 | bytes[1]);
}

quint32 U32(const QByteArray& table, int at) {
  return U16(table, at) << 16 | U16(table, at + 2);
}

qint16 S16(const QByteArray& table, int at) {
  return static_cast<qint16>(U16(table, at));
}

void PutU16(QByteArray& out, quint32 value) {
  out.append(static_cast<char>(value >> 8 & 0xFF));
  out.append(static_cast<char>(value & 0xFF));
}

void PutU32(QByteArray& out, quint32 value) {
  PutU16(out, value >> 16);
  PutU16(out, value & 0xFFFF);
}

// Adds the table up as big-endian words of four bytes, wrapping at 32 bits, the last word filled
// with zeros: 01 02 03 04 05 gives 0x01020304 + 0x05000000 = 0x06020304. Padding a table with
// zeros to four bytes therefore leaves its sum unchanged.
quint32 Checksum(const QByteArray& table) {
  quint32 sum = 0;
  for (int at = 0; at < table.size(); at += 4) {
    quint32 word = 0;
    for (int i = 0; i < 4; ++i) {
      word = word << 8 | (at + i < table.size() ? static_cast<unsigned char>(table[at + i]) : 0);
    }
    sum += word;
  }
  return sum;
}

// The PostScript name of the font from its name table, or its family and style without spaces.
std::string PostScriptName(const QRawFont& font) {
  const QByteArray names = font.fontTable("name");
  const quint32 count = U16(names, 2);
  const quint32 strings = U16(names, 4);
  for (quint32 i = 0; i < count; ++i) {
    // A header of 6 bytes, then records of 12: platform at 0, name id at 6, length at 8 and offset
    // among the strings at 10. Id 6 is the PostScript name.
    const int record = 6 + static_cast<int>(i) * 12;
    if (U16(names, record + 6) != 6) continue;
    const quint32 platform = U16(names, record);
    const int at = static_cast<int>(strings + U16(names, record + 10));
    const int length = static_cast<int>(U16(names, record + 8));
    std::string name;
    // Platforms 0 and 3 store their names as UTF-16, so the loop takes two bytes a character; the
    // others are read a byte at a time.
    const bool wide = platform == 0 || platform == 3;
    for (int c = 0; c < length; c += wide ? 2 : 1) {
      const quint32 code = wide ? U16(names, at + c) : static_cast<unsigned char>(names[at + c]);
      // Blanks, slashes and parentheses are left out because the name is later written after a
      // slash without any escaping.
      if (code > 32 && code < 127 && code != '/' && code != '(' && code != ')') {
        name += static_cast<char>(code);
      }
    }
    // A record that leaves no usable character is passed over for the next one with the same id.
    if (!name.empty()) return name;
  }
  QString name = font.familyName() + font.styleName();
  return name.remove(' ').toStdString();
}

// The glyphs that a composite glyph's outline is made of.
void AddComponents(const QByteArray& glyf, quint32 from, quint32 to, std::vector<quint32>& found) {
  // A glyph begins with its contour count and four bounds, ten bytes in all; a negative count
  // marks a composite.
  if (to - from < 10 || S16(glyf, static_cast<int>(from)) >= 0) return;  // a simple glyph
  int at = static_cast<int>(from) + 10;
  for (;;) {
    // A component is its flags and a glyph id, then arguments and perhaps a transformation, whose
    // sizes the flags tell. Flags 0x0021 mean 4 + 4 = 8 bytes in all, with another component after
    // them.
    const quint32 flags = U16(glyf, at);
    found.push_back(U16(glyf, at + 2));
    at += 4 + ((flags & 0x0001) ? 4 : 2);  // the arguments, words or bytes
    if (flags & 0x0008)
      at += 2;  // a scale
    else if (flags & 0x0040)
      at += 4;  // an x and a y scale
    else if (flags & 0x0080)
      at += 8;                                                    // a two by two transformation
    if (!(flags & 0x0020) || at >= static_cast<int>(to)) return;  // no more components
  }
}
}  // namespace

TPdfFont::TPdfFont(const QRawFont& font)
    : head_(font.fontTable("head")),
      hhea_(font.fontTable("hhea")),
      hmtx_(font.fontTable("hmtx")),
      loca_(font.fontTable("loca")),
      glyf_(font.fontTable("glyf")),
      maxp_(font.fontTable("maxp")),
      name_(PostScriptName(font)),
      italic_(font.style() != QFont::StyleNormal) {
  // The sizes cover the fields read at fixed places later: head up to its loca format at 50, hhea
  // up to its metric count at 34, maxp up to its glyph count at 4.
  if (glyf_.isEmpty() || loca_.isEmpty() || head_.size() < 54 || hhea_.size() < 36 ||
      maxp_.size() < 6) {
    MakeMeasures(font);
  }
  for (const char* tag : {"cvt ", "fpgm", "prep"}) {
    const QByteArray table = font.fontTable(tag);
    if (!table.isEmpty()) hinting_.emplace_back(tag, table);
  }
  // Read after MakeMeasures may have replaced the tables, so both kinds of font pass here. The
  // least value of 16 keeps the divisions by unitsPerEm_ from dividing by zero.
  unitsPerEm_ = static_cast<int>(std::max<quint32>(U16(head_, 18), 16));
  metrics_ = static_cast<int>(U16(hhea_, 34));
}

void TPdfFont::MakeMeasures(const QRawFont& font) {
  // Outlines of another kind (CFF, Type 1): the glyphs are made TrueType from the font's own
  // shapes, taken at one pixel a font unit, and so are the tables of its measures.
  unitsPerEm_ = std::max(16, static_cast<int>(std::lround(font.unitsPerEm())));
  outlines_ = font;
  // With as many pixels as units to the em, the shapes, advances and bounds that the font returns
  // are already in font units.
  outlines_.setPixelSize(unitsPerEm_);
  const auto unit = [](double value) { return static_cast<quint16>(std::lround(value)); };
  // The box of glyph 0 joined with a rectangle one em wide from ascent to descent stands for the
  // bounds of the whole font, without measuring every glyph.
  const QRectF box = outlines_.boundingRect(0).united(
      QRectF(0, -outlines_.ascent(), unitsPerEm_, outlines_.ascent() + outlines_.descent()));
  head_ = QByteArray();
  PutU32(head_, 0x00010000);  // version
  PutU32(head_, 0x00010000);  // the font's revision
  PutU32(head_, 0);           // the whole font's checksum, set when written
  PutU32(head_, 0x5F0F3CF5);
  PutU16(head_, 0x000B);  // baseline and left side bearing at 0, integer scaling
  PutU16(head_, static_cast<quint32>(unitsPerEm_));
  head_.append(QByteArray(16, '\0'));  // created, modified
  // The order is xMin, yMin, xMax, yMax. Shapes here have y growing downwards and font tables have
  // it upwards, so a top of -900 and a bottom of 200 become a yMax of 900 and a yMin of -200.
  for (const double bound : {box.left(), -box.bottom(), box.right(), -box.top()}) {
    PutU16(head_, unit(bound));
  }
  PutU16(head_, font.style() != QFont::StyleNormal ? 2 : 0);
  PutU16(head_, 8);  // the smallest readable size in pixels
  PutU16(head_, 2);  // left to right, with neutrals
  PutU16(head_, 1);  // offsets of four bytes in loca
  PutU16(head_, 0);
  hhea_ = QByteArray();
  PutU32(hhea_, 0x00010000);
  PutU16(hhea_, unit(outlines_.ascent()));
  PutU16(hhea_, unit(-outlines_.descent()));
  PutU16(hhea_, unit(outlines_.leading()));
  PutU16(hhea_, unit(box.width()));
  hhea_.append(QByteArray(6, '\0'));  // bearings and extent
  PutU16(hhea_, 1);                   // the caret upright
  hhea_.append(QByteArray(14, '\0'));
  PutU16(hhea_, 0);  // the advances, counted when written
  // Whatever the font had of these tables is dropped; Subset appends a whole new maxp, so it has
  // to start from an empty one.
  glyf_.clear();
  loca_.clear();
  maxp_.clear();
  // Its text is empty, so ToUnicode leaves it out. It also keeps texts_ from being empty, which
  // Subset relies on when it takes the highest glyph used.
  texts_.emplace(0, QString());  // the glyph a font shows for what it lacks
}

// The result is rounded to three decimals: an advance of 1139 at 2048 units to the em gives
// 556.152. Subset turns this value back into font units for a font made from shapes.
double TPdfFont::Width(quint32 glyph) const {
  if (outlines_.isValid()) {
    const QList<QPointF> advances = outlines_.advancesForGlyphIndexes(QList<quint32>{glyph});
    return std::round(advances.value(0).x() * 1000000.0 / unitsPerEm_) / 1000;
  }
  // An entry of hmtx is four bytes, the advance and the left bearing. Glyphs past the last entry
  // share its advance; with no entries the index is negative and U16 gives 0.
  const int index = std::min(static_cast<int>(glyph), metrics_ - 1);
  return std::round(U16(hmtx_, index * 4) * 1000000.0 / unitsPerEm_) / 1000;
}

std::pair<quint32, quint32> TPdfFont::GlyphSpan(quint32 glyph) const {
  const int at = static_cast<int>(glyph);
  // A format of 0 stores halved offsets in two bytes, so an entry of 50 means byte 100. The next
  // glyph's entry is the end of this one, and two equal entries mean no outline.
  if (S16(head_, 50) == 0) return {U16(loca_, at * 2) * 2, U16(loca_, at * 2 + 2) * 2};
  return {U32(loca_, at * 4), U32(loca_, at * 4 + 4)};
}

// Gathers the path's points by contour in whole font units, then writes a simple glyph: contour
// count and bounds, the last point of each contour, flags, and the coordinates as differences. The
// two counters only grow, so after all glyphs they hold the maxima that maxp states.
QByteArray TPdfFont::OutlineGlyph(quint32 glyph, quint32& mostPoints, quint32& mostContours) const {
  const QPainterPath path = outlines_.pathForGlyph(glyph);
  struct TPoint {
    int x, y;
    bool on;
  };
  std::vector<std::vector<TPoint>> contours;
  const auto point = [](const QPointF& at, bool on) {
    // The sign of y turns because a path's y grows downwards and a glyph's upwards.
    return TPoint{static_cast<int>(std::lround(at.x())), static_cast<int>(std::lround(-at.y())),
                  on};
  };
  QPointF last;
  for (int i = 0; i < path.elementCount(); ++i) {
    const QPainterPath::Element& element = path.elementAt(i);
    if (element.isMoveTo()) {
      contours.emplace_back();
      contours.back().push_back(point(element, true));
    } else if (element.isLineTo()) {
      contours.back().push_back(point(element, true));
    } else if (element.isCurveTo()) {
      // A cubic curve as four quadratic ones, each one's control point where the tangents at its
      // ends lead, on average.
      const QPointF p0 = last, p1 = element, p2 = path.elementAt(i + 1), p3 = path.elementAt(i + 2);
      const auto at = [&](double t) {
        const double u = 1 - t;
        return u * u * u * p0 + 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t * p3;
      };
      const auto slope = [&](double t) {
        const double u = 1 - t;
        return 3 * u * u * (p1 - p0) + 6 * u * t * (p2 - p1) + 3 * t * t * (p3 - p2);
      };
      for (int piece = 0; piece < 4; ++piece) {
        const double t0 = piece / 4.0, t1 = (piece + 1) / 4.0, third = (t1 - t0) / 3;
        const QPointF a = at(t0), b = at(t1);
        const QPointF control = ((a + slope(t0) * third) + (b - slope(t1) * third)) / 2;
        contours.back().push_back(point(control, false));
        contours.back().push_back(point(b, true));
      }
      // The two elements after a curve's first are its second control point and its end, both used
      // above. The next element starts from that end, hence last.
      i += 2;
      last = p3;
      continue;
    }
    last = element;
  }
  QByteArray data;
  quint32 count = 0;
  int xMin = 0, yMin = 0, xMax = 0, yMax = 0;
  for (auto& contour : contours) {
    // TrueType joins the last point to the first by itself, so a repeated first point would be one
    // too many. A contour of a single point is left alone.
    if (contour.size() > 1 && contour.back().on && contour.back().x == contour.front().x &&
        contour.back().y == contour.front().y) {
      contour.pop_back();  // the closing point is the first one
    }
    for (const TPoint& p : contour) {
      // The first point sets all four bounds, so their starting zeros can't widen the box of a
      // glyph that lies away from the origin.
      if (count++ == 0) {
        xMin = xMax = p.x;
        yMin = yMax = p.y;
      }
      xMin = std::min(xMin, p.x);
      xMax = std::max(xMax, p.x);
      yMin = std::min(yMin, p.y);
      yMax = std::max(yMax, p.y);
    }
  }
  // Without even a header the data is empty, so the glyph's two loca entries come out equal.
  if (count == 0) return data;  // a glyph of no shape, as a space
  mostPoints = std::max(mostPoints, count);
  mostContours = std::max(mostContours, static_cast<quint32>(contours.size()));
  PutU16(data, static_cast<quint32>(contours.size()));
  for (const int bound : {xMin, yMin, xMax, yMax}) PutU16(data, static_cast<quint16>(bound));
  // Points are numbered across all contours: contours of 4 and 3 points end at 3 and 6.
  quint32 end = 0;
  for (const auto& contour : contours) {
    end += static_cast<quint32>(contour.size());
    PutU16(data, end - 1);
  }
  PutU16(data, 0);  // no instructions
  for (const auto& contour : contours) {
    // A flag byte a point, with only the bit for a point on the curve. As no bit for short or
    // repeated coordinates is set, each coordinate below has to take two bytes.
    for (const TPoint& p : contour) data.append(p.on ? '\x01' : '\x00');
  }
  // All x values come first, then all y values, each as the difference from the point before, also
  // from one contour to the next: 100, 300, 250 is written as 100, 200, -50.
  for (const bool across : {true, false}) {
    int previous = 0;
    for (const auto& contour : contours) {
      for (const TPoint& p : contour) {
        const int value = across ? p.x : p.y;
        PutU16(data, static_cast<quint16>(value - previous));
        previous = value;
      }
    }
  }
  return data;
}

// Builds the font program in three steps: the glyphs to keep, the new tables, and the file with
// its directory and checksums. Glyphs left out keep their ids with an outline of no length, so
// neither composites nor texts need renumbering.
QByteArray TPdfFont::Subset() const {
  // A font made from shapes ends at its highest used glyph; otherwise the font's own count stays,
  // because its hmtx and maxp are carried over unchanged.
  const quint32 glyphs = outlines_.isValid() ? texts_.rbegin()->first + 1 : U16(maxp_, 4);
  std::vector<bool> kept(glyphs, false);
  std::vector<quint32> pending;
  for (const auto& used : texts_) pending.push_back(used.first);
  // Components are added to the same list, so composites of composites are followed too. The check
  // of kept takes a glyph once, which also ends a circle of references; ids past the count are
  // dropped.
  while (!pending.empty()) {
    const quint32 glyph = pending.back();
    pending.pop_back();
    if (glyph >= glyphs || kept[glyph]) continue;
    kept[glyph] = true;
    if (outlines_.isValid()) continue;
    const auto [from, to] = GlyphSpan(glyph);
    AddComponents(glyf_, from, to, pending);
  }
  QByteArray glyf, loca;
  quint32 points = 0, contours = 0;
  for (quint32 glyph = 0; glyph < glyphs; ++glyph) {
    // The offset is noted before the glyph is appended. A glyph left out adds nothing, so the next
    // one gets the same offset and this one reads as empty.
    PutU32(loca, static_cast<quint32>(glyf.size()));
    if (!kept[glyph]) continue;
    if (outlines_.isValid()) {
      glyf.append(OutlineGlyph(glyph, points, contours));
    } else {
      const auto [from, to] = GlyphSpan(glyph);
      // A span that is empty, reversed or past the end of glyf leaves the glyph without an
      // outline.
      if (to > from && to <= static_cast<quint32>(glyf_.size())) {
        glyf.append(glyf_.constData() + from, static_cast<qsizetype>(to - from));
      }
    }
    while (glyf.size() % 4 != 0) glyf.append('\0');
  }
  PutU32(loca, static_cast<quint32>(glyf.size()));
  QByteArray head = head_;
  head.replace(8, 4, QByteArray(4, '\0'));  // the whole font's checksum, set below
  // The loca above is written with four bytes an offset whatever the font used, so the format in
  // head has to say so.
  head[50] = 0;
  head[51] = 1;  // offsets of four bytes in loca

  QByteArray hhea = hhea_, hmtx = hmtx_, maxp = maxp_;
  if (outlines_.isValid()) {
    hmtx.clear();
    for (quint32 glyph = 0; glyph < glyphs; ++glyph) {
      // Back from thousandths to font units: 556.152 at 2048 units to the em gives 1139.
      PutU16(hmtx, kept[glyph]
                       ? static_cast<quint32>(std::lround(Width(glyph) * unitsPerEm_ / 1000))
                       : 0);
      PutU16(hmtx, 0);
    }
    // The metric count is the last field of hhea, so it is cut off and appended anew. It equals
    // the glyph count, as hmtx has just been given an entry for each glyph.
    hhea.replace(34, 2, QByteArray());
    QByteArray count;
    PutU16(count, glyphs);
    hhea.append(count);
    // The profile of TrueType outlines: glyphs of simple contours without instructions.
    PutU32(maxp, 0x00010000);
    PutU16(maxp, glyphs);
    // Both maxima are known only once the glyph loop above has run.
    PutU16(maxp, points);
    PutU16(maxp, contours);
    PutU16(maxp, 0);  // composite points
    PutU16(maxp, 0);  // composite contours
    PutU16(maxp, 2);  // zones
    for (int zero = 0; zero < 8; ++zero) PutU16(maxp, 0);
  }
  std::vector<std::pair<std::string, QByteArray>> tables = {{"glyf", glyf}, {"head", head},
                                                            {"hhea", hhea}, {"hmtx", hmtx},
                                                            {"loca", loca}, {"maxp", maxp}};
  for (const auto& [tag, table] : hinting_) tables.emplace_back(tag, table);
  // The directory of a font has to be in order of its tags, as readers may search it by halves.
  std::sort(tables.begin(), tables.end(),
            [](const auto& a, const auto& b) { return a.first < b.first; });
  const auto count = static_cast<quint32>(tables.size());
  quint32 power = 1, log = 0;
  // Finds the largest power of two within the count, for the header's search fields. Nine tables
  // give power 8 and log 3, so 128, 3 and 16 are written.
  while (power * 2 <= count) {
    power *= 2;
    ++log;
  }
  QByteArray font;
  PutU32(font, 0x00010000);
  PutU16(font, count);
  PutU16(font, power * 16);
  PutU16(font, log);
  PutU16(font, count * 16 - power * 16);
  // The first table follows the header of 12 bytes and the directory's 16 bytes a table.
  quint32 offset = 12 + count * 16;
  for (const auto& [tag, table] : tables) {
    font.append(tag.data(), 4);
    PutU32(font, Checksum(table));
    PutU32(font, offset);
    PutU32(font, static_cast<quint32>(table.size()));
    // The directory states the true length, while the offset moves on by the padded one: 10 bytes
    // take up 12. The loop below pads in the same way and order, or the offsets would be off.
    offset += (static_cast<quint32>(table.size()) + 3) & ~3u;
  }
  int headAt = 0;
  for (const auto& [tag, table] : tables) {
    if (tag == "head") headAt = static_cast<int>(font.size());
    font.append(table);
    while (font.size() % 4 != 0) font.append('\0');
  }
  // The whole file has to add up to this constant once the adjustment is in place. It is worked
  // out with that field still zero, as is head's own entry in the directory.
  const quint32 adjustment = 0xB1B0AFBA - Checksum(font);
  QByteArray adjusted;
  PutU32(adjusted, adjustment);
  font.replace(headAt + 8, 4, adjusted);
  return font;
}

// Writes runs of glyphs with following ids, each as its first id and a list of widths. Glyphs 3, 4
// and 7 of widths 500, 600 and 250 give [3[500 600]7[250]]. It needs texts_ in order of ids, which
// the map ensures.
std::string TPdfFont::Widths() const {
  std::string widths = "[";
  quint32 next = 0;
  bool open = false;
  for (const auto& used : texts_) {
    if (!open || used.first != next) {
      if (open) widths += "]";
      AppendInteger(widths, used.first);
      widths += "[";
      open = true;
    } else {
      widths += ' ';
    }
    AppendNumber(widths, Width(used.first));
    next = used.first + 1;
  }
  if (open) widths += "]";
  return widths + "]";
}

std::string TPdfFont::ToUnicode() const {
  std::string map =
      "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
      "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
      "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
      "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
  std::vector<std::pair<quint32, const QString*>> mapped;
  for (const auto& used : texts_) {
    if (!used.second.isEmpty()) mapped.emplace_back(used.first, &used.second);
  }
  // A bfchar block may hold at most 100 entries, so 250 glyphs go into blocks of 100, 100 and 50.
  for (std::size_t start = 0; start < mapped.size(); start += 100) {
    const std::size_t end = std::min(mapped.size(), start + 100);
    AppendInteger(map, static_cast<long long>(end - start));
    map += " beginbfchar\n";
    for (std::size_t i = start; i < end; ++i) {
      map += '<';
      AppendHex4(map, mapped[i].first);
      map += "><";
      // One glyph may stand for several UTF-16 units: a ligature of f and i is written as
      // 00660069, and a character beyond the first plane as its two surrogates.
      for (const QChar c : *mapped[i].second) AppendHex4(map, c.unicode());
      map += ">\n";
    }
    map += "endbfchar\n";
  }
  return map + "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
}

// The caller has numbered the font object already, so other objects may refer to it before it is
// written. The four numbers taken here are for the objects it refers to in turn.
void TPdfFont::Write(TPdfDocument& document, int object) const {
  const int descendant = document.NewObject(), descriptor = document.NewObject(),
            program = document.NewObject(), unicode = document.NewObject();
  const auto scaled = [&](int value) {
    std::string number;
    AppendNumber(number, value * 1000.0 / unitsPerEm_);
    return number;
  };
  const auto reference = [](int number) {
    std::string text;
    AppendInteger(text, number);
    return text + " 0 R";
  };
  document.Write(object, "<</Type/Font/Subtype/Type0/BaseFont/" + name_ +
                             "/Encoding/Identity-H/DescendantFonts[" + reference(descendant) +
                             "]/ToUnicode " + reference(unicode) + ">>");
  // The identity map from character ids to glyph ids holds because Subset keeps the ids. Glyphs
  // missing from the widths count as 0 wide.
  document.Write(descendant,
                 "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name_ +
                     "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>"
                     "/FontDescriptor " +
                     reference(descriptor) + "/CIDToGIDMap/Identity/DW 0/W " + Widths() + ">>");
  const int ascent = S16(hhea_, 4), descent = S16(hhea_, 6);
  // Flag 32 is a font of standard Latin letters and 64 an italic one, so 96 is both. The box is
  // read from head at 36 to 42, in the order xMin, yMin, xMax, yMax.
  document.Write(descriptor, "<</Type/FontDescriptor/FontName/" + name_ + "/Flags " +
                                 (italic_ ? "96" : "32") + "/FontBBox[" + scaled(S16(head_, 36)) +
                                 " " + scaled(S16(head_, 38)) + " " + scaled(S16(head_, 40)) + " " +
                                 scaled(S16(head_, 42)) + "]/ItalicAngle " +
                                 (italic_ ? "-12" : "0") + "/Ascent " + scaled(ascent) +
                                 "/Descent " + scaled(descent) + "/CapHeight " + scaled(ascent) +
                                 "/StemV 80/FontFile2 " + reference(program) + ">>");
  const QByteArray subset = Subset();
  // Length1 is the size of the font before compression; WriteStream adds the compressed length
  // itself.
  std::string entries = "/Length1 ";
  AppendInteger(entries, subset.size());
  document.WriteStream(program, entries, std::string_view(subset.constData(), subset.size()));
  document.WriteStream(unicode, "", ToUnicode());
}
