// PNG loading against libpng's own reading of files ImageMagick wrote, and on broken files.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "PictureFixture.h"
#include "support/WinGSuites.h"
#include "graphics/VQPngReader.h"
#include "platform/files/Files.h"

namespace pictest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The picture that Make writes for ImageMagick. The pattern and grey widths (41, 53 and 45) are
// not multiples of 4, so those pictures have padding at the end of each row, and 16 colours or
// levels still fit a 4-bit file.
enum class Source { Pattern16, Pattern200, Grey, Gradient };

// The last three fields are checked against what libpng finds in the file, so a case fails if
// ImageMagick chose another format than the one meant.
struct PngCase {
    const char* name;
    Source source;
    // Must end with the format name, since Make puts a colon and the output path straight after
    // it, as in "-interlace PNG PNG8:" and the path.
    const char* options;  // the output format and its settings for ImageMagick
    int colourType;       // what the file must turn out to be
    int bitDepth;
    bool interlaced;
};

void PrintTo(const PngCase& c, std::ostream* os) { *os << c.name; }

// What libpng itself delivers: palette indices and grey levels at one byte a pixel, or
// true colour dithered to `palette`; with the file's colour type, depth, interlace and palette.
struct LibpngImage {
    // The colour type starts at -1 because 0 is a real one (grey); a failed read then cannot match
    // any case.
    int width = 0, height = 0, colourType = -1, bitDepth = 0;
    bool interlaced = false;
    Bytes pixels;
    Bytes rgb;                            // the undithered colours of a true-colour file
    // Packed as 0xRRGGBB, the same form as RgbImage::At, so the two compare directly.
    std::vector<std::uint32_t> palette;   // the file's palette
};

