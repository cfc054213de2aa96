#pragma once
// Loads streams cut off at many offsets, each cut in a buffer of exactly its
// length, and checks that every cut either loads or fails cleanly.
#include "tests/images/ImageTestSupport.h"

// Offsets inside and around every header segment, and spread over the scan.
std::vector<size_t> CutOffsets(const Bytes& stream);

enum class CutStream { kColor, kMask, kSingle };

// Cuts `which` of the streams (the other stays whole) at every offset. A cut
// inside the headers fails; a cut inside the scan loads with the rows so far.
void SweepCuts(const Bytes& color, const Bytes& mask, CutStream which);
