/*
 * Builds the inputs of the picture tests and keeps the surroundings each test runs in. SetUp makes
 * a 256-entry palette from Colour, offers it through the foundation hooks, starts the DC pool and
 * sends error reports to a log that TakeReports reads back. MakeBmp writes the same Colour values
 * into its table, so its files agree with the current palette. Pixels and PadBytes look into a
 * finished section through Rows, which works out stride and row direction. Pictures given to Keep
 * live until TearDown, which deletes them first and the palette after the hooks are reset.
 */
#include "PictureFixture.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

#include "foundation/VQCErrors.h"
#include "foundation/VQFoundationHooks.h"
#include "graphics/VQCDCPool.h"
#include "graphics/VQGraphicsHooks.h"
#include "platform/files/Files.h"
#include "platform/gdi/Gdi.h"

namespace pictest {

using namespace win;

// Each row has three bands that load a compressor differently. Just the right one depends on the
// seed, so two patterns of equal size and colour count agree in the other two.
RgbImage MakePattern(int width, int height, int colours, std::uint32_t seed) {
    RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    // Unsigned arithmetic wraps by definition, so a seed gives the same picture on every platform.
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int k;
            if (x < width / 3) {
                k = (x / 5 + y) % colours;  // runs
            } else if (x < 2 * width / 3) {
                k = (x * 7 + y * 3) % colours;  // a different value at every pixel
            } else {
                state = state * 1103515245u + 12345u;
                // The upper half of the state is used because the low bits of such a generator
                // repeat after short periods.
                k = static_cast<int>((state >> 16) % static_cast<std::uint32_t>(colours));  // noise
            }
            std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Distinct colours for distinct k.
            p[0] = static_cast<std::uint8_t>(k);
            // The red value alone separates the colours as long as k stays below 256, so colours
            // must not exceed 256. For k = 10 the pixel is 10, 530 & 0xFF = 18, 245.
            p[1] = static_cast<std::uint8_t>((k * 53) & 0xFF);
            p[2] = static_cast<std::uint8_t>(255 - k);
        }
    }
    return image;
}

RgbImage MakeGradient(int width, int height) {
    RgbImage image{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = &image.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
            // Runs from 0 in the first column to 255 in the last. A width of 1 divides by 1
            // instead of 0, and the line below treats the height alike.
            p[0] = static_cast<std::uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
            p[1] = static_cast<std::uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
            // Wraps modulo 256: x + y = 100 gives 300, stored as 44.
            p[2] = static_cast<std::uint8_t>((x + y) * 3);
        }
    }
    return image;
}

namespace {

void Le16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    Le16(out, v & 0xFFFF);
    Le16(out, v >> 16);
}
void Be32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

// The indices hold one byte per pixel with the top picture row first, whichever row order the file
// gets. At least width * height of them are needed.
std::vector<std::uint8_t> MakeBmp(int width, int height, const std::vector<std::uint8_t>& indices, bool topDown) {
    // Rows are padded to a multiple of four bytes, so a width of 10 takes 12.
    const int stride = (width + 3) & ~3;
    std::vector<std::uint8_t> out = {'B', 'M'};
    // The file header takes 14 bytes, the info header 40 and the colour table 256 * 4 = 1024; the
    // pixels start right after them.
    Le32(out, static_cast<std::uint32_t>(14 + 40 + 1024 + stride * height));
    Le32(out, 0);
    Le32(out, 14 + 40 + 1024);
    Le32(out, 40);
    Le32(out, static_cast<std::uint32_t>(width));
    // A negative height marks a top-down bitmap; the cast keeps its two's complement bits for the
    // byte-wise write.
    Le32(out, static_cast<std::uint32_t>(topDown ? -height : height));
    Le16(out, 1);
    Le16(out, 8);
    Le32(out, 0);
    Le32(out, static_cast<std::uint32_t>(stride * height));
    Le32(out, 2835);
    Le32(out, 2835);
    Le32(out, 256);
    Le32(out, 256);
    for (int i = 0; i < 256; ++i) {
        const win::PALETTEENTRY e = PictureTest::Colour(i);
        // BMP tables store blue first and end each entry with a reserved zero, unlike
        // PALETTEENTRY, which starts with red.
        out.insert(out.end(), {e.peBlue, e.peGreen, e.peRed, 0});
    }
    for (int row = 0; row < height; ++row) {
        // A bottom-up file starts with the last picture row: with height 3, rows 0, 1, 2 take y =
        // 2, 1, 0.
        const int y = topDown ? row : height - 1 - row;
        const auto begin = indices.begin() + static_cast<std::ptrdiff_t>(y) * width;
        out.insert(out.end(), begin, begin + width);
        out.insert(out.end(), static_cast<std::size_t>(stride - width), 0);
    }
    return out;
}

