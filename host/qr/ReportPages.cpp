/*
 * Packs a report's pages into one byte buffer while they are laid out, and expands a single page
 * from it on demand. Each record is a tag byte, then a line's top or the number of a shared style,
 * rule, chart or picture; a text's content follows its style. Positions are relative to the latest
 * line, so StartPage and then StartLine come before anything is added to a page. Page reads the
 * records back in the same order, so a change to what a writer packs needs the matching change
 * there.
 */
#include "qr/ReportPages.h"

#include <cstring>
#include <stdexcept>

namespace {
// What each record of a page's bytes starts with; a text's tag is followed by its style and its
// value, a later text's by its style and the four bytes of its text's number, a chart's by its
// number, a picture's by its number.
enum TRecord : std::uint8_t { rcLine, rcRule, rcText, rcLaterText, rcChart, rcPicture };
}  // namespace

void TReportPages::StartPage() {
  starts_.push_back(bytes_.size());
}

void TReportPages::StartLine(double top) {
  bytes_.push_back(rcLine);
  PackDouble(bytes_, top);
}

int TReportPages::TextStyle(const TPageText& box) {
  const TStyleKey key{box.left,
                      box.top,
                      box.width,
                      box.height,
                      box.fontName.bytes(),
                      box.fontSize,
                      box.bold,
                      box.italic,
                      static_cast<int>(box.alignment)};
  const auto known = styleIds_.find(key);
  if (known != styleIds_.end()) return known->second;
  // The text is left out of both the key and the stored style, so elements with an equal box and
  // font share one number; Page fills the text into its own copy.
  TPageText style = box;
  style.text = AnsiString();
  styles_.push_back(std::move(style));
  const int id = static_cast<int>(styles_.size()) - 1;
  styleIds_.emplace(key, id);
  return id;
}

void TReportPages::AddText(int style, const TReportValue& value) {
  bytes_.push_back(rcText);
  PackUnsigned(bytes_, static_cast<std::uint64_t>(style));
  PackValue(bytes_, value, texts_);
}

std::size_t TReportPages::AddLaterText(int style) {
  bytes_.push_back(rcLaterText);
  PackUnsigned(bytes_, static_cast<std::uint64_t>(style));
  // An offset rather than a pointer, since bytes_ may move as later records are added. The number
  // takes a fixed four bytes so that it can be overwritten without shifting the records and page
  // starts behind it; until then the text is empty.
  const std::size_t later = bytes_.size();
  bytes_.resize(later + sizeof(std::uint32_t));
  SetLaterText(later, AnsiString());
  return later;
}

void TReportPages::SetLaterText(std::size_t later, const AnsiString& text) {
  const std::uint32_t id = texts_.Add(text.bytes());
  // Copied bytewise because the offset need not be aligned for a 32-bit number.
  std::memcpy(&bytes_.at(later), &id, sizeof id);
}

void TReportPages::AddRule(double left, double right, double below) {
  const std::tuple<double, double, double> key{left, right, below};
  auto known = ruleIds_.find(key);
  if (known == ruleIds_.end()) {
    // The third value is a distance below the line, not a place on the page: 20 under a line at
    // 100 comes out of Page as 120.
    ruleStyles_.push_back({left, right, below});
    known = ruleIds_.emplace(key, static_cast<int>(ruleStyles_.size()) - 1).first;
  }
  bytes_.push_back(rcRule);
  PackUnsigned(bytes_, static_cast<std::uint64_t>(known->second));
}

void TReportPages::AddChart(TPageChart chart) {
  charts_.push_back(std::move(chart));
  bytes_.push_back(rcChart);
  PackUnsigned(bytes_, charts_.size() - 1);
}

void TReportPages::AddPicture(TPagePicture picture) {
  pictures_.push_back(std::move(picture));
  bytes_.push_back(rcPicture);
  PackUnsigned(bytes_, pictures_.size() - 1);
}

void TReportPages::Finish() {
  texts_.StopSharing();
  bytes_.shrink_to_fit();
  starts_.shrink_to_fit();
}

TReportPage TReportPages::Page(int index) const {
  const auto page = static_cast<std::size_t>(index);
  if (index < 0 || page >= starts_.size()) throw std::out_of_range("no such report page");
  const std::uint8_t* at = bytes_.data() + starts_[page];
  // A page ends where the next starts, and the last one at the end of the buffer: with starts 0
  // and 40 in 100 bytes, page 1 is bytes 40 to 99.
  const std::uint8_t* const end =
      bytes_.data() + (page + 1 < starts_.size() ? starts_[page + 1] : bytes_.size());
  TReportPage out;
  double lineTop = 0;
  while (at < end) {
    const std::uint8_t record = *at++;
    if (record == rcLine) {
      lineTop = UnpackDouble(at);
      continue;
    }
    const std::size_t style = UnpackUnsigned(at);
    if (record == rcChart) {
      // A copy is shifted, so the stored chart keeps its top relative to the line and the page can
      // be expanded again.
      TPageChart chart = charts_[style];
      chart.top += lineTop;
      out.charts.push_back(std::move(chart));
      continue;
    }
    if (record == rcPicture) {
      TPagePicture picture = pictures_[style];
      picture.top += lineTop;
      out.pictures.push_back(std::move(picture));
      continue;
    }
    if (record == rcRule) {
      const TPageRule& rule = ruleStyles_[style];
      out.rules.push_back({rule.left, rule.right, lineTop + rule.top});
      continue;
    }
    TPageText text = styles_[style];
    text.top += lineTop;
    if (record == rcText) {
      text.text = UnpackValue(at, texts_).Printed();
    } else {
      std::uint32_t id = 0;
      std::memcpy(&id, at, sizeof id);
      at += sizeof id;
      text.text = AnsiString(texts_.At(id));
    }
    out.texts.push_back(std::move(text));
  }
  return out;
}
