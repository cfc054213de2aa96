// The seat: keys through wl_keyboard and xkbcommon, with the compositor's
// repeat rate, as the shared key messages; the pointer's cursor over our
// surfaces.
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include "platform/posix/Watches.h"
#include "platform/wayland/Layer.h"

namespace platform::wayland {
namespace {

// Turns the seat's events into key messages for the focused window and a cursor for the pointer.
// WatchSeat comes first: it makes the xkb context that OnKeymap compiles with and the watch that
// times repeats, then listens for OnCapabilities, which takes up and releases the devices. A key
// goes from OnKey through KeyEventFor to the message queue, and OnRepeatDue sends a held key along
// the same path. The callbacks share two records, one for the keyboard and one for the pointer.
struct Keyboard {
  wl_keyboard* keyboard;
  xkb_context* context;
  xkb_keymap* keymap;
  xkb_state* state;
  // The window whose surface has the focus.
  HWND focus;
  // Repeats per second (0: none) and the delay before the first, in ms.
  int rate;
  int delay;
  // The key that repeats (an evdev code) and the watch whose deadline
  // brings each repeat.
  uint32_t repeating;
  bool repeatOn;
  int repeatWatch;
};

// The serial is that of the latest enter event, which the compositor wants with each cursor
// request. The theme and the cursor's surface are made at first need and kept when the pointer
// goes.
struct Pointer {
  wl_pointer* pointer;
  wl_surface* over;
  uint32_t enterSerial;
  wl_cursor_theme* theme;
  wl_surface* cursorSurface;
};

// 25 repeats a second after 600 ms hold until the compositor sends its own values; -1 means the
// watch is not yet added.
Keyboard keys = {nullptr, nullptr, nullptr, nullptr, nullptr, 25, 600, 0, false, -1};
Pointer pointer = {};

// ---- Keys.

subset::KeyEvent KeyEventFor(uint32_t key, bool release) {
  // xkb keycodes are evdev codes plus 8: the A key, evdev 30, is 38.
  const xkb_keycode_t code = key + 8;
  subset::KeyEvent event = {};
  // The key's symbol in the active layout without modifiers names it
  // whatever Shift or Caps Lock say.
  const xkb_keysym_t* symbols = nullptr;
  // A key without a valid layout is looked up in layout 0. Level 0 is the unshifted one, so
  // Shift+A still gives a here, while the interpreted symbol below is A.
  const xkb_layout_index_t layout = xkb_state_key_get_layout(keys.state, code);
  if (xkb_keymap_key_get_syms_by_level(keys.keymap, code, layout == XKB_LAYOUT_INVALID ? 0 : layout, 0,
                                       &symbols) > 0) {
    event.unshifted = symbols[0];
  }
  event.interpreted = xkb_state_key_get_one_sym(keys.state, code);
  // Where the key sits (AE01, AB07), for the layouts whose letters have no
  // Windows code: X's names, which xkbcommon's keymaps share.
  const char* name = xkb_keymap_key_get_name(keys.keymap, code);
  event.keyName = name ? name : "";
  event.scanCode = key;
  event.release = release;
  // The call returns -1 if the keymap has no such modifier, which a plain truth test would take
  // for held.
  event.altHeld = xkb_state_mod_name_is_active(keys.state, XKB_MOD_NAME_ALT, XKB_STATE_MODS_EFFECTIVE) > 0;
  return event;
}

void StopRepeat() {
  keys.repeatOn = false;
  // The watch stays and only its deadline is cleared, ready for the next held key.
  if (keys.repeatWatch >= 0) platform::UpdateWatch(keys.repeatWatch, -1, 0, -1);
}

void ArmRepeat(long long afterMs) {
  if (keys.repeatWatch >= 0)
    platform::UpdateWatch(keys.repeatWatch, -1, 0, platform::WatchClockMs() + afterMs);
}

// A held key repeats as further presses, as Windows reports them.
bool OnRepeatDue(void*, short) {
  // The rate test also guards the division below.
  if (!keys.repeatOn || !keys.focus || keys.rate <= 0) return false;
  // The event is built anew each time, so a modifier pressed or let go meanwhile shows in the
  // repeats.
  subset::QueueKeyMessage(keys.focus, KeyEventFor(keys.repeating, false));
  // Each repeat arms the next: at 25 a second, 40 ms later.
  ArmRepeat(1000 / keys.rate);
  return true;
}

void OnKeymap(void*, wl_keyboard*, uint32_t format, int32_t fd, uint32_t size) {
  if (format != WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1) {
    close(fd);
    return;
  }
  void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
  // The descriptor is ours to close on every path; the mapping outlives it.
  close(fd);
  if (text == MAP_FAILED) return;
  xkb_keymap* keymap = xkb_keymap_new_from_string(keys.context, static_cast<const char*>(text),
                                                  XKB_KEYMAP_FORMAT_TEXT_V1, XKB_KEYMAP_COMPILE_NO_FLAGS);
  munmap(text, size);
  // A keymap that does not compile leaves the old one and its state in use.
  if (!keymap) return;
  if (keys.state) xkb_state_unref(keys.state);
  if (keys.keymap) xkb_keymap_unref(keys.keymap);
  keys.keymap = keymap;
  // The new state has no modifiers set until the next OnModifiers.
  keys.state = xkb_state_new(keymap);
}

void OnEnter(void*, wl_keyboard*, uint32_t, wl_surface* surface, wl_array*) {
  // Surfaces on the other outputs lead to the same record, so focus on any of them is the
  // window's.
  const WindowRecord* record = FindWindowRecordBySurface(surface);
  keys.focus = record ? record->handle : nullptr;
}

void OnLeave(void*, wl_keyboard*, uint32_t, wl_surface*) {
  keys.focus = nullptr;
  // The held key's release may never come here once the focus is gone.
  StopRepeat();
}

void OnKey(void*, wl_keyboard*, uint32_t, uint32_t, uint32_t key, uint32_t state) {
  if (!keys.state || !keys.focus) return;
  const bool release = state == WL_KEYBOARD_KEY_STATE_RELEASED;
  subset::QueueKeyMessage(keys.focus, KeyEventFor(key, release));
  if (release) {
    // Only the repeating key's release counts: hold A, then B, let go of A, and B goes on.
    if (keys.repeatOn && keys.repeating == key) StopRepeat();
    return;
  }
  if (keys.rate > 0 && xkb_keymap_key_repeats(keys.keymap, key + 8)) {
    keys.repeating = key;
    keys.repeatOn = true;
    ArmRepeat(keys.delay);
  } else {
    // A key that the keymap does not repeat, such as Shift, ends a running repeat.
    StopRepeat();
  }
}

void OnModifiers(void*, wl_keyboard*, uint32_t, uint32_t depressed, uint32_t latched, uint32_t locked,
                 uint32_t group) {
  // The compositor's masks are the only source of modifiers; OnKey does not feed presses into the
  // state.
  if (keys.state) xkb_state_update_mask(keys.state, depressed, latched, locked, 0, 0, group);
}

void OnRepeatInfo(void*, wl_keyboard*, int32_t rate, int32_t delay) {
  keys.rate = rate;
  keys.delay = delay;
  if (rate <= 0) StopRepeat();
}

const wl_keyboard_listener kKeyboardListener = {OnKeymap, OnEnter, OnLeave, OnKey, OnModifiers, OnRepeatInfo};

// ---- The pointer: only its cursor matters.

void SetCursorFor(const WindowRecord& record) {
  if (!pointer.pointer || !record.wayland || pointer.over == nullptr) return;
  // A window the pointer is not over must not change the cursor; OnPointerEnter sets it on
  // arrival.
  if (FindWindowRecordBySurface(pointer.over) != &record) return;
  if (subset::CursorHidden() || record.windowClass->cursor != subset::ArrowCursorHandle()) {
    // A null surface hides the cursor. This covers every window class whose cursor is not the
    // arrow.
    wl_pointer_set_cursor(pointer.pointer, pointer.enterSerial, nullptr, 0, 0);
    return;
  }
  Globals* globals = TheGlobals();
  if (!pointer.theme && globals->shm) pointer.theme = wl_cursor_theme_load(nullptr, 24, globals->shm);
  wl_cursor* arrow = pointer.theme ? wl_cursor_theme_get_cursor(pointer.theme, "left_ptr") : nullptr;
  if (!arrow || arrow->image_count == 0) return;
  wl_cursor_image* image = arrow->images[0];
  if (!pointer.cursorSurface) pointer.cursorSurface = wl_compositor_create_surface(globals->compositor);
  // The buffer belongs to the theme and is not destroyed here.
  wl_surface_attach(pointer.cursorSurface, wl_cursor_image_get_buffer(image), 0, 0);
  wl_surface_damage(pointer.cursorSurface, 0, 0, static_cast<int32_t>(image->width),
                    static_cast<int32_t>(image->height));
  wl_surface_commit(pointer.cursorSurface);
  wl_pointer_set_cursor(pointer.pointer, pointer.enterSerial, pointer.cursorSurface,
                        static_cast<int32_t>(image->hotspot_x), static_cast<int32_t>(image->hotspot_y));
}

void OnPointerEnter(void*, wl_pointer*, uint32_t serial, wl_surface* surface, wl_fixed_t, wl_fixed_t) {
  pointer.over = surface;
  // Stored before SetCursorFor, which sends it; a request with an older serial is ignored.
  pointer.enterSerial = serial;
  if (const WindowRecord* record = FindWindowRecordBySurface(surface)) SetCursorFor(*record);
}

void OnPointerLeave(void*, wl_pointer*, uint32_t, wl_surface*) { pointer.over = nullptr; }
// libwayland aborts on an event whose listener entry is null, so unused events still need a
// function.
void OnMotion(void*, wl_pointer*, uint32_t, wl_fixed_t, wl_fixed_t) {}
void OnButton(void*, wl_pointer*, uint32_t, uint32_t, uint32_t, uint32_t) {}
void OnAxis(void*, wl_pointer*, uint32_t, uint32_t, wl_fixed_t) {}
void OnFrame(void*, wl_pointer*) {}
void OnAxisSource(void*, wl_pointer*, uint32_t) {}
void OnAxisStop(void*, wl_pointer*, uint32_t, uint32_t) {}
void OnAxisDiscrete(void*, wl_pointer*, uint32_t, int32_t) {}

// The seat is bound at version 5: later events never come.
const wl_pointer_listener kPointerListener = {OnPointerEnter, OnPointerLeave, OnMotion,     OnButton,
                                              OnAxis,         OnFrame,        OnAxisSource, OnAxisStop,
                                              OnAxisDiscrete, nullptr};

// ---- The seat's devices as they come and go.

void OnCapabilities(void*, wl_seat* seat, uint32_t capabilities) {
  // The mask is the full set each time: a missing bit means the device is gone.
  const bool hasKeyboard = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
  if (hasKeyboard && !keys.keyboard) {
    keys.keyboard = wl_seat_get_keyboard(seat);
    wl_keyboard_add_listener(keys.keyboard, &kKeyboardListener, nullptr);
  } else if (!hasKeyboard && keys.keyboard) {
    wl_keyboard_release(keys.keyboard);
    keys.keyboard = nullptr;
    // A released keyboard sends no leave event, so the work of OnLeave is done here.
    keys.focus = nullptr;
    StopRepeat();
  }
  const bool hasPointer = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
  if (hasPointer && !pointer.pointer) {
    pointer.pointer = wl_seat_get_pointer(seat);
    wl_pointer_add_listener(pointer.pointer, &kPointerListener, nullptr);
  } else if (!hasPointer && pointer.pointer) {
    wl_pointer_release(pointer.pointer);
    pointer.pointer = nullptr;
    pointer.over = nullptr;
  }
}

void OnSeatName(void*, wl_seat*, const char*) {}

const wl_seat_listener kSeatListener = {OnCapabilities, OnSeatName};

}  // namespace

void WatchSeat(wl_seat* seat) {
  if (!keys.context) keys.context = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
  if (keys.repeatWatch < 0) keys.repeatWatch = platform::AddWatch(-1, 0, OnRepeatDue, nullptr);
  wl_seat_add_listener(seat, &kSeatListener, nullptr);
}

void ApplyCursor(const WindowRecord& record) {
  SetCursorFor(record);
  // Requests wait in the client's buffer until flushed, and this may be called outside event
  // handling.
  wl_display_flush(TheGlobals()->display);
}

WindowRecord* KeyboardFocusRecord() { return subset::FindWindowRecord(keys.focus); }

// Sets the focus without an event from the compositor. DestroyNativeSurface passes null, which
// finds no record, so the focus is cleared and the repeat stops before the window's surface goes.
void SetKeyboardFocus(wl_surface* surface) {
  const WindowRecord* record = FindWindowRecordBySurface(surface);
  keys.focus = record ? record->handle : nullptr;
  if (!keys.focus) StopRepeat();
}

}  // namespace platform::wayland
