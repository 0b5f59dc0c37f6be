#pragma once
// Ends what the database engines run of their own inside the process (the embedded Firebird
// engine's threads) once every connection is closed, so the process exits with none of them
// still running.
void ShutDownDatabaseEngines();

// Shuts the engines down when it goes: the last object of a program that opens databases.
class TDatabaseEnginesScope {
 public:
  TDatabaseEnginesScope() = default;
  TDatabaseEnginesScope(const TDatabaseEnginesScope&) = delete;
  TDatabaseEnginesScope& operator=(const TDatabaseEnginesScope&) = delete;
  ~TDatabaseEnginesScope() { ShutDownDatabaseEngines(); }
};
