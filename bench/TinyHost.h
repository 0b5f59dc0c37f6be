#pragma once
// The host's settings for benchmarks that open the screen: a tiny sample database (SQLite) and the
// shipped report definitions in a folder of the caller's, the branch 0001.
#include <QTemporaryDir>

#include "app/Options.h"

// Makes the database and the report directory in the folder; throws std::runtime_error.
THostOptions TinyHostOptions(const QTemporaryDir& dir);
