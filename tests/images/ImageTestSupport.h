#pragma once
// Streams for the image tests, and a table of test resources put in place of
// the program's own.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/Resources.h"
#include "tests/images/GuardedBuffer.h"
#include "tests/support/Bytes.h"
#include "tests/support/ReferenceJpeg.h"

// A committed stream of tests/images/data.
Bytes ReadTestStream(const std::string& name);

// RGBA of a colour picture with a grey mask as alpha, as the atlas loader
// should give it.
Bytes MergeColorAndMask(const ReferencePicture& color, const ReferencePicture& mask);

// A small four-component (CMYK) stream written with the compression API.
Bytes EncodeCmyk(int width, int height);

// Named streams, each in a buffer that ends at an inaccessible page, so that
// a read past the end of one faults. Registered through the resource seam
// while the object lives.
class TestResources {
 public:
  TestResources() = default;
  ~TestResources();
  TestResources(const TestResources&) = delete;
  TestResources& operator=(const TestResources&) = delete;

  // Adds a copy of `bytes` under `name` and registers the table again.
  void Add(const std::string& name, const Bytes& bytes);

 private:
  struct Entry {
    std::string name;
    GuardedBuffer bytes;
  };
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<platform::EmbeddedResource> table_;
};
