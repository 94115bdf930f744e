// Input routing: hit testing, capture, double clicks, activation and focus order, keys and
// characters, the close request and the default caption drag.
#include "CoreFixture.h"

using namespace win;
using namespace coretest;

namespace {

class InputTest : public CoreTest {
protected:
    // Takes screen coordinates and only feeds the press and the release. The window procedure sees
    // them when the test pumps.
    void Click(int x, int y) {
        InputMouseButton(MouseButton::Left, true, x, y);
        InputMouseButton(MouseButton::Left, false, x, y);
    }
};

// Serves as a filter: the order here does not matter, since Sequence reports messages in the order
// they were logged.
const std::vector<UINT> kActivation{WM_ACTIVATEAPP, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS};

TEST_F(InputTest, ClicksGoToTheWindowUnderThePointInClientCoordinates) {
    HWND main = Make(WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0, 300, 200);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 20, 30, 50, 50, main);
    HWND glass = Make(WS_CHILD | WS_VISIBLE, 100, 30, 50, 50, main);  // answers HTTRANSPARENT
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_NCHITTEST && hwnd == glass) return HTTRANSPARENT;
        return std::nullopt;
    };
    Pump();
    POINT origin{0, 0};
    // The window has a caption, so its client area does not start at (0, 0). The clicks below are
    // worked out from this point.
    ClientToScreen(main, &origin);
    ClearLog();
    // The child sits at (20, 30) in the client area, so this click is at (5, 5) in its own
    // coordinates.
    Click(origin.x + 25, origin.y + 35);
    // Falls on the transparent child at (100, 30), so the window below receives it and sees x as
    // 110 in its own client area.
    Click(origin.x + 110, origin.y + 40);
    Click(5, 5);  // in the caption
    Pump();
    auto downs = Of(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(GET_X_LPARAM(downs[0].lParam), 5);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lParam), 5);
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON);
    EXPECT_EQ(downs[1].hwnd, main);  // through the transparent child
    EXPECT_EQ(GET_X_LPARAM(downs[1].lParam), 110);
    auto ncDowns = Of(WM_NCLBUTTONDOWN);
    ASSERT_EQ(ncDowns.size(), 1u);
    EXPECT_EQ(ncDowns[0].hwnd, main);
    // The left end of the caption belongs to the system menu because the window has WS_SYSMENU.
    EXPECT_EQ(static_cast<LRESULT>(ncDowns[0].wParam), HTSYSMENU);
    EXPECT_EQ(GET_X_LPARAM(ncDowns[0].lParam), 5);  // screen coordinates
    // Each button message was preceded by WM_SETCURSOR to its window with the hit code.
    auto cursors = Of(WM_SETCURSOR, child);
    ASSERT_FALSE(cursors.empty());
    // WM_SETCURSOR carries the hit code in the low word of lParam and the mouse message that
    // caused it in the high word.
    EXPECT_EQ(LOWORD(static_cast<std::uintptr_t>(cursors[0].lParam)), HTCLIENT);
    EXPECT_EQ(HIWORD(static_cast<std::uintptr_t>(cursors[0].lParam)), WM_LBUTTONDOWN);
}

TEST_F(InputTest, DoubleClicksNeedTheClassStyleAndTheTimeAndDistanceLimits) {
    struct Case {
        const char* name;
        const char* cls;
        DWORD delay;
        int dx;
        bool dblclk;
    };
    // Both limits are inclusive: 500 ms and 2 pixels still make a double click, 501 ms or 3 pixels
    // do not.
    const Case cases[] = {
        {"quick and close", kClass, 200, 1, true},
        {"at the time limit", kClass, 500, 2, true},
        {"too slow", kClass, 501, 0, false},
        {"too far", kClass, 100, 3, false},
        {"class without CS_DBLCLKS", kClassNoDbl, 100, 0, false},
    };
    int x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier windows stay open, so each case gets its own place 50 pixels further right,
        // where the 40-pixel windows do not overlap.
        HWND h = Make(WS_POPUP | WS_VISIBLE, x, 0, 40, 40, nullptr, c.cls);
        Pump();
        ClearLog();
        Click(x + 10, 10);
        Pump();
        AdvanceClock(c.delay);
        Click(x + 10 + c.dx, 10);
        Pump();
        EXPECT_EQ(Of(WM_LBUTTONDBLCLK, h).size(), c.dblclk ? 1u : 0u);
        // A double click replaces the second press, so just one plain press is left. The releases
        // are two in either case.
        EXPECT_EQ(Of(WM_LBUTTONDOWN, h).size(), c.dblclk ? 1u : 2u);
        EXPECT_EQ(Of(WM_LBUTTONUP, h).size(), 2u);
        x += 50;
    }
}

