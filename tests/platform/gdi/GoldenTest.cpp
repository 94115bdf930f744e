// Composed pictures compared with golden 8-bit PNGs: palette and indices must match exactly.
// A missing golden fails; QZ32_UPDATE_GOLDEN=1 writes the pictures instead.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "GdiFixture.h"
#include "platform/gdi/Screenshot.h"

namespace gditest {
namespace {

using namespace win;

// Draws shapes, text and single pixels into a window at the top left of the screen and checks the
// result as an indexed picture. SetUpWindow makes the window and realises its palette; each test
// then selects that palette into a new DC, draws with palette indices and releases the DC. The two
// picture tests call CompareWithGolden while the window is still up, which compares the screen
// with a stored PNG or, on request, writes that PNG. The last test sends a whole screen through a
// file and back instead. The caller of SetUpWindow owns both window and palette and frees them
// last.
class Golden : public GdiTest {
protected:
    // The ASSERT macros here return from this helper alone, so a calling test still runs its
    // clean-up after a fatal mismatch.
    void CompareWithGolden(const std::string& name) {
        IndexedPicture shot = CaptureScreen();
        // Only the part the pictures use.
        IndexedPicture part;
        part.width = 320;
        part.height = 200;
        part.palette = shot.palette;
        // The crop steps through the capture by shot.width, not by the 320 of the part: pixel (5,
        // 2) comes from index 2 * shot.width + 5.
        for (int y = 0; y < part.height; ++y)
            for (int x = 0; x < part.width; ++x)
                part.pixels.push_back(shot.pixels[static_cast<std::size_t>(y * shot.width + x)]);
        std::string path = std::string(QZ32_SOURCE_DIR) + "/tests/golden/platform/" + name + ".png";
        const char* update = std::getenv("QZ32_UPDATE_GOLDEN");
        // Just the exact value "1" turns on writing; with "0" or an empty value the comparison
        // still runs.
        if (update && std::strcmp(update, "1") == 0) {
            std::string error;
            ASSERT_TRUE(WriteIndexedPng(path, part, &error)) << error;
            return;
        }
        IndexedPicture golden;
        std::string error;
        ASSERT_TRUE(ReadIndexedPng(path, &golden, &error)) << error << " (run with QZ32_UPDATE_GOLDEN=1 to make it)";
        // Equal sizes have to be settled before the pixel loop, which indexes golden.pixels by the
        // length of part.pixels.
        ASSERT_EQ(golden.width, part.width);
        ASSERT_EQ(golden.height, part.height);
        // The colours must agree entry by entry, since equal indices would look different under
        // another palette. peFlags is left out of the comparison.
        for (int i = 0; i < 256; ++i) {
            const PALETTEENTRY& a = golden.palette[static_cast<std::size_t>(i)];
            const PALETTEENTRY& b = part.palette[static_cast<std::size_t>(i)];
            ASSERT_TRUE(a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue) << "palette entry " << i;
        }
        // Differences are counted rather than reported one by one. The first is kept as a linear
        // index and turned back into a position: 645 becomes x 5, y 2 at a width of 320.
        int differing = 0, first = -1;
        for (std::size_t i = 0; i < part.pixels.size(); ++i)
            if (part.pixels[i] != golden.pixels[i]) {
                if (first < 0) first = static_cast<int>(i);
                ++differing;
            }
        EXPECT_EQ(differing, 0) << "first at x " << first % part.width << " y " << first / part.width;
    }

