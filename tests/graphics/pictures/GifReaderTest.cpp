// The GIF reader against giflib on files ImageMagick wrote, and on damaged files.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>

#include "PictureFixture.h"
#include "support/WinGSuites.h"
#include "graphics/VQGifReader.h"
#include "graphics/VQPictureLoad.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"

#ifdef QZ32_HAVE_GIFLIB
#include <gif_lib.h>
#endif

namespace pictest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The blocks of a GIF file, found by walking it the way any reader does.
struct GifLayout {
    // Six bytes of signature and version plus seven of logical screen descriptor come before any
    // colour table.
    std::size_t tableEnd = 13;        // end of the header and global table
    std::size_t descriptor = 0;       // offset of the first 0x2C
    std::size_t imageData = 0;        // offset of the code size byte
    std::size_t imageEnd = 0;         // one past the image's block terminator
};

// Expects p on a sub-block's length byte and returns the offset after the zero that ends the
// chain. For the bytes 2, 7, 7, 0 at p it steps to p + 3 and returns p + 4. On cut data the result
// can lie past the end of b.
std::size_t SkipBlocks(const Bytes& b, std::size_t p) {
    while (p < b.size() && b[p] != 0) p += 1 + b[p];
    return p + 1;
}

GifLayout Layout(const Bytes& b) {
    GifLayout l;
    // Bit 7 of the flags announces a global table, and the low three bits n give 2^(n+1) entries
    // of three bytes. With n = 3 that is 3 << 4 = 48 bytes, so tableEnd becomes 61.
    if (b.size() > 10 && (b[10] & 0x80)) l.tableEnd += 3u << ((b[10] & 7) + 1);
    std::size_t p = l.tableEnd;
    while (p < b.size()) {
        if (b[p] == 0x21) {
            // The introducer and the label take two bytes; the first sub-block length follows
            // them.
            p = SkipBlocks(b, p + 2);
        } else if (b[p] == 0x2C) {
            l.descriptor = p;
            const std::uint8_t flags = b[p + 9];
            // The descriptor is ten bytes long with its flags last. A local colour table, sized by
            // the same rule as the global one, pushes the code size byte further back.
            l.imageData = p + 10 + ((flags & 0x80) ? (3u << ((flags & 7) + 1)) : 0);
            // The code size byte is not part of the sub-block chain, so the walk starts one past
            // it.
            l.imageEnd = SkipBlocks(b, l.imageData + 1);
            return l;
        } else {
            break;
        }
    }
    // Reached at the trailer, at an unknown byte or at the end of the data. The test is marked as
    // failed but goes on, with descriptor, imageData and imageEnd still 0.
    ADD_FAILURE() << "no image in the GIF";
    return l;
}

// The same file with its global colour table moved into the image descriptor.
Bytes WithLocalTable(const Bytes& b) {
    // Expects a file with a global table and a first image without a local one, since the
    // descriptor's table bits are overwritten below. The pixel data stays as it is, because the
    // indices mean the same colours in either place.
    const GifLayout l = Layout(b);
    Bytes table(b.begin() + 13, b.begin() + static_cast<std::ptrdiff_t>(l.tableEnd));
    Bytes out(b.begin(), b.begin() + 13);
    const std::uint8_t flags = b[10];
    // The mask keeps the colour resolution bits and clears the table flag, the sort flag and the
    // table size, so a reader looks for no table after the header.
    out[10] = static_cast<std::uint8_t>(flags & 0x70);
    // Copies any extensions and the whole ten-byte descriptor, which leaves the descriptor's flags
    // as the last byte of out for the next step.
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(l.tableEnd),
               b.begin() + static_cast<std::ptrdiff_t>(l.descriptor + 10));
    // Keeps the interlace bit, sets the local table flag and takes over the size bits. With global
    // flags 0xF6 and an interlaced image this gives 0x40 | 0x80 | 6 = 0xC6.
    out.back() = static_cast<std::uint8_t>((out.back() & 0x40) | 0x80 | (flags & 7));
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(l.descriptor + 10), b.end());
    return out;
}

