// Windows: creation and destruction protocol, window longs, text, relations, geometry,
// z-order, visible regions and what showing, hiding and moving invalidate.
#include <cstring>

#include "CoreFixture.h"
#include "platform/core/HostSettings.h"
#include "platform/core/WinErrors.h"

using namespace win;
using namespace coretest;

namespace {

// Checks windows through what a program can observe: the order of messages that reach the
// procedure, the values the query calls return, and the areas left to repaint. Tests build small
// trees of popups and children, change one thing and compare the result. A handler lets a test
// answer or inspect messages while a call such as CreateWindowExA or DestroyWindow is still
// running.
class WindowTest : public CoreTest {};

// Builds a RECT through a function call, because the commas of a bare braced list would split the
// arguments of the EXPECT macros.
RECT R(int l, int t, int r, int b) { return RECT{l, t, r, b}; }

// Sums the areas, so a test need not depend on how a region is cut into pieces. The sum equals the
// covered area only when the pieces do not overlap.
long Area(const std::vector<RECT>& rects) {
    long a = 0;
    for (const RECT& r : rects) a += static_cast<long>(r.right - r.left) * (r.bottom - r.top);
    return a;
}

TEST_F(WindowTest, CreateDeliversNcCreateAndCreateWithTheParameterBeforeItReturns) {
    // Only its address matters: a unique pointer to follow through creation.
    int token = 0;
    void* seenParam = nullptr;
    bool handleKnownAtCreate = false;
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_CREATE) {
            auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
            seenParam = cs->lpCreateParams;
            // Inside WM_CREATE the handle is already valid, although the caller has not received
            // it yet.
            handleKnownAtCreate = IsWindow(hwnd) && cs->cx == 120 && cs->cy == 80;
            // Keeps the creation parameter in the window's extra bytes, where later messages can
            // find it. The test reads it back after creation.
            SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        }
        return std::nullopt;
    };
    HWND h = CreateWindowExA(0, kClass, "Caption", WS_POPUP, 5, 6, 120, 80, nullptr, nullptr, nullptr, &token);
    ASSERT_TRUE(h);
    made.push_back(h);
    EXPECT_EQ(seenParam, &token);
    EXPECT_TRUE(handleKnownAtCreate);
    EXPECT_EQ(GetWindowLongPtrA(h, 0), reinterpret_cast<LONG_PTR>(&token));
    // WM_SIZE and WM_MOVE follow WM_CREATE, so a procedure can set up its state there before it
    // first hears of size or position.
    EXPECT_EQ(Sequence({WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}),
              (std::vector<std::string>{"NCCREATE@0", "CREATE@0", "SIZE@0", "MOVE@0"}));
    char text[32];
    // The returned length leaves out the terminating zero.
    EXPECT_EQ(GetWindowTextA(h, text, sizeof text), 7);
    EXPECT_STREQ(text, "Caption");
    EXPECT_EQ(GetWindowTextA(h, text, 4), 3);  // truncated and terminated
    EXPECT_STREQ(text, "Cap");
    EXPECT_FALSE(IsWindowVisible(h));
}

TEST_F(WindowTest, CreateFailsCleanly) {
    // failOn is the message answered with a failure; destroyMessages tells whether WM_DESTROY is
    // expected after it.
    struct Case {
        const char* name;
        UINT failOn;
        LRESULT answer;
        bool destroyMessages;
    };
    // A window refused at WM_NCCREATE gets only WM_NCDESTROY. One refused at WM_CREATE has gone
    // through more of its creation and gets WM_DESTROY as well.
    const Case cases[] = {
        {"WM_NCCREATE answers FALSE", WM_NCCREATE, FALSE, false},
        {"WM_CREATE answers -1", WM_CREATE, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        HWND seen = nullptr;
        handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (msg == c.failOn) {
                // CreateWindowExA returns null here, so the handler is the only place to learn the
                // handle of the failed window.
                seen = hwnd;
                return c.answer;
            }
            return std::nullopt;
        };
        EXPECT_EQ(CreateWindowExA(0, kClass, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr), nullptr);
        // Makes sure the failing message was really delivered; otherwise the checks below would be
        // about a null handle.
        ASSERT_TRUE(seen);
        EXPECT_FALSE(IsWindow(seen));
        EXPECT_EQ(Of(WM_DESTROY, seen).size(), c.destroyMessages ? 1u : 0u);
        EXPECT_EQ(Of(WM_NCDESTROY, seen).size(), 1u);
    }
    // The handler refers to locals of the loop that are gone now, so it must not run for later
    // messages.
    handler = nullptr;
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // A child window needs a parent, so creation is refused.
    EXPECT_EQ(Make(WS_CHILD, 0, 0, 1, 1, nullptr), nullptr);
}

