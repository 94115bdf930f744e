// Copies between window, memory and screen DCs, ScrollDC, and the DIB calls.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <vector>

#include "GdiFixture.h"
#include "platform/gdi/WinG.h"

namespace gditest {
namespace {

using namespace win;

class Blits : public GdiTest {};

// Fills a canvas with values from 10 to 209, one more for a step right and three more for a step
// down, so a copy that is off by a pixel shows. The value 1, used below as background, cannot
// occur.
void Checker(Canvas& c) {
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x) c.Set(x, y, static_cast<std::uint8_t>(10 + (x + 3 * y) % 200));
}

TEST_F(Blits, CopyBetweenCanvasesClipsAtBothBitmaps) {
    auto src = MakeCanvas(10, 10);
    Checker(*src);
    auto dst = MakeCanvas(12, 12, true, 1);
    // Source rectangle hangs off the source's right and bottom edges and off the destination's.
    ASSERT_TRUE(BitBlt(dst->dc, 6, 6, 10, 10, src->dc, 5, 5, SRCCOPY));
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 12; ++x) {
            // The copy moves source column 5 to column 6, hence the x - 1 below. The source has 5
            // columns left from there and the destination 6, so the smaller number, columns 6 to
            // 10, is drawn; rows work the same way.
            bool copied = x >= 6 && y >= 6 && x < 11 && y < 11;  // source ends at 10
            std::uint8_t want = copied ? src->At(x - 1, y - 1) : 1;
            ASSERT_EQ(dst->At(x, y), want) << x << "," << y;
        }
    // Negative source origin: only the part inside the source is copied.
    dst->Fill(1);
    // Pixels 0 and 1 would come from source columns -2 and -1, so drawing starts at 2,2. Four of
    // the 16 pixels change and 12 keep the fill.
    BitBlt(dst->dc, 0, 0, 4, 4, src->dc, -2, -2, SRCCOPY);
    EXPECT_EQ(dst->At(0, 0), 1);
    EXPECT_EQ(dst->At(2, 2), src->At(0, 0));
    EXPECT_EQ(dst->Count(1, 0, 0, 4, 4), 16 - 4);
}