// Header, global table, `extensions`, the first image and the trailer.
Bytes Rebuilt(const Bytes& b, const Bytes& extensions) {
    // Whatever lies between the global table and the first descriptor is dropped, as is everything
    // after the first image, so the given extensions are the only ones in the result.
    const GifLayout l = Layout(b);
    Bytes out(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(l.tableEnd));
    // Extension blocks were introduced with version 89a, so the signature must say so whatever the
    // input said.
    std::memcpy(out.data(), "GIF89a", 6);
    out.insert(out.end(), extensions.begin(), extensions.end());
    out.insert(out.end(), b.begin() + static_cast<std::ptrdiff_t>(l.descriptor),
               b.begin() + static_cast<std::ptrdiff_t>(l.imageEnd));
    out.push_back(0x3B);
    return out;
}

// Each block has to end its sub-block chain with a 0; otherwise the image descriptor that Rebuilt
// puts behind them would be read as more extension data.
const Bytes kExtensions = {
    0x21, 0xF9, 4, 0x01, 10, 0, 3, 0,                              // graphic control
    0x21, 0xFE, 5, 'h', 'e', 'l', 'l', 'o', 3, 'a', 'b', 'c', 0,   // comment of two sub-blocks
    0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0,  // application
    0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0, 2, 'h', 'i', 0,                   // plain text
    0x21, 0x99, 2, 7, 7, 0,                                        // unknown label
};

// Picture row of the k-th row stored in an interlaced file.
std::vector<int> InterlacedRows(int height) {
    // The four passes follow the GIF rule. A height of 10 gives 0, 8, then 4, then 2, 6, then 1,
    // 3, 5, 7, 9. Starts beyond the height add nothing, so small images work too.
    std::vector<int> rows;
    const int start[4] = {0, 4, 2, 1};
    const int step[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = start[pass]; y < height; y += step[pass]) rows.push_back(y);
    return rows;
}

class GifTest : public PictureTest {
protected:
    // The bytes stay on disk as decode.gif after the call, and the next call replaces them.
    // ReadingByNameGivesTheSamePicture relies on finding that file.
    VQCDib Decode(const Bytes& bytes, std::int16_t* status = nullptr, std::int16_t mode = 0) {
        const std::string path = Path("decode.gif");
        WriteBytes(path, bytes);
        return DecodeFile(path, status, mode);
    }
    VQCDib DecodeFile(const std::string& path, std::int16_t* status = nullptr, std::int16_t mode = 0) {
        win::OFSTRUCT of{};
        const win::HFILE file = win::OpenFile(path.c_str(), &of, win::OF_READ);
        // An ASSERT cannot be used in a function that returns a value, so a failed open is
        // recorded and the reader is still called.
        EXPECT_NE(file, win::HFILE_ERROR);
        std::int16_t local = -1;
        // The reader gets both the open handle and the name, and mode decides between them. Keep
        // registers the picture, so tests must not delete it themselves.
        VQCDib dib = Keep(ReadGifFile(file, path.c_str(), status ? status : &local, mode));
        win::_lclose(file);
        return dib;
    }
    // ImageMagick's GIF of a pattern.
    Bytes MakeGif(const RgbImage& image, const std::string& options, const std::string& name = "made.gif") {
        // The pattern goes through source.ppm, so the colours ImageMagick sees are exactly those
        // of the RgbImage. A failed conversion is already reported by Convert.
        WritePpm(Path("source.ppm"), image);
        Convert(Path("source.ppm") + " " + options + " " + Path(name));
        return ReadBytes(Path(name));
    }
};

class GifRead : public qz32test::BothWinG<GifTest> {};
QZ32_BOTH_WING(GifRead);

#ifdef QZ32_HAVE_GIFLIB
// The first image as giflib decodes it (rows in picture order) and its colour map.
struct GiflibImage {
    int width = 0, height = 0;
    bool interlaced = false;
    std::vector<std::uint8_t> pixels;
    std::vector<std::uint32_t> colours;
};