TEST_F(WindowTest, ClassesRegisterOnceAndUnregisterOnlyWithoutWindows) {
    WNDCLASSA wc;
    wc.lpfnWndProc = DefWindowProcA;
    wc.lpszClassName = "logged";  // names compare without regard to case
    EXPECT_EQ(RegisterClassA(&wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    HWND h = Make(WS_POPUP, 0, 0, 1, 1, nullptr, "LOGGED");
    ASSERT_TRUE(h);
    EXPECT_FALSE(UnregisterClassA(kClass, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClassA(kClass, nullptr));
    // The second call finds no class left to remove.
    EXPECT_FALSE(UnregisterClassA(kClass, nullptr));
}

// The trailing numbers are the creation indexes that appear in the expected sequence below.
TEST_F(WindowTest, DestroyGoesToOwnedWindowsFirstThenDestroyDownAndNcDestroyUp) {
    HWND parent = Make(WS_POPUP | WS_VISIBLE, 0, 0, 200, 200);               // 0
    HWND a = Make(WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, parent);              // 1
    HWND a1 = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);                  // 2
    HWND b = Make(WS_CHILD | WS_VISIBLE, 60, 0, 50, 50, parent);             // 3
    HWND owned = Make(WS_POPUP | WS_VISIBLE, 10, 10, 20, 20, parent);        // 4
    ASSERT_TRUE(parent && a && a1 && b && owned);
    ClearLog();
    bool childAliveAtParentDestroy = false;
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // During the parent's WM_DESTROY the children must still exist and be linked, so that a
        // procedure can read from them one last time.
        if (msg == WM_DESTROY && hwnd == parent) childAliveAtParentDestroy = IsWindow(a1) && GetParent(a1) == a;
        return std::nullopt;
    };
    EXPECT_TRUE(DestroyWindow(parent));
    // The owned window 4 goes completely first. WM_DESTROY then runs from parent to child (0, 1,
    // 2, 3), and WM_NCDESTROY from child to parent (2, 1, 3, 0), so a parent is finished only
    // after its children.
    EXPECT_EQ(Sequence({WM_DESTROY, WM_NCDESTROY}),
              (std::vector<std::string>{"DESTROY@4", "NCDESTROY@4", "DESTROY@0", "DESTROY@1", "DESTROY@2", "DESTROY@3",
                                        "NCDESTROY@2", "NCDESTROY@1", "NCDESTROY@3", "NCDESTROY@0"}));
    EXPECT_TRUE(childAliveAtParentDestroy);
    for (HWND h : {parent, a, a1, b, owned}) EXPECT_FALSE(IsWindow(h));
    // A second destroy of a dead handle fails and reports so.
    EXPECT_FALSE(DestroyWindow(parent));
    // A handle is never given out again.
    HWND again = Make(WS_POPUP, 0, 0, 1, 1);
    for (HWND h : {parent, a, a1, b, owned}) EXPECT_NE(again, h);
}

TEST_F(WindowTest, DestroyingAgainFromInsideDestroyIsHarmless) {
    HWND h = Make(WS_POPUP | WS_VISIBLE, 0, 0, 10, 10);
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Calls back into the destruction already running. The counts below show that neither
        // message is sent twice.
        if (msg == WM_DESTROY) DestroyWindow(hwnd);
        return std::nullopt;
    };
    ClearLog();
    EXPECT_TRUE(DestroyWindow(h));
    EXPECT_EQ(Of(WM_DESTROY).size(), 1u);
    EXPECT_EQ(Of(WM_NCDESTROY).size(), 1u);
}

