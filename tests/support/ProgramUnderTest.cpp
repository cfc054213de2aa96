/*
 * Runs a program as a child process on an X server and watches it from outside, through its
 * windows, its output files, its swap log and /proc. StartServer comes first: it makes the folder,
 * the paths and the display name that StartProgram uses. From then on pid_ is positive while the
 * child is unreaped, and the window, CPU and exit methods all depend on it. WaitForExit is where
 * the child is reaped and its results are stored, also after Kill. The destructor ends the
 * program, the window manager and the server in that order, then removes the folder.
 */
#include "tests/support/ProgramUnderTest.h"

#include <X11/Xatom.h>
#include <X11/extensions/XTest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <thread>

#include "tests/support/Bytes.h"
#include "tests/support/XClient.h"

namespace {

using Clock = std::chrono::steady_clock;

// The polling interval of the wait loops here, short enough to notice a change soon without
// keeping a core busy.
void Pause() { std::this_thread::sleep_for(std::chrono::milliseconds(10)); }

// Gives -1 when the window is gone or does not carry exactly one _NET_WM_PID value.
long WindowPid(Display* display, Window window) {
  Atom type = None;
  int format = 0;
  unsigned long count = 0;
  unsigned long after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_PID", False), 0, 1, False,
                         XA_CARDINAL, &type, &format, &count, &after, &data) == Success &&
      type == XA_CARDINAL && format == 32 && count == 1) {
    // Xlib hands out 32-bit properties as an array of long, whatever the size of long, so the
    // value is read as one.
    pid = *reinterpret_cast<long*>(data);
  }
  if (data) XFree(data);
  return pid;
}

// Windows of `pid` under `parent`, down through window-manager frames.
void CollectWindows(Display* display, Window parent, long pid, int depth, std::vector<Window>* found) {
  for (Window child : ChildWindows(display, parent)) {
    XWindowAttributes attributes;
    // A window can vanish between the listing and this query; it is skipped.
    if (!XGetWindowAttributes(display, child, &attributes)) continue;
    // A window of the process is not searched further, so its own child windows are not counted as
    // more windows. Only those of others, such as frames, are entered, as deep as depth allows.
    if (WindowPid(display, child) == pid) {
      if (attributes.map_state == IsViewable) found->push_back(child);
    } else if (depth > 0) {
      CollectWindows(display, child, pid, depth - 1, found);
    }
  }
}

bool HasProperty(Display* display, Window window, Atom property) {
  int count = 0;
  Atom* properties = XListProperties(display, window, &count);
  const bool found = properties && std::find(properties, properties + count, property) != properties + count;
  if (properties) XFree(properties);
  return found;
}

// Xlib's default handler ends the whole process on an error, which would take the test down with
// it.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

}  // namespace

const char* ProgramPath() { return ZINTARA_PROGRAM_PATH; }

// AddressSanitizer refuses to start when another library is loaded ahead of its runtime, which a
// preload causes, so that check is turned off. Options already in the environment follow after a
// colon: with detect_leaks=0 set, the entry becomes
// ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0.
std::vector<std::string> PreloadEnvironment(const std::string& library) {
  const char* asan = std::getenv("ASAN_OPTIONS");
  std::string asanOptions = "ASAN_OPTIONS=verify_asan_link_order=0";
  if (asan && *asan) asanOptions += std::string(":") + asan;
  return {"LD_PRELOAD=" + library, asanOptions};
}

ProgramUnderTest::~ProgramUnderTest() {
  Kill();
  if (windowManagerPid_ > 0) {
    kill(windowManagerPid_, SIGTERM);
    waitpid(windowManagerPid_, nullptr, 0);
  }
  StopServer();
  std::error_code ignored;
  if (!directory_.empty()) std::filesystem::remove_all(directory_, ignored);
}