// Failures are recorded here and an empty result comes back, so callers notice them through the
// width or the missing pixels.
GiflibImage GiflibDecode(const std::string& path) {
    GiflibImage out;
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) {
        ADD_FAILURE() << "giflib cannot open " << path << ": " << GifErrorString(error);
        return out;
    }
    // DGifSlurp reads the whole file and undoes interlacing, which is why the reference rows are
    // in picture order even for interlaced files.
    if (DGifSlurp(gif) != GIF_OK || gif->ImageCount < 1) {
        ADD_FAILURE() << "giflib cannot read " << path << ": " << GifErrorString(gif->Error);
    } else {
        const SavedImage& image = gif->SavedImages[0];
        out.width = image.ImageDesc.Width;
        out.height = image.ImageDesc.Height;
        out.interlaced = image.ImageDesc.Interlace;
        out.pixels.assign(image.RasterBits, image.RasterBits + out.width * out.height);
        // A local colour map takes precedence over the global one, as the format demands. With
        // neither, the loop below does not run and colours stays empty.
        const ColorMapObject* map = image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : gif->SColorMap;
        for (int i = 0; map && i < map->ColorCount; ++i)
            out.colours.push_back((map->Colors[i].Red << 16) | (map->Colors[i].Green << 8) | map->Colors[i].Blue);
    }
    // The raster and the colour maps belong to gif, so they have to be copied out before this
    // call.
    DGifCloseFile(gif, &error);
    return out;
}

// The local flag asks for the table to be moved into the descriptor, and codeSize is the value
// expected in the file's code size byte.
struct GifCase {
    const char* name;
    int width, height, colours;
    bool interlace, local;
    int codeSize;
};

class GifAgainstGiflib : public qz32test::BothWinGWith<GifCase, GifTest> {};

