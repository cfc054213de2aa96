#pragma once
// A headless Wayland compositor for one test, as XvfbServer is an X server:
// sway (wlroots) or weston, run as the unprivileged test user (sway refuses
// root) in a runtime folder of its own, and ended by its process group. The
// test's own clients (swaymsg, grim, wtype) connect to it as root.
#include <sys/types.h>

#include <string>
#include <vector>

#include "tests/support/UserProcess.h"

class HeadlessCompositor {
 public:
  enum class Kind { kSway, kWeston };

  struct Options {
    Kind kind = Kind::kSway;
    // The output's size in pixels, and its scale: at scale 2 clients see
    // half the size in logical units and draw twice that in buffer pixels.
    int width = 640;
    int height = 480;
    int scale = 1;
    // sway: an Xwayland for X clients. Without it sway binds no X display
    // (which other servers started beside it may want) and the program
    // can only be a Wayland client.
    bool xwayland = false;
    // Sway only: outputs beside the first (HEADLESS-2, HEADLESS-3, ...),
    // their sizes in pixels at scale 1, side by side to its right.
    struct Size {
      int width;
      int height;
    };
    std::vector<Size> moreOutputs;
    // Lines added to sway's configuration, such as "for_window ...".
    std::vector<std::string> configuration;
  };

  HeadlessCompositor() = default;
  ~HeadlessCompositor() { Stop(); }
  HeadlessCompositor(const HeadlessCompositor&) = delete;
  HeadlessCompositor& operator=(const HeadlessCompositor&) = delete;

  // Starts the compositor and waits until it serves clients with its output
  // set up; with sway, also a virtual keyboard that lives as long as it
  // does, so that the seat has a keyboard before any client looks for one.
  // False with a message on standard error on failure.
  bool Start(const Options& options);
  // Ends the keyboard, Xwayland and the compositor, and removes the folder.
  void Stop();
  // SIGKILL to the compositor alone, as a crash would end it.
  void Kill();
  pid_t pid() const { return compositor_.pid(); }
  bool running() const { return compositor_.pid() > 0; }

  // NAME=value entries that connect a client to this compositor: the
  // socket's absolute path in WAYLAND_DISPLAY, and the runtime folder.
  std::vector<std::string> ClientEnvironment() const;
  // What the compositor wrote to its log so far.
  std::string Log() const;

  // sway: runs one command through swaymsg; true when sway reports success.
  bool Command(const std::string& command);
  // sway: whether a view of process `pid` is mapped (swaymsg's criteria).
  bool HasView(pid_t pid);
  // sway: whether a view matches `criteria`, such as title="^Zintara$".
  bool HasView(const std::string& criteria);
  bool WaitForView(pid_t pid, int timeoutMs);
  // sway: the view of process `pid`, from its node in swaymsg's tree.
  struct ViewState {
    bool found;
    bool fullScreen;
    bool focused;
    // Not hidden behind another full-screen view or on another workspace.
    bool visible;
  };
  ViewState ViewOf(pid_t pid);
  // sway: the X display of its Xwayland, started on first use and told to
  // admit root's clients; empty when it cannot be had.
  std::string XwaylandDisplay();
  // sway: a press and release through a second virtual keyboard, with the
  // modifiers ("alt", "shift", "ctrl") held around it. Key names are
  // xkbcommon's ("Escape", "F1", "p", "Left").
  bool PressKey(const std::string& key, const std::vector<std::string>& modifiers = {});

  // A client of the compositor left running as root (swayidle, a window
  // over the program's) in a process group of its own, with `environment`
  // added, its output and errors appended to `logPath`; ended with what it
  // started by EndClient or Stop. Its id, or -1.
  pid_t StartClient(const std::vector<std::string>& command, const std::string& logPath = "",
                    const std::vector<std::string>& environment = {});
  void EndClient(pid_t pid);

  // The whole output as a PNG file: grim on sway, weston-screenshooter on
  // weston. False when it cannot be read. On sway `output` names one of
  // several ("HEADLESS-2"); empty reads them all as sway lays them out.
  bool Screenshot(const std::string& path, const std::string& output = "");

 private:
  bool StartSway(const Options& options);
  bool StartWeston(const Options& options);
  bool WaitUntilServing(int timeoutMs);
  // A client of the compositor, run as root with ClientEnvironment(); its
  // exit status (-1 when it did not end within `timeoutMs` and was killed),
  // its standard output in `output` when given.
  int RunClient(const std::vector<std::string>& command, std::string* output = nullptr, int timeoutMs = 30000,
                const std::string& workingDirectory = "");
  std::string SwayIpcSocket() const;

  Options options_;
  Account account_ = {};
  HostProcess compositor_;
  pid_t keyboard_ = -1;
  std::vector<pid_t> clients_;
  std::string directory_;
  std::string runtimeDirectory_;
  std::string socketPath_;
  std::string logPath_;
  std::string xDisplay_;
};
