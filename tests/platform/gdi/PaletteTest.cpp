// The hardware palette, logical palettes and their realisation, palette messages, nearest
// colours and the device capabilities the display settings give.
#include <gtest/gtest.h>

#include <vector>

#include "GdiFixture.h"
#include "platform/core/Messages.h"

namespace gditest {
namespace {

using namespace win;

// Checks how logical palettes reach the hardware palette and what callers see of it. The tests
// build a palette, select it into a screen or window DC and call RealizePalette, in that order,
// then look at hardware entries, screen pixels or return values. Further tests cover nearest
// colours, device capabilities at several depths, the messages sent when the palette changes, and
// captures whose colour table holds logical indices. The message test shares a global list with
// its window procedure and clears it before each step it measures. Palettes are deleted after the
// DC that used them is released.
class Palettes : public GdiTest {};

// Compares the colour alone. Flags are ignored because a logical entry may carry PC_NOCOLLAPSE or
// PC_RESERVED where the expected colour has none.
bool Same(const PALETTEENTRY& a, const PALETTEENTRY& b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

TEST_F(Palettes, StaticColoursSitAtBothEndsOfTheHardwarePalette) {
    HDC screen = GetDC(nullptr);
    PALETTEENTRY sys[256];
    ASSERT_EQ(GetSystemPaletteEntries(screen, 0, 256, sys), 256u);
    for (int i = 0; i < 20; ++i) {
        // Maps the 20 static colours to their hardware slots: 0 to 9 stay put, 10 becomes 246 and
        // 19 becomes 255.
        int hw = i < 10 ? i : 236 + i;
        EXPECT_TRUE(Same(sys[hw], StaticColour(i))) << hw;
    }
    EXPECT_TRUE(Same(sys[0], PALETTEENTRY{0, 0, 0, 0}));
    EXPECT_TRUE(Same(sys[255], PALETTEENTRY{255, 255, 255, 0}));
    // Inverting an index gives the complementary static colour.
    EXPECT_TRUE(Same(sys[255 - 1], PALETTEENTRY{0, 255, 255, 0}));
    ReleaseDC(nullptr, screen);
}

TEST_F(Palettes, RealisationCountsTheEntriesThatMoved) {
    // The two palettes differ by seed, so switching between them has to replace the 236 entries
    // from 10 to 245, while the static ones stay.
    HPALETTE a = MakeIdentityPalette(PC_NOCOLLAPSE, true, 0);
    HPALETTE b = MakeIdentityPalette(PC_NOCOLLAPSE, true, 40);
    HDC screen = GetDC(nullptr);
    SelectPalette(screen, a, FALSE);
    EXPECT_EQ(RealizePalette(screen), 236u);
    // Realising the same palette again moves nothing, so the count is 0 the second time.
    EXPECT_EQ(RealizePalette(screen), 0u);
    for (int i = 10; i < 246; ++i) ASSERT_TRUE(Same(HardwarePaletteEntry(i), PaletteColour(i, 0))) << i;
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(Same(HardwarePaletteEntry(i < 10 ? i : 236 + i), StaticColour(i)));
    SelectPalette(screen, b, FALSE);
    EXPECT_EQ(RealizePalette(screen), 236u);
    SelectPalette(screen, a, FALSE);
    EXPECT_EQ(RealizePalette(screen), 236u);
    // In the background `b` finds no free entries and maps to the nearest colours of `a`.
    SelectPalette(screen, b, TRUE);
    RealizePalette(screen);
    for (int i = 10; i < 246; ++i) ASSERT_TRUE(Same(HardwarePaletteEntry(i), PaletteColour(i, 0))) << i;
    ReleaseDC(nullptr, screen);
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(Palettes, PlainEntriesShareMatchingColoursAndNoCollapseEntriesDoNot) {
    // LOGPALETTE already contains one entry, so adding four more leaves room to spare. Sizing the
    // block this way keeps the entry writes below inside it.
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 4 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 4;
    lp->palPalEntry[0] = PALETTEENTRY{255, 0, 0, 0};              // a static colour: shared
    lp->palPalEntry[1] = PALETTEENTRY{255, 0, 0, PC_NOCOLLAPSE};  // gets an entry of its own
    lp->palPalEntry[2] = PALETTEENTRY{1, 2, 3, 0};
    lp->palPalEntry[3] = PALETTEENTRY{1, 2, 3, 0};               // same colour as entry 2: shared
    HPALETTE p = CreatePalette(lp);
    HDC screen = GetDC(nullptr);
    SelectPalette(screen, p, FALSE);
    // The count is of logical entries that were mapped, not of hardware slots taken: entries 0 and
    // 3 share a slot with another colour and are still counted.
    EXPECT_EQ(RealizePalette(screen), 4u);
    SetPixel(screen, 0, 0, PALETTEINDEX(0));
    SetPixel(screen, 1, 0, PALETTEINDEX(1));
    SetPixel(screen, 2, 0, PALETTEINDEX(2));
    SetPixel(screen, 3, 0, PALETTEINDEX(3));
    // The pixels show which slot each logical entry was given. Pure red is static slot 249; the
    // PC_NOCOLLAPSE copy of it must land elsewhere.
    EXPECT_EQ(ScreenPixel(0, 0), 249);
    EXPECT_NE(ScreenPixel(1, 0), 249);
    EXPECT_EQ(ScreenPixel(2, 0), ScreenPixel(3, 0));
    EXPECT_TRUE(Same(HardwarePaletteEntry(ScreenPixel(2, 0)), PALETTEENTRY{1, 2, 3, 0}));
    ReleaseDC(nullptr, screen);
    DeleteObject(p);
}

TEST_F(Palettes, AnimatePaletteChangesOnlyReservedEntries) {
    HPALETTE p = MakeIdentityPalette(PC_NOCOLLAPSE, true);
    PALETTEENTRY entries[256];
    GetPaletteEntries(p, 0, 256, entries);
    // Entries 10 to 19 are marked before the palette is realised; the rest keep the flags they
    // were made with.
    for (int i = 10; i < 20; ++i) entries[i].peFlags = PC_RESERVED;
    SetPaletteEntries(p, 0, 256, entries);
    HDC screen = GetDC(nullptr);
    SelectPalette(screen, p, FALSE);
    RealizePalette(screen);
    std::vector<PALETTEENTRY> white(30, PALETTEENTRY{255, 255, 255, 0});
    // The range 0 to 29 deliberately spans static, reserved and unreserved entries, so the checks
    // below can tell them apart. The hardware is expected to change without another
    // RealizePalette.
    ASSERT_TRUE(AnimatePalette(p, 0, 30, white.data()));
    for (int i = 10; i < 20; ++i) EXPECT_TRUE(Same(HardwarePaletteEntry(i), white[0])) << i;
    for (int i = 20; i < 30; ++i) EXPECT_TRUE(Same(HardwarePaletteEntry(i), PaletteColour(i, 0))) << i;
    for (int i = 0; i < 10; ++i) EXPECT_TRUE(Same(HardwarePaletteEntry(i), StaticColour(i))) << i;
    PALETTEENTRY after[30];
    GetPaletteEntries(p, 0, 30, after);
    EXPECT_TRUE(Same(after[15], white[0]));
    EXPECT_TRUE(Same(after[25], PaletteColour(25, 0)));
    // The white entries passed in have flags of 0, so this shows that animation replaces the
    // colour and keeps the reserved flag.
    EXPECT_EQ(after[15].peFlags, PC_RESERVED);
    ReleaseDC(nullptr, screen);
    DeleteObject(p);
}

TEST_F(Palettes, NearestColourMatching) {
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 3 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 3;
    lp->palPalEntry[0] = PALETTEENTRY{0, 0, 0, 0};
    lp->palPalEntry[1] = PALETTEENTRY{200, 40, 40, 0};
    lp->palPalEntry[2] = PALETTEENTRY{40, 40, 200, 0};
    HPALETTE p = CreatePalette(lp);
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(200, 40, 40)), 1u);
    // Inexact colours with a clear winner: by squared distance (180, 60, 30) is 900 from entry 1,
    // but 36900 from black and 48900 from entry 2.
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(180, 60, 30)), 1u);
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(30, 30, 170)), 2u);
    EXPECT_EQ(GetNearestPaletteIndex(p, RGB(10, 5, 0)), 0u);
    HDC screen = GetDC(nullptr);
    // Without a palette of its own the screen offers the static colours.
    EXPECT_EQ(GetNearestColor(screen, RGB(250, 10, 5)), RGB(255, 0, 0));
    EXPECT_EQ(GetNearestColor(screen, RGB(120, 130, 125)), RGB(128, 128, 128));
    ReleaseDC(nullptr, screen);
    DeleteObject(p);
}