TEST_F(WindowTest, WindowLongsArePointerSizedSlotsAndCheckTheirIndex) {
    HWND owner = Make(WS_POPUP, 0, 0, 10, 10);
    HWND h = Make(WS_POPUP, 0, 0, 10, 10, owner);
    HWND child = Make(WS_CHILD, 0, 0, 5, 5, h);
    ASSERT_TRUE(child);
    // Needs more than 32 bits, so a slot that cut the value down to a long would show up.
    const LONG_PTR big = static_cast<LONG_PTR>(0x123456789ABCLL);
    EXPECT_EQ(SetWindowLongPtrA(h, 0, big), 0);
    // Index 4 is a separate slot and not the upper half of slot 0. If the slots shared bytes, this
    // write would damage big, which is read back next.
    EXPECT_EQ(SetWindowLongPtrA(h, 4, 5), 0);  // cbWndExtra 8: two slots
    EXPECT_EQ(GetWindowLongPtrA(h, 0), big);
    EXPECT_EQ(GetWindowLongA(h, 4), 5);
    SetLastError(0);
    // Index 8 is just past the last slot.
    EXPECT_EQ(GetWindowLongPtrA(h, 8), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    // Index 2 lies between the two slots and is refused like one past the end.
    EXPECT_EQ(SetWindowLongPtrA(h, 2, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);

    // Handles fit a 32-bit long, so the parent read through GetWindowLongA compares equal.
    EXPECT_EQ(reinterpret_cast<HWND>(static_cast<std::intptr_t>(GetWindowLongA(h, GWL_HWNDPARENT))), owner);
    EXPECT_EQ(reinterpret_cast<HWND>(static_cast<std::intptr_t>(GetWindowLongA(child, GWL_HWNDPARENT))), h);
    EXPECT_EQ(GetParent(h), owner);  // a popup answers its owner
    EXPECT_EQ(GetWindow(h, GW_OWNER), owner);
    EXPECT_TRUE(IsChild(h, child));
    // Ownership is not parenthood: h is owned by owner, so its child does not count as a child of
    // owner.
    EXPECT_FALSE(IsChild(owner, child));
    // GA_ROOT stops at the top-level window h, while GA_ROOTOWNER goes on through the owner link.
    EXPECT_EQ(GetAncestor(child, GA_ROOT), h);
    EXPECT_EQ(GetAncestor(child, GA_ROOTOWNER), owner);

    static int subclassCalls = 0;
    subclassCalls = 0;
    auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(h, GWL_WNDPROC));
    // The lambda must not capture if it is to convert to a WNDPROC, so it reaches the earlier
    // procedure through a static.
    static WNDPROC s_previous = nullptr;
    s_previous = previous;
    WNDPROC sub = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
        ++subclassCalls;
        // Passing the message on keeps the original procedure working, which is why WM_USER still
        // turns up once in the log.
        return CallWindowProcA(s_previous, w, m, wp, lp);
    };
    EXPECT_EQ(SetWindowLongPtrA(h, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(sub)), reinterpret_cast<LONG_PTR>(previous));
    ClearLog();
    SendMessageA(h, WM_USER, 0, 0);
    EXPECT_EQ(subclassCalls, 1);
    EXPECT_EQ(Of(WM_USER).size(), 1u);
    EXPECT_EQ(GetWindowLongA(h, GWL_STYLE) & static_cast<LONG>(WS_POPUP), static_cast<LONG>(WS_POPUP));
}

