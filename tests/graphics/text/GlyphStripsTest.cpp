// Strips drawn from Liberation Sans: the cell layout and each glyph fitted to its cell.
#include <gtest/gtest.h>

#include <cstring>

#include "graphics/VQGlyphStrips.h"
#include "support/HeadlessTest.h"

namespace {

class GlyphStrips : public qz32test::HeadlessTest {
protected:
    // A packed bitmap: a 40 byte header, 256 colours of 4 bytes (1024 bytes), then one byte per
    // pixel.
    struct Strip {
        int width = 0, height = 0;
        std::vector<std::uint8_t> dib;
        std::uint8_t At(int x, int y) const {  // y from the top
            // Rows are padded to a multiple of 4 bytes: a width of 36 stays 36, a width of 37
            // becomes 40.
            const int stride = (width + 3) & ~3;
            // The rows are stored bottom first. With height 18, y 0 is therefore stored row 17.
            return dib[40 + 1024 + static_cast<std::size_t>(height - 1 - y) * stride + x];
        }
        // Counts over the full height in the columns from x0 up to but not including x1, so
        // neighbouring cells can share a border value.
        int InkIn(int x0, int x1, std::uint8_t ink) const {
            int n = 0;
            for (int y = 0; y < height; ++y)
                for (int x = x0; x < x1; ++x) n += At(x, y) == ink ? 1 : 0;
            return n;
        }
    };
    static Strip Draw(const std::vector<VQGlyphCell>& cells, int height, std::uint8_t back, std::uint8_t ink) {
        win::RGBQUAD colours[256];
        // Every entry has its own blue value, so no two indices have the same colour and a pixel
        // can be traced to one index.
        for (int i = 0; i < 256; ++i) colours[i] = win::RGBQUAD{static_cast<win::BYTE>(i), 0, 0, 0};
        Strip s;
        s.dib = VQGlyphStrips::DrawStrip(cells, height, back, ink, colours);
        // A refused request gives no bytes. The size then stays 0 by 0 and the header is not read.
        if (s.dib.size() >= 40) {
            win::BITMAPINFOHEADER h;
            std::memcpy(&h, s.dib.data(), sizeof h);
            s.width = h.biWidth;
            s.height = h.biHeight;
        }
        return s;
    }
};

TEST_F(GlyphStrips, CellsLieSideBySideOverThePrintableCharacters) {
    const std::vector<VQGlyphCell> cells = VQGlyphStrips::LayoutCells(16);
    ASSERT_GT(cells.size(), 180u);
    EXPECT_EQ(cells.front().character, ' ');
    std::int32_t x = 0;
    bool sawA = false, sawEuro = false;
    for (const VQGlyphCell& c : cells) {
        // Each cell starts where the widths before it add up to, so there are neither gaps nor
        // overlaps.
        EXPECT_EQ(c.x, x) << int(c.character);
        EXPECT_GT(c.width, 0) << int(c.character);
        // 127 is a control character, and 129 has no character in Windows code page 1252. In the
        // same page 0x80 is the euro sign, which must have a cell.
        EXPECT_NE(c.character, 127);
        EXPECT_NE(c.character, 129);
        sawA = sawA || c.character == 'A';
        sawEuro = sawEuro || c.character == 0x80;
        x += c.width;
    }
    EXPECT_TRUE(sawA && sawEuro);
}

TEST_F(GlyphStrips, EachGlyphIsDrawnInsideItsCellInTheTwoIndices) {
    // 'W' gets a cell narrower than the letter: it is cut to the cell, the space after it stays clear.
    const std::vector<VQGlyphCell> cells = {{'A', 0, 12}, {' ', 12, 5}, {'W', 17, 4}, {' ', 21, 6}, {'i', 27, 9}};
    const Strip s = Draw(cells, 18, 200, 7);
    // The strip is as wide as its cells together: 12 + 5 + 4 + 6 + 9 = 36.
    ASSERT_EQ(s.width, 36);
    ASSERT_EQ(s.height, 18);
    // Only the two given indices may occur, so smoothed edges with colours in between would fail
    // here.
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x) ASSERT_TRUE(s.At(x, y) == 200 || s.At(x, y) == 7) << x << "," << y;
    EXPECT_GT(s.InkIn(0, 12, 7), 10);
    EXPECT_EQ(s.InkIn(12, 17, 7), 0);
    EXPECT_GT(s.InkIn(17, 21, 7), 4);
    EXPECT_EQ(s.InkIn(21, 27, 7), 0);
    // A narrow letter in a wide cell sits in its middle.
    EXPECT_EQ(s.InkIn(27, 30, 7) + s.InkIn(33, 36, 7), 0);
    // The cell of 'i' covers columns 27 to 35. All of its ink has to lie in the middle third, 30
    // to 32.
    EXPECT_GT(s.InkIn(30, 33, 7), 3);
}

TEST_F(GlyphStrips, RequestsBeyondTheLimitsGetNoStrip) {
    struct Case {
        const char* what;
        std::vector<VQGlyphCell> cells;
        int height;
    };
    // The limits apply to the strip as a whole. The cell that starts at kMaxWidth is only 5 wide,
    // but it ends 5 past the limit.
    const Case cases[] = {
        {"no cells", {}, 16},
        {"zero height", {{'a', 0, 5}}, 0},
        {"too tall", {{'a', 0, 5}}, VQGlyphStrips::kMaxHeight + 1},
        {"too wide", {{'a', VQGlyphStrips::kMaxWidth, 5}}, 16},
        {"negative place", {{'a', -4, 5}}, 16},
    };
    for (const Case& c : cases) EXPECT_TRUE(Draw(c.cells, c.height, 1, 2).dib.empty()) << c.what;
}

}  // namespace
