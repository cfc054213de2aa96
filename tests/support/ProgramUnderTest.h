#pragma once
#include <X11/Xlib.h>
#include <sys/types.h>

#include <chrono>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/support/WaitUntil.h"
#include "tests/support/XvfbServer.h"

// Deadlines for the program on a loaded two-core machine, where its first GL
// context alone (compiling shaders) can take seconds: its window, and its
// answer to what a test did (its end, a file, a change). Waits end as soon as
// the condition holds, so a long deadline costs only a failing run.
constexpr int kProgramWindowTimeoutMs = 60000;
constexpr int kProgramReactionTimeoutMs = 30000;

// The real program in a private Xvfb, driven with real X input: it starts
// the server and the program, finds the program's windows, presses keys
// through XTest and waits, within a time limit, for the program to end.
class ProgramUnderTest {
 public:
  struct Options {
    int width = 800;
    int height = 600;
    // More of the server's options (XvfbServer::Options::arguments).
    std::vector<std::string> serverArguments;
    // Without a server the program runs with DISPLAY set to `display`, or
    // unset when that is empty.
    bool withServer = true;
    std::string display;
    // A window manager to run first (a program on PATH), or none.
    std::string windowManager;
    // A file to open as the program's standard output (such as /dev/full)
    // instead of the one StandardOutput() reads.
    std::string standardOutput;
    // Standard descriptors (0, 1, 2) the program starts with closed.
    std::vector<int> closedStreams;
    // The largest file the program may write, in bytes (RLIMIT_FSIZE, with
    // SIGXFSZ ignored, so a longer write fails as on a full disk); 0: none.
    long fileSizeLimit = 0;
    // Another copy of the program to run (an installed one); empty: the one
    // this build made.
    std::string program;
    // Counts the program's buffer swaps for SwapsSoFar(), by a counter
    // preloaded into it.
    bool countSwaps = false;
  };

  struct Geometry {
    int x;
    int y;
    int width;
    int height;
  };

  ProgramUnderTest() = default;
  // Kills a program still running, then the window manager and the server.
  ~ProgramUnderTest();
  ProgramUnderTest(const ProgramUnderTest&) = delete;
  ProgramUnderTest& operator=(const ProgramUnderTest&) = delete;

  // Starts the server (unless told not to) and the program in a fresh
  // working directory. False with a message on standard error on failure.
  bool Start(const Options& options) { return StartServer(options) && StartProgram(); }
  bool Start() { return Start(Options{}); }
  // The same in two steps, for tests that watch the server before the
  // program connects. StartProgram may start the program again after it
  // ended, in the same server and working directory.
  bool StartServer(const Options& options);
  // `arguments` follow the program's name; `environment` holds NAME=value
  // entries added to the test's own.
  bool StartProgram(const std::vector<std::string>& arguments = {},
                    const std::vector<std::string>& environment = {});
  // When StartProgram started the program.
  std::chrono::steady_clock::time_point startTime() const { return startTime_; }

  // The test's own connection to the server; null without one.
  Display* display() const { return display_; }
  // Closes the test's connection first, so that losing the server is the
  // program's problem only.
  void StopServer();
  pid_t pid() const { return pid_; }
  // The private Xvfb's process; -1 without one.
  pid_t serverPid() const { return server_.pid(); }
  // The program's current directory, where its snapshots go.
  const std::string& workingDirectory() const { return workingDirectory_; }

  // The program's mapped top-level windows, found by their _NET_WM_PID.
  std::vector<Window> Windows();
  // Waits until the program shows one window that is none of `notThese`
  // and has the input focus; None after `timeoutMs`.
  Window WaitForWindow(int timeoutMs, const std::vector<Window>& notThese = {});
  Geometry GeometryOf(Window window);

  // A press and release through XTest, with modifiers held around it.
  void PressKey(KeySym key, const std::vector<KeySym>& modifiers = {});
  void SendKey(KeySym key, bool press);

  // True once the program has ended; false after `timeoutMs`.
  bool WaitForExit(int timeoutMs);
  bool running() const { return pid_ > 0; }
  // Valid after WaitForExit returned true.
  bool exitedNormally() const { return exitedNormally_; }
  int exitCode() const { return exitCode_; }
  double cpuSeconds() const { return cpuSeconds_; }
  // Processor time used so far by the running program; -1 when it is gone.
  double RunningCpuSeconds() const;
  // Processor time the running program uses over the next `ms`: how a
  // program that should draw nothing is seen to do nothing.
  double CpuSecondsOver(int ms) const;

  // The frames the program has shown since StartProgram, counted when
  // Options::countSwaps is set: unlike damage on the screen, also those
  // drawn into a window nobody can see.
  long SwapsSoFar() const;
  // True once the program has shown `frames` more frames than now; false
  // after `timeoutMs`.
  bool WaitForFrames(long frames, int timeoutMs) const;

  // What the program wrote to standard error and output so far.
  std::string StandardError() const;
  std::string StandardOutput() const;

  void Kill();

 private:
  bool StartWindowManager(const std::string& program, const std::string& displayName);

  XvfbServer server_;
  pid_t windowManagerPid_ = -1;
  Display* display_ = nullptr;
  pid_t pid_ = -1;
  std::string directory_;
  std::string workingDirectory_;
  std::string stderrPath_;
  std::string stdoutPath_;
  std::string swapLogPath_;
  std::string displayName_;
  Options options_;
  std::chrono::steady_clock::time_point startTime_;
  bool exitedNormally_ = false;
  int exitCode_ = -1;
  double cpuSeconds_ = 0;
};

// Processor time of a running process, all its threads, in seconds; -1 when
// it cannot be read.
double ProcessCpuSeconds(pid_t pid);

// The program under test, as built.
const char* ProgramPath();

// Environment entries that preload `library` (a stand-in or hook in plain
// C) into the program; the sanitizers' runtime, which wants to be loaded
// first and has to be told otherwise, keeps the test's own options.
std::vector<std::string> PreloadEnvironment(const std::string& library);