// Rectangles whose edges leave the 27-bit coordinate space fail and draw nothing, without any
// sum wrapping; large coordinates inside it still reach the bitmap through the window origin.
TEST_F(Blits, RectanglesBeyondTheCoordinateSpaceFailAndDrawNothing) {
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    // The limit applies to the far edge as well as the origin: a left of kEdge - 2 with a width of
    // 4 ends at kEdge + 2 and fails.
    constexpr int kEdge = 1 << 27;
    auto src = MakeCanvas(4, 4);
    Checker(*src);
    auto dst = MakeCanvas(8, 8, true, 1);
    struct Case {
        int x, y, w, h, srcX, srcY;
    } cases[] = {
        {kMax - 2, 0, 4, 4, 0, 0}, {0, kMax - 2, 4, 4, 0, 0}, {0, 0, kMax, 4, 0, 0},   {kMin, 0, 4, 4, 0, 0},
        {kEdge - 2, 0, 4, 4, 0, 0}, {0, 0, 4, 4, kMax - 1, 0}, {0, 0, 4, 4, 0, kMin}, {-kEdge - 1, 0, 4, 4, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << " " << c.y << " " << c.w << " " << c.srcX << " " << c.srcY);
        EXPECT_FALSE(BitBlt(dst->dc, c.x, c.y, c.w, c.h, src->dc, c.srcX, c.srcY, SRCCOPY));
        EXPECT_FALSE(StretchBlt(dst->dc, c.x, c.y, c.w, c.h, src->dc, c.srcX, c.srcY, 2, 2, SRCCOPY));
        // Cases with a source offset test the source rectangle, so their destination is an
        // ordinary one that may well be drawn by a fill.
        if (c.srcX == 0 && c.srcY == 0) {  // the same rectangle as a source, and filled
            EXPECT_FALSE(StretchBlt(dst->dc, 0, 0, 2, 2, src->dc, c.x, c.y, c.w, c.h, SRCCOPY));
            EXPECT_FALSE(PatBlt(dst->dc, c.x, c.y, c.w, c.h, BLACKNESS));
        }
        // The 8 by 8 canvas still holds its fill everywhere, so a failed call has not drawn part
        // of the rectangle either.
        EXPECT_EQ(dst->Count(1), 64);
    }
    EXPECT_FALSE(PatBlt(dst->dc, kMax, 0, -4, 4, BLACKNESS) && PatBlt(dst->dc, 2, 0, kMin, 4, BLACKNESS));
    EXPECT_EQ(dst->Count(1), 64);

    // A window origin far out: logical coordinates near the edge land at device 0.
    SetWindowOrgEx(dst->dc, kEdge - 10, 0, nullptr);
    ASSERT_TRUE(BitBlt(dst->dc, kEdge - 10, 0, 4, 4, src->dc, 0, 0, SRCCOPY));
    EXPECT_EQ(dst->At(0, 0), src->At(0, 0));
    EXPECT_EQ(dst->At(3, 3), src->At(3, 3));
    // One whose device result wraps the int range fails instead.
    SetWindowOrgEx(dst->dc, kMin + 5, 0, nullptr);
    EXPECT_FALSE(BitBlt(dst->dc, 100, 0, 4, 4, src->dc, 0, 0, SRCCOPY));
    // Fills reaching beyond the space are held at its edge and still cover the bitmap.
    SetWindowOrgEx(dst->dc, 0, 0, nullptr);
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // FillRect differs from the blits above: an edge too far out is moved to the limit and the
    // fill goes ahead. Columns 0 to 3 turn black, leaving 32 of the 64 pixels.
    RECT left{kMin, 0, 4, 8};
    FillRect(dst->dc, &left, black);
    EXPECT_EQ(dst->Count(1), 32);
    // Shifting by 4 makes the right edge overflow as a device coordinate, while the left edge
    // lands on the first column still unfilled.
    SetViewportOrgEx(dst->dc, 4, 0, nullptr);
    RECT right{0, 0, kMax, 8};
    FillRect(dst->dc, &right, black);
    EXPECT_EQ(dst->Count(1), 0);
}

TEST_F(Blits, TopDownAndBottomUpKeepThePictureUpright) {
    auto top = MakeCanvas(6, 5, true);
    Checker(*top);
    auto bottom = MakeCanvas(6, 5, false);
    // The copy works by picture rows, not by memory order, so the two canvases look alike although
    // their bytes are arranged in opposite order.
    BitBlt(bottom->dc, 0, 0, 6, 5, top->dc, 0, 0, SRCCOPY);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(bottom->At(x, y), top->At(x, y));
    // In memory the bottom-up bitmap holds its last row first.
    EXPECT_EQ(bottom->bits[0], top->At(0, 4));
}

TEST_F(Blits, DifferentColourTablesTranslateByColour) {
    auto src = MakeCanvas(4, 1);
    src->Set(0, 0, 5);
    src->Set(1, 0, 200);
    auto dst = MakeCanvas(4, 1);
    // Reverse the destination's table: colour of entry k now sits at 255 - k.
    RGBQUAD table[256];
    for (int i = 0; i < 256; ++i) table[i] = TableEntry(255 - i);
    EXPECT_EQ(SetDIBColorTable(dst->dc, 0, 256, table), 256u);
    // Indices are translated through their colours: the colour of source entry 5 sits at 255 - 5 =
    // 250 in the destination, and that of 200 at 55.
    BitBlt(dst->dc, 0, 0, 2, 1, src->dc, 0, 0, SRCCOPY);
    EXPECT_EQ(dst->At(0, 0), 250);
    EXPECT_EQ(dst->At(1, 0), 55);
    // WinG copies the indices as they are.
    WinGBitBlt(dst->dc, 0, 0, 2, 1, src->dc, 0, 0);
    EXPECT_EQ(dst->At(0, 0), 5);
    EXPECT_EQ(dst->At(1, 0), 200);
}

