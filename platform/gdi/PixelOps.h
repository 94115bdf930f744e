// Raster operations on 8-bit pixel values: the binary (pen) and ternary (blit) operation tables,
// and the row loops the blits use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/gdi/Surface.h"

namespace win::gdi {

// Binary raster operation (R2_*) of pen value p over destination d, bitwise on the values.
inline std::uint8_t Rop2(int rop, std::uint8_t p, std::uint8_t d) {
    unsigned t = static_cast<unsigned>(rop - 1);
    unsigned r = 0;
    if (t & 1) r |= ~p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 4) r |= p & ~d;
    if (t & 8) r |= p & d;
    return static_cast<std::uint8_t>(r);
}

// Ternary raster operation: `code` is the truth table (bits 16-23 of the ROP) over pattern p,
// source s and destination d.
inline std::uint8_t Rop3(std::uint8_t code, std::uint8_t p, std::uint8_t s, std::uint8_t d) {
    unsigned r = 0;
    for (int i = 0; i < 8; ++i) {
        if (!(code & (1u << i))) continue;
        unsigned m = ((i & 4) ? p : static_cast<std::uint8_t>(~p)) & ((i & 2) ? s : static_cast<std::uint8_t>(~s)) &
                     ((i & 1) ? d : static_cast<std::uint8_t>(~d));
        r |= m;
    }
    return static_cast<std::uint8_t>(r);
}

inline bool RopUsesSource(std::uint8_t code) { return ((code >> 2) & 0x33) != (code & 0x33); }
inline bool RopUsesPattern(std::uint8_t code) { return ((code >> 4) & 0x0F) != (code & 0x0F); }

// Copies a w by h block of 8-bit pixels between surfaces (rows counted from the top of each).
void CopyRect8(Surface& dst, int dx, int dy, const Surface& src, int sx, int sy, int w, int h);

// Copies n bytes, leaving the destination's byte alone wherever the source holds `key`: the
// one keyed copy of transparent drawing. The two ranges must not overlap.
void CopyBytesKeyed(std::uint8_t* dest, const std::uint8_t* source, std::size_t n, std::uint8_t key);

}  // namespace win::gdi