TEST_F(WindowTest, ClientAreaLeavesOutTheFrameAndCoordinatesConvertThroughParents) {
    HWND main = Make(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 10, 20, 300, 200);
    ASSERT_TRUE(main);
    // Frame and caption sizes are read from the metrics, so the expected values hold whatever
    // sizes are set.
    const int frame = GetSystemMetrics(SM_CXDLGFRAME), caption = GetSystemMetrics(SM_CYCAPTION);
    RECT rc;
    GetClientRect(main, &rc);
    // The frame is taken off on both sides, the caption only from the height.
    EXPECT_EQ(rc, R(0, 0, 300 - 2 * frame, 200 - 2 * frame - caption));
    GetWindowRect(main, &rc);
    EXPECT_EQ(rc, R(10, 20, 310, 220));
    HWND child = Make(WS_CHILD, 7, 8, 50, 40, main);
    HWND grand = Make(WS_CHILD, 3, 4, 10, 10, child);
    POINT p{1, 2};
    ClientToScreen(grand, &p);
    // Each level adds its offset: the window at 10, its frame, the child at 7, the grandchild at 3
    // and the point at 1.
    EXPECT_EQ(p.x, 10 + frame + 7 + 3 + 1);
    EXPECT_EQ(p.y, 20 + frame + caption + 8 + 4 + 2);
    // Going back to main drops its position and frame and leaves 7 + 3 + 1 = 11 and 8 + 4 + 2 =
    // 14.
    ScreenToClient(main, &p);
    EXPECT_EQ(p.x, 11);
    EXPECT_EQ(p.y, 14);
    POINT q{0, 0};
    // Maps directly between two windows: the grandchild's origin is at 7 + 3 and 8 + 4 in main.
    MapWindowPoints(grand, main, &q, 1);
    EXPECT_EQ(q.x, 10);
    EXPECT_EQ(q.y, 12);
    // The reverse of GetClientRect: it grows a wanted client area to the window that holds it, so
    // left and top go negative.
    RECT adjusted{0, 0, 100, 100};
    AdjustWindowRect(&adjusted, WS_CAPTION, FALSE);
    EXPECT_EQ(adjusted, R(-frame, -frame - caption, 100 + frame, 100 + frame));
}

TEST_F(WindowTest, MinMaxInfoLimitsTheSizeOfAFramedWindow) {
    handler = [](HWND, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        if (msg == WM_GETMINMAXINFO) {
            auto* mmi = reinterpret_cast<MINMAXINFO*>(lParam);
            // The limit is asked for on creation and again on resizing, as the two framed cases
            // below show.
            mmi->ptMaxTrackSize = POINT{640, 480};
            return 0;
        }
        return std::nullopt;
    };
    HWND h = Make(WS_CAPTION, 0, 0, 900, 700);
    RECT rc;
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc, R(0, 0, 640, 480));
    SetWindowPos(h, nullptr, 0, 0, 1000, 100, SWP_NOZORDER);
    GetWindowRect(h, &rc);
    // Width 1000 is cut to 640, while height 100 is below the limit and stays.
    EXPECT_EQ(rc, R(0, 0, 640, 100));
    HWND popup = Make(WS_POPUP, 0, 0, 900, 700);  // no frame: not limited
    GetWindowRect(popup, &rc);
    EXPECT_EQ(rc, R(0, 0, 900, 700));
}