    // A window over the picture area with a realised palette of its own.
    HWND SetUpWindow(HPALETTE* palette) {
        // Clears the screen first, then covers the 320 x 200 picture area with the window. The DC
        // used for realising is given back, so callers must select the palette again into their
        // own DC before PALETTEINDEX means its entries.
        FillScreen(0);
        *palette = MakeIdentityPalette(PC_NOCOLLAPSE, true, 3);
        HWND w = MakeWindow(0, 0, 320, 200);
        HDC dc = GetDC(w);
        SelectPalette(dc, *palette, FALSE);
        RealizePalette(dc);
        ReleaseDC(w, dc);
        return w;
    }
};

TEST_F(Golden, ShapesWithPensBrushesAndOutlines) {
    HPALETTE pal;
    HWND w = SetUpWindow(&pal);
    HDC dc = GetDC(w);
    SelectPalette(dc, pal, FALSE);
    RECT all{0, 0, 320, 200};
    HBRUSH back = CreateSolidBrush(PALETTEINDEX(40));
    FillRect(dc, &all, back);
    const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT};
    for (int i = 0; i < 5; ++i) {
        HPEN pen = CreatePen(styles[i], 1, PALETTEINDEX(static_cast<WORD>(100 + i * 10)));
        HGDIOBJ old = SelectObject(dc, pen);
        // Odd styles (dash, dash-dot) are drawn OPAQUE, so their gaps take entry 200; even ones
        // leave the background showing in the gaps.
        SetBkMode(dc, i % 2 ? OPAQUE : TRANSPARENT);
        SetBkColor(dc, PALETTEINDEX(200));
        MoveToEx(dc, 10, 10 + i * 8, nullptr);
        LineTo(dc, 150, 10 + i * 8);
        MoveToEx(dc, 160 + i * 12, 10, nullptr);
        LineTo(dc, 200 + i * 20, 60);
        // The pen has to leave the DC before it is deleted, because GDI does not delete an object
        // that is still selected.
        SelectObject(dc, old);
        DeleteObject(pen);
    }
    HPEN thick = CreatePen(PS_SOLID, 3, PALETTEINDEX(60));
    HBRUSH fill = CreateSolidBrush(PALETTEINDEX(70));
    HGDIOBJ oldPen = SelectObject(dc, thick);
    HGDIOBJ oldBrush = SelectObject(dc, fill);
    Rectangle(dc, 10, 60, 90, 120);
    SelectObject(dc, GetStockObject(NULL_PEN));
    // Without an outline GDI fills one pixel less each way, so the odd corner (151, 121) gives a
    // block of 50 by 60.
    Rectangle(dc, 100, 60, 151, 121);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 160, 70, 300, 110);
    // Monochrome rows are padded to 16 bits, hence one WORD for 8 pixels. The bits form a diagonal
    // cross.
    const WORD rows[8] = {0x81, 0x42, 0x24, 0x18, 0x18, 0x24, 0x42, 0x81};
    HBITMAP mono = CreateBitmap(8, 8, 1, 1, rows);
    HBRUSH pattern = CreatePatternBrush(mono);
    // A monochrome pattern brush has no colours of its own: its 0 bits take the text colour and
    // its 1 bits the background colour at the time of the fill, so both are set before FillRect.
    SetTextColor(dc, PALETTEINDEX(90));
    SetBkColor(dc, PALETTEINDEX(91));
    RECT patch{10, 130, 150, 190};
    FillRect(dc, &patch, pattern);
    RECT focus{170, 130, 300, 180};
    DrawFocusRect(dc, &focus);
    HRGN a = CreateRectRgn(180, 140, 240, 170), b = CreateRectRgn(220, 150, 290, 190);
    // XOR drops the overlap, x 220 to 240 and y 150 to 170, so the fill below leaves a hole there.
    // The region `a` is both a source and the destination.
    CombineRgn(a, a, b, RGN_XOR);
    SelectClipRgn(dc, a);
    HBRUSH clipped = CreateSolidBrush(PALETTEINDEX(150));
    FillRect(dc, &all, clipped);
    SelectClipRgn(dc, nullptr);
    // The original pen and brush go back in first, so that `thick` and `fill` are no longer
    // selected when the loop deletes them.
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    for (HGDIOBJ o : std::initializer_list<HGDIOBJ>{back, thick, fill, mono, pattern, a, b, clipped}) DeleteObject(o);
    ReleaseDC(w, dc);
    CompareWithGolden("shapes");
    DestroyWindow(w);
    DeleteObject(pal);
}

