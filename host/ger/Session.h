#pragma once
// The host's session: who works, in which branch, and whether that branch is fixed for them.
#include <optional>

#include "rtl/AnsiString.h"

struct THostSession {
  AnsiString user;
  AnsiString branch;  // the current branch code
  bool fixedBranch = false;
  AnsiString database;  // where the data lives, fit to show
  // The engine and the database's own name (a file's name, a server database's name), for titles.
  AnsiString engine;
  AnsiString databaseName;
  AnsiString reportDirectory;
};

THostSession& Session();
// The current branch's name, read from the branch table, its code matched as the database holds
// it; empty when the branch is not there.
AnsiString CurrentBranchName();
// The same name, read once for each branch code and open connection: the session's name of its
// branch, which the main window shows and each new screen writes on its first activation. None
// when the branch is not there.
std::optional<AnsiString> FindSessionBranch();
// The same, empty when the branch is not there.
AnsiString SessionBranchName();
// The branch as the windows show it: its code, its name when the database has it, and " (fixa)"
// when it is fixed. A name that cannot be read is left out: the screens say what is wrong.
AnsiString SessionBranchText();
