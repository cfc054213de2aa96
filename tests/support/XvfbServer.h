#pragma once
#include <sys/types.h>

#include <string>
#include <vector>

// A private X server for one test binary: started on a free display with
// -displayfd, stopped by its process id.
class XvfbServer {
 public:
  struct Options {
    int width = 1024;
    int height = 768;
    bool noReset = true;
    // More of the server's options, such as "-extension" "RANDR".
    std::vector<std::string> arguments;
  };

  XvfbServer() = default;
  ~XvfbServer() { Stop(); }
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // Starts the server and waits until it accepts clients. False with a
  // message on standard error when it cannot be started.
  bool Start(const Options& options);
  // Starts it and makes it this process's DISPLAY, as a test binary or a
  // benchmark that draws on it does.
  bool StartAsDisplay(const Options& options);
  void Stop();

  // ":N" of the running server.
  const std::string& display() const { return display_; }
  pid_t pid() const { return pid_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
};
