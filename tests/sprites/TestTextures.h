#pragma once
// Textures made by the tests themselves, so that pixel checks do not depend
// on the shipped pictures.
#include <GL/gl.h>

// A 64x64 opaque RGBA picture whose colour changes smoothly and differs in
// every direction, so that any mirror or turn of it shows.
GLuint MakeGradientAtlas();

// A 256x256 RGBA picture for the atlas's tile table: smooth colour, and an
// opacity that falls smoothly to nothing towards every tile's border, so that
// no sprite has a hard edge and the picture no sharp line of its own.
GLuint MakeSoftTileAtlas();

// A 512x32 alpha-only picture like the logo: opaque in its upper half (the
// first rows, t < 0.5), clear in its lower half.
GLuint MakeHalfLogoMask();
