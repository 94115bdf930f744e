// RLE8 bitmaps written by ImageMagick ("convert ... -compress RLE BMP3:"), decoded by our
// expander and compared, colour by colour, with the picture they were made from and with
// ImageMagick's own uncompressed rendering of the same file.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/VQPixelRoutines.h"
#include "platform/gdi/Screenshot.h"

// POSIX leaves the declaration of environ to the program; it is passed on so that the child gets
// this process's environment.
extern char** environ;

namespace {

using namespace win;

// Runs a program by argument vector (no shell); its exit status, -1 when it could not start.
int RunProgram(const std::vector<std::string>& args) {
    // The pointers refer to the strings in args, which outlive the call. The casts are there
    // because posix_spawnp takes pointers to non-const char, and the list must end with a null
    // pointer.
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    // The program is looked up on PATH. Failure comes back as an error number and not as -1, so
    // the test is against zero.
    if (posix_spawnp(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    // Waiting reaps the child and makes sure its output file is complete before the caller reads
    // it. A child ended by a signal has no exit status and also gives -1.
    if (waitpid(pid, &status, 0) < 0) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Bmp {
    BITMAPINFOHEADER header;
    std::vector<RGBQUAD> colours;
    std::vector<std::uint8_t> data;  // the bits as stored
};

// A file that cannot be opened reads as empty and fails the size test. 54 is the 14-byte file
// header plus the 40-byte info header, so both copies below stay within the data.
bool ReadBmp(const std::string& path, Bmp& out) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (file.size() < 54 || file[0] != 'B' || file[1] != 'M') return false;
    BITMAPFILEHEADER fh;
    std::memcpy(&fh, file.data(), sizeof fh);
    std::memcpy(&out.header, file.data() + 14, sizeof out.header);
    // Zero colours used means the full table, 256 entries at 8 bits per pixel. With a 40-byte
    // header the table then runs from byte 54 to 54 + 4 * 256 = 1078.
    const std::size_t count = out.header.biClrUsed ? out.header.biClrUsed : 256;
    const std::size_t table = 14 + out.header.biSize;
    if (table + 4 * count > file.size() || fh.bfOffBits > file.size()) return false;
    out.colours.resize(count);
    std::memcpy(out.colours.data(), file.data() + table, 4 * count);
    out.data.assign(file.begin() + fh.bfOffBits, file.end());
    return true;
}

// RGBQUAD stores blue first and PALETTEENTRY red first. Packing both as 0xRRGGBB makes them
// comparable and leaves out the reserved and flag bytes.
std::uint32_t Rgb(const RGBQUAD& q) { return (q.rgbRed << 16) | (q.rgbGreen << 8) | q.rgbBlue; }
std::uint32_t Rgb(const PALETTEENTRY& e) { return (e.peRed << 16) | (e.peGreen << 8) | e.peBlue; }

class Rle8FromImageMagick : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's files.
        m_dir = std::filesystem::temp_directory_path() / ("qz32_rle8_" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_dir);
    }
    void TearDown() override {
        // The error_code overload reports a failed removal without throwing out of the tear-down.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    std::string Path(const char* name) const { return (m_dir / name).string(); }

    // Bands of runs, a block of noise, and single pixels.
    static IndexedPicture Source(int width, int height) {
        // Pixel values stay below 60, where red is 4 * i without wrapping, so each value used has
        // a colour of its own. Comparing by colour would miss a wrong index if two of them shared
        // one.
        IndexedPicture pic;
        pic.width = width;
        pic.height = height;
        pic.palette.resize(256);
        for (int i = 0; i < 256; ++i)
            pic.palette[static_cast<std::size_t>(i)] =
                PALETTEENTRY{static_cast<BYTE>(i * 4), static_cast<BYTE>(255 - i * 3), static_cast<BYTE>((i * 29) & 0xFF), 0};
        // A fixed seed and unsigned wrap-around give the same noise on every run.
        std::uint32_t seed = 12345;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int v;
                if (y < height / 3) {
                    // Run lengths go from 3 to 7 with the row, so runs end at different columns
                    // from one row to the next.
                    v = (x / (3 + y % 5)) % 60;
                } else if (y < 2 * height / 3) {
                    seed = seed * 1103515245u + 12345u;
                    // Each group of 11 columns begins with four equal pixels and goes on with
                    // seven noisy ones, so a run has to start and stop inside a row.
                    v = (x % 11 < 4) ? 7 : static_cast<int>((seed >> 16) % 60);
                } else {
                    v = ((x + y) % 3 == 0) ? 59 : 1;
                }
                pic.pixels.push_back(static_cast<std::uint8_t>(v));
            }
        return pic;
    }

    std::filesystem::path m_dir;
};

TEST_F(Rle8FromImageMagick, DecodesToThePictureItWasMadeFrom) {
    if (RunProgram({"convert", "-version"}) != 0) GTEST_SKIP() << "ImageMagick's convert is not installed";
    for (const auto& size : {std::pair{37, 23}, std::pair{64, 9}, std::pair{5, 40}}) {
        const IndexedPicture pic = Source(size.first, size.second);
        ASSERT_TRUE(WriteIndexedPng(Path("in.png"), pic));
        ASSERT_EQ(RunProgram({"convert", Path("in.png"), "-type", "Palette", "-compress", "RLE", "BMP3:" + Path("rle.bmp")}), 0);
        ASSERT_EQ(RunProgram({"convert", Path("rle.bmp"), "-compress", "None", "BMP3:" + Path("plain.bmp")}), 0);
        Bmp rle, plain;
        ASSERT_TRUE(ReadBmp(Path("rle.bmp"), rle));
        ASSERT_TRUE(ReadBmp(Path("plain.bmp"), plain));
        ASSERT_EQ(rle.header.biCompression, BI_RLE8);
        ASSERT_EQ(rle.header.biBitCount, 8);
        ASSERT_EQ(plain.header.biCompression, BI_RGB);
        const int w = rle.header.biWidth, h = rle.header.biHeight;
        ASSERT_EQ(w, pic.width);
        ASSERT_EQ(h, pic.height);
        // Rows are padded to a multiple of four bytes: widths 37, 64 and 5 give 40, 64 and 8, so
        // both padded and unpadded rows are covered.
        const int stride = (w + 3) & ~3;
        // The file holds encoded runs (single pixels as runs of 1) and end-of-line codes;
        // this encoder writes no absolute runs or deltas (those are covered by hand-made data).
        int runs = 0, lineEnds = 0;
        // Codes come in pairs. A nonzero first byte is a run length; after a zero, 0 ends the
        // line, 1 ends the bitmap, 2 is followed by two offset bytes, and a larger v by v literal
        // bytes padded to an even count. Skipping those bytes keeps the walk on pair boundaries.
        for (std::size_t i = 0; i + 1 < rle.data.size();) {
            const int n = rle.data[i], v = rle.data[i + 1];
            i += 2;
            if (n) ++runs;
            else if (v == 0) ++lineEnds;
            else if (v == 1) break;
            else if (v == 2) i += 2;
            else i += static_cast<std::size_t>(v + (v & 1));
        }
        EXPECT_GT(runs, 0);
        // The last row may be closed by the end-of-bitmap code alone, hence one line end fewer
        // than rows.
        EXPECT_GE(lineEnds, h - 1);

        for (std::int16_t topDown : {0, 1}) {
            std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride * h), 0);
            EXPECT_EQ(Rle8Expand(&rle.header, bits.data(), rle.data.data(), stride * h, topDown,
                                 static_cast<std::int32_t>(rle.data.size())),
                      1);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x) {
                    // The picture counts rows from the top. With 23 rows, its row 0 is stored row
                    // 0 top-down and row 22 bottom-up.
                    const int row = topDown ? y : h - 1 - y;
                    const std::uint8_t ours = bits[static_cast<std::size_t>(row * stride + x)];
                    // The index has to be in range before the lookup. Colours are compared, not
                    // indexes, as the encoder may have numbered its palette differently.
                    ASSERT_LT(ours, rle.colours.size());
                    const std::uint32_t colour = Rgb(rle.colours[ours]);
                    const std::uint32_t want = Rgb(pic.palette[pic.pixels[static_cast<std::size_t>(y * w + x)]]);
                    ASSERT_EQ(colour, want) << w << "x" << h << " at " << x << "," << y << " top-down " << topDown;
                    // ImageMagick's own reading of the same file, stored bottom-up.
                    const std::uint8_t theirs = plain.data[static_cast<std::size_t>((h - 1 - y) * stride + x)];
                    ASSERT_EQ(colour, Rgb(plain.colours[theirs])) << x << "," << y;
                }
        }
    }
}

}  // namespace
