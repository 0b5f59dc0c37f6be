#pragma once
// backoffice --make-sample: creates a sample database on any engine, through an account that may
// write (the host itself never writes), and optionally lets the host's account read it.
#include "app/Options.h"

// Creates the sample that the options ask for; returns the process's exit code. Throws
// std::invalid_argument for unusable options and std::exception with a message fit for the user.
int MakeSampleDatabase(const THostOptions& options);
