/*
 * Turns the command line and the environment's window id into one LinuxOptions value, without
 * printing or exiting itself. ParseLinuxOptions walks the arguments once and returns early for
 * help, version or the first error; ParseWindowId checks the ids from both sources, and its 0
 * stands for a bad id. The sources are ranked only after the walk, so the order of --root and
 * --window-id on the command line makes no difference.
 */
#include "app/LinuxOptions.h"

#include <cstring>

const char kLinuxUsage[] =
    "Usage: zintara [--root | --window-id ID] [--backend NAME]\n"
    "A living kaleidoscope: full screen on its own, or in the window of a screen-saver host.\n"
    "  -root, --root                  draw on the root window (or the desktop's virtual root)\n"
    "  -window-id ID, --window-id ID  draw in the window ID (decimal or 0x-hex)\n"
    "  --backend NAME                 use the window system NAME (x11, wayland) instead of\n"
    "                                 choosing one; ZINTARA_BACKEND says the same\n"
    "  -h, -help, --help              show this text and exit\n"
    "  --version                      show the version and exit\n"
    "A window in XSCREENSAVER_WINDOW is used unless --window-id names one.\n";

namespace {

// X resource ids have their top three bits clear.
constexpr unsigned long kLargestWindowId = 0x1FFFFFFF;

int DigitValue(char c, int base) {
  if (c >= '0' && c <= '9') return c - '0';
  if (base == 16 && c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (base == 16 && c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

LinuxOptions UsageError(std::string error) {
  LinuxOptions options = {};
  options.action = LinuxOptions::Action::kUsageError;
  options.error = std::move(error);
  return options;
}

}  // namespace

// The whole text has to be digits of the chosen base: "0x1A" gives 1, then 1 * 16 + 10 = 26, while
// "12a" and a bare "0x" give 0. Signs and spaces are refused too, and a leading 0 without x is
// still decimal.
unsigned long ParseWindowId(const char* text) {
  if (!text) return 0;
  int base = 10;
  if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    base = 16;
    text += 2;
  }
  if (*text == '\0') return 0;
  unsigned long value = 0;
  for (; *text; ++text) {
    const int digit = DigitValue(*text, base);
    if (digit < 0) return 0;
    value = value * static_cast<unsigned long>(base) + static_cast<unsigned long>(digit);
    if (value > kLargestWindowId) return 0;
  }
  return value;
}

LinuxOptions ParseLinuxOptions(int argc, const char* const* argv, const char* environmentWindow) {
  LinuxOptions options = {};
  options.action = LinuxOptions::Action::kRun;
  bool root = false;
  for (int i = 1; i < argc; ++i) {
    const char* argument = argv[i];
    const char* value = nullptr;
    // -h and -help as well, as other hacks and most commands take them.
    if (std::strcmp(argument, "--help") == 0 || std::strcmp(argument, "-help") == 0 ||
        std::strcmp(argument, "-h") == 0) {
      // Help and version win over anything after them, valid or not, but an error earlier in the
      // line is reported first.
      options.action = LinuxOptions::Action::kHelp;
      return options;
    } else if (std::strcmp(argument, "--version") == 0) {
      options.action = LinuxOptions::Action::kVersion;
      return options;
    } else if (std::strcmp(argument, "-root") == 0 || std::strcmp(argument, "--root") == 0) {
      root = true;
      continue;
    } else if (std::strncmp(argument, "--backend=", 10) == 0) {
      options.backend = argument + 10;
      if (options.backend.empty()) return UsageError("--backend needs a name");
      continue;
    } else if (std::strcmp(argument, "--backend") == 0) {
      if (i + 1 >= argc) return UsageError("--backend needs a name");
      // The increment steps over the value, so the next round doesn't read it as an option.
      options.backend = argv[++i];
      continue;
    } else if (std::strncmp(argument, "--window-id=", 12) == 0) {
      value = argument + 12;
    } else if (std::strcmp(argument, "-window-id") == 0 || std::strcmp(argument, "--window-id") == 0) {
      if (i + 1 >= argc) return UsageError(std::string(argument) + " needs a window id");
      value = argv[++i];
    } else {
      return UsageError("unknown option '" + std::string(argument) + "'");
    }
    // Only the window-id forms get here, with value set; a repeated one replaces the id before it.
    options.hostWindow = ParseWindowId(value);
    if (options.hostWindow == 0) return UsageError("bad window id '" + std::string(value) + "'");
  }
  if (options.hostWindow != 0) return options;
  // Hosts export the variable; an empty one names nothing.
  if (environmentWindow && *environmentWindow) {
    options.hostWindow = ParseWindowId(environmentWindow);
    if (options.hostWindow == 0) {
      return UsageError("bad window id '" + std::string(environmentWindow) + "' in XSCREENSAVER_WINDOW");
    }
    return options;
  }
  // Reached only when neither source named a window, so root and a nonzero hostWindow are never
  // set together.
  options.root = root;
  return options;
}
