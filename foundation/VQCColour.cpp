/*
 * Looks up the red, green and blue parts of a colour code from 0 to 7; code 3, for example, gives
 * 221, 9, 7.
 */
#include "foundation/VQCColour.h"

namespace {
struct CodeColour {
    std::uint8_t r, g, b;
};
constexpr CodeColour kCodes[8] = {
    {0, 0, 0}, {252, 243, 5}, {242, 8, 133}, {221, 9, 7}, {2, 171, 235}, {0, 101, 18}, {0, 0, 212}, {255, 255, 255},
};
}  // namespace

// Codes outside the table give black.
VQCColour::VQCColour(int code) {
    if (code >= 0 && code < 8) {
        red = kCodes[code].r;
        green = kCodes[code].g;
        blue = kCodes[code].b;
    }
}