std::vector<std::uint8_t> MakeIndices(int width, int height, int seed) {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) out[static_cast<std::size_t>(y) * width + x] = static_cast<std::uint8_t>((x * 3 + y * 7 + seed) % 256);
    return out;
}

// Member data comes first, back to back, then a directory, and the last four bytes give the
// directory's offset. Members of 5 and 3 bytes get offsets 0 and 5, and the directory starts at 8.
// Numbers are big-endian, unlike those in MakeBmp.
std::vector<std::uint8_t> MakeArchive(const std::vector<ArchiveMember>& members) {
    std::vector<std::uint8_t> out;
    std::vector<std::uint32_t> offsets;
    for (const ArchiveMember& m : members) {
        offsets.push_back(static_cast<std::uint32_t>(out.size()));
        out.insert(out.end(), m.data.begin(), m.data.end());
    }
    const auto directory = static_cast<std::uint32_t>(out.size());
    Be32(out, static_cast<std::uint32_t>(members.size()));
    for (std::size_t i = 0; i < members.size(); ++i) {
        const ArchiveMember& m = members[i];
        // The name is preceded by its length in two bytes and has no terminator, so names must
        // stay below 65536 characters.
        out.push_back(static_cast<std::uint8_t>(m.name.size() >> 8));
        out.push_back(static_cast<std::uint8_t>(m.name.size()));
        out.insert(out.end(), m.name.begin(), m.name.end());
        Be32(out, 0);
        Be32(out, 0);
        Be32(out, static_cast<std::uint32_t>(m.data.size()));
        Be32(out, offsets[i]);
    }
    Be32(out, directory);
    return out;
}

void PictureTest::SetUp() {
    qz32test::HeadlessTest::SetUp();
    // LOGPALETTE already declares one entry, so the block has room for one more than the 256 in
    // use.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    auto* entries = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
    for (int i = 0; i < 256; ++i) entries[i] = Colour(i);
    m_Palette = CreatePalette(lp);
    // The hook captures this fixture, so TearDown has to replace it before the object goes away.
    VQGetFoundationHooks().CurrentPalette = [this] { return m_Palette; };
    VQSetWinGSwitch(WinGSwitch());
    VQCDCPool::Init(4);

    // Reports of OhNoItsAnError go to a log with their ids.
    m_Log = HomeDir() + "/reports.log";
    SetLogFileName(m_Log.c_str());
    VQSetLogging(true);
    VQSetDeveloperMode(true);
    VQSetMainStarted(1);
}

void PictureTest::TearDown() {
    // Runs before the pool and the palette are taken down; the handles in m_Kept are owned by the
    // fixture.
    for (const VQCDib& dib : m_Kept) DeleteObject(dib.GetHandle());
    m_Kept.clear();
    VQSetMainStarted(0);
    VQSetDeveloperMode(false);
    VQSetLogging(false);
    SetLogFileName(nullptr);
    VQCDCPool::Shutdown();
    // Assigning fresh hook objects also drops whatever a test installed, so nothing carries over
    // to the next one.
    VQGetFoundationHooks() = VQFoundationHooks{};
    VQGetGraphicsHooks() = VQGraphicsHooks{};
    VQSetWinGSwitch(0);
    if (m_Palette) DeleteObject(m_Palette);
    qz32test::HeadlessTest::TearDown();
}

// The multipliers are odd, so each channel takes 256 different values over i = 0 to 255 and no two
// entries are alike. Entry 10 is 290 & 0xFF = 34, 723 & 0xFF = 211, 1231 & 0xFF = 207.
PALETTEENTRY PictureTest::Colour(int i) {
    return PALETTEENTRY{static_cast<BYTE>((i * 29) & 0xFF), static_cast<BYTE>((i * 71 + 13) & 0xFF),
                        static_cast<BYTE>((i * 113 + 101) & 0xFF), 0};
}

void PictureTest::WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // ASSERT leaves this function alone; the calling test goes on, marked as failed.
    ASSERT_TRUE(out.good()) << path;
}