TEST_F(InputTest, AThirdClickAfterADoubleClickIsAPlainPress) {
    HWND h = Popup(0, 0, 40, 40);
    Pump();
    ClearLog();
    for (int i = 0; i < 3; ++i) {
        Click(10, 10);
        // The clicks are 50 ms apart, so the third is well within the limit of the second. It is
        // still a plain press, because a finished double click does not pair with the next one.
        AdvanceClock(50);
    }
    Pump();
    EXPECT_EQ(Sequence({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (std::vector<std::string>{"LBUTTONDOWN@0", "LBUTTONDBLCLK@0", "LBUTTONDOWN@0"}));
    (void)h;
}

TEST_F(InputTest, CaptureTakesEveryMouseMessageInItsClientCoordinates) {
    HWND a = Popup(100, 100, 100, 100);
    HWND b = Popup(300, 100, 100, 100);
    Pump();
    ClearLog();
    // SetCapture returns the window that held the capture before, here none.
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    InputMouseMove(50, 60);
    InputMouseButton(MouseButton::Left, false, 350, 150);
    Pump();
    auto moves = Of(WM_MOUSEMOVE);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].hwnd, a);
    // The point (50, 60) lies up and left of the window at (100, 100), so the coordinates are
    // negative. They must be read as signed: LOWORD would give 65486 instead of -50.
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), -50);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), -40);
    auto ups = Of(WM_LBUTTONUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].hwnd, a);
    // The release happened over the other window, but the capturing one gets it as 350 - 100 =
    // 250.
    EXPECT_EQ(GET_X_LPARAM(ups[0].lParam), 250);
    EXPECT_TRUE(Of(WM_SETCURSOR).empty());  // no cursor queries while captured

    EXPECT_EQ(SetCapture(b), a);
    auto changed = Of(WM_CAPTURECHANGED, a);
    ASSERT_EQ(changed.size(), 1u);
    // The window losing the capture is told which one takes it over.
    EXPECT_EQ(reinterpret_cast<HWND>(changed[0].lParam), b);
    ReleaseCapture();
    EXPECT_EQ(Of(WM_CAPTURECHANGED, b).size(), 1u);
    EXPECT_EQ(GetCapture(), nullptr);
    ClearLog();
    // With the capture gone the point decides again, and (120, 120) is inside the first window.
    InputMouseMove(120, 120);
    Pump();
    ASSERT_EQ(Of(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Of(WM_MOUSEMOVE)[0].hwnd, a);
}

TEST_F(InputTest, MovesNobodyReadFoldIntoTheLatest) {
    Popup(0, 0, 200, 200);
    Pump();
    ClearLog();
    InputMouseMove(10, 10);
    InputMouseMove(20, 20);
    InputMouseMove(30, 40);
    Pump();
    auto moves = Of(WM_MOUSEMOVE);
    // No message was read between the three moves, so one is left, holding the last position.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(GET_X_LPARAM(moves[0].lParam), 30);
    EXPECT_EQ(GET_Y_LPARAM(moves[0].lParam), 40);
    EXPECT_EQ(GetMouseScreenPos().y, 40);
}

