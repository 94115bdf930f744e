// An affine map between logical and device coordinates: (x, y) goes to
// (x·a + y·b + tx, x·c + y·d + ty), truncated toward zero into 16 bits.
#pragma once

#include <cstdint>

#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"

class VQCTransform {
public:
    VQCTransform() = default;  // identity

    // Scales and moves `from` onto `to`; an empty side of `from` keeps that axis at scale 1.
    void MapRectToRect(const VQCRect& from, const VQCRect& to);
    void Translate(float dx, float dy) {
        tx += dx;
        ty += dy;
    }
    void MapPoint(std::int16_t& x, std::int16_t& y) const;
    VQCPoint MapPoint(const VQCPoint& pt) const;
    // Both corners mapped on their own; the edges are not reordered.
    VQCRect MapRect(const VQCRect& rc) const;

    float a = 1.0f;
    float b = 0.0f;
    float c = 0.0f;
    float d = 1.0f;
    float tx = 0.0f;
    float ty = 0.0f;
};
