// What the window procedure is told of a window that can or can't be seen,
// and of its size.
#include "platform/linux/Layer.h"

namespace platform::subset {

void QueueSize(WindowRecord& record) {
  const WPARAM kind = record.maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
  QueueInput(record.handle, WM_SIZE, kind,
             MAKELPARAM(static_cast<WORD>(record.clientWidth), static_cast<WORD>(record.clientHeight)));
}

void ReportSeen(WindowRecord& record, void (*readClientSize)(WindowRecord&)) {
  if (record.nativeGone) return;
  // Before its first show a window is not yet anything to be seen or not.
  const bool hostHidden = record.hosted && record.shown && record.hostHidden;
  const bool minimised = record.iconic || record.unmapped || record.obscured || hostHidden;
  if (minimised == record.minimised) return;
  record.minimised = minimised;
  if (minimised) {
    QueueInput(record.handle, WM_SIZE, SIZE_MINIMIZED, 0);
    QueueInput(record.handle, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, 1), 0);
    return;
  }
  QueueInput(record.handle, WM_ACTIVATE, MAKEWPARAM(WA_ACTIVE, 1), 0);
  readClientSize(record);
  QueueSize(record);
}

}  // namespace platform::subset
