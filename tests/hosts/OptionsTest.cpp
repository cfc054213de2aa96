// The Linux command line: what each option or fault prints and the status
// it ends with, without ever starting the saver.

// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <string>
#include <vector>

#include "tests/hosts/HostFixtures.h"
#include "tests/support/ProgramUnderTest.h"

namespace {

constexpr int kExitTimeoutMs = kProgramReactionTimeoutMs;
const char kUsageStart[] = "Usage: zintara ";
const char kTryHelp[] = "Try 'zintara --help' for more information.\n";
const char kVersionStart[] = "zintara " ZINTARA_VERSION "\nCopyright (c) " ZINTARA_RELEASE_YEAR
                             " The Zintara developers.\nLicense MIT: ";
const char kFullDevice[] = "/dev/full";

struct OptionCase {
  const char* name;
  std::vector<std::string> arguments;
  std::vector<std::string> environment;
  int status;
  // The standard output in full, or its start when `outputIsStart`.
  std::string output;
  bool outputIsStart;
  // The first line of standard error; on a wrong command line the hint at
  // --help follows it.
  std::string errorLine;
  // The standard output the program starts with; empty: a file of the test's.
  std::string standardOutput = "";
};

std::string FirstLine(const std::string& text) { return text.substr(0, text.find('\n')); }

// Test names stay readable and the same from build to build.
void PrintTo(const OptionCase& option, std::ostream* out) { *out << option.name; }

class CommandLine : public testing::TestWithParam<OptionCase> {};

TEST_P(CommandLine, PrintsAndEndsWithItsStatus) {
  const OptionCase& option = GetParam();
  ProgramUnderTest program;
  ProgramUnderTest::Options options;
  options.width = 320;
  options.height = 240;
  options.standardOutput = option.standardOutput;
  ASSERT_TRUE(program.StartServer(options));
  ASSERT_TRUE(program.StartProgram(option.arguments, option.environment));
  ASSERT_TRUE(program.WaitForExit(kExitTimeoutMs)) << "the program started instead of ending";
  EXPECT_TRUE(program.exitedNormally());
  EXPECT_EQ(program.exitCode(), option.status);

  const std::string output = program.StandardOutput();
  if (option.outputIsStart) {
    EXPECT_EQ(output.substr(0, option.output.size()), option.output) << output;
  } else {
    EXPECT_EQ(output, option.output);
  }
  const std::string error = program.StandardError();
  EXPECT_EQ(FirstLine(error), option.errorLine);
  const std::string afterFirstLine = error.substr(error.find('\n') + 1);
  if (option.status == 2 && option.errorLine.find("no window") == std::string::npos) {
    EXPECT_EQ(afterFirstLine, kTryHelp) << error;
  } else if (!error.empty()) {
    EXPECT_EQ(afterFirstLine, "") << "more than one line: " << error;
  }
  // No window of its own and none inside anyone's.
  EXPECT_TRUE(MappedChildren(program.display(), DefaultRootWindow(program.display())).empty());
}

// 0x1FFFFFFF is the largest X resource id; the server hands ids out far
// below it, so it names no window.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLine,
    testing::Values(
        OptionCase{"Help", {"--help"}, {}, 0, kUsageStart, true, ""},
        OptionCase{"HelpAsH", {"-h"}, {}, 0, kUsageStart, true, ""},
        OptionCase{"HelpWithOneDash", {"-help", "-root"}, {}, 0, kUsageStart, true, ""},
        OptionCase{"Version", {"--version"}, {}, 0, kVersionStart, true, ""},
        OptionCase{"HelpToAFullDevice",
                   {"--help"},
                   {},
                   1,
                   "",
                   false,
                   "zintara: write error: No space left on device",
                   kFullDevice},
        OptionCase{"VersionToAFullDevice",
                   {"--version"},
                   {},
                   1,
                   "",
                   false,
                   "zintara: write error: No space left on device",
                   kFullDevice},
        OptionCase{"HelpGoesBeforeAHost",
                   {"--help", "--root"},
                   {"XSCREENSAVER_WINDOW=0x400001"},
                   0,
                   kUsageStart,
                   true,
                   ""},
        OptionCase{
            "UnknownOption", {"--fullscreen"}, {}, 2, "", false, "zintara: unknown option '--fullscreen'"},
        OptionCase{"UnknownAfterAGoodOne", {"-root", "-x"}, {}, 2, "", false, "zintara: unknown option '-x'"},
        OptionCase{
            "WindowIdMissing", {"-window-id"}, {}, 2, "", false, "zintara: -window-id needs a window id"},
        OptionCase{
            "WindowIdNotANumber", {"--window-id", "0xzz"}, {}, 2, "", false, "zintara: bad window id '0xzz'"},
        OptionCase{"WindowIdWithTrailingText",
                   {"--window-id=12ab"},
                   {},
                   2,
                   "",
                   false,
                   "zintara: bad window id '12ab'"},
        OptionCase{"WindowIdZero", {"-window-id", "0"}, {}, 2, "", false, "zintara: bad window id '0'"},
        OptionCase{"WindowIdBeyondXIds",
                   {"--window-id", "0x20000000"},
                   {},
                   2,
                   "",
                   false,
                   "zintara: bad window id '0x20000000'"},
        OptionCase{
            "WindowIdNegative", {"--window-id", "-5"}, {}, 2, "", false, "zintara: bad window id '-5'"},
        OptionCase{"EnvironmentWindowMalformed",
                   {},
                   {"XSCREENSAVER_WINDOW=window"},
                   2,
                   "",
                   false,
                   "zintara: bad window id 'window' in XSCREENSAVER_WINDOW"},
        OptionCase{"NoSuchWindow",
                   {"--window-id", "0x1FFFFFFF"},
                   {},
                   2,
                   "",
                   false,
                   "zintara: no window 0x1fffffff to draw in"},
        OptionCase{"NoSuchWindowInTheEnvironment",
                   {"-root"},
                   {"XSCREENSAVER_WINDOW=536870911"},
                   2,
                   "",
                   false,
                   "zintara: no window 0x1fffffff to draw in"}),
    [](const testing::TestParamInfo<OptionCase>& info) { return info.param.name; });

}  // namespace
