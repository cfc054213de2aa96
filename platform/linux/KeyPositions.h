#pragma once
// Where a key sits, as Windows' virtual-key codes see it. Keymaps name every
// key by its place on the board (XKB's key names: AE01 is the digit row's
// first key, AD01 the top letter row's, AC01 the home row's, AB01 the bottom
// row's), and xkbcommon's keymaps use the same names as X servers, so any
// Linux backend can feed this: no window system header.
#include <string_view>

#include "platform/linux/Win32Subset.h"

namespace platform::subset {

// The code Windows gives the key at `name` on a US layout, for the letter and
// digit keys only; 0 for any other key.
WPARAM UsLayoutKeyAt(std::string_view name);

// The XKB name of the key that prints `key` (a digit, or a letter in upper
// case) on a US layout, written into `name` (four characters, no end);
// false for any other character.
bool UsLayoutKeyNameOf(char key, char name[4]);

// The code of the key at `name` on the user's layout, as Windows gives it:
// `symbolCode` is the code of the key's symbol in the active group, unshifted
// (VirtualKeyFor), 0 when Windows has none. A digit-row key is its digit
// whatever the layout gives there (AZERTY's &, é, "...); a key that keeps a
// code keeps it; a letter key whose layout gives nothing with a code (a
// Cyrillic, Greek or Hebrew letter) is the letter at its place on a US
// layout. 0 when none of these gives one.
WPARAM VirtualKeyAt(std::string_view name, WPARAM symbolCode);

}  // namespace platform::subset
