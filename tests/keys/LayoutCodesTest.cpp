// Real key presses under real keyboard layouts become the codes Windows
// gives on those layouts: the digit row is digits, a key with a Latin letter
// or punctuation keeps its code, and a letter key whose layout has another
// script is the US layout's letter at its place.
// clang-format off
// Before any X header: Xlib's macros (None, Bool) break gtest's templates.
#include <gtest/gtest.h>
// clang-format on

#include <cstring>
#include <vector>

#include "tests/keys/KeyPass.h"

namespace {

struct Pressed {
  const char* key;  // XKB's name of the key
  WPARAM code;      // 0: no message at all
};

// What every layout of the tests has alike.
const Pressed kEveryLayout[] = {
    {"AE01", '1'},   {"AE02", '2'},     {"AE03", '3'},     {"AE04", '4'},   {"AE05", '5'},
    {"AE06", '6'},   {"AE07", '7'},     {"AE08", '8'},     {"AE09", '9'},   {"AE10", '0'},
    {"FK01", VK_F1}, {"LEFT", VK_LEFT}, {"DOWN", VK_DOWN}, {"KP1", VK_END}, {"SPCE", VK_SPACE},
};

// The keys in which the layouts differ.
std::vector<Pressed> LayoutKeys(const char* layout) {
  if (std::strcmp(layout, "us") == 0) {
    return {{"AD01", 'Q'}, {"AC01", 'A'}, {"AB01", 'Z'},      {"AD06", 'Y'},
            {"AB07", 'M'}, {"AD10", 'P'}, {"AC10", VK_OEM_1}, {"AB08", VK_OEM_COMMA}};
  }
  if (std::strcmp(layout, "fr") == 0) {
    // AZERTY: A and Q, Z and W change places, M sits beside L, and the
    // digit row gives & é " ' ( - è _ ç à unshifted.
    return {{"AD01", 'A'}, {"AC01", 'Q'},          {"AB01", 'W'},      {"AD02", 'Z'}, {"AC10", 'M'},
            {"AD10", 'P'}, {"AB07", VK_OEM_COMMA}, {"AB08", VK_OEM_1}, {"AE11", 0}};
  }
  if (std::strcmp(layout, "de") == 0) {
    // QWERTZ: Y and Z change places; ö and ß have no code.
    return {{"AD01", 'Q'}, {"AC01", 'A'}, {"AB01", 'Y'}, {"AD06", 'Z'},         {"AB07", 'M'},
            {"AD10", 'P'}, {"AC10", 0},   {"AE11", 0},   {"AB08", VK_OEM_COMMA}};
  }
  // Russian, alone or as the active second group: Cyrillic letters are the
  // US letters at their places; Cyrillic on a punctuation key has no code,
  // and the period keeps its own.
  return {{"AD01", 'Q'}, {"AC01", 'A'}, {"AB01", 'Z'}, {"AD06", 'Y'},          {"AB07", 'M'},
          {"AD10", 'P'}, {"AC10", 0},   {"AB08", 0},   {"AB10", VK_OEM_PERIOD}};
}

using LayoutCodesTest = KeyPassTest;

TEST_P(LayoutCodesTest, KeysHaveTheCodesWindowsGivesOnTheLayout) {
  std::vector<Pressed> pressed(std::begin(kEveryLayout), std::end(kEveryLayout));
  for (const Pressed& key : LayoutKeys(GetParam().layout.name)) pressed.push_back(key);
  // Escape last: once its release is there, every key before it is too.
  pressed.push_back({"ESC", VK_ESCAPE});
  TakeMessages();
  for (const Pressed& key : pressed) ASSERT_NO_FATAL_FAILURE(Tap(key.key));

  std::vector<MSG> messages = TakeMessages();
  size_t next = 0;
  for (const Pressed& key : pressed) {
    SCOPED_TRACE(key.key);
    if (key.code == 0) continue;
    ASSERT_LT(next + 1, messages.size()) << "no messages for the key";
    EXPECT_EQ(messages[next].message, static_cast<UINT>(WM_KEYDOWN));
    EXPECT_EQ(messages[next].wParam, key.code);
    EXPECT_EQ(messages[next + 1].message, static_cast<UINT>(WM_KEYUP));
    EXPECT_EQ(messages[next + 1].wParam, key.code);
    next += 2;
  }
  EXPECT_EQ(next, messages.size()) << "messages for keys that should have none";
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutCodesTest, testing::ValuesIn(EveryLayoutWindowed()), KeyPassName);

}  // namespace
