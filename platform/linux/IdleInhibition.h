#pragma once
// The session's idle inhibition (IdleInhibition.cpp): no window-system type
// in it, as the session bus is the same under any.

namespace platform::subset {

// While a full-screen window of ours runs outside a host, the session's idle
// service on the session bus holds off blanking too; nothing happens
// without a bus or the service. One inhibition for all of them: one Begin
// per such window made, one End per such window gone. Neither waits: the
// bus is served by the program's one wait, whatever it does.
void BeginIdleInhibition();
void EndIdleInhibition();

// At the end of the run: the UnInhibit calls still queued are written out,
// waiting a short, bounded time for the socket only when the service has
// been answering; their answers are not waited for.
void FinishIdleInhibition();

}  // namespace platform::subset
