#pragma once

#include "foundation/Types.h"

// Key codes of keyboard and mouse events. Keyboard keys carry their PC scan
// code (set 1); keys that a PC keyboard sends with the extended prefix have
// bit 7 set. Mouse buttons use the codes from 240 up, above every key.
namespace Qx::Key {

constexpr uint Escape = 1;
constexpr uint Backspace = 14;
constexpr uint R = 19;
constexpr uint Enter = 28;
constexpr uint S = 31;
constexpr uint LeftShift = 42;
constexpr uint RightShift = 54;
constexpr uint F5 = 63;
constexpr uint F6 = 64;
constexpr uint Home = 199;
constexpr uint Left = 203;
constexpr uint Right = 205;
constexpr uint End = 207;
constexpr uint Delete = 211;
// The two system (Windows) keys.
constexpr uint LeftSystem = 219;
constexpr uint RightSystem = 220;
constexpr uint MouseLeft = 240;
constexpr uint MouseRight = 241;
constexpr uint MouseMiddle = 242;
constexpr uint MouseExtra = 243;

}  // namespace Qx::Key
