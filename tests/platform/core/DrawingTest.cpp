// What the window layer does through the drawing layer: the default erase with the class brush,
// clipped to the region being painted, and the class cursor set on WM_SETCURSOR.
#include "CoreFixture.h"
#include "platform/gdi/Cursor.h"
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
        if (!RegisterClassA(&wc)) return nullptr;
        return Make(WS_POPUP | WS_VISIBLE, x, 0, 50, 50, nullptr, name);
    }
};

TEST_F(DrawingTest, TheDefaultEraseFillsOnlyTheRegionBeingPainted) {
    HWND h = MakeOfClass("Black", static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), nullptr, 0);
    ASSERT_TRUE(h);
    UpdateWindow(h);
    HDC dc = GetDC(h);
    ASSERT_TRUE(dc);
    SetPixel(dc, 10, 10, RGB(255, 255, 255));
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
    EXPECT_EQ(rc, (RECT{2, 2, 30, 25}));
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
    SetCursor(arrow);
    InputMouseMove(10, 10);
    Pump();
    EXPECT_EQ(GetCursor(), wait);
    SetCursor(arrow);
    InputMouseMove(110, 10);
    Pump();
    EXPECT_EQ(GetCursor(), arrow);  // no class cursor: the program's own stays
    SetClassLongPtrA(without, GCL_HCURSOR, reinterpret_cast<LONG_PTR>(wait));
    InputMouseMove(111, 11);
    Pump();
    EXPECT_EQ(GetCursor(), wait);
}

}  // namespace
