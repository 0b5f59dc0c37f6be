/*
 * Builds a PDF file from front to back in one pass, gathering bytes in held_ and handing them to
 * write_ in large pieces. NewObject gives out numbers, Begin notes where an object starts, and
 * Finish turns those positions into the cross-reference table. offset_ counts the bytes already
 * handed over, so with the size of held_ added it is the position of the next byte. An object has
 * to be written before Finish, which comes last and once.
 */
#include "qr/PdfDocument.h"

#include <zlib.h>

#include <cstdio>
#include <stdexcept>

#include "qr/PdfSyntax.h"

namespace {
// Bytes held before they go to the file.
constexpr std::size_t kHeld = 1 << 20;
// The deflate level of streams: measured on the large sample, level 3 writes files as small as
// the toolkit's writer in two thirds of the time level 6 takes.
constexpr int kDeflateLevel = 3;
}  // namespace

TPdfDocument::TPdfDocument(std::function<void(const char*, std::size_t)> write)
    : write_(std::move(write)) {
  // The comment of bytes above 127 tells a reader that the file is binary.
  Put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int TPdfDocument::NewObject() {
  // The 0 holds the place until Begin sets the offset. The new size is the number, so the first
  // object is 1.
  offsets_.push_back(0);
  return static_cast<int>(offsets_.size());
}

void TPdfDocument::Begin(int object) {
  offsets_[static_cast<std::size_t>(object) - 1] = offset_ + held_.size();
  std::string start;
  AppendInteger(start, object);
  start += " 0 obj\n";
  Put(start);
}

void TPdfDocument::Write(int object, std::string_view body) {
  Begin(object);
  Put(body);
  Put("\nendobj\n");
}

void TPdfDocument::WriteStream(int object, std::string_view entries, std::string_view data) {
  // The bound is the worst case; compress2 then sets size to the real length, which the dictionary
  // states ahead of the data.
  uLongf size = compressBound(static_cast<uLong>(data.size()));
  compressed_.resize(size);
  if (compress2(reinterpret_cast<Bytef*>(compressed_.data()), &size,
                reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()),
                kDeflateLevel) != Z_OK) {
    throw std::bad_alloc();
  }
  Begin(object);
  std::string dictionary = "<<";
  dictionary += entries;
  dictionary += "/Length ";
  AppendInteger(dictionary, static_cast<long long>(size));
  dictionary += "/Filter/FlateDecode>>\nstream\n";
  Put(dictionary);
  Put(std::string_view(compressed_.data(), size));
  Put("\nendstream\nendobj\n");
}

void TPdfDocument::Finish(int catalog, int info) {
  const std::size_t table = offset_ + held_.size();
  std::string end = "xref\n0 ";
  // One more than the objects, for the free entry 0 that heads the table: 5 objects give 6.
  AppendInteger(end, static_cast<long long>(offsets_.size()) + 1);
  end += "\n0000000000 65535 f \n";
  for (const std::size_t offset : offsets_) {
    char line[24];
    // An entry is exactly 20 bytes, the blank before the line end included, because readers reach
    // entry n by multiplying.
    std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
    end += line;
  }
  end += "trailer\n<</Size ";
  AppendInteger(end, static_cast<long long>(offsets_.size()) + 1);
  end += "/Root ";
  AppendInteger(end, catalog);
  end += " 0 R/Info ";
  AppendInteger(end, info);
  end += " 0 R>>\nstartxref\n";
  AppendInteger(end, static_cast<long long>(table));
  end += "\n%%EOF\n";
  Put(end);
  write_(held_.data(), held_.size());
  offset_ += held_.size();
  held_.clear();
}

void TPdfDocument::Put(std::string_view bytes) {
  held_ += bytes;
  if (held_.size() >= kHeld) {
    write_(held_.data(), held_.size());
    offset_ += held_.size();
    held_.clear();
  }
}
