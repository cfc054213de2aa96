/* The session's idle service, as desktops run it on the session bus, for
 * the tests: it owns org.freedesktop.ScreenSaver on the bus in
 * DBUS_SESSION_BUS_ADDRESS, answers Inhibit and UnInhibit, and logs each
 * call and each holder whose name leaves the bus still holding, one line
 * of tab-separated fields each:
 *   ready
 *   inhibit  SENDER APPLICATION REASON COOKIE
 *   uninhibit SENDER COOKIE
 *   gone     SENDER                  (left the bus with an inhibition held)
 *   refused  SENDER                  (with "refuse": Inhibit answered by an error)
 *   answered COOKIE                  (with "late": Inhibit's answer sent)
 *   idle-service-stand-in LOG [refuse|silent|late|silent-uninhibit]
 * A service that stops answering: with "silent" Inhibit is taken (and
 * logged) but never answered, with "late" it is answered 5 s after it came;
 * with "silent-uninhibit" Inhibit is answered and UnInhibit taken (and
 * logged) but never answered. */
#include <dbus/dbus.h>
#include <stdarg.h>
#include <stdio.h>
#include <string.h>
#include <time.h>

#define SERVICE "org.freedesktop.ScreenSaver"
#define MAX_HOLDERS 64

static FILE* logFile;
static int refuse;
static int silent;
static int late;
static int silentUnInhibit;
static dbus_uint32_t lastCookie;

#define LATE_MS 5000
static struct {
  DBusMessage* reply;
  dbus_uint32_t cookie;
  long long dueMs;
} delayed[MAX_HOLDERS];
static int delayedCount;

static long long NowMs(void) {
  struct timespec now;
  clock_gettime(CLOCK_MONOTONIC, &now);
  return now.tv_sec * 1000LL + now.tv_nsec / 1000000;
}

/* One entry for each inhibition, not each client: a sender that inhibits twice has two. The first
   holderCount entries are in use, in no fixed order, since a removal moves the last entry into the
   gap. */
static struct {
  char sender[128];
  dbus_uint32_t cookie;
} holders[MAX_HOLDERS];
static int holderCount;

/* Flushed after each call, so a reader of the log sees a line as soon as it is written, while the
   service still runs. */
__attribute__((format(printf, 1, 2))) static void Log(const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  vfprintf(logFile, format, arguments);
  va_end(arguments);
  fflush(logFile);
}

/* Takes over the caller's reference to the reply and drops it once sent. The flush pushes the
   reply out before main blocks in its next read. */
static void Reply(DBusConnection* bus, DBusMessage* reply) {
  if (!reply) return;
  dbus_connection_send(bus, reply, NULL);
  dbus_connection_flush(bus);
  dbus_message_unref(reply);
}

static void OnInhibit(DBusConnection* bus, DBusMessage* call) {
  const char* sender = dbus_message_get_sender(call);
  const char* application = "";
  const char* reason = "";
  DBusError error;
  dbus_error_init(&error);
  if (!dbus_message_get_args(call, &error, DBUS_TYPE_STRING, &application, DBUS_TYPE_STRING, &reason,
                             DBUS_TYPE_INVALID)) {
    Reply(bus, dbus_message_new_error(call, DBUS_ERROR_INVALID_ARGS, error.message));
    dbus_error_free(&error);
    return;
  }
  if (refuse) {
    Log("refused\t%s\n", sender);
    Reply(bus, dbus_message_new_error(call, DBUS_ERROR_ACCESS_DENIED, "inhibition refused by the test"));
    return;
  }
  const dbus_uint32_t cookie = ++lastCookie;
  if (holderCount < MAX_HOLDERS) {
    snprintf(holders[holderCount].sender, sizeof holders[holderCount].sender, "%s", sender);
    holders[holderCount++].cookie = cookie;
  }
  Log("inhibit\t%s\t%s\t%s\t%u\n", sender, application, reason, (unsigned)cookie);
  if (silent) return;
  DBusMessage* reply = dbus_message_new_method_return(call);
  dbus_message_append_args(reply, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID);
  if (late && delayedCount < MAX_HOLDERS) {
    delayed[delayedCount].reply = reply;
    delayed[delayedCount].cookie = cookie;
    delayed[delayedCount++].dueMs = NowMs() + LATE_MS;
    return;
  }
  Reply(bus, reply);
}