// The cases share one window and each starts where the one before ended, so their order matters:
// "same place" repeats exactly what "move" and "size" left behind.
TEST_F(WindowTest, SetWindowPosReportsOnlyWhatChanged) {
    HWND h = Make(WS_POPUP, 10, 10, 100, 100);
    struct Case {
        const char* name;
        int x, y, cx, cy;
        UINT flags;
        size_t moves, sizes;
    };
    const Case cases[] = {
        {"move", 20, 30, 0, 0, SWP_NOSIZE, 1, 0},
        {"size", 0, 0, 50, 60, SWP_NOMOVE, 0, 1},
        {"same place", 20, 30, 50, 60, 0, 0, 0},
        {"both", 1, 2, 3, 4, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearLog();
        EXPECT_TRUE(SetWindowPos(h, nullptr, c.x, c.y, c.cx, c.cy, c.flags | SWP_NOZORDER | SWP_NOACTIVATE));
        // The two position messages come even when nothing changes; only WM_MOVE and WM_SIZE
        // depend on a real difference.
        EXPECT_EQ(Of(WM_WINDOWPOSCHANGING).size(), 1u);
        EXPECT_EQ(Of(WM_WINDOWPOSCHANGED).size(), 1u);
        EXPECT_EQ(Of(WM_MOVE).size(), c.moves);
        EXPECT_EQ(Of(WM_SIZE).size(), c.sizes);
    }
    RECT rc;
    GetWindowRect(h, &rc);
    // Position 1, 2 with size 3 by 4 ends at 4, 6.
    EXPECT_EQ(rc, R(1, 2, 4, 6));
    EXPECT_TRUE(MoveWindow(h, 5, 5, 10, 10, FALSE));
    GetWindowRect(h, &rc);
    EXPECT_EQ(rc, R(5, 5, 15, 15));
}

TEST_F(WindowTest, ZOrderKeepsOwnedWindowsAboveTheirOwner) {
    HWND owner = Popup(0, 0, 100, 100);
    HWND owned = Popup(10, 10, 50, 50, owner);
    HWND other = Popup(80, 80, 50, 50);
    // The list runs from top to bottom, and each new popup was placed on top.
    EXPECT_EQ(GetTopLevelWindows(), (std::vector<HWND>{other, owned, owner}));
    EXPECT_EQ(WindowFromPoint(POINT{90, 90}), other);
    // Activating the owner raises it above other, and its owned window comes along to stay above
    // it.
    SetActiveWindow(owner);
    EXPECT_EQ(GetTopLevelWindows(), (std::vector<HWND>{owned, owner, other}));
    // GW_HWNDNEXT goes down the stack and GW_HWNDPREV goes up.
    EXPECT_EQ(GetWindow(owned, GW_HWNDNEXT), owner);
    EXPECT_EQ(GetWindow(owner, GW_HWNDPREV), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDFIRST), owned);
    EXPECT_EQ(GetWindow(owned, GW_HWNDLAST), other);
    EXPECT_EQ(WindowFromPoint(POINT{30, 30}), owned);
    // The point lies in both owner and other, so the higher window wins. At 110, 110 only other is
    // left.
    EXPECT_EQ(WindowFromPoint(POINT{90, 90}), owner);
    EXPECT_EQ(WindowFromPoint(POINT{110, 110}), other);
    // Changes the stacking alone: SWP_NOACTIVATE leaves owner active although it is now covered at
    // this point.
    SetWindowPos(other, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_EQ(WindowFromPoint(POINT{90, 90}), other);
    EXPECT_EQ(GetActiveWindow(), owner);
    // Inside the screen but over no window.
    EXPECT_EQ(WindowFromPoint(POINT{500, 400}), nullptr);
}

TEST_F(WindowTest, ChildrenStackInCreationOrderAndAreFoundUnderThePoint) {
    HWND parent = Popup(0, 0, 200, 200);
    HWND first = Make(WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, parent);
    HWND second = Make(WS_CHILD | WS_VISIBLE, 50, 50, 100, 100, parent);
    HWND hidden = Make(WS_CHILD, 150, 150, 40, 40, parent);
    // Among children the first one created is on top, the opposite of the popups, where the newest
    // is.
    EXPECT_EQ(GetWindow(parent, GW_CHILD), first);
    EXPECT_EQ(GetWindow(first, GW_HWNDNEXT), second);
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), first);
    EXPECT_EQ(WindowFromPoint(POINT{160, 160}), parent);  // hidden children are passed over
    // Unlike WindowFromPoint, this call also finds hidden children. It gives the parent where no
    // child lies, and null outside the parent.
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{160, 160}), hidden);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{5, 5}), parent);
    EXPECT_EQ(ChildWindowFromPoint(parent, POINT{500, 5}), nullptr);
    EnableWindow(first, FALSE);
    // A disabled child is passed over, so the window below it at the same point is found.
    EXPECT_EQ(WindowFromPoint(POINT{60, 60}), second);
    EXPECT_EQ(GetDlgItem(parent, 0), first);
}

