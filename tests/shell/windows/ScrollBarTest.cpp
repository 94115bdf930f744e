// The bitmap scroll-bar class: layout, range and position, notifications to the parent with
// auto-repeat, and dragging the thumb.
#include "ShellWindowFixture.h"
#include "shell/VQScrollBar.h"

namespace shellwin {
namespace {

// Drives a real scroll-bar window inside a small parent and checks its layout, its clamping and
// the notifications it sends. Injected mouse input reaches the bar through Pump; the bar answers
// with WM_VSCROLL to ParentProc, which appends each one to this list. The parent never sets a
// position in return, so the thumb stays where the test or a drag put it. The list is global
// because a window procedure has no access to the test object, and SetUp empties it for each test.
std::vector<std::pair<int, int>> g_Scrolls;  // code, position

// Records the notification in place of scrolling anything. The high word is read as a signed
// 16-bit number, so a negative position would keep its sign.
win::LRESULT ParentProc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    if (msg == win::WM_VSCROLL) {
        g_Scrolls.emplace_back(win::LOWORD(wp), static_cast<std::int16_t>(win::HIWORD(wp)));
        return 0;
    }
    return win::DefWindowProcA(hwnd, msg, wp, lp);
}

class ScrollBar : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        g_Scrolls.clear();
        ASSERT_EQ(VQRegisterScrollBarClass(nullptr), 1);
        ASSERT_EQ(VQRegisterScrollBarClass(nullptr), 1) << "a known class counts as registered";
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = ParentProc;
        wc.lpszClassName = "ScrollParent";
        ASSERT_NE(win::RegisterClassA(&wc), 0);
        m_Parent = win::CreateWindowExA(0, "ScrollParent", "", win::WS_POPUP | win::WS_VISIBLE, 0, 0, 100, 300, nullptr,
                                        nullptr, nullptr, nullptr);
        // Left at its defaults, without bitmaps, so the layout follows from the window size of 16
        // by 200 alone.
        VQScrollBarCreateData data;
        m_Bar = win::CreateWindowExA(0, kVQScrollBarClass, "", win::WS_CHILD | win::WS_VISIBLE, 10, 10, 16, 200, m_Parent,
                                     nullptr, nullptr, &data);
        ASSERT_NE(m_Bar, nullptr);
        Pump();
    }
    void TearDown() override {
        // Destroying the parent destroys the bar with it, as it is a child window.
        win::DestroyWindow(m_Parent);
        HeadlessTest::TearDown();
    }
    void Pump() {
        win::MSG msg{};
        while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
        }
    }
    // Takes y in the bar's own coordinates and uses x = 8, the middle of its width of 16. Screen
    // coordinates are worked out because injected input expects them.
    void Mouse(int y, bool down) {
        win::POINT p{8, y};
        win::ClientToScreen(m_Bar, &p);
        win::InputMouseButton(win::MouseButton::Left, down, p.x, p.y);
        Pump();
    }
    void MoveTo(int y) {
        win::POINT p{8, y};
        win::ClientToScreen(m_Bar, &p);
        win::InputMouseMove(p.x, p.y);
        Pump();
    }
    const VQScrollBarData& Data() const { return *VQGetScrollBarData(m_Bar); }

    win::HWND m_Parent = nullptr;
    win::HWND m_Bar = nullptr;
};

TEST_F(ScrollBar, WithoutBitmapsTheArrowsAreSquareAndTheThumbIs20High) {
    // The arrows are as high as the bar is wide, 16, so the track runs from 16 to 200 - 16 = 184.
    EXPECT_EQ(Data().parts[kVQSbPartUp].bottom, 16);
    EXPECT_EQ(Data().parts[kVQSbPartDown].top, 184);
    EXPECT_EQ(Data().track.top, 16);
    EXPECT_EQ(Data().track.bottom, 184);
    EXPECT_EQ(Data().parts[kVQSbPartThumb].bottom - Data().parts[kVQSbPartThumb].top, 20);
}

