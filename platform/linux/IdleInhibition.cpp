// While a full-screen window of ours runs outside a host, the session's idle
// service is asked not to blank the screen: org.freedesktop.ScreenSaver's
// Inhibit on the session bus, which the desktops that blank by themselves
// (and not through the X screen saver) answer. UnInhibit gives it back; if
// the process dies first, the service drops what it held for us when the
// bus tells it that our name is gone.
//
// Nothing here waits: the connection, its registration and every call go
// out at once, and their answers come in through the watches that the
// program's one wait serves (platform/posix/Watches.h), so frames, keys and
// ends go on whatever the bus does. A bus or service that never answers
// costs nothing; an answer that comes late is honoured.
//
// Without a session bus or without the service the program runs as it
// would anyway, silently; a service that refuses gets one line on stderr.
#include "platform/linux/IdleInhibition.h"

#include <dbus/dbus.h>
#include <errno.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/posix/Watches.h"

namespace platform::subset {
namespace {

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr char kPath[] = "/org/freedesktop/ScreenSaver";
constexpr char kApplication[] = "Zintara";
constexpr char kReason[] = "Showing the kaleidoscope full screen";
// How long the end of the run waits for its last calls to be written out,
// on a bus whose service has been answering, and for the answer to an
// Inhibit still in flight, so that its UnInhibit can follow it.
constexpr int kFinishWaitMs = 500;

DBusConnection* bus = nullptr;
bool connectAttempted = false;
// Full-screen windows of ours alive outside a host; the first asks, the
// last gives back.
int holders = 0;
// An Inhibit sent and not answered yet: its answer decides.
bool inhibitInFlight = false;
bool held = false;
dbus_uint32_t cookie = 0;
// The service has answered a call of ours.
bool serviceAnswers = false;
bool refusalReported = false;

// The session bus's address, or empty when there is none to reach. Only
// the address the session gives (its unix-socket entries: the others start
// a process or may wait on a network), or the per-user bus of
// XDG_RUNTIME_DIR: never libdbus's fallback of launching a bus of its own.
std::string SessionBusAddress() {
  const char* given = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (given && *given) {
    DBusAddressEntry** entries = nullptr;
    int count = 0;
    std::string kept;
    if (dbus_parse_address(given, &entries, &count, nullptr)) {
      for (int i = 0; i < count; ++i) {
        const char* path = dbus_address_entry_get_value(entries[i], "path");
        const char* abstract = dbus_address_entry_get_value(entries[i], "abstract");
        if (std::string(dbus_address_entry_get_method(entries[i])) != "unix" || (!path && !abstract))
          continue;
        char* escaped = dbus_address_escape_value(path ? path : abstract);
        if (!escaped) continue;
        kept += std::string(kept.empty() ? "" : ";") + (path ? "unix:path=" : "unix:abstract=") + escaped;
        dbus_free(escaped);
      }
      dbus_address_entries_free(entries);
    }
    return kept;
  }
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat status = {};
  if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return {};
  return "unix:path=" + socket;
}

// ---- The connection's watches and timeouts, on the program's one wait ----

int WatchIdOf(void* data) { return static_cast<int>(reinterpret_cast<intptr_t>(data)) - 1; }

short PollEventsOf(DBusWatch* watch) {
  if (!dbus_watch_get_enabled(watch)) return 0;
  const unsigned flags = dbus_watch_get_flags(watch);
  return static_cast<short>(((flags & DBUS_WATCH_READABLE) ? POLLIN : 0) |
                            ((flags & DBUS_WATCH_WRITABLE) ? POLLOUT : 0));
}

// Every message that has come in goes to its pending call's notification.
void DispatchAll() {
  while (bus && dbus_connection_dispatch(bus) == DBUS_DISPATCH_DATA_REMAINS) {
  }
}

bool OnWatchReady(void* context, short ready) {
  DBusWatch* watch = static_cast<DBusWatch*>(context);
  unsigned flags = 0;
  if (ready & POLLIN) flags |= DBUS_WATCH_READABLE;
  if (ready & POLLOUT) flags |= DBUS_WATCH_WRITABLE;
  if (ready & POLLHUP) flags |= DBUS_WATCH_HANGUP;
  if (ready & (POLLERR | POLLNVAL)) flags |= DBUS_WATCH_ERROR;
  if (flags) dbus_watch_handle(watch, flags);
  DispatchAll();
  // Nothing for the waiting caller: the answers change only our own state.
  return false;
}

dbus_bool_t AddBusWatch(DBusWatch* watch, void*) {
  const int id = AddWatch(dbus_watch_get_unix_fd(watch), PollEventsOf(watch), OnWatchReady, watch);
  if (id < 0) return FALSE;
  dbus_watch_set_data(watch, reinterpret_cast<void*>(static_cast<intptr_t>(id + 1)), nullptr);
  return TRUE;
}

void RemoveBusWatch(DBusWatch* watch, void*) {
  RemoveWatch(WatchIdOf(dbus_watch_get_data(watch)));
  dbus_watch_set_data(watch, nullptr, nullptr);
}

void ToggleBusWatch(DBusWatch* watch, void*) {
  UpdateWatch(WatchIdOf(dbus_watch_get_data(watch)), dbus_watch_get_unix_fd(watch), PollEventsOf(watch), -1);
}

long long TimeoutDeadline(DBusTimeout* timeout) {
  return dbus_timeout_get_enabled(timeout) ? WatchClockMs() + dbus_timeout_get_interval(timeout) : -1;
}

// A libdbus timeout repeats until it is removed or turned off.
bool OnTimeoutDue(void* context, short) {
  DBusTimeout* timeout = static_cast<DBusTimeout*>(context);
  const int id = WatchIdOf(dbus_timeout_get_data(timeout));
  UpdateWatch(id, -1, 0, TimeoutDeadline(timeout));
  dbus_timeout_handle(timeout);
  DispatchAll();
  return false;
}

dbus_bool_t AddBusTimeout(DBusTimeout* timeout, void*) {
  const int id = AddWatch(-1, 0, OnTimeoutDue, timeout);
  if (id < 0) return FALSE;
  dbus_timeout_set_data(timeout, reinterpret_cast<void*>(static_cast<intptr_t>(id + 1)), nullptr);
  UpdateWatch(id, -1, 0, TimeoutDeadline(timeout));
  return TRUE;
}

void RemoveBusTimeout(DBusTimeout* timeout, void*) {
  RemoveWatch(WatchIdOf(dbus_timeout_get_data(timeout)));
  dbus_timeout_set_data(timeout, nullptr, nullptr);
}

void ToggleBusTimeout(DBusTimeout* timeout, void*) {
  UpdateWatch(WatchIdOf(dbus_timeout_get_data(timeout)), -1, 0, TimeoutDeadline(timeout));
}

// ---- Calls and their answers ----

// Sends `call` (consumed) with `onAnswer` to run when its answer comes,
// however late; false when it could not go out.
bool Send(DBusMessage* call, DBusPendingCallNotifyFunction onAnswer) {
  if (!call) return false;
  DBusPendingCall* pending = nullptr;
  const bool sent = dbus_connection_send_with_reply(bus, call, &pending, DBUS_TIMEOUT_INFINITE) && pending;
  dbus_message_unref(call);
  if (!sent) return false;
  // The answer cannot have come yet: only the wait reads it.
  dbus_pending_call_set_notify(pending, onAnswer, nullptr, nullptr);
  dbus_pending_call_unref(pending);
  return true;
}

// The answer, or null with `error` set; the pending call is not ours.
DBusMessage* TakeAnswer(DBusPendingCall* pending, DBusError* error) {
  DBusMessage* answer = dbus_pending_call_steal_reply(pending);
  if (answer && dbus_set_error_from_message(error, answer)) {
    dbus_message_unref(answer);
    return nullptr;
  }
  return answer;
}

void OnHelloAnswer(DBusPendingCall* pending, void*) {
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* answer = TakeAnswer(pending, &error);
  const char* name = nullptr;
  if (answer && dbus_message_get_args(answer, &error, DBUS_TYPE_STRING, &name, DBUS_TYPE_INVALID))
    dbus_bus_set_unique_name(bus, name);
  if (answer) dbus_message_unref(answer);
  dbus_error_free(&error);
}

void OnUnInhibitAnswer(DBusPendingCall* pending, void*) {
  DBusMessage* answer = dbus_pending_call_steal_reply(pending);
  if (!answer) return;
  if (dbus_message_get_type(answer) == DBUS_MESSAGE_TYPE_METHOD_RETURN) serviceAnswers = true;
  dbus_message_unref(answer);
}

void SendUnInhibit(dbus_uint32_t given) {
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "UnInhibit");
  if (call && !dbus_message_append_args(call, DBUS_TYPE_UINT32, &given, DBUS_TYPE_INVALID)) {
    dbus_message_unref(call);
    call = nullptr;
  }
  Send(call, OnUnInhibitAnswer);
}

// No such service on this bus (the desktop blanks some other way, or not at
// all), or a bus that went.
bool MeansNoService(const DBusError& error) {
  return dbus_error_has_name(&error, DBUS_ERROR_SERVICE_UNKNOWN) ||
         dbus_error_has_name(&error, DBUS_ERROR_NAME_HAS_NO_OWNER) ||
         dbus_error_has_name(&error, DBUS_ERROR_UNKNOWN_METHOD) ||
         dbus_error_has_name(&error, DBUS_ERROR_UNKNOWN_OBJECT) ||
         dbus_error_has_name(&error, DBUS_ERROR_UNKNOWN_INTERFACE) ||
         dbus_error_has_name(&error, DBUS_ERROR_NO_REPLY) ||
         dbus_error_has_name(&error, DBUS_ERROR_DISCONNECTED);
}

void ReportRefusal(const DBusError& error) {
  if (refusalReported) return;
  refusalReported = true;
  std::fprintf(stderr, "%s: the session's screen saver did not hold off blanking: %s\n",
               program_invocation_short_name, error.message ? error.message : error.name);
}

// Kept while a full-screen window still wants it; given back at once when
// none does any more.
void OnInhibitAnswer(DBusPendingCall* pending, void*) {
  inhibitInFlight = false;
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* answer = TakeAnswer(pending, &error);
  dbus_uint32_t given = 0;
  if (answer && dbus_message_get_args(answer, &error, DBUS_TYPE_UINT32, &given, DBUS_TYPE_INVALID)) {
    serviceAnswers = true;
    if (holders > 0) {
      held = true;
      cookie = given;
    } else {
      SendUnInhibit(given);
    }
  }
  if (dbus_error_is_set(&error) && !MeansNoService(error)) ReportRefusal(error);
  dbus_error_free(&error);
  if (answer) dbus_message_unref(answer);
}

// The session bus, connected to and registered with without waiting for
// either; null when there is none to reach.
DBusConnection* SessionBus() {
  if (connectAttempted) return bus;
  connectAttempted = true;
  const std::string address = SessionBusAddress();
  if (address.empty()) return nullptr;
  DBusError error;
  dbus_error_init(&error);
  // A private connection: the process's only one, and no library of ours
  // shares it. Only the socket's connect happens here; the authentication
  // goes on through the watches.
  DBusConnection* opened = dbus_connection_open_private(address.c_str(), &error);
  dbus_error_free(&error);
  if (!opened) return nullptr;
  // A bus that goes away must not take the program with it.
  dbus_connection_set_exit_on_disconnect(opened, FALSE);
  if (!dbus_connection_set_watch_functions(opened, AddBusWatch, RemoveBusWatch, ToggleBusWatch, nullptr,
                                           nullptr) ||
      !dbus_connection_set_timeout_functions(opened, AddBusTimeout, RemoveBusTimeout, ToggleBusTimeout,
                                             nullptr, nullptr)) {
    dbus_connection_close(opened);
    dbus_connection_unref(opened);
    return nullptr;
  }
  bus = opened;
  // The bus's registration, as dbus_bus_register makes it but without its
  // wait: the bus answers calls queued behind it in order.
  if (!Send(dbus_message_new_method_call(DBUS_SERVICE_DBUS, DBUS_PATH_DBUS, DBUS_INTERFACE_DBUS, "Hello"),
            OnHelloAnswer)) {
    dbus_connection_close(bus);
    dbus_connection_unref(bus);
    bus = nullptr;
  }
  return bus;
}

}  // namespace

