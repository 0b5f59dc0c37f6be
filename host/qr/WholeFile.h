#pragma once
// Files read and written whole.
#include <cstddef>
#include <string>

// The bytes of the file, read only when it holds at most limit bytes: its size is looked at before
// anything is read, and no more than the limit is ever read. A file that is no regular file (a
// FIFO, a device) is refused unread, without waiting. Throws EReadError naming the file and the
// reason ("O arquivo F não pôde ser lido: ...").
std::string ReadWholeFile(const std::string& path, std::size_t limit);
// Writes the bytes into a temporary file beside path and renames it to path once they are all
// written and on the disk (ReplacedFile.h), so that path holds either what it held or the new
// bytes. Throws Exception naming the file when it cannot be written.
void WriteWholeFile(const std::string& path, const std::string& bytes);
