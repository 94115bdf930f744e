// Fuzz target: a shape mask read from title-data bytes, then hit tests over a grid around it
// and entry-point walks between some of the points.
#include <cstddef>
#include <cstdint>

#include "foundation/VQCInStream.h"
#include "graphics/VQCShapeMask.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VQCInStream s(data, static_cast<std::int32_t>(size));
    VQCShapeMask mask;
    s >> mask;
    const VQCShapeMask copy(mask);
    int inside = 0;
    for (int y = -8; y < 72; y += 3)
        for (int x = -8; x < 72; x += 3) {
            const VQCPoint p(mask.m_Origin.x + x * 4, mask.m_Origin.y + y * 4);
            inside += copy.Contains(p);
        }
    const VQCPoint a(mask.m_Origin.x - 50, mask.m_Origin.y - 50);
    for (int i = 0; i < 8; ++i) {
        const VQCPoint b(mask.m_Origin.x + i * 37, mask.m_Origin.y + i * 23);
        const VQCPoint hit = mask.FirstPointInside(a, b);
        inside += hit.x & 1;
    }
    return inside < 0;
}