void BeginIdleInhibition() {
  if (holders++ > 0 || held || inhibitInFlight) return;
  if (!SessionBus() || !dbus_connection_get_is_connected(bus)) return;
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Inhibit");
  const char* application = kApplication;
  const char* reason = kReason;
  if (call && !dbus_message_append_args(call, DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING, &reason,
                                        DBUS_TYPE_INVALID)) {
    dbus_message_unref(call);
    call = nullptr;
  }
  inhibitInFlight = Send(call, OnInhibitAnswer);
}

void EndIdleInhibition() {
  if (holders == 0 || --holders > 0 || !held) return;
  // An Inhibit still in flight is given back by its answer.
  held = false;
  SendUnInhibit(cookie);
}

void FinishIdleInhibition() {
  if (!bus) return;
  // The calls queued are written out, as far as the socket takes them at
  // once, or for a short while on a bus whose service has been answering.
  // Their answers are not waited for: the bus delivers what was written
  // before it sees the connection close, so UnInhibit reaches the service
  // ahead of the news that our name has gone. An end that comes between
  // the Inhibit and its answer (a signal soon after the start, on a busy
  // machine) waits a short while for that answer too, whose handler gives
  // the inhibition back at once; a service that stays silent is left to
  // drop it when our name goes.
  const long long deadline = WatchClockMs() + (serviceAnswers || inhibitInFlight ? kFinishWaitMs : 0);
  for (;;) {
    const bool waiting = dbus_connection_has_messages_to_send(bus) || inhibitInFlight;
    const long long left = deadline - WatchClockMs();
    if (!waiting || !dbus_connection_get_is_connected(bus)) return;
    PollWithWatches(nullptr, 0, left > 0 ? static_cast<int>(left) : 0);
    if (left <= 0) return;
  }
}

}  // namespace platform::subset