TEST_F(WindowTest, VisibleAreaIsClippedByParentsWindowsAboveAndClipChildren) {
    HWND main = Popup(0, 0, 300, 200);
    SetWindowLongA(main, GWL_STYLE, GetWindowLongA(main, GWL_STYLE) | static_cast<LONG>(WS_CLIPCHILDREN));
    HWND child = Make(WS_CHILD | WS_VISIBLE, 250, 150, 100, 100, main);  // reaches past the parent
    std::vector<RECT> vis = GetVisibleClientRects(child);
    ASSERT_EQ(vis.size(), 1u);
    // The child would reach to 350, 250 and is cut at the parent's edge, 300, 200. The result is
    // not in the child's own coordinates, which would start at 0, 0.
    EXPECT_EQ(vis[0], R(250, 150, 300, 200));
    // WS_CLIPCHILDREN takes only the child's visible 50 by 50 out of the parent, not its full 100
    // by 100.
    EXPECT_EQ(Area(GetVisibleClientRects(main)), 300L * 200 - 50L * 50);

    HWND above = Popup(0, 0, 100, 100);
    // The popup above covers another 100 by 100, which does not touch the child's corner, so both
    // are simply subtracted.
    EXPECT_EQ(Area(GetVisibleClientRects(main)), 300L * 200 - 50L * 50 - 100L * 100);
    ShowWindow(above, SW_HIDE);
    EXPECT_EQ(Area(GetVisibleClientRects(main)), 300L * 200 - 50L * 50);
    EXPECT_TRUE(GetVisibleClientRects(above).empty());
    ShowWindow(main, SW_HIDE);
    // The child still has its own WS_VISIBLE, but with a hidden parent nothing of it can be seen.
    EXPECT_TRUE(GetVisibleClientRects(child).empty());
    // With both popups hidden, the whole 640 by 480 desktop is uncovered.
    EXPECT_EQ(Area(GetVisibleDesktopRects()), 640L * 480);
}

