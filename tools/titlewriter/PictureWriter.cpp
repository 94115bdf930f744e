/*
 * Turns a palette-indexed picture, one byte per pixel with the top row first, into the complete
 * bytes of a BMP or PNG file. BmpBytes builds the pixel data before the header, because the header
 * states its size, and can pack rows through EncodeRow. PngBytes leaves the encoding to libpng,
 * which hands its output to AppendToVector. The palette is passed separately and may come from
 * ReadPaletteFile, which reports failure as an empty list.
 */
#include "tools/titlewriter/PictureWriter.h"

#include <png.h>

#include <algorithm>
#include <fstream>
#include <iterator>

namespace titlewriter {

namespace {

// Low byte first, as BMP needs and the reverse of ByteWriter: 0x0436 is stored as 36 04.
void Le16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void Le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}

// One bottom-up row as RLE8 runs of up to 255 equal pixels, closed by an end of line.
void EncodeRow(std::vector<std::uint8_t>& out, const std::uint8_t* row, int width) {
    for (int x = 0; x < width;) {
        // A run holds at least the current pixel, so x always advances and the count is never 0,
        // which RLE8 reserves for escapes. 300 equal pixels become runs of 255 and 45.
        int n = 1;
        while (x + n < width && n < 255 && row[x + n] == row[x]) ++n;
        out.push_back(static_cast<std::uint8_t>(n));
        out.push_back(row[x]);
        x += n;
    }
    out.push_back(0);
    out.push_back(0);
}

// libpng calls this with each piece of output; the I/O pointer is the vector given to
// png_set_write_fn.
void AppendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

}  // namespace

// Right and bottom are exclusive, and the rectangle is clipped to the picture: left -2 and right 3
// fill columns 0 to 2. An inverted rectangle fills nothing.
void Picture::Fill(int left, int top, int right, int bottom, std::uint8_t index) {
    for (int y = std::max(0, top); y < std::min(height, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(width, right); ++x) At(x, y) = index;
}

// The count sits in bytes 2 and 3, low byte first, and four-byte entries start at byte 4, the
// fourth byte of each being ignored. A count of 2 therefore needs 12 bytes. A file that can't be
// opened, is too short, or has a count of 0 or over 256 gives an empty list.
std::vector<Rgb> ReadPaletteFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Rgb> colours;
    if (bytes.size() < 4) return colours;
    const std::size_t count = bytes[2] | (bytes[3] << 8);
    if (count == 0 || count > 256 || bytes.size() < 4 + 4 * count) return colours;
    for (std::size_t i = 0; i < count; ++i) colours.push_back(Rgb{bytes[4 + 4 * i], bytes[5 + 4 * i], bytes[6 + 4 * i]});
    return colours;
}

std::vector<std::uint8_t> BmpBytes(const Picture& picture, const std::vector<Rgb>& palette, bool rle8) {
    // Uncompressed BMP rows are padded to a multiple of four bytes: a width of 5 gives a stride of
    // 8, so three zeros follow each row. RLE8 rows don't use it.
    const int stride = (picture.width + 3) & ~3;
    std::vector<std::uint8_t> bits;
    // A positive height in the header means bottom-up rows, so the last row is written first.
    for (int y = picture.height - 1; y >= 0; --y) {
        const std::uint8_t* row = picture.pixels.data() + static_cast<std::size_t>(y * picture.width);
        if (rle8) {
            EncodeRow(bits, row, picture.width);
        } else {
            bits.insert(bits.end(), row, row + picture.width);
            bits.resize(bits.size() + static_cast<std::size_t>(stride - picture.width), 0);
        }
    }
    if (rle8) {
        bits.push_back(0);
        bits.push_back(1);  // end of bitmap
    }
    const auto colours = static_cast<std::uint32_t>(palette.size());
    // Pixel data starts after the 14-byte file header, the 40-byte info header and the palette:
    // 1078 for 256 colours.
    const std::uint32_t offset = 14 + 40 + 4 * colours;
    std::vector<std::uint8_t> out{'B', 'M'};
    Le32(out, offset + static_cast<std::uint32_t>(bits.size()));
    Le32(out, 0);
    Le32(out, offset);
    Le32(out, 40);
    Le32(out, static_cast<std::uint32_t>(picture.width));
    Le32(out, static_cast<std::uint32_t>(picture.height));
    Le16(out, 1);
    Le16(out, 8);
    Le32(out, rle8 ? 1 : 0);
    Le32(out, static_cast<std::uint32_t>(bits.size()));
    Le32(out, 2835);
    Le32(out, 2835);
    Le32(out, colours);
    Le32(out, 0);
    for (const Rgb& c : palette) {
        // BMP palette entries are blue, green, red and a zero byte, so the stored order is
        // reversed.
        out.push_back(c[2]);
        out.push_back(c[1]);
        out.push_back(c[0]);
        out.push_back(0);
    }
    out.insert(out.end(), bits.begin(), bits.end());
    return out;
}

std::vector<std::uint8_t> PngBytes(const Picture& picture, const std::vector<Rgb>& palette) {
    std::vector<std::uint8_t> out;
    std::vector<png_color> colours;
    for (const Rgb& c : palette) colours.push_back(png_color{c[0], c[1], c[2]});
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (png == nullptr) return out;
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back to this point, so a failure in any later call lands in
    // this branch. The info test must come first. Returning a new empty vector drops whatever was
    // already written to `out`.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info != nullptr ? &info : nullptr);
        return {};
    }
    // Must precede png_write_info, the first call that produces output.
    png_set_write_fn(png, &out, AppendToVector, nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, const_cast<png_bytep>(picture.pixels.data() + static_cast<std::size_t>(y * picture.width)));
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return out;
}

}  // namespace titlewriter
