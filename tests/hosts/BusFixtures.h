#pragma once
// A session bus of the test's own and the idle service's stand-in on it
// (IdleServiceStandIn.c), with the service's log read back as fields.
#include <sys/types.h>

#include <cstddef>
#include <string>
#include <vector>

// How long the bus and the service may take to start.
constexpr int kBusTimeoutMs = 10000;

// A child process of the test, ended by its id.
class Child {
 public:
  ~Child() { Stop(); }

  // Runs `command` with `environment` added; its standard output goes to
  // `outputFd` when that is not negative.
  bool Start(const std::vector<std::string>& command, const std::vector<std::string>& environment,
             int outputFd = -1);
  // SIGTERM, and SIGCONT for a child a test stopped, then reaped.
  void Stop();
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
};

// A session bus of the test's own (dbus-daemon --session); its address once
// it listens.
bool StartSessionBus(Child& daemon, std::string* address);

// The idle service's stand-in (`program`, IdleServiceStandIn.c) on the bus
// at `address`, logging to `log`, with its `mode` (none when null); true
// once it has taken its name.
bool StartIdleService(Child& service, const std::string& program, const std::string& address,
                      const std::string& log, const char* mode = nullptr);

// The service's log as fields: each line split at its tabs, "ready" left
// out.
using Entries = std::vector<std::vector<std::string>>;
Entries ReadLog(const std::string& path);
std::string Describe(const Entries& entries);
size_t Count(const Entries& entries, const std::string& kind);
