// Fixture for the picture loaders: a fresh headless layer, a pool of four DCs, a current
// palette of distinct colours, reports of OhNoItsAnError collected through the log, and
// helpers that make picture files (by hand or with ImageMagick) and read sections back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "graphics/VQCDib.h"
#include "platform/gdi/GdiTypes.h"
#include "support/HeadlessTest.h"

namespace pictest {

// An RGB picture, row 0 at the top.
struct RgbImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // 3 bytes a pixel
    std::uint32_t At(int x, int y) const {
        const std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return (static_cast<std::uint32_t>(p[0]) << 16) | (p[1] << 8) | p[2];
    }
};

// A picture of `colours` distinct colours with runs, single pixels and noise.
RgbImage MakePattern(int width, int height, int colours, std::uint32_t seed = 1);
// Smooth true-colour picture (gradients), for dithering.
RgbImage MakeGradient(int width, int height);

// An 8-bit .bmp file (with its 14-byte file header) of `indices` (row 0 at the top) and a
// 256-entry colour table of PictureTest::Colour; stored top-down when asked.
std::vector<std::uint8_t> MakeBmp(int width, int height, const std::vector<std::uint8_t>& indices,
                                  bool topDown = false);
// Indices that differ from pixel to pixel: (x * 3 + y * 7 + seed) % 256.
std::vector<std::uint8_t> MakeIndices(int width, int height, int seed = 0);

struct ArchiveMember {
    std::string name;
    std::vector<std::uint8_t> data;
};
// An archive file of the members (given in name order).
std::vector<std::uint8_t> MakeArchive(const std::vector<ArchiveMember>& members);

class PictureTest : public qz32test::HeadlessTest {
public:
    // Entry i of the current palette.
    static win::PALETTEENTRY Colour(int i);

protected:
    // The WinG switch for the test: on, as the engine runs, unless the suite runs both ways
    // (qz32test::BothWinG).
    virtual std::int16_t WinGSwitch() const { return 1; }
    void SetUp() override;
    void TearDown() override;

    win::HPALETTE Palette() const { return m_Palette; }

    // A path in the test's folder.
    std::string Path(const std::string& name) const { return HomeDir() + "/" + name; }
    static void WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
    static std::vector<std::uint8_t> ReadBytes(const std::string& path);
    // Writes the picture as a binary PPM.
    static void WritePpm(const std::string& path, const RgbImage& image);
    // Runs ImageMagick's convert with the arguments (our own fixed texts); fails the test
    // when it does not succeed.
    static bool Convert(const std::string& arguments);
    // Opens a file for reading with the layer's OpenFile.
    static win::HFILE OpenForRead(const std::string& path);

    // The ids OhNoItsAnError reported since the last call.
    std::vector<int> TakeReports();

    // Width x height indices, row 0 at the top, whichever way up the section is.
    static std::vector<std::uint8_t> Pixels(const VQCDib& dib);
    // The bytes of each row between the width and the stride.
    static std::vector<std::uint8_t> PadBytes(const VQCDib& dib);
    // The section is deleted at the end of the test.
    VQCDib Keep(const VQCDib& dib);

private:
    win::HPALETTE m_Palette = nullptr;
    std::vector<VQCDib> m_Kept;
    std::string m_Log;
};

}  // namespace pictest
