/*
 * Checks two conversions: from an SDL key event to a Windows virtual-key code, and from a virtual
 * key with Ctrl and Alt states to the control character it makes. Both are plain tables. Each row
 * is a struct holding the inputs and the wanted result, and a parameterised test makes one call
 * for it, so rows share no state and their order does not matter. A result of 0 is a real
 * expectation in both tables: no virtual key in the first, no control character in the second.
 */
#include <gtest/gtest.h>

#include "platform/host/sdl/SdlKeyMap.h"

using namespace win;

namespace {

// One key event and its wanted code. The symbol and the scancode are separate fields because they
// disagree on non-US layouts, and the rows pin down which one decides.
struct KeyCase {
    SDL_Keycode sym;
    SDL_Scancode scancode;
    // SDL modifier state. The rows use only 0 or KMOD_NUM, which matters for the keypad rows.
    Uint16 mod;
    // The wanted Windows code. Letters are the upper-case character, so SDLK_a (0x61) must give
    // 'A' (0x41); 0 means the key has no code.
    UINT vk;
};

class KeyMap : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyMap, GivesTheVirtualKey) {
    const KeyCase& c = GetParam();
    // The scancode name tells which key failed. Keypad 7, 0 and period each have two rows under
    // one name, so there the wanted value tells them apart.
    EXPECT_EQ(VirtualKeyOfSdlKey(c.sym, c.scancode, c.mod), c.vk) << SDL_GetScancodeName(c.scancode);
}

// A Latin letter symbol beats the scancode: SDLK_a at Q's place is 'A'. Symbols such as 0x3B1 or
// 0xE9 fall back to the place, giving 'A' and '2'. Left and right Shift, Ctrl and Alt share one
// code per pair, and both Enter keys give 0x0D. Keypad 0 is 0x60 with KMOD_NUM but 0x2D, the
// Insert code, without it, although its symbol is SDLK_KP_0 both times.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyMap,
    ::testing::Values(
        KeyCase{SDLK_a, SDL_SCANCODE_A, 0, 'A'}, KeyCase{SDLK_z, SDL_SCANCODE_Z, 0, 'Z'},
        // A French layout: the key at Q's place types a, and is VK 'A' as on Windows.
        KeyCase{SDLK_a, SDL_SCANCODE_Q, 0, 'A'},
        // A layout whose keys type other letters still gives the key's place.
        KeyCase{0x3B1, SDL_SCANCODE_A, 0, 'A'}, KeyCase{SDLK_0, SDL_SCANCODE_0, 0, '0'},
        KeyCase{SDLK_9, SDL_SCANCODE_9, 0, '9'}, KeyCase{0xE9, SDL_SCANCODE_2, 0, '2'},
        KeyCase{SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 0x0D}, KeyCase{SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 0, 0x0D},
        KeyCase{SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 0x1B}, KeyCase{SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 0x08},
        KeyCase{SDLK_TAB, SDL_SCANCODE_TAB, 0, 0x09}, KeyCase{SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 0x20},
        KeyCase{SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, 0x10}, KeyCase{SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, 0, 0x10},
        KeyCase{SDLK_LCTRL, SDL_SCANCODE_LCTRL, 0, 0x11}, KeyCase{SDLK_RCTRL, SDL_SCANCODE_RCTRL, 0, 0x11},
        KeyCase{SDLK_LALT, SDL_SCANCODE_LALT, 0, 0x12}, KeyCase{SDLK_RALT, SDL_SCANCODE_RALT, 0, 0x12},
        KeyCase{SDLK_F1, SDL_SCANCODE_F1, 0, 0x70}, KeyCase{SDLK_F4, SDL_SCANCODE_F4, 0, 0x73},
        KeyCase{SDLK_F12, SDL_SCANCODE_F12, 0, 0x7B}, KeyCase{SDLK_F13, SDL_SCANCODE_F13, 0, 0x7C},
        KeyCase{SDLK_F24, SDL_SCANCODE_F24, 0, 0x87}, KeyCase{SDLK_LEFT, SDL_SCANCODE_LEFT, 0, 0x25},
        KeyCase{SDLK_UP, SDL_SCANCODE_UP, 0, 0x26}, KeyCase{SDLK_RIGHT, SDL_SCANCODE_RIGHT, 0, 0x27},
        KeyCase{SDLK_DOWN, SDL_SCANCODE_DOWN, 0, 0x28}, KeyCase{SDLK_PAGEUP, SDL_SCANCODE_PAGEUP, 0, 0x21},
        KeyCase{SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, 0, 0x22}, KeyCase{SDLK_HOME, SDL_SCANCODE_HOME, 0, 0x24},
        KeyCase{SDLK_END, SDL_SCANCODE_END, 0, 0x23}, KeyCase{SDLK_INSERT, SDL_SCANCODE_INSERT, 0, 0x2D},
        KeyCase{SDLK_DELETE, SDL_SCANCODE_DELETE, 0, 0x2E}, KeyCase{SDLK_CAPSLOCK, SDL_SCANCODE_CAPSLOCK, 0, 0x14},
        KeyCase{SDLK_NUMLOCKCLEAR, SDL_SCANCODE_NUMLOCKCLEAR, 0, 0x90}, KeyCase{SDLK_PAUSE, SDL_SCANCODE_PAUSE, 0, 0x13},
        KeyCase{SDLK_PRINTSCREEN, SDL_SCANCODE_PRINTSCREEN, 0, 0x2C},
        // The keypad: digits with Num Lock, movement without.
        KeyCase{SDLK_KP_7, SDL_SCANCODE_KP_7, KMOD_NUM, 0x67}, KeyCase{SDLK_HOME, SDL_SCANCODE_KP_7, 0, 0x24},
        KeyCase{SDLK_KP_0, SDL_SCANCODE_KP_0, KMOD_NUM, 0x60}, KeyCase{SDLK_KP_0, SDL_SCANCODE_KP_0, 0, 0x2D},
        KeyCase{SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, KMOD_NUM, 0x6E}, KeyCase{SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, 0, 0x2E},
        KeyCase{SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, 0, 0x6B}, KeyCase{SDLK_KP_MINUS, SDL_SCANCODE_KP_MINUS, 0, 0x6D},
        KeyCase{SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, 0, 0x6A}, KeyCase{SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, 0, 0x6F},
        // Punctuation by its place on a US keyboard.
        KeyCase{SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, 0, 0xBA}, KeyCase{SDLK_EQUALS, SDL_SCANCODE_EQUALS, 0, 0xBB},
        KeyCase{SDLK_COMMA, SDL_SCANCODE_COMMA, 0, 0xBC}, KeyCase{SDLK_MINUS, SDL_SCANCODE_MINUS, 0, 0xBD},
        KeyCase{SDLK_PERIOD, SDL_SCANCODE_PERIOD, 0, 0xBE}, KeyCase{SDLK_SLASH, SDL_SCANCODE_SLASH, 0, 0xBF},
        KeyCase{SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, 0, 0xC0}, KeyCase{SDLK_LEFTBRACKET, SDL_SCANCODE_LEFTBRACKET, 0, 0xDB},
        KeyCase{SDLK_BACKSLASH, SDL_SCANCODE_BACKSLASH, 0, 0xDC}, KeyCase{SDLK_RIGHTBRACKET, SDL_SCANCODE_RIGHTBRACKET, 0, 0xDD},
        KeyCase{SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, 0, 0xDE}, KeyCase{SDLK_LESS, SDL_SCANCODE_NONUSBACKSLASH, 0, 0xE2},
        // Keys the program has no code for.
        KeyCase{SDLK_MODE, SDL_SCANCODE_MODE, 0, 0}, KeyCase{SDLK_VOLUMEUP, SDL_SCANCODE_VOLUMEUP, 0, 0},
        KeyCase{SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0, 0}));