std::vector<std::uint8_t> PictureTest::ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Stream buffer iterators take raw bytes without skipping white space. A file that cannot be
    // opened gives an empty vector.
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void PictureTest::WritePpm(const std::string& path, const RgbImage& image) {
    // A binary PPM is this text header with the largest channel value, one newline, and then the
    // RGB bytes without row padding.
    std::string header = "P6\n" + std::to_string(image.width) + " " + std::to_string(image.height) + "\n255\n";
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.insert(bytes.end(), image.rgb.begin(), image.rgb.end());
    WriteBytes(path, bytes);
}

bool PictureTest::Convert(const std::string& arguments) {
    // Error output is merged into the pipe, so the failure message can quote what ImageMagick
    // said.
    const std::string command = "convert " + arguments + " 2>&1";
    std::FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) {
        ADD_FAILURE() << "cannot run: " << command;
        return false;
    }
    std::string output;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // The pipe has been read to its end by now; pclose waits for the command and returns its
    // status, where 0 means success.
    const int status = ::pclose(pipe);
    if (status != 0) {
        ADD_FAILURE() << "ImageMagick failed (" << status << "): " << command << "\n" << output;
        return false;
    }
    return true;
}

// The caller owns the handle and has to close it with _lclose; a file that cannot be opened gives
// HFILE_ERROR.
win::HFILE PictureTest::OpenForRead(const std::string& path) {
    win::OFSTRUCT of{};
    return win::OpenFile(path.c_str(), &of, win::OF_READ);
}

std::vector<int> PictureTest::TakeReports() {
    std::vector<int> ids;
    std::ifstream in(m_Log);
    std::string line;
    while (std::getline(in, line)) {
        // Takes the number after a leading bracket: a line starting with [123] adds 123, since
        // atoi stops at the closing bracket. Other lines are skipped.
        if (line.size() > 1 && line[0] == '[') ids.push_back(std::atoi(line.c_str() + 1));
    }
    in.close();
    // Removing the log keeps a second call from returning the same ids again. The stream is closed
    // before that.
    std::remove(m_Log.c_str());
    return ids;
}

namespace {

// Where the rows of a section are.
struct Rows {
    const std::uint8_t* bits = nullptr;
    int width = 0, height = 0, stride = 0;
    bool topDown = false;
    explicit Rows(const VQCDib& dib) {
        BITMAPINFOHEADER h{};
        bits = VQCDib::GetBits(dib, &h);
        width = h.biWidth;
        // The sign of biHeight carries just the row direction, so the row count is its absolute
        // value.
        height = h.biHeight < 0 ? -h.biHeight : h.biHeight;
        // Counts one byte per pixel, so Rows fits 8-bit sections and no others.
        stride = (width + 3) & ~3;
        topDown = h.biHeight < 0;
    }
    // Memory row `row` (not picture row).
    const std::uint8_t* Row(int row) const { return bits + static_cast<std::ptrdiff_t>(row) * stride; }
};

}  // namespace

std::vector<std::uint8_t> PictureTest::Pixels(const VQCDib& dib) {
    const Rows rows(dib);
    std::vector<std::uint8_t> out;
    if (!rows.bits) return out;
    for (int y = 0; y < rows.height; ++y) {
        // Returns the picture's top row first for both directions: in a bottom-up section of
        // height 3, y = 0 comes from memory row 2.
        const std::uint8_t* p = rows.Row(rows.topDown ? y : rows.height - 1 - y);
        out.insert(out.end(), p, p + rows.width);
    }
    return out;
}

std::vector<std::uint8_t> PictureTest::PadBytes(const VQCDib& dib) {
    const Rows rows(dib);
    std::vector<std::uint8_t> out;
    if (!rows.bits) return out;
    // Collects the bytes between width and stride in memory order. A width of 37 has a stride of
    // 40 and gives three bytes per row, a width of 64 gives none.
    for (int row = 0; row < rows.height; ++row) out.insert(out.end(), rows.Row(row) + rows.width, rows.Row(row) + rows.stride);
    return out;
}

// Hands the section over to TearDown and returns the same picture for use in the test. Pass each
// picture once, as every entry is deleted; null pictures are not stored.
VQCDib PictureTest::Keep(const VQCDib& dib) {
    if (!dib.IsNull()) m_Kept.push_back(dib);
    return dib;
}

}  // namespace pictest