// One display depth and the answers expected from it. At 24 bits NUMCOLORS is -1, and without
// palette support SIZEPALETTE is 0.
struct CapsCase {
    const char* name;
    int bits;
    int numColours, sizePalette;
    bool paletteCaps;
};

class DeviceCaps : public GdiTest, public ::testing::WithParamInterface<CapsCase> {};

TEST_P(DeviceCaps, AnswerFromTheDisplaySettings) {
    const CapsCase& cc = GetParam();
    DisplaySettings s;
    s.width = 800;
    s.height = 600;
    s.bitsPerPixel = cc.bits;
    s.logPixelsX = s.logPixelsY = 120;
    // The settings go in before any DC is obtained, so both DCs below are made under the new
    // depth.
    SetDisplaySettings(s);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // A memory DC made from the screen must give the same answers as the screen itself.
    for (HDC dc : {screen, memory}) {
        EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), cc.bits);
        EXPECT_EQ(GetDeviceCaps(dc, PLANES), 1);
        EXPECT_EQ(GetDeviceCaps(dc, NUMCOLORS), cc.numColours);
        EXPECT_EQ(GetDeviceCaps(dc, SIZEPALETTE), cc.sizePalette);
        EXPECT_EQ((GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0, cc.paletteCaps);
        EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
        EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 600);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
        EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
    }
    EXPECT_EQ(ScreenWidth(), 800);
    HPALETTE p = MakeIdentityPalette(PC_NOCOLLAPSE, true);
    SelectPalette(screen, p, FALSE);
    // Without palette hardware, realising reports 0 entries, and the system palette query below
    // returns 0 as well.
    EXPECT_EQ(RealizePalette(screen) != 0, cc.paletteCaps);
    PALETTEENTRY e;
    EXPECT_EQ(GetSystemPaletteEntries(screen, 0, 1, &e) != 0, cc.paletteCaps);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    DeleteObject(p);
}

