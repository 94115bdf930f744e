// A width and height, both signed 16-bit.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"

class VQCSize : public VQCBase {
public:
    VQCSize() = default;
    // Both values are narrowed to 16 bits, so they should lie in -32768 to 32767; a width of 40000
    // would be stored as -25536.
    VQCSize(int w, int h) : width(static_cast<std::int16_t>(w)), height(static_cast<std::int16_t>(h)) {}
    VQCSize(const VQCSize& other) : VQCBase(), width(other.width), height(other.height) {}
    // Assigns only the two dimensions; the base class part is left alone.
    VQCSize& operator=(const VQCSize& other) {
        width = other.width;
        height = other.height;
        return *this;
    }

    std::int16_t width = 0;
    std::int16_t height = 0;
};

inline bool operator==(const VQCSize& a, const VQCSize& b) { return a.width == b.width && a.height == b.height; }
inline bool operator!=(const VQCSize& a, const VQCSize& b) { return !(a == b); }
