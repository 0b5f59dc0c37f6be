/*
 * Packs cell values into fixed-size chunks and turns them back into Variants on request. Every add
 * takes its chunk from Room, which picks it by the running cell count, and ends in Push, which
 * raises that count. Reads find a cell by division alone, so a chunk must be full before the next
 * one is begun.
 */
#include "db/RowStore.h"

#include "rtl/Win1252.h"

TRowStore::TChunk& TRowStore::NewChunk() {
  // A chunk's texts take about the room of the chunk before.
  const std::size_t texts = chunks_.empty() ? 0 : chunks_.back().texts.size();
  const std::size_t cells = chunks_.empty() ? kFirstChunkRoom : kChunkCells;
  TChunk& chunk = chunks_.emplace_back();
  chunk.kinds.reserve(cells);
  chunk.cells.reserve(cells);
  chunk.texts.reserve(texts);
  return chunk;
}

void TRowStore::AddText(std::string_view bytes) {
  TChunk& chunk = Room();
  TCell cell;
  // The offset is taken before the append: "ab" then "cde" in a fresh chunk give {0, 2} and {2,
  // 3}.
  cell.text = {static_cast<std::uint32_t>(chunk.texts.size()),
               static_cast<std::uint32_t>(bytes.size())};
  chunk.texts.append(bytes);
  Push(chunk, TKind::Text, cell);
}

bool TRowStore::AddUtf8Text(std::string_view utf8) {
  TChunk& chunk = Room();
  const std::size_t offset = chunk.texts.size();
  if (!Win1252::AppendFromUtf8Exactly(chunk.texts, utf8)) {
    // Drops whatever was converted before the failure; no cell was pushed yet, so the count still
    // matches.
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
  Variant value;
  Read(cell, value);
  return value;
}

void TRowStore::Read(std::size_t cell, Variant& value) const {
  // Cell 5000 is at place 904 of chunk 1. The index isn't checked: it must be below CellCount().
  const TChunk& chunk = chunks_[cell / kChunkCells];
  const std::size_t at = cell % kChunkCells;
  const TCell& stored = chunk.cells[at];
  switch (chunk.kinds[at]) {
    case TKind::Null:
      value = Variant();
      break;
    case TKind::Text:
      value.AssignText(std::string_view(chunk.texts.data() + stored.text.offset, stored.text.size));
      break;
    case TKind::Number:
      value = Variant(stored.number);
      break;
    case TKind::Bool:
      value = Variant(stored.number != 0);
      break;
    case TKind::DateTime:
      value = Variant(TDateTime(stored.number));
      break;
  }
}

bool TRowStore::TextAt(std::size_t cell, std::string_view& text) const {
  const TChunk& chunk = chunks_[cell / kChunkCells];
  const std::size_t at = cell % kChunkCells;
  if (chunk.kinds[at] != TKind::Text) return false;
  // The view points into the chunk's arena, so a later text added to that chunk, or Clear, can
  // invalidate it.
  text =
      std::string_view(chunk.texts.data() + chunk.cells[at].text.offset, chunk.cells[at].text.size);
  return true;
}

void TRowStore::Clear() {
  // The chunks themselves stay in the list; with the count at 0, Room hands them out again from
  // the first.
  for (TChunk& chunk : chunks_) {
    chunk.kinds.clear();
    chunk.cells.clear();
    chunk.texts.clear();
  }
  count_ = 0;
}

bool operator==(const TRowStore& a, const TRowStore& b) {
  if (a.count_ != b.count_) return false;
  // Goes by cells, not chunks, since a cleared store may still hold empty chunks.
  for (std::size_t i = 0; i < a.count_; ++i) {
    if (!(a.Value(i) == b.Value(i))) return false;
  }
  return true;
}