TEST_F(InputTest, ActivationAndFocusFollowTheWindowsMessageOrder) {
    HWND a = Popup(0, 0, 100, 100);
    // The number after @ is the window's place in creation order. The first window also brings the
    // application to the front, which is why ACTIVATEAPP leads here and is missing for the second
    // window.
    EXPECT_EQ(Sequence(kActivation),
              (std::vector<std::string>{"ACTIVATEAPP@0", "NCACTIVATE@0", "ACTIVATE@0", "SETFOCUS@0"}));
    ClearLog();
    HWND b = Popup(200, 0, 100, 100);
    // The old window is switched off completely before the new one is switched on, and the focus
    // moves last.
    EXPECT_EQ(Sequence(kActivation), (std::vector<std::string>{"NCACTIVATE@0", "ACTIVATE@0", "NCACTIVATE@1",
                                                               "ACTIVATE@1", "KILLFOCUS@0", "SETFOCUS@1"}));
    auto acts = Of(WM_ACTIVATE);
    // Each window is told about the other in lParam: the one going inactive learns its successor,
    // the new one its predecessor.
    EXPECT_EQ(LOWORD(acts[0].wParam), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(acts[0].lParam), b);
    EXPECT_EQ(LOWORD(acts[1].wParam), WA_ACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(acts[1].lParam), a);
    EXPECT_EQ(GetActiveWindow(), b);
    EXPECT_EQ(GetFocus(), b);

    ClearLog();
    InputAppActivate(false);
    // After the active window is deactivated, every top-level window hears that the application
    // went to the background, the top one first. The focus is taken away last.
    EXPECT_EQ(Sequence(kActivation), (std::vector<std::string>{"NCACTIVATE@1", "ACTIVATE@1", "ACTIVATEAPP@1",
                                                               "ACTIVATEAPP@0", "KILLFOCUS@1"}));
    EXPECT_EQ(Of(WM_ACTIVATEAPP)[0].wParam, static_cast<WPARAM>(FALSE));
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // While the application is in the background, a request to activate waits for the host.
    SetFocus(a);
    // The request is not lost: when the application comes back, this window is activated and not
    // the one that was active before.
    EXPECT_EQ(GetActiveWindow(), nullptr);

    ClearLog();
    InputAppActivate(true);
    // The window comes to the top first, so it is the first top-level window told.
    EXPECT_EQ(Sequence(kActivation), (std::vector<std::string>{"ACTIVATEAPP@0", "ACTIVATEAPP@1", "NCACTIVATE@0",
                                                               "ACTIVATE@0", "SETFOCUS@0"}));
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(InputTest, TheActivatedWindowIsAskedToRealiseItsPalette) {
    HWND a = Popup(0, 0, 100, 100);
    HWND b = Popup(200, 0, 100, 100);
    ClearLog();
    SetActiveWindow(a);
    // The palette request comes after the activation and goes only to the window that became
    // active.
    EXPECT_EQ(Sequence({WM_ACTIVATE, WM_QUERYNEWPALETTE}),
              (std::vector<std::string>{"ACTIVATE@1", "ACTIVATE@0", "QUERYNEWPALETTE@0"}));
    ClearLog();
    InputAppActivate(false);
    EXPECT_TRUE(Of(WM_QUERYNEWPALETTE).empty()) << "deactivation asks nobody";
    (void)b;
}

TEST_F(InputTest, ClickingAnInactiveWindowActivatesItBeforeThePress) {
    HWND a = Popup(0, 0, 100, 100);
    HWND b = Popup(200, 0, 100, 100);
    Pump();
    ClearLog();
    Click(50, 50);
    Pump();
    std::vector<UINT> kinds = kActivation;
    kinds.insert(kinds.end(), {WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN});
    // The window is asked about the activation first, then the whole change of activation and
    // focus runs, and only then does the press arrive. The last SETCURSOR belongs to the release.
    EXPECT_EQ(Sequence(kinds), (std::vector<std::string>{"MOUSEACTIVATE@0", "NCACTIVATE@1", "ACTIVATE@1",
                                                         "NCACTIVATE@0", "ACTIVATE@0", "KILLFOCUS@1", "SETFOCUS@0",
                                                         "SETCURSOR@0", "LBUTTONDOWN@0", "SETCURSOR@0"}));
    auto acts = Of(WM_ACTIVATE, a);
    ASSERT_EQ(acts.size(), 1u);
    // Activation by mouse is marked differently from activation by a call, which gives WA_ACTIVE.
    EXPECT_EQ(LOWORD(acts[0].wParam), WA_CLICKACTIVE);
    (void)b;
}

TEST_F(InputTest, AMouseActivateAnswerCanEatTheClick) {
    HWND a = Popup(0, 0, 100, 100);
    // The second window takes the activation away; the first must be inactive for a click to ask
    // it at all.
    Popup(200, 0, 100, 100);
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_MOUSEACTIVATE && hwnd == a) return MA_ACTIVATEANDEAT;
        return std::nullopt;
    };
    Pump();
    ClearLog();
    Click(50, 50);
    Pump();
    // The answer swallows only the press. The activation itself still takes place.
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
    EXPECT_EQ(Of(WM_LBUTTONUP).size(), 1u);  // the release still arrives, as on Windows
}

