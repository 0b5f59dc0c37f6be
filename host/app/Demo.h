#pragma once
// The demo: a sample database and the shipped report definitions in the user's data folder,
// created once and reused.
#include "app/Options.h"

// Fills the options the demo needs and creates what is missing. Throws std::runtime_error.
void SetUpDemo(THostOptions& options);
// Writes the shipped report definitions that the directory lacks; keeps those that exist.
void InstallShippedReports(const std::string& directory);
