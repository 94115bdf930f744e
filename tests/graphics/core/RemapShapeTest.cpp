// Colour remap tables over a known palette, and shape-mask hit tests, entry points and loading.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GraphicsFixture.h"
#include "support/WinGSuites.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCShapeMask.h"
#include "graphics/VQRemapTables.h"
#include "platform/files/GlobalMemory.h"

namespace gfxtest {
namespace {

using namespace win;

// Entries 0-127 greys (2i, 2i, 2i), 128 white, 129-255 reds (i, 0, 0): all distinct.
class Remap : public qz32test::BothWinG<GraphicsTest> {
protected:
    // LOGPALETTE already holds one entry, so the block has room for 257 and the 256 written here
    // stay inside it. The greys run from 0 to 254 in even steps, so an even grey value v sits at
    // index v / 2, which is how the expected indexes below are worked out.
    void SetUp() override {
        GraphicsTest::SetUp();
        std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = 256;
        auto* e = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
        for (int i = 0; i < 256; ++i) {
            const BYTE g = static_cast<BYTE>(2 * i);
            e[i] = i < 128 ? PALETTEENTRY{g, g, g, 0} : i == 128 ? PALETTEENTRY{255, 255, 255, 0}
                                                                 : PALETTEENTRY{static_cast<BYTE>(i), 0, 0, 0};
        }
        m_Greys = CreatePalette(lp);
    }
    // The palette goes before the base class takes its own set-up down, the reverse of the order
    // in SetUp.
    void TearDown() override {
        DeleteObject(m_Greys);
        GraphicsTest::TearDown();
    }
    // The table starts at -1, which no palette index equals, so an entry left unwritten shows up
    // in the callers' comparisons. The check is an EXPECT because gtest's ASSERT macros need a
    // function that returns void.
    std::vector<std::int16_t> Build(int mode, COLORREF tint, COLORREF threshold = 0) {
        std::vector<std::int16_t> t(256, -1);
        EXPECT_EQ(BuildRemapTable(m_Greys, mode, tint, threshold, t.data()), 1) << mode;
        return t;
    }
    HPALETTE m_Greys = nullptr;
};

QZ32_BOTH_WING(Remap);

constexpr int kWhite = 128;
constexpr int kRed = 200;  // (200, 0, 0), luma 60

// Equal colours could be matched to either of their entries, so the identity holds for every index
// only because this palette repeats none. The tint is given a value to show that mode 0 ignores
// it.
TEST_P(Remap, ModeZeroIsTheIdentityOfDistinctColours) {
    const auto t = Build(0, RGB(1, 2, 3));
    for (int i = 0; i < 256; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)], i) << i;
}

// The wanted values are palette indexes, not colours. For example, half tint on grey 200 gives 200
// * 128 / 255 = 100, which is the grey at index 50, while a red result of 200 is index 200 itself.
TEST_P(Remap, ModesRecolourByTheirRules) {
    const COLORREF red = RGB(255, 0, 0);
    const COLORREF half = RGB(128, 128, 128);
    struct ModeCase {
        int mode;
        COLORREF tint;
        int index;
        int want;
    } cases[] = {
        {1, red, kWhite, 255},       // white times red is red
        {2, red, kWhite, kWhite},    // white stays white
        {2, half, 100, 50},          // grey 200 halved to 100
        {3, RGB(0, 0, 0), kRed, 30}, // black tint: grey at the luma 60
        {4, RGB(0, 0, 0), kWhite, kWhite},
        {5, RGB(0, 0, 0), 100, 0},
        {5, RGB(0, 0, 0), kWhite, kWhite},
        {6, 0, kRed, 30},            // grey 60
        {8, RGB(100, 100, 100), kRed, 50},   // max(60, 100)
        {9, red, 100, 200},          // luma 200 tinted red
        {9, red, kWhite, 255},       // white included
        {10, 0, kWhite, 85},         // 191 capped at 170
        {10, 0, 40, 30},             // 80 * 0.75
    };
    // Each row builds a whole table but checks one entry, so the message names both mode and
    // index.
    for (const ModeCase& c : cases) {
        const auto t = Build(c.mode, c.tint);
        EXPECT_EQ(t[static_cast<std::size_t>(c.index)], c.want) << "mode " << c.mode << " index " << c.index;
    }
}

