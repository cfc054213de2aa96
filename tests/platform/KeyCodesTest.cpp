// Key symbols (X's and xkbcommon's numbers) as the virtual-key codes
// Windows reports.
#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/linux/KeyPositions.h"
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

// A key's code from its place and what its layout gives there: `symbolCode`
// stands for VirtualKeyFor's answer on the layouts named.
TEST(KeyCodes, APlaceOnTheBoardGivesTheCodeWhereTheLayoutGivesNone) {
  using platform::subset::VirtualKeyAt;
  struct Case {
    const char* what;
    const char* name;
    WPARAM symbolCode;
    WPARAM code;
  };
  const Case cases[] = {
      {"US 1", "AE01", '1', '1'},
      {"AZERTY's ampersand is 1", "AE01", 0, '1'},
      {"AZERTY's apostrophe is 4, not its own code", "AE04", VK_OEM_7, '4'},
      {"AZERTY's minus is 6", "AE06", VK_OEM_MINUS, '6'},
      {"the row's last key is 0", "AE10", 0, '0'},
      {"past the digits: the key's own code", "AE11", VK_OEM_MINUS, VK_OEM_MINUS},
      {"past the digits, nothing: nothing", "AE11", 0, 0},
      {"a Latin letter is itself: AZERTY's A", "AD01", 'A', 'A'},
      {"QWERTZ's Y", "AB01", 'Y', 'Y'},
      {"AZERTY's M beside L", "AC10", 'M', 'M'},
      {"AZERTY's comma where US has M", "AB07", VK_OEM_COMMA, VK_OEM_COMMA},
      {"Cyrillic where US has Q", "AD01", 0, 'Q'},
      {"Cyrillic where US has P", "AD10", 0, 'P'},
      {"Cyrillic where US has A", "AC01", 0, 'A'},
      {"Cyrillic where US has L", "AC09", 0, 'L'},
      {"Cyrillic where US has Z", "AB01", 0, 'Z'},
      {"Cyrillic where US has M", "AB07", 0, 'M'},
      {"Cyrillic where US has a semicolon: nothing", "AC10", 0, 0},
      {"Cyrillic where US has a comma: nothing", "AB08", 0, 0},
      {"past the top row", "AD11", 0, 0},
      {"past the home row", "AC12", 0, 0},
      {"no row 00", "AD00", 0, 0},
      {"a named key keeps its code", "ESC", VK_ESCAPE, VK_ESCAPE},
      {"a keypad key keeps its code", "KP1", VK_END, VK_END},
      {"a key without a name", "", VK_F1, VK_F1},
      {"a name too short", "AD1", 0, 0},
      {"a name with letters for digits", "ADx1", 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VirtualKeyAt(c.name, c.symbolCode), c.code) << c.what;
  }
}

// The page names a key by what the US layout prints there: every digit
// and letter goes to its place and back, and nothing else has one.
TEST(KeyCodes, EachUsDigitAndLetterNamesItsPlace) {
  using platform::subset::UsLayoutKeyAt;
  using platform::subset::UsLayoutKeyNameOf;
  const struct {
    char key;
    const char* name;
  } places[] = {{'1', "AE01"}, {'0', "AE10"}, {'Q', "AD01"}, {'P', "AD10"},
                {'A', "AC01"}, {'L', "AC09"}, {'Z', "AB01"}, {'M', "AB07"}};
  for (const auto& place : places) {
    char name[4] = {};
    ASSERT_TRUE(UsLayoutKeyNameOf(place.key, name)) << place.key;
    EXPECT_EQ(std::string(name, 4), place.name) << place.key;
  }
  for (char key : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ")) {
    char name[4] = {};
    ASSERT_TRUE(UsLayoutKeyNameOf(key, name)) << key;
    EXPECT_EQ(UsLayoutKeyAt(std::string_view(name, 4)), static_cast<WPARAM>(key)) << key;
  }
  for (char key : {'a', '-', ';', ' ', '\0'}) {
    char name[4] = {'x', 'x', 'x', 'x'};
    EXPECT_FALSE(UsLayoutKeyNameOf(key, name)) << static_cast<int>(key);
    EXPECT_EQ(std::string(name, 4), "xxxx") << static_cast<int>(key);
  }
}

}  // namespace
