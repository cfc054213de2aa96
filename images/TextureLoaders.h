#pragma once
#include "images/TextureImage.h"

// All three need the rendering context current. The loaders return true
// when the texture was made; callers may ignore the result.

// An RGBA texture: colour from `colorName`, alpha from the grey `maskName`.
bool LoadColorWithMask(TextureImage& image, const char* colorName, const char* maskName);

// A texture of the stream's own components (GL_ALPHA for a grey stream).
bool LoadAlphaImage(TextureImage& image, const char* name);

// Makes the texture from `pixels` and releases them. Always true.
bool UploadTexture(TextureImage& image);
