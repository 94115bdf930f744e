// Update regions and painting: invalidate and validate, the paint message while a region is
// pending, UpdateWindow painting at once, and BeginPaint with the background erase.
#include "CoreFixture.h"

using namespace win;
using namespace coretest;

namespace {

// Follows a window's update region from InvalidateRect and ValidateRect through to the WM_PAINT it
// causes, whether that is fetched with PeekMessageA or forced by UpdateWindow. Each test starts
// from one 200 by 100 popup with its first paint already pumped and the log empty, so a region or
// a logged message seen later comes from the test's own calls.
class PaintTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        main = Popup(0, 0, 200, 100);
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use main
        // without checking it again.
        ASSERT_TRUE(main);
        Pump();
        ClearLog();
    }
    HWND main = nullptr;
};

TEST_F(PaintTest, InvalidatedAreasAccumulateUntilValidated) {
    RECT rc;
    EXPECT_FALSE(GetUpdateRect(main, &rc, FALSE));
    RECT a{10, 10, 20, 20}, b{50, 5, 60, 30};
    InvalidateRect(main, &a, FALSE);
    InvalidateRect(main, &b, FALSE);
    ASSERT_TRUE(GetUpdateRect(main, &rc, FALSE));
    // GetUpdateRect gives the bounding box of both areas: left 10 and top 5 are the smaller edges,
    // right 60 and bottom 30 the larger.
    EXPECT_EQ(rc, (RECT{10, 5, 60, 30}));
    ValidateRect(main, &b);
    ASSERT_TRUE(GetUpdateRect(main, &rc, FALSE));
    // Exactly a is left, so the region keeps its pieces. Cutting b out of a stored bounding box
    // would have left {10, 5, 50, 30}.
    EXPECT_EQ(rc, a);
    RECT outside{300, 300, 400, 400};  // beyond the client area: nothing
    // Clears what is left of a first, so that the check below can only fail because of the outside
    // rectangle.
    ValidateRect(main, nullptr);
    InvalidateRect(main, &outside, FALSE);
    EXPECT_FALSE(GetUpdateRect(main, &rc, FALSE));
}

TEST_F(PaintTest, PaintMessagesComeWhileARegionIsPendingAndStopWhenItIsValidated) {
    MSG m;
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    InvalidateRect(main, nullptr, FALSE);
    // Taking the message does not validate anything.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_EQ(m.hwnd, main);
    // The second fetch succeeds without a new invalidation, because the message stands for the
    // pending region and is not an entry that removal uses up.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
    DispatchMessageA(&m);  // the default procedure validates with BeginPaint/EndPaint
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));

    ShowWindow(main, SW_HIDE);
    InvalidateRect(main, nullptr, FALSE);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));  // hidden windows wait
    ShowWindow(main, SW_SHOW);
    EXPECT_TRUE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceOnlyWhenThereIsSomethingToPaint) {
    UpdateWindow(main);
    EXPECT_TRUE(Of(WM_PAINT).empty());
    RECT r{0, 0, 5, 5};
    InvalidateRect(main, &r, FALSE);
    UpdateWindow(main);
    EXPECT_EQ(Of(WM_PAINT, main).size(), 1u);
    MSG m;
    // The procedure validated the region during UpdateWindow, so no paint is left for the message
    // loop.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE));
}

TEST_F(PaintTest, UpdateWindowPaintsChildrenToo) {
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, main);
    Pump();
    ClearLog();
    InvalidateRect(child, nullptr, FALSE);
    UpdateWindow(main);
    // Numbers follow creation order: main is 0 and the child is 1. Main has nothing to paint
    // itself, so the child's paint is the only one.
    EXPECT_EQ(Sequence({WM_PAINT}), (std::vector<std::string>{"PAINT@1"}));
}

TEST_F(PaintTest, InvalidatingAParentReachesChildrenUnlessItClipsThem) {
    struct Case {
        const char* name;
        bool clipChildren;
        bool childInvalid;
    };
    for (const Case c : {Case{"plain parent", false, true}, Case{"WS_CLIPCHILDREN", true, false}}) {
        SCOPED_TRACE(c.name);
        // Placed at x 300, clear of main, which ends at 200.
        HWND parent = Make(WS_POPUP | WS_VISIBLE | (c.clipChildren ? WS_CLIPCHILDREN : 0), 300, 0, 100, 100);
        HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent);
        Pump();
        RECT r{0, 0, 30, 30};
        InvalidateRect(parent, &r, FALSE);
        RECT rc;
        EXPECT_EQ(GetUpdateRect(child, &rc, FALSE) != FALSE, c.childInvalid);
        if (c.childInvalid) {
            // The parent's area 0..30 meets the child, which begins at 10, in 10..30. In the
            // child's own coordinates that is 0..20.
            EXPECT_EQ(rc, (RECT{0, 0, 20, 20}));
        }
        DestroyWindow(parent);
    }
}

TEST_F(PaintTest, BeginPaintTakesTheRegionAndErasesOnlyWhenAsked) {
    // An eraseAnswer of 0 means the procedure did not erase. BeginPaint then leaves fErase TRUE to
    // tell the painter that the background is still to be done.
    struct Case {
        const char* name;
        BOOL erase;
        LRESULT eraseAnswer;
        size_t erases;
        BOOL fErase;
    };
    const Case cases[] = {
        {"no erase", FALSE, 1, 0, FALSE},
        {"erased", TRUE, 1, 1, FALSE},
        {"erase refused", TRUE, 0, 1, TRUE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        bool regionDuringPaint = false;
        std::vector<RECT> region;
        // Lives outside the handler so that the values BeginPaint filled in can be checked after
        // UpdateWindow returns.
        PAINTSTRUCT ps{};
        handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == WM_ERASEBKGND) return c.eraseAnswer;
            if (msg == WM_PAINT) {
                BeginPaint(hwnd, &ps);
                regionDuringPaint = GetPaintRegion(hwnd, &region);
                EndPaint(hwnd, &ps);
                return 0;
            }
            return std::nullopt;
        };
        RECT r{20, 30, 40, 50};
        InvalidateRect(main, &r, c.erase);
        UpdateWindow(main);
        EXPECT_EQ(Of(WM_ERASEBKGND).size(), c.erases);
        EXPECT_EQ(ps.fErase, c.fErase);
        EXPECT_EQ(ps.rcPaint, r);
        EXPECT_TRUE(regionDuringPaint);
        ASSERT_EQ(region.size(), 1u);
        EXPECT_EQ(region[0], r);
        // The paint region exists only between BeginPaint and EndPaint, so asking afterwards
        // fails.
        EXPECT_FALSE(GetPaintRegion(main, &region));
        RECT rc;
        EXPECT_FALSE(GetUpdateRect(main, &rc, FALSE));
    }
}

TEST_F(PaintTest, AnInvalidationDuringPaintIsKeptForTheNextPaint) {
    int paints = 0;
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg != WM_PAINT) return std::nullopt;
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        // Only the first paint invalidates. Doing it each time would leave a region pending after
        // every paint, and Pump would keep finding work.
        if (++paints == 1) InvalidateRect(hwnd, nullptr, FALSE);
        EndPaint(hwnd, &ps);
        return 0;
    };
    InvalidateRect(main, nullptr, FALSE);
    UpdateWindow(main);
    // UpdateWindow paints once and does not chase the new region. BeginPaint had already taken the
    // old one, so EndPaint does not wipe out what was invalidated in between; Pump delivers it as
    // the second paint.
    EXPECT_EQ(paints, 1);
    Pump();
    EXPECT_EQ(paints, 2);
}

}  // namespace
