// The thread's message queue, posted messages before input from the window
// system's events,
// and what DefWindowProc does with the messages a window procedure leaves
// alone. The shell runs on one thread, so one queue serves it.
#include <time.h>

#include <deque>

#include "platform/linux/Backend.h"
#include "platform/linux/TestSeams.h"
#include "platform/posix/EndSignals.h"

namespace platform::subset {
namespace {

std::deque<MSG> posted;
std::deque<MSG> input;
// Set when a message arrives, cleared by each look at the queue: WaitMessage
// waits for messages that were not there at the last look.
bool arrivedSinceLook = false;

DWORD MessageTime() {
  timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<DWORD>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

MSG MakeMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  MSG made = {};
  made.hwnd = window;
  made.message = message;
  made.wParam = wParam;
  made.lParam = lParam;
  made.time = MessageTime();
  return made;
}

bool Matches(const MSG& message, HWND window, UINT first, UINT last) {
  if (window && message.hwnd != window) return false;
  if (first == 0 && last == 0) return true;
  return message.message >= first && message.message <= last;
}

bool TakeFrom(std::deque<MSG>& queue, MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  for (auto it = queue.begin(); it != queue.end(); ++it) {
    if (!Matches(*it, window, first, last)) continue;
    *message = *it;
    if (remove & PM_REMOVE) queue.erase(it);
    return true;
  }
  return false;
}

void DiscardFrom(std::deque<MSG>& queue, HWND window) {
  for (auto it = queue.begin(); it != queue.end();) {
    it = it->hwnd == window ? queue.erase(it) : it + 1;
  }
}

constexpr LPARAM kAltDown = LPARAM{1} << 29;

// An end signal closes every window once, new ones too: a pass that was
// ending when it came must not swallow it.
void CloseWindowsOnEndSignal() {
  if (!EndSignalArrived()) return;
  ForEachWindowRecord([](WindowRecord& record) {
    if (record.closedBySignal) return;
    record.closedBySignal = true;
    PostMessage(record.handle, WM_CLOSE, 0, 0);
  });
}

// Whatever has arrived, as messages.
void TranslatePendingEvents() {
  CloseWindowsOnEndSignal();
  TheBackend().translatePendingEvents();
}

}  // namespace

void QueueInput(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  input.push_back(MakeMessage(window, message, wParam, lParam));
  arrivedSinceLook = true;
}

LRESULT SendToWindow(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  WindowRecord* record = FindWindowRecord(window);
  if (!record) return 0;
  return record->windowClass->windowProc(window, message, wParam, lParam);
}

void DiscardMessagesOf(HWND window) {
  DiscardFrom(posted, window);
  DiscardFrom(input, window);
}

}  // namespace platform::subset

namespace subset = platform::subset;

BOOL PostMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (window && !subset::FindWindowRecord(window)) return FALSE;
  subset::posted.push_back(subset::MakeMessage(window, message, wParam, lParam));
  subset::arrivedSinceLook = true;
  return TRUE;
}

BOOL PeekMessage(MSG* message, HWND window, UINT first, UINT last, UINT remove) {
  subset::TranslatePendingEvents();
  subset::arrivedSinceLook = false;
  // Posted messages go before input, as on Windows.
  return subset::TakeFrom(subset::posted, message, window, first, last, remove) ||
         subset::TakeFrom(subset::input, message, window, first, last, remove);
}

LRESULT DispatchMessage(const MSG* message) {
  if (!message || !message->hwnd) return 0;
  return subset::SendToWindow(message->hwnd, message->message, message->wParam, message->lParam);
}

BOOL WaitMessage() {
  const int events = subset::TheBackend().eventDescriptor();
  subset::TranslatePendingEvents();
  while (!subset::arrivedSinceLook) {
    // Nothing else can post on this one thread: without a window system no
    // message can ever arrive.
    if (events < 0) return FALSE;
    // An end signal wakes the wait too.
    if (!platform::WaitForInputOrEndSignal(events, -1)) return FALSE;
    subset::TranslatePendingEvents();
  }
  return TRUE;
}

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  subset::ObserveDefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_SYSKEYDOWN:
      if (wParam == VK_F4 && (lParam & subset::kAltDown))
        subset::SendToWindow(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      return 0;
    case WM_SYSCOMMAND:
      // The low four bits are the system's own. Alt+F4 above is the one
      // system command made here: minimising, maximising, moving, sizing and
      // the system menu belong to the window manager or the compositor.
      if ((wParam & 0xFFF0) == SC_CLOSE) subset::SendToWindow(window, WM_CLOSE, 0, 0);
      return 0;
    default:
      return 0;
  }
}
