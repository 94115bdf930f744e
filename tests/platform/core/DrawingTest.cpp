// What the window layer does through the drawing layer: the default erase with the class brush,
// clipped to the region being painted, the class cursor set on WM_SETCURSOR, and frames painted
// where they come into view.
#include <functional>

#include "CoreFixture.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"

using namespace win;
using namespace coretest;

namespace {

class DrawingTest : public CoreTest {
protected:
    HWND MakeOfClass(const char* name, HBRUSH brush, HCURSOR cursor, int x) {
        WNDCLASSA wc;
        wc.lpfnWndProc = DefWindowProcA;
        wc.hbrBackground = brush;
        wc.hCursor = cursor;
        wc.lpszClassName = name;
        // Registering a name twice fails, so each class name can be used only once per test with
        // this helper. Both helpers return null on failure, which the caller must check.
        if (!RegisterClassA(&wc)) return nullptr;
        return Make(WS_POPUP | WS_VISIBLE, x, 0, 50, 50, nullptr, name);
    }
    // A shown window of a class (registered on first use) that erases with a stock brush and
    // paints nothing else.
    HWND MakeErasing(const char* name, int stockBrush, DWORD style, const RECT& r) {
        WNDCLASSA wc;
        // The uncovering test makes its windows anew for every case, so a class that exists
        // already is reused instead of registered again.
        if (!GetClassInfoA(nullptr, name, &wc)) {
            wc = WNDCLASSA{};
            wc.lpfnWndProc = DefWindowProcA;
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(stockBrush));
            wc.lpszClassName = name;
            if (!RegisterClassA(&wc)) return nullptr;
        }
        return Make(style | WS_VISIBLE, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, name);
    }
    // Pixels of `area` that differ from `before` (a whole screen), leaving out those where
    // `skip` shows.
    static int Changed(const std::vector<std::uint8_t>& before, const RECT& area, HWND skip) {
        int changed = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x) {
                // Where the cover still shows, there is nothing to compare: after "made smaller"
                // it still hides (180, 60)-(200, 80). IsWindow comes first because the cover may
                // have been destroyed.
                if (skip && IsWindow(skip) && WindowFromPoint(POINT{x, y}) == skip) continue;
                // The earlier screen is stored row by row with one byte per pixel, hence y * width
                // + x.
                if (ScreenPixel(x, y) != before[static_cast<std::size_t>(y * ScreenWidth() + x)]) ++changed;
            }
        return changed;
    }
};

// A framed window at (20, 20)-(220, 170): its client area is (23, 42)-(217, 167), so a cover
// at (180, 60)-(300, 130) lies over its client area, its right frame and the desktop.
constexpr RECT kFramed{20, 20, 220, 170};
constexpr RECT kCover{180, 60, 300, 130};

TEST_F(DrawingTest, TheDefaultEraseFillsOnlyTheRegionBeingPainted) {
    HWND h = MakeOfClass("Black", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, 0);
    ASSERT_TRUE(h);
    // Gets the first full paint over with. Otherwise the whole window would still be waiting for
    // an erase and both marks below would vanish.
    UpdateWindow(h);
    HDC dc = GetDC(h);
    ASSERT_TRUE(dc);
    SetPixel(dc, 10, 10, RGB(255, 255, 255));
    // One mark lies inside the rectangle invalidated next and one outside it. The first must turn
    // black again and the second must survive.
    SetPixel(dc, 30, 30, RGB(255, 255, 255));
    ReleaseDC(h, dc);
    RECT r{5, 5, 15, 15};
    InvalidateRect(h, &r, TRUE);
    UpdateWindow(h);
    dc = GetDC(h);
    EXPECT_EQ(GetPixel(dc, 10, 10), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 30, 30), RGB(255, 255, 255));
    ReleaseDC(h, dc);
}

