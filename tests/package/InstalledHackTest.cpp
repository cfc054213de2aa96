// The hack that the Debian package installs, run as the XScreenSaver daemon
// runs it: with the arguments of the installed settings file and the host's
// window in XSCREENSAVER_WINDOW. It draws the kaleidoscope in that window,
// makes no window of its own, and on SIGTERM ends by that signal.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <signal.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/hosts/HostFixtures.h"
#include "tests/hosts/HostPicture.h"
#include "tests/support/Bytes.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

const std::string kRoot = ZINTARA_DEB_ROOT;

// The arguments of the settings file's command elements, in their order.
std::vector<std::string> SettingsArguments(const std::string& path) {
  const std::string xml = ReadFileText(path);
  std::vector<std::string> arguments;
  const std::string element = "<command", attribute = "arg=\"";
  for (size_t at = xml.find(element); at != std::string::npos; at = xml.find(element, at + 1)) {
    size_t value = xml.find_first_not_of(" \t\r\n", at + element.size());
    if (value == std::string::npos) break;
    if (value == at + element.size() || xml.compare(value, attribute.size(), attribute) != 0) continue;
    value += attribute.size();
    const size_t end = xml.find('"', value);
    if (end == std::string::npos) break;
    std::istringstream words(xml.substr(value, end - value));
    for (std::string word; words >> word;) arguments.push_back(word);
  }
  return arguments;
}

TEST(InstalledHack, DrawsInTheHostsWindowAndEndsOnSigterm) {
  const std::vector<std::string> arguments =
      SettingsArguments(kRoot + "/usr/share/xscreensaver/config/zintara.xml");
  ASSERT_FALSE(arguments.empty()) << "the installed settings file names no command arguments";

  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.width = 640;
  options.height = 480;
  options.program = kRoot + "/usr/libexec/xscreensaver/zintara";
  ASSERT_TRUE(program.StartServer(options));
  Display* display = program.display();
  const Window host = MakeHostWindow(display, 400, 300);
  ASSERT_TRUE(program.StartProgram(arguments, {"XSCREENSAVER_WINDOW=" + WindowIdText(host)}));

  HostPicture picture;
  const bool drawn = WaitUntil(kProgramWindowTimeoutMs, [&] {
    const std::vector<Window> children = MappedChildren(display, host);
    if (children.size() != 1) return false;
    picture = GrabPicture(display, children[0]);
    return DistinctColours(picture) > 100;
  });
  ASSERT_TRUE(drawn) << "no picture in the host's window; the hack wrote: " << program.StandardError();
  EXPECT_LT(BestWedgeTurnMismatch(picture), 0.1) << "the picture lacks the kaleidoscope's symmetry";
  EXPECT_EQ(MappedChildren(display, DefaultRootWindow(display)), std::vector<Window>{host})
      << "the hack mapped a window of its own";

  ASSERT_EQ(kill(program.pid(), SIGTERM), 0);
  ASSERT_TRUE(program.WaitForExit(kProgramReactionTimeoutMs)) << "the hack outlived SIGTERM";
  EXPECT_FALSE(program.exitedNormally());
  EXPECT_EQ(program.exitCode(), -SIGTERM) << "not ended by SIGTERM";
  EXPECT_EQ(program.StandardError(), "");
}

}  // namespace
