#pragma once
// The demo: a sample database and the shipped report definitions in the user's data folder,
// created once and reused; and the shipped definitions' own copy there for a first connection.
#include "app/Options.h"

// Fills the options the demo needs and creates what is missing. Throws std::runtime_error.
void SetUpDemo(THostOptions& options);
// Writes the shipped report definitions that the directory lacks; keeps those that exist.
void InstallShippedReports(const std::string& directory);
// The folder "reports" of the user's data folder, where Salvar como and the designer can write:
// made whole with the shipped report definitions the first time, and from then on left as the
// person keeps it, nothing written over and nothing deleted brought back. Empty when it cannot be
// made.
std::string ShippedReportsCopy();
