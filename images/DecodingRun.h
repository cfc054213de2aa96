#pragma once
#include "images/JpegLibrary.h"

// One stream of a decoding run and what the loader does with it.
struct DecodingStep {
  const char* resourceName;
  // Called once decompression has started: the picture's size and components
  // are known. False abandons the run (a picture the loader cannot take).
  bool (*begin)(j_decompress_ptr decompressor, void* loader);
  // Called for each decoded row, top row first; `row` holds
  // output_components x output_width samples.
  void (*row)(const JSAMPLE* row, JDIMENSION rowIndex, void* loader);
};

// No side of an embedded picture is longer: the atlas is 1024 pixels square,
// and a texture larger than 4096 is more than many GL drivers take. A
// stream's header may claim up to 65500 x 65500.
constexpr JDIMENSION kLargestPictureSide = 4096;

// Decodes `count` streams in order with one decompression object, straight
// from their resource blocks. Any library error, a missing resource, a
// picture larger than kLargestPictureSide (refused before anything its size
// is allocated) or one the loader refuses ends it with false and one line on
// standard error naming the picture; the object is destroyed and the block
// released on every path.
bool RunDecoding(const DecodingStep* steps, int count, void* loader);
