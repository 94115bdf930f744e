// DIB sections in the current palette, their bits and headers, screen captures, identity
// palettes, the fade step and animatable palettes.
#include <gtest/gtest.h>

#include <vector>

#include "GraphicsFixture.h"
#include "support/WinGSuites.h"
#include "graphics/VQCPalette.h"
#include "graphics/VQGraphicsHooks.h"
#include "graphics/VQCWindowPort.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/WinG.h"

namespace gfxtest {
namespace {

using namespace win;

// Supplies palettes with a known colour in each entry and a way to read a section's colour table
// back. The tests are parameterised, and the macro after the class sets up their runs.
class Dibs : public qz32test::BothWinG<GraphicsTest> {
protected:
    // A palette of `count` entries, entry i coloured (i, 255 - i, i / 2) with `flags`.
    static HPALETTE Ramp(int count, BYTE flags) {
        // LOGPALETTE already contains one entry, so 256 more leave room for the largest palette
        // used. The vector starts zeroed, and the palette that is returned belongs to the caller,
        // who deletes it.
        std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
        auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
        lp->palVersion = 0x300;
        lp->palNumEntries = static_cast<WORD>(count);
        // The entry array is declared with a single element, so the entries are reached from the
        // start of the block by offset.
        auto* e = reinterpret_cast<PALETTEENTRY*>(block.data() + offsetof(LOGPALETTE, palPalEntry));
        for (int i = 0; i < count; ++i)
            e[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i), static_cast<BYTE>(i / 2), flags};
        return CreatePalette(lp);
    }
    static std::vector<RGBQUAD> TableOf(const VQCDib& dib) {
        HDC dc = CreateCompatibleDC(nullptr);
        // GetColorTable reads from the bitmap selected in a device context, so the section is
        // selected for a moment. The old bitmap goes back before the context is deleted, which
        // leaves the section free for its owner to delete.
        HGDIOBJ old = SelectObject(dc, dib.GetHandle());
        std::vector<RGBQUAD> table(256);
        EXPECT_EQ(GetColorTable(dc, 0, 256, table.data()), 256u);
        SelectObject(dc, old);
        DeleteDC(dc);
        return table;
    }
};

QZ32_BOTH_WING(Dibs);

// One combination of the WinG switch, the display's recommendation and the requested height, with
// the orientation that should result. A negative height asks for top-down.
struct SectionCase {
    std::int16_t wing;
    bool recommendTopDown;
    int height;
    bool topDown;
};

// A negative height is top-down in every case. A positive one is top-down only when the switch is
// 1 and the display recommends it, so switch 0 with height 100 gives a bottom-up section. Height
// reports 100 either way, and the header carries the orientation in the sign of biHeight.
TEST_P(Dibs, SectionOrientationFollowsTheSwitchAndTheHeight) {
    const SectionCase cases[] = {{1, true, 100, true},   {1, false, 100, false}, {1, false, -100, true},
                                 {1, true, -100, true},  {0, true, 100, false},  {0, true, -100, true}};
    HDC dc = WinGCreateDC();
    for (const SectionCase& c : cases) {
        // The settings are read, changed in one field and written back whole, so the other fields
        // keep their values.
        DisplaySettings s = GetDisplaySettings();
        s.topDownRecommended = c.recommendTopDown;
        SetDisplaySettings(s);
        VQSetWinGSwitch(c.wing);
        std::uint8_t* bits = nullptr;
        HGLOBAL info = nullptr;
        VQCDib dib = VQCDib::CreateSection(dc, Palette(), 30, c.height, &bits, &info);
        ASSERT_FALSE(dib.IsNull());
        EXPECT_EQ(dib.IsTopDown(), c.topDown ? 1 : 0) << c.wing << c.recommendTopDown << c.height;
        EXPECT_EQ(dib.Width(), 30);
        EXPECT_EQ(dib.Height(), 100);
        // The pointer handed out at creation, the one the object returns and the one from GetBits
        // must all be the same memory.
        EXPECT_EQ(bits, dib.GetBitsPointer());
        BITMAPINFOHEADER h;
        EXPECT_EQ(VQCDib::GetBits(dib, &h), bits);
        EXPECT_EQ(h.biHeight, c.topDown ? -100 : 100);
        EXPECT_EQ(h.biWidth, 30);
        ASSERT_NE(info, nullptr);
        // The information block is a separate global memory block that the caller owns. It must be
        // locked before reading, then unlocked and freed, independently of the section itself.
        const auto* held = static_cast<const BITMAPINFOHEADER*>(GlobalLock(info));
        EXPECT_EQ(held->biClrUsed, 256u);
        EXPECT_EQ(held->biHeight < 0, c.topDown);
        GlobalUnlock(info);
        GlobalFree(info);
        DeleteObject(dib.GetHandle());
    }
    DeleteDC(dc);
    // A missing device context gives a null object rather than a failure, and a null object
    // reports size 0 and no bits.
    EXPECT_TRUE(VQCDib::CreateSection(nullptr, Palette(), 4, 4).IsNull());
    EXPECT_EQ(VQCDib().Width(), 0);
    EXPECT_EQ(VQCDib(0).Height(), 0);
    EXPECT_EQ(VQCDib::GetBits(VQCDib(), nullptr), nullptr);
}

TEST_P(Dibs, SizesBeyondSixteenBitsGiveNoSection) {
    HDC dc = WinGCreateDC();
    // Cut to 16 bits these would be small sections that callers then write past.
    const std::pair<int, int> sizes[] = {{8, -65534}, {8, 65538}, {65540, 4}, {-65540, 4}, {40000, 2}};
    for (auto [w, h] : sizes) EXPECT_TRUE(VQCDib::CreateSection(dc, Palette(), w, h).IsNull()) << w << " x " << h;
    // This height lies just within the signed 16-bit range and must still work, with the sign used
    // for the orientation alone.
    VQCDib largest = VQCDib::CreateSection(dc, Palette(), 4, -32767);
    ASSERT_FALSE(largest.IsNull());
    EXPECT_EQ(largest.Height(), 32767);
    DeleteObject(largest.GetHandle());
    DeleteDC(dc);
}

TEST_P(Dibs, ColourTableKeepsTheSystemColoursOnAnEightBitDisplay) {
    HPALETTE ramp = Ramp(256, 0);
    HDC dc = WinGCreateDC();
    VQCDib dib = VQCDib::CreateSection(dc, ramp, 8, 8);
    const auto table = TableOf(dib);
    for (int i = 0; i < 256; ++i) {
        // On an 8-bit display the static entries come from the hardware palette and the rest from
        // the ramp, so entry 100 should be (100, 155, 50).
        const PALETTEENTRY want = IsStaticEntry(i) ? HardwarePaletteEntry(i)
                                                   : PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(255 - i),
                                                                  static_cast<BYTE>(i / 2), 0};
        const RGBQUAD& q = table[static_cast<std::size_t>(i)];
        EXPECT_TRUE(q.rgbRed == want.peRed && q.rgbGreen == want.peGreen && q.rgbBlue == want.peBlue) << i;
    }
    DeleteObject(dib.GetHandle());
    // On a true-colour display: the palette's colours with black at 0 and white at 255.
    DisplaySettings s = GetDisplaySettings();
    s.bitsPerPixel = 24;
    SetDisplaySettings(s);
    VQCDib deep = VQCDib::CreateSection(dc, ramp, 8, 8);
    const auto t2 = TableOf(deep);
    EXPECT_TRUE(t2[0].rgbRed == 0 && t2[0].rgbGreen == 0 && t2[0].rgbBlue == 0);
    EXPECT_TRUE(t2[255].rgbRed == 255 && t2[255].rgbGreen == 255 && t2[255].rgbBlue == 255);
    // Index 5 is one of the static places on an 8-bit display, but here it takes the ramp's own
    // colour (5, 250, 2).
    EXPECT_EQ(t2[5].rgbRed, 5);
    EXPECT_EQ(t2[5].rgbGreen, 250);
    EXPECT_EQ(t2[250].rgbRed, 250);
    DeleteObject(deep.GetHandle());
    // A short palette fills only its own entries.
    HPALETTE small = Ramp(16, 0);
    VQCDib part = VQCDib::CreateSection(dc, small, 8, 8);
    const auto t3 = TableOf(part);
    EXPECT_EQ(t3[15].rgbRed, 15);
    // The ramp's formula would give (16, 239, 8) here, so black shows that nothing was written
    // past the palette's 16 entries.
    EXPECT_TRUE(t3[16].rgbRed == 0 && t3[16].rgbGreen == 0);
    DeleteObject(part.GetHandle());
    DeleteObject(small);
    DeleteDC(dc);
    DeleteObject(ramp);
}

