// The process entry in a web page: the page's backend for the Win32 subset,
// then WinMain as the Windows run-time would call it. A page has no command
// line, host or signals. A test driver may give the run a fixed calendar
// and a counter it advances (Module.zintaraTestSeams, set before the page's
// scripts run); a page a user opens has neither.
#include <emscripten.h>

#include <cstdio>
#include <string>

#include "app/Application.h"
#include "app/GLWindow.h"
#include "platform/PerformanceCounter.h"
#include "platform/Runtime.h"
#include "platform/linux/Backend.h"
#include "platform/web/PageCanvas.h"
#include "scene/KaleidoscopeScene.h"
#include "scene/PatternTransition.h"
#include "sprites/Sprite.h"
#include "sprites/SpriteLayer.h"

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

// What the driver reads of the scene to see a key's effect, as JSON: null
// while there is no scene. Floats keep all their digits, so equal readings
// mean equal values.
extern "C" EMSCRIPTEN_KEEPALIVE const char* zintaraSceneForTest() {
  static std::string text;
  const KaleidoscopeScene* scene = currentWindow ? currentWindow->scene : nullptr;
  if (!scene) return "null";
  char field[512];
  std::snprintf(field, sizeof field,
                "{\"active\":%s,\"viewport\":[%d,%d],\"time\":%.9g,\"pattern\":%d,\"mirrorsOff\":%s,"
                "\"mirrorsActive\":%s,"
                "\"transition\":{\"active\":%s,\"fromAngle\":%.9g,\"toAngle\":%.9g,\"startTime\":%.9g},",
                currentWindow->active ? "true" : "false", scene->viewportWidth, scene->viewportHeight,
                scene->time, scene->currentPatternIndex, scene->mirrorsOff ? "true" : "false",
                scene->mirrorsActive ? "true" : "false", patternTransition.active ? "true" : "false",
                patternTransition.fromAngle, patternTransition.toAngle, patternTransition.startTime);
  text = field;
  text += "\"patternAngles\":[";
  for (int i = 0; i < 8; ++i) {
    std::snprintf(field, sizeof field, "%s%.9g", i ? "," : "", scene->patterns[i].wedgeAngle);
    text += field;
  }
  text += "],\"sprites\":[";
  for (int i = 0; i < kSpriteCount; ++i) {
    const Sprite& sprite = scene->layer->sprites[i];
    std::snprintf(field, sizeof field, "%s[%.9g,%.9g,%.9g,%.9g]", i ? "," : "", sprite.phase,
                  sprite.birthTime, sprite.size, sprite.spin);
    text += field;
  }
  text += "]}";
  return text.c_str();
}

int main() {
  InstallTestSeams();
  static platform::subset::Backend page;
  platform::web::Connect(&page);
  platform::subset::UseBackend(page);
  char commandLine[] = "";
  return WinMain(GetModuleHandle(nullptr), nullptr, commandLine, SW_SHOWDEFAULT);
}
