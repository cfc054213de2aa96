// The process entry on Linux does what the Windows run-time does before
// WinMain: the module, no previous instance, the command line after the
// program's name, and the start-up show state.
#include <string>

#include "app/Application.h"
#include "app/StandardStreams.h"

int main(int argc, char** argv) {
  OpenClosedStandardStreams();
  std::string commandLine;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) commandLine += ' ';
    commandLine += argv[i];
  }
  return WinMain(GetModuleHandle(nullptr), nullptr, &commandLine[0], SW_SHOWDEFAULT);
}