TEST_F(WindowTest, HidingMovingAndDestroyingInvalidateWhatWasCovered) {
    HWND main = Popup(0, 0, 300, 200);
    Pump();
    RECT rc;
    ASSERT_FALSE(GetUpdateRect(main, &rc, FALSE));

    HWND popup = Popup(50, 40, 100, 60, main);
    Pump();
    // Putting a window on top costs the one below nothing, since no part of it became visible.
    ASSERT_FALSE(GetUpdateRect(main, &rc, FALSE));
    ShowWindow(popup, SW_HIDE);
    ASSERT_TRUE(GetUpdateRect(main, &rc, FALSE));
    // The hidden popup's place in main's coordinates: 50 + 100 and 40 + 60 give the far corner.
    EXPECT_EQ(rc, R(50, 40, 150, 100));
    EXPECT_FALSE(GetUpdateRect(popup, &rc, FALSE));  // a hidden window gets no paint
    ValidateRect(main, nullptr);

    ShowWindow(popup, SW_SHOW);
    ASSERT_TRUE(GetUpdateRect(popup, &rc, FALSE));  // shown: all of it repaints
    EXPECT_EQ(rc, R(0, 0, 100, 60));
    EXPECT_FALSE(GetUpdateRect(main, &rc, FALSE));
    Pump();

    SetWindowPos(popup, nullptr, 60, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(GetUpdateRect(main, &rc, FALSE));
    // The popup moved from 50..150 to 60..160, which frees x 50 to 60 over its full height.
    EXPECT_EQ(rc, R(50, 40, 60, 100));  // only the strip the move uncovered
    ASSERT_TRUE(GetUpdateRect(popup, &rc, FALSE));
    // The moved window repaints in full; its old pixels are not carried along.
    EXPECT_EQ(rc, R(0, 0, 100, 60));
    Pump();

    DestroyWindow(popup);
    ASSERT_TRUE(GetUpdateRect(main, &rc, FALSE));
    // The popup's last place after the move, not the one where it was created.
    EXPECT_EQ(rc, R(60, 40, 160, 100));
}

TEST_F(WindowTest, ShowWindowSendsShowWindowAndAnswersThePreviousState) {
    HWND a = Popup(0, 0, 50, 50);
    HWND b = Make(WS_POPUP, 60, 0, 50, 50);
    ClearLog();
    // The answer is whether the window was visible before the call, not whether the call worked.
    EXPECT_FALSE(ShowWindow(b, SW_SHOWNA));
    EXPECT_TRUE(IsWindowVisible(b));
    EXPECT_EQ(GetActiveWindow(), a);  // SW_SHOWNA does not activate
    EXPECT_EQ(Of(WM_SHOWWINDOW, b).size(), 1u);
    // Already visible, so the answer is TRUE. The call still activates b, which SW_SHOWNA had not
    // done.
    EXPECT_TRUE(ShowWindow(b, SW_SHOWNORMAL));
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(Of(WM_SHOWWINDOW, b).size(), 1u);  // no change, no message
    EXPECT_TRUE(ShowWindow(b, SW_HIDE));
    EXPECT_EQ(GetActiveWindow(), a);  // activation goes to the next window
    EXPECT_EQ(Of(WM_SHOWWINDOW, b).back().wParam, static_cast<WPARAM>(FALSE));
}

TEST_F(WindowTest, EnableWindowSendsEnableAndTakesFocusAway) {
    HWND a = Popup(0, 0, 50, 50);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
    SetFocus(child);
    ASSERT_EQ(GetFocus(), child);
    ClearLog();
    // The answer is the earlier disabled state, so the first call gives FALSE and the second TRUE.
    EXPECT_FALSE(EnableWindow(child, FALSE));  // answers: it was not disabled
    EXPECT_TRUE(EnableWindow(child, FALSE));
    EXPECT_FALSE(IsWindowEnabled(child));
    // Disabling the window that has the focus leaves no window with it, rather than passing it to
    // the parent.
    EXPECT_EQ(GetFocus(), nullptr);
    // Disabled twice but told once: the second call changed nothing.
    ASSERT_EQ(Of(WM_ENABLE, child).size(), 1u);
    EXPECT_EQ(Of(WM_ENABLE, child)[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_TRUE(IsWindowEnabled(child));
}

TEST_F(WindowTest, SystemMenuTakesAddedItemsAndTheirCommandsReachTheProcedure) {
    HWND h = Make(WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 200, 100);
    HMENU menu = GetSystemMenu(h, FALSE);
    ASSERT_TRUE(menu);
    // Asking again gives the same menu, so items added to it stay.
    EXPECT_EQ(GetSystemMenu(h, FALSE), menu);
    EXPECT_EQ(GetSystemMenuOwner(menu), h);
    int before = GetMenuItemCount(menu);
    ASSERT_GT(before, 0);
    EXPECT_TRUE(AppendMenuA(menu, MF_SEPARATOR, 0, nullptr));
    EXPECT_TRUE(AppendMenuA(menu, MF_STRING, 1909, "Printer Set&up ..."));
    // A string item without a text is refused and not counted below.
    EXPECT_FALSE(AppendMenuA(menu, MF_STRING, 1, nullptr));
    EXPECT_EQ(GetMenuItemCount(menu), before + 2);
    // Positions count from 0, so before is the place of the first added item. The separator there
    // reports no usable id.
    EXPECT_EQ(GetMenuItemID(menu, before), 0xFFFFFFFFu);
    EXPECT_EQ(GetMenuItemID(menu, before + 1), 1909u);
    char text[64];
    // The length counts the ampersand that marks the shortcut letter: 18 characters without the
    // terminating zero.
    EXPECT_EQ(GetMenuStringA(menu, 1909, text, sizeof text, MF_BYCOMMAND), 18);
    EXPECT_STREQ(text, "Printer Set&up ...");
    ClearLog();
    SendMessageA(h, WM_SYSCOMMAND, GetMenuItemID(menu, before + 1), 0);
    ASSERT_EQ(Of(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(Of(WM_SYSCOMMAND)[0].wParam, 1909u);
    EXPECT_TRUE(IsWindow(h));  // an unknown command does nothing by default
    DestroyWindow(h);
    // The menu belongs to the window and is destroyed with it.
    EXPECT_FALSE(IsMenu(menu));
}

TEST_F(WindowTest, MetricsFollowTheHostScreenAndOverrides) {
    // Starts from the current settings so that only the screen size changes.
    HostSettings s = GetHostSettings();
    s.screenWidth = 800;
    s.screenHeight = 600;
    SetHostSettings(s);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    // The full-screen height is the screen less one caption, worked out from the current values of
    // both.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 600 - GetSystemMetrics(SM_CYCAPTION));
    SetSystemMetricOverride(SM_CYCAPTION, 25);
    // The override feeds into the derived metric as well: 600 - 25 = 575.
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 575);
    // An empty optional takes the override away, and the derived height follows again.
    SetSystemMetricOverride(SM_CYCAPTION, std::nullopt);
    EXPECT_EQ(GetSystemMetrics(SM_CYFULLSCREEN), 600 - GetSystemMetrics(SM_CYCAPTION));
}

}  // namespace
