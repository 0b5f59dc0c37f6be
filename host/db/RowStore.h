#pragma once
// The values of a result's rows held compactly: cell after cell, row after row, in chunks of a
// fixed number of cells, so that past its first chunk the store grows without moving what it
// holds. A cell is its kind and 8 bytes: a number or a date-time as itself, a text as the place of
// its bytes in its chunk's text arena. A value becomes a Variant only when it is read.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rtl/Variant.h"

class TRowStore {
 public:
  // Cells a chunk holds, and the room the first one starts with: it grows up to a whole chunk, so
  // that a result of a few rows takes little.
  static constexpr std::size_t kChunkCells = 4096;
  static constexpr std::size_t kFirstChunkRoom = 128;

  TRowStore() = default;
  TRowStore(const TRowStore&) = default;
  TRowStore& operator=(const TRowStore&) = default;
  // What is moved from is left empty.
  TRowStore(TRowStore&& other) noexcept
      : chunks_(std::move(other.chunks_)), count_(std::exchange(other.count_, 0)) {}
  TRowStore& operator=(TRowStore&& other) noexcept {
    chunks_ = std::move(other.chunks_);
    count_ = std::exchange(other.count_, 0);
    other.chunks_.clear();
    return *this;
  }
  ~TRowStore() = default;

  std::size_t CellCount() const { return count_; }
  bool Empty() const { return count_ == 0; }

  void AddNull() { Push(Room(), TKind::Null, TCell{}); }
  void AddNumber(double number) { Push(Room(), TKind::Number, TCell{number}); }
  void AddBool(bool flag) { Push(Room(), TKind::Bool, TCell{flag ? 1.0 : 0.0}); }
  void AddDateTime(TDateTime when) { Push(Room(), TKind::DateTime, TCell{when.Value()}); }
  void AddText(std::string_view bytes);
  // A text in UTF-8 as its bytes in Windows-1252; false, and nothing added, when it holds a
  // character the code page lacks or a byte that is not UTF-8.
  bool AddUtf8Text(std::string_view utf8);
  void Add(const Variant& value);

  Variant Value(std::size_t cell) const;
  // The same into value, a text in the room value holds (Variant::AssignText).
  void Read(std::size_t cell, Variant& value) const;
  // The bytes of a text cell, without making it a Variant; false for a cell of another kind.
  bool TextAt(std::size_t cell, std::string_view& text) const;
  // Empties the store and keeps its room, to be filled again.
  void Clear();

  friend bool operator==(const TRowStore& a, const TRowStore& b);

 private:
  enum class TKind : std::uint8_t { Null, Text, Number, Bool, DateTime };
  struct TText {
    std::uint32_t offset;
    std::uint32_t size;
  };
  union TCell {
    double number;
    TText text;
  };
  struct TChunk {
    std::vector<TKind> kinds;
    std::vector<TCell> cells;
    std::string texts;  // the bytes of the chunk's texts, one after the other
  };

  std::vector<TChunk> chunks_;
  std::size_t count_ = 0;

  // The chunk that takes the next cell.
  TChunk& Room() {
    const std::size_t at = count_ / kChunkCells;
    return at < chunks_.size() ? chunks_[at] : NewChunk();
  }
  TChunk& NewChunk();
  void Push(TChunk& chunk, TKind kind, TCell cell) {
    chunk.kinds.push_back(kind);
    chunk.cells.push_back(cell);
    ++count_;
  }
};
