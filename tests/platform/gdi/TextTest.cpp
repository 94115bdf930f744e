// Fonts and text: sizes and extents against the Liberation fonts' own metrics, alignment,
// opaque output, code pages, the symbol font and metric mapping modes.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <cstring>
#include <string>

#include "GdiFixture.h"

namespace gditest {
namespace {

using namespace win;

// The defaults give a regular-weight ANSI font, so a plain call differs just in face and height.
// The caller owns the returned handle and deletes it once it is no longer selected into a DC.
HFONT MakeFont(const char* face, int height, int weight = FW_NORMAL, BYTE charSet = ANSI_CHARSET) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfCharSet = charSet;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

// What the font file says a text measures at a cell height: the unhinted advances summed.
struct FileMetrics {
    // Stays false when FreeType cannot start or the file cannot be opened, so a missing font shows
    // up as its own failure instead of as a wrong width.
    bool ok = false;
    int cellHeight = 0;
    double width = 0;
};

// Opens the file directly with FreeType, which gives the tests a reference that does not pass
// through the GDI code under test.
FileMetrics MeasureWithFreeType(const char* file, int cellHeight, const char* text) {
    FileMetrics m;
    FT_Library lib;
    if (FT_Init_FreeType(&lib)) return m;
    FT_Face face;
    if (FT_New_Face(lib, file, 0, &face) == 0) {
        auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        // A positive height covers ascent plus descent, so the em size has to be derived from it.
        // With 2048 units per em and win metrics adding up to 2288, height 12 gives 12 * 2048 /
        // 2288 = 10.74, rounded to 11 pixels per em.
        double ppem = std::round(static_cast<double>(cellHeight) * face->units_per_EM / (os2->usWinAscent + os2->usWinDescent));
        // Ascent and descent are rounded separately, as whole pixel rows, so their sum can differ
        // from the requested height.
        m.cellHeight = static_cast<int>(std::lround(os2->usWinAscent * ppem / face->units_per_EM) +
                                        std::lround(os2->usWinDescent * ppem / face->units_per_EM));
        for (const char* p = text; *p; ++p) {
            FT_UInt g = FT_Get_Char_Index(face, static_cast<unsigned char>(*p));
            FT_Fixed advance = 0;
            // FT_LOAD_NO_SCALE leaves the advance in font units, free of hinting; the line that
            // adds it to the width converts it to pixels.
            FT_Load_Glyph(face, g, FT_LOAD_NO_SCALE);
            advance = face->glyph->advance.x;
            m.width += advance * ppem / face->units_per_EM;
        }
        m.ok = true;
        FT_Done_Face(face);
    }
    FT_Done_FreeType(lib);
    return m;
}

struct ExtentCase {
    const char* face;
    const char* file;
};

class TextExtents : public GdiTest, public ::testing::WithParamInterface<ExtentCase> {};

// Checks one face in two ways: against the fixed height 12 and against the file's own metrics. The
// text has 24 characters, so the width may differ from the exact sum by 24 * 0.5 + 1 = 13 pixels.
TEST_P(TextExtents, Height12MatchesTheFontFile) {
    const ExtentCase& ec = GetParam();
    const char* text = "Where in the world? 1234";
    FileMetrics m = MeasureWithFreeType(ec.file, 12, text);
    ASSERT_TRUE(m.ok) << "font file missing: " << ec.file;
    auto c = MakeCanvas(8, 8);
    HFONT font = MakeFont(ec.face, 12);
    // The previous font is kept so that it can be selected back before the new one is deleted; a
    // GDI object must not be deleted while a DC holds it.
    HGDIOBJ old = SelectObject(c->dc, font);
    SIZE size;
    ASSERT_TRUE(GetTextExtentPoint32A(c->dc, text, static_cast<int>(std::strlen(text)), &size));
    EXPECT_EQ(size.cy, 12);
    EXPECT_EQ(size.cy, m.cellHeight);
    // Whole-pixel hinted advances stay within half a pixel a character of the exact widths.
    EXPECT_NEAR(size.cx, m.width, std::strlen(text) * 0.5 + 1) << ec.face;
    TEXTMETRICA tm;
    ASSERT_TRUE(GetTextMetricsA(c->dc, &tm));
    EXPECT_EQ(tm.tmHeight, 12);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_GT(tm.tmAscent, tm.tmDescent);
    EXPECT_TRUE(tm.tmPitchAndFamily & TMPF_TRUETYPE);
    // An empty text has no width but the font's height.
    GetTextExtentPoint32A(c->dc, "", 0, &size);
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 12);
    SelectObject(c->dc, old);
    DeleteObject(font);
}

// Test names may not contain spaces, so the face name cannot serve as it is. The first letter
// tells these two cases apart; a further face would need a rule of its own to keep the names
// unique.
INSTANTIATE_TEST_SUITE_P(Faces, TextExtents,
                         ::testing::Values(ExtentCase{"Arial", "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf"},
                                           ExtentCase{"Times New Roman", "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"}),
                         [](const auto& info) { return std::string(info.param.face[0] == 'A' ? "Arial" : "TimesNewRoman"); });

class Text : public GdiTest {
protected:
    // Lowest and highest rows holding ink of `ink`.
    static std::pair<int, int> InkRows(const Canvas& c, std::uint8_t ink) {
        // Rows are scanned from the top, so the first hit fixes the top and the last hit the
        // bottom. Without any ink both stay -1.
        int top = -1, bottom = -1;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                if (c.At(x, y) == ink) {
                    if (top < 0) top = y;
                    bottom = y;
                }
        return {top, bottom};
    }
};

TEST_F(Text, NegativeHeightIsTheEmSizeAndBoldIsWider) {
    auto c = MakeCanvas(8, 8);
    HFONT em = MakeFont("Arial", -12);
    HFONT bold = MakeFont("Arial", -12, FW_BOLD);
    HGDIOBJ old = SelectObject(c->dc, em);
    TEXTMETRICA tm;
    GetTextMetricsA(c->dc, &tm);
    // A negative height asks for the em size, which is the cell height less the internal leading.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 12);
    SIZE regular, heavy;
    GetTextExtentPoint32A(c->dc, "Bold words", 10, &regular);
    SelectObject(c->dc, bold);
    GetTextExtentPoint32A(c->dc, "Bold words", 10, &heavy);
    EXPECT_GT(heavy.cx, regular.cx);
    SelectObject(c->dc, old);
    DeleteObject(em);
    DeleteObject(bold);
}

// Draws the same letter with both alignments and checks that they agree on where the ascent lies.
TEST_F(Text, BaselineAlignmentPutsTheBaselineAtY) {
    auto c = MakeCanvas(40, 40);
    HFONT font = MakeFont("Arial", 20);
    HGDIOBJ old = SelectObject(c->dc, font);
    SetTextColor(c->dc, EntryColour(9));
    SetBkMode(c->dc, TRANSPARENT);
    SetTextAlign(c->dc, TA_BASELINE);
    TextOutA(c->dc, 2, 25, "H", 1);
    auto [top, bottom] = InkRows(*c, 9);
    EXPECT_EQ(bottom, 24);  // 'H' stands on the baseline
    TEXTMETRICA tm;
    GetTextMetricsA(c->dc, &tm);
    // The first 'H' has to be wiped, or the second scan would find its rows too.
    c->Fill(0);
    SetTextAlign(c->dc, TA_TOP);
    TextOutA(c->dc, 2, 5, "H", 1);
    auto [top2, bottom2] = InkRows(*c, 9);
    // With TA_TOP the cell starts at row 5 and the baseline lies tmAscent rows below, so the last
    // inked row is the one just above it.
    EXPECT_EQ(bottom2, 5 + tm.tmAscent - 1);
    // The gap between cell top and ink must be the same in both drawings; in the first one the
    // cell began at 25 - tmAscent.
    EXPECT_EQ(top2 - 5, top - (25 - tm.tmAscent));
    SelectObject(c->dc, old);
    DeleteObject(font);
}

TEST_F(Text, OpaqueOutputFillsTheCellAndExtTextOutFillsItsRectangle) {
    auto c = MakeCanvas(80, 30);
    HFONT font = MakeFont("Arial", 16);
    HGDIOBJ old = SelectObject(c->dc, font);
    SetTextColor(c->dc, EntryColour(1));
    SetBkColor(c->dc, EntryColour(2));
    SetBkMode(c->dc, OPAQUE);
    SIZE size;
    GetTextExtentPoint32A(c->dc, "Map", 3, &size);
    TextOutA(c->dc, 0, 0, "Map", 3);
    // In opaque mode a pixel of the cell is either text or background, so the two counts together
    // must equal the measured extent.
    EXPECT_EQ(c->Count(1) + c->Count(2), size.cx * size.cy);
    EXPECT_GT(c->Count(1), 0);
    c->Fill(0);
    // ETO_OPAQUE has to fill the rectangle even though the background mode is now transparent.
    SetBkMode(c->dc, TRANSPARENT);
    RECT r{10, 5, 70, 25};
    ExtTextOutA(c->dc, 12, 6, ETO_OPAQUE | ETO_CLIPPED, &r, "Mapmapmapmapmap", 15, nullptr);
    // The rectangle is 60 wide and 20 high, so its 1200 pixels must be covered by text and
    // background together.
    EXPECT_EQ(c->Count(1, 10, 5, 70, 25) + c->Count(2, 10, 5, 70, 25), 60 * 20);
    EXPECT_EQ(c->Count(1, 70, 0, 80, 30), 0);  // clipped at the rectangle
    SelectObject(c->dc, old);
    DeleteObject(font);
}

TEST_F(Text, CodePageBytesAndTheSymbolFontPickTheirOwnGlyphs) {
    auto c = MakeCanvas(30, 30);
    HFONT arial = MakeFont("Arial", 24);
    HFONT symbol = MakeFont("Symbol", 24, FW_NORMAL, SYMBOL_CHARSET);
    SetTextColor(c->dc, EntryColour(5));
    SetBkMode(c->dc, TRANSPARENT);
    // Draws one byte on a cleared canvas and returns the result for comparison. The canvas keeps
    // the drawing, so the ink counts below refer to the latest call.
    auto draw = [&](HFONT f, const char* text) {
        c->Fill(0);
        HGDIOBJ old = SelectObject(c->dc, f);
        TextOutA(c->dc, 2, 0, text, 1);
        SelectObject(c->dc, old);
        return c->Picture(0);
    };
    auto plainE = draw(arial, "e");
    auto acuteE = draw(arial, "\xE9");  // e acute in code page 1252
    EXPECT_NE(plainE, acuteE);
    EXPECT_GT(c->Count(5), 0);
    auto latinA = draw(arial, "a");
    auto alpha = draw(symbol, "a");  // alpha in the symbol encoding
    EXPECT_NE(latinA, alpha);
    EXPECT_GT(c->Count(5), 0);
    DeleteObject(arial);
    DeleteObject(symbol);
}

TEST_F(Text, MetricModeMeasuresInTenthsOfAMillimetre) {
    auto c = MakeCanvas(8, 8);
    HFONT font = MakeFont("Times New Roman", 50);  // 5 mm
    HGDIOBJ old = SelectObject(c->dc, font);
    SIZE pixels, metric;
    SetMapMode(c->dc, MM_TEXT);
    // 5 mm * 96 / 25.4 is 18.9 pixels, hence 19.
    HFONT pixelFont = MakeFont("Times New Roman", 19);  // 5 mm at 96 dpi
    SelectObject(c->dc, pixelFont);
    GetTextExtentPoint32A(c->dc, "Postcard", 8, &pixels);
    SelectObject(c->dc, font);
    // The metric font is already selected when the mode changes, so the extent has to follow the
    // new mode without another SelectObject.
    EXPECT_EQ(SetMapMode(c->dc, MM_LOMETRIC), MM_TEXT);
    GetTextExtentPoint32A(c->dc, "Postcard", 8, &metric);
    EXPECT_NEAR(metric.cy, 50, 3);
    // An inch is 254 tenths of a millimetre or 96 pixels. One pixel is about 2.6 units, which the
    // tolerance of 3 just covers.
    EXPECT_NEAR(metric.cx, pixels.cx * 254 / 96, 3);
    POINT p{100, -100};
    LPtoDP(c->dc, &p, 1);
    // 100 units are 10 mm, or 37.8 pixels, rounded to 38.
    EXPECT_EQ(p.x, 38);  // 10 mm at 96 dpi
    EXPECT_EQ(p.y, 38);  // y grows upwards in metric modes
    SelectObject(c->dc, old);
    DeleteObject(font);
    DeleteObject(pixelFont);
}

TEST_F(Text, IconTitleFontIsAvailable) {
    LOGFONTA lf;
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof lf, &lf, 0));
    EXPECT_NE(lf.lfFaceName[0], 0);
    // Negative means that the height is given as an em size.
    EXPECT_LT(lf.lfHeight, 0);
    // A size of 4 is too small for a LOGFONTA, so the call must fail.
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, 4, &lf, 0));
}

}  // namespace
}  // namespace gditest