TEST_F(ScrollBar, RangeAndPositionPlaceTheThumb) {
    // The track is 168 high and the thumb takes 20 of it, which leaves the 148.
    win::SendMessageA(m_Bar, kVQSbSetRange, 0, win::MAKELPARAM(0, 74));  // 148 free pixels: 2 a unit
    EXPECT_EQ(win::SendMessageA(m_Bar, kVQSbGetRange, 0, 0), win::MAKELPARAM(0, 74));
    EXPECT_FLOAT_EQ(Data().pixelsPerUnit, 2.0f);
    // Position 10 puts the top of the thumb at 16 + 10 * 2 = 36 and its bottom at 56; the page
    // areas fill the track above and below it.
    win::SendMessageA(m_Bar, kVQSbSetPosition, 10, 0);
    EXPECT_EQ(Data().parts[kVQSbPartThumb].top, 36);
    EXPECT_EQ(Data().parts[kVQSbPartPageUp].bottom, 36);
    EXPECT_EQ(Data().parts[kVQSbPartPageDown].top, 56);
    // Clamped to 74, the thumb starts at 16 + 148 = 164 and ends at 184, the very end of the
    // track.
    win::SendMessageA(m_Bar, kVQSbSetPosition, 500, 0);
    EXPECT_EQ(Data().position, 74) << "clamped to the range";
    EXPECT_EQ(Data().parts[kVQSbPartThumb].bottom, 184);
}

TEST_F(ScrollBar, AnEmptyRangeKeepsTheThumbAtTheTop) {
    // Minimum and maximum are equal, so there are no units to share the free pixels among.
    // Position 9 is clamped to 5.
    win::SendMessageA(m_Bar, kVQSbSetRange, 0, win::MAKELPARAM(5, 5));
    win::SendMessageA(m_Bar, kVQSbSetPosition, 9, 0);
    EXPECT_EQ(Data().position, 5);
    EXPECT_EQ(Data().parts[kVQSbPartThumb].top, 16);
}

TEST_F(ScrollBar, PressingAnArrowNotifiesAndRepeatsWhileHeld) {
    win::SendMessageA(m_Bar, kVQSbSetRange, 0, win::MAKELPARAM(0, 74));
    Mouse(5, true);
    ASSERT_EQ(g_Scrolls.size(), 1u);
    EXPECT_EQ(g_Scrolls[0].first, kVQSbLineUp);
    // Slightly more than one timer period, so each step gives one repeat: one press and two
    // repeats make three notifications.
    AdvanceClock(85);
    Pump();
    AdvanceClock(85);
    Pump();
    EXPECT_EQ(g_Scrolls.size(), 3u) << "the 80 ms timer repeats the press";
    Mouse(5, false);
    // Long enough for two more periods, so a timer left running after the release would show here.
    AdvanceClock(200);
    Pump();
    EXPECT_EQ(g_Scrolls.size(), 3u);
    EXPECT_EQ(Data().pressed, 0);
}

TEST_F(ScrollBar, TheRepeatStopsWhenTheCursorLeavesThePart) {
    // Within the lower arrow, which covers 184 to 200. The move to 100 leaves it for the track
    // while the button is still down.
    Mouse(190, true);
    ASSERT_EQ(g_Scrolls.size(), 1u);
    EXPECT_EQ(g_Scrolls[0].first, kVQSbLineDown);
    MoveTo(100);
    AdvanceClock(85);
    Pump();
    EXPECT_EQ(g_Scrolls.size(), 1u);
    EXPECT_EQ(Data().pressed, 0);
}

TEST_F(ScrollBar, TheTrackPagesAndTheThumbDrags) {
    win::SendMessageA(m_Bar, kVQSbSetRange, 0, win::MAKELPARAM(0, 74));
    // At position 0 the thumb covers 16 to 36, so 150 lies in the page area below it. The press
    // only notifies, and the thumb is still at the top for the drag that follows.
    Mouse(150, true);
    Mouse(150, false);
    ASSERT_EQ(g_Scrolls.size(), 1u);
    EXPECT_EQ(g_Scrolls[0].first, kVQSbPageDown);
    g_Scrolls.clear();
    Mouse(20, true);  // on the thumb at the top
    MoveTo(76);       // thumb centre at 76: (76 - 16 - 10) / 2 = 25
    Mouse(76, false);
    // The move gives one tracking notification and the release gives the final position, both with
    // the same value.
    ASSERT_EQ(g_Scrolls.size(), 2u);
    EXPECT_EQ(g_Scrolls[0], (std::pair<int, int>{kVQSbThumbTrack, 25}));
    EXPECT_EQ(g_Scrolls[1], (std::pair<int, int>{kVQSbThumbPosition, 25}));
    EXPECT_EQ(Data().dragging, 0);
    EXPECT_EQ(win::GetCapture(), nullptr);
}

}  // namespace
}  // namespace shellwin
