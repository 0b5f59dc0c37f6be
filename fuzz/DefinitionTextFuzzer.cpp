// The definition text reader on any bytes: it reads a definition or refuses it with EReadError,
// and what it reads, written back, reads to the same tree and is written the same again.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "rtl/Exceptions.h"
#include "vcl/DfmTree.h"

namespace {
// The abort is what makes the fuzzer report and keep the input; the written text goes to stderr
// first.
[[noreturn]] void Mismatch(const char* what, const std::string& written) {
  std::fprintf(stderr, "round trip: %s\n--- written:\n%s\n", what, written.c_str());
  std::abort();
}

// Declared ahead because values and property lists contain each other: a collection's items are
// compared through this overload, which compares values again.
bool Same(const std::vector<TDfmProperty>& a, const std::vector<TDfmProperty>& b);

bool Same(const TDfmValue& a, const TDfmValue& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case TDfmValue::Kind::Integer:
      return a.integer == b.integer;
    // A number that is not finite fails even against itself. Testing a alone is enough, since an
    // equal b is then finite too.
    case TDfmValue::Kind::Float:
      // The same double, told apart from its sign's zero too.
      return std::isfinite(a.number) && a.number == b.number &&
             std::signbit(a.number) == std::signbit(b.number);
    case TDfmValue::Kind::String:
    case TDfmValue::Kind::Identifier:
      return a.text == b.text;
    case TDfmValue::Kind::Set:
      return a.names == b.names;
    case TDfmValue::Kind::List:
      if (a.list.size() != b.list.size()) return false;
      for (std::size_t i = 0; i < a.list.size(); ++i) {
        if (!Same(a.list[i], b.list[i])) return false;
      }
      return true;
    case TDfmValue::Kind::Collection:
      if (a.items.size() != b.items.size()) return false;
      for (std::size_t i = 0; i < a.items.size(); ++i) {
        if (!Same(a.items[i], b.items[i])) return false;
      }
      return true;
    case TDfmValue::Kind::Binary:
      return a.binary == b.binary;
  }
  return false;
}

// Order counts: the same properties in another order are a mismatch.
bool Same(const std::vector<TDfmProperty>& a, const std::vector<TDfmProperty>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || !Same(a[i].value, b[i].value)) return false;
  }
  return true;
}

// Compares the node's own fields and both counts first, so the loop can index b's children by a's
// count.
bool Same(const TDfmObject& a, const TDfmObject& b) {
  if (a.inherited != b.inherited || a.name != b.name || a.className != b.className ||
      !Same(a.properties, b.properties) || a.children.size() != b.children.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.children.size(); ++i) {
    if (!Same(a.children[i], b.children[i])) return false;
  }
  return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  TDfmObject read;
  try {
    read = ParseDfm(text);
  } catch (const EReadError&) {
    // A refusal is a valid outcome here. An exception of another type is not caught and ends the
    // run as a failure.
    return 0;
  }
  const std::string written = WriteDfm(read);
  TDfmObject again;
  try {
    again = ParseDfm(written);
  } catch (const EReadError& e) {
    // The same exception is a failure this time, because the text comes from WriteDfm and must
    // read.
    Mismatch(e.Message().c_str(), written);
  }
  if (!Same(read, again)) Mismatch("the text written back reads to another tree", written);
  // Equal trees do not prove equal text, so the second writing is compared with the first
  // character by character.
  if (WriteDfm(again) != written) Mismatch("the tree read back is written otherwise", written);
  return 0;
}
