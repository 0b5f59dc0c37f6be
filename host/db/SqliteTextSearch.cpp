#include "db/SqliteTextSearch.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "rtl/Exceptions.h"

namespace {
// Below this length a list is searched directly: indexing it would cost more than it saves.
constexpr std::size_t kIndexedLength = 256;

// Each ",CODE," of a list, at the character position (from 1) of its first comma, first place
// kept; views into the index's own copy of the list. The engine keeps it beside the statement
// only while the list stays the same: made at the first call, it is built at the second, so a list
// that changes from row to row is never indexed.
struct TListIndex {
  bool built = false;
  std::string list;
  std::unordered_map<std::string_view, sqlite3_int64> places;

  void Build(std::string_view text) {
    list.assign(text);
    const std::string_view own(list);
    sqlite3_int64 characters = 0;
    std::size_t counted = 0;
    for (std::size_t comma = own.find(','); comma != std::string_view::npos;) {
      const std::size_t next = own.find(',', comma + 1);
      if (next == std::string_view::npos) break;
      characters += CharactersBefore(own.substr(counted, comma - counted));
      counted = comma;
      places.emplace(own.substr(comma, next - comma + 1), characters + 1);
      comma = next;
    }
    built = true;
  }

  // The characters of UTF-8 text: its bytes that are not continuation bytes.
  static sqlite3_int64 CharactersBefore(std::string_view text) {
    return static_cast<sqlite3_int64>(std::count_if(text.begin(), text.end(), [](char c) {
      return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
  }
};

void DeleteIndex(void* index) {
  delete static_cast<TListIndex*>(index);
}

// A needle of the form ",CODE," with no comma in the code: the only places it can match are a
// list's comma-delimited codes.
bool IsDelimitedCode(std::string_view needle) {
  return needle.size() >= 2 && needle.front() == ',' && needle.back() == ',' &&
         needle.find(',', 1) == needle.size() - 1;
}

// An argument's bytes: as text, or as the blob it is; never a null pointer, not even for an empty
// blob, so that the search may take it.
std::string_view Bytes(sqlite3_value* argument, bool blob) {
  const void* data = blob ? sqlite3_value_blob(argument) : sqlite3_value_text(argument);
  const auto size = static_cast<std::size_t>(sqlite3_value_bytes(argument));
  return data ? std::string_view(static_cast<const char*>(data), size) : std::string_view("");
}

// The place of part in list, counted from 1 in characters (in bytes for blobs); 0 when absent.
sqlite3_int64 Place(sqlite3_context* context, std::string_view list, std::string_view part,
                    bool blobs) {
  if (!blobs && list.size() >= kIndexedLength && IsDelimitedCode(part)) {
    auto* index = static_cast<TListIndex*>(sqlite3_get_auxdata(context, 0));
    if (!index) {
      sqlite3_set_auxdata(context, 0, new TListIndex, DeleteIndex);
    } else {
      if (!index->built || index->list.size() != list.size()) index->Build(list);
      const auto place = index->places.find(part);
      return place == index->places.end() ? 0 : place->second;
    }
  }
  const void* found = memmem(list.data(), list.size(), part.data(), part.size());
  if (!found) return 0;
  const auto offset = static_cast<std::size_t>(static_cast<const char*>(found) - list.data());
  return (blobs ? static_cast<sqlite3_int64>(offset)
                : TListIndex::CharactersBefore(list.substr(0, offset))) +
         1;
}

void Instr(sqlite3_context* context, int, sqlite3_value** arguments) {
  const int listType = sqlite3_value_type(arguments[0]);
  const int partType = sqlite3_value_type(arguments[1]);
  if (listType == SQLITE_NULL || partType == SQLITE_NULL) return sqlite3_result_null(context);
  // As the engine's own: bytes when both are blobs, characters otherwise.
  const bool blobs = listType == SQLITE_BLOB && partType == SQLITE_BLOB;
  const std::string_view list = Bytes(arguments[0], blobs);
  const std::string_view part = Bytes(arguments[1], blobs);
  sqlite3_result_int64(context, Place(context, list, part, blobs));
}
}  // namespace

void AddSqliteTextSearch(sqlite3* db) {
  if (sqlite3_create_function_v2(db, "instr", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, Instr,
                                 nullptr, nullptr, nullptr) != SQLITE_OK) {
    throw EDatabaseError(AnsiString::FromUtf8(sqlite3_errmsg(db)));
  }
}
