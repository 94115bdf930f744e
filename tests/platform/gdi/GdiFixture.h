// Fixture for the drawing layer's tests: a fresh headless layer, memory canvases over 8-bit DIB
// sections with a colour table of distinct colours, and plain top-level windows.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Window.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "support/HeadlessTest.h"

namespace gditest {

// Entry k of the canvases' colour table: every entry a different colour.
inline win::RGBQUAD TableEntry(int k) {
    return win::RGBQUAD{static_cast<win::BYTE>((k * 7) & 0xFF), static_cast<win::BYTE>(255 - k), static_cast<win::BYTE>(k), 0};
}
inline win::COLORREF EntryColour(int k) {
    win::RGBQUAD q = TableEntry(k);
    return win::RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
}

struct Canvas {
    win::HDC dc = nullptr;
    win::HBITMAP bitmap = nullptr;
    win::HGDIOBJ previous = nullptr;
    std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    bool topDown = true;

    int Stride() const { return (width + 3) & ~3; }
    std::uint8_t At(int x, int y) const {
        int row = topDown ? y : height - 1 - y;
        return bits[row * Stride() + x];
    }
    void Set(int x, int y, std::uint8_t v) {
        int row = topDown ? y : height - 1 - y;
        bits[row * Stride() + x] = v;
    }
    void Fill(std::uint8_t v) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) Set(x, y, v);
    }
    // Rows as text: one character per pixel, '.' for `background`, else 'a' + (value % 26).
    std::vector<std::string> Picture(std::uint8_t background) const;
    // Pixels equal to v inside [left, right) x [top, bottom).
    int Count(std::uint8_t v, int left, int top, int right, int bottom) const;
    int Count(std::uint8_t v) const { return Count(v, 0, 0, width, height); }
    ~Canvas();
};

class GdiTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override;

    std::unique_ptr<Canvas> MakeCanvas(int width, int height, bool topDown = true, std::uint8_t fill = 0);
    // A visible popup window (no frame) at (x, y) of the screen, client area width x height.
    win::HWND MakeWindow(int x, int y, int width, int height, win::DWORD style = 0, win::HWND parent = nullptr);
    // The screen as rows of text, as Canvas::Picture does.
    static std::vector<std::string> ScreenPicture(int left, int top, int right, int bottom, std::uint8_t background);
    static int ScreenCount(std::uint8_t v, int left, int top, int right, int bottom);
    // Fills the screen with static colour entry v (0-9, 246-255) through the default palette.
    static void FillScreen(std::uint8_t v);
    // A 256-entry palette whose entries 10-245 have distinct colours with `flags`; entries 0-9 and
    // 246-255 are the static colours taken from the system palette (PC_EXPLICIT when asked).
    static win::HPALETTE MakeIdentityPalette(win::BYTE flags, bool explicitStatics, int seed = 0);
    static win::PALETTEENTRY PaletteColour(int i, int seed);
};

}  // namespace gditest
