/*
 * Runs xrandr as a child process and waits for its exit status, which is the sole sign of success.
 * Adding, removing and laying out monitors all build arguments for that one call.
 */
#include "tests/support/Monitors.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

bool RunXrandr(const std::string& display, const std::vector<std::string>& arguments) {
  std::vector<std::string> words = {"xrandr", "-d", display};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // The pointers lead into the strings of words, which must not change until the spawn is done.
  for (std::string& word : words) argv.push_back(&word[0]);
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Its chatter ("add monitor ...") stays out of the test's output.
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawnp(&pid, "xrandr", &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  // A signal can interrupt the wait, which is then repeated; any other error counts as failure.
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return false;
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// A width of 1920 pixels gives 1920 * 254 / 960 = 508 millimetres.
bool AddMonitor(const std::string& display, const MonitorSpec& monitor, const std::string& output) {
  // Sizes in millimetres too, as --setmonitor wants them: about 96 dpi.
  const std::string geometry =
      std::to_string(monitor.width) + "/" + std::to_string(monitor.width * 254 / 960) + "x" +
      std::to_string(monitor.height) + "/" + std::to_string(monitor.height * 254 / 960) + "+" +
      std::to_string(monitor.x) + "+" + std::to_string(monitor.y);
  const std::string name = (monitor.primary ? "*" : "") + monitor.name;
  return RunXrandr(display, {"--setmonitor", name, geometry, output});
}

bool RemoveMonitor(const std::string& display, const std::string& name) {
  return RunXrandr(display, {"--delmonitor", name});
}

bool SetMonitors(const std::string& display, const std::vector<MonitorSpec>& monitors) {
  for (size_t i = 0; i < monitors.size(); ++i) {
    // Stops at the first failure and leaves the monitors already added in place.
    if (!AddMonitor(display, monitors[i], i == 0 ? "screen" : "none")) return false;
  }
  return true;
}
