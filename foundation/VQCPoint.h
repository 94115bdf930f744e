// A point with signed 16-bit coordinates; converted to a Win32 POINT at the edges.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "platform/core/WinTypes.h"

// Holds a pair of coordinates as a plain value; copying and comparing look at x and y alone.
class VQCPoint : public VQCBase {
public:
    VQCPoint() = default;
    // Only the low 16 bits of each argument are kept, so 70000 becomes 4464; callers must pass
    // values from -32768 to 32767.
    VQCPoint(int px, int py) : x(static_cast<std::int16_t>(px)), y(static_cast<std::int16_t>(py)) {}
    VQCPoint(const VQCPoint& other) : VQCBase(), x(other.x), y(other.y) {}
    VQCPoint& operator=(const VQCPoint& other) {
        x = other.x;
        y = other.y;
        return *this;
    }

    void GetCoords(win::POINT& out) const {
        out.x = x;
        out.y = y;
    }

    std::int16_t x = 0;
    std::int16_t y = 0;
};

inline bool operator==(const VQCPoint& a, const VQCPoint& b) { return a.x == b.x && a.y == b.y; }
inline bool operator!=(const VQCPoint& a, const VQCPoint& b) { return !(a == b); }
