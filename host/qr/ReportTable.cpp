/*
 * Packs table rows into one run of bytes and reads them back in order.
 */
#include "qr/ReportTable.h"

void TTableRows::push_back(const TTableRow& row) {
  bytes_.push_back(static_cast<std::uint8_t>(row.kind));
  PackSigned(bytes_, row.level);
  // Pages are kept as differences: rows on pages 1, 1 and 3 store 1, 0 and 2.
  PackSigned(bytes_, row.page - lastPage_);
  lastPage_ = row.page;
  PackValue(bytes_, TReportValue::Text(row.group), texts_);
  PackUnsigned(bytes_, row.cells.size());
  for (const TReportValue& cell : row.cells) PackValue(bytes_, cell, texts_);
  ++count_;
}

// The reads must follow push_back's order field for field. One row object serves the whole walk,
// so a callback copies what it wants to keep.
void TTableRows::ForEach(const std::function<bool(const TTableRow&)>& each) const {
  const std::uint8_t* at = bytes_.data();
  TTableRow row;
  row.page = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    row.kind = static_cast<TTableRowKind>(*at++);
    row.level = static_cast<int>(UnpackSigned(at));
    row.page += static_cast<int>(UnpackSigned(at));
    row.group = UnpackValue(at, texts_).Printed();
    row.cells.resize(UnpackUnsigned(at));
    for (TReportValue& cell : row.cells) cell = UnpackValue(at, texts_);
    if (!each(row)) return;
  }
}

void TTableRows::Finish() {
  texts_.StopSharing();
  bytes_.shrink_to_fit();
}
