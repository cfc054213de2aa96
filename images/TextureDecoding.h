#pragma once
#include "images/TextureImage.h"

// The loaders without their upload: they fill `image` with its size, bits per
// pixel and decoded pixels, and need no rendering context. On failure they
// leave no pixel buffer behind; size and bits keep what was already known.

// RGBA pixels: colour from `colorName` (three components), alpha from the grey
// `maskName` of the same size.
bool DecodeColorWithMask(TextureImage& image, const char* colorName, const char* maskName);

// The stream's own components, rows as decoded.
bool DecodeAlphaImage(TextureImage& image, const char* name);
