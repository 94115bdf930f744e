// Text output and measuring on DCs through the font engine; code-page bytes in, 1-bit glyphs out.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/DisplayState.h"
#include "platform/gdi/DrawingTools.h"
#include "platform/gdi/FontEngine.h"

namespace win {

using namespace gdi;

namespace {

// Sizes the DC's font in device pixels for the mapping in force at the call. The sign of lfHeight
// is taken off for scaling and put back, since negative asks for character height and positive for
// cell height: -11 at two pixels a unit becomes -22.
RealizedFont* FontOf(HDC__* dc) {
    HFONT__* f = dc->a.font ? dc->a.font : StockFont(SYSTEM_FONT);
    const LOGFONTA& lf = f->logFont;
    int h = lf.lfHeight == 0 ? 0 : (lf.lfHeight < 0 ? -1 : 1) * LogicalToDeviceHeight(dc, std::abs(lf.lfHeight));
    // A small height can scale down to 0, which would ask for a default size, so it is held at one
    // pixel with its sign kept.
    if (lf.lfHeight != 0 && h == 0) h = lf.lfHeight < 0 ? -1 : 1;
    // Subtracting the mapped origin leaves only the scale, and abs copes with an x axis that runs
    // leftwards. In a LOGFONT a width of 0 means one chosen to suit the height, hence the floor of
    // 1 for a real request.
    int w = lf.lfWidth > 0 ? std::max(1, std::abs(ToDevice(dc, lf.lfWidth, 0).x - ToDevice(dc, 0, 0).x)) : 0;
    return FontEngine::Get().Realize(lf, h, w);
}

// Device advances of each character.
std::vector<int> Advances(HDC__* dc, RealizedFont& font, LPCSTR text, int n, const int* dx) {
    // Spacing given in dx replaces both the glyph's own advance and the extra character spacing.
    // DrawText uses these same numbers for the alignment and for the pen, so the two agree.
    std::vector<int> out(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        if (dx) {
            out[static_cast<std::size_t>(i)] = std::abs(ToDevice(dc, dx[i], 0).x - ToDevice(dc, 0, 0).x);
        } else {
            int extra = dc->a.charExtra ? std::abs(ToDevice(dc, dc->a.charExtra, 0).x - ToDevice(dc, 0, 0).x) : 0;
            out[static_cast<std::size_t>(i)] = font.GlyphFor(static_cast<std::uint8_t>(text[i])).advance + extra;
        }
    }
    return out;
}

BOOL DrawText(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, int n, const int* dx) {
    HDC__* dc = FindDC(hdc);
    if (!dc || n < 0 || (n > 0 && !text)) return FALSE;
    RealizedFont* font = FontOf(dc);
    if (!font) return FALSE;
    Target t;
    // Without a target nothing is drawn, yet the call succeeds; the current position stays where
    // it was, even with TA_UPDATECP.
    if (!GetTarget(dc, t)) return TRUE;

    RECT box{};
    bool haveBox = false;
    if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
        RECT r = ToDeviceRect(dc, *rect);
        box = RECT{r.left + t.originX, r.top + t.originY, r.right + t.originX, r.bottom + t.originY};
        haveBox = true;
    }
    // This comes before the test for an empty string, so ETO_OPAQUE with no characters still
    // paints the rectangle.
    if (haveBox && (options & ETO_OPAQUE)) {
        BrushSampler bk;
        bk.kind = BrushSampler::Kind::Solid;
        bk.solid = ResolveColour(dc, t.space, dc->a.bkColour);
        FillSurfaceRect(t, box, bk, R2_COPYPEN, false);
    }
    if (n == 0) return TRUE;

    std::vector<int> advances = Advances(dc, *font, text, n, dx);
    int width = 0;
    for (int a : advances) width += a;
    UINT align = dc->a.textAlign;
    POINT start = (align & TA_UPDATECP) ? dc->a.position : POINT{x, y};
    POINT p = ToDevice(dc, start.x, start.y);
    int px = p.x + t.originX, baseline = p.y + t.originY;
    // The bits of TA_CENTER include that of TA_RIGHT, and left is 0, so it masks the whole
    // horizontal choice. A text 41 pixels wide moves left by 20 when centred and by 41 when
    // right-aligned.
    switch (align & TA_CENTER) {
    case TA_CENTER: px -= width / 2; break;
    case TA_RIGHT: px -= width; break;
    default: break;
    }
    // TA_BASELINE masks the vertical choice in the same way. For y = 100, ascent 11 and descent 3,
    // the baseline lands on 100 for TA_BASELINE, 97 for TA_BOTTOM and 111 for top alignment.
    switch (align & TA_BASELINE) {
    case TA_BASELINE: break;
    case TA_BOTTOM: baseline -= font->descent; break;
    default: baseline += font->ascent; break;
    }
    // The position is in logical units, so the device width is converted back. Centred text leaves
    // it alone. px is already fixed, so the text being drawn does not move.
    if (align & TA_UPDATECP) {
        int logicalWidth = DeviceToLogicalWidth(dc, width);
        if ((align & TA_CENTER) == TA_LEFT) dc->a.position.x += logicalWidth;
        else if ((align & TA_CENTER) == TA_RIGHT) dc->a.position.x -= logicalWidth;
    }

