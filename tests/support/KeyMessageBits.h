#pragma once
// The bits of a key message's lParam that the shell reads, as Windows sets them.
#include "platform/Win32Api.h"

constexpr LPARAM kAltDown = LPARAM{1} << 29;
constexpr LPARAM kWasDown = LPARAM{1} << 30;
constexpr LPARAM kReleased = LPARAM(DWORD{1} << 31);
