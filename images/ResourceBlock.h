#pragma once
#include <cstdint>

// The bytes of one embedded stream where the loaded module holds them. The
// block does not own the bytes; it lives only while its stream is decoded.
struct ResourceBlock {
  const unsigned char* data;
  uint32_t size;
};

// Looks `name` up among the program's raw-data resources. None when there is
// no such resource, it is empty, or it cannot be loaded or locked.
ResourceBlock* OpenResourceBlock(const char* name);

// Frees the record only; the bytes stay where the module holds them.
void ReleaseResourceBlock(ResourceBlock* block);
