#include "tests/support/HeadlessCompositor.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/Bytes.h"
#include "tests/support/WaitUntil.h"

namespace {

using Clock = std::chrono::steady_clock;

// The compositor's start on a loaded two-core machine: sway itself takes a
// fraction of a second, but its first frame with the software renderer can
// take seconds.
constexpr int kStartTimeoutMs = 30000;

// The first file in `folder` whose name starts with `prefix` and is no lock.
std::string FindEntry(const std::string& folder, const std::string& prefix) {
  std::string found;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return found;
  while (dirent* entry = readdir(dir)) {
    const std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) == 0 && name.find(".lock") == std::string::npos) {
      found = folder + "/" + name;
      break;
    }
  }
  closedir(dir);
  return found;
}

std::string WithoutWhitespace(const std::string& text) {
  std::string compact;
  for (char c : text) {
    if (c != ' ' && c != '\n' && c != '\t') compact += c;
  }
  return compact;
}

// Starts `command` with the entries of `environment` set, its standard
// output to `outputFd` and its standard error to `errorFd` (/dev/null when
// negative); the child's id, or -1.
pid_t Spawn(const std::vector<std::string>& command, const std::vector<std::string>& environment,
            int outputFd, int errorFd, const std::string& workingDirectory) {
  const pid_t pid = fork();
  if (pid != 0) return pid;
  // A group of its own, so that what it starts ends with it.
  setpgid(0, 0);
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (!workingDirectory.empty() && chdir(workingDirectory.c_str()) != 0) _exit(126);
  // The test's own display must not be where the client goes.
  unsetenv("DISPLAY");
  for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  const int nullFile = open("/dev/null", O_RDWR);
  dup2(nullFile, STDIN_FILENO);
  dup2(outputFd >= 0 ? outputFd : nullFile, STDOUT_FILENO);
  dup2(errorFd >= 0 ? errorFd : nullFile, STDERR_FILENO);
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  execvp(argv[0], argv.data());
  _exit(127);
}