TEST_P(GifAgainstGiflib, SameIndicesAsGiflibInFileRowOrder) {
    const GifCase& c = TheCase();
    // The fixed seed makes every run compare the same picture.
    const RgbImage source = MakePattern(c.width, c.height, c.colours, 7);
    Bytes bytes = MakeGif(source, c.interlace ? "-interlace GIF" : "-interlace none");
    if (c.local) bytes = WithLocalTable(bytes);
    const GifLayout layout = Layout(bytes);
    // Guards the case list: if ImageMagick chose another palette size, the test stops here instead
    // of passing without exercising the intended code size.
    ASSERT_EQ(bytes[layout.imageData], c.codeSize) << "the case does not cover the code size it names";
    ASSERT_EQ((bytes[layout.descriptor + 9] & 0x80) != 0, c.local);
    const std::string path = Path("case.gif");
    WriteBytes(path, bytes);

    const GiflibImage reference = GiflibDecode(path);
    ASSERT_EQ(reference.width, c.width);
    ASSERT_EQ(reference.interlaced, c.interlace);
    std::int16_t status = -1;
    const VQCDib dib = DecodeFile(path, &status);
    ASSERT_FALSE(dib.IsNull());
    EXPECT_EQ(status, kGifOk);
    EXPECT_EQ(dib.Width(), c.width);
    EXPECT_EQ(dib.Height(), c.height);
    EXPECT_TRUE(dib.IsTopDown());

    // The section is top-down, so row k here is also row k in memory. The reader leaves interlaced
    // rows in the order the file stores them, while giflib sorts them.
    const std::vector<std::uint8_t> ours = Pixels(dib);
    ASSERT_EQ(ours.size(), reference.pixels.size());
    std::vector<int> order(static_cast<std::size_t>(c.height));
    for (int y = 0; y < c.height; ++y) order[static_cast<std::size_t>(y)] = y;
    // Maps each stored row to its picture row. In the interlaced case of height 45, the row at k =
    // 1 is picture row 8.
    if (c.interlace) order = InterlacedRows(c.height);
    int wrong = 0;
    for (int k = 0; k < c.height; ++k) {
        for (int x = 0; x < c.width; ++x) {
            const std::uint8_t index = ours[static_cast<std::size_t>(k * c.width + x)];
            const int y = order[static_cast<std::size_t>(k)];
            // Two checks count separately: the index must equal giflib's, and its colour must
            // equal the source pixel. The second would also catch a wrong row mapping or a
            // misplaced table. Counting gives one report instead of thousands.
            if (index != reference.pixels[static_cast<std::size_t>(y * c.width + x)]) ++wrong;
            // The file's colour for our index is the source's colour at that place.
            if (index >= reference.colours.size() || reference.colours[index] != source.At(x, y)) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    for (std::uint8_t pad : PadBytes(dib)) ASSERT_EQ(pad, 0) << "padding is left as created";
}

// The code size follows the palette: 5 colours need 3 bits, 100 need 7 and 256 need 8, while 2
// colours still use 2, the smallest the format allows. Width 10 adds two padding bytes per row,
// and width 64 adds none.
QZ32_BOTH_WING_WITH(
    ImageMagickFiles, GifAgainstGiflib,
    ::testing::Values(GifCase{"TwoColours", 37, 23, 2, false, false, 2},
                      GifCase{"SixteenColoursInterlaced", 64, 45, 16, true, false, 4},
                      GifCase{"HundredColoursLocalTable", 50, 31, 100, false, true, 7},
                      GifCase{"FullPaletteInterlacedLocalTable", 160, 120, 256, true, true, 8},
                      GifCase{"FullPaletteLargeFillsTheCodeTable", 320, 200, 256, false, false, 8},
                      GifCase{"WidthTenPadsRowsToTwelve", 10, 9, 5, false, false, 3}),
    [](const GifCase& c) { return c.name; });

TEST_P(GifRead, TwoImagesGiveOnlyTheFirst) {
    // Both pictures share size and colour count, so only the pixels can tell them apart. Their
    // seeds change just the noise in the right third of each row.
    WritePpm(Path("a.ppm"), MakePattern(40, 30, 20, 1));
    WritePpm(Path("b.ppm"), MakePattern(40, 30, 20, 2));
    ASSERT_TRUE(Convert(Path("a.ppm") + " " + Path("b.ppm") + " " + Path("two.gif")));
    const GiflibImage first = GiflibDecode(Path("two.gif"));
    const VQCDib dib = DecodeFile(Path("two.gif"));
    ASSERT_FALSE(dib.IsNull());
    EXPECT_EQ(Pixels(dib), first.pixels);
}

TEST_P(GifRead, DataCutShortKeepsTheRowsDecodedSoFar) {
    const Bytes whole = MakeGif(MakePattern(64, 40, 50, 3), "-interlace none");
    const GifLayout layout = Layout(whole);
    WriteBytes(Path("whole.gif"), whole);
    const GiflibImage reference = GiflibDecode(Path("whole.gif"));
    // Keeps the file up to the middle of the compressed data, so the header, the table and the
    // descriptor are intact and just the codes run out.
    Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(layout.imageData + (layout.imageEnd - layout.imageData) / 2));
    const VQCDib dib = Decode(cut);
    ASSERT_FALSE(dib.IsNull());
    const std::vector<std::uint8_t> ours = Pixels(dib);
    // Whole rows before the cut are right, and after the last whole row nothing was written.
    std::size_t same = 0;
    while (same < ours.size() && ours[same] == reference.pixels[same]) ++same;
    // Division by the width gives the number of complete rows that match. With 1300 equal pixels
    // that is 20 rows, and the zero check starts at pixel 21 * 64 = 1344, leaving out the row the
    // cut may have split.
    const std::size_t rows = same / 64;
    // The bounds show that decoding did start and that the cut did take effect; a result of 40
    // rows would mean nothing was lost.
    EXPECT_GT(rows, 5u);
    EXPECT_LT(rows, 40u);
    for (std::size_t i = (rows + 1) * 64; i < ours.size(); ++i) ASSERT_EQ(ours[i], 0) << "at " << i;
}

TEST_P(GifRead, DataForMoreRowsThanTheDescriptorStopsAtTheLastRow) {
    Bytes bytes = MakeGif(MakePattern(33, 40, 30, 4), "-interlace none");
    WriteBytes(Path("tall.gif"), bytes);
    const GiflibImage reference = GiflibDecode(Path("tall.gif"));
    const GifLayout layout = Layout(bytes);
    // The height is a little-endian 16-bit value at offsets 7 and 8 of the descriptor. The
    // compressed data still holds 40 rows, so a reader that trusted the data over the descriptor
    // would run past the section.
    bytes[layout.descriptor + 7] = 10;  // height 10 instead of 40
    bytes[layout.descriptor + 8] = 0;
    const VQCDib dib = Decode(bytes);
    ASSERT_FALSE(dib.IsNull());
    EXPECT_EQ(dib.Height(), 10);
    EXPECT_EQ(Pixels(dib), std::vector<std::uint8_t>(reference.pixels.begin(), reference.pixels.begin() + 33 * 10));
}
#endif  // QZ32_HAVE_GIFLIB

TEST_P(GifRead, ExtensionsBeforeTheImageChangeNothing) {
    const Bytes made = MakeGif(MakePattern(30, 20, 12, 5), "-interlace none");
    // The plain picture also goes through Rebuilt, so the two files differ in nothing but the
    // extension blocks.
    const VQCDib plain = Decode(Rebuilt(made, {}));
    std::int16_t status = -1;
    const VQCDib extended = Decode(Rebuilt(made, kExtensions), &status);
    ASSERT_FALSE(plain.IsNull());
    ASSERT_FALSE(extended.IsNull());
    EXPECT_EQ(status, kGifOk);
    EXPECT_EQ(Pixels(plain), Pixels(extended));
}

TEST_P(GifRead, ReadingByNameGivesTheSamePicture) {
    const Bytes made = MakeGif(MakePattern(45, 21, 60, 6), "-interlace GIF");
    const VQCDib memory = Decode(made, nullptr, 0);
    const VQCDib stream = Decode(made, nullptr, 1);
    ASSERT_FALSE(memory.IsNull());
    ASSERT_FALSE(stream.IsNull());
    EXPECT_EQ(Pixels(memory), Pixels(stream));
    // Mode 0 without a readable handle falls back to the file opened by name.
    std::int16_t status = -1;
    // Works on the decode.gif that the Decode calls above left behind; the invalid handle forces
    // the reader to use the name.
    const VQCDib fallback = Keep(ReadGifFile(win::HFILE_ERROR, Path("decode.gif").c_str(), &status, 0));
    ASSERT_FALSE(fallback.IsNull());
    EXPECT_EQ(Pixels(fallback), Pixels(memory));
}

TEST_P(GifRead, SectionUsesTheCurrentPaletteNotTheFiles) {
    const VQCDib dib = Decode(MakeGif(MakePattern(8, 8, 4, 1), "-interlace none"));
    ASSERT_FALSE(dib.IsNull());
    win::HDC dc = win::CreateCompatibleDC(nullptr);
    // GetDIBColorTable reads the table of the section selected into the DC, so the section has to
    // be selected first.
    win::HGDIOBJ old = win::SelectObject(dc, dib.GetHandle());
    win::RGBQUAD table[256] = {};
    ASSERT_EQ(win::GetDIBColorTable(dc, 0, 256, table), 256u);
    // The section must leave the DC before TearDown deletes it, because GDI does not delete a
    // bitmap that is still selected.
    win::SelectObject(dc, old);
    win::DeleteDC(dc);
    // On the 8-bit display the static colours stay at both ends; the rest is the palette.
    for (int i = 10; i < 246; ++i) {
        // SetUp filled the current palette from Colour, so a table taken from the GIF's own few
        // colours would differ here.
        const win::PALETTEENTRY e = Colour(i);
        EXPECT_EQ(table[i].rgbRed, e.peRed) << i;
        EXPECT_EQ(table[i].rgbGreen, e.peGreen) << i;
        EXPECT_EQ(table[i].rgbBlue, e.peBlue) << i;
    }
}

// The damage function turns an intact file into a broken one, and status is what the reader must
// report along with the null picture.
struct DamageCase {
    const char* name;
    std::function<Bytes(const Bytes&)> damage;
    std::int16_t status;
};

class GifDamage : public qz32test::BothWinGWith<DamageCase, GifTest> {};

TEST_P(GifDamage, GivesNoPicture) {
    const Bytes made = MakeGif(MakePattern(20, 10, 16, 8), "-interlace none");
    std::int16_t status = -1;
    const VQCDib dib = Decode(TheCase().damage(made), &status);
    // The picture and the status are checked apart because a null picture can come with kGifOk, as
    // several of the cases below expect.
    EXPECT_TRUE(dib.IsNull());
    EXPECT_EQ(status, TheCase().status);
}

// A length beyond the data gives a full copy instead of reading past the end.
Bytes Truncated(const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(std::min(n, b.size()))); }

