#include "platform/gdi/PixelOps.h"

namespace win::gdi {

namespace {

// Whole rows that lie back to back in both surfaces, in the same order.
bool Contiguous(const Surface& dst, int dx, const Surface& src, int sx, int w) {
    return dx == 0 && sx == 0 && w * dst.BitsPerPixel() == dst.Stride() * 8 && dst.Stride() == src.Stride() &&
           dst.TopDown() == src.TopDown();
}

}  // namespace

void CopyRect8(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h) {
    if (w <= 0 || h <= 0) return;
    if (Contiguous(dst, dx, src, sx, w)) {
        // One block: the first row in memory is the top row for top-down surfaces, else the bottom.
        int firstDst = dst.TopDown() ? dy : dy + h - 1;
        int firstSrc = src.TopDown() ? sy : sy + h - 1;
        std::memmove(dst.Row(firstDst), src.ConstRow(firstSrc), static_cast<std::size_t>(dst.Stride()) * static_cast<std::size_t>(h));
        return;
    }
    auto n = static_cast<std::size_t>(w);
    for (int y = 0; y < h; ++y) std::memmove(dst.Row(dy + y) + dx, src.ConstRow(sy + y) + sx, n);
}

void CopyRect8Keyed(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h,
                    std::uint8_t key) {
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
    const std::uint64_t keys = 0x0101010101010101ULL * key;
    for (int y = 0; y < h; ++y) {
        std::uint8_t* d = dst.Row(dy + y) + dx;
        const std::uint8_t* s = src.ConstRow(sy + y) + sx;
        int x = 0;
        // Eight pixels at a time: bytes equal to the key keep the destination.
        for (; x + 8 <= w; x += 8) {
            std::uint64_t v, old;
            std::memcpy(&v, s + x, 8);
            std::memcpy(&old, d + x, 8);
            std::uint64_t diff = v ^ keys;
            std::uint64_t zero = ~(((diff & kLow7) + kLow7) | diff | kLow7);  // 0x80 where diff's byte is 0
            std::uint64_t keep = (zero >> 7) * 0xFF;
            std::uint64_t out = (old & keep) | (v & ~keep);
            std::memcpy(d + x, &out, 8);
        }
        for (; x < w; ++x)
            if (s[x] != key) d[x] = s[x];
    }
}

}  // namespace win::gdi
