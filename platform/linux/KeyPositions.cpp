// The US layout's letters and digits by key name, and the rule that gives a
// key its Windows code on any layout.
#include "platform/linux/KeyPositions.h"

namespace platform::subset {
namespace {

// Each row of the board from its left, as the US layout fills it.
struct Row {
  std::string_view prefix;  // the row's names: AE01, AE02, ...
  std::string_view keys;    // the codes of its keys, from 01
};

constexpr Row kDigitRow = {"AE", "1234567890"};
constexpr Row kLetterRows[] = {{"AD", "QWERTYUIOP"}, {"AC", "ASDFGHJKL"}, {"AB", "ZXCVBNM"}};

// The code at `name` in `row`; 0 when the name is not one of the row's.
WPARAM KeyInRow(const Row& row, std::string_view name) {
  if (name.size() != 4 || name.substr(0, 2) != row.prefix) return 0;
  const char tens = name[2];
  const char units = name[3];
  if (tens < '0' || tens > '9' || units < '0' || units > '9') return 0;
  const size_t place = static_cast<size_t>((tens - '0') * 10 + (units - '0'));
  if (place < 1 || place > row.keys.size()) return 0;
  return static_cast<WPARAM>(row.keys[place - 1]);
}

// The name of the key printing `key` in `row`, if the row has it.
bool NameInRow(const Row& row, char key, char name[4]) {
  const size_t at = row.keys.find(key);
  if (at == std::string_view::npos) return false;
  const size_t place = at + 1;
  name[0] = row.prefix[0];
  name[1] = row.prefix[1];
  name[2] = static_cast<char>('0' + place / 10);
  name[3] = static_cast<char>('0' + place % 10);
  return true;
}

}  // namespace

bool UsLayoutKeyNameOf(char key, char name[4]) {
  if (key == '\0') return false;
  if (NameInRow(kDigitRow, key, name)) return true;
  for (const Row& row : kLetterRows) {
    if (NameInRow(row, key, name)) return true;
  }
  return false;
}

WPARAM UsLayoutKeyAt(std::string_view name) {
  if (const WPARAM digit = KeyInRow(kDigitRow, name)) return digit;
  for (const Row& row : kLetterRows) {
    if (const WPARAM letter = KeyInRow(row, name)) return letter;
  }
  return 0;
}

WPARAM VirtualKeyAt(std::string_view name, WPARAM symbolCode) {
  if (const WPARAM digit = KeyInRow(kDigitRow, name)) return digit;
  if (symbolCode != 0) return symbolCode;
  return UsLayoutKeyAt(name);
}

}  // namespace platform::subset