// Data that ends inside a structure must report kGifShortRead, while a code size out of range or a
// file without an image yields no picture but kGifOk. Twelve bytes are one short of the header,
// and twenty leave seven bytes of colour table. The 200-byte sub-block has a single byte behind
// its length.
QZ32_BOTH_WING_WITH(
    BrokenFiles, GifDamage,
    ::testing::Values(
        DamageCase{"NotGif", [](const Bytes& b) { Bytes o = b; o[0] = 'J'; return o; }, kGifNotGif},
        DamageCase{"ShorterThanTheHeader", [](const Bytes& b) { return Truncated(b, 12); }, kGifShortRead},
        DamageCase{"GlobalTableCutShort", [](const Bytes& b) { return Truncated(b, 20); }, kGifShortRead},
        DamageCase{"DescriptorCutShort",
                   [](const Bytes& b) { return Truncated(b, Layout(b).descriptor + 5); }, kGifShortRead},
        DamageCase{"GraphicControlCutShort",
                   [](const Bytes& b) { Bytes o = Truncated(b, Layout(b).tableEnd); o.insert(o.end(), {0x21, 0xF9, 4, 0}); return o; },
                   kGifShortRead},
        DamageCase{"SubBlockLengthPastTheEnd",
                   [](const Bytes& b) { Bytes o = Truncated(b, Layout(b).tableEnd); o.insert(o.end(), {0x21, 0xFE, 200, 'x'}); return o; },
                   kGifShortRead},
        DamageCase{"CodeSizeOne",
                   [](const Bytes& b) { Bytes o = b; o[Layout(b).imageData] = 1; return o; }, kGifOk},
        DamageCase{"CodeSizeTen",
                   [](const Bytes& b) { Bytes o = b; o[Layout(b).imageData] = 10; return o; }, kGifOk},
        DamageCase{"NoImage",
                   [](const Bytes& b) { Bytes o = Truncated(b, Layout(b).tableEnd); o.push_back(0x3B); return o; }, kGifOk}),
    [](const DamageCase& c) { return c.name; });

