/*
 * Gives the host tests their shared X windows, screen saver check, environment entries and log
 * reading. The X helpers use the caller's connection and sync it, so that requests still buffered
 * there reach the server before a result counts. Windows made here are left for the caller to
 * destroy.
 */
#include "tests/hosts/HostFixtures.h"

#include <X11/extensions/scrnsaver.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "tests/support/ProgramUnderTest.h"
#include "tests/support/XClient.h"

Window MakeHostWindow(Display* display, int width, int height) {
  const int screen = DefaultScreen(display);
  const Window window = XCreateSimpleWindow(display, RootWindow(display, screen), 10, 10,
                                            static_cast<unsigned>(width), static_cast<unsigned>(height), 0,
                                            BlackPixel(display, screen), BlackPixel(display, screen));
  XMapWindow(display, window);
  // Another process may look the window up by its id next, so the server must have made it by
  // then.
  XSync(display, False);
  return window;
}

std::vector<Window> MappedChildren(Display* display, Window parent) {
  std::vector<Window> mapped;
  XSync(display, False);
  for (Window child : ChildWindows(display, parent)) {
    XWindowAttributes attributes;
    // IsViewable is stricter than mapped: a mapped child of an unmapped parent is left out.
    if (XGetWindowAttributes(display, child, &attributes) && attributes.map_state == IsViewable) {
      mapped.push_back(child);
    }
  }
  return mapped;
}

bool ScreenSaverComesOn(Display* display) {
  XSetScreenSaver(display, 1, 0, DontPreferBlanking, AllowExposures);
  // Turns off a saver that is already on and restarts the idle time, so that an "on" seen below
  // comes after this call.
  XForceScreenSaver(display, ScreenSaverReset);
  XSync(display, False);
  return WaitUntil(15000, [&] { return ScreenSaverState(display) == ScreenSaverOn; });
}

std::vector<std::string> DpmsStandInEnvironment(const std::string& logPath) {
  std::vector<std::string> environment = PreloadEnvironment(ZINTARA_DPMS_STAND_IN);
  environment.push_back("ZINTARA_TEST_DPMS_LOG=" + logPath);
  return environment;
}

std::vector<std::string> FileLines(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

std::string WindowIdText(Window window) {
  char text[32];
  // Window is an unsigned long, hence %lx: 2097153 gives "0x200001".
  std::snprintf(text, sizeof text, "0x%lx", window);
  return text;
}
