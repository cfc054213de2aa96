// A page has no session bus: the browser's Screen Wake Lock, which the
// backend holds while full screen, is what keeps the screen on.
#include "platform/linux/IdleInhibition.h"

namespace platform::subset {

void BeginIdleInhibition() {}
void EndIdleInhibition() {}
void FinishIdleInhibition() {}

}  // namespace platform::subset
