#pragma once
// The page's one wait (PageWait.cpp) looks at the page's event queue
// through this check, which the backend sets: the wait is below the
// backend, in the library the core links.

namespace platform::web {

void SetInputCheck(bool (*arrived)());

}  // namespace platform::web