    Target limited = t;
    if (haveBox && (options & ETO_CLIPPED)) limited.clip = t.clip.Intersected(box);
    RECT cell{px, baseline - font->ascent, px + width, baseline + font->descent};
    if (dc->a.bkMode == OPAQUE) {
        BrushSampler bk;
        bk.kind = BrushSampler::Kind::Solid;
        bk.solid = ResolveColour(dc, t.space, dc->a.bkColour);
        FillSurfaceRect(limited, cell, bk, R2_COPYPEN, false);
    }
    std::uint8_t ink = ResolveColour(dc, t.space, dc->a.textColour);
    // Starts as the text cell and grows with each glyph, because a glyph may reach outside its
    // advance or the font's ascent and descent.
    RECT touched = cell;
    int pen = px;
    for (int i = 0; i < n; ++i) {
        const Glyph& g = font->GlyphFor(static_cast<std::uint8_t>(text[i]));
        int gx = pen + g.left, gy = baseline - g.top;
        for (int yy = 0; yy < g.height; ++yy)
            for (int xx = 0; xx < g.width; ++xx) {
                if (!g.bits[static_cast<std::size_t>(yy * g.width + xx)]) continue;
                int sx = gx + xx, sy = gy + yy;
                // Surface::Set does not check its coordinates, so this test is what keeps glyph
                // pixels inside; it relies on the target's clip lying within the surface.
                if (limited.clip.Contains(sx, sy)) t.surface->Set(sx, sy, ink);
            }
        touched.left = std::min(touched.left, static_cast<LONG>(gx));
        touched.right = std::max(touched.right, static_cast<LONG>(gx + g.width));
        touched.top = std::min(touched.top, static_cast<LONG>(gy));
        touched.bottom = std::max(touched.bottom, static_cast<LONG>(gy + g.height));
        pen += advances[static_cast<std::size_t>(i)];
    }
    TouchTarget(t, touched);
    return TRUE;
}

}  // namespace

HFONT CreateFontIndirectA(const LOGFONTA* font) {
    if (!font) return nullptr;
    auto f = std::make_unique<HFONT__>();
    f->logFont = *font;
    // A caller's name may fill the whole array, so the end is forced here. The font is only
    // realized in FontOf, since its pixel size depends on the DC's mapping.
    f->logFont.lfFaceName[LF_FACESIZE - 1] = 0;
    return static_cast<HFONT>(RegisterObject(std::move(f)));
}

HFONT CreateFontA(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCSTR face) {
    LOGFONTA lf;
    lf.lfHeight = height;
    lf.lfWidth = width;
    lf.lfEscapement = escapement;
    lf.lfOrientation = orientation;
    lf.lfWeight = weight;
    // Comparing with 0 before narrowing keeps flags such as 0x100 set; a bare cast to BYTE would
    // drop them.
    lf.lfItalic = static_cast<BYTE>(italic != 0);
    lf.lfUnderline = static_cast<BYTE>(underline != 0);
    lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
    lf.lfCharSet = static_cast<BYTE>(charSet);
    lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
    lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
    lf.lfQuality = static_cast<BYTE>(quality);
    lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
    if (face) std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirectA(&lf);
}

BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length) {
    if (length < 0) return FALSE;
    return DrawText(hdc, x, y, 0, nullptr, text, length, nullptr);
}

BOOL ExtTextOutA(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT length, const int* dx) {
    // A larger length would turn negative in the cast to int.
    if (length > 0x7FFFFFFF) return FALSE;
    return DrawText(hdc, x, y, options, rect, text, static_cast<int>(length), dx);
}

