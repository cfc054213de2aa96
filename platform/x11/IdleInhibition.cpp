// While a full-screen window of ours runs outside a host, the session's idle
// service is asked not to blank the screen: org.freedesktop.ScreenSaver's
// Inhibit on the session bus, which the desktops that blank by themselves
// (and not through the X screen saver) answer. UnInhibit gives it back; if
// the process dies first, the service drops what it held for us when the
// bus tells it that our name is gone.
//
// Without a session bus or without the service the program runs as it
// would anyway, silently; a service that refuses gets one line on stderr.
#include <errno.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/x11/Layer.h"

// After the layer: libdbus defines TRUE and FALSE as macros, which the
// Win32 subset has as constants.
#include <dbus/dbus.h>

namespace platform::x11 {
namespace {

constexpr char kService[] = "org.freedesktop.ScreenSaver";
constexpr char kPath[] = "/org/freedesktop/ScreenSaver";
constexpr char kApplication[] = "Zintara";
constexpr char kReason[] = "Showing the kaleidoscope full screen";
// A service that does not answer in this time is taken as absent.
constexpr int kCallTimeoutMs = 2000;

DBusConnection* bus = nullptr;
bool connectAttempted = false;
// Full-screen windows of ours alive outside a host; the first asks, the
// last gives back.
int holders = 0;
bool held = false;
dbus_uint32_t cookie = 0;
bool refusalReported = false;

// The session bus's address, or empty when there is none to reach. Only the
// address the session gives, or the per-user bus of XDG_RUNTIME_DIR: never
// libdbus's fallback of launching a bus of its own.
std::string SessionBusAddress() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address && *address) return address;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (!runtime || !*runtime) return {};
  const std::string socket = std::string(runtime) + "/bus";
  struct stat status = {};
  if (stat(socket.c_str(), &status) != 0 || !S_ISSOCK(status.st_mode)) return {};
  return "unix:path=" + socket;
}

DBusConnection* SessionBus() {
  if (connectAttempted) return bus;
  connectAttempted = true;
  const std::string address = SessionBusAddress();
  if (address.empty()) return nullptr;
  DBusError error;
  dbus_error_init(&error);
  // A private connection: the process's only one, and no library of ours
  // shares it.
  DBusConnection* opened = dbus_connection_open_private(address.c_str(), &error);
  if (opened && !dbus_bus_register(opened, &error)) {
    dbus_connection_close(opened);
    dbus_connection_unref(opened);
    opened = nullptr;
  }
  dbus_error_free(&error);
  if (!opened) return nullptr;
  // A bus that goes away must not take the program with it.
  dbus_connection_set_exit_on_disconnect(opened, FALSE);
  bus = opened;
  return bus;
}

// No such service on this bus: the desktop blanks some other way, or not
// at all.
bool MeansNoService(const DBusError& error) {
  return dbus_error_has_name(&error, DBUS_ERROR_SERVICE_UNKNOWN) ||
         dbus_error_has_name(&error, DBUS_ERROR_NAME_HAS_NO_OWNER) ||
         dbus_error_has_name(&error, DBUS_ERROR_UNKNOWN_METHOD) ||
         dbus_error_has_name(&error, DBUS_ERROR_UNKNOWN_OBJECT) ||
         dbus_error_has_name(&error, DBUS_ERROR_UNKNOWN_INTERFACE);
}

// The reply to `call` (consumed), or null after an error.
DBusMessage* Call(DBusConnection* connection, DBusMessage* call, DBusError* error) {
  if (!call) return nullptr;
  DBusMessage* reply = dbus_connection_send_with_reply_and_block(connection, call, kCallTimeoutMs, error);
  dbus_message_unref(call);
  return reply;
}

void ReportRefusal(const DBusError& error) {
  if (refusalReported) return;
  refusalReported = true;
  std::fprintf(stderr, "%s: the session's screen saver did not hold off blanking: %s\n",
               program_invocation_short_name, error.message ? error.message : error.name);
}

}  // namespace

void BeginIdleInhibition() {
  if (holders++ > 0) return;
  DBusConnection* connection = SessionBus();
  if (!connection) return;
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "Inhibit");
  const char* application = kApplication;
  const char* reason = kReason;
  if (call && !dbus_message_append_args(call, DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING, &reason,
                                        DBUS_TYPE_INVALID)) {
    dbus_message_unref(call);
    call = nullptr;
  }
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = Call(connection, call, &error);
  if (reply && dbus_message_get_args(reply, &error, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID))
    held = true;
  if (dbus_error_is_set(&error) && !MeansNoService(error)) ReportRefusal(error);
  dbus_error_free(&error);
  if (reply) dbus_message_unref(reply);
}

void EndIdleInhibition() {
  if (holders == 0 || --holders > 0 || !held) return;
  held = false;
  DBusConnection* connection = SessionBus();
  DBusMessage* call = dbus_message_new_method_call(kService, kPath, kService, "UnInhibit");
  if (call && !dbus_message_append_args(call, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
    dbus_message_unref(call);
    call = nullptr;
  }
  // Answered before the process goes on, which may be to its end.
  DBusError error;
  dbus_error_init(&error);
  DBusMessage* reply = Call(connection, call, &error);
  dbus_error_free(&error);
  if (reply) dbus_message_unref(reply);
}

}  // namespace platform::x11
