#pragma once
// Files written whole or not at all.
#include <string>

// Writes the bytes into a temporary file beside path and renames it to path once they are all
// written, so that path holds either what it held or the new bytes. Throws Exception naming the
// file when it cannot be written.
void WriteWholeFile(const std::string& path, const std::string& bytes);
