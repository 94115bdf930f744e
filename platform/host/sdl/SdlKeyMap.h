// SDL keys to the program's virtual-key codes, and the characters that Windows makes from keys
// SDL sends no text for.
#pragma once

#include <SDL.h>

#include <cstdint>

#include "platform/core/WinTypes.h"

namespace win {

// The virtual-key code of a key, 0 for keys the program has no code for. Letters and digits
// follow the keyboard layout (the key's character); the other keys go by their position.
// `mod` decides the numeric keypad: digits with Num Lock on, movement keys with it off.
UINT VirtualKeyOfSdlKey(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mod);

// The character TranslateMessage makes of a key-down that SDL types no text for: Backspace,
// Tab, Enter and Escape, and the control characters of Ctrl+letter. 0 for every other key.
std::uint8_t ControlCharOfKey(UINT vk, bool ctrl, bool alt);

}  // namespace win