bool ProgramUnderTest::StartServer(const Options& options) {
  char pattern[] = "/tmp/zintara-program-XXXXXX";
  // mkdtemp writes the name it chose into the array itself, so the pattern cannot be a string
  // literal.
  if (!mkdtemp(pattern)) return false;
  directory_ = pattern;
  workingDirectory_ = directory_ + "/run";
  stderrPath_ = directory_ + "/stderr.txt";
  stdoutPath_ = directory_ + "/stdout.txt";
  swapLogPath_ = directory_ + "/swaps";
  mkdir(workingDirectory_.c_str(), 0755);

  std::string displayName = options.display;
  if (options.withServer) {
    XvfbServer::Options serverOptions;
    serverOptions.width = options.width;
    serverOptions.height = options.height;
    serverOptions.arguments = options.serverArguments;
    // A failure here or below leaves what was already made to the destructor.
    if (!server_.Start(serverOptions)) return false;
    displayName = server_.display();
    // Windows of the program vanish under the test's feet; that is no error.
    XSetErrorHandler(IgnoreXErrors);
    display_ = XOpenDisplay(displayName.c_str());
    if (!display_) {
      std::fprintf(stderr, "cannot connect to %s\n", displayName.c_str());
      return false;
    }
  }

  displayName_ = displayName;
  options_ = options;
  return options.windowManager.empty() || StartWindowManager(options.windowManager, displayName);
}

