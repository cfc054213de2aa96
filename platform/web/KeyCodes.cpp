// A browser's key as the shared key table reads X's: KeyboardEvent.code
// names the key's place on the board (as a US layout labels it), which
// gives the XKB name; KeyboardEvent.key, what the user's layout prints on
// it, gives the key symbol. The shared rule then gives the code Windows
// would (the digit row is digits on every layout, a Latin letter keeps its
// letter wherever the layout puts it, a Cyrillic letter is the US letter at
// its place), so a key does on a page what it does on the desktop.
#include <cstring>
#include <iterator>
#include <string_view>

#include "platform/web/PageCanvas.h"

namespace platform::web {
namespace {

struct NamedKey {
  const char* name;
  unsigned symbol;
};

// X's key symbols for the keys that print nothing, by their place.
const NamedKey kNamedKeys[] = {
    {"ArrowLeft", 0xff51},    {"ArrowUp", 0xff52},        {"ArrowRight", 0xff53},
    {"ArrowDown", 0xff54},    {"Escape", 0xff1b},         {"Enter", 0xff0d},
    {"Tab", 0xff09},          {"Backspace", 0xff08},      {"PageUp", 0xff55},
    {"PageDown", 0xff56},     {"Home", 0xff50},           {"End", 0xff57},
    {"Insert", 0xff63},       {"Delete", 0xffff},         {"ShiftLeft", 0xffe1},
    {"ShiftRight", 0xffe2},   {"ControlLeft", 0xffe3},    {"ControlRight", 0xffe4},
    {"AltLeft", 0xffe9},      {"AltRight", 0xffea},       {"NumpadEnter", 0xff8d},
    {"NumpadAdd", 0xffab},    {"NumpadSubtract", 0xffad}, {"NumpadMultiply", 0xffaa},
    {"NumpadDivide", 0xffaf},
};

// The keypad's digit keys as Num Lock leaves them, by what they print:
// a digit, or the navigation key (KP_0 on, KP_Insert ... KP_Delete).
const NamedKey kKeypadKeys[] = {
    {"Insert", 0xff9e},    {"End", 0xff9c},    {"ArrowDown", 0xff99},  {"PageDown", 0xff9b},
    {"ArrowLeft", 0xff96}, {"Clear", 0xff9d},  {"ArrowRight", 0xff98}, {"Home", 0xff95},
    {"ArrowUp", 0xff97},   {"PageUp", 0xff9a}, {"Delete", 0xff9f},
};

unsigned Lookup(const NamedKey* table, size_t count, std::string_view name) {
  for (size_t i = 0; i < count; ++i) {
    if (name == table[i].name) return table[i].symbol;
  }
  return 0;
}

// The US layout's rows by place, as the codes name them.
struct Row {
  const char* xkbPrefix;
  const char* letters;
};
const Row kLetterRows[] = {{"AD", "QWERTYUIOP"}, {"AC", "ASDFGHJKL"}, {"AB", "ZXCVBNM"}};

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
  // Digit1 ... Digit0: AE01 ... AE10.
  if (code.size() == 6 && code.substr(0, 5) == "Digit" && code[5] >= '0' && code[5] <= '9') {
    const int place = code[5] == '0' ? 10 : code[5] - '0';
    key.keyName[0] = 'A';
    key.keyName[1] = 'E';
    key.keyName[2] = static_cast<char>('0' + place / 10);
    key.keyName[3] = static_cast<char>('0' + place % 10);
  }
  // KeyA ... KeyZ: the letter's place in its US row.
  if (code.size() == 4 && code.substr(0, 3) == "Key") {
    for (const Row& row : kLetterRows) {
      const char* at = std::strchr(row.letters, code[3]);
      if (!at || code[3] == '\0') continue;
      const int place = static_cast<int>(at - row.letters) + 1;
      key.keyName[0] = row.xkbPrefix[0];
      key.keyName[1] = row.xkbPrefix[1];
      key.keyName[2] = static_cast<char>('0' + place / 10);
      key.keyName[3] = static_cast<char>('0' + place % 10);
    }
  }
  // The keypad's digits: what Num Lock makes of them is what they print.
  if (code.size() == 7 && code.substr(0, 6) == "Numpad" && code[6] >= '0' && code[6] <= '9') {
    const unsigned digit = SingleCharacter(printed);
    key.unshifted = 0xffb0u + static_cast<unsigned>(code[6] - '0');
    key.interpreted = digit >= '0' && digit <= '9' ? 0xffb0u + (digit - '0')
                                                   : Lookup(kKeypadKeys, std::size(kKeypadKeys), printed);
    return key;
  }
  if (code == "NumpadDecimal") {
    key.unshifted = 0xffae;
    key.interpreted = SingleCharacter(printed) ? 0xffae : 0xff9f;
    return key;
  }
  key.unshifted = Lookup(kNamedKeys, std::size(kNamedKeys), code);
  if (key.unshifted == 0 && code.size() >= 2 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9') {
    const int number = code.size() == 2   ? code[1] - '0'
                       : code.size() == 3 ? (code[1] - '0') * 10 + code[2] - '0'
                                          : 0;
    if (number >= 1 && number <= 24) key.unshifted = 0xffbeu + static_cast<unsigned>(number - 1);
  }
  if (key.unshifted == 0) key.unshifted = SymbolOfCharacter(SingleCharacter(printed));
  key.interpreted = key.unshifted;
  return key;
}

}  // namespace platform::web