TEST_F(Golden, TextInTheTitleFaces) {
    HPALETTE pal;
    HWND w = SetUpWindow(&pal);
    HDC dc = GetDC(w);
    SelectPalette(dc, pal, FALSE);
    RECT all{0, 0, 320, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    struct Line {
        const char* face;
        int height;
        int weight;
        BYTE italic;
        const char* text;
    };
    // The accented letters are single-byte character codes. A hex escape runs on over any
    // following hex digit, so what comes after one must not be 0-9 or a-f; here it is a space, a
    // "v" or the end of the string.
    const Line lines[] = {
        {"Arial", 12, FW_NORMAL, 0, "Arial 12: Where in the world?"},
        {"Times New Roman", 12, FW_NORMAL, 0, "Times New Roman 12: postcards & stickers"},
        {"Arial", 16, FW_BOLD, 0, "Bold 16: Flag Quiz"},
        {"Times New Roman", 18, FW_NORMAL, 1, "Italic 18: Caf\xE9 na\xEFve \xC5"},
        {"Symbol", 16, FW_NORMAL, 0, "abgdp 123"},
    };
    // With TA_BASELINE y is the baseline, not the top of the text. It runs 20, 44, 68, 96, 126,
    // and as the colour is 30 + y the lines use entries 50, 74, 98, 126 and 156.
    int y = 20;
    SetTextAlign(dc, TA_BASELINE);
    for (const Line& l : lines) {
        LOGFONTA lf;
        lf.lfHeight = l.height;
        lf.lfWeight = l.weight;
        lf.lfItalic = l.italic;
        lf.lfCharSet = std::strcmp(l.face, "Symbol") == 0 ? SYMBOL_CHARSET : ANSI_CHARSET;
        std::strncpy(lf.lfFaceName, l.face, LF_FACESIZE - 1);
        HFONT f = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, f);
        SetTextColor(dc, PALETTEINDEX(static_cast<WORD>(30 + y)));
        SetBkMode(dc, TRANSPARENT);
        TextOutA(dc, 8, y, l.text, static_cast<int>(std::strlen(l.text)));
        y += l.height + 12;
        SelectObject(dc, old);
        DeleteObject(f);
    }
    SetTextAlign(dc, TA_TOP);
    SetBkColor(dc, PALETTEINDEX(120));
    SetTextColor(dc, RGB(255, 255, 255));
    RECT band{200, 150, 310, 190};
    // The opaque flag fills the whole band with entry 120 before the text, and the clipped flag
    // cuts the text at the band's edges. 23 is the length of the string and must change with it.
    ExtTextOutA(dc, 205, 160, ETO_OPAQUE | ETO_CLIPPED, &band, "Opaque and clipped text", 23, nullptr);
    ReleaseDC(w, dc);
    CompareWithGolden("text");
    DestroyWindow(w);
    DeleteObject(pal);
}

TEST_F(Golden, ScreenshotRoundTripsAndBadFilesAreRefused) {
    HPALETTE pal;
    HWND w = SetUpWindow(&pal);
    HDC dc = GetDC(w);
    SelectPalette(dc, pal, FALSE);
    // A shallow diagonal, two pixels to a row, that puts indices 0 to 199 on the screen; the last
    // lands at (199, 99), still inside the window.
    for (int x = 0; x < 200; ++x) SetPixel(dc, x, x / 2, PALETTEINDEX(static_cast<WORD>(x)));
    ReleaseDC(w, dc);
    std::string path = HomeDir() + "/shot.png";
    ASSERT_TRUE(SaveScreenshotPng(path));
    IndexedPicture read;
    std::string error;
    ASSERT_TRUE(ReadIndexedPng(path, &read, &error)) << error;
    IndexedPicture screen = CaptureScreen();
    EXPECT_EQ(read.pixels, screen.pixels);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(read.palette[static_cast<std::size_t>(i)].peGreen, screen.palette[static_cast<std::size_t>(i)].peGreen);
    EXPECT_FALSE(SaveScreenshotPng(HomeDir() + "/no/such/folder/shot.png"));
    // The file begins with a valid PNG signature, so the reader has to notice the bad content
    // after it rather than refuse the first bytes.
    std::string junk = WriteHomeFile("junk.png", "\x89PNG\r\n\x1a\nnot really a picture at all");
    EXPECT_FALSE(ReadIndexedPng(junk, &read, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(ReadIndexedPng(HomeDir() + "/missing.png", &read, &error));
    DestroyWindow(w);
    DeleteObject(pal);
}

}  // namespace
}  // namespace gditest
