// A pixel surface of 1 or 8 bits per pixel in DIB layout (rows padded to the stride, top-down or
// bottom-up): the storage behind the screen, DIB sections and device bitmaps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/core/WinTypes.h"

namespace win::gdi {

// Releases a surface's pixel storage into a small cache of large blocks, so that the pictures
// and captures made and dropped at every page change do not fault in fresh pages each time.
struct SurfaceStorage {
    std::size_t bytes = 0;
    void operator()(std::uint8_t* p) const;
};

class Surface {
public:
    Surface() = default;
    // Zeroed storage of its own. False from Allocate when the size is unreasonable.
    bool Allocate(int width, int height, int bitsPerPixel, int stride, bool topDown);
    // A view over memory someone else keeps (a caller's DIB bits); never written through
    // unless `writable`.
    void View(const std::uint8_t* bits, int width, int height, int bitsPerPixel, int stride, bool topDown);

    // Rows padded to 32 bits, as DIBs are; device bitmaps use 16.
    static int DibStride(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 31) / 32) * 4; }
    static int WordStride(int width, int bitsPerPixel) { return ((width * bitsPerPixel + 15) / 16) * 2; }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Stride() const { return m_stride; }
    int BitsPerPixel() const { return m_bpp; }
    bool TopDown() const { return m_topDown; }
    bool Valid() const { return m_bits != nullptr; }
    std::size_t SizeBytes() const { return static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(m_height); }
    RECT Bounds() const { return RECT{0, 0, m_width, m_height}; }

    std::uint8_t* Bits() { return m_owned ? m_owned.get() : nullptr; }
    const std::uint8_t* ConstBits() const { return m_bits; }

    // Row y counted from the top of the picture.
    std::uint8_t* Row(int y) { return m_owned ? m_owned.get() + RowOffset(y) : nullptr; }
    const std::uint8_t* ConstRow(int y) const { return m_bits + RowOffset(y); }

    // Pixel access for any supported depth; callers keep (x, y) inside the surface.
    std::uint8_t Get(int x, int y) const {
        const std::uint8_t* row = ConstRow(y);
        switch (m_bpp) {
        case 8: return row[x];
        case 4: return static_cast<std::uint8_t>((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F);
        case 1: return static_cast<std::uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
        default: return 0;
        }
    }
    void Set(int x, int y, std::uint8_t v) {
        std::uint8_t* row = Row(y);
        if (!row) return;
        switch (m_bpp) {
        case 8: row[x] = v; break;
        case 4: {
            int shift = (x & 1) ? 0 : 4;
            row[x >> 1] = static_cast<std::uint8_t>((row[x >> 1] & ~(0x0F << shift)) | ((v & 0x0F) << shift));
            break;
        }
        case 1: {
            std::uint8_t bit = static_cast<std::uint8_t>(0x80 >> (x & 7));
            if (v & 1) row[x >> 3] |= bit;
            else row[x >> 3] &= static_cast<std::uint8_t>(~bit);
            break;
        }
        default: break;
        }
    }
    // 24-bit surfaces (only ever read): the pixel as 0x00RRGGBB.
    std::uint32_t GetRgb(int x, int y) const {
        const std::uint8_t* p = ConstRow(y) + x * 3;
        return (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[1]) << 8) | p[0];
    }

private:
    std::size_t RowOffset(int y) const {
        int memRow = m_topDown ? y : (m_height - 1 - y);
        return static_cast<std::size_t>(memRow) * static_cast<std::size_t>(m_stride);
    }

    std::unique_ptr<std::uint8_t[], SurfaceStorage> m_owned;
    const std::uint8_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_bpp = 8;
    int m_stride = 0;
    bool m_topDown = true;
};

}  // namespace win::gdi
