// KeyboardEvent.code names the key by its place on the keyboard, as a US
// layout labels it, so a key does the same on every layout: the digit row
// gives digits, the letters their US letters, as Windows's virtual keys do.
#include <cstring>

#include "platform/web/PageCanvas.h"

namespace platform::web {
namespace {

struct NamedKey {
  const char* code;
  unsigned symbol;
};

// X's key symbols for the keys that are not letters or digits.
const NamedKey kNamedKeys[] = {
    {"ArrowLeft", 0xff51},
    {"ArrowUp", 0xff52},
    {"ArrowRight", 0xff53},
    {"ArrowDown", 0xff54},
    {"Escape", 0xff1b},
    {"Enter", 0xff0d},
    {"Space", 0x20},
    {"Tab", 0xff09},
    {"Backspace", 0xff08},
    {"PageUp", 0xff55},
    {"PageDown", 0xff56},
    {"Home", 0xff50},
    {"End", 0xff57},
    {"Insert", 0xff63},
    {"Delete", 0xffff},
    {"ShiftLeft", 0xffe1},
    {"ShiftRight", 0xffe2},
    {"ControlLeft", 0xffe3},
    {"ControlRight", 0xffe4},
    {"AltLeft", 0xffe9},
    {"AltRight", 0xffea},
    {"F1", 0xffbe},
    {"F2", 0xffbf},
    {"F3", 0xffc0},
    {"F4", 0xffc1},
    {"F5", 0xffc2},
    {"F6", 0xffc3},
    {"F7", 0xffc4},
    {"F8", 0xffc5},
    {"F9", 0xffc6},
    {"F10", 0xffc7},
    {"F11", 0xffc8},
    {"F12", 0xffc9},
    {"NumpadEnter", 0xff8d},
    {"NumpadAdd", 0xffab},
    {"NumpadSubtract", 0xffad},
    {"NumpadMultiply", 0xffaa},
    {"NumpadDivide", 0xffaf},
    {"NumpadDecimal", 0xffae},
};

}  // namespace

unsigned KeySymbolForCode(const char* code) {
  if (!code) return 0;
  const size_t length = std::strlen(code);
  // KeyA..KeyZ: the lower-case letter, as a key's first symbol is.
  if (length == 4 && std::strncmp(code, "Key", 3) == 0 && code[3] >= 'A' && code[3] <= 'Z')
    return static_cast<unsigned>(code[3] - 'A' + 'a');
  if (length == 6 && std::strncmp(code, "Digit", 5) == 0 && code[5] >= '0' && code[5] <= '9')
    return static_cast<unsigned>(code[5]);
  // Numpad0..Numpad9: the keypad digits, XK_KP_0 on.
  if (length == 7 && std::strncmp(code, "Numpad", 6) == 0 && code[6] >= '0' && code[6] <= '9')
    return 0xffb0u + static_cast<unsigned>(code[6] - '0');
  for (const NamedKey& key : kNamedKeys) {
    if (std::strcmp(key.code, code) == 0) return key.symbol;
  }
  return 0;
}

}  // namespace platform::web
