/*
 * Runs swayidle as a client of the compositor and follows it through two files: its log shows that
 * the timeout is registered, the touched file that it fired. Start sets both paths, so it comes
 * before the other calls.
 */
#include "tests/wayland/IdleWatch.h"

#include <unistd.h>

#include "tests/support/Bytes.h"
#include "tests/support/WaitUntil.h"

bool IdleWatch::Start(HeadlessCompositor& compositor, const std::string& folder) {
  firedPath_ = folder + "/idle-fired";
  logPath_ = folder + "/swayidle.log";
  // A file left by an earlier watch in this folder would count as a timer that has already fired.
  unlink(firedPath_.c_str());
  if (compositor.StartClient({"swayidle", "-d", "-w", "timeout", "1", "touch " + firedPath_}, logPath_) < 0)
    return false;
  // With -d it says when the idle notifier has taken its timeout.
  return WaitUntil(30000,
                   [&] { return ReadFileText(logPath_).find("Register with timeout") != std::string::npos; });
}

bool IdleWatch::FiresWithin(int timeoutMs) const {
  return WaitUntil(timeoutMs, [&] { return access(firedPath_.c_str(), F_OK) == 0; });
}

std::string IdleWatch::Log() const { return ReadFileText(logPath_); }
