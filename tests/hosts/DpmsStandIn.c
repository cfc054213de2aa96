/* Preloaded into the program under test: a display power management that
 * an X server without it (Xvfb) lacks. It starts enabled, and every change
 * the program asks for is appended to the file named in
 * ZINTARA_TEST_DPMS_LOG, one line each, written at once so that the log
 * survives however the program ends. */
#include <X11/Xlib.h>
#include <X11/extensions/dpms.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static BOOL enabled = True;

static void Record(const char* line) {
  const char* path = getenv("ZINTARA_TEST_DPMS_LOG");
  if (!path) return;
  const int file = open(path, O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (file < 0) return;
  ssize_t written = write(file, line, strlen(line));
  (void)written;
  close(file);
}

Bool DPMSQueryExtension(Display* display, int* eventBase, int* errorBase) {
  (void)display;
  *eventBase = 0;
  *errorBase = 0;
  return True;
}

Bool DPMSCapable(Display* display) {
  (void)display;
  return True;
}

Status DPMSInfo(Display* display, CARD16* level, BOOL* state) {
  (void)display;
  *level = DPMSModeOn;
  *state = enabled;
  return 1;
}

Status DPMSEnable(Display* display) {
  (void)display;
  enabled = True;
  Record("enable\n");
  return 1;
}

Status DPMSDisable(Display* display) {
  (void)display;
  enabled = False;
  Record("disable\n");
  return 1;
}

Status DPMSForceLevel(Display* display, CARD16 level) {
  (void)display;
  Record(level == DPMSModeOn ? "force on\n" : "force low\n");
  return 1;
}
