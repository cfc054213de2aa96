/* Preloaded into the program under test: the screen saver extension answers
 * its version query with the version in ZINTARA_TEST_SAVER_VERSION
 * ("MAJOR.MINOR"), as an older or newer server would; every other request
 * goes to the real server. */
#include <X11/Xlib.h>
#include <X11/extensions/scrnsaver.h>
#include <stdio.h>
#include <stdlib.h>

Status XScreenSaverQueryVersion(Display* display, int* major, int* minor) {
  (void)display;
  const char* version = getenv("ZINTARA_TEST_SAVER_VERSION");
  if (!version || sscanf(version, "%d.%d", major, minor) != 2) return 0;
  return 1;
}