// Reads the file with libpng's own transformations set up so that each kind comes out at one byte
// a pixel in tightly packed rows, the layout Pixels gives for a section. A failure is reported to
// the test and returns an empty image.
LibpngImage LibpngRead(const std::string& path, const png_color* dither) {
    LibpngImage out;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) {
        ADD_FAILURE() << "cannot open " << path;
        return out;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    png_color colours[256];
    // png_set_quantize takes a palette it may write to, and `dither` is const. The copy also has
    // to last until the reading is done.
    for (int i = 0; i < 256; ++i) colours[i] = dither[i];
    // libpng reports an error by jumping back here. `out` and `rows` are declared before this
    // point, so the jump does not skip over their construction or destruction. A fresh image is
    // returned instead of the half-filled one.
    if (setjmp(png_jmpbuf(png))) {
        ADD_FAILURE() << "libpng cannot read " << path;
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return LibpngImage{};
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.width = static_cast<int>(png_get_image_width(png, info));
    out.height = static_cast<int>(png_get_image_height(png, info));
    out.colourType = png_get_color_type(png, info);
    out.bitDepth = png_get_bit_depth(png, info);
    out.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    png_colorp plte = nullptr;
    int count = 0;
    if (png_get_PLTE(png, info, &plte, &count))
        for (int i = 0; i < count; ++i) out.palette.push_back((plte[i].red << 16) | (plte[i].green << 8) | plte[i].blue);
    // The palette type has the colour bit set too, so it must be ruled out by name; otherwise its
    // indices would be taken for colours to dither.
    const bool trueColour = (out.colourType & PNG_COLOR_MASK_COLOR) && out.colourType != PNG_COLOR_TYPE_PALETTE;
    // 256 colours out of 256 means no reduction: libpng only replaces each pixel with the index of
    // a nearby colour. That also drops the alpha of an RGBA file, leaving one byte a pixel.
    if (trueColour) png_set_quantize(png, colours, 256, 256, nullptr, 1);
    if (out.bitDepth == 16) png_set_strip_16(png);
    // Spreads the samples to a byte each without scaling them: a 4-bit grey of 8 stays 8 and does
    // not become 136.
    if (out.bitDepth < 8) png_set_packing(png);
    // With the alpha left in, each pixel would take two bytes and the rows would run past the
    // buffer sized below.
    if (out.colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_strip_alpha(png);
    png_set_interlace_handling(png);
    // Has to follow all the transformations above, since it fixes the row layout that
    // png_read_image then writes.
    png_read_update_info(png, info);
    out.pixels.assign(static_cast<std::size_t>(out.width) * out.height, 0);
    rows.resize(static_cast<std::size_t>(out.height));
    for (int y = 0; y < out.height; ++y) rows[static_cast<std::size_t>(y)] = &out.pixels[static_cast<std::size_t>(y) * out.width];
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    return out;
}

// Joins the two ways of reading a file: Make has ImageMagick write it, Load passes it to
// ReadPngFile, and m_Colours gives LibpngRead the same colours as the current palette.
class PngTest : public PictureTest {
protected:
    // The base must be set up first.
    void SetUp() override {
        PictureTest::SetUp();
        for (int i = 0; i < 256; ++i) {
            const win::PALETTEENTRY e = Colour(i);
            m_Colours[i] = png_color{e.peRed, e.peGreen, e.peBlue};
        }
    }

    // ImageMagick's file for the case; returns its path.
    std::string Make(Source source, const std::string& options, const std::string& name) {
        const std::string in = Path("source.ppm");
        switch (source) {
        case Source::Pattern16: WritePpm(in, MakePattern(41, 27, 16, 3)); break;
        case Source::Pattern200: WritePpm(in, MakePattern(53, 33, 200, 4)); break;
        case Source::Grey: {
            // Grey levels that every depth down to 4 bits holds exactly.
            RgbImage grey = MakePattern(45, 19, 16, 5);
            for (std::size_t i = 0; i < grey.rgb.size(); i += 3) {
                // Gives one of 16 levels, 0 to 255 in steps of 17. A sample of 200 becomes 8 * 17
                // = 136 (0x88), which is 8 in four bits and 0x8888 in sixteen.
                const std::uint8_t g = static_cast<std::uint8_t>((grey.rgb[i] % 16) * 17);
                grey.rgb[i] = grey.rgb[i + 1] = grey.rgb[i + 2] = g;
            }
            WritePpm(in, grey);
            break;
        }
        case Source::Gradient: WritePpm(in, MakeGradient(64, 48)); break;
        }
        const std::string out = Path(name);
        // The format name in front of the path decides what is written, not the extension. The
        // result is not looked at because Convert itself fails the test.
        Convert(in + " " + options + ":" + out);
        return out;
    }
    std::string Make(Source source, const std::string& options) { return Make(source, options, "made.png"); }

    // Our load of a file; the result code goes to `result`.
    VQCDib Load(const std::string& path, int* result = nullptr) {
        win::OFSTRUCT of{};
        const win::HFILE file = win::OpenFile(path.c_str(), &of, win::OF_READ);
        EXPECT_NE(file, win::HFILE_ERROR) << path;
        VQCDib dib;
        const int r = ReadPngFile(file, path.c_str(), dib);
        win::_lclose(file);
        if (result) *result = r;
        // Checked for every load in these tests: an error code must come with no picture.
        if (r != 0) {
            EXPECT_TRUE(dib.IsNull());
        }
        return Keep(dib);
    }

    // The current palette in libpng's form, index for index, so a loaded pixel can be looked up
    // here directly.
    png_color m_Colours[256];
};

// For tests that build their own files; the only parameter is the WinG switch.
class PngRead : public qz32test::BothWinG<PngTest> {};
QZ32_BOTH_WING(PngRead);

class PngAgainstLibpng : public qz32test::BothWinGWith<PngCase, PngTest> {};

// Reads one file both ways and compares index by index. The asserts on the file's kind come first,
// because equal pixels prove nothing about a kind the file does not have.
TEST_P(PngAgainstLibpng, SameIndicesAsLibpng) {
    const PngCase& c = TheCase();
    const std::string path = Make(c.source, c.options);
    const LibpngImage reference = LibpngRead(path, m_Colours);
    ASSERT_EQ(reference.colourType, c.colourType) << "the case does not cover the kind it names";
    ASSERT_EQ(reference.bitDepth, c.bitDepth);
    ASSERT_EQ(reference.interlaced, c.interlaced);

    int result = -1;
    const VQCDib dib = Load(path, &result);
    ASSERT_EQ(result, 0);
    ASSERT_FALSE(dib.IsNull());
    EXPECT_TRUE(dib.IsTopDown());
    EXPECT_EQ(dib.Width(), reference.width);
    EXPECT_EQ(dib.Height(), reference.height);
    const Bytes ours = Pixels(dib);
    EXPECT_EQ(ours, reference.pixels);
    // The unused bytes at the end of each row must be zero: a 41-pixel row is stored in 44 bytes
    // and has 3 of them.
    for (std::uint8_t pad : PadBytes(dib)) ASSERT_EQ(pad, 0);
}

// Between them the cases reach each adjustment in LibpngRead: dithering, 16-bit stripping,
// unpacking of 4-bit samples, alpha removal and interlacing.
QZ32_BOTH_WING_WITH(
    ImageMagickFiles, PngAgainstLibpng,
    ::testing::Values(
        PngCase{"Palette8", Source::Pattern200, "-define png:bit-depth=8 PNG8", PNG_COLOR_TYPE_PALETTE, 8, false},
        PngCase{"Palette4", Source::Pattern16, "-define png:bit-depth=4 -define png:color-type=3 PNG8",
                PNG_COLOR_TYPE_PALETTE, 4, false},
        PngCase{"PaletteInterlaced", Source::Pattern200, "-interlace PNG PNG8", PNG_COLOR_TYPE_PALETTE, 8, true},
        PngCase{"Grey8", Source::Grey, "-define png:color-type=0 -define png:bit-depth=8 PNG", PNG_COLOR_TYPE_GRAY, 8,
                false},
        PngCase{"Grey4", Source::Grey, "-define png:color-type=0 -define png:bit-depth=4 PNG", PNG_COLOR_TYPE_GRAY, 4,
                false},
        PngCase{"Grey16", Source::Grey, "-define png:color-type=0 -define png:bit-depth=16 -depth 16 PNG", PNG_COLOR_TYPE_GRAY, 16, false},
        PngCase{"GreyAlpha", Source::Grey, "-alpha set -define png:color-type=4 -define png:bit-depth=8 PNG",
                PNG_COLOR_TYPE_GRAY_ALPHA, 8, false},
        PngCase{"GreyAlpha16", Source::Grey, "-alpha set -define png:color-type=4 -define png:bit-depth=16 -depth 16 PNG",
                PNG_COLOR_TYPE_GRAY_ALPHA, 16, false},
        PngCase{"Rgb", Source::Gradient, "PNG24", PNG_COLOR_TYPE_RGB, 8, false},
        PngCase{"Rgba", Source::Gradient, "PNG32", PNG_COLOR_TYPE_RGB_ALPHA, 8, false},
        PngCase{"Rgb16", Source::Gradient, "PNG48", PNG_COLOR_TYPE_RGB, 16, false},
        PngCase{"Rgba16Interlaced", Source::Gradient, "-interlace PNG PNG64", PNG_COLOR_TYPE_RGB_ALPHA, 16, true}),
    [](const PngCase& c) { return c.name; });

// Does not rest on libpng's pixels: each loaded index is looked up in the file's own palette and
// must give back the source colour. A loader that renumbered the colours would fail here.
TEST_P(PngRead, PaletteIndicesAreTheFilesOwn) {
    // Size, colour count and seed must stay the same as for Pattern200 in Make, or the wrong
    // picture is compared.
    const RgbImage source = MakePattern(53, 33, 200, 4);
    const std::string path = Make(Source::Pattern200, "PNG8");
    const LibpngImage reference = LibpngRead(path, m_Colours);
    const VQCDib dib = Load(path);
    ASSERT_FALSE(dib.IsNull());
    const Bytes ours = Pixels(dib);
    int wrong = 0;
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x) {
            const std::uint8_t index = ours[static_cast<std::size_t>(y * source.width + x)];
            // The range is tested first, so an index beyond the file's palette counts as wrong and
            // is not used for the lookup.
            if (index >= reference.palette.size() || reference.palette[index] != source.At(x, y)) ++wrong;
        }
    EXPECT_EQ(wrong, 0);
}

TEST_P(PngRead, GreyLevelsBecomeTheIndices) {
    const Bytes ours4 = Pixels(Load(Make(Source::Grey, "-define png:color-type=0 -define png:bit-depth=4 PNG", "g4.png")));
    const Bytes ours8 = Pixels(Load(Make(Source::Grey, "-define png:color-type=0 -define png:bit-depth=8 PNG", "g8.png")));
    const Bytes oursAlpha =
        Pixels(Load(Make(Source::Grey, "-alpha set -define png:color-type=4 -define png:bit-depth=8 PNG", "ga.png")));
    // 45 x 19 is the size Make gives the grey picture. The sizes are settled before the loop
    // indexes both pictures.
    ASSERT_EQ(ours8.size(), 45u * 19u);
    ASSERT_EQ(ours4.size(), ours8.size());
    EXPECT_EQ(oursAlpha, ours8);
    // Four-bit samples keep their values (level / 17).
    for (std::size_t i = 0; i < ours8.size(); ++i) {
        // Without this the division would hide small errors: 137 / 17 is 8, just like 136 / 17.
        ASSERT_EQ(ours8[i] % 17, 0);
        ASSERT_EQ(ours4[i], ours8[i] / 17) << i;
    }
}

TEST_P(PngRead, TrueColourIsDitheredToNearbyPaletteColours) {
    const RgbImage source = MakeGradient(64, 48);
    const Bytes ours = Pixels(Load(Make(Source::Gradient, "PNG24")));
    // The loops below index 64 x 48 pixels, so a failed or short load must stop here.
    ASSERT_EQ(ours.size(), 64u * 48u);
    double worst = 0;
    for (int y = 0; y < source.height; ++y) {
        for (int x = 0; x < source.width; ++x) {
            const std::uint32_t rgb = source.At(x, y);
            auto distance = [rgb](const png_color& c) {
                const double dr = static_cast<int>((rgb >> 16) & 255) - c.red;
                const double dg = static_cast<int>((rgb >> 8) & 255) - c.green;
                const double db = static_cast<int>(rgb & 255) - c.blue;
                return std::sqrt(dr * dr + dg * dg + db * db);
            };
            double nearest = 1e9;
            for (const png_color& c : m_Colours) nearest = std::min(nearest, distance(c));
            const double chosen = distance(m_Colours[ours[static_cast<std::size_t>(y * source.width + x)]]);
            // Measures how much farther the chosen colour is than the nearest one, not its plain
            // distance, since the palette may have nothing close to a given pixel.
            worst = std::max(worst, chosen - nearest);
        }
    }
    // libpng picks by 5-bit cells: never more than a cell's diagonal away from the best.
    EXPECT_LT(worst, 2 * 8 * std::sqrt(3.0));
}

// The source has 8 bits a sample, so a 16-bit file repeats the byte (200 becomes 0xC8C8) and
// dropping the low half gives the same colour, hence the same index.
TEST_P(PngRead, SixteenBitAndInterlacedLoadLikeThePlainFile) {
    const Bytes plain = Pixels(Load(Make(Source::Gradient, "PNG24", "plain.png")));
    const Bytes deep = Pixels(Load(Make(Source::Gradient, "PNG48", "deep.png")));
    const Bytes interlaced = Pixels(Load(Make(Source::Gradient, "-interlace PNG PNG24", "interlaced.png")));
    // Three failed loads would all be empty and compare equal.
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(deep, plain);
    EXPECT_EQ(interlaced, plain);
}

// `damage` takes the bytes of a good file and returns the broken ones. It is a plain function
// pointer, so the lambdas given for it cannot capture anything.
struct BrokenCase {
    const char* name;
    Bytes (*damage)(const Bytes&);
};

void PrintTo(const BrokenCase& c, std::ostream* os) { *os << c.name; }

// The offset of the first IDAT chunk's data.
std::size_t IdatData(const Bytes& b) {
    // Starts after the 8-byte signature and steps from chunk to chunk: 12 bytes for length, type
    // and checksum plus the data. The 13-byte header chunk takes the offset from 8 to 33. Without
    // an IDAT the result is the size of the file.
    std::size_t p = 8;
    while (p + 8 <= b.size()) {
        const std::size_t length = (static_cast<std::size_t>(b[p]) << 24) | (b[p + 1] << 16) | (b[p + 2] << 8) | b[p + 3];
        if (std::memcmp(&b[p + 4], "IDAT", 4) == 0) return p + 8;
        p += 12 + length;
    }
    return b.size();
}

// The file with a chunk put in front of the first IDAT.
Bytes WithChunk(const Bytes& b, const char* type, const Bytes& data) {
    // Steps back over the length and the type to the start of the chunk. The file must have an
    // IDAT, or this lands 8 bytes before its end.
    const std::size_t at = IdatData(b) - 8;
    Bytes chunk;
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(data.size() >> shift));
    for (int i = 0; i < 4; ++i) chunk.push_back(static_cast<std::uint8_t>(type[i]));
    chunk.insert(chunk.end(), data.begin(), data.end());
    // Skips the 4 length bytes, which the checksum does not cover.
    const uLong crc = crc32(0, chunk.data() + 4, static_cast<uInt>(chunk.size() - 4));
    for (int shift = 24; shift >= 0; shift -= 8) chunk.push_back(static_cast<std::uint8_t>(crc >> shift));
    Bytes out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(at));
    out.insert(out.end(), chunk.begin(), chunk.end());
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(at), b.end());
    return out;
}

