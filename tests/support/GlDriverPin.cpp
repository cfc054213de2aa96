#include "tests/support/GlDriverPin.h"

#include <dlfcn.h>
#include <link.h>

#include <cstring>

namespace {

int PinDriver(dl_phdr_info* info, size_t, void*) {
  const char* name = info->dlpi_name;
  const size_t length = std::strlen(name);
  const char suffix[] = "_dri.so";
  if (length >= sizeof suffix - 1 && std::strcmp(name + length - (sizeof suffix - 1), suffix) == 0) {
    // NOLOAD takes one more reference on the loaded driver; NODELETE keeps it.
    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
  }
  return 0;
}

}  // namespace

void KeepGlDriverLoaded() { dl_iterate_phdr(PinDriver, nullptr); }