struct CharCase {
    UINT vk;
    bool ctrl;
    bool alt;
    // The wanted character, with 0 for a key that makes none, such as Space or a plain letter.
    std::uint8_t ch;
};

class ControlChars : public ::testing::TestWithParam<CharCase> {};

TEST_P(ControlChars, AreTheOnesTranslateMessageMakes) {
    const CharCase& c = GetParam();
    // The key is printed as a number, so a failure for 'A' shows 65.
    EXPECT_EQ(ControlCharOfKey(c.vk, c.ctrl, c.alt), c.ch) << c.vk << " ctrl " << c.ctrl << " alt " << c.alt;
}

// Ctrl with a letter gives the letter's code less 0x40: 'A' is 0x41 and gives 0x01, 'Z' is 0x5A
// and gives 0x1A. Adding Alt cancels that, and digits make nothing. Ctrl also changes Backspace
// from 0x08 to 0x7F, Enter from 0x0D to 0x0A, and Tab from 0x09 to nothing.
INSTANTIATE_TEST_SUITE_P(Table, ControlChars,
                         ::testing::Values(CharCase{0x08, false, false, 0x08}, CharCase{0x08, true, false, 0x7F},
                                           CharCase{0x09, false, false, 0x09}, CharCase{0x09, true, false, 0},
                                           CharCase{0x0D, false, false, 0x0D}, CharCase{0x0D, true, false, 0x0A},
                                           CharCase{0x1B, false, false, 0x1B}, CharCase{'A', true, false, 0x01},
                                           CharCase{'Z', true, false, 0x1A}, CharCase{'A', false, false, 0},
                                           CharCase{'A', true, true, 0}, CharCase{'5', true, false, 0},
                                           CharCase{0x20, false, false, 0}, CharCase{0x70, false, false, 0}));

}  // namespace
