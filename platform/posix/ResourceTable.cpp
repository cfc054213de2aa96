// The four resource calls over a table of named streams: the program's own,
// linked into its read-only data, or one that a test put in its place. A
// resource handle is the table entry; loading it is the entry itself.
#include <cstring>

#include "platform/Resources.h"
#include "resources/EmbeddedStreams.h"

namespace platform {

const char* const kRcDataType = "RCDATA";

namespace {

const EmbeddedResource* testTable = nullptr;
size_t testCount = 0;

const EmbeddedResource* Table(size_t* count) {
  if (testTable) {
    *count = testCount;
    return testTable;
  }
  *count = zintaraEmbeddedStreamCount;
  return zintaraEmbeddedStreams;
}

}  // namespace

ResourceHandle FindResourceA(ModuleHandle, const char* name, const char* type) {
  if (!name || type != kRcDataType) return nullptr;
  size_t count = 0;
  const EmbeddedResource* table = Table(&count);
  for (size_t i = 0; i < count; ++i) {
    if (std::strcmp(table[i].name, name) == 0) return const_cast<EmbeddedResource*>(&table[i]);
  }
  return nullptr;
}

uint32_t SizeofResource(ModuleHandle, ResourceHandle resource) {
  return resource ? static_cast<const EmbeddedResource*>(resource)->size : 0;
}

GlobalHandle LoadResource(ModuleHandle, ResourceHandle resource) { return resource; }

const void* LockResource(GlobalHandle loaded) {
  return loaded ? static_cast<const EmbeddedResource*>(loaded)->data : nullptr;
}

void SetResourceTableForTest(const EmbeddedResource* table, size_t count) {
  testTable = table;
  testCount = table ? count : 0;
}

}  // namespace platform
