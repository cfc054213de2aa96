/*
 * Sends the message piece by piece from the caller's own strings, so nothing is allocated or
 * formatted first.
 */
#include "platform/linux/LostConnection.h"

#include <errno.h>
#include <unistd.h>

#include <cstring>

#include "platform/ExitStatus.h"

namespace platform::subset {

void EndOnLostConnection(const char* what, const char* name) {
  const char* const parts[] = {
      program_invocation_short_name, ": lost the connection to ", what, " ", name, "\n"};
  for (const char* part : parts) {
    for (size_t left = std::strlen(part); left > 0;) {
      const ssize_t written = write(STDERR_FILENO, part, left);
      // Gives up on this part only: the later parts are still tried, then the exit.
      if (written <= 0) break;
      part += written;
      left -= static_cast<size_t>(written);
    }
  }
  _exit(platform::kFailedRunStatus);
}

}  // namespace platform::subset