void EndChild(pid_t pid) {
  kill(-pid, SIGKILL);
  kill(pid, SIGKILL);
  while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace

bool HeadlessCompositor::Start(const Options& options) {
  options_ = options;
  if (!SaverAccount(&account_)) {
    std::fprintf(stderr, "no unprivileged user to run the compositor as\n");
    return false;
  }
  char pattern[] = "/tmp/zintara-compositor-XXXXXX";
  if (!mkdtemp(pattern)) return false;
  directory_ = pattern;
  chmod(directory_.c_str(), 0755);
  runtimeDirectory_ = directory_ + "/runtime";
  const std::string home = directory_ + "/home";
  logPath_ = directory_ + "/compositor.log";
  mkdir(runtimeDirectory_.c_str(), 0700);
  mkdir(home.c_str(), 0700);
  // The log is opened after the switch to the other user.
  const int log = open(logPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (log >= 0) close(log);
  if (account_.switchTo && (chown(runtimeDirectory_.c_str(), account_.uid, account_.gid) != 0 ||
                            chown(home.c_str(), account_.uid, account_.gid) != 0 ||
                            chown(logPath_.c_str(), account_.uid, account_.gid) != 0)) {
    return false;
  }
  const bool started = options.kind == Kind::kSway ? StartSway(options) : StartWeston(options);
  if (!started) {
    std::fprintf(stderr, "the headless compositor did not start; its log:\n%s\n", Log().c_str());
    Stop();
  }
  return started;
}

bool HeadlessCompositor::StartSway(const Options& options) {
  const std::string configPath = directory_ + "/sway.conf";
  {
    std::ofstream config(configPath);
    if (!options.xwayland) config << "xwayland disable\n";
    config << "output HEADLESS-1 mode " << options.width << "x" << options.height << " scale "
           << options.scale << "\n";
    int left = options.width / options.scale;
    for (size_t i = 0; i < options.moreOutputs.size(); ++i) {
      const Options::Size& size = options.moreOutputs[i];
      config << "output HEADLESS-" << i + 2 << " mode " << size.width << "x" << size.height << " position "
             << left << " 0\n";
      left += size.width;
    }
    for (const std::string& line : options.configuration) config << line << "\n";
  }
  chmod(configPath.c_str(), 0644);
  const std::vector<std::string> environment = {
      "HOME=" + directory_ + "/home", "XDG_RUNTIME_DIR=" + runtimeDirectory_, "WLR_BACKENDS=headless",
      "WLR_RENDERER=pixman", "WLR_LIBINPUT_NO_DEVICES=1",
      // A Wayland session round the test must not become sway's parent: a
      // name without "=" removes the variable.
      "WAYLAND_DISPLAY", "XDG_CONFIG_HOME=" + directory_ + "/home",
      // Nor may its sway's socket be ours. An empty SWAYSOCK would not do:
      // sway binds the empty name in the abstract namespace, which a second
      // sway started beside it then finds taken ("Unable to bind IPC socket").
      "SWAYSOCK=" + runtimeDirectory_ + "/sway-ipc.sock",
      "WLR_HEADLESS_OUTPUTS=" + std::to_string(1 + options.moreOutputs.size())};
  if (!compositor_.Start({"sway", "-c", configPath}, environment, account_, logPath_)) return false;
  if (!WaitUntilServing(kStartTimeoutMs)) return false;
  // The output's mode and scale are in place once sway reports them.
  const std::string mode = "\"current_mode\":{\"width\":" + std::to_string(options.width) +
                           ",\"height\":" + std::to_string(options.height);
  const std::string scale = "\"scale\":" + std::to_string(options.scale) + ".0";
  std::vector<std::string> moreModes;
  for (const Options::Size& size : options.moreOutputs) {
    moreModes.push_back("\"current_mode\":{\"width\":" + std::to_string(size.width) +
                        ",\"height\":" + std::to_string(size.height));
  }
  const bool configured = WaitUntil(kStartTimeoutMs, [&] {
    std::string outputs;
    if (RunClient({"swaymsg", "-r", "-t", "get_outputs"}, &outputs) != 0) return false;
    outputs = WithoutWhitespace(outputs);
    for (const std::string& more : moreModes) {
      if (outputs.find(more) == std::string::npos) return false;
    }
    return outputs.find(mode) != std::string::npos && outputs.find(scale) != std::string::npos;
  });
  if (!configured) return false;
  // The seat has no keyboard until a virtual one comes, and a key sent just
  // after one comes is lost: this one stays until the end. Its keymap is
  // that of PressKey("Escape") (wtype numbers the keys it will type in
  // their order), which Xwayland, slow to take a keyboard's new keymap, then
  // never has to change for the key that ends the program.
  keyboard_ = StartClient({"wtype", "-s", "86400000", "-k", "Escape"});
  return keyboard_ > 0;
}

bool HeadlessCompositor::StartWeston(const Options& options) {
  // --debug offers the screenshooter, which reads only the pixman renderer.
  const std::vector<std::string> command = {"weston",
                                            "--backend=headless-backend.so",
                                            "--use-pixman",
                                            "--debug",
                                            "--idle-time=0",
                                            "--socket=wayland-1",
                                            "--width=" + std::to_string(options.width),
                                            "--height=" + std::to_string(options.height),
                                            "--scale=" + std::to_string(options.scale)};
  const std::vector<std::string> environment = {"HOME=" + directory_ + "/home",
                                                "XDG_RUNTIME_DIR=" + runtimeDirectory_, "WAYLAND_DISPLAY",
                                                "XDG_CONFIG_HOME=" + directory_ + "/home"};
  return compositor_.Start(command, environment, account_, logPath_) && WaitUntilServing(kStartTimeoutMs);
}

bool HeadlessCompositor::WaitUntilServing(int timeoutMs) {
  const bool up = WaitUntil(timeoutMs, [&] {
    const int status = compositor_.Wait(0);
    if (status >= 0) {
      std::fprintf(stderr, "the compositor ended with status %d during its start\n", status);
      return true;  // fails below
    }
    socketPath_ = FindEntry(runtimeDirectory_, "wayland-");
    if (socketPath_.empty()) return false;
    if (options_.kind == Kind::kSway) return RunClient({"swaymsg", "-t", "get_version"}) == 0;
    // weston's desktop shell is up once a client's round trip succeeds.
    return RunClient({"weston-info"}) == 0;
  });
  return up && running() && !socketPath_.empty();
}

pid_t HeadlessCompositor::StartClient(const std::vector<std::string>& command, const std::string& logPath,
                                      const std::vector<std::string>& environment) {
  std::vector<std::string> entries = ClientEnvironment();
  entries.insert(entries.end(), environment.begin(), environment.end());
  const int log = logPath.empty() ? -1 : open(logPath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const pid_t pid = Spawn(command, entries, log, log, "");
  if (pid > 0) setpgid(pid, pid);
  if (log >= 0) close(log);
  if (pid > 0) clients_.push_back(pid);
  return pid;
}

void HeadlessCompositor::EndClient(pid_t pid) {
  const auto found = std::find(clients_.begin(), clients_.end(), pid);
  if (found == clients_.end()) return;
  EndChild(pid);
  clients_.erase(found);
}

void HeadlessCompositor::Stop() {
  while (!clients_.empty()) EndClient(clients_.back());
  keyboard_ = -1;
  // The group holds Xwayland and what the compositor started.
  compositor_.Stop();
  std::error_code ignored;
  if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
  directory_.clear();
  socketPath_.clear();
  xDisplay_.clear();
}

void HeadlessCompositor::Kill() { compositor_.Signal(SIGKILL); }

std::vector<std::string> HeadlessCompositor::ClientEnvironment() const {
  return {"WAYLAND_DISPLAY=" + socketPath_, "XDG_RUNTIME_DIR=" + runtimeDirectory_};
}

std::string HeadlessCompositor::Log() const { return ReadFileText(logPath_); }

std::string HeadlessCompositor::SwayIpcSocket() const { return FindEntry(runtimeDirectory_, "sway-ipc."); }

int HeadlessCompositor::RunClient(const std::vector<std::string>& command, std::string* output, int timeoutMs,
                                  const std::string& workingDirectory) {
  std::vector<std::string> environment = ClientEnvironment();
  if (options_.kind == Kind::kSway) environment.push_back("SWAYSOCK=" + SwayIpcSocket());
  int fds[2] = {-1, -1};
  if (output && pipe(fds) != 0) return -1;
  const pid_t pid = Spawn(command, environment, output ? fds[1] : -1, -1, workingDirectory);
  if (pid > 0) setpgid(pid, pid);
  if (output) close(fds[1]);
  if (pid < 0) {
    if (output) close(fds[0]);
    return -1;
  }
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  if (output) {
    output->clear();
    char buffer[4096];
    for (;;) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      pollfd pfd = {fds[0], POLLIN, 0};
      if (left <= 0 || poll(&pfd, 1, static_cast<int>(left)) <= 0) break;
      const ssize_t n = read(fds[0], buffer, sizeof buffer);
      if (n <= 0) break;
      output->append(buffer, static_cast<size_t>(n));
    }
    close(fds[0]);
  }
  int status = 0;
  const bool ended = WaitUntil(
      static_cast<int>(std::max<long>(
          0, std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count())),
      [&] { return waitpid(pid, &status, WNOHANG) == pid; });
  if (!ended) {
    EndChild(pid);
    return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool HeadlessCompositor::Command(const std::string& command) {
  return running() && RunClient({"swaymsg", command}) == 0;
}

bool HeadlessCompositor::HasView(pid_t pid) { return HasView("pid=" + std::to_string(pid)); }

bool HeadlessCompositor::HasView(const std::string& criteria) {
  // A criterion that matches no view is an error; the mark changes nothing
  // a test looks at.
  return Command("[" + criteria + "] mark --add zintara-seen");
}

bool HeadlessCompositor::WaitForView(pid_t pid, int timeoutMs) {
  return WaitUntil(timeoutMs, [&] { return HasView(pid); });
}

HeadlessCompositor::ViewState HeadlessCompositor::ViewOf(pid_t pid) {
  ViewState state = {false, false, false, false};
  std::string tree;
  if (!running() || RunClient({"swaymsg", "-r", "-t", "get_tree"}, &tree) != 0) return state;
  tree = WithoutWhitespace(tree);
  const size_t at = tree.find("\"pid\":" + std::to_string(pid) + ",");
  if (at == std::string::npos) return state;
  // The view's own node: the braces round its pid field, past the objects
  // nested in it (no string of the program's view holds a brace).
  size_t open = at;
  for (int depth = 0; open-- > 0;) {
    if (tree[open] == '}') ++depth;
    if (tree[open] == '{' && depth-- == 0) break;
  }
  size_t close = at;
  for (int depth = 0; close < tree.size(); ++close) {
    if (tree[close] == '{') ++depth;
    if (tree[close] == '}' && depth-- == 0) break;
  }
  if (open == std::string::npos || close >= tree.size()) return state;
  // Its own fields only: those of a nested object have other names.
  const std::string node = tree.substr(open, close - open + 1);
  state.found = true;
  state.fullScreen = node.find("\"fullscreen_mode\":1,") != std::string::npos;
  state.focused = node.find("\"focused\":true,") != std::string::npos;
  state.visible = node.find("\"visible\":true") != std::string::npos;
  return state;
}

std::string HeadlessCompositor::XwaylandDisplay() {
  if (!xDisplay_.empty() || !options_.xwayland) return xDisplay_;
  // Only a client inside the session knows the display and may open
  // Xwayland's access list; connecting starts Xwayland.
  const std::string file = runtimeDirectory_ + "/x-display";
  if (!Command("exec xhost +si:localuser:root >/dev/null 2>&1 && printf %s \"$DISPLAY\" > " + file))
    return "";
  if (!WaitUntil(kStartTimeoutMs, [&] { return !ReadFileText(file).empty(); })) return "";
  xDisplay_ = ReadFileText(file);
  return xDisplay_;
}

bool HeadlessCompositor::PressKey(const std::string& key, const std::vector<std::string>& modifiers) {
  std::vector<std::string> command = {"wtype"};
  for (const std::string& modifier : modifiers) command.insert(command.end(), {"-M", modifier});
  command.insert(command.end(), {"-k", key});
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) command.insert(command.end(), {"-m", *it});
  return running() && RunClient(command) == 0;
}

bool HeadlessCompositor::Screenshot(const std::string& path, const std::string& output) {
  if (!running()) return false;
  if (options_.kind == Kind::kSway && !output.empty()) return RunClient({"grim", "-o", output, path}) == 0;
  if (options_.kind == Kind::kSway) return RunClient({"grim", path}) == 0;
  // weston-screenshooter names its file itself, in its working folder.
  const std::string folder = directory_ + "/shots";
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  mkdir(folder.c_str(), 0755);
  if (RunClient({"weston-screenshooter"}, nullptr, 30000, folder) != 0) return false;
  const std::string shot = FindEntry(folder, "wayland-screenshot");
  if (shot.empty()) return false;
  std::filesystem::rename(shot, path, ignored);
  return !ignored;
}