TEST_P(Dibs, IdentityPalettesFromColourTables) {
    // The colour table directly follows the header, as in a packed DIB, because FromDibHeader gets
    // just the one pointer and has to find the colours behind it.
    std::vector<std::uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* h = reinterpret_cast<BITMAPINFOHEADER*>(block.data());
    auto* table = reinterpret_cast<RGBQUAD*>(block.data() + sizeof(BITMAPINFOHEADER));
    // RGBQUAD stores blue, green and red in that order, so the last of the three values is red and
    // equals the index. The checks below rely on this.
    for (int i = 0; i < 256; ++i) table[i] = RGBQUAD{static_cast<BYTE>(i / 3), static_cast<BYTE>(i / 2), static_cast<BYTE>(i), 0};
    h->biSize = 40;
    // The used colour count is still 0, so the number of colours follows from the bit depth: 4
    // bits give 16.
    h->biBitCount = 4;
    HPALETTE p16 = VQCPalette::FromDibHeader(reinterpret_cast<BITMAPINFO*>(block.data()));
    ASSERT_NE(p16, nullptr);
    WORD count = 0;
    // For a palette, GetObject returns the number of entries as a single WORD.
    GetObjectA(p16, sizeof count, &count);
    EXPECT_EQ(count, 16);
    PALETTEENTRY e[256];
    GetPaletteEntries(p16, 0, 16, e);
    EXPECT_EQ(e[3].peRed, 3);
    EXPECT_EQ(e[3].peFlags, 0);
    DeleteObject(p16);
    h->biBitCount = 8;
    HPALETTE p256 = VQCPalette::FromDibHeader(reinterpret_cast<BITMAPINFO*>(block.data()));
    GetPaletteEntries(p256, 0, 256, e);
    // In a 256-colour palette the entries at both ends are explicit, which means that the red byte
    // names a hardware palette index instead of a colour. Those between keep their own colours and
    // are marked so that Windows does not merge them with existing ones.
    EXPECT_EQ(e[4].peFlags, PC_EXPLICIT);
    EXPECT_EQ(e[4].peRed, 4);
    EXPECT_EQ(e[250].peFlags, PC_EXPLICIT);
    EXPECT_EQ(e[250].peRed, 250);
    EXPECT_EQ(e[100].peFlags, PC_NOCOLLAPSE);
    EXPECT_EQ(e[100].peRed, 100);
    DeleteObject(p256);
    // A colour count past 256 would read beyond any colour table.
    h->biClrUsed = 5000;
    EXPECT_EQ(VQCPalette::FromDibHeader(reinterpret_cast<BITMAPINFO*>(block.data())), nullptr);
    h->biClrUsed = 0;
    // A 24-bit image stores colours in its pixels, so there is no table to build a palette from.
    h->biBitCount = 24;
    EXPECT_EQ(VQCPalette::FromDibHeader(reinterpret_cast<BITMAPINFO*>(block.data())), nullptr);
    EXPECT_EQ(VQCPalette::FromBitmapResource(31999), nullptr);
}

