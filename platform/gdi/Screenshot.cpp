/*
 * Captures the screen as an indexed picture and moves such pictures to and from 8-bit palette PNG
 * files through libpng. Each stage that calls into libpng's reading or writing sits in a small
 * function with its own setjmp, so a libpng error comes back as false to a caller that still owns
 * the file, the buffers and the row pointers. Reading takes two stages over the same libpng
 * structures, header then rows, with the format check and the allocation between them.
 */
#include "platform/gdi/Screenshot.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/gdi/Display.h"

namespace win {

namespace {

// Closes the file on early returns; a successful write takes the file out of the pointer to see
// the result of closing.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// libpng reports through longjmp; the frames below hold only plain data.
bool WritePng(std::FILE* f, const IndexedPicture& p, const png_color* colours, const png_bytep* rows) {
    // With no error handlers given, libpng falls back to its default, which jumps to the buffer
    // set below.
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    // The jump point must be set before the calls that follow, as an error in any of them resumes
    // here with a nonzero value and the structures are then freed.
    if (!info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        return false;
    }
    png_init_io(png, f);
    png_set_IHDR(png, info, static_cast<png_uint_32>(p.width), static_cast<png_uint_32>(p.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours, 256);
    png_write_info(png, info);
    png_write_image(png, const_cast<png_bytepp>(rows));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The palette pointer refers to memory owned by the info structure, so the colours must be copied
// before that is destroyed.
struct ReadResult {
    png_uint_32 width = 0, height = 0;
    int depth = 0, colourType = 0;
    png_colorp palette = nullptr;
    int paletteCount = 0;
};

bool ReadHeader(png_structp png, png_infop info, std::FILE* f, ReadResult& r) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, f);
    png_read_info(png, info);
    png_get_IHDR(png, info, &r.width, &r.height, &r.depth, &r.colourType, nullptr, nullptr, nullptr);
    // Other colour types leave the palette null; ReadIndexedPng refuses them before it looks at
    // the colours.
    if (r.colourType == PNG_COLOR_TYPE_PALETTE) png_get_PLTE(png, info, &r.palette, &r.paletteCount);
    return true;
}

// The jump point set in ReadHeader died when that function returned, so this stage must set its
// own.
bool ReadRows(png_structp png, png_bytepp rows) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_image(png, rows);
    return true;
}

}  // namespace

IndexedPicture CaptureScreen() {
    IndexedPicture p;
    p.width = ScreenWidth();
    p.height = ScreenHeight();
    p.pixels = ScreenPixels();
    p.palette.resize(256);
    for (int i = 0; i < 256; ++i) {
        p.palette[static_cast<std::size_t>(i)] = HardwarePaletteEntry(i);
        // The picture carries colours only, without the flags of the hardware entries.
        p.palette[static_cast<std::size_t>(i)].peFlags = 0;
    }
    return p;
}

bool WriteIndexedPng(const std::string& path, const IndexedPicture& picture, std::string* error) {
    // The row pointers and the colour loop below rely on these exact sizes: a 640 by 480 picture
    // must hold 307200 bytes, or the rows would run past the buffer.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height) ||
        picture.palette.size() != 256) {
        SetError(error, "not a complete 8-bit picture");
        return false;
    }
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) {
        SetError(error, "cannot create " + path);
        return false;
    }
    png_color colours[256];
    for (int i = 0; i < 256; ++i)
        colours[i] = png_color{picture.palette[static_cast<std::size_t>(i)].peRed,
                               picture.palette[static_cast<std::size_t>(i)].peGreen,
                               picture.palette[static_cast<std::size_t>(i)].peBlue};
    std::vector<png_bytep> rows(static_cast<std::size_t>(picture.height));
    for (int y = 0; y < picture.height; ++y)
        rows[static_cast<std::size_t>(y)] = const_cast<png_bytep>(picture.pixels.data()) +
                                            static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width);
    if (!WritePng(f.get(), picture, colours, rows.data())) {
        SetError(error, "cannot write " + path);
        return false;
    }
    // Buffered data may reach the disk only on closing, so a full disk can first show here.
    // Releasing the pointer first prevents a second close.
    if (std::fclose(f.release()) != 0) {
        SetError(error, "cannot finish " + path);
        return false;
    }
    return true;
}

bool ReadIndexedPng(const std::string& path, IndexedPicture* picture, std::string* error) {
    if (!picture) return false;
    File f(std::fopen(path.c_str(), "rb"));
    if (!f) {
        SetError(error, "cannot open " + path);
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    ReadResult r;
    bool ok = info && ReadHeader(png, info, f.get(), r);
    // The side limit is tested before anything is allocated, so the pixels take at most 16384 *
    // 16384 = 268435456 bytes, and both sides fit an int.
    if (ok && (r.colourType != PNG_COLOR_TYPE_PALETTE || r.depth != 8 || r.width == 0 || r.height == 0 ||
               r.width > 16384 || r.height > 16384)) {
        SetError(error, path + " is not an 8-bit palette picture");
        ok = false;
    } else if (!ok) {
        SetError(error, path + " is not a readable PNG");
    }
    IndexedPicture out;
    if (ok) {
        out.width = static_cast<int>(r.width);
        out.height = static_cast<int>(r.height);
        // A file may define fewer colours: with 16 in the file, the other 240 entries stay zero.
        out.palette.assign(256, PALETTEENTRY{});
        for (int i = 0; i < r.paletteCount && i < 256; ++i)
            out.palette[static_cast<std::size_t>(i)] = PALETTEENTRY{r.palette[i].red, r.palette[i].green, r.palette[i].blue, 0};
        out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
        // The row list lives here and not in ReadRows, because a jump out of libpng would skip its
        // destructor there.
        std::vector<png_bytep> rows(r.height);
        for (png_uint_32 y = 0; y < r.height; ++y) rows[y] = out.pixels.data() + static_cast<std::size_t>(y) * r.width;
        ok = ReadRows(png, rows.data());
        if (!ok) SetError(error, path + " is damaged");
    }
    // Success and failure both pass through here, which is why the steps above record ok instead
    // of returning.
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    // The caller's picture is replaced only after a complete read; on failure it keeps its old
    // contents.
    if (ok) *picture = std::move(out);
    return ok;
}

}  // namespace win
