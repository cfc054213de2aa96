#pragma once
// A pass as the program runs one, full screen, windowed or in a host's
// window, under one of the test keyboard layouts, with its window holding
// the focus, and keys pressed by their place through another client.
#include "tests/support/KeyboardLayouts.h"
#include "tests/support/ShellFixture.h"

enum class PassMode { kFullScreen, kWindowed, kHosted };

struct KeyPass {
  PassMode mode;
  KeyboardLayout layout;
};

void PrintTo(const KeyPass& pass, std::ostream* out);
// "FullScreen_fr" and so on, for the tests' names.
std::string KeyPassName(const testing::TestParamInfo<KeyPass>& info);

// Every mode under every layout.
std::vector<KeyPass> EveryModeAndLayout();
// Windowed under every layout.
std::vector<KeyPass> EveryLayoutWindowed();

class KeyPassTest : public ShellFixture, public testing::WithParamInterface<KeyPass> {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Presses and releases the key named `name` (XKB's names: AB07, LEFT);
  // once this returns, the events are in the layer's hands, and the next
  // look at the queue turns them into messages.
  void Tap(const char* name);
  // Dispatches what is queued for the window.
  void DispatchAll();

  Display* other = nullptr;  // the test's own connection, as a keyboard's
  Window host = None;
};
