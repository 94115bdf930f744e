/*
 * Builds the drawing surfaces, windows and palettes that GDI tests work on, and reads pixels back
 * as counts or as text pictures. SetUp registers the window class that MakeWindow later creates
 * from, so it has to run first. MakeCanvas pairs a memory device context with an 8-bit bitmap and
 * remembers the object it displaced, which the canvas destructor needs for taking the pair apart.
 * The screen helpers do the same reading for the shared screen, where FillScreen sets a known
 * background.
 */
#include "GdiFixture.h"

#include <vector>

namespace gditest {

using namespace win;

namespace {

LRESULT PlainProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProcA(hwnd, msg, wParam, lParam); }

}  // namespace

std::vector<std::string> Canvas::Picture(std::uint8_t background) const {
    std::vector<std::string> rows;
    for (int y = 0; y < height; ++y) {
        std::string row;
        for (int x = 0; x < width; ++x) {
            std::uint8_t v = At(x, y);
            // Letters repeat every 26 entries, so 1 and 27 both read as 'b'. Use Count where the
            // exact value matters.
            row.push_back(v == background ? '.' : static_cast<char>('a' + v % 26));
        }
        rows.push_back(row);
    }
    return rows;
}

// Right and bottom are exclusive, as in a RECT, so (0, 1, 64, 2) counts row 1 alone.
int Canvas::Count(std::uint8_t v, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += At(x, y) == v;
    return n;
}

Canvas::~Canvas() {
    if (dc) {
        // The bitmap must leave the device context before it can be deleted, so the displaced
        // object goes back first.
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    if (bitmap) DeleteObject(bitmap);
}

void GdiTest::SetUp() {
    qz32test::HeadlessTest::SetUp();
    WNDCLASSA wc;
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "GdiTestWindow";
    RegisterClassA(&wc);
}

std::unique_ptr<Canvas> GdiTest::MakeCanvas(int width, int height, bool topDown, std::uint8_t fill) {
    auto c = std::make_unique<Canvas>();
    std::vector<std::uint8_t> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    auto* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = width;
    // A negative height is how a bitmap header asks for the top row first in memory.
    info->bmiHeader.biHeight = topDown ? -height : height;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = 8;
    auto* colours = reinterpret_cast<RGBQUAD*>(block.data() + sizeof(BITMAPINFOHEADER));
    for (int i = 0; i < 256; ++i) colours[i] = TableEntry(i);
    void* bits = nullptr;
    c->dc = CreateCompatibleDC(nullptr);
    c->bitmap = CreateDIBSection(c->dc, info, DIB_RGB_COLORS, &bits, nullptr, 0);
    c->bits = static_cast<std::uint8_t*>(bits);
    c->width = width;
    c->height = height;
    c->topDown = topDown;
    c->previous = SelectObject(c->dc, c->bitmap);
    // The bits stay null if the bitmap could not be created. The canvas is returned all the same,
    // only unfilled.
    if (c->bits) c->Fill(fill);
    return c;
}

HWND GdiTest::MakeWindow(int x, int y, int width, int height, DWORD style, HWND parent) {
    // Style 0 stands for a visible popup, which has no border, so client and window origins
    // coincide.
    DWORD s = style ? style : (WS_POPUP | WS_VISIBLE);
    return CreateWindowExA(0, "GdiTestWindow", "", s, x, y, width, height, parent, nullptr, nullptr, nullptr);
}

std::vector<std::string> GdiTest::ScreenPicture(int left, int top, int right, int bottom, std::uint8_t background) {
    std::vector<std::string> rows;
    for (int y = top; y < bottom; ++y) {
        std::string row;
        for (int x = left; x < right; ++x) {
            std::uint8_t v = ScreenPixel(x, y);
            row.push_back(v == background ? '.' : static_cast<char>('a' + v % 26));
        }
        rows.push_back(row);
    }
    return rows;
}

int GdiTest::ScreenCount(std::uint8_t v, int left, int top, int right, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) n += ScreenPixel(x, y) == v;
    return n;
}

void GdiTest::FillScreen(std::uint8_t v) {
    HDC screen = GetDC(nullptr);
    RECT all{0, 0, ScreenWidth(), ScreenHeight()};
    // A brush takes a colour, not an entry number, so v is first looked up in the hardware
    // palette.
    PALETTEENTRY e = HardwarePaletteEntry(v);
    HBRUSH brush = CreateSolidBrush(RGB(e.peRed, e.peGreen, e.peBlue));
    FillRect(screen, &all, brush);
    DeleteObject(brush);
    ReleaseDC(nullptr, screen);
}

// Each channel wraps at 256, and another seed shifts all three. Entry 100 with seed 1 gives red
// 501 & 255 = 245, green 320 & 255 = 64 and blue 162.
PALETTEENTRY GdiTest::PaletteColour(int i, int seed) {
    return PALETTEENTRY{static_cast<BYTE>((i * 5 + seed) & 0xFF), static_cast<BYTE>((i * 3 + 17 + seed * 3) & 0xFF),
                        static_cast<BYTE>((255 - i + seed * 7) & 0xFF), 0};
}

HPALETTE GdiTest::MakeIdentityPalette(BYTE flags, bool explicitStatics, int seed) {
    std::vector<std::uint8_t> block(sizeof(LOGPALETTE) + 256 * sizeof(PALETTEENTRY));
    auto* lp = reinterpret_cast<LOGPALETTE*>(block.data());
    lp->palVersion = 0x300;
    lp->palNumEntries = 256;
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY e;
        if (IsStaticEntry(i)) {
            // An explicit entry holds a hardware index in place of a colour, its low byte in the
            // red field. Otherwise the static entry copies the current hardware colour. The
            // caller's flags reach only the non-static entries.
            e = explicitStatics ? PALETTEENTRY{static_cast<BYTE>(i), 0, 0, PC_EXPLICIT} : HardwarePaletteEntry(i);
        } else {
            e = PaletteColour(i, seed);
            e.peFlags = flags;
        }
        lp->palPalEntry[i] = e;
    }
    return CreatePalette(lp);
}

}  // namespace gditest
