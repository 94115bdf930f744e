// Fuzz target: the frame-RLE decoders, the RLE8 expander and the DIB rectangle copy, with
// output buffers of exactly the stated size. The first byte picks the routine, the next few
// give the sizes, the rest is the data.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphics/VQPixelRoutines.h"

namespace {

// Past the end U8 gives 0 and pos stops at size, so short inputs still yield every parameter and
// RestSize never goes negative.
struct Reader {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos = 0;
    std::uint8_t U8() { return pos < size ? data[pos++] : 0; }
    std::uint16_t U16() {
        // The high byte is read in its own statement because the operands of | have no fixed order
        // of evaluation.
        const std::uint16_t hi = U8();
        return static_cast<std::uint16_t>((hi << 8) | U8());
    }
    const std::uint8_t* Rest() const { return data + pos; }
    std::int32_t RestSize() const { return static_cast<std::int32_t>(size - pos); }
};

win::BITMAPINFOHEADER Header(int width, int height) {
    win::BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    return h;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Six bytes cover the pick and the size fields of every case; the rectangles of the last case
    // may still run out and read as zeros.
    if (size < 6) return 0;
    Reader r{data, size};
    const std::uint8_t pick = r.U8();
    switch (pick % 6) {
    case 0:
    case 1:
    case 2:
    case 3: {
        // Gives 0 to 8192, so an empty output is tried too; 0x2001 wraps to 0.
        const std::int32_t outLength = r.U16() % 8193;
        const std::uint16_t rowWidth = static_cast<std::uint16_t>(r.U8() % 64);
        const std::uint8_t key = r.U8();
        std::vector<std::uint8_t> out(static_cast<std::size_t>(outLength));
        // A copy of exactly the remaining length, so a read past the data also leaves the
        // allocation.
        const std::vector<std::uint8_t> src(r.Rest(), r.Rest() + r.RestSize());
        const std::int32_t n = static_cast<std::int32_t>(src.size());
        // Taken modulo 4, not 6, so the routine can differ from the outer case: pick 6 enters at
        // case 0 but runs RleDecodeTransparent.
        switch (pick % 4) {
        case 0: RleDecode(src.data(), n, outLength, out.data()); break;
        case 1: RleDecodeRows(src.data(), n, outLength, out.data(), rowWidth); break;
        case 2: RleDecodeTransparent(src.data(), n, outLength, out.data(), key); break;
        default: RleDecodeRowsTransparent(src.data(), n, outLength, out.data(), rowWidth, key); break;
        }
        break;
    }
    case 4: {
        const int width = r.U8() % 80;
        int height = r.U8() % 80;
        const std::uint8_t flags = r.U8();
        if (flags & 1) height = -height;
        const win::BITMAPINFOHEADER h = Header(width, height);
        // Rows are padded to a multiple of 4 bytes: width 5 takes 8.
        const std::int32_t stride = (width + 3) & ~3;
        // The buffer may be smaller than the picture.
        std::int32_t bytes = stride * (height < 0 ? -height : height);
        // A 5 by 3 picture drops from 24 bytes to 12, ending inside its second row; the expander
        // is given this reduced size.
        if (flags & 2) bytes /= 2;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(bytes));
        const std::vector<std::uint8_t> src(r.Rest(), r.Rest() + r.RestSize());
        Rle8Expand(&h, out.data(), src.data(), bytes, static_cast<std::int16_t>((flags >> 2) & 1),
                   static_cast<std::int32_t>(src.size()));
        break;
    }
    default: {
        const int sw = 1 + r.U8() % 40, sh = 1 + r.U8() % 40, dw = 1 + r.U8() % 40, dh = 1 + r.U8() % 40;
        const std::uint8_t flags = r.U8();
        const win::BITMAPINFOHEADER sh8 = Header(sw, (flags & 1) ? -sh : sh);
        const win::BITMAPINFOHEADER dh8 = Header(dw, (flags & 2) ? -dh : dh);
        // The buffers are sized from the positive heights, as the sign goes only into the headers.
        // The different fills, 5 and 6, tell copied pixels from untouched ones.
        std::vector<std::uint8_t> src(static_cast<std::size_t>(((sw + 3) & ~3) * sh), 5);
        std::vector<std::uint8_t> dst(static_cast<std::size_t>(((dw + 3) & ~3) * dh), 6);
        auto coord = [&] { return static_cast<std::int16_t>(r.U16()); };
        // Braces fix the reading order from left to right. The values are signed 16-bit, so a
        // rectangle may be inverted, negative or far outside its bitmap.
        win::RECT s{coord(), coord(), coord(), coord()};
        win::RECT d{coord(), coord(), coord(), coord()};
        CopyDibRect(dst.data(), &dh8, d, src.data(), &sh8, s, static_cast<std::int16_t>((flags >> 2) & 1), 5);
        std::int16_t table[256];
        // The XOR is a one-to-one mapping within 0 to 255: 5 becomes 80 and 6 becomes 83.
        for (int i = 0; i < 256; ++i) table[i] = static_cast<std::int16_t>(i ^ 0x55);
        RemapDibRect(dst.data(), &dh8, d, table);
        break;
    }
    }
    return 0;
}