// The lift divides by 255 less the threshold luma, 155 in the example below, so a threshold of 255
// would leave a divisor of zero. Taking white as 254 keeps it at 1, and the two tables must then
// be identical.
TEST_P(Remap, ThresholdModeTreatsWhiteAs254AndLiftsDarkColours) {
    const auto white = Build(7, RGB(0, 0, 0), RGB(255, 255, 255));
    const auto near = Build(7, RGB(0, 0, 0), RGB(254, 254, 254));
    EXPECT_EQ(white, near);
    // Threshold luma 100: everything darker becomes the tint; grey 200 becomes (200-100)*255/155.
    const auto t = Build(7, RGB(0, 0, 0), RGB(100, 100, 100));
    EXPECT_EQ(t[10], 0);
    EXPECT_EQ(t[100], 82);  // 164 is grey 82
    EXPECT_EQ(t[kWhite], kWhite);
}

// 11 and -1 lie just outside the modes 0 to 10. The table is filled with 7 beforehand, so a
// partial write before the mode is rejected would be noticed.
TEST_P(Remap, BadModesFailWithoutTouchingTheTable) {
    std::vector<std::int16_t> t(256, 7);
    EXPECT_EQ(BuildRemapTable(m_Greys, 11, 0, 0, t.data()), 0);
    EXPECT_EQ(BuildRemapTable(m_Greys, -1, 0, 0, t.data()), 0);
    EXPECT_EQ(t, std::vector<std::int16_t>(256, 7));
    EXPECT_EQ(ComputeRemap(m_Greys, nullptr, 11, 0, 0), nullptr);
}

