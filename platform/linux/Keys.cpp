// Keys: key symbols as Windows virtual-key codes, and presses and releases
// as WM_KEYDOWN / WM_KEYUP, or the WM_SYS forms. xkbcommon numbers key
// symbols as X does, so X's list of their names serves both backends; it is
// a header of constants, with no library behind it.
#include <X11/keysym.h>

#include <bitset>
#include <cstddef>

#include "platform/linux/KeyPositions.h"
#include "platform/linux/Layer.h"

namespace platform::subset {
namespace {

struct KeyName {
  uint32_t symbol;
  WPARAM code;
};

constexpr KeyName kNamedKeys[] = {
    {XK_BackSpace, VK_BACK},    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},  {XK_Return, VK_RETURN},
    {XK_Shift_L, VK_SHIFT},     {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL}, {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},        {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},       {XK_Meta_R, VK_MENU},
    {XK_Pause, VK_PAUSE},       {XK_Caps_Lock, VK_CAPITAL},
    {XK_Escape, VK_ESCAPE},     {XK_space, VK_SPACE},
    {XK_Prior, VK_PRIOR},       {XK_Next, VK_NEXT},
    {XK_End, VK_END},           {XK_Home, VK_HOME},
    {XK_Left, VK_LEFT},         {XK_Up, VK_UP},
    {XK_Right, VK_RIGHT},       {XK_Down, VK_DOWN},
    {XK_Print, VK_SNAPSHOT},    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},     {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},      {XK_Menu, VK_APPS},
    {XK_Num_Lock, VK_NUMLOCK},  {XK_Scroll_Lock, VK_SCROLL},
    {XK_semicolon, VK_OEM_1},   {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},   {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD}, {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},       {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},   {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
};

// The keypad as Num Lock leaves it: digits, or the navigation keys.
constexpr KeyName kKeypadKeys[] = {
    {XK_KP_Multiply, VK_MULTIPLY}, {XK_KP_Add, VK_ADD},         {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT}, {XK_KP_Decimal, VK_DECIMAL}, {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Enter, VK_RETURN},      {XK_KP_Home, VK_HOME},       {XK_KP_Up, VK_UP},
    {XK_KP_Prior, VK_PRIOR},       {XK_KP_Left, VK_LEFT},       {XK_KP_Begin, VK_CLEAR},
    {XK_KP_Right, VK_RIGHT},       {XK_KP_End, VK_END},         {XK_KP_Down, VK_DOWN},
    {XK_KP_Next, VK_NEXT},         {XK_KP_Insert, VK_INSERT},   {XK_KP_Delete, VK_DELETE},
};

template <size_t N>
WPARAM Lookup(const KeyName (&table)[N], uint32_t symbol) {
  for (const KeyName& key : table) {
    if (key.symbol == symbol) return key.code;
  }
  return 0;
}

// Which keys are down, for the previous-state bit of repeated presses.
std::bitset<256> keysDown;

// lParam of a key message: repeat count, scan code, the Alt context bit, the
// previous key state and the transition bit.
LPARAM KeyParameters(const KeyEvent& event, bool alt, bool wasDown, bool release) {
  DWORD value = 1;
  value |= (static_cast<DWORD>(event.scanCode) & 0xFF) << 16;
  if (alt) value |= 1u << 29;
  if (wasDown) value |= 1u << 30;
  if (release) value |= 1u << 31;
  return static_cast<LPARAM>(value);
}

bool IsKeypadKey(uint32_t symbol) { return symbol >= XK_KP_Space && symbol <= XK_KP_Equal; }

}  // namespace

WPARAM VirtualKeyFor(uint32_t unshifted, uint32_t interpreted) {
  if (IsKeypadKey(unshifted)) {
    if (interpreted >= XK_KP_0 && interpreted <= XK_KP_9) return VK_NUMPAD0 + (interpreted - XK_KP_0);
    return Lookup(kKeypadKeys, interpreted);
  }
  if (unshifted >= XK_a && unshifted <= XK_z) return 'A' + (unshifted - XK_a);
  if (unshifted >= XK_A && unshifted <= XK_Z) return unshifted;
  if (unshifted >= XK_0 && unshifted <= XK_9) return unshifted;
  if (unshifted >= XK_F1 && unshifted <= XK_F24) return VK_F1 + (unshifted - XK_F1);
  return Lookup(kNamedKeys, unshifted);
}

void QueueKeyMessage(HWND window, const KeyEvent& event) {
  const WPARAM code = VirtualKeyAt(event.keyName, VirtualKeyFor(event.unshifted, event.interpreted));
  if (code == 0) return;

  const bool release = event.release;
  // The state is the one before this event, so a press of Alt itself counts.
  const bool alt = event.altHeld || (!release && code == VK_MENU);
  const bool wasDown = release || keysDown[code];
  keysDown[code] = !release;
  // Alt makes system keys, and F10 alone is the menu key.
  const bool system = alt || code == VK_F10;
  const UINT message = release ? (system ? WM_SYSKEYUP : WM_KEYUP) : (system ? WM_SYSKEYDOWN : WM_KEYDOWN);
  QueueInput(window, message, code, KeyParameters(event, alt, wasDown, release));
}

}  // namespace platform::subset
