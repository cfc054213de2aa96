#pragma once
// What a test sees on a compositor's output: its screenshot read into the
// picture the X tests check (tests/hosts/HostPicture.h).
#include <string>

#include "tests/hosts/HostPicture.h"
#include "tests/support/HeadlessCompositor.h"

// The whole output in buffer pixels; empty when it cannot be read.
HostPicture OutputPicture(HeadlessCompositor& compositor, const std::string& folder);

// A PNG file as a picture; empty when it is not an 8-bit RGB(A) file.
HostPicture PictureFromPng(const std::string& path);

// A kaleidoscope fills the picture: many colours, the disc centred and
// round, and a turn by two wedges that maps it onto itself.
bool ShowsKaleidoscope(const HostPicture& picture);

// What ShowsKaleidoscope looks at, for a failure's message.
std::string Describe(const HostPicture& picture);
