#pragma once
// swayidle as a user runs it, with a timeout of one second: whether the
// compositor's idle timer fires.
#include <string>

#include "tests/support/HeadlessCompositor.h"

class IdleWatch {
 public:
  // How long a timer of one second must stay quiet to count as held off:
  // it would have fired four times over.
  static constexpr int kQuietMs = 5000;

  // Starts swayidle and waits until it has registered its timeout; its log
  // and the file its timeout touches go into `folder`.
  bool Start(HeadlessCompositor& compositor, const std::string& folder);
  // True once the timeout's command has run, false when it has not within
  // `timeoutMs`.
  bool FiresWithin(int timeoutMs) const;
  std::string Log() const;

 private:
  std::string firedPath_;
  std::string logPath_;
};
