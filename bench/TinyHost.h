#pragma once
// The host's settings for benchmarks that open the screen: a tiny sample database (SQLite) and the
// shipped report definitions in a folder of the caller's, the branch 0001.
#include <QTemporaryDir>
#include <string>

#include "app/Options.h"

class THost;

// Makes the database and the report directory in the folder; throws std::runtime_error.
THostOptions TinyHostOptions(const QTemporaryDir& dir);
// The host on that database, with the shipped reports in the folder, branch 0001.
THostOptions HostOptionsOn(const std::string& db, const QTemporaryDir& dir);
// Shows the host's main window and its session window, as the host starts, and lets them settle.
void ShowHostWindows(THost& host);
// Plays the scripted steps on the host's windows; a step that does not hold ends the benchmark.
void Play(THost& host, const std::string& steps);
