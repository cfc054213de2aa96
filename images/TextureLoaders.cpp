// Placeholder until the JPEG loaders land: every picture fails to load.
#include "images/TextureLoaders.h"

bool LoadColorWithMask(TextureImage&, const char*, const char*) { return false; }
bool LoadAlphaImage(TextureImage&, const char*) { return false; }
bool UploadTexture(TextureImage&) { return true; }