BOOL GetTextExtentPoint32A(HDC hdc, LPCSTR text, int length, SIZE* size) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !size || length < 0 || (length > 0 && !text)) return FALSE;
    RealizedFont* font = FontOf(dc);
    if (!font) return FALSE;
    int width = 0;
    // The extra character spacing is included, as in DrawText. Converting the sum once, not each
    // advance, keeps rounding from adding up.
    for (int a : Advances(dc, *font, text, length, nullptr)) width += a;
    size->cx = DeviceToLogicalWidth(dc, width);
    size->cy = DeviceToLogicalHeight(dc, font->Height());
    return TRUE;
}

BOOL GetTextMetricsA(HDC hdc, LPTEXTMETRICA metrics) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !metrics) return FALSE;
    RealizedFont* font = FontOf(dc);
    if (!font) return FALSE;
    TEXTMETRICA tm;
    tm.tmHeight = DeviceToLogicalHeight(dc, font->Height());
    tm.tmAscent = DeviceToLogicalHeight(dc, font->ascent);
    tm.tmDescent = DeviceToLogicalHeight(dc, font->descent);
    tm.tmInternalLeading = DeviceToLogicalHeight(dc, font->internalLeading);
    tm.tmExternalLeading = DeviceToLogicalHeight(dc, font->externalLeading);
    tm.tmAveCharWidth = DeviceToLogicalWidth(dc, font->aveCharWidth);
    tm.tmMaxCharWidth = DeviceToLogicalWidth(dc, font->maxCharWidth);
    tm.tmWeight = font->weight;
    tm.tmOverhang = 0;
    tm.tmDigitizedAspectX = GetDeviceCaps(hdc, LOGPIXELSX);
    tm.tmDigitizedAspectY = GetDeviceCaps(hdc, LOGPIXELSY);
    tm.tmFirstChar = 0x20;
    tm.tmLastChar = 0xFF;
    tm.tmDefaultChar = 0x1F;
    tm.tmBreakChar = 0x20;
    tm.tmItalic = font->italic ? 0xFF : 0;
    // Underline and strikeout are read from the selected font's request, not from the realized
    // font; with no font selected both are 0.
    tm.tmUnderlined = dc->a.font && dc->a.font->logFont.lfUnderline ? 0xFF : 0;
    tm.tmStruckOut = dc->a.font && dc->a.font->logFont.lfStrikeOut ? 0xFF : 0;
    tm.tmPitchAndFamily = font->pitchAndFamily;
    tm.tmCharSet = font->charSet;
    *metrics = tm;
    return TRUE;
}

int GetTextFaceA(HDC hdc, int size, LPSTR face) {
    HDC__* dc = FindDC(hdc);
    if (!dc) return 0;
    RealizedFont* font = FontOf(dc);
    std::string name = font ? font->faceName : std::string(dc->a.font ? dc->a.font->logFont.lfFaceName : "");
    if (!face) return static_cast<int>(name.size()) + 1;
    if (size <= 0) return 0;
    // The count returned leaves out the terminator, unlike the size query above. For "Arial" the
    // query gives 6, while a buffer of 5 receives "Aria" and the call returns 4.
    std::size_t n = std::min(name.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(face, name.data(), n);
    face[n] = 0;
    return static_cast<int>(n);
}

BOOL GetCharWidth32A(HDC hdc, UINT first, UINT last, int* widths) {
    HDC__* dc = FindDC(hdc);
    if (!dc || !widths || first > last || last > 255) return FALSE;
    RealizedFont* font = FontOf(dc);
    if (!font) return FALSE;
    // Entries count from `first`, so 'A' to 'Z' fills 26 of them. Extra character spacing is not
    // added here, unlike in GetTextExtentPoint32A.
    for (UINT c = first; c <= last; ++c)
        widths[c - first] = DeviceToLogicalWidth(dc, font->GlyphFor(static_cast<std::uint8_t>(c)).advance);
    return TRUE;
}

BOOL SystemParametersInfoA(UINT action, UINT param, LPVOID out, UINT winIni) {
    (void)winIni;
    if (action != SPI_GETICONTITLELOGFONT || !out) return FALSE;
    // `param` is the caller's buffer size; 0 passes as not given, and a size too small for the
    // copy below is refused.
    if (param != 0 && param < sizeof(LOGFONTA)) return FALSE;
    LOGFONTA lf;
    lf.lfHeight = -11;
    lf.lfWeight = FW_NORMAL;
    lf.lfCharSet = ANSI_CHARSET;
    lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
    std::strncpy(lf.lfFaceName, "MS Sans Serif", LF_FACESIZE - 1);
    std::memcpy(out, &lf, sizeof(lf));
    return TRUE;
}

}  // namespace win
