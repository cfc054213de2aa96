// A browser's key as the shared key table reads X's: KeyboardEvent.code
// names the key's place on the board (as a US layout labels it), which
// gives the XKB name; KeyboardEvent.key, what the user's layout prints on
// it, gives the key symbol. The shared rule then gives the code Windows
// would (the digit row is digits on every layout, a Latin letter keeps its
// letter wherever the layout puts it, a Cyrillic letter is the US letter at
// its place), so a key does on a page what it does on the desktop.
#include <X11/keysym.h>

#include <iterator>
#include <string_view>

#include "platform/linux/KeyPositions.h"
#include "platform/web/PageCanvas.h"

namespace platform::web {
namespace {

struct NamedKey {
  const char* name;
  unsigned symbol;
};

// X's key symbols for the keys that print nothing, by their place.
const NamedKey kNamedKeys[] = {
    {"ArrowLeft", XK_Left},
    {"ArrowUp", XK_Up},
    {"ArrowRight", XK_Right},
    {"ArrowDown", XK_Down},
    {"Escape", XK_Escape},
    {"Enter", XK_Return},
    {"Tab", XK_Tab},
    {"Backspace", XK_BackSpace},
    {"PageUp", XK_Prior},
    {"PageDown", XK_Next},
    {"Home", XK_Home},
    {"End", XK_End},
    {"Insert", XK_Insert},
    {"Delete", XK_Delete},
    {"ShiftLeft", XK_Shift_L},
    {"ShiftRight", XK_Shift_R},
    {"ControlLeft", XK_Control_L},
    {"ControlRight", XK_Control_R},
    {"AltLeft", XK_Alt_L},
    {"AltRight", XK_Alt_R},
    {"NumpadEnter", XK_KP_Enter},
    {"NumpadAdd", XK_KP_Add},
    {"NumpadSubtract", XK_KP_Subtract},
    {"NumpadMultiply", XK_KP_Multiply},
    {"NumpadDivide", XK_KP_Divide},
};

// The keypad's digit keys as Num Lock leaves them, by what they print:
// a digit, or the navigation key (KP_0 on, KP_Insert ... KP_Delete).
const NamedKey kKeypadKeys[] = {
    {"Insert", XK_KP_Insert},  {"End", XK_KP_End},      {"ArrowDown", XK_KP_Down},   {"PageDown", XK_KP_Next},
    {"ArrowLeft", XK_KP_Left}, {"Clear", XK_KP_Begin},  {"ArrowRight", XK_KP_Right}, {"Home", XK_KP_Home},
    {"ArrowUp", XK_KP_Up},     {"PageUp", XK_KP_Prior}, {"Delete", XK_KP_Delete},
};

unsigned Lookup(const NamedKey* table, size_t count, std::string_view name) {
  for (size_t i = 0; i < count; ++i) {
    if (name == table[i].name) return table[i].symbol;
  }
  return 0;
}

// The one character a key prints, or 0 for a name (Dead, Unidentified) or
// more than one character.
unsigned SingleCharacter(std::string_view text) {
  if (text.empty()) return 0;
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned lead = byte(0);
  size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
  if (length == 0 || text.size() != length) return 0;
  if (length == 1) return lead;
  unsigned point = lead & (0x7f >> length);
  for (size_t i = 1; i < length; ++i) point = (point << 6) | (byte(i) & 0x3f);
  return point;
}

// X's symbol for a printed character: Latin-1 as itself (a letter in its
// unshifted case), the rest as X's Unicode symbols.
unsigned SymbolOfCharacter(unsigned character) {
  if (character >= 'A' && character <= 'Z') return character - 'A' + 'a';
  if ((character >= 0x20 && character <= 0x7e) || (character >= 0xa0 && character <= 0xff)) return character;
  return character ? 0x1000000u + character : 0;
}

}  // namespace

PageKey PageKeyFor(const char* codeText, const char* keyText) {
  PageKey key{};
  const std::string_view code = codeText ? codeText : "";
  const std::string_view printed = keyText ? keyText : "";
  // Digit1 ... Digit0 and KeyA ... KeyZ: where the US layout prints that
  // digit or letter (AE01 ... AE10, AD01 ...).
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    subset::UsLayoutKeyNameOf(code[5], key.keyName);
  }
  if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z') {
    subset::UsLayoutKeyNameOf(code[3], key.keyName);
  }
  // The keypad's digits: what Num Lock makes of them is what they print.
  if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9') {
    const unsigned digit = SingleCharacter(printed);
    key.unshifted = XK_KP_0 + static_cast<unsigned>(code[6] - '0');
    key.interpreted = digit >= '0' && digit <= '9' ? XK_KP_0 + (digit - '0')
                                                   : Lookup(kKeypadKeys, std::size(kKeypadKeys), printed);
    return key;
  }
  if (code == "NumpadDecimal") {
    key.unshifted = XK_KP_Decimal;
    key.interpreted = SingleCharacter(printed) ? XK_KP_Decimal : XK_KP_Delete;
    return key;
  }
  key.unshifted = Lookup(kNamedKeys, std::size(kNamedKeys), code);
  if (key.unshifted == 0 && code.size() >= 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    const int number = code.size() == 2   ? code[1] - '0'
                       : code.size() == 3 ? (code[1] - '0') * 10 + code[2] - '0'
                                          : 0;
    if (number >= 1 && number <= 24) key.unshifted = XK_F1 + static_cast<unsigned>(number - 1);
  }
  if (key.unshifted == 0) key.unshifted = SymbolOfCharacter(SingleCharacter(printed));
  key.interpreted = key.unshifted;
  return key;
}

}  // namespace platform::web