TEST_F(Blits, WindowToMemoryAndBackThroughAnIdentityPalette) {
    HPALETTE pal = MakeIdentityPalette(PC_NOCOLLAPSE, true);
    HWND w = MakeWindow(30, 40, 64, 32);
    HDC wdc = GetDC(w);
    SelectPalette(wdc, pal, FALSE);
    // Realizing puts the palette into the hardware table, so it has to come before the loop below
    // reads the hardware entries.
    RealizePalette(wdc);
    // A memory DIB whose colour table is the hardware palette: indices mean the same everywhere.
    auto c = MakeCanvas(64, 32);
    RGBQUAD table[256];
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY e = HardwarePaletteEntry(i);
        // RGBQUAD stores blue first, while PALETTEENTRY names red first; the order here has to be
        // swapped.
        table[i] = RGBQUAD{e.peBlue, e.peGreen, e.peRed, 0};
    }
    SetDIBColorTable(c->dc, 0, 256, table);
    Checker(*c);
    ASSERT_TRUE(BitBlt(wdc, 0, 0, 64, 32, c->dc, 0, 0, SRCCOPY));
    // The window's corner is at 30,40 on the screen, which is the offset added to each canvas
    // position.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(ScreenPixel(30 + x, 40 + y), c->At(x, y));
    // Reading the window back gives the same indices.
    auto back = MakeCanvas(64, 32);
    // The same table again: with a different one the colours would be matched anew and the indices
    // could differ.
    SetDIBColorTable(back->dc, 0, 256, table);
    ASSERT_TRUE(BitBlt(back->dc, 0, 0, 64, 32, wdc, 0, 0, SRCCOPY));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x) ASSERT_EQ(back->At(x, y), c->At(x, y));
    // The DC goes back before its window is destroyed, and the palette is deleted last, when this
    // DC no longer uses it.
    ReleaseDC(w, wdc);
    DestroyWindow(w);
    DeleteObject(pal);
}

TEST_F(Blits, ScreenToScreenCopyHandlesOverlap) {
    HDC screen = GetDC(nullptr);
    for (int x = 0; x < 20; ++x) SetPixel(screen, x, 0, x % 2 ? RGB(255, 255, 255) : RGB(255, 0, 0));
    // Source columns 0 to 19 and destination columns 3 to 22 overlap. A plain copy from left to
    // right would read pixels it had already overwritten and repeat the first three.
    BitBlt(screen, 3, 0, 20, 1, screen, 0, 0, SRCCOPY);
    // The screen holds palette indices: white is entry 255 and red entry 249.
    for (int x = 0; x < 20; ++x) EXPECT_EQ(ScreenPixel(x + 3, 0), x % 2 ? 255 : 249) << x;
    ReleaseDC(nullptr, screen);
}

