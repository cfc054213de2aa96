// The process entry on Linux reads the command line and the host protocol
// of screen-saver hosts, chooses the window system, then does what the
// Windows run-time does before WinMain: the module, no previous instance,
// the command line after the program's name, and the start-up show state.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Application.h"
#include "app/LinuxOptions.h"
#include "platform/ExitStatus.h"
#include "platform/linux/IdleInhibition.h"
#include "platform/linux/ProgramIcon.h"
#include "platform/posix/EndSignals.h"
#include "platform/select/Select.h"
#include "platform/x11/Host.h"
#include "resources/EmbeddedStreams.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kWriteErrorStatus = 1;
// UseHost's answer for a host window already taken back: a run that ends
// at once, in order.
constexpr int kHostTookItBack = -1;

const char kLicence[] =
    "License MIT: the LICENSE file that comes with the program. The photos keep\n"
    "their own licences, listed in CREDITS.md.\n"
    "This is free software: you are free to change and redistribute it.\n"
    "There is NO WARRANTY, to the extent permitted by law.\n";

// Opens /dev/null on each of the standard descriptors 0, 1 and 2 that the
// program was started without. Left closed, the next descriptor opened (the
// X connection's) would take its number, and whatever a library writes to
// that stream would go into the X protocol.
void OpenClosedStandardStreams() {
  for (int stream = STDIN_FILENO; stream <= STDERR_FILENO; ++stream) {
    if (fcntl(stream, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free number is this one, as the lower ones are all open.
    const int opened = open("/dev/null", O_RDWR);
    if (opened >= 0 && opened != stream) {
      dup2(opened, stream);
      close(opened);
    }
  }
}

// Writes `text` to standard output and closes it, so that a write that
// fails late (a full disk, a file system that reports on close) still
// counts: the status is 0, or 1 after a message.
int PrintAndClose(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  if (std::fflush(stdout) == 0 && std::ferror(stdout) == 0 && std::fclose(stdout) == 0) return 0;
  std::fprintf(stderr, "zintara: write error: %s\n", std::strerror(errno));
  return kWriteErrorStatus;
}

// The window systems this build can draw on, in the order they are tried.
std::string BuiltInLine() {
  std::string names;
  for (const std::string& name : platform::selection::BuiltInBackends())
    names += (names.empty() ? "" : ", ") + name;
  return "Window systems built in: " + names + ".\n";
}

// 0 when the window is in use; otherwise the exit status, after a message.
int UseHost(const LinuxOptions& options) {
  namespace x11 = platform::x11;
  if (options.hostWindow == 0 && !options.root) return 0;
  unsigned long window = options.hostWindow;
  const x11::HostResult result =
      options.root ? x11::UseRootAsHost(&window) : x11::UseHostWindow(options.hostWindow);
  if (result == x11::HostResult::kInUse) return 0;
  // Gone before we could use it: the host is done with us.
  if (result == x11::HostResult::kTakenBack) return kHostTookItBack;
  if (result == x11::HostResult::kNoDisplay) {
    std::fprintf(stderr, "zintara: no X display to draw in window 0x%lx\n", window);
    return platform::kFailedRunStatus;
  }
  std::fprintf(stderr, "zintara: no window 0x%lx to draw in\n", window);
  return kUsageStatus;
}

}  // namespace

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  // Before anything slow: a host's signal during the start then ends the
  // run as soon as its window exists.
  platform::CatchEndSignals();
  const LinuxOptions options = ParseLinuxOptions(argc, argv, std::getenv("XSCREENSAVER_WINDOW"));
  switch (options.action) {
    case LinuxOptions::Action::kHelp:
      return PrintAndClose(kLinuxUsage + BuiltInLine());
    case LinuxOptions::Action::kVersion:
      return PrintAndClose(std::string("zintara ") + ZINTARA_VERSION + "\nCopyright (c) " +
                           ZINTARA_RELEASE_YEAR + " The Zintara developers.\n" + kLicence + BuiltInLine());
    case LinuxOptions::Action::kUsageError:
      std::fprintf(stderr, "zintara: %s\nTry 'zintara --help' for more information.\n",
                   options.error.c_str());
      return kUsageStatus;
    case LinuxOptions::Action::kRun:
      break;
  }
  namespace selection = platform::selection;
  const char* const environmentBackend = std::getenv("ZINTARA_BACKEND");
  const char* const waylandDisplay = std::getenv("WAYLAND_DISPLAY");
  selection::BackendRequest request = {};
  request.hostWindow = options.hostWindow != 0 || options.root;
  request.option = options.backend;
  request.environment = environmentBackend ? environmentBackend : "";
  request.waylandDisplaySet = waylandDisplay && *waylandDisplay;
  const char* const xDisplay = std::getenv("DISPLAY");
  request.xDisplaySet = xDisplay && *xDisplay;
  const selection::BackendOrder order = selection::ChooseBackendOrder(request, selection::BuiltInBackends());
  if (!order.error.empty()) {
    std::fprintf(stderr, "zintara: %s\n", order.error.c_str());
    return kUsageStatus;
  }
  // When none answers, the first window fails as it does without a
  // display, with the box's text and status 1.
  selection::ChooseBackend(order);
  if (const int status = UseHost(options)) {
    if (status != kHostTookItBack) return status;
    if (const int signal = platform::FirstEndSignal()) platform::DieBySignal(signal);
    return 0;
  }

  // Windows' shell shows the program's icon beside its windows whatever
  // the window class says; here the layer does.
  platform::subset::UseProgramIcon(zintaraIconFile, zintaraIconFileSize);
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  const int status = WinMain(GetModuleHandle(nullptr), nullptr, &commandLine[0], SW_SHOWDEFAULT);
  platform::subset::FinishIdleInhibition();
  // The run has ended in order (windows gone, the screen saver back); a
  // signal that ended it now ends the process.
  if (const int signal = platform::FirstEndSignal()) platform::DieBySignal(signal);
  return status;
}
