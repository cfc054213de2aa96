#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Reading snapshot files back in tests: the raw chunk sequence, the decoded
// picture with its texts, and what pngcheck says about the file.

struct PngChunk {
  std::string type;
  std::vector<uint8_t> data;
  bool crcMatches;
};

// The chunks after the signature, in file order. False when the signature is
// wrong or the file ends inside a chunk.
bool ReadPngChunks(const std::string& path, std::vector<PngChunk>* chunks);

struct PngTextEntry {
  int compression;
  std::string key;
  std::string text;
};

struct DecodedPng {
  uint32_t width = 0;
  uint32_t height = 0;
  int bitDepth = 0;
  int colorType = 0;
  int interlace = 0;
  std::vector<uint8_t> rgb;  // width * 3 bytes a row, top row first
  std::vector<PngTextEntry> texts;

  const uint8_t* Pixel(uint32_t x, uint32_t yFromTop) const {
    return &rgb[(size_t(yFromTop) * width + x) * 3];
  }
};

// The name the program gives its `number`th snapshot of a `width` x
// `height` picture.
std::string SnapshotName(int width, int height, int number = 1);

// The file holds a whole PNG stream, up to and including IEND: a snapshot
// written to its end.
bool PngComplete(const std::string& path);

// Decodes an 8-bit RGB file (or RGBA, its alpha dropped) with libpng's reader. False on any library error.
bool DecodePng(const std::string& path, DecodedPng* decoded);

// The zTXt chunk's text, inflated; empty when the chunk isn't a valid zTXt.
std::string InflateZtxt(const PngChunk& chunk, std::string* key);

struct PngcheckResult {
  int exitStatus;
  std::string output;
};

// Runs `pngcheck -v` on the file.
PngcheckResult RunPngcheck(const std::string& path);