TEST_F(InputTest, DisabledWindowsGetNoMouseInput) {
    HWND a = Popup(0, 0, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 10, 10, 30, 30, a);
    EnableWindow(child, FALSE);
    Pump();
    ClearLog();
    // The point is inside the disabled child, which covers (10, 10) to (40, 40).
    Click(20, 20);
    Pump();
    ASSERT_EQ(Of(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Of(WM_LBUTTONDOWN)[0].hwnd, a);  // the disabled child is passed over
    EnableWindow(a, FALSE);
    ClearLog();
    // This point is outside the child, so the disabled top-level window itself is hit and no
    // window gets the press.
    Click(60, 60);
    Pump();
    EXPECT_TRUE(Of(WM_LBUTTONDOWN).empty());
}

TEST_F(InputTest, KeysGoToTheFocusAndAltMakesThemSystemKeys) {
    HWND a = Popup(0, 0, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
    SetFocus(child);
    Pump();
    ClearLog();
    InputKey('Q', true);
    // The third argument marks the press as an automatic repeat, which must show up as
    // KF_REPEAT_BIT.
    InputKey('Q', true, true);
    InputKey('Q', false);
    InputKey(VK_MENU, true);
    InputKey('X', true);
    InputKey('X', false);
    InputKey(VK_MENU, false);
    Pump();
    auto downs = Of(WM_KEYDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].hwnd, child);
    EXPECT_EQ(downs[0].wParam, static_cast<WPARAM>('Q'));
    EXPECT_EQ(downs[0].lParam & KF_REPEAT_BIT, 0);
    EXPECT_NE(downs[1].lParam & KF_REPEAT_BIT, 0);
    auto ups = Of(WM_KEYUP);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_NE(ups[0].lParam & KF_UP_BIT, 0);
    auto sysDowns = Of(WM_SYSKEYDOWN);
    ASSERT_EQ(sysDowns.size(), 2u);  // Alt itself and X
    EXPECT_EQ(sysDowns[1].wParam, static_cast<WPARAM>('X'));
    EXPECT_NE(sysDowns[1].lParam & KF_ALTDOWN_BIT, 0);
    // The releases of X, while Alt is still held, and of Alt itself.
    EXPECT_EQ(Of(WM_SYSKEYUP).size(), 2u);
    EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
}

TEST_F(InputTest, KeysHeldWhenTheApplicationLosesTheFocusAreReleased) {
    Popup(0, 0, 100, 100);
    InputKey(VK_MENU, true);
    Pump();
    ASSERT_NE(GetKeyState(VK_MENU) & 0x8000, 0);
    InputAppActivate(false);  // Alt+Tab: the host never reports the release
    InputAppActivate(true);
    EXPECT_EQ(GetKeyState(VK_MENU) & 0x8000, 0);
    ClearLog();
    // If Alt still counted as held, this would arrive as WM_SYSKEYDOWN.
    InputKey('X', true);
    Pump();
    EXPECT_EQ(Of(WM_KEYDOWN).size(), 1u);
    EXPECT_TRUE(Of(WM_SYSKEYDOWN).empty());
}

TEST_F(InputTest, AltF4ClosesTheTopLevelWindowOfTheFocus) {
    HWND a = Popup(0, 0, 100, 100);
    HWND child = Make(WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, a);
    SetFocus(child);
    InputKey(VK_MENU, true);
    // With Alt held the default handling turns F4 into a close command, which leads to WM_CLOSE,
    // and its default destroys the window.
    InputKey(VK_F4, true);
    Pump();
    EXPECT_FALSE(IsWindow(a));
    auto closes = Of(WM_SYSCOMMAND);
    ASSERT_FALSE(closes.empty());
    // The command goes to the top-level window although the child has the focus. The handle no
    // longer names a window here and is only compared.
    EXPECT_EQ(closes[0].hwnd, a);
    EXPECT_EQ(closes[0].wParam, SC_CLOSE);
    EXPECT_EQ(Of(WM_CLOSE, a).size(), 1u);
}

TEST_F(InputTest, TranslateMessagePostsTheCharactersTypedWithAKey) {
    HWND a = Popup(0, 0, 100, 100);
    Pump();
    ClearLog();
    InputKey('E', true);
    InputChar(0xE9);  // code page 1252 e-acute
    InputKey('E', false);
    InputChar('!');   // no key-down waiting: a character by itself
    Pump();
    // MsgName has no names for these kinds: 256 is WM_KEYDOWN, 257 is WM_KEYUP and 258 is WM_CHAR.
    // The typed character comes between the press and the release of its key.
    EXPECT_EQ(Sequence({WM_KEYDOWN, WM_CHAR, WM_KEYUP}),
              (std::vector<std::string>{"256@0", "258@0", "257@0", "258@0"}));
    auto chars = Of(WM_CHAR, a);
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wParam, 0xE9u);
    EXPECT_EQ(chars[1].wParam, static_cast<WPARAM>('!'));

    // Without TranslateMessage a key-down brings no character.
    ClearLog();
    InputKey('E', true);
    InputChar('e');
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&m);
    // The character belonged to the key-down, so it is dropped with it and does not turn up later
    // by itself.
    EXPECT_TRUE(Of(WM_CHAR).empty());
    ClearLog();
    InputImeChar(0xB1);
    Pump();
    ASSERT_EQ(Of(WM_INTERIM).size(), 1u);
    EXPECT_EQ(Of(WM_INTERIM)[0].wParam, 0xB1u);
}

