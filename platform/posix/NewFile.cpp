// O_EXCL with O_CREAT fails with EEXIST whatever has the name, a dangling
// link included; O_NOFOLLOW makes sure no link is ever followed.
#include "platform/NewFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

FILE* CreateNewFile(const char* name, bool* nameTaken) {
  *nameTaken = false;
  const int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
  if (fd < 0) {
    *nameTaken = errno == EEXIST;
    return nullptr;
  }
  FILE* file = fdopen(fd, "wb");
  if (!file) {
    // The file is ours alone, just made: take it away again, so that a
    // failure leaves no file behind. The caller reads why in errno.
    const int error = errno;
    close(fd);
    unlink(name);
    errno = error;
  }
  return file;
}

}  // namespace platform