bool ProgramUnderTest::StartProgram(const std::vector<std::string>& arguments,
                                    const std::vector<std::string>& environment) {
  const std::string& displayName = displayName_;
  const char* program = options_.program.empty() ? ProgramPath() : options_.program.c_str();
  std::vector<char*> argv = {const_cast<char*>(program)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<std::string> entries = environment;
  if (options_.countSwaps) {
    // The log's size is the count, so one left by an earlier start would be added to this run's.
    std::remove(swapLogPath_.c_str());
    // The counter goes ahead of a library the test preloads itself.
    std::string library = ZINTARA_SWAP_COUNTER;
    const std::string preload = "LD_PRELOAD=";
    const auto given = std::find_if(entries.begin(), entries.end(),
                                    [&](const std::string& entry) { return entry.rfind(preload, 0) == 0; });
    if (given != entries.end()) {
      // A test's LD_PRELOAD=x.so becomes the counter's path, a colon and x.so. The old entry is
      // erased because a later entry of the same name would replace the joined one.
      library += ":" + given->substr(preload.size());
      entries.erase(given);
    }
    std::vector<std::string> counting = PreloadEnvironment(library);
    counting.push_back("ZINTARA_TEST_SWAP_LOG=" + swapLogPath_);
    // These go in front so that the test's own entries, applied later, win where a name occurs
    // twice.
    entries.insert(entries.begin(), counting.begin(), counting.end());
  }
  startTime_ = Clock::now();
  pid_ = fork();
  if (pid_ < 0) return false;
  if (pid_ == 0) {
    // The child leaves by _exit, so that the test's exit handlers and unwritten stdio buffers are
    // not run a second time in the copy.
    if (chdir(workingDirectory_.c_str()) != 0) _exit(126);
    if (displayName.empty()) {
      unsetenv("DISPLAY");
    } else {
      setenv("DISPLAY", displayName.c_str(), 1);
    }
    // The program chooses Wayland when WAYLAND_DISPLAY is set: a Wayland
    // session around the tests must not take it from the test's X server.
    // A test that means a compositor names it in its entries.
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("WAYLAND_SOCKET");
    // putenv keeps the pointer instead of copying, which holds because entries lives until execv.
    // It comes after the unsetenv calls, so a WAYLAND_DISPLAY given by the test survives.
    for (const std::string& entry : entries) putenv(const_cast<char*>(entry.c_str()));
    // Opened after the change of folder, so a relative path for standard output is taken from the
    // working directory.
    const int errorFile = open(stderrPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string& outputPath = options_.standardOutput.empty() ? stdoutPath_ : options_.standardOutput;
    const int outputFile = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int nullFile = open("/dev/null", O_RDWR);
    dup2(nullFile, STDIN_FILENO);
    dup2(outputFile, STDOUT_FILENO);
    dup2(errorFile, STDERR_FILENO);
    // A descriptor numbered 0 to 2 is itself a standard stream and must stay open.
    if (nullFile > STDERR_FILENO) close(nullFile);
    if (errorFile > STDERR_FILENO) close(errorFile);
    if (outputFile > STDERR_FILENO) close(outputFile);
    // Closed only after the redirection, which would otherwise open them again.
    for (int stream : options_.closedStreams) close(stream);
    if (options_.fileSizeLimit > 0) {
      // An ignored signal stays ignored across execv, so a write past the limit fails with an
      // error the program can handle instead of killing it.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit = {static_cast<rlim_t>(options_.fileSizeLimit),
                            static_cast<rlim_t>(options_.fileSizeLimit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    execv(program, argv.data());
    // Reached only when execv failed. The fork had succeeded by then, so StartProgram still
    // returns true and the failure shows as exit code 127.
    _exit(127);
  }
  return true;
}

bool ProgramUnderTest::StartWindowManager(const std::string& program, const std::string& displayName) {
  windowManagerPid_ = fork();
  if (windowManagerPid_ < 0) return false;
  if (windowManagerPid_ == 0) {
    setenv("DISPLAY", displayName.c_str(), 1);
    const int nullFile = open("/dev/null", O_RDWR);
    dup2(nullFile, STDOUT_FILENO);
    dup2(nullFile, STDERR_FILENO);
    execlp(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  // Ready once it has managed a window of ours. Naming its check window on
  // the root is not enough: a map request that reaches it before its own
  // start is over is dropped, and that window is never shown. So a probe is
  // mapped, again each second while nothing marks it as managed.
  const Window probe = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 16, 16, 0, 0, 0);
  XStoreName(display_, probe, "window manager probe");
  const Atom wmState = XInternAtom(display_, "WM_STATE", False);
  const Atom frameExtents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
  const auto deadline = Clock::now() + std::chrono::seconds(30);
  auto nextMap = Clock::now();
  bool managed = false;
  bool ended = false;
  while (!managed && !ended && Clock::now() < deadline) {
    // nextMap starts at the present time, so the first pass maps the probe at once.
    if (Clock::now() >= nextMap) {
      XMapWindow(display_, probe);
      nextMap = Clock::now() + std::chrono::seconds(1);
    }
    Pause();
    XSync(display_, False);
    // Either property will do: a window manager sets WM_STATE on windows it manages, and
    // _NET_FRAME_EXTENTS tells a window the size of its frame.
    managed = HasProperty(display_, probe, wmState) || HasProperty(display_, probe, frameExtents);
    ended = waitpid(windowManagerPid_, nullptr, WNOHANG) == windowManagerPid_;
  }
  XDestroyWindow(display_, probe);
  XSync(display_, False);
  // The wait above has already reaped the process, and its id may be reused, so the destructor
  // must not signal it. After a mere timeout the id is kept and the destructor ends the process.
  if (ended) windowManagerPid_ = -1;
  if (managed) return true;
  std::fprintf(stderr, "the window manager %s %s\n", program.c_str(),
               ended ? "ended during its start" : "managed no window within 30 s");
  return false;
}

void ProgramUnderTest::StopServer() {
  // The connection is closed while the server still runs, since Xlib ends the process when it
  // finds its server gone. With display_ cleared, a second call skips this step.
  if (display_) XCloseDisplay(display_);
  display_ = nullptr;
  server_.Stop();
}

// Each byte of the log stands for one swap. A log that does not exist yet counts as 0.
long ProgramUnderTest::SwapsSoFar() const {
  struct stat status;
  return stat(swapLogPath_.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : 0;
}

bool ProgramUnderTest::WaitForFrames(long frames, int timeoutMs) const {
  // Frames are counted from this call on, not from the program's start.
  const long start = SwapsSoFar();
  return WaitUntil(timeoutMs, [&] { return SwapsSoFar() - start >= frames; });
}

double ProgramUnderTest::RunningCpuSeconds() const { return pid_ > 0 ? ProcessCpuSeconds(pid_) : -1; }

// All threads are summed, so the result can exceed the interval: two busy threads over 1000 ms
// give about 2 seconds. With no program running both readings are -1 and the difference is 0.
double ProgramUnderTest::CpuSecondsOver(int ms) const {
  const double start = RunningCpuSeconds();
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
  return RunningCpuSeconds() - start;
}

double ProcessCpuSeconds(pid_t pid) {
  const std::string text = ReadFileText("/proc/" + std::to_string(pid) + "/stat");
  // Fields after the command's closing parenthesis; utime and stime are the
  // 12th and 13th of them.
  const size_t close = text.rfind(')');
  // No parenthesis means the file could not be read, as when the process is gone. The last one is
  // sought because a command name may contain parentheses itself.
  if (close == std::string::npos) return -1;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double ticks = 0;
  for (int i = 1; i <= 13 && fields >> field; ++i) {
    if (i >= 12) ticks += std::stod(field);
  }
  // With 100 ticks a second, 120 user and 30 system ticks make 1.5 seconds.
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::vector<Window> ProgramUnderTest::Windows() {
  std::vector<Window> found;
  if (!display_ || pid_ <= 0) return found;
  XSync(display_, False);
  // A depth of 2 covers the root's children and two levels below them, enough for a window inside
  // nested frames.
  CollectWindows(display_, DefaultRootWindow(display_), pid_, 2, &found);
  return found;
}

Window ProgramUnderTest::WaitForWindow(int timeoutMs, const std::vector<Window>& notThese) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (Clock::now() < deadline) {
    const std::vector<Window> windows = Windows();
    // Waits for exactly one visible window, so a moment with two, as when one replaces another,
    // does not count. It must also hold the input focus, or keys sent next would go elsewhere.
    if (windows.size() == 1 && std::find(notThese.begin(), notThese.end(), windows[0]) == notThese.end()) {
      Window focus = None;
      int revert = 0;
      XGetInputFocus(display_, &focus, &revert);
      if (focus == windows[0]) return windows[0];
    }
    Pause();
  }
  return None;
}

ProgramUnderTest::Geometry ProgramUnderTest::GeometryOf(Window window) {
  Geometry geometry = {0, 0, 0, 0};
  XWindowAttributes attributes;
  Window child = None;
  if (XGetWindowAttributes(display_, window, &attributes)) {
    geometry.width = attributes.width;
    geometry.height = attributes.height;
    // The attributes give a position relative to the parent, which may be a frame, so the window's
    // own corner is translated to root coordinates. A window that is gone leaves all four values
    // 0.
    XTranslateCoordinates(display_, window, DefaultRootWindow(display_), 0, 0, &geometry.x, &geometry.y,
                          &child);
  }
  return geometry;
}

void ProgramUnderTest::SendKey(KeySym key, bool press) {
  XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), press ? True : False, CurrentTime);
  // This only sends the request; PressKey waits for the server once, after its last event.
  XFlush(display_);
}

void ProgramUnderTest::PressKey(KeySym key, const std::vector<KeySym>& modifiers) {
  for (KeySym modifier : modifiers) SendKey(modifier, true);
  SendKey(key, true);
  SendKey(key, false);
  // Modifiers are released in reverse: Control, Shift and a key go down in that order, then the
  // key, Shift and Control come up.
  for (auto it = modifiers.end(); it != modifiers.begin();) SendKey(*--it, false);
  XSync(display_, False);
}

bool ProgramUnderTest::WaitForExit(int timeoutMs) {
  if (pid_ <= 0) return true;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    int status = 0;
    rusage usage = {};
    // wait4 also reports the CPU time of this one child, which can no longer be read from /proc
    // once it is reaped. The check comes before the deadline test, so a timeout of 0 still looks
    // once.
    const pid_t done = wait4(pid_, &status, WNOHANG, &usage);
    if (done == pid_) {
      exitedNormally_ = WIFEXITED(status);
      // Death by a signal is stored as its negative number, so SIGKILL gives -9 and cannot be
      // confused with an exit code.
      exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
      cpuSeconds_ = usage.ru_utime.tv_sec + usage.ru_utime.tv_usec / 1e6 + usage.ru_stime.tv_sec +
                    usage.ru_stime.tv_usec / 1e6;
      // Marks the child as reaped, so later calls neither wait for nor signal an id that may
      // belong to another process.
      pid_ = -1;
      return true;
    }
    if (Clock::now() >= deadline) return false;
    Pause();
  }
}

std::string ProgramUnderTest::StandardError() const { return ReadFileText(stderrPath_); }

std::string ProgramUnderTest::StandardOutput() const { return ReadFileText(stdoutPath_); }

void ProgramUnderTest::Kill() {
  if (pid_ <= 0) return;
  kill(pid_, SIGKILL);
  // SIGKILL does not reap the child; this wait does, and records the exit as it would any other.
  WaitForExit(5000);
}
