/*
 * Reading checks the kind of file and its size, then gathers it in chunks until the end; writing
 * goes through a replacement file that takes the path's place at the commit. Both report failure
 * by throwing, so a returned string is a complete read.
 */
#include "qr/WholeFile.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "rtl/Exceptions.h"
#include "rtl/RegularFile.h"
#include "rtl/ReplacedFile.h"

namespace {
[[noreturn]] void RefuseToRead(const std::string& path, const std::string& reason) {
  throw EReadError(AnsiString::FromUtf8("O arquivo " + path + " não pôde ser lido: " + reason));
}

// The size is told when it is known before reading.
[[noreturn]] void RefuseTooLong(const std::string& path, std::size_t limit,
                                std::int64_t size = -1) {
  // For a size of 20 and a limit of 10 the reason reads "tem 20 bytes, mais que o limite de 10
  // bytes."; at -1 the "20 bytes, " is left out.
  const std::string told = size < 0 ? "" : std::to_string(size) + " bytes, ";
  RefuseToRead(path, "tem " + told + "mais que o limite de " + std::to_string(limit) + " bytes.");
}
}  // namespace

std::string ReadWholeFile(const std::string& path, std::size_t limit) {
  const TRegularFile file(path);
  if (file.State() == TRegularFile::TState::tsNotRegular) RefuseToRead(path, kNotRegularFile);
  if (file.State() != TRegularFile::TState::tsOpen) RefuseToRead(path, file.Reason());
  if (file.Size() > static_cast<std::int64_t>(limit)) RefuseTooLong(path, limit, file.Size());
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(file.Size()));
  // A file that grows while it is read is refused as soon as it passes the limit.
  char chunk[16384];
  for (;;) {
    const ssize_t got = read(file.Descriptor(), chunk, sizeof chunk);
    // A signal can interrupt a read before any byte arrives; that is no failure, so it is tried
    // again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RefuseToRead(path, std::strerror(errno));
    if (got == 0) break;
    bytes.append(chunk, static_cast<std::size_t>(got));
    if (bytes.size() > limit) RefuseTooLong(path, limit);
  }
  return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
  TReplacedFile file(path, "");
  file.Write(bytes.data(), bytes.size());
  // Must come last: an exception before it leaves path as it was.
  file.Commit();
}
