/*
 * Unpacks run-length data, copies and recolours blocks of 8-bit pixels and moves a dissolve on by
 * one step. The four RleDecode functions are instances of one template, DecodeFrame, which reads
 * the codes while a FrameOutput places the pixels and tracks rows, pads and key. Rle8Expand has
 * its own loop, since its codes can also move the position about the picture. CopyDibRect clips
 * two rectangles, turns picture rows into memory rows through Geometry and MemRow, and hands the
 * block to CopyRows or CopyRowsTransparent. Nothing is kept between calls: the dissolve's register
 * travels through DissolveStep's argument and result.
 */
#include "graphics/VQPixelRoutines.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/PixelOps.h"

namespace {

// Output of the frame decoders: a cursor over dest[0, outLength) that knows the rows and the
// key. Writes past the end are dropped.
template <bool kRows, bool kKey>
struct FrameOutput {
    std::uint8_t* dest;
    std::int64_t outLength;
    std::int32_t rowWidth;
    std::uint8_t key;
    std::int64_t pos = 0;
    std::int32_t left = 0;  // pixels left in the current row

    // Cuts the run to the room left but does not move pos. The callers advance pos by the uncut
    // count, so an overrun shows as pos beyond outLength.
    void Put(std::int64_t at, const std::uint8_t* bytes, std::int64_t n) {
        if (at >= outLength || n <= 0) return;
        n = std::min(n, outLength - at);
        if constexpr (kKey) {
            for (std::int64_t i = 0; i < n; ++i)
                if (bytes[i] != key) dest[at + i] = bytes[i];
        } else {
            std::memcpy(dest + at, bytes, static_cast<std::size_t>(n));
        }
    }
    void Fill(std::int64_t at, std::uint8_t v, std::int64_t n) {
        if (at >= outLength || n <= 0) return;
        if (kKey && v == key) return;
        n = std::min(n, outLength - at);
        std::memset(dest + at, v, static_cast<std::size_t>(n));
    }
    // Steps over the two pad bytes once the row has no pixels left, and starts the count of the
    // next row. It has to run after each piece, since a left of 0 would make the next piece 0
    // long.
    void EndRowIfFull(bool fillPads, std::uint8_t v) {
        if (!kRows || left != 0) return;
        if (fillPads) Fill(pos, v, 2);
        pos += 2;
        left = rowWidth;
    }

    // Both answer false when the output ran out before the code was placed.
    bool Literal(const std::uint8_t* bytes, std::int64_t n) {
        if constexpr (!kRows) {
            Put(pos, bytes, n);
            pos += n;
            return pos <= outLength;
        } else {
            while (n > 0 && pos < outLength) {
                const std::int64_t k = std::min<std::int64_t>(n, left);
                Put(pos, bytes, k);
                pos += k;
                bytes += k;
                n -= k;
                left -= static_cast<std::int32_t>(k);
                EndRowIfFull(false, 0);
            }
            return n == 0;
        }
    }

    // The odd byte of a repeat goes as a literal; the pairs after it carry the value over the
    // pad bytes at a row end.
    bool Repeat(std::uint8_t v, std::int64_t n) {
        if constexpr (!kRows) {
            Fill(pos, v, n);
            pos += n;
            return pos <= outLength;
        } else {
            // A repeat of 5 at the start of a 4-pixel row places 1 byte, then 3 and both pads,
            // then 1 in the next row; the pads are not taken from the count.
            if (n & 1) {
                if (!Literal(&v, 1)) return false;
                --n;
            }
            while (n > 0 && pos < outLength) {
                const std::int64_t k = std::min<std::int64_t>(n, left);
                Fill(pos, v, k);
                pos += k;
                n -= k;
                left -= static_cast<std::int32_t>(k);
                EndRowIfFull(true, v);
            }
            return n == 0;
        }
    }
};

// Both switches are fixed at compile time, so the plain variants carry no row or key work. Source
// bytes left over once the output is full are not looked at.
template <bool kRows, bool kKey>
std::int16_t DecodeFrame(const std::uint8_t* source, std::int32_t sourceLength, std::int32_t outLength,
                         std::uint8_t* dest, std::uint16_t rowWidth, std::uint8_t key) {
    // An empty output counts as filled, whatever the source; a negative length fails.
    if (outLength <= 0) return outLength == 0 ? 1 : 0;
    if (!source || !dest || sourceLength <= 0) return 0;
    if (kRows && rowWidth == 0) return 0;
    FrameOutput<kRows, kKey> out{dest, outLength, rowWidth, key};
    out.left = rowWidth;
    std::int32_t sp = 0;
    while (out.pos < outLength) {
        if (sp >= sourceLength) return 0;
        const std::uint8_t c = source[sp++];
        if (c & 0x80) {
            std::int32_t n = c & 0x7F;
            if (n == 0) return 0;
            // A literal cut off by the end of the source still delivers the bytes there are before
            // the call fails, so dest may be partly written when the answer is 0.
            const bool shortData = n > sourceLength - sp;
            if (shortData) n = sourceLength - sp;
            const bool placed = out.Literal(source + sp, n);
            sp += n;
            if (shortData || !placed) return 0;
        } else {
            if (c == 0 || sp >= sourceLength) return 0;
            if (!out.Repeat(source[sp++], c)) return 0;
        }
    }
    // In row mode the last pads can carry pos past the end: two 4-pixel rows need an outLength of
    // 12, while 10 would finish at 12 and answer 0.
    return out.pos == outLength ? 1 : 0;
}

}  // namespace

