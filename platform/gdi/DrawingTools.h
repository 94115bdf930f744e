// Shared pieces of the drawing code: brush sampling, filling through the clip, marking the
// screen changed.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/DeviceContext.h"

namespace win::gdi {

// A brush resolved for one target: a solid value or an 8 by 8 pattern aligned to the brush
// origin (surface coordinates).
struct BrushSampler {
    enum class Kind { None, Solid, Pattern } kind = Kind::None;
    std::uint8_t solid = 0;
    std::array<std::uint8_t, 64> pattern{};
    int originX = 0, originY = 0;
    std::uint8_t At(int x, int y) const {
        if (kind != Kind::Pattern) return solid;
        return pattern[static_cast<std::size_t>(((y - originY) & 7) * 8 + ((x - originX) & 7))];
    }
};

BrushSampler MakeBrushSampler(HDC__* dc, const Target& t, const HBRUSH__* brush);
void FillSurfaceRect(const Target& t, RECT surfaceRect, const BrushSampler& brush, int rop2, bool useRop2);
void TouchTarget(const Target& t, const RECT& surfaceRect);

}  // namespace win::gdi
