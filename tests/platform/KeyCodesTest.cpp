// Key symbols (X's and xkbcommon's numbers) as the virtual-key codes
// Windows reports.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/linux/Layer.h"

namespace {

using platform::subset::VirtualKeyFor;

TEST(KeyCodes, KeysMapToTheirWindowsCodesWhateverTheModifiers) {
  struct Case {
    uint32_t unshifted;
    uint32_t interpreted;
    WPARAM code;
  };
  const Case cases[] = {
      {XK_Escape, XK_Escape, 27},
      {XK_F1, XK_F1, 112},
      {XK_F12, XK_F12, 0x7B},
      // Letters are upper case, shifted or not.
      {XK_p, XK_p, 80},
      {XK_p, XK_P, 80},
      {XK_m, XK_M, 0x4D},
      {XK_a, XK_a, 0x41},
      {XK_z, XK_z, 0x5A},
      // Digits keep their code under Shift.
      {XK_1, XK_exclam, 0x31},
      {XK_8, XK_asterisk, 0x38},
      {XK_0, XK_0, 0x30},
      {XK_Left, XK_Left, 0x25},
      {XK_Up, XK_Up, 0x26},
      {XK_Right, XK_Right, 0x27},
      {XK_Down, XK_Down, 0x28},
      // The keypad: digits with Num Lock, navigation without.
      {XK_KP_End, XK_KP_1, 0x61},
      {XK_KP_Insert, XK_KP_0, 0x60},
      {XK_KP_Prior, XK_KP_9, 0x69},
      {XK_KP_End, XK_KP_End, VK_END},
      {XK_KP_Left, XK_KP_Left, VK_LEFT},
      {XK_KP_Add, XK_KP_Add, VK_ADD},
      {XK_KP_Enter, XK_KP_Enter, VK_RETURN},
      {XK_Alt_L, XK_Alt_L, VK_MENU},
      {XK_Shift_R, XK_Shift_R, VK_SHIFT},
      {XK_space, XK_space, VK_SPACE},
      {XK_minus, XK_underscore, VK_OEM_MINUS},
      // Keys Windows has no code for give none.
      {XK_EuroSign, XK_EuroSign, 0},
      {XK_VoidSymbol, XK_VoidSymbol, 0},
      {0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyFor(c.unshifted, c.interpreted), c.code)
        << std::hex << "0x" << c.unshifted << " / 0x" << c.interpreted;
  }
}

}  // namespace