std::int16_t RleDecode(const std::uint8_t* source, std::int32_t sourceLength, std::int32_t outLength,
                       std::uint8_t* dest) {
    return DecodeFrame<false, false>(source, sourceLength, outLength, dest, 0, 0);
}

std::int16_t RleDecodeRows(const std::uint8_t* source, std::int32_t sourceLength, std::int32_t outLength,
                           std::uint8_t* dest, std::uint16_t rowWidth) {
    return DecodeFrame<true, false>(source, sourceLength, outLength, dest, rowWidth, 0);
}

std::int16_t RleDecodeTransparent(const std::uint8_t* source, std::int32_t sourceLength, std::int32_t outLength,
                                  std::uint8_t* dest, std::uint8_t key) {
    return DecodeFrame<false, true>(source, sourceLength, outLength, dest, 0, key);
}

std::int16_t RleDecodeRowsTransparent(const std::uint8_t* source, std::int32_t sourceLength,
                                      std::int32_t outLength, std::uint8_t* dest, std::uint16_t rowWidth,
                                      std::uint8_t key) {
    return DecodeFrame<true, true>(source, sourceLength, outLength, dest, rowWidth, key);
}

std::int16_t Rle8Expand(const win::BITMAPINFOHEADER* header, std::uint8_t* dest, const std::uint8_t* source,
                        std::int32_t size, std::int16_t topDown, std::int32_t sourceLength) {
    if (!header || !dest || !source || size <= 0 || sourceLength <= 0) return 0;
    if (header->biWidth <= 0 || header->biWidth > 0x7FFFFFF0) return 0;
    const std::int64_t width = header->biWidth;
    const std::int64_t stride = (width + 3) & ~static_cast<std::int64_t>(3);
    const std::int64_t height = std::llabs(static_cast<long long>(header->biHeight));
    // The buffer bounds the rows as well as the header does, and only whole rows count: 100 bytes
    // at a stride of 12 hold 8.
    const std::int64_t rows = std::min<std::int64_t>(height, size / stride);
    if (rows <= 0) return 0;
    // k counts picture rows from the bottom; x is the column (it only grows within a row).
    std::int64_t k = 0;
    std::int64_t x = 0;
    // The part of a run of n pixels at (x, k) that lies inside the picture.
    auto target = [&](std::int64_t n, std::int64_t& inside) -> std::uint8_t* {
        // A run is cut at the right edge, not wrapped: 10 pixels at x 95 in a width of 100 write
        // 5, and x still moves on by 10.
        inside = (k < rows && x < width) ? std::min(n, width - x) : 0;
        if (inside <= 0) return nullptr;
        const std::int64_t memRow = topDown ? rows - 1 - k : k;
        return dest + memRow * stride + x;
    };
    std::int32_t sp = 0;
    while (sourceLength - sp >= 2) {
        const std::uint8_t n = source[sp];
        const std::uint8_t v = source[sp + 1];
        sp += 2;
        std::int64_t inside = 0;
        if (n > 0) {
            if (std::uint8_t* p = target(n, inside)) std::memset(p, v, static_cast<std::size_t>(inside));
            x += n;
            continue;
        }
        switch (v) {
        case 0:
            x = 0;
            ++k;
            break;
        case 1: return 1;
        // Moves right by the first byte and up by the second. Neither can go back, and the pixels
        // skipped keep what dest held.
        case 2:
            if (sourceLength - sp < 2) return 0;
            x += source[sp];
            k += source[sp + 1];
            sp += 2;
            break;
        default: {
            const std::int32_t count = v;
            const std::int32_t avail = std::min(count, sourceLength - sp);
            if (std::uint8_t* p = target(avail, inside)) std::memcpy(p, source + sp, static_cast<std::size_t>(inside));
            x += count;
            if (avail < count) return 0;
            // Literal runs are padded to an even length, so 3 pixels take 4 bytes. If the final
            // pad is missing, sp ends one past the source, the difference becomes -1 and the loop
            // stops.
            sp += count + (count & 1);
            break;
        }
        }
    }
    return 0;
}

