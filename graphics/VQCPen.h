// How a port draws lines and fills: a pen (width, colour, style) and an 8 by 8 fill pattern.
#pragma once

#include <cstdint>
#include <cstring>

#include "foundation/VQCColour.h"

class VQCPen {
public:
    enum Style : std::int32_t { kSolid = 0, kDashed = 1, kDotted = 2 };

    VQCPen() = default;
    VQCPen(int width, const VQCColour& colour, std::int32_t style)
        : m_Width(static_cast<std::int16_t>(width)), m_Colour(colour), m_Style(style) {}

    std::int16_t m_Width = 1;
    VQCColour m_Colour;
    std::int32_t m_Style = kSolid;
};

class VQCPattern {
public:
    VQCPattern() : VQCPattern(VQCColour(), 0, nullptr) {}
    // Null bits give the checkerboard 0x55, 0xAA, ...
    VQCPattern(const VQCColour& colour, std::int32_t usePattern, const std::uint8_t* bits)
        : m_Colour(colour), m_UsePattern(usePattern) {
        if (bits) {
            std::memcpy(m_Bits, bits, sizeof m_Bits);
        } else {
            for (int i = 0; i < 8; ++i) m_Bits[i] = (i & 1) ? 0xAA : 0x55;
        }
    }

    VQCColour m_Colour;
    std::int32_t m_UsePattern = 0;
    std::uint8_t m_Bits[8] = {};  // one per row, leftmost pixel in the high bit
};