TEST_F(DrawingTest, RegionsInvalidateAndValidateTheirRectangles) {
    HWND h = MakeOfClass("Plain", nullptr, nullptr, 0);
    ASSERT_TRUE(h);
    UpdateWindow(h);
    HRGN a = CreateRectRgn(2, 2, 6, 6);
    HRGN b = CreateRectRgn(20, 20, 30, 25);
    CombineRgn(a, a, b, RGN_OR);
    EXPECT_TRUE(InvalidateRgn(h, a, FALSE));
    RECT rc;
    ASSERT_TRUE(GetUpdateRect(h, &rc, FALSE));
    // The update rectangle is the box around both parts, not the region itself.
    EXPECT_EQ(rc, (RECT{2, 2, 30, 25}));
    // Only the second part is taken out. The box shrinks to the first one, which shows that the
    // two were kept as separate areas.
    EXPECT_TRUE(ValidateRgn(h, b));
    ASSERT_TRUE(GetUpdateRect(h, &rc, FALSE));
    EXPECT_EQ(rc, (RECT{2, 2, 6, 6}));
    DeleteObject(a);
    DeleteObject(b);
}

TEST_F(DrawingTest, TheClassCursorIsSetWhenTheMouseIsOverTheClientArea) {
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_IBEAM);  // stands for the program's own cursor
    ASSERT_TRUE(wait && arrow);
    HWND withCursor = MakeOfClass("WaitCursor", nullptr, wait, 0);
    HWND without = MakeOfClass("NoCursor", nullptr, nullptr, 100);
    ASSERT_TRUE(withCursor && without);
    // Starting from a known cursor makes any change the effect of the mouse move that follows.
    SetCursor(arrow);
    InputMouseMove(10, 10);
    Pump();
    EXPECT_EQ(GetCursor(), wait);
    SetCursor(arrow);
    InputMouseMove(110, 10);
    Pump();
    EXPECT_EQ(GetCursor(), arrow);  // no class cursor: the program's own stays
    // Changes the class of a window that already exists. The next move has to pick up the new
    // cursor.
    SetClassLongPtrA(without, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(wait));
    InputMouseMove(111, 11);
    Pump();
    EXPECT_EQ(GetCursor(), wait);
}

TEST_F(DrawingTest, WhatAWindowUncoversOfAnotherWindowsFrameClientAndTheDesktopLooksAsFreshlyPainted) {
    struct Case {
        const char* what;
        std::function<void(HWND)> uncover;
    };
    // Keeps stacking order and activation as they are, so that each case changes only what its
    // name says.
    constexpr UINT kStay = SWP_NOZORDER | SWP_NOACTIVATE;
    const Case cases[] = {
        {"destroyed", [](HWND c) { DestroyWindow(c); }},
        {"hidden", [](HWND c) { ShowWindow(c, SW_HIDE); }},
        {"moved away", [](HWND c) { SetWindowPos(c, nullptr, 400, 300, 0, 0, SWP_NOSIZE | kStay); }},
        {"made smaller", [](HWND c) { SetWindowPos(c, nullptr, 0, 0, 20, 20, SWP_NOMOVE | kStay); }},
        {"put below",
         [](HWND c) { SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); }},
        {"hidden by SetWindowPos",
         [](HWND c) { SetWindowPos(c, nullptr, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | kStay); }},
    };
    // Runs to the cover's right edge at 300, beyond the frame's at 220, so the strip of desktop
    // that was covered is compared as well.
    const RECT checked{kFramed.left, kFramed.top, kCover.right, kFramed.bottom};
    for (const Case& c : cases) {
        HWND framed = MakeErasing("Framed", LTGRAY_BRUSH, WS_CAPTION, kFramed);
        ASSERT_TRUE(framed);
        UpdateWindow(framed);
        // Taken after the framed window is fully painted and before the cover exists. This is the
        // picture that every way of uncovering must bring back.
        const std::vector<std::uint8_t> fresh = ScreenPixels();
        HWND cover = MakeErasing("Cover", WHITE_BRUSH, WS_POPUP, kCover);
        ASSERT_TRUE(cover);
        UpdateWindow(cover);
        // Makes sure the cover really changed the frame's pixels; without that, the comparisons
        // below would pass with nothing restored.
        ASSERT_GT(Changed(fresh, RECT{217, 60, 220, 130}, nullptr), 0) << c.what << ": the cover is over the frame";
        c.uncover(cover);
        // The client area is repainted through WM_PAINT, so that has to be delivered before the
        // screen is compared.
        UpdateWindow(framed);
        EXPECT_EQ(Changed(fresh, checked, cover), 0) << c.what;
        EXPECT_EQ(Changed(fresh, RECT{217, 60, 220, 130}, cover), 0) << c.what << ": the right frame";
        if (IsWindow(cover)) DestroyWindow(cover);
        DestroyWindow(framed);
    }
}

