#include "db/RowStore.h"

#include "rtl/Win1252.h"

TRowStore::TChunk& TRowStore::NewChunk() {
  // A chunk's texts take about the room of the chunk before.
  const std::size_t texts = chunks_.empty() ? 0 : chunks_.back().texts.size();
  TChunk& chunk = chunks_.emplace_back();
  chunk.kinds.reserve(kChunkCells);
  chunk.cells.reserve(kChunkCells);
  chunk.texts.reserve(texts);
  return chunk;
}

void TRowStore::AddText(std::string_view bytes) {
  TChunk& chunk = Room();
  TCell cell;
  cell.text = {static_cast<std::uint32_t>(chunk.texts.size()),
               static_cast<std::uint32_t>(bytes.size())};
  chunk.texts.append(bytes);
  Push(chunk, TKind::Text, cell);
}

bool TRowStore::AddUtf8Text(std::string_view utf8) {
  TChunk& chunk = Room();
  const std::size_t offset = chunk.texts.size();
  if (!Win1252::AppendFromUtf8Exactly(chunk.texts, utf8)) {
    chunk.texts.resize(offset);
    return false;
  }
  TCell cell;
  cell.text = {static_cast<std::uint32_t>(offset),
               static_cast<std::uint32_t>(chunk.texts.size() - offset)};
  Push(chunk, TKind::Text, cell);
  return true;
}

void TRowStore::Add(const Variant& value) {
  if (value.IsNull()) {
    AddNull();
  } else if (value.IsText()) {
    AddText(value.AsText().bytes());
  } else if (value.IsBool()) {
    AddBool(value.AsBool());
  } else if (value.IsDateTime()) {
    AddDateTime(value.AsDateTime());
  } else {
    AddNumber(value.AsNumber());
  }
}

Variant TRowStore::Value(std::size_t cell) const {
  const TChunk& chunk = chunks_[cell / kChunkCells];
  const std::size_t at = cell % kChunkCells;
  const TCell& value = chunk.cells[at];
  switch (chunk.kinds[at]) {
    case TKind::Null:
      break;
    case TKind::Text:
      return Variant(
          AnsiString(std::string_view(chunk.texts.data() + value.text.offset, value.text.size)));
    case TKind::Number:
      return Variant(value.number);
    case TKind::Bool:
      return Variant(value.number != 0);
    case TKind::DateTime:
      return Variant(TDateTime(value.number));
  }
  return {};
}

bool TRowStore::TextAt(std::size_t cell, std::string_view& text) const {
  const TChunk& chunk = chunks_[cell / kChunkCells];
  const std::size_t at = cell % kChunkCells;
  if (chunk.kinds[at] != TKind::Text) return false;
  text =
      std::string_view(chunk.texts.data() + chunk.cells[at].text.offset, chunk.cells[at].text.size);
  return true;
}

void TRowStore::Clear() {
  for (TChunk& chunk : chunks_) {
    chunk.kinds.clear();
    chunk.cells.clear();
    chunk.texts.clear();
  }
  count_ = 0;
}

bool operator==(const TRowStore& a, const TRowStore& b) {
  if (a.count_ != b.count_) return false;
  for (std::size_t i = 0; i < a.count_; ++i) {
    if (!(a.Value(i) == b.Value(i))) return false;
  }
  return true;
}