// Mode 0 alone would give entry i the value i, so the reversed values found in the block can come
// only from the index map. The entries are 16 bits wide and start after 40 zero bytes, so they end
// at byte 40 + 2 * 256 = 552.
TEST_P(Remap, IndexMapsAndTheBlockLayout) {
    std::uint8_t map[256];
    for (int i = 0; i < 256; ++i) map[i] = static_cast<std::uint8_t>(255 - i);
    HGLOBAL block = ComputeRemap(m_Greys, map, 0, 0, 0);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(GlobalSize(block), kRemapBlockBytes);
    const auto* data = static_cast<const std::uint8_t*>(GlobalLock(block));
    for (int i = 0; i < 256; ++i) {
        std::int16_t v;
        // Copying the two bytes out avoids reading a 16-bit value through a byte pointer.
        std::memcpy(&v, data + 40 + 2 * i, 2);
        ASSERT_EQ(v, 255 - i);
    }
    for (int i = 0; i < 40; ++i) EXPECT_EQ(data[i], 0);
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_P(Remap, ExplicitEntriesTakeTheSystemColour) {
    // The fixture palette's statics are explicit: entry 255 is the system's white.
    std::vector<std::int16_t> t(256);
    ASSERT_EQ(BuildRemapTable(Palette(), 0, 0, 0, t.data()), 1);
    for (int i = 10; i < 246; ++i) EXPECT_EQ(t[static_cast<std::size_t>(i)], i);
    const PALETTEENTRY white = HardwarePaletteEntry(255);
    EXPECT_EQ(white.peRed, 255);
    PALETTEENTRY got{};
    GetPaletteEntries(Palette(), static_cast<UINT>(t[255]), 1, &got);
    // Two answers are right. An explicit entry keeps a hardware palette index in peRed, so 255
    // there means hardware entry 255; an ordinary entry has to be white by its own colour.
    const bool sameColour = (got.peFlags & PC_EXPLICIT) ? got.peRed == 255 : (got.peRed == 255 && got.peGreen == 255);
    EXPECT_TRUE(sameColour) << t[255];
}

// One pixel differs from the fill, so the test tells a real lookup per pixel from a fill with one
// value. Mode 10 sends white to 85 and index 40 to 30.
TEST_P(Remap, PortRemapAppliesATable) {
    VQCOffscreenPort port(10, 4);
    Fill(port, kWhite);
    Put(port, 0, 0, 40);
    const auto t = Build(10, 0);
    EXPECT_EQ(port.Remap(VQCRect(0, 0, 10, 4), t.data()), 1);
    EXPECT_EQ(At(port, 5, 2), 85);
    EXPECT_EQ(At(port, 0, 0), 30);
}

// Origin (10, 20), scale 2, three rows: row 0 columns 2-4; row 1 columns 1-2 and 6-7;
// row 2 column 0.
VQCShapeMask SampleMask() {
    VQCShapeMask m;
    m.m_Origin = VQCPoint(10, 20);
    m.m_Rows = 3;
    m.m_Scale = 2;
    // MakeRun takes the first column, the length and the distance to the row's next run, 0 ending
    // the row. The first m_Rows words are the rows' first runs, and further runs follow them. Row
    // 1 starts at word 1 and its distance 2 leads to word 3, columns 6-7.
    m.m_Runs = {VQCShapeMask::MakeRun(2, 3, 0), VQCShapeMask::MakeRun(1, 2, 2), VQCShapeMask::MakeRun(0, 1, 0),
                VQCShapeMask::MakeRun(6, 2, 0)};
    m.m_RunCount = 4;
    return m;
}

struct HitCase {
    int x, y;
    int inside;
};

// A point is turned into a cell by subtracting the origin and dividing by the scale. (19, 21)
// gives column 9 / 2 = 4 and row 1 / 2 = 0, the last cell of the run; (20, 20) gives column 5,
// just past it.
TEST(ShapeMask, HitTestsRowsRunsAndGaps) {
    const VQCShapeMask m = SampleMask();
    const HitCase cases[] = {
        {14, 20, 1}, {19, 21, 1}, {20, 20, 0},             // row 0: columns 2-4, after the run
        {13, 22, 1}, {18, 22, 0}, {22, 23, 1}, {26, 22, 0}, // row 1: runs, the gap, after the last
        {9, 24, 1},                                         // -1 / 2 truncates to column 0
        {7, 24, 0},                                         // column -1
        {14, 19, 1}, {10, 19, 0},                           // -1 / 2 is row 0 as well
        {10, 18, 0}, {10, 26, 0}, {10, 1000, 0},            // rows -1, 3 and far below
    };
    for (const HitCase& c : cases) EXPECT_EQ(m.Contains(VQCPoint(c.x, c.y)), c.inside) << c.x << "," << c.y;
    VQCShapeMask empty = m;
    empty.m_Rows = 0;
    EXPECT_EQ(empty.Contains(VQCPoint(14, 20)), 0);
    // Orientation 0: the row comes from x and the column from y.
    VQCShapeMask turned = m;
    turned.m_Orientation = 0;
    // x - 10 = 0 gives row 0 and (24 - 20) / 2 = 2 gives column 2, where that row's run begins.
    // With (14, 24) the row becomes 2, which holds column 0 only.
    EXPECT_EQ(turned.Contains(VQCPoint(10, 24)), 1);
    EXPECT_EQ(turned.Contains(VQCPoint(14, 24)), 0);
    EXPECT_EQ(turned.Contains(VQCPoint(14, 20)), 1);  // row 2, column 0
}

// Contains must check each table position before reading it, against the runs really held and not
// only against m_RunCount.
TEST(ShapeMask, TablesThatDoNotHoldTheRowsAnswerOutside) {
    VQCShapeMask m = SampleMask();
    m.m_Rows = 6;  // rows 4 and 5 have no first word
    EXPECT_EQ(m.Contains(VQCPoint(10, 28)), 0);
    EXPECT_EQ(m.Contains(VQCPoint(10, 30)), 0);
    m.m_Runs[0] = VQCShapeMask::MakeRun(0, 1, 4000);  // distance past the table
    // Column 3 is not in the altered run, which covers column 0 alone, so the search has to follow
    // the distance of 4000.
    EXPECT_EQ(m.Contains(VQCPoint(16, 20)), 0);
    VQCShapeMask lost = SampleMask();
    lost.m_Runs.clear();  // the table could not be had, the count stayed
    EXPECT_EQ(lost.Contains(VQCPoint(14, 20)), 0);
    VQCShapeMask flat = SampleMask();
    flat.m_Scale = 0;
    // The scale is a divisor, so zero has to be answered before the division.
    EXPECT_EQ(flat.Contains(VQCPoint(14, 20)), 0);
    flat.m_RunCount = 3;
    EXPECT_EQ(flat.AllocRuns(), 1);
    EXPECT_EQ(flat.m_Runs, (std::vector<std::uint32_t>{0, 0, 0}));
}

// The walk steps along the longer axis and rounds the other one. From (0, 0) to (9, 3), x = 5
// gives y = 15 / 9, rounded to 2. From (2, 9) to (6, 0), the sixth step gives x = 2 + 24 / 9,
// rounded to 5, at y = 3.
TEST(ShapeMask, FirstPointInsideWalksTheLine) {
    VQCShapeMask m;
    m.m_Scale = 1;
    m.m_Rows = 10;
    m.m_RunCount = 10;
    m.m_Runs.assign(10, VQCShapeMask::MakeRun(5, 5, 0));  // columns 5-9 of rows 0-9
    EXPECT_EQ(m.FirstPointInside(VQCPoint(0, 3), VQCPoint(8, 3)), VQCPoint(5, 3));
    EXPECT_EQ(m.FirstPointInside(VQCPoint(0, 0), VQCPoint(9, 3)), VQCPoint(5, 2));
    EXPECT_EQ(m.FirstPointInside(VQCPoint(2, 9), VQCPoint(6, 0)), VQCPoint(5, 3));  // y is the major axis
    EXPECT_EQ(m.FirstPointInside(VQCPoint(6, 6), VQCPoint(8, 3)), VQCPoint(6, 6));   // from inside
    EXPECT_EQ(m.FirstPointInside(VQCPoint(0, 0), VQCPoint(2, 8)), VQCPoint(0, 0));   // to outside
    EXPECT_EQ(m.FirstPointInside(VQCPoint(7, 7), VQCPoint(7, 7)), VQCPoint(7, 7));
    // Leftward from the right of the area.
    EXPECT_EQ(m.FirstPointInside(VQCPoint(15, 4), VQCPoint(6, 4)), VQCPoint(9, 4));
}

// The header is eight big-endian 16-bit values, 16 bytes, while the runs after it are
// little-endian. The run count is passed apart from the runs so that a record can claim more than
// it carries.
std::vector<std::uint8_t> MaskRecord(std::uint16_t runCount, const std::vector<std::uint32_t>& runs) {
    std::vector<std::uint8_t> out;
    auto be16 = [&](int v) {
        out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
        out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    };
    for (int v : {10, 20, 40, 10, 3, 2, static_cast<int>(runCount), 1}) be16(v);
    for (std::uint32_t r : runs)
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<std::uint8_t>(r >> (8 * b)));  // low byte first
    return out;
}

