#include "graphics/VQPngReader.h"

#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQPictureSection.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"

namespace {

// Everything the libpng calls share. It lives in the caller's frame, so that nothing that
// needs destroying lives in a frame that an error jumps out of.
struct PngRead {
    png_structp png = nullptr;
    png_infop info = nullptr;
    win::HFILE file = win::HFILE_ERROR;
    // libpng asks for a few bytes at a time (chunk headers, checksums): the file is read in
    // large pieces through this buffer.
    std::unique_ptr<std::uint8_t[]> buffer;
    std::size_t at = 0;
    std::size_t end = 0;
    std::vector<png_bytep> rows;
    png_color colours[256] = {};  // libpng keeps a pointer to the palette it dithers to
    VQCDib dib;
};

void PngError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// libpng allocates the length a text or other chunk gives before reading it, so that 12 bytes
// of a file could ask for 2 GB (its own chunk limit does not cover them). No allocation of a
// picture within the size limits comes near 8 MB: larger ones fail, which libpng reports as
// an error of the file.
constexpr png_alloc_size_t kMaxAllocation = 8 << 20;

png_voidp PngAllocate(png_structp, png_alloc_size_t size) {
    return size <= kMaxAllocation ? std::malloc(size) : nullptr;
}
void PngRelease(png_structp, png_voidp p) { std::free(p); }
void PngWarning(png_structp, png_const_charp) {}

constexpr std::size_t kReadBuffer = 64 * 1024;

// Whole reads of `length` bytes; a file that ends first is a libpng error.
void PngReadData(png_structp png, png_bytep data, png_size_t length) {
    auto* r = static_cast<PngRead*>(png_get_io_ptr(png));
    while (length > 0) {
        if (r->at == r->end) {
            // Large requests (image data chunks) go straight to the caller's memory.
            const bool direct = length >= kReadBuffer;
            std::uint8_t* into = direct ? data : r->buffer.get();
            const std::size_t want = direct ? length : kReadBuffer;
            const win::UINT got = win::_lread(r->file, into, static_cast<win::UINT>(want));
            if (got == static_cast<win::UINT>(win::HFILE_ERROR) || got == 0) png_error(png, "short read");
            if (direct) {
                data += got;
                length -= got;
                continue;
            }
            r->at = 0;
            r->end = got;
        }
        const std::size_t n = std::min(length, r->end - r->at);
        std::memcpy(data, r->buffer.get() + r->at, n);
        r->at += n;
        data += n;
        length -= n;
    }
}

// The current palette as libpng colours (black where there is none).
void CurrentPaletteColours(png_color (&colours)[256]) {
    win::PALETTEENTRY entries[256] = {};
    if (win::HPALETTE palette = VQGraphicsPalette()) win::GetPaletteEntries(palette, 0, 256, entries);
    for (int i = 0; i < 256; ++i) colours[i] = {entries[i].peRed, entries[i].peGreen, entries[i].peBlue};
}

// The two parts of the read that libpng may leave by its error jump hold only plain values;
// the row table and the section are made between them.
int ReadPngHeader(PngRead& r) {
    if (setjmp(png_jmpbuf(r.png))) return kPngLibError;

    // A header asking for more than a picture may have is an error of libpng's own.
    png_set_user_limits(r.png, static_cast<png_uint_32>(kMaxPictureSide), static_cast<png_uint_32>(kMaxPictureSide));
    png_read_info(r.png, r.info);
    const png_byte colourType = png_get_color_type(r.png, r.info);
    const png_byte bitDepth = png_get_bit_depth(r.png, r.info);

    // Palette pictures keep their indices: dithering them to their own palette would change
    // nothing, so it is not asked for. True-colour pictures are dithered to the current
    // palette, whatever palette they suggest.
    if ((colourType & PNG_COLOR_MASK_COLOR) && colourType != PNG_COLOR_TYPE_PALETTE) {
        CurrentPaletteColours(r.colours);
        png_set_quantize(r.png, r.colours, 256, 256, nullptr, 1);
    }
    if (bitDepth == 16) png_set_strip_16(r.png);
    // One byte a pixel: packed pixels are spread out with their values unchanged, and the
    // alpha of grey pictures is dropped.
    if (bitDepth < 8) png_set_packing(r.png);
    if (colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_strip_alpha(r.png);
    png_set_interlace_handling(r.png);
    png_read_update_info(r.png, r.info);
    return 0;
}

int ReadPngRows(PngRead& r) {
    if (setjmp(png_jmpbuf(r.png))) return kPngLibError;
    png_read_image(r.png, r.rows.data());
    png_read_end(r.png, nullptr);
    return 0;
}

int ReadPng(PngRead& r) {
    if (const int result = ReadPngHeader(r)) return result;
    const png_uint_32 width = png_get_image_width(r.png, r.info);
    const png_uint_32 height = png_get_image_height(r.png, r.info);
    const std::size_t stride = (width + 3) & ~3u;
    // Rows wider than the section's (samples of more than a byte that no transform removed)
    // would overrun it.
    if (width == 0 || height == 0 || png_get_rowbytes(r.png, r.info) > stride) return kPngUnsupported;
    if (!VQPictureSizeAllowed(width, height)) return kPngLibError;

    std::uint8_t* bits = nullptr;
    r.dib = VQCreatePictureSection(static_cast<std::int16_t>(width),
                                   static_cast<std::int16_t>(-static_cast<int>(height)), &bits);
    if (r.dib.IsNull() || !bits) return kPngNoMemory;
    r.rows.resize(height);
    for (png_uint_32 i = 0; i < height; ++i) r.rows[i] = bits + i * stride;
    return ReadPngRows(r);
}

}  // namespace

int ReadPngFile(win::HFILE file, const char*, VQCDib& out) {
    out = VQCDib();
    PngRead r;
    r.file = file;
    r.buffer.reset(new (std::nothrow) std::uint8_t[kReadBuffer]);
    if (!r.buffer) return kPngNoMemory;
    r.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &r, PngError, PngWarning, nullptr, PngAllocate, PngRelease);
    if (!r.png) return kPngNoMemory;
    r.info = png_create_info_struct(r.png);
    if (!r.info) {
        png_destroy_read_struct(&r.png, nullptr, nullptr);
        return kPngNoMemory;
    }
    png_set_read_fn(r.png, &r, PngReadData);
    const int result = ReadPng(r);
    png_destroy_read_struct(&r.png, &r.info, nullptr);
    if (result == 0) {
        out = r.dib;
    } else if (!r.dib.IsNull()) {
        VQDeletePictureSection(r.dib);
    }
    return result;
}
