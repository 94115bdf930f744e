#include "platform/gdi/PixelOps.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

void CopyBytesKeyed(std::uint8_t* dest, const std::uint8_t* source, std::size_t n, std::uint8_t key) {
    std::size_t i = 0;
#if defined(__SSE2__)
    // 64 bytes at a time: blocks without the key are stored as they are; only the others read
    // the destination to blend it in. (Passing over blocks of nothing but the key costs more on
    // pictures with few of them than it saves.)
    const __m128i keys = _mm_set1_epi8(static_cast<char>(key));
    for (; i + 64 <= n; i += 64) {
        const std::uint8_t* s = source + i;
        std::uint8_t* d = dest + i;
        __m128i v[4], k[4];
        for (int j = 0; j < 4; ++j) {
            v[j] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * j));
            k[j] = _mm_cmpeq_epi8(v[j], keys);
        }
        const int hits = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(k[0], k[1]), _mm_or_si128(k[2], k[3])));
        if (hits == 0) {
            for (int j = 0; j < 4; ++j) _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * j), v[j]);
            continue;
        }
        for (int j = 0; j < 4; ++j) {
            const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + 16 * j));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 16 * j),
                             _mm_or_si128(_mm_and_si128(k[j], old), _mm_andnot_si128(k[j], v[j])));
        }
    }
#endif
    // Eight bytes at a time: a mask of the bytes that are not the key (exact, no borrow between
    // bytes), and a blend of source and destination through it.
    constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    const std::uint64_t keyWord = 0x0101010101010101ull * key;
    for (; i + 8 <= n; i += 8) {
        std::uint64_t w, d;
        std::memcpy(&w, source + i, 8);
        const std::uint64_t t = w ^ keyWord;
        const std::uint64_t notKey = (((t & kLow7) + kLow7) | t) & kHigh;
        if (notKey == 0) continue;
        if (notKey != kHigh) {
            const std::uint64_t m = (notKey >> 7) * 0xFF;
            std::memcpy(&d, dest + i, 8);
            w = (w & m) | (d & ~m);
        }
        std::memcpy(dest + i, &w, 8);
    }
    for (; i < n; ++i)
        if (source[i] != key) dest[i] = source[i];
}

}  // namespace win::gdi