/* Sends the late answers that are due; the time until the next, or -1. */
static int SendDueAnswers(DBusConnection* bus) {
  int untilNext = -1;
  for (int i = 0; i < delayedCount; ++i) {
    const long long left = delayed[i].dueMs - NowMs();
    if (left <= 0) {
      Reply(bus, delayed[i].reply);
      Log("answered\t%u\n", (unsigned)delayed[i].cookie);
      delayed[i--] = delayed[--delayedCount];
    } else if (untilNext < 0 || left < untilNext) {
      untilNext = (int)left;
    }
  }
  return untilNext;
}

static void OnUnInhibit(DBusConnection* bus, DBusMessage* call) {
  const char* sender = dbus_message_get_sender(call);
  dbus_uint32_t cookie = 0;
  if (!dbus_message_get_args(call, NULL, DBUS_TYPE_UINT32, &cookie, DBUS_TYPE_INVALID)) {
    Reply(bus, dbus_message_new_error(call, DBUS_ERROR_INVALID_ARGS, "UnInhibit takes a cookie"));
    return;
  }
  for (int i = 0; i < holderCount; ++i) {
    if (holders[i].cookie == cookie && strcmp(holders[i].sender, sender) == 0)
      holders[i] = holders[--holderCount];
  }
  Log("uninhibit\t%s\t%u\n", sender, (unsigned)cookie);
  if (silentUnInhibit) return;
  Reply(bus, dbus_message_new_method_return(call));
}

static void OnNameOwnerChanged(DBusMessage* signal) {
  const char* name = "";
  const char* before = "";
  const char* after = "";
  if (!dbus_message_get_args(signal, NULL, DBUS_TYPE_STRING, &name, DBUS_TYPE_STRING, &before,
                             DBUS_TYPE_STRING, &after, DBUS_TYPE_INVALID) ||
      *after)
    return;
  for (int i = 0; i < holderCount; ++i) {
    if (strcmp(holders[i].sender, name) != 0) continue;
    Log("gone\t%s\n", name);
    holders[i--] = holders[--holderCount];
  }
}

int main(int argc, char** argv) {
  if (argc < 2) {
    fprintf(stderr, "usage: %s LOG [refuse]\n", argv[0]);
    return 2;
  }
  logFile = fopen(argv[1], "a");
  if (!logFile) return 1;
  refuse = argc > 2 && strcmp(argv[2], "refuse") == 0;
  silent = argc > 2 && strcmp(argv[2], "silent") == 0;
  late = argc > 2 && strcmp(argv[2], "late") == 0;
  silentUnInhibit = argc > 2 && strcmp(argv[2], "silent-uninhibit") == 0;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get(DBUS_BUS_SESSION, &error);
  if (!bus) {
    fprintf(stderr, "no session bus: %s\n", error.message);
    return 1;
  }
  if (dbus_bus_request_name(bus, SERVICE, DBUS_NAME_FLAG_DO_NOT_QUEUE, &error) !=
      DBUS_REQUEST_NAME_REPLY_PRIMARY_OWNER) {
    fprintf(stderr, "cannot own %s\n", SERVICE);
    return 1;
  }
  dbus_bus_add_match(bus, "type='signal',interface='org.freedesktop.DBus',member='NameOwnerChanged'", &error);
  Log("ready\n");
  while (dbus_connection_read_write(bus, SendDueAnswers(bus))) {
    DBusMessage* message;
    while ((message = dbus_connection_pop_message(bus))) {
      if (dbus_message_is_method_call(message, SERVICE, "Inhibit")) {
        OnInhibit(bus, message);
      } else if (dbus_message_is_method_call(message, SERVICE, "UnInhibit")) {
        OnUnInhibit(bus, message);
      } else if (dbus_message_is_signal(message, "org.freedesktop.DBus", "NameOwnerChanged")) {
        OnNameOwnerChanged(message);
      } else if (dbus_message_get_type(message) == DBUS_MESSAGE_TYPE_METHOD_CALL) {
        Reply(bus, dbus_message_new_error(message, DBUS_ERROR_UNKNOWN_METHOD, "not in the stand-in"));
      }
      dbus_message_unref(message);
    }
  }
  return 0;
}
