/*
 * Checks how pictures are loaded from .bmp files and how parts of them are drawn on surfaces. One
 * group of tests writes a bitmap built byte by byte to the home folder and loads it, along with
 * files that must be refused. The parameterised group fills a picture section directly and draws
 * it on an off-screen and on a window surface, judging both against the same expected-pixel
 * function. Each test starts the engine on a basic title before it touches a picture.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/VQCEngine.h"
#include "engine/VQCEventObject.h"
#include "graphics/VQCDib.h"
#include "graphics/VQCOffscreenPort.h"
#include "graphics/VQCPort.h"
#include "graphics/VQCWindowPort.h"
#include "graphics/VQPictureSection.h"
#include "platform/core/Window.h"
#include "platform/gdi/Gdi.h"
#include "platform/gdi/Screenshot.h"

namespace {

using enginetest::EngineTest;

// The low byte goes first, as the .bmp format demands, whatever the byte order of the host.
void Put16(std::string& s, std::uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void Put32(std::string& s, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A 4x2 8-bit bottom-up .bmp whose pixels are the indices 10..17.
std::string SmallBmp() {
    // Four 8-bit pixels end exactly on a 32-bit boundary, so the rows need no padding; another
    // width might.
    const std::uint32_t rowBytes = 4, colours = 256;
    // File header, info header and palette come before the pixels: 14 + 40 + 1024 = 1078. With two
    // rows of 4 bytes the whole file is 1086 bytes.
    const std::uint32_t offBits = 14 + 40 + colours * 4;
    std::string s = "BM";
    Put32(s, offBits + rowBytes * 2);
    Put32(s, 0);
    Put32(s, offBits);
    Put32(s, 40);
    Put32(s, 4);
    // A positive height means bottom-up rows, which is why the pixel loop below writes 14..17
    // before 10..13.
    Put32(s, 2);
    Put16(s, 1);
    Put16(s, 8);
    Put32(s, 0);
    Put32(s, rowBytes * 2);
    Put32(s, 0);
    Put32(s, 0);
    Put32(s, colours);
    Put32(s, 0);
    // Palette entries are stored blue, green, red, zero. Equal parts make entry i a grey of level
    // i.
    for (std::uint32_t i = 0; i < colours; ++i) Put32(s, (i << 16) | (i << 8) | i);
    for (int b : {14, 15, 16, 17, 10, 11, 12, 13}) s += static_cast<char>(b);  // bottom row first
    return s;
}

class EventPictures : public EngineTest {};

TEST_F(EventPictures, LoadPictureReadsABmpWithItsIndicesAndRefusesOtherFiles) {
    WriteTitle(BasicTitle());
    ASSERT_EQ(StartEngine(), 1);
    VQCEventObject object;
    const std::string bmp = WriteHomeFile("pic.bmp", SmallBmp());
    VQCDib dib = object.LoadPicture(bmp.c_str());
    ASSERT_FALSE(dib.IsNull());
    const std::uint8_t* bits = dib.GetBitsPointer();
    ASSERT_NE(bits, nullptr);
    // Whatever the section's orientation, the picture's top row holds 10..13.
    const std::uint8_t* topRow = dib.IsTopDown() ? bits : bits + 4;
    EXPECT_EQ(std::vector<std::uint8_t>(topRow, topRow + 4), (std::vector<std::uint8_t>{10, 11, 12, 13}));
    win::DeleteObject(dib.GetHandle());

    // The extension is right and only the content is wrong, so this refusal has to come from
    // reading the file.
    const std::string text = WriteHomeFile("notes.bmp", "not a picture at all");
    EXPECT_TRUE(object.LoadPicture(text.c_str()).IsNull());
    EXPECT_TRUE(object.LoadPicture((HomeDir() + "/missing.gif").c_str()).IsNull());
}

TEST_F(EventPictures, DrawBitmapNeedsABitmapAndASurface) {
    WriteTitle(BasicTitle());
    ASSERT_EQ(StartEngine(), 1);
    VQCEventObject object;  // makes no surface of its own
    // Bitmap and surface are both missing here. The second call passes a real bitmap, which leaves
    // the surface as the only thing missing.
    EXPECT_EQ(object.DrawBitmap(nullptr, VQCDib(), VQCRect(0, 0, 8, 8), VQCPoint(0, 0), 0), 0);
    const std::string bmp = WriteHomeFile("pic.bmp", SmallBmp());
    VQCDib dib = object.LoadPicture(bmp.c_str());
    ASSERT_FALSE(dib.IsNull());
    EXPECT_EQ(object.DrawBitmap(nullptr, dib, VQCRect(0, 0, 8, 8), VQCPoint(0, 0), 0), 0) << "no surface given and none made";
    win::DeleteObject(dib.GetHandle());
}

// A part of a picture drawn into a rectangle covers that rectangle and nothing else, on a window
// surface (a blit of the destination's size) as on an off-screen one (a row copy).
struct PartCase {
    const char* name;
    VQCRect rect;
    // The picture pixel that lands on the top-left corner of rect.
    VQCPoint source;
    VQCRect drawn;  // where picture pixels land: the rectangle cut to what the picture holds
};
// GoogleTest finds this overload by its name and prints the case name instead of the raw bytes of
// the struct.
void PrintTo(const PartCase& c, std::ostream* os) { *os << c.name; }

class DrawBitmapPart : public EngineTest, public ::testing::WithParamInterface<PartCase> {
protected:
    static constexpr int kWidth = 12, kHeight = 10, kBackground = 7;
    // Gives the 120 pixels the distinct values 20..139, none equal to the background 7, so a copy
    // shifted by one pixel or row shows up.
    static std::uint8_t Index(int x, int y) { return static_cast<std::uint8_t>(20 + y * kWidth + x); }
    void SetUp() override {
        EngineTest::SetUp();
        WriteTitle(BasicTitle());
        ASSERT_EQ(StartEngine(), 1);
        std::uint8_t* bits = nullptr;
        // The negative height asks for a top-down section, so row y starts at y * stride in the
        // fill loop.
        m_Picture = VQCreatePictureSection(kWidth, -kHeight, &bits);
        ASSERT_FALSE(m_Picture.IsNull());
        const int stride = (kWidth + 3) & ~3;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) bits[y * stride + x] = Index(x, y);
    }
    void TearDown() override {
        VQDeletePictureSection(m_Picture);
        EngineTest::TearDown();
    }
    // The index expected at (x, y) of a surface whose other pixels stay `background`.
    static int Expected(const PartCase& c, int x, int y, int background) {
        if (x < c.drawn.left || x >= c.drawn.right || y < c.drawn.top || y >= c.drawn.bottom) return background;
        // In MiddlePart the surface pixel (5, 6) maps to picture pixel (3, 4), whose index is 20 +
        // 4 * 12 + 3 = 71.
        return Index(x - c.rect.left + c.source.x, y - c.rect.top + c.source.y);
    }
    VQCDib m_Picture;
};

TEST_P(DrawBitmapPart, OnAnOffscreenSurface) {
    const PartCase& c = GetParam();
    VQCEventObject object;
    VQCOffscreenPort port(40, 30);
    std::fill_n(port.GetDib().GetBitsPointer(), 40 * 30, static_cast<std::uint8_t>(kBackground));
    EXPECT_EQ(object.DrawBitmap(&port, m_Picture, c.rect, c.source, 0), 1);
    const std::uint8_t* out = port.GetDib().GetBitsPointer();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) ASSERT_EQ(out[y * 40 + x], Expected(c, x, y, kBackground)) << x << "," << y;
}

TEST_P(DrawBitmapPart, OnAWindowSurface) {
    const PartCase& c = GetParam();
    win::HWND window = VQGetMainWindow();
    win::ShowWindow(window, win::SW_SHOWNORMAL);
    // The window has to be shown and painted before the first capture; otherwise its own painting
    // would count as a change made by the drawing.
    win::UpdateWindow(window);
    win::POINT corner{0, 0};
    win::ClientToScreen(window, &corner);
    const win::IndexedPicture before = win::CaptureScreen();
    VQCEventObject object;
    {
        // The inner scope destroys the port before the screen is captured again.
        VQCWindowPort port(window, 0, 0);
        EXPECT_EQ(object.DrawBitmap(&port, m_Picture, c.rect, c.source, 0), 1);
    }
    const win::IndexedPicture after = win::CaptureScreen();
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            // Captures cover the whole screen, so client coordinates are shifted by the window's
            // corner. The same index is used for both captures, which must therefore have equal
            // widths.
            const std::size_t at = static_cast<std::size_t>((corner.y + y) * after.width + corner.x + x);
            ASSERT_EQ(after.pixels[at], Expected(c, x, y, before.pixels[at])) << x << "," << y;
        }
}

// In RectPastThePicture the source (8, 6) leaves 12 - 8 = 4 columns and 10 - 6 = 4 rows, so only
// (4, 4)-(8, 8) of the larger rectangle changes.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawBitmapPart,
    ::testing::Values(PartCase{"MiddlePart", VQCRect(5, 6, 9, 9), VQCPoint(3, 4), VQCRect(5, 6, 9, 9)},
                      PartCase{"TopLeftPart", VQCRect(2, 2, 6, 5), VQCPoint(0, 0), VQCRect(2, 2, 6, 5)},
                      PartCase{"WholePicture", VQCRect(1, 3, 13, 13), VQCPoint(0, 0), VQCRect(1, 3, 13, 13)},
                      PartCase{"RectPastThePicture", VQCRect(4, 4, 30, 25), VQCPoint(8, 6), VQCRect(4, 4, 8, 8)}),
    [](const ::testing::TestParamInfo<PartCase>& info) { return std::string(info.param.name); });

}  // namespace