TEST_P(PngRead, TrueColourWithASuggestedPaletteIsStillDitheredToTheCurrentOne) {
    const std::string plain = Make(Source::Gradient, "PNG24");
    Bytes suggestion;
    // Sixteen reds from 0 to 240, three bytes an entry. In a true-colour PNG such a palette is
    // only a suggestion and has to stand before the image data.
    for (int i = 0; i < 16; ++i) suggestion.insert(suggestion.end(), {static_cast<std::uint8_t>(i * 16), 0, 0});
    const std::string path = Path("suggested.png");
    WriteBytes(path, WithChunk(ReadBytes(plain), "PLTE", suggestion));
    // Shows that libpng accepts the inserted chunk, so the comparison below really is of a file
    // with a palette.
    ASSERT_EQ(LibpngRead(path, m_Colours).palette.size(), 16u);
    int result = -1;
    const VQCDib dib = Load(path, &result);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Pixels(dib), Pixels(Load(plain)));
}

class PngBroken : public qz32test::BothWinGWith<BrokenCase, PngTest> {};

TEST_P(PngBroken, FailsWithoutAPicture) {
    const Bytes good = ReadBytes(Make(Source::Gradient, "PNG24"));
    const std::string path = Path("broken.png");
    WriteBytes(path, TheCase().damage(good));
    // Starts as success, so only a reported failure passes the test.
    int result = 0;
    const VQCDib dib = Load(path, &result);
    EXPECT_NE(result, 0);
    EXPECT_TRUE(dib.IsNull());
}

