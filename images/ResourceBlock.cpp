/*
 * Takes a named resource through find, size, load and lock, then wraps its pointer and size in a
 * small heap record, which the caller returns through ReleaseResourceBlock.
 */
#include "images/ResourceBlock.h"

#include <new>

#include "platform/Resources.h"

ResourceBlock* OpenResourceBlock(const char* name) {
  platform::ResourceHandle resource = platform::FindResourceA(instanceHandle, name, platform::kRcDataType);
  if (!resource) return nullptr;
  const uint32_t size = platform::SizeofResource(instanceHandle, resource);
  if (size == 0) return nullptr;
  platform::GlobalHandle loaded = platform::LoadResource(instanceHandle, resource);
  if (!loaded) return nullptr;
  const void* data = platform::LockResource(loaded);
  if (!data) return nullptr;
  // With nothrow, an exhausted heap gives null like the other failures.
  return new (std::nothrow) ResourceBlock{static_cast<const unsigned char*>(data), size};
}

void ReleaseResourceBlock(ResourceBlock* block) { delete block; }