TEST(ShapeMask, LoadsFromTheTitleDataWithLittleEndianRuns) {
    const VQCShapeMask sample = SampleMask();
    const auto bytes = MaskRecord(4, sample.m_Runs);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    VQCShapeMask m;
    s >> m;
    EXPECT_FALSE(s.fail());
    EXPECT_EQ(m.m_Runs, sample.m_Runs);
    EXPECT_EQ(m.m_Size, VQCSize(40, 10));
    for (const HitCase& c : {HitCase{14, 20, 1}, HitCase{18, 22, 0}, HitCase{22, 23, 1}})
        EXPECT_EQ(m.Contains(VQCPoint(c.x, c.y)), c.inside);
    const VQCShapeMask copy(m);
    EXPECT_EQ(copy.m_Runs, m.m_Runs);
    EXPECT_EQ(copy.m_Origin, m.m_Origin);
    EXPECT_EQ(copy.Contains(VQCPoint(14, 20)), 1);
    // Runs the record does not hold: no runs, nothing inside.
    const auto cut = MaskRecord(400, sample.m_Runs);
    VQCInStream s2(cut.data(), static_cast<std::int32_t>(cut.size()));
    VQCShapeMask short_;
    s2 >> short_;
    // The record claims 400 runs, 1600 bytes, and holds 16 bytes of them. The row count survives,
    // so Contains still finds row 0 in range and must notice that it has no first word.
    EXPECT_EQ(short_.m_RunCount, 0);
    EXPECT_EQ(short_.m_Rows, 3);
    EXPECT_EQ(short_.Contains(VQCPoint(14, 20)), 0);
}

}  // namespace
}  // namespace gfxtest