// HeaderOnly stops inside the header chunk, after the width. WithoutEnd drops the 12 bytes of the
// empty closing chunk: all the pixels are there, yet the load must fail, so the reader has to read
// on to the end of the file.
QZ32_BOTH_WING_WITH(
    BrokenFiles, PngBroken,
    ::testing::Values(
        BrokenCase{"NotPng", [](const Bytes& b) { Bytes o = b; o[1] = 'Q'; return o; }},
        BrokenCase{"Empty", [](const Bytes&) { return Bytes{}; }},
        BrokenCase{"HeaderOnly", [](const Bytes& b) { return Bytes(b.begin(), b.begin() + 20); }},
        BrokenCase{"CutInTheImageData",
                   [](const Bytes& b) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(IdatData(b) + 40)); }},
        BrokenCase{"DamagedImageData",
                   [](const Bytes& b) {
                       Bytes o = b;
                       // Starts 2 bytes in to leave the zlib header whole, so the damage falls on
                       // the compressed data. The chunk's length and checksum stay as they were.
                       for (std::size_t i = IdatData(b) + 2; i < IdatData(b) + 30; ++i) o[i] ^= 0x5A;
                       return o;
                   }},
        BrokenCase{"WithoutEnd", [](const Bytes& b) { return Bytes(b.begin(), b.end() - 12); }}),
    [](const BrokenCase& c) { return c.name; });

}  // namespace
}  // namespace pictest
