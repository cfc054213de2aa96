// The process entry in a web page: the page's backend for the Win32 subset,
// then WinMain as the Windows run-time would call it. A page has no command
// line, host or signals. A test driver may give the run a fixed calendar
// and a counter it advances (Module.zintaraTestSeams, set before the page's
// scripts run); a page a user opens has neither.
#include <emscripten.h>

#include "app/Application.h"
#include "platform/PerformanceCounter.h"
#include "platform/Runtime.h"
#include "platform/linux/Backend.h"
#include "platform/web/PageCanvas.h"

namespace {

// Whole seconds, or -1 without the seam.
EM_JS(double, TestCalendarJs, (), {
  const seams = Module.zintaraTestSeams;
  return seams && typeof seams.calendar == "number" ? seams.calendar : -1;
});
EM_JS(int, TestCounterJs, (), {
  const seams = Module.zintaraTestSeams;
  return seams && seams.counter ? 1 : 0;
});

int64_t testCalendar = 0;
int64_t testCounterMs = 0;

int64_t TestCalendar() { return testCalendar; }
int64_t TestCounter() { return testCounterMs; }

void InstallTestSeams() {
  const double calendar = TestCalendarJs();
  if (calendar >= 0) {
    testCalendar = static_cast<int64_t>(calendar);
    platform::SetCalendarSourceForTest(TestCalendar);
  }
  if (TestCounterJs()) platform::SetPerformanceCounterForTest(TestCounter, 1000);
}

}  // namespace

// The driver's hand on the counter seam: the program's clock moves only
// when this is called.
extern "C" EMSCRIPTEN_KEEPALIVE void zintaraAdvanceCounterForTest(int milliseconds) {
  testCounterMs += milliseconds;
}

int main() {
  InstallTestSeams();
  static platform::subset::Backend page;
  platform::web::Connect(&page);
  platform::subset::UseBackend(page);
  char commandLine[] = "";
  return WinMain(GetModuleHandle(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}
