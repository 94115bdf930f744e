// Picture sizes: every loader takes pictures up to 8192 pixels on a side and refuses larger
// ones from their headers alone, with its usual error for a picture it cannot read, before
// anything is allocated for them.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "PictureFixture.h"
#include "support/WinGSuites.h"
#include "graphics/VQGifReader.h"
#include "graphics/VQPictureLoad.h"
#include "graphics/VQPngReader.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"

namespace pictest {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first, as GIF stores its sizes: 8193 (0x2001) becomes 01 20.
// Higher bits are dropped, so 65535 is the largest size that goes in unchanged.
void Le16(Bytes& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
// Appends the high byte first, the order PNG uses for lengths, sizes and checksums: 8193 becomes
// 00 00 20 01.
void Be32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

// A GIF whose image is width x height and whose data is a clear code and the end code: the
// picture decodes to index 0 everywhere.
Bytes SizedGif(std::uint32_t width, std::uint32_t height) {
    Bytes b = {'G', 'I', 'F', '8', '9', 'a'};
    Le16(b, width);
    Le16(b, height);
    b.insert(b.end(), {0, 0, 0, 0x2C});
    Le16(b, 0);
    Le16(b, 0);
    Le16(b, width);
    Le16(b, height);
    // The image flags are 0, so no local colour table follows. With 8-bit pixels the codes start
    // at 9 bits, packed from the low bit up: 00 03 02 holds 256 (clear) in bits 0 to 8 and 257
    // (end) in bits 9 to 17. The 3 is the length of that block and the 0 after it ends the data.
    b.insert(b.end(), {0, 8, 3, 0x00, 0x03, 0x02, 0, 0x3B});
    return b;
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
    Be32(png, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because a PNG checksum covers the type and the data but
    // not the length.
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    Be32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// An 8-bit grey PNG of width x height zeros; the image data is given for `dataRows` rows.
Bytes SizedPng(std::uint32_t width, std::uint32_t height, std::uint32_t dataRows) {
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes header;
    Be32(header, width);
    Be32(header, height);
    header.insert(header.end(), {8, 0, 0, 0, 0});
    Chunk(png, "IHDR", header);
    // Each row has one more byte than its pixels: the filter type in front, here 0 for unfiltered.
    // An 8192 x 1 picture therefore packs 8193 bytes.
    const Bytes rows(static_cast<std::size_t>(width + 1) * dataRows, 0);
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    Bytes packed(size);
    EXPECT_EQ(compress(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
    // compress has replaced the worst-case size with the real one; the unused tail must not get
    // into the chunk.
    packed.resize(size);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

// A .bmp of width x height; RLE8 ones hold only an end-of-bitmap code.
Bytes SizedBmp(std::uint32_t width, std::uint32_t height, bool rle8) {
    if (!rle8) return MakeBmp(static_cast<int>(width), static_cast<int>(height), Bytes(std::size_t{width} * height, 0));
    Bytes b = MakeBmp(4, 1, Bytes(4, 0));
    // A 4 x 1 picture has exactly 4 pixel bytes and no row padding, so this leaves just the
    // headers and the colour table. The two bytes put in their place are the RLE8 end-of-bitmap
    // code.
    b.resize(b.size() - 4);
    b.insert(b.end(), {0, 1});
    auto put = [&b](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The offsets count from the start of the file, past its 14-byte header: width at 18, height
    // at 22, compression at 30 (1 is RLE8) and the size of the image data at 34, the 2 bytes added
    // above.
    put(18, width);
    put(22, height);
    put(30, 1);
    put(34, 2);
    return b;
}

// Picks the maker of the file and the refusal to expect. Rle8 files go through the same loader
// branch as Bmp ones and differ only in how they are made.
enum class Kind { Gif, Png, Bmp, Rle8 };

struct SizeCase {
    const char* name;
    Kind kind;
    std::uint32_t width;
    std::uint32_t height;
    // Whether the picture must load; for PNG it also decides how many rows of data the file gets.
    bool loads;
};
void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.name; }

class PictureSize : public qz32test::BothWinGWith<SizeCase, PictureTest> {
protected:
    // The picture through its loader, as the display objects choose it by kind; `refusal` is
    // the loader's own report: the GIF status, the PNG result, the .bmp status and messages.
    VQCDib Load(const Bytes& bytes, std::string& refusal) {
        const std::string path = Path("picture");
        WriteBytes(path, bytes);
        win::HFILE file = win::HFILE_ERROR;
        // The file name has no extension, so the kind has to come from the contents. The call also
        // opens the file, and the readers below use that handle.
        const std::int16_t kind = GetImageFileType(path.c_str(), &file);
        EXPECT_NE(file, win::HFILE_ERROR);
        VQCDib dib;
        if (kind == kImageGif) {
            // Starts at -1 so that a reader which never sets it shows up in the report.
            std::int16_t status = -1;
            dib = Keep(ReadGifFile(file, path.c_str(), &status, 0));
            refusal = "status " + std::to_string(status);
        } else if (kind == kImagePng) {
            refusal = "result " + std::to_string(ReadPngFile(file, path.c_str(), dib));
            Keep(dib);
        } else if (kind == kImageBmp) {
            std::int16_t status = -1;
            if (win::HGLOBAL block = ReadBmpFile(file, path.c_str(), &status)) {
                dib = Keep(VQCDib::FromPackedDib(block, Palette()));
                // The packed block belongs to this caller and is freed once the section has been
                // made from it.
                win::GlobalFree(block);
            }
            refusal = "status " + std::to_string(status);
            // Every message is appended, so a refusal that reports twice does not match the single
            // message the test expects.
            for (int id : TakeReports()) refusal += " message " + std::to_string(id);
        }
        win::_lclose(file);
        return dib;
    }
};

TEST_P(PictureSize, UpTo8192PixelsASide) {
    const SizeCase& c = TheCase();
    Bytes bytes;
    switch (c.kind) {
    case Kind::Gif: bytes = SizedGif(c.width, c.height); break;
    // A refused PNG gets one row of data whatever its height: all the rows of the 30000 x 20000
    // case would be 30001 * 20000 bytes, about 600 million, built here for nothing.
    case Kind::Png: bytes = SizedPng(c.width, c.height, c.loads ? c.height : 1); break;
    case Kind::Bmp: bytes = SizedBmp(c.width, c.height, false); break;
    case Kind::Rle8: bytes = SizedBmp(c.width, c.height, true); break;
    }
    std::string refusal;
    const VQCDib dib = Load(bytes, refusal);
    if (c.loads) {
        ASSERT_FALSE(dib.IsNull()) << refusal;
        EXPECT_EQ(dib.Width(), static_cast<std::int32_t>(c.width));
        EXPECT_EQ(dib.Height(), static_cast<std::int32_t>(c.height));
        return;
    }
    EXPECT_TRUE(dib.IsNull());
    switch (c.kind) {
    // The GIF reader's status does not show the refusal; only the null picture does.
    case Kind::Gif: EXPECT_EQ(refusal, "status " + std::to_string(kGifOk)); break;  // as for any unusable image
    case Kind::Png: EXPECT_EQ(refusal, "result " + std::to_string(kPngLibError)); break;
    case Kind::Bmp:
    case Kind::Rle8:
        EXPECT_EQ(refusal, "status " + std::to_string(kImageUnreadable) + " message " + std::to_string(kMsgFileReadError));
        break;
    }
}

// 8192 and 8193 sit on either side of the limit, tried on one side at a time so that each check is
// met alone. The huge cases come from small files: 16384 x 16383 would unpack to 268,419,072 bytes
// from a two-byte RLE8 stream.
QZ32_BOTH_WING_WITH(
    Headers, PictureSize,
    ::testing::Values(SizeCase{"GifWide", Kind::Gif, 8192, 1, true},
                      SizeCase{"GifTall", Kind::Gif, 1, 8192, true},
                      SizeCase{"GifTooWide", Kind::Gif, 8193, 1, false},
                      SizeCase{"GifTooTall", Kind::Gif, 1, 8193, false},
                      SizeCase{"GifLargestSizeItCanName", Kind::Gif, 65535, 65535, false},
                      SizeCase{"PngWide", Kind::Png, 8192, 1, true},
                      SizeCase{"PngTall", Kind::Png, 1, 8192, true},
                      SizeCase{"PngTooWide", Kind::Png, 8193, 1, false},
                      SizeCase{"PngTooTall", Kind::Png, 1, 8193, false},
                      SizeCase{"PngHalfAGigabyte", Kind::Png, 30000, 20000, false},
                      SizeCase{"BmpWide", Kind::Bmp, 8192, 1, true},
                      SizeCase{"BmpTall", Kind::Bmp, 1, 8192, true},
                      SizeCase{"BmpTooWide", Kind::Bmp, 8193, 1, false},
                      SizeCase{"BmpTooTall", Kind::Bmp, 1, 8193, false},
                      SizeCase{"Rle8Wide", Kind::Rle8, 8192, 2, true},
                      SizeCase{"Rle8TooWide", Kind::Rle8, 8193, 2, false},
                      SizeCase{"Rle8TooTall", Kind::Rle8, 2, 8193, false},
                      SizeCase{"Rle8QuarterGigabyte", Kind::Rle8, 16384, 16383, false}),
    [](const SizeCase& c) { return c.name; });

}  // namespace
}  // namespace pictest
