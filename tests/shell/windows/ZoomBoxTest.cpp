// The zoom box of popup page windows: its frames, its self-erasing outlines on the screen, and
// the opening and closing functions around it.
#include "ShellWindowFixture.h"
#include "platform/core/Clock.h"
#include "platform/gdi/Display.h"
#include "shell/VQCZoomBox.h"

namespace shellwin {
namespace {

using Strings = std::vector<std::string>;

// A window whose timer looks at the screen while a zoom runs.
struct ScreenProbe {
    // The members are static because the window procedure is a static function with no object to
    // reach. SetUp therefore has to reset them for each test.
    static inline std::vector<std::uint8_t> background;
    static inline int ticks = 0;
    static inline int ticksWithOutline = 0;
    static inline std::vector<win::HWND> topWindows;

    static win::LRESULT Proc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
        if (msg == win::WM_TIMER) {
            ++ticks;
            // Compares the whole screen with the snapshot, so any change counts as an outline;
            // nothing else may paint while a test relies on this number.
            if (win::ScreenPixels() != background) ++ticksWithOutline;
            topWindows.push_back(win::GetTopWindow(nullptr));
            return 0;
        }
        return win::DefWindowProcA(hwnd, msg, wp, lp);
    }
};

// Gives each test a main window and a probe window whose timer samples the screen, which works
// only if the zoom keeps dispatching messages.
class ZoomBox : public ShellWindowTest {
protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        MakeMain();
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = ScreenProbe::Proc;
        wc.lpszClassName = "ScreenProbe";
        ASSERT_NE(win::RegisterClassA(&wc), 0);
        m_Probe = win::CreateWindowExA(0, "ScreenProbe", "", win::WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        Pump();
        // Taken after the pump, when pending painting is done. The timer starts later still, so no
        // tick can be counted before the snapshot exists.
        ScreenProbe::background = win::ScreenPixels();
        ScreenProbe::ticks = ScreenProbe::ticksWithOutline = 0;
        ScreenProbe::topWindows.clear();
        // At 40 ms a zoom of 550 ms leaves room for about 13 ticks, which is why the tests can ask
        // for more than 10.
        win::SetTimer(m_Probe, 1, 40, nullptr);
        engine.log.clear();
    }
    void TearDown() override {
        win::DestroyWindow(m_Probe);
        ShellWindowTest::TearDown();
    }
    win::HWND m_Probe = nullptr;
};

// Each edge is a weighted mean of start and end, with a percentage per frame. Opening reaches 1%
// at frame 1, 10% at frame 3 and 100% at frame 9.
TEST(ZoomFrames, OpeningGrowsFromTheOriginAndClosingShrinksToTheTarget) {
    VQCZoomBox zoom;
    zoom.SetFrames(VQCRect(0, 0, 0, 0), VQCRect(100, 200, 300, 400), 1);
    EXPECT_EQ(zoom.m_Rects[0], VQCRect(0, 0, 0, 0));
    EXPECT_EQ(zoom.m_Rects[3], VQCRect(10, 20, 30, 40));
    EXPECT_EQ(zoom.m_Rects[1], VQCRect(1, 2, 3, 4));
    EXPECT_EQ(zoom.m_Rects[9], VQCRect(100, 200, 300, 400));
    zoom.SetFrames(VQCRect(100, 200, 300, 400), VQCRect(300, 400, 300, 400), 0);
    EXPECT_EQ(zoom.m_Rects[0], VQCRect(100, 200, 300, 400));
    // The left edge is 10 * 100 / 100 + 90 * 300 / 100 = 280 and the top 20 + 360 = 380, while
    // right and bottom are equal at both ends and stay.
    EXPECT_EQ(zoom.m_Rects[6], VQCRect(280, 380, 300, 400)) << "frame 6 of a close keeps 10% of the window";
    EXPECT_EQ(zoom.m_Rects[9], VQCRect(300, 400, 300, 400));
    // Halfway from 1 to 3 is 50 * 1 / 100 + 50 * 3 / 100 = 0 + 1: each product is divided alone.
    zoom.SetFrames(VQCRect(1, 1, 1, 1), VQCRect(3, 3, 3, 3), 1);
    EXPECT_EQ(zoom.m_Rects[7], VQCRect(1, 1, 1, 1));
}

TEST_F(ZoomBox, OutlinesShowDuringTheZoomAndAreAllErasedAfterIt) {
    const win::DWORD start = win::timeGetTime();
    VQZoomBox(VQCRect(50, 50, 50, 50), VQCRect(100, 80, 400, 300), 1);
    const win::DWORD took = win::timeGetTime() - start;
    // The call returns only when the zoom is over, so its length can be measured from outside.
    EXPECT_GE(took, 550u);
    EXPECT_LE(took, 620u);
    EXPECT_GT(ScreenProbe::ticks, 10) << "other messages are served while the zoom runs";
    EXPECT_GT(ScreenProbe::ticksWithOutline, 10);
    EXPECT_EQ(win::ScreenPixels(), ScreenProbe::background);
}

TEST_F(ZoomBox, MouseInputDuringTheZoomIsDropped) {
    // Both clicks are made before the zoom starts. Without the discarding they would reach the
    // page in the pump that follows it.
    Click(main, 5, 5, true);
    Click(main, 5, 5, false);
    VQZoomBox(VQCRect(0, 0, 0, 0), VQCRect(10, 10, 50, 50), 1);
    Pump();
    EXPECT_TRUE(engine.Only("down").empty());
    EXPECT_TRUE(engine.Only("up").empty());
}

TEST_F(ZoomBox, OpeningWithTheZoomDrawsBeforeTheWindowExists) {
    engine.lastClick = VQCPoint(20, 30);
    VQCPoint origin;
    const win::DWORD start = win::timeGetTime();
    win::HWND w = VQOpenPageWindow("Zoomed", 100, 100, 200, 150, main, 1, &origin,
                                   static_cast<std::int32_t>(win::WS_POPUP));
    ASSERT_NE(w, nullptr);
    EXPECT_GE(win::timeGetTime() - start, 550u);
    // The click is held in client coordinates of the main window, while the origin handed back is
    // in screen coordinates.
    const win::POINT client = Screen(main, 20, 30);
    EXPECT_EQ(origin, VQCPoint(client.x, client.y));
    // No sample taken during the zoom may show the new window on top, as the outlines are drawn
    // before it is created.
    for (win::HWND top : ScreenProbe::topWindows) EXPECT_NE(top, w);
    EXPECT_EQ(engine.log.front(), "beginbusy");
    EXPECT_EQ(engine.log.back(), "endbusy");
    EXPECT_EQ(win::ScreenPixels(), ScreenProbe::background);
    win::DestroyWindow(w);
}

TEST_F(ZoomBox, OtherEffectsOrTransitionsOffDrawNothing) {
    struct Case {
        std::int32_t effect;
        bool noTransitions;
    };
    // Effects 0 and 2 leave the origin untouched at its marker (-1, -1). Effect 1 with transitions
    // off still fills it in from the click and skips just the drawing.
    for (const Case& c : {Case{0, false}, Case{2, false}, Case{1, true}}) {
        SCOPED_TRACE(c.effect);
        engine.noTransitions = c.noTransitions;
        engine.lastClick = VQCPoint(3, 4);
        VQCPoint origin(-1, -1);
        ScreenProbe::ticks = 0;
        const win::DWORD start = win::timeGetTime();
        win::HWND w = VQOpenPageWindow("Plain", 10, 10, 50, 50, main, c.effect, &origin,
                                       static_cast<std::int32_t>(win::WS_POPUP));
        ASSERT_NE(w, nullptr);
        // Exactly 0, so these paths may not wait at all.
        EXPECT_EQ(win::timeGetTime() - start, 0u);
        const win::POINT client = Screen(main, 3, 4);
        if (c.noTransitions)
            EXPECT_EQ(origin, VQCPoint(client.x, client.y)) << "the origin is still the clicked point";
        else
            EXPECT_EQ(origin, VQCPoint(-1, -1));
        win::DestroyWindow(w);
    }
}

TEST_F(ZoomBox, ClosingAWindowThatIsGoneAnswersZeroAndDrawsNothing) {
    win::HWND w = VQOpenPageWindow("Gone", 10, 10, 50, 50, main, 0, nullptr, static_cast<std::int32_t>(win::WS_POPUP));
    win::DestroyWindow(w);
    const win::DWORD start = win::timeGetTime();
    // The handle is stale here. The answer is 0, and the zoom is skipped although effect 1 asks
    // for it.
    EXPECT_EQ(VQClosePageWindow(w, 1, nullptr), 0);
    EXPECT_EQ(win::timeGetTime() - start, 0u);
}

TEST_F(ZoomBox, ClosingWithTheZoomDestroysTheWindowFirstAndErasesItsOutlines) {
    MakePopup(100, 100, 200, 150);
    win::ShowWindow(popup, win::SW_SHOWNOACTIVATE);
    Pump();
    engine.log.clear();
    const win::DWORD start = win::timeGetTime();
    EXPECT_EQ(VQClosePageWindow(popup, 1, nullptr), 1);
    EXPECT_FALSE(win::IsWindow(popup));
    EXPECT_GE(win::timeGetTime() - start, 550u);
    EXPECT_EQ(engine.Only("refresh"), (Strings{"refresh:base"})) << "the page below is repainted before the zoom";
    Pump();
    // The snapshot is renewed with the popup gone, so that the second closing is compared with the
    // screen as the first one left it.
    ScreenProbe::background = win::ScreenPixels();
    MakePopup(100, 100, 200, 150);
    win::ShowWindow(popup, win::SW_SHOWNOACTIVATE);
    Pump();
    popupPage.open = false;
    EXPECT_EQ(VQClosePageWindow(popup, 1, nullptr), 1);
    Pump();
    EXPECT_EQ(win::ScreenPixels(), ScreenProbe::background);
}

TEST_F(ZoomBox, ThePageScreenRectIsTheFirstPagesClientArea) {
    VQCRect rect;
    VQGetPageScreenRect(rect);
    win::RECT client{};
    win::GetClientRect(main, &client);
    const win::POINT origin = Screen(main, 0, 0);
    // A client rectangle starts at 0, 0, so its right and bottom are width and height and can be
    // added to the screen position of that corner.
    EXPECT_EQ(rect, VQCRect(origin.x, origin.y, origin.x + client.right, origin.y + client.bottom));
}

}  // namespace
}  // namespace shellwin
