#pragma once
// X key symbols as Windows virtual-key codes.
#include <X11/X.h>

#include "platform/x11/Win32Subset.h"

namespace platform::x11 {

// `unshifted` is the key's first symbol, which names the key whatever the
// modifiers (letters come lower case); `interpreted` is the symbol under the
// current modifiers, which tells keypad digits from keypad navigation as Num
// Lock does. 0 for keys Windows has no code for.
WPARAM VirtualKeyFor(KeySym unshifted, KeySym interpreted);

}  // namespace platform::x11
