#include "platform/gdi/PixelOps.h"

namespace win::gdi {

void CopyRect8(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h) {
    if (w <= 0 || h <= 0) return;
    auto n = static_cast<std::size_t>(w);
    for (int y = 0; y < h; ++y) std::memmove(dst.Row(dy + y) + dx, src.ConstRow(sy + y) + sx, n);
}

void CopyRect8Keyed(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h,
                    std::uint8_t key) {
    for (int y = 0; y < h; ++y) {
        std::uint8_t* d = dst.Row(dy + y) + dx;
        const std::uint8_t* s = src.ConstRow(sy + y) + sx;
        for (int x = 0; x < w; ++x) {
            std::uint8_t v = s[x];
            if (v != key) d[x] = v;
        }
    }
}

}  // namespace win::gdi