// The lambda makes the case name the suffix of the test name, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Depths, DeviceCaps,
                         ::testing::Values(CapsCase{"Palette256", 8, 20, 256, true},
                                           CapsCase{"Colours16", 4, 16, 0, false},
                                           CapsCase{"TrueColour", 24, -1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Records the palette messages the top-level windows get.
std::vector<std::pair<UINT, WPARAM>> g_messages;

// Only listens: each message, recorded or not, goes on to DefWindowProcA. The list is global
// because a window procedure gets no other place to put its results.
LRESULT RecordingProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PALETTECHANGED || msg == WM_QUERYNEWPALETTE) g_messages.emplace_back(msg, wParam);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST_F(Palettes, RealisingANewPaletteTellsEveryTopLevelWindow) {
    WNDCLASSA wc;
    wc.lpfnWndProc = RecordingProc;
    wc.lpszClassName = "PaletteRecorder";
    RegisterClassA(&wc);
    g_messages.clear();
    HWND a = CreateWindowExA(0, "PaletteRecorder", "", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // This window lacks WS_VISIBLE, so the count of two below shows that hidden top-level windows
    // are told too.
    HWND b = CreateWindowExA(0, "PaletteRecorder", "", WS_POPUP, 60, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // Drops whatever creating the windows may have recorded, so that the count covers the
    // realisation alone.
    g_messages.clear();
    HPALETTE p = MakeIdentityPalette(PC_NOCOLLAPSE, true);
    HDC dc = GetDC(a);
    SelectPalette(dc, p, FALSE);
    RealizePalette(dc);
    ASSERT_EQ(g_messages.size(), 2u);
    for (auto& [msg, wParam] : g_messages) {
        EXPECT_EQ(msg, WM_PALETTECHANGED);
        // wParam names the window that realised its palette. Window `a` gets the message about its
        // own change as well, which is why real handlers compare wParam with their own handle.
        EXPECT_EQ(wParam, reinterpret_cast<WPARAM>(a));
    }
    g_messages.clear();
    RealizePalette(dc);  // nothing changes: nobody is told
    EXPECT_TRUE(g_messages.empty());
    NotifyPaletteActivation(b);
    ASSERT_EQ(g_messages.size(), 1u);
    EXPECT_EQ(g_messages[0].first, WM_QUERYNEWPALETTE);
    ReleaseDC(a, dc);
    DestroyWindow(a);
    DestroyWindow(b);
    DeleteObject(p);
}

TEST_F(Palettes, PaletteColourCaptureGivesLogicalIndices) {
    // The capture of a window as a DIB whose colour table holds logical palette indices.
    HPALETTE p = MakeIdentityPalette(PC_NOCOLLAPSE, true, 9);
    HWND w = MakeWindow(5, 5, 8, 4);
    HDC wdc = GetDC(w);
    SelectPalette(wdc, p, FALSE);
    RealizePalette(wdc);
    for (int x = 0; x < 8; ++x) SetPixel(wdc, x, 0, PALETTEINDEX(static_cast<WORD>(20 + x)));
    SetPixel(wdc, 0, 1, PALETTEINDEX(3));
    HDC mem = CreateCompatibleDC(wdc);
    HBITMAP bmp = CreateCompatibleBitmap(wdc, 8, 4);
    SelectPalette(mem, p, FALSE);
    HGDIOBJ old = SelectObject(mem, bmp);
    ASSERT_TRUE(BitBlt(mem, 0, 0, 8, 4, wdc, 0, 0, SRCCOPY));
    // With DIB_PAL_COLORS the colour table is 256 WORD indices instead of RGBQUADs, so the block
    // needs 512 bytes after the header.
    std::vector<std::uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * 2);
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 8;
    info->bmiHeader.biHeight = 4;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    std::vector<std::uint8_t> bits(8 * 4);
    // GetDIBits requires that the bitmap is not selected into a DC, so it is taken out first;
    // `mem` still supplies the palette.
    SelectObject(mem, old);
    ASSERT_EQ(GetDIBits(mem, bmp, 0, 4, bits.data(), info, DIB_PAL_COLORS), 4);
    const auto* table = reinterpret_cast<const WORD*>(block.data() + sizeof(BITMAPINFOHEADER));
    EXPECT_EQ(table[77], 77);
    // Each pixel is looked up twice: the stored byte selects a table entry, and that entry is the
    // logical index. Rows are 8 bytes with no padding, so the top row of this bottom-up DIB starts
    // at byte 24 and the second at 16.
    for (int x = 0; x < 8; ++x) EXPECT_EQ(table[bits[3 * 8 + x]], 20 + x) << x;  // top row is stored last
    EXPECT_EQ(table[bits[2 * 8]], 3);
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(w, wdc);
    DestroyWindow(w);
    DeleteObject(p);
}

// A small palette whose entries are not where their indices are in the hardware palette, two
// of them the same colour: each pixel comes back as the first logical entry shown in its
// hardware slot.
TEST_F(Palettes, PaletteColourCaptureMapsHardwareSlotsBackToLogicalEntries) {
    std::vector<std::uint8_t> data(sizeof(LOGPALETTE) + 16 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(data.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 16;
    for (int i = 0; i < 16; ++i)
        lp->palPalEntry[i] = PALETTEENTRY{static_cast<BYTE>(40 + i * 9), static_cast<BYTE>(200 - i * 7), 77, 0};
    // Entry 7 now repeats entry 3, (67, 179, 77). Neither has PC_NOCOLLAPSE, so both end up in one
    // hardware slot.
    lp->palPalEntry[7] = lp->palPalEntry[3];
    HPALETTE p = CreatePalette(lp);
    HWND w = MakeWindow(5, 5, 19, 2);
    HDC wdc = GetDC(w);
    SelectPalette(wdc, p, FALSE);
    RealizePalette(wdc);
    for (int x = 0; x < 16; ++x) SetPixel(wdc, x, 0, PALETTEINDEX(static_cast<WORD>(x)));
    HDC mem = CreateCompatibleDC(wdc);
    HBITMAP bmp = CreateCompatibleBitmap(wdc, 19, 2);
    SelectPalette(mem, p, FALSE);
    HGDIOBJ old = SelectObject(mem, bmp);
    ASSERT_TRUE(BitBlt(mem, 0, 0, 19, 2, wdc, 0, 0, SRCCOPY));
    SelectObject(mem, old);
    std::vector<std::uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * 2);
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 19;
    // A negative height asks for a top-down DIB, so the first painted row begins at byte 0 of
    // `bits`.
    info->bmiHeader.biHeight = -2;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    // A row of 19 pixels is padded to 20 bytes. The 0xEE filling marks bytes that GetDIBits leaves
    // untouched.
    std::vector<std::uint8_t> bits(20 * 2, 0xEE);
    ASSERT_EQ(GetDIBits(mem, bmp, 0, 2, bits.data(), info, DIB_PAL_COLORS), 2);
    // A slot shared by two entries can give back just one index, and the lower wins: the pixel
    // painted with 7 reads as 3.
    for (int x = 0; x < 16; ++x) EXPECT_EQ(bits[static_cast<std::size_t>(x)], x == 7 ? 3 : x) << x;
    // Screen position (9, 5) is client pixel (4, 0) of the window at (5, 5). Were its slot also 4,
    // the test could pass without any mapping back.
    EXPECT_NE(ScreenPixel(5 + 4, 5), 4) << "the palette sits elsewhere in the hardware palette";
    EXPECT_EQ(bits[19], 0xEE) << "the row's pad byte is not written";
    DeleteObject(bmp);
    DeleteDC(mem);
    ReleaseDC(w, wdc);
    DestroyWindow(w);
    DeleteObject(p);
}

}  // namespace
}  // namespace gditest
