// _O_EXCL with _O_CREAT is CreateFile's CREATE_NEW: it fails whatever has
// the name.
#include "platform/NewFile.h"

#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <cerrno>

namespace platform {

FILE* CreateNewFile(const char* name, bool* nameTaken) {
  *nameTaken = false;
  const int fd = _open(name, _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
  if (fd < 0) {
    // A directory of that name can come back as "access denied" rather than
    // "exists"; a folder that refuses new files has no such name.
    const int error = errno;
    *nameTaken = error == EEXIST || (error == EACCES && GetFileAttributesA(name) != INVALID_FILE_ATTRIBUTES);
    return nullptr;
  }
  FILE* file = _fdopen(fd, "wb");
  if (!file) {
    const int error = errno;
    _close(fd);
    _unlink(name);
    errno = error;
  }
  return file;
}

}  // namespace platform