void CopyRows(std::uint8_t* dest, std::int32_t destStride, const std::uint8_t* source, std::int32_t sourceStride,
              std::int32_t width, std::int32_t rows, std::int16_t flip) {
    if (width <= 0 || rows <= 0 || !dest || !source) return;
    std::ptrdiff_t step = destStride;
    // With 3 rows and a stride of 8, dest starts 16 bytes on and moves by -8, which reverses the
    // row order.
    if (flip) {
        dest += static_cast<std::ptrdiff_t>(destStride) * (rows - 1);
        step = -step;
    }
    for (std::int32_t r = 0; r < rows; ++r) {
        std::memcpy(dest, source, static_cast<std::size_t>(width));
        dest += step;
        source += sourceStride;
    }
}

void CopyRowsTransparent(std::uint8_t* dest, std::int32_t destStride, const std::uint8_t* source,
                         std::int32_t sourceStride, std::int32_t width, std::int32_t rows, std::int16_t flip,
                         std::uint8_t key) {
    if (width <= 0 || rows <= 0 || !dest || !source) return;
    std::ptrdiff_t step = destStride;
    if (flip) {
        dest += static_cast<std::ptrdiff_t>(destStride) * (rows - 1);
        step = -step;
    }
    for (std::int32_t r = 0; r < rows; ++r) {
        win::gdi::CopyBytesKeyed(dest, source, static_cast<std::size_t>(width), key);
        dest += step;
        source += sourceStride;
    }
}

namespace {

struct DibGeometry {
    std::int64_t width = 0;
    std::int64_t height = 0;
    std::int64_t stride = 0;
    bool topDown = false;
};

// Accepts only an 8-bit header with a positive width and a height other than 0; on false g is left
// as it was.
bool Geometry(const win::BITMAPINFOHEADER* h, DibGeometry& g) {
    if (!h || h->biBitCount != 8 || h->biWidth <= 0 || h->biHeight == 0) return false;
    g.width = h->biWidth;
    g.height = std::llabs(static_cast<long long>(h->biHeight));
    // A width of 5 gives 40 bits, rounded up to two 32-bit units, or 8 bytes.
    g.stride = ((g.width * 8 + 31) / 32) * 4;
    g.topDown = h->biHeight < 0;
    return true;
}

// Memory row of picture row y (counted from the top).
std::int64_t MemRow(const DibGeometry& g, std::int64_t y) { return g.topDown ? y : g.height - 1 - y; }

}  // namespace

