/*
 * Maps whole pages plus one guard page and sets the bytes so that their end meets the guard.
 */
#include "tests/images/GuardedBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

GuardedBuffer::GuardedBuffer(const unsigned char* bytes, size_t size) : size_(size) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  // With 4096-byte pages, 5000 bytes take 8192 and start at offset 3192; size 0 takes none, so
  // data_ is the guard itself.
  const size_t dataPages = (size + page - 1) / page * page;
  mappingSize_ = dataPages + page;
  mapping_ = mmap(nullptr, mappingSize_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapping_ == MAP_FAILED) std::abort();
  unsigned char* base = static_cast<unsigned char*>(mapping_);
  if (mprotect(base + dataPages, page, PROT_NONE) != 0) std::abort();
  data_ = base + dataPages - size;
  if (size) std::memcpy(data_, bytes, size);
}

GuardedBuffer::~GuardedBuffer() { munmap(mapping_, mappingSize_); }
