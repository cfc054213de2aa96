#pragma once
// Embedded resources, found by name through the four calls of the Windows
// kernel. On Windows they forward to the real calls; on Linux the build links
// the streams into the program and these calls look them up in a table.
#include <cstddef>
#include <cstdint>

namespace platform {

using ModuleHandle = void*;
using ResourceHandle = void*;
using GlobalHandle = void*;

// RT_RCDATA, the raw-data resource type.
extern const char* const kRcDataType;

ResourceHandle FindResourceA(ModuleHandle module, const char* name, const char* type);
uint32_t SizeofResource(ModuleHandle module, ResourceHandle resource);
GlobalHandle LoadResource(ModuleHandle module, ResourceHandle resource);
const void* LockResource(GlobalHandle loaded);

// One named stream in the Linux table.
struct EmbeddedResource {
  const char* name;
  const unsigned char* data;
  uint32_t size;
};

// Test seam (Linux): replaces the table of embedded resources in-process;
// nullptr restores the program's own.
void SetResourceTableForTest(const EmbeddedResource* table, size_t count);

}  // namespace platform

// The module instance recorded at process entry; resources are looked up in it.
extern platform::ModuleHandle instanceHandle;
