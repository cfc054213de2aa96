#pragma once
// Frames as 8-bit RGBA PNG files, top row first, for reference frames and
// the README's picture.
#include <string>

#include "tests/sprites/Frame.h"

bool WritePng(const std::string& path, const Frame& frame);
// False when the file is missing or not a PNG.
bool ReadPng(const std::string& path, Frame* frame);