TEST_F(DrawingTest, AFramedWindowPaintsItsWholeFrameWhenShownAndWhenMoved) {
    HWND under = MakeErasing("Under", WHITE_BRUSH, WS_POPUP, RECT{0, 0, 300, 200});
    ASSERT_TRUE(under);
    UpdateWindow(under);
    // A point outside both windows of this test, read as the desktop's colour.
    const std::uint8_t desktop = ScreenPixel(630, 470);
    ASSERT_NE(ScreenPixel(60, 60), desktop);
    HWND framed = MakeErasing("Framed", LTGRAY_BRUSH, WS_POPUP | WS_CAPTION, RECT{50, 50, 170, 120});
    ASSERT_TRUE(framed);
    auto frameShowsTheDesktop = [&] {
        int wrong = 0;
        std::vector<RECT> frame = GetVisibleFrameRects(framed);
        long area = 0;
        for (const RECT& r : frame) area += (r.right - r.left) * (r.bottom - r.top);
        // The window is 120 x 70 with borders of 3 pixels and 22 at the top, so the client area is
        // 114 x 45 and the frame 8400 - 5130 = 3270 pixels. Without this check an empty list of
        // rectangles would count as no wrong pixels.
        EXPECT_EQ(area, 120 * 70 - 114 * 45);
        for (const RECT& r : frame)
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) wrong += ScreenPixel(x, y) != desktop;
        return wrong;
    };
    // No UpdateWindow comes before this: showing the window must paint its frame by itself, and so
    // must moving it below.
    EXPECT_EQ(frameShowsTheDesktop(), 0) << "shown";
    SetWindowPos(framed, nullptr, 120, 80, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(frameShowsTheDesktop(), 0) << "moved";
    UpdateWindow(under);
    // The point (51, 60) was in the old left border and is now left of the moved window, which
    // begins at x 120. It must match an untouched point of the window underneath.
    EXPECT_EQ(ScreenPixel(51, 60), ScreenPixel(10, 10)) << "where the frame was, the window under it again";
}

// The frame's paint message carries what came into view, in screen coordinates, and goes only
// to windows whose frame did.
TEST_F(DrawingTest, TheFramePaintMessageCarriesTheUncoveredPartOfTheFrame) {
    std::vector<RECT> region;
    handler = [&](HWND, UINT msg, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        // The region is read while the message is being handled. The handler then gives no answer,
        // so the default painting still goes on.
        if (msg == WM_NCPAINT) GetRegionRects(reinterpret_cast<HRGN>(wParam), &region);
        return std::nullopt;
    };
    HWND framed = Make(WS_CAPTION | WS_VISIBLE, kFramed.left, kFramed.top, 200, 150);
    HWND apart = Make(WS_CAPTION | WS_VISIBLE, 400, 300, 100, 100);
    ASSERT_TRUE(framed && apart);
    HWND cover = Popup(kCover.left, kCover.top, kCover.right - kCover.left, kCover.bottom - kCover.top);
    ASSERT_TRUE(cover);
    // Making the windows painted frames too; those messages must not be counted.
    ClearLog();
    region.clear();
    DestroyWindow(cover);
    // Nothing is pumped after the destroy, so the message must have been sent directly and not
    // queued.
    ASSERT_EQ(Of(WM_NCPAINT, framed).size(), 1u);
    EXPECT_TRUE(Of(WM_NCPAINT, apart).empty());
    ASSERT_EQ(region.size(), 1u);
    // The right border spans x 217 to 220 and the cover reached from y 60 to 130; the message
    // carries just where the two overlap.
    EXPECT_EQ(region[0], (RECT{217, 60, 220, 130}));
}

}  // namespace