TEST_F(Blits, MaskOperationsLeaveTheKeyColourOut) {
    // The mask technique: colour -> mono by background colour, then AND and OR.
    auto picture = MakeCanvas(4, 1);
    picture->Set(0, 0, 9);
    picture->Set(1, 0, 3);
    picture->Set(2, 0, 9);
    picture->Set(3, 0, 4);
    auto dest = MakeCanvas(4, 1, true, 7);
    HDC maskDc = CreateCompatibleDC(picture->dc);
    HBITMAP mask = CreateBitmap(4, 1, 1, 1, nullptr);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    // The background colour of the source DC decides which pixels become 1 in a monochrome copy,
    // so it must be set before the blit. The pixels 9, 3, 9, 4 give the mask 1, 0, 1, 0.
    SetBkColor(picture->dc, EntryColour(9));
    BitBlt(maskDc, 0, 0, 4, 1, picture->dc, 0, 0, SRCCOPY);  // key pixels -> 1
    EXPECT_EQ(GetPixel(maskDc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(maskDc, 1, 0), RGB(0, 0, 0));
    // Where the mask is 1 the destination survives: dest AND (1 -> white 255, 0 -> black 0).
    SetTextColor(dest->dc, EntryColour(0));
    SetBkColor(dest->dc, EntryColour(255));
    // The AND works on indices: 7 AND 255 stays 7, and 7 AND 0 is 0, which leaves a hole for the
    // picture to be ORed into.
    BitBlt(dest->dc, 0, 0, 4, 1, maskDc, 0, 0, SRCAND);
    EXPECT_EQ(dest->At(0, 0), 7);
    EXPECT_EQ(dest->At(1, 0), 0);
    // The mask is taken out of the DC before it is deleted, because deleting a selected bitmap is
    // put off until it is released.
    SelectObject(maskDc, oldMask);
    DeleteObject(mask);
    DeleteDC(maskDc);
}

TEST_F(Blits, ScrollDCMovesPixelsAndReportsTheUncoveredArea) {
    auto c = MakeCanvas(10, 10);
    Checker(*c);
    auto original = MakeCanvas(10, 10);
    Checker(*original);
    RECT area{0, 0, 10, 10};
    RECT uncovered;
    // ScrollDC needs an existing region to fill in, so an empty one is made first.
    HRGN update = CreateRectRgn(0, 0, 0, 0);
    // Scrolling up by 3 makes row y show former row y + 3. Rows 0 to 6 have such a source; rows 7
    // to 9 have none and are reported as uncovered.
    ASSERT_TRUE(ScrollDC(c->dc, 0, -3, &area, &area, update, &uncovered));
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 10; ++x) ASSERT_EQ(c->At(x, y), original->At(x, y + 3));
    EXPECT_EQ(uncovered.left, 0);
    EXPECT_EQ(uncovered.top, 7);
    EXPECT_EQ(uncovered.right, 10);
    EXPECT_EQ(uncovered.bottom, 10);
    EXPECT_TRUE(PtInRegion(update, 5, 8));
    EXPECT_FALSE(PtInRegion(update, 5, 6));
    // Sideways within a smaller rectangle (as scroll and clip): only it changes.
    Checker(*c);
    RECT inner{2, 2, 8, 8};
    // Column 5 receives column 3, and columns 2 and 3 are left uncovered. Columns 0 and 9 lie
    // outside the rectangle and must not move.
    ScrollDC(c->dc, 2, 0, &inner, &inner, nullptr, &uncovered);
    EXPECT_EQ(c->At(0, 5), original->At(0, 5));
    EXPECT_EQ(c->At(5, 5), original->At(3, 5));
    EXPECT_EQ(c->At(9, 5), original->At(9, 5));
    EXPECT_EQ(c->At(3, 5), original->At(3, 5));  // uncovered pixels keep what they had
    EXPECT_EQ(uncovered.left, 2);
    EXPECT_EQ(uncovered.top, 2);
    EXPECT_EQ(uncovered.right, 4);
    EXPECT_EQ(uncovered.bottom, 8);
    // A source outside the clip still scrolls into it.
    Checker(*c);
    RECT clip{2, 2, 8, 8};
    // Column 2 is filled from column 0, outside the clip. The moved area covers the clip
    // completely, so the uncovered rectangle is empty.
    ScrollDC(c->dc, 2, 0, &area, &clip, nullptr, &uncovered);
    EXPECT_EQ(c->At(2, 5), original->At(0, 5));
    EXPECT_EQ(uncovered.right - uncovered.left, 0);
    DeleteObject(update);
}

class Dibs : public GdiTest {};

