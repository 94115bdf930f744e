/*
 * Turns an SDL key into what a Windows program expects of it: a virtual-key code and, for a few
 * keys, a control character. VirtualKeyOfSdlKey tries the layout's character first, then the
 * keypad, then the key's physical place, so the order of its tests decides which code wins.
 * ControlCharOfKey needs only such a code and the modifier state. Both work from constant tables
 * and keep nothing between calls.
 */
#include "platform/host/sdl/SdlKeyMap.h"

namespace win {
namespace {

// Windows virtual-key values of the keys below.
enum : UINT {
    kBack = 0x08, kTab = 0x09, kClear = 0x0C, kReturn = 0x0D, kShift = 0x10, kControl = 0x11, kMenu = 0x12,
    kPause = 0x13, kCapital = 0x14, kEscape = 0x1B, kSpace = 0x20, kPrior = 0x21, kNext = 0x22, kEnd = 0x23,
    kHome = 0x24, kLeft = 0x25, kUp = 0x26, kRight = 0x27, kDown = 0x28, kSnapshot = 0x2C, kInsert = 0x2D,
    kDelete = 0x2E, kLWin = 0x5B, kRWin = 0x5C, kApps = 0x5D, kNumpad0 = 0x60, kMultiply = 0x6A, kAdd = 0x6B,
    kSubtract = 0x6D, kDecimal = 0x6E, kDivide = 0x6F, kF1 = 0x70, kF13 = 0x7C, kNumLock = 0x90, kScroll = 0x91,
    kOem1 = 0xBA, kOemPlus = 0xBB, kOemComma = 0xBC, kOemMinus = 0xBD, kOemPeriod = 0xBE, kOem2 = 0xBF,
    kOem3 = 0xC0, kOem4 = 0xDB, kOem5 = 0xDC, kOem6 = 0xDD, kOem7 = 0xDE, kOem102 = 0xE2,
};

struct ScanEntry {
    SDL_Scancode scancode;
    UINT vk;
};

// Keys missing from the ranges in VirtualKeyOfSdlKey need a row here. Left and right Shift,
// Control and Alt share one code each, as do both Enter keys, so the result cannot tell them
// apart.
constexpr ScanEntry kByPosition[] = {
    {SDL_SCANCODE_RETURN, kReturn},     {SDL_SCANCODE_ESCAPE, kEscape},       {SDL_SCANCODE_BACKSPACE, kBack},
    {SDL_SCANCODE_TAB, kTab},           {SDL_SCANCODE_SPACE, kSpace},         {SDL_SCANCODE_MINUS, kOemMinus},
    {SDL_SCANCODE_EQUALS, kOemPlus},    {SDL_SCANCODE_LEFTBRACKET, kOem4},    {SDL_SCANCODE_RIGHTBRACKET, kOem6},
    {SDL_SCANCODE_BACKSLASH, kOem5},    {SDL_SCANCODE_NONUSHASH, kOem5},      {SDL_SCANCODE_SEMICOLON, kOem1},
    {SDL_SCANCODE_APOSTROPHE, kOem7},   {SDL_SCANCODE_GRAVE, kOem3},          {SDL_SCANCODE_COMMA, kOemComma},
    {SDL_SCANCODE_PERIOD, kOemPeriod},  {SDL_SCANCODE_SLASH, kOem2},          {SDL_SCANCODE_NONUSBACKSLASH, kOem102},
    {SDL_SCANCODE_CAPSLOCK, kCapital},  {SDL_SCANCODE_PRINTSCREEN, kSnapshot}, {SDL_SCANCODE_SCROLLLOCK, kScroll},
    {SDL_SCANCODE_PAUSE, kPause},       {SDL_SCANCODE_INSERT, kInsert},       {SDL_SCANCODE_HOME, kHome},
    {SDL_SCANCODE_PAGEUP, kPrior},      {SDL_SCANCODE_DELETE, kDelete},       {SDL_SCANCODE_END, kEnd},
    {SDL_SCANCODE_PAGEDOWN, kNext},     {SDL_SCANCODE_RIGHT, kRight},         {SDL_SCANCODE_LEFT, kLeft},
    {SDL_SCANCODE_DOWN, kDown},         {SDL_SCANCODE_UP, kUp},               {SDL_SCANCODE_NUMLOCKCLEAR, kNumLock},
    {SDL_SCANCODE_KP_DIVIDE, kDivide},  {SDL_SCANCODE_KP_MULTIPLY, kMultiply}, {SDL_SCANCODE_KP_MINUS, kSubtract},
    {SDL_SCANCODE_KP_PLUS, kAdd},       {SDL_SCANCODE_KP_ENTER, kReturn},     {SDL_SCANCODE_APPLICATION, kApps},
    {SDL_SCANCODE_LCTRL, kControl},     {SDL_SCANCODE_RCTRL, kControl},       {SDL_SCANCODE_LSHIFT, kShift},
    {SDL_SCANCODE_RSHIFT, kShift},      {SDL_SCANCODE_LALT, kMenu},           {SDL_SCANCODE_RALT, kMenu},
    {SDL_SCANCODE_LGUI, kLWin},         {SDL_SCANCODE_RGUI, kRWin},
};

// The keypad's digit and point keys: with Num Lock off they move, as on Windows.
struct KeypadEntry {
    SDL_Scancode scancode;
    UINT numLockOn;
    UINT numLockOff;
};

constexpr KeypadEntry kKeypad[] = {
    {SDL_SCANCODE_KP_0, kNumpad0 + 0, kInsert}, {SDL_SCANCODE_KP_1, kNumpad0 + 1, kEnd},
    {SDL_SCANCODE_KP_2, kNumpad0 + 2, kDown},   {SDL_SCANCODE_KP_3, kNumpad0 + 3, kNext},
    {SDL_SCANCODE_KP_4, kNumpad0 + 4, kLeft},   {SDL_SCANCODE_KP_5, kNumpad0 + 5, kClear},
    {SDL_SCANCODE_KP_6, kNumpad0 + 6, kRight},  {SDL_SCANCODE_KP_7, kNumpad0 + 7, kHome},
    {SDL_SCANCODE_KP_8, kNumpad0 + 8, kUp},     {SDL_SCANCODE_KP_9, kNumpad0 + 9, kPrior},
    {SDL_SCANCODE_KP_PERIOD, kDecimal, kDelete},
};

}  // namespace

// On a French layout the key at SDL_SCANCODE_Q has the sym SDLK_a and gives 'A'. On a Russian
// layout the same key has a Cyrillic sym, fails both character tests and gives 'Q' by its place.
UINT VirtualKeyOfSdlKey(SDL_Keycode sym, SDL_Scancode scancode, std::uint16_t mod) {
    // Letters and digits by the character the layout gives the key.
    if (sym >= SDLK_a && sym <= SDLK_z) return static_cast<UINT>('A' + (sym - SDLK_a));
    // SDL's digit keycodes are the ASCII values, which are also the Windows codes. Keypad digits
    // have keycodes outside this range and so reach the table below.
    if (sym >= SDLK_0 && sym <= SDLK_9) return static_cast<UINT>(sym);
    for (const KeypadEntry& k : kKeypad) {
        // Keypad 7 gives 0x60 + 7 = 0x67 with Num Lock on and kHome without it.
        if (k.scancode == scancode) return (mod & KMOD_NUM) ? k.numLockOn : k.numLockOff;
    }
    // A layout whose letter keys type other characters: the key's place on a US keyboard.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return static_cast<UINT>('A' + (scancode - SDL_SCANCODE_A));
    // SDL numbers the digit row 1 to 9 and then 0, so 0 cannot be part of this range and has its
    // own test.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return static_cast<UINT>('1' + (scancode - SDL_SCANCODE_1));
    if (scancode == SDL_SCANCODE_0) return '0';
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12) return kF1 + static_cast<UINT>(scancode - SDL_SCANCODE_F1);
    // F13 to F24 are a separate run of SDL scancodes, so they cannot be counted from F1, although
    // the Windows codes run on from 0x7B to 0x7C.
    if (scancode >= SDL_SCANCODE_F13 && scancode <= SDL_SCANCODE_F24) return kF13 + static_cast<UINT>(scancode - SDL_SCANCODE_F13);
    for (const ScanEntry& e : kByPosition) {
        if (e.scancode == scancode) return e.vk;
    }
    return 0;
}

std::uint8_t ControlCharOfKey(UINT vk, bool ctrl, bool alt) {
    switch (vk) {
        case kBack: return ctrl ? 0x7F : 0x08;
        case kTab: return ctrl ? 0 : 0x09;
        case kReturn: return ctrl ? 0x0A : 0x0D;
        case kEscape: return 0x1B;
        default: break;
    }
    // Ctrl+C gives 'C' - 'A' + 1 = 3. Alt rules this out because Ctrl+Alt is AltGr on many
    // layouts, where letter keys type ordinary characters.
    if (ctrl && !alt && vk >= 'A' && vk <= 'Z') return static_cast<std::uint8_t>(vk - 'A' + 1);
    return 0;
}

}  // namespace win