TEST_P(Dibs, FadeStepsTowardAColourAndAPalette) {
    HPALETTE p = Ramp(256, PC_RESERVED);
    PALETTEENTRY e[256];
    for (int i = 0; i < 256; ++i) e[i] = PALETTEENTRY{0, 0, 0, PC_RESERVED};
    SetPaletteEntries(p, 0, 256, e);
    // steps 255: divisor 2, so 0 toward 255 reaches 128 at once.
    EXPECT_EQ(VQCPalette::FadeStep(p, nullptr, RGB(255, 255, 0), 255, 0), 1);
    GetPaletteEntries(p, 0, 256, e);
    // Entries 10 and 245 are the two ends of the faded range, and 9 and 246 lie just outside it.
    // Blue stays 0 because its target is 0.
    EXPECT_EQ(e[10].peRed, 128);
    EXPECT_EQ(e[245].peGreen, 128);
    EXPECT_EQ(e[245].peBlue, 0);
    EXPECT_EQ(e[9].peRed, 0);  // the statics are not faded
    EXPECT_EQ(e[246].peRed, 0);
    // steps 1: divisor 256, one unit per call, until nothing changes.
    for (int i = 0; i < 256; ++i) e[i] = PALETTEENTRY{10, 250, 0, PC_RESERVED};
    SetPaletteEntries(p, 0, 256, e);
    HPALETTE target = Ramp(256, 0);
    EXPECT_EQ(VQCPalette::FadeStep(p, target, 0, 1, 1), 1);
    GetPaletteEntries(p, 0, 256, e);
    // The channels move separately and a started step counts as a whole unit, so even a difference
    // of 10 with divisor 256 moves by 1. Rounded down it would be 0 and the fade would stop short
    // of its target.
    EXPECT_EQ(e[20].peRed, 11);    // toward 20
    EXPECT_EQ(e[20].peGreen, 249); // toward 235
    EXPECT_EQ(e[20].peBlue, 1);    // toward 10
    EXPECT_EQ(e[10].peRed, 10);    // already there
    // Starts at 1 for the step already made above. The loop ends with the first call that reports
    // no change, and that call is not counted.
    int calls = 1;
    while (VQCPalette::FadeStep(p, target, 0, 1, 1)) ++calls;
    GetPaletteEntries(p, 0, 256, e);
    EXPECT_EQ(e[200].peRed, 200);
    EXPECT_EQ(e[200].peGreen, 55);
    EXPECT_EQ(e[200].peBlue, 100);
    EXPECT_EQ(calls, 240);  // entry 245's green falls from 250 to 10
    // A step count of 0 is taken as 1 instead of dividing by zero.
    EXPECT_EQ(VQCPalette::FadeStep(p, nullptr, RGB(0, 0, 0), 0, 0), 1);
    DeleteObject(target);
    DeleteObject(p);
}

