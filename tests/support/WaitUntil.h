#pragma once
// Waiting for something another process or thread brings about.
#include <functional>

// Polls `done` every 20 ms until it holds; false after `timeoutMs`.
bool WaitUntil(int timeoutMs, const std::function<bool()>& done);