TEST_F(Dibs, SectionOrientationFollowsTheHeightSign) {
    for (bool topDown : {true, false}) {
        auto c = MakeCanvas(5, 3, topDown);
        ASSERT_NE(c->bits, nullptr);
        SetPixel(c->dc, 1, 0, EntryColour(42));
        // The top picture row comes first in a top-down bitmap and last, as row 2 of 3, in a
        // bottom-up one. Rows are padded to a multiple of four bytes, so 5 pixels take 8.
        int row = topDown ? 0 : 2;
        EXPECT_EQ(c->bits[row * 8 + 1], 42) << topDown;
        DIBSECTION ds;
        ASSERT_EQ(GetObject(c->bitmap, sizeof ds, &ds), static_cast<int>(sizeof ds));
        EXPECT_EQ(ds.dsBm.bmWidth, 5);
        EXPECT_EQ(ds.dsBm.bmHeight, 3);
        EXPECT_EQ(ds.dsBm.bmWidthBytes, 8);
        EXPECT_EQ(ds.dsBm.bmBits, c->bits);
        // The sign of the height survives in the DIB header, while bmHeight above is positive in
        // both cases.
        EXPECT_EQ(ds.dsBmih.biHeight, topDown ? -3 : 3);
    }
}

TEST_F(Dibs, BadHeadersMakeNoSection) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biHeight = 4;
    info.bmiHeader.biPlanes = 1;
    // Starts out non-null so that the first failing call has to clear it to pass.
    void* bits = reinterpret_cast<void*>(1);
    for (int depth : {0, 2, 16, 24, 32}) {
        info.bmiHeader.biBitCount = static_cast<WORD>(depth);
        EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr) << depth;
        EXPECT_EQ(bits, nullptr);
    }
    // From here one field is spoiled at a time and put right before the next, so that each refusal
    // has a single cause.
    info.bmiHeader.biBitCount = 8;
    info.bmiHeader.biWidth = 0;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    info.bmiHeader.biWidth = 4;
    info.bmiHeader.biCompression = BI_RLE8;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
    info.bmiHeader.biCompression = BI_RGB;
    // At one byte a pixel this would take 900 million bytes.
    info.bmiHeader.biWidth = 30000;
    info.bmiHeader.biHeight = 30000;  // over the size limit
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST_F(Dibs, GetDIBitsAnswersTheHeaderAndCapturesRowsFromTheBottom) {
    auto c = MakeCanvas(3, 2, true);
    Checker(*c);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    // With no bits pointer and a bit count of 0 just the header is filled in. A bare header is
    // therefore enough here, without room for colours after it.
    ASSERT_NE(GetDIBits(c->dc, c->bitmap, 0, 0, nullptr, reinterpret_cast<BITMAPINFO*>(&h), DIB_RGB_COLORS), 0);
    EXPECT_EQ(h.biWidth, 3);
    EXPECT_EQ(h.biHeight, 2);
    EXPECT_EQ(h.biBitCount, 8);
    // A row of 3 pixels is padded to 4 bytes, and there are 2 rows.
    EXPECT_EQ(h.biSizeImage, 8u);

    // This call also writes the colour table behind the header, so the block needs room for 256
    // entries of four bytes.
    std::vector<std::uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * 4);
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader = h;
    std::vector<std::uint8_t> bits(8, 0xEE);
    EXPECT_EQ(GetDIBits(c->dc, c->bitmap, 0, 2, bits.data(), info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(bits[0], c->At(0, 1));  // bottom-up output: the last row first
    // The second output row starts at byte 4 and holds the top picture row.
    EXPECT_EQ(bits[4 + 2], c->At(2, 0));
    EXPECT_EQ(info->bmiColors[17].rgbRed, TableEntry(17).rgbRed);
    // Row 5 is past the bitmap's two rows, so none are copied.
    EXPECT_EQ(GetDIBits(c->dc, c->bitmap, 5, 1, bits.data(), info, DIB_RGB_COLORS), 0);
}

TEST_F(Dibs, SetDIBitsToDeviceAndStretchDIBitsDrawCallerBits) {
    auto c = MakeCanvas(8, 8);
    std::vector<std::uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * 4);
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 2;
    info->bmiHeader.biHeight = 2;  // bottom-up
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    auto* colours = reinterpret_cast<RGBQUAD*>(block.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i) colours[i] = TableEntry(i);
    const std::uint8_t bits[8] = {1, 2, 0, 0, 3, 4, 0, 0};  // bottom row 1 2, top row 3 4
    // The result counts rows. The bits are stored bottom row first, so 3 4 appears above 1 2.
    EXPECT_EQ(SetDIBitsToDevice(c->dc, 1, 1, 2, 2, 0, 0, 0, 2, bits, info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(c->At(1, 1), 3);
    EXPECT_EQ(c->At(2, 1), 4);
    EXPECT_EQ(c->At(1, 2), 1);
    EXPECT_EQ(c->At(2, 2), 2);
    // Doubling in both directions turns each source pixel into a block of 2 by 2. The result is
    // the 4 rows drawn, not the 2 rows read.
    EXPECT_EQ(StretchDIBits(c->dc, 4, 4, 4, 4, 0, 0, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY), 4);
    EXPECT_EQ(c->Count(3, 4, 4, 6, 6), 4);
    EXPECT_EQ(c->Count(2, 6, 6, 8, 8), 4);
    // A bit count that no DIB has must be refused with 0 rows.
    info->bmiHeader.biBitCount = 5;
    EXPECT_EQ(StretchDIBits(c->dc, 0, 0, 2, 2, 0, 0, 2, 2, bits, info, DIB_RGB_COLORS, SRCCOPY), 0);
}

TEST_F(Dibs, WinGRecommendsTheSettingsOrientation) {
    std::vector<std::uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * 4);
    BITMAPINFO& info = *reinterpret_cast<BITMAPINFO*>(block.data());
    ASSERT_TRUE(WinGRecommendDIBFormat(&info));
    // The height carries just a sign here: -1 recommends top-down and 1 bottom-up.
    EXPECT_EQ(info.bmiHeader.biHeight, -1);
    EXPECT_EQ(info.bmiHeader.biBitCount, 8);
    // Changes one field of the current settings and writes them back, so the others keep their
    // values.
    DisplaySettings s = GetDisplaySettings();
    s.topDownRecommended = false;
    SetDisplaySettings(s);
    WinGRecommendDIBFormat(&info);
    EXPECT_EQ(info.bmiHeader.biHeight, 1);
    HDC dc = WinGCreateDC();
    info.bmiHeader.biWidth = 4;
    // The caller's sign decides the orientation, even though bottom-up is what is now recommended.
    info.bmiHeader.biHeight = -2;
    void* bits = nullptr;
    HBITMAP b = WinGCreateBitmap(dc, &info, &bits);
    ASSERT_NE(b, nullptr);
    BITMAPINFOHEADER h{};
    EXPECT_EQ(WinGGetDIBPointer(b, reinterpret_cast<BITMAPINFO*>(&h)), bits);
    EXPECT_EQ(h.biHeight, -2);
    DeleteObject(b);
    DeleteDC(dc);
}

TEST_F(Dibs, ABitmapSelectedElsewhereIsRefusedAndDeletingASelectedBitmapWaits) {
    auto c = MakeCanvas(4, 4);
    HDC other = CreateCompatibleDC(nullptr);
    // A bitmap can be selected into one DC at a time, and c's own DC still holds it.
    EXPECT_EQ(SelectObject(other, c->bitmap), nullptr);
    EXPECT_TRUE(DeleteObject(c->bitmap));       // still selected: goes when released
    EXPECT_EQ(GetObjectType(c->bitmap), OBJ_BITMAP);
    SetPixel(c->dc, 0, 0, EntryColour(3));       // still drawable
    EXPECT_EQ(c->At(0, 0), 3);
    // Taking the bitmap out of its last DC completes the delete requested above, so the handle's
    // type becomes 0.
    SelectObject(c->dc, c->previous);
    EXPECT_EQ(GetObjectType(c->bitmap), 0u);
    c->bitmap = nullptr;
    // The previous bitmap is already selected, so this returns the same handle and the canvas
    // keeps a valid object in that field.
    c->previous = SelectObject(c->dc, c->previous);
    DeleteDC(other);
}

}  // namespace
}  // namespace gditest