TEST_P(Dibs, AnimatablePalettesReserveTheirRange) {
    HDC screen = GetDC(nullptr);
    // A start of 10 and a count of 236 reserve entries 10 to 245. The ten at either end are
    // explicit and name their own hardware index.
    HPALETTE a = VQCPalette::CreateAnimatable(screen, nullptr, 10, 236);
    ASSERT_NE(a, nullptr);
    PALETTEENTRY e[256];
    EXPECT_EQ(GetPaletteEntries(a, 0, 256, e), 256u);
    EXPECT_EQ(e[3].peFlags, PC_EXPLICIT);
    EXPECT_EQ(e[3].peRed, 3);
    EXPECT_EQ(e[255].peFlags, PC_EXPLICIT);
    EXPECT_EQ(e[10].peFlags, PC_RESERVED);
    EXPECT_EQ(e[245].peFlags, PC_RESERVED);
    DeleteObject(a);
    // Here the range covers entries 50 to 59. Entry 59 is reserved but takes its colour from the
    // given palette.
    HPALETTE b = VQCPalette::CreateAnimatable(screen, Palette(), 50, 10);
    GetPaletteEntries(b, 0, 256, e);
    EXPECT_EQ(e[59].peFlags, PC_RESERVED);
    EXPECT_EQ(e[59].peRed, Colour(59).peRed);
    EXPECT_EQ(e[60].peFlags, PC_NOCOLLAPSE);  // past the range: as the palette had it
    EXPECT_EQ(e[10].peFlags, PC_RESERVED);    // a palette display reserves from 10 on
    DeleteObject(b);
    ReleaseDC(nullptr, screen);
}