std::int16_t CopyDibRect(std::uint8_t* destBits, const win::BITMAPINFOHEADER* destHeader, const win::RECT& destRect,
                         const std::uint8_t* srcBits, const win::BITMAPINFOHEADER* srcHeader,
                         const win::RECT& srcRect, std::int16_t mode, std::uint8_t key) {
    if (!destBits || !destHeader || !srcBits || !srcHeader) return 0;
    const std::int64_t sw = static_cast<std::int64_t>(srcRect.right) - srcRect.left;
    const std::int64_t shh = static_cast<std::int64_t>(srcRect.bottom) - srcRect.top;
    const std::int64_t dw = static_cast<std::int64_t>(destRect.right) - destRect.left;
    const std::int64_t dh = static_cast<std::int64_t>(destRect.bottom) - destRect.top;
    if (sw <= 0 || shh <= 0 || dw <= 0 || dh <= 0) return 1;
    DibGeometry sg, dg;
    if (!Geometry(srcHeader, sg) || !Geometry(destHeader, dg)) return 0;
    // Both rectangles start at their top-left corners and run for the smaller size; then the
    // block is cut to what lies inside both bitmaps.
    std::int64_t w = std::min(sw, dw);
    std::int64_t h = std::min(shh, dh);
    std::int64_t sx = srcRect.left, sy = srcRect.top, dx = destRect.left, dy = destRect.top;
    // Both rectangles lose the same amount, so that their pixels stay paired. With sx -3, dx 5 and
    // w 10 the cut is 3, leaving sx 0, dx 8 and w 7.
    const std::int64_t cutLeft = std::max<std::int64_t>({0, -sx, -dx});
    const std::int64_t cutTop = std::max<std::int64_t>({0, -sy, -dy});
    sx += cutLeft;
    dx += cutLeft;
    w -= cutLeft;
    sy += cutTop;
    dy += cutTop;
    h -= cutTop;
    w = std::min({w, sg.width - sx, dg.width - dx});
    h = std::min({h, sg.height - sy, dg.height - dy});
    if (w <= 0 || h <= 0) return 1;
    if (mode != 0 && mode != 1) return 1;
    // Start of each block at its lowest memory row; source rows advance through memory.
    const std::int64_t srcRow0 = sg.topDown ? sy : MemRow(sg, sy + h - 1);
    // In a bottom-up bitmap the block's lowest picture row comes first in memory: height 10, dy 2
    // and h 3 give picture row 4, which is memory row 5.
    const std::int64_t dstRow0 = dg.topDown ? dy : MemRow(dg, dy + h - 1);
    // When just one of the bitmaps is top-down, their rows run opposite ways in memory and the
    // destination has to be walked backwards.
    const std::int16_t flip = sg.topDown != dg.topDown ? 1 : 0;
    const std::uint8_t* s = srcBits + srcRow0 * sg.stride + sx;
    std::uint8_t* d = destBits + dstRow0 * dg.stride + dx;
    if (mode == 0) {
        CopyRows(d, static_cast<std::int32_t>(dg.stride), s, static_cast<std::int32_t>(sg.stride),
                 static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), flip);
    } else {
        CopyRowsTransparent(d, static_cast<std::int32_t>(dg.stride), s, static_cast<std::int32_t>(sg.stride),
                            static_cast<std::int32_t>(w), static_cast<std::int32_t>(h), flip, key);
    }
    return 1;
}

std::int16_t RemapDibRect(std::uint8_t* bits, const win::BITMAPINFOHEADER* header, const win::RECT& rect,
                          const std::int16_t* table) {
    DibGeometry g;
    if (!bits || !table || !Geometry(header, g)) return 0;
    const std::int64_t left = std::max<std::int64_t>(0, rect.left);
    const std::int64_t top = std::max<std::int64_t>(0, rect.top);
    const std::int64_t right = std::min<std::int64_t>(g.width, rect.right);
    const std::int64_t bottom = std::min<std::int64_t>(g.height, rect.bottom);
    for (std::int64_t y = top; y < bottom; ++y) {
        std::uint8_t* row = bits + MemRow(g, y) * g.stride;
        for (std::int64_t x = left; x < right; ++x) row[x] = static_cast<std::uint8_t>(table[row[x]] & 0xFF);
    }
    return 1;
}

// The register moves before each copy, so a step that resumes from the returned state does not
// repeat its last pixel. With taps 6 and state 1 the positions run 6, 3, 7, 5, 4, 2, 1: each of 1
// to 7 once.
std::uint32_t DissolveStep(const std::uint8_t* source, std::uint8_t* dest, std::uint32_t lastPosition,
                           std::uint32_t state, std::uint32_t taps, std::int32_t count, std::int32_t width) {
    (void)width;  // row and column join back to the same position
    // 0 is a dead state: shifting and tapping can never leave it.
    if (!source || !dest || state == 0) return 0;
    // A register that never returns to 1 (taps without their top bit) still ends: no cycle
    // within its bit width is longer than the number of values it can hold.
    std::uint32_t span = std::max(state, taps);
    // Ends up as twice the number of values the bits can hold: taps 6 and state 1 need 3 bits, so
    // the limit is 16.
    std::uint64_t limit = 2;
    while (span) {
        limit <<= 1;
        span >>= 1;
    }
    for (std::uint64_t n = 0; n < limit; ++n) {
        const bool out = state & 1u;
        state >>= 1;
        if (out) state ^= taps;
        if (state == 0) return 0;
        // Positions beyond lastPosition are passed over without using up count, so a step may
        // shift the register more often than it copies.
        if (state <= lastPosition) {
            dest[state] = source[state];
            if (--count == 0) break;
        }
        if (state == 1) break;
    }
    return state;
}
