#pragma once
// The message of the platform's exception that an action throws, to compare whole.
#include <functional>
#include <string>

// The message, or "(no error)" when the action throws none.
std::string MessageOf(const std::function<void()>& action);