TEST_P(Dibs, CopyToDibAndCaptureOfAWindow) {
    VQCOffscreenPort port(16, 8);
    RGBQUAD q[4];
    // Writes palette entries 100 to 103 to the same places in the colour table of the port's
    // section, and returns how many were written. The third colour read back, q[2], is therefore
    // entry 102. Without a device context or a palette nothing is written and the result is 0.
    EXPECT_EQ(VQCPalette::CopyToDib(port.GetHDC(), Palette(), 100, 4), 4u);
    EXPECT_EQ(GetColorTable(port.GetHDC(), 100, 4, q), 4u);
    EXPECT_EQ(q[2].rgbRed, Colour(102).peRed);
    EXPECT_EQ(q[2].rgbBlue, Colour(102).peBlue);
    EXPECT_EQ(VQCPalette::CopyToDib(nullptr, Palette(), 0, 4), 0u);
    EXPECT_EQ(VQCPalette::CopyToDib(port.GetHDC(), nullptr, 0, 4), 0u);

    HWND w = MakeWindow(20, 20, 16, 8);
    FillPattern(port);
    // Right and bottom are exclusive, so the rectangle is 12 - 2 = 10 wide and 7 - 1 = 6 high.
    VQCRect r(2, 1, 12, 7);
    HGLOBAL capture = nullptr;
    {
        // The window port lives only in this scope, while the captured block is independent global
        // memory that is read after the port is gone and freed by the test.
        VQCWindowPort wp(w, 0, 0);
        // The pattern is copied into the window first because the capture reads from the window's
        // device context and not from the offscreen port.
        wp.CopyFrom(&port, nullptr, nullptr, 0);
        capture = VQCDib::CaptureRect(wp.GetHDC(), &r, Palette(), 8, BI_RGB, DIB_PAL_COLORS);
        EXPECT_EQ(VQCDib::CaptureRect(wp.GetHDC(), nullptr, Palette(), 8, BI_RGB, DIB_PAL_COLORS), nullptr);
    }
    ASSERT_NE(capture, nullptr);
    const auto* block = static_cast<const std::uint8_t*>(GlobalLock(capture));
    const auto* h = reinterpret_cast<const BITMAPINFOHEADER*>(block);
    EXPECT_EQ(h->biWidth, 10);
    EXPECT_EQ(h->biHeight, 6);
    // DIB rows are padded to a multiple of four bytes, so 10 pixels of 8 bits take 12 bytes.
    EXPECT_EQ(h->biSizeImage, 12u * 6u);
    EXPECT_EQ(VQCDib::InfoHeight(h), 6);
    // The pixels start after the 40-byte header and 256 table entries of four bytes each.
    const std::uint8_t* bits = block + 40 + 1024;
    // Bottom-up: the first row in memory is the rectangle's last.
    EXPECT_EQ(bits[0], Pattern(2, 6));
    // The offset is row 5, the last in memory, and column 9: the rectangle's top line, at x = 2 +
    // 9 = 11 and y = 1.
    EXPECT_EQ(bits[12 * 5 + 9], Pattern(11, 1));
    GlobalUnlock(capture);
    GlobalFree(capture);
    DestroyWindow(w);
}

TEST_P(Dibs, MapThroughTableStaysInTheImage) {
    // Each row has 5 pixels and 3 bytes of padding, so the mapping has to advance by the stride
    // and not by the width.
    VQCOffscreenPort port(5, 3);  // stride 8
    Fill(port, 10);
    std::int16_t table[256];
    for (int i = 0; i < 256; ++i) table[i] = static_cast<std::int16_t>(i + 1);
    VQCDib::MapThroughTable(port.GetDib(), table);
    // Checks the two opposite corners. A result of 11 from 10 also shows that each was mapped
    // exactly once, since a second pass would give 12.
    EXPECT_EQ(At(port, 4, 2), 11);
    EXPECT_EQ(At(port, 0, 0), 11);
}

}  // namespace
}  // namespace gfxtest