TEST_F(InputTest, TheHostCloseButtonClosesTheActiveWindow) {
    HWND a = Popup(0, 0, 100, 100);
    HWND b = Popup(200, 0, 100, 100);
    InputCloseRequest();
    Pump();
    // The window made last is the active one, so it is closed, and the activation passes to the
    // one that remains.
    EXPECT_FALSE(IsWindow(b));
    EXPECT_TRUE(IsWindow(a));
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(InputTest, ACaptionPressDragsTheWindowWithTheMouse) {
    HWND a = Popup(100, 100, 100, 80);
    handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
        // A plain popup has no caption, so the handler declares the top 10 rows to be one. The hit
        // test point is in screen coordinates and the window starts at y 100.
        if (msg == WM_NCHITTEST && hwnd == a && GET_Y_LPARAM(lParam) < 110) return HTCAPTION;
        return std::nullopt;
    };
    Pump();
    InputMouseButton(MouseButton::Left, true, 120, 105);
    InputMouseMove(140, 115);
    InputMouseMove(150, 125);
    InputMouseButton(MouseButton::Left, false, 150, 125);
    Pump();
    RECT rc;
    GetWindowRect(a, &rc);
    // From the press at (120, 105) to the release at (150, 125) the mouse went 30 right and 20
    // down, so the corner moves from (100, 100) to (130, 120). The right edge moves by the same
    // 30, so the width stays.
    EXPECT_EQ(rc.left, 130);
    EXPECT_EQ(rc.top, 120);
    EXPECT_EQ(rc.right, 230);
    // The drag must let go of the mouse when the button comes up.
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(Of(WM_MOVE, a).empty());
}

TEST_F(InputTest, TheMainClientAreaIsThatOfTheFirstVisibleTopLevelWindow) {
    RECT rc;
    EXPECT_FALSE(GetMainClientScreenRect(&rc));
    HWND main = Make(WS_CAPTION | WS_SYSMENU, 0, 0, 300, 200);
    HWND splash = Popup(50, 50, 100, 100);
    HWND which = nullptr;
    ASSERT_TRUE(GetMainClientScreenRect(&rc, &which));
    // The other window was made first but is not visible yet, so it is passed over.
    EXPECT_EQ(which, splash);
    ShowWindow(main, SW_SHOWNORMAL);
    ASSERT_TRUE(GetMainClientScreenRect(&rc, &which));
    // Once shown, the first window is chosen although the splash window is still visible.
    EXPECT_EQ(which, main);
    POINT o{0, 0};
    ClientToScreen(main, &o);
    // The result is the client area in screen coordinates, so it starts at the converted client
    // origin and not at the window's corner.
    EXPECT_EQ(rc.left, o.x);
    EXPECT_EQ(rc.top, o.y);
}

}  // namespace
