#pragma once
// The one point where control passes from the toolkit into handlers: nothing thrown in a handler
// crosses back into the toolkit.
#include <functional>

// Runs the handler; the silent abort shows nothing, any other exception shows its message.
void Dispatch(const std::function<void()>& handler) noexcept;
