#pragma once
#include <cstdint>

#include "images/TextureImage.h"

// Gives `image` a zeroed buffer of width x height x bytesPerPixel bytes. False,
// with no buffer, when that size does not fit in memory's address range or
// cannot be allocated.
bool AllocatePixels(TextureImage& image, uint32_t bytesPerPixel);

// Frees the buffer, if any; the image then holds none.
void ReleasePixels(TextureImage& image);
