// The four resource calls are the Windows kernel's own.
#include "platform/Resources.h"

#include <windows.h>

namespace platform {

const char* const kRcDataType = MAKEINTRESOURCEA(10);  // RT_RCDATA, narrow whatever UNICODE says

ResourceHandle FindResourceA(ModuleHandle module, const char* name, const char* type) {
  return ::FindResourceA(static_cast<HMODULE>(module), name, type);
}

uint32_t SizeofResource(ModuleHandle module, ResourceHandle resource) {
  return ::SizeofResource(static_cast<HMODULE>(module), static_cast<HRSRC>(resource));
}

GlobalHandle LoadResource(ModuleHandle module, ResourceHandle resource) {
  return ::LoadResource(static_cast<HMODULE>(module), static_cast<HRSRC>(resource));
}

const void* LockResource(GlobalHandle loaded) { return ::LockResource(static_cast<HGLOBAL>(loaded)); }

}  // namespace platform
