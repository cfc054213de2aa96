#pragma once
// A copy of some bytes that ends right where an inaccessible page begins, so
// that reading one byte past its end faults at once, even from code that the
// sanitizers do not instrument (the system's libjpeg).
#include <cstddef>

class GuardedBuffer {
 public:
  GuardedBuffer(const unsigned char* bytes, size_t size);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  const unsigned char* data() const { return data_; }
  size_t size() const { return size_; }

 private:
  void* mapping_ = nullptr;
  size_t mappingSize_ = 0;
  unsigned char* data_ = nullptr;
  size_t size_ = 0;
};
