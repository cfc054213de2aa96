// The icon file read into the pictures the desktop shows: the shipped icon
// as its PNG twins show it, and small files built here for the rows' order,
// the channels, the mask of bitmaps without alpha, and the entries and files
// that are left out.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/linux/ProgramIcon.h"
#include "tests/sprites/PngFile.h"
#include "tests/support/Bytes.h"

namespace {

using platform::subset::IconPicture;
using platform::subset::PicturesOfIconFile;

void PutLittle(Bytes& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// A bitmap image of an icon file: its header, `bgra` (rows bottom first,
// four bytes a pixel at 32 bits) and `mask` (rows bottom first).
Bytes Bitmap(int width, int height, int bits, const Bytes& bgra, const Bytes& mask,
             uint32_t compression = 0) {
  Bytes image;
  PutLittle(image, 40, 4);
  PutLittle(image, static_cast<uint32_t>(width), 4);
  PutLittle(image, static_cast<uint32_t>(2 * height), 4);
  PutLittle(image, 1, 2);
  PutLittle(image, static_cast<uint32_t>(bits), 2);
  PutLittle(image, compression, 4);
  image.resize(40, 0);
  image.insert(image.end(), bgra.begin(), bgra.end());
  image.insert(image.end(), mask.begin(), mask.end());
  return image;
}

// An icon file of `images`; an entry's size may claim more than its image.
Bytes IconFile(const std::vector<Bytes>& images, uint32_t extraClaimed = 0) {
  Bytes file;
  PutLittle(file, 0, 2);
  PutLittle(file, 1, 2);
  PutLittle(file, static_cast<uint32_t>(images.size()), 2);
  uint32_t offset = static_cast<uint32_t>(6 + 16 * images.size());
  for (const Bytes& image : images) {
    // Width, height, colours, reserved, planes and bits, which the reading
    // takes from the image itself.
    file.insert(file.end(), 8, 0);
    PutLittle(file, static_cast<uint32_t>(image.size()) + extraClaimed, 4);
    PutLittle(file, offset, 4);
    offset += static_cast<uint32_t>(image.size());
  }
  for (const Bytes& image : images) file.insert(file.end(), image.begin(), image.end());
  return file;
}

std::vector<IconPicture> Read(const Bytes& file) { return PicturesOfIconFile(file.data(), file.size()); }

// 2 x 2: blue, green (bottom row); red, white half-transparent (top row).
const Bytes kTwoByTwo = {0xFF, 0, 0, 0xFF, 0, 0xFF, 0, 0xFF, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80};
// Each mask row is four bytes; nothing masked.
const Bytes kClearMask(8, 0);

TEST(ProgramIcon, ShippedIconGivesItsBitmapsAsTheirPngTwinsShowThem) {
  const Bytes file = ReadFileBytes(ResourcePath("zintara.ico"));
  const std::vector<IconPicture> pictures = Read(file);
  std::vector<int> sizes;
  for (const IconPicture& picture : pictures) {
    EXPECT_EQ(picture.width, picture.height);
    sizes.push_back(picture.width);
  }
  // The 256-pixel image is a PNG stream, which is left out.
  EXPECT_EQ(sizes, (std::vector<int>{16, 24, 32, 48}));
  for (const IconPicture& picture : pictures) {
    SCOPED_TRACE(picture.width);
    Frame png;
    ASSERT_TRUE(ReadPng(ResourcePath("icons/zintara-" + std::to_string(picture.width) + ".png"), &png));
    ASSERT_EQ(png.width, picture.width);
    int differing = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        // The frame's rows are bottom first.
        const uint8_t* rgba = png.At(x, picture.height - 1 - y);
        const uint32_t expected =
            (uint32_t{rgba[3]} << 24) | (uint32_t{rgba[0]} << 16) | (uint32_t{rgba[1]} << 8) | rgba[2];
        differing += picture.pixels[y * picture.width + x] != expected;
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(ProgramIcon, RowsComeTopFirstAsArgbWithTheFilesAlpha) {
  const std::vector<IconPicture> pictures = Read(IconFile({Bitmap(2, 2, 32, kTwoByTwo, kClearMask)}));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].width, 2);
  EXPECT_EQ(pictures[0].height, 2);
  EXPECT_EQ(pictures[0].pixels, (std::vector<uint32_t>{0xFFFF0000u, 0x80FFFFFFu, 0xFF0000FFu, 0xFF00FF00u}));
}

TEST(ProgramIcon, ABitmapWithoutAlphaShowsWhatItsMaskLeaves) {
  Bytes noAlpha = kTwoByTwo;
  for (size_t i = 3; i < noAlpha.size(); i += 4) noAlpha[i] = 0;
  // Bottom row: the left pixel masked; top row: the right one.
  const Bytes mask = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
  const std::vector<IconPicture> pictures = Read(IconFile({Bitmap(2, 2, 32, noAlpha, mask)}));
  ASSERT_EQ(pictures.size(), 1u);
  EXPECT_EQ(pictures[0].pixels, (std::vector<uint32_t>{0xFFFF0000u, 0x00FFFFFFu, 0x000000FFu, 0xFF00FF00u}));
}

TEST(ProgramIcon, EntriesThatAreNoWhole32BitBitmapAreLeftOutAndTheRestRead) {
  const Bytes good = Bitmap(2, 2, 32, kTwoByTwo, kClearMask);
  Bytes cut = good;
  cut.resize(cut.size() - 1);
  const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 0};
  struct Case {
    const char* name;
    Bytes file;
    size_t pictures;
  };
  const std::vector<Case> cases = {
      {"24-bit bitmap", IconFile({Bitmap(2, 2, 24, Bytes(16, 0), kClearMask), good}), 1},
      {"compressed bitmap", IconFile({Bitmap(2, 2, 32, kTwoByTwo, kClearMask, 3), good}), 1},
      {"PNG stream", IconFile({png, good}), 1},
      {"mask cut short", IconFile({cut}), 0},
      {"size past the file's end", IconFile({good}, 1), 0},
      {"header cut short", IconFile({Bytes(good.begin(), good.begin() + 20)}), 0},
      {"odd height",
       [&] {
         Bytes odd = good;
         odd[8] = 3;
         return IconFile({odd});
       }(),
       0},
  };
  for (const Case& one : cases) {
    EXPECT_EQ(Read(one.file).size(), one.pictures) << one.name;
  }
}

TEST(ProgramIcon, WhatIsNoIconFileGivesNoPictures) {
  const Bytes icon = IconFile({Bitmap(2, 2, 32, kTwoByTwo, kClearMask)});
  Bytes cursor = icon;
  cursor[2] = 2;
  Bytes tooManyEntries = icon;
  tooManyEntries[4] = 200;
  for (const Bytes& file : {Bytes{}, Bytes(icon.begin(), icon.begin() + 5), cursor, tooManyEntries}) {
    EXPECT_TRUE(Read(file).empty()) << file.size() << " bytes";
  }
  EXPECT_TRUE(PicturesOfIconFile(nullptr, 100).empty());
}

TEST(ProgramIcon, TheProgramsIconIsTheLastFileGiven) {
  const Bytes icon = IconFile({Bitmap(2, 2, 32, kTwoByTwo, kClearMask)});
  platform::subset::UseProgramIcon(icon.data(), icon.size());
  EXPECT_EQ(platform::subset::ProgramIconPictures().size(), 1u);
  platform::subset::UseProgramIcon(nullptr, 0);
  EXPECT_TRUE(platform::subset::ProgramIconPictures().empty());
}

}  // namespace
