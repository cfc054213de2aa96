#pragma once
#include "images/TextureImage.h"

// The sprite layer's pair of pictures: the photo atlas and the logo strip.
struct LayerTextures {
  TextureImage atlas;
  TextureImage logo;
};
