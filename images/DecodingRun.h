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

// Decodes `count` streams in order with one decompression object, straight
// from their resource blocks. Any library error, a missing resource or a
// refused picture ends it with false; the object is destroyed and the block
// released on every path.
bool RunDecoding(const DecodingStep* steps, int count, void* loader);
