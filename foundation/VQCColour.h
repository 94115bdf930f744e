// A palette colour of three 8-bit components, handed to GDI as a palette-relative colour.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "platform/core/WinTypes.h"

class VQCColour : public VQCBase {
public:
    VQCColour() = default;
    VQCColour(std::uint8_t r, std::uint8_t g, std::uint8_t b) : red(r), green(g), blue(b) {}
    // One of the eight colour codes of the title data (0 black ... 7 white).
    explicit VQCColour(int code);
    explicit VQCColour(win::COLORREF c)
        : red(win::GetRValue(c)), green(win::GetGValue(c)), blue(win::GetBValue(c)) {}
    VQCColour(const VQCColour& o) : VQCBase(), red(o.red), green(o.green), blue(o.blue) {}
    VQCColour& operator=(const VQCColour& o) {
        red = o.red;
        green = o.green;
        blue = o.blue;
        return *this;
    }

    win::COLORREF GetPaletteRGB() const { return win::PALETTERGB(red, green, blue); }

    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
};

inline bool operator==(const VQCColour& a, const VQCColour& b) {
    return a.red == b.red && a.green == b.green && a.blue == b.blue;
}
inline bool operator!=(const VQCColour& a, const VQCColour& b) { return !(a == b); }