// Random damage in the image data (past its code size and first length) never writes outside
// the section (the sanitizers watch) and always gives a picture of the described size.
TEST_P(GifRead, GarbageImageDataStaysInsideTheSection) {
    const Bytes made = MakeGif(MakePattern(31, 17, 200, 9), "-interlace none");
    const GifLayout layout = Layout(made);
    // Set once before the rounds: every run repeats the same damage, but each round continues the
    // sequence and so breaks different bytes.
    std::uint32_t state = 99;
    for (int round = 0; round < 40; ++round) {
        Bytes bytes = made;
        // The code size, the first length byte and the final terminator are spared. Length bytes
        // of later sub-blocks can be hit, so the chain itself may also lead astray.
        for (std::size_t i = layout.imageData + 2; i < layout.imageEnd - 1; ++i) {
            state = state * 1664525u + 1013904223u;
            // The top byte is below 40 in about 40 of 256 steps, so roughly one byte in six is
            // replaced, by other bits of the same state.
            if ((state >> 24) < 40) bytes[i] = static_cast<std::uint8_t>(state >> 8);
        }
        const VQCDib dib = Decode(bytes);
        ASSERT_FALSE(dib.IsNull());
        EXPECT_EQ(dib.Width(), 31);
        EXPECT_EQ(dib.Height(), 17);
    }
}

}  // namespace
}  // namespace pictest
