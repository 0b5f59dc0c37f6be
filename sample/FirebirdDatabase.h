#pragma once

#include <string>

namespace sample {

// Creates an empty Firebird database in the code page of the screen's texts (WIN1252): Qt's
// driver only opens databases that exist. target is a file (embedded) or HOST:FILE (a server).
// Throws std::runtime_error with the engine's message, in Portuguese; the password is never
// part of it.
void CreateFirebirdDatabase(const std::string& target, const std::string& user,
                            const std::string& password);

// Drops the database that CreateFirebirdDatabase made, once no connection holds it: a sample that
// failed on a server leaves no file there. Whether it went.
bool DropFirebirdDatabase(const std::string& target, const std::string& user,
                          const std::string& password);

}  // namespace sample
