#pragma once
// The program's icon, as the desktop shows it beside its windows (a task
// bar, a window switcher). Windows takes it from the program's icon
// resource whatever the window class says; on Linux the process entry hands
// the layer the same icon file, and a backend that can show an icon (X:
// _NET_WM_ICON) reads the pictures from here.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::subset {

// One picture of the icon: `width` x `height` pixels, rows top first, each
// pixel 0xAARRGGBB with straight (not premultiplied) alpha.
struct IconPicture {
  int width;
  int height;
  std::vector<uint32_t> pixels;
};

// The pictures of a Windows icon file that are 32-bit bitmaps, in the
// file's order. Others (PNG-compressed images, fewer colours) and any
// entry that the file does not hold whole are left out; none for a file
// that is not an icon file.
std::vector<IconPicture> PicturesOfIconFile(const unsigned char* data, size_t size);

// From here on the program's icon is the icon file `data`; nullptr: none.
void UseProgramIcon(const unsigned char* data, size_t size);

// The program's icon's pictures; empty without one.
const std::vector<IconPicture>& ProgramIconPictures();

}  // namespace platform::subset
