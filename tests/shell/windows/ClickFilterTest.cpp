// Left-button input through the main window procedure: what reaches a page, and what the
// busy state, the input lock, stale message times and double-clicks drop.
#include "ShellWindowFixture.h"

namespace shellwin {
namespace {

using Strings = std::vector<std::string>;

// Feeds left-button and mouse-move messages to the real window procedures and compares what the
// recording engine was told. Tests that depend on message times queue input with Click, shift the
// clock and then Pump, so a message can be handled long after it was made; the others send
// messages directly and get their effect at once. The busy flag, the busy start and end ticks, the
// capture page and the main window state are shared between test and procedures, and each test
// sets them before the input it judges.
class ClickFilter : public ShellWindowTest {
protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        MakeMain();
        // MakeMain switches the application away and back, and a press that follows an activation
        // is dropped. Clearing the mark lets the first press of each test through.
        VQGetMainWindowState().m_ActivationClick = 0;
        // An inactive application ignores mouse moves, so the state is set outright rather than
        // left to the window's start-up messages.
        VQGetMainWindowState().m_ApplicationActive = 1;
    }
    // Keeps the press, release and double-click entries in their order and leaves out the focus,
    // activation and busy entries, so the comparisons don't depend on them.
    Strings Clicks() const {
        Strings out;
        for (const std::string& e : engine.log)
            if (e.rfind("down:", 0) == 0 || e.rfind("up:", 0) == 0 || e.rfind("dbl:", 0) == 0) out.push_back(e);
        return out;
    }
};

TEST_F(ClickFilter, APlainClickReachesThePageAndBecomesTheLastClickPoint) {
    Click(main, 10, 20, true);
    Click(main, 10, 20, false);
    Pump();
    EXPECT_EQ(Clicks(), (Strings{"down:base@10,20", "up:base@10,20"}));
    EXPECT_EQ(engine.lastClick, VQCPoint(10, 20));
    EXPECT_EQ(engine.active, FakeEngine::P(mainPage));
    EXPECT_EQ(engine.focus, FakeEngine::P(mainPage)) << "a page that can activate takes the focus";
}

TEST_F(ClickFilter, AClickThatCannotActivateLeavesTheFocusPage) {
    mainPage.hitActivates = 0;
    // Starts from no focus page, so that a focus wrongly given to the base page would show.
    engine.focus = nullptr;
    Click(main, 5, 5, true);
    Pump();
    EXPECT_EQ(engine.focus, nullptr);
    EXPECT_EQ(engine.active, FakeEngine::P(mainPage));
}

TEST_F(ClickFilter, PressAndReleaseWhileBusyOrLockedAreDropped) {
    for (int locked = 0; locked < 2; ++locked) {
        SCOPED_TRACE(locked ? "input locked" : "busy");
        engine.log.clear();
        // The flag is set directly and not through BeginBusy, so the busy ticks keep their values
        // and the drop has to come from the flag itself. The two passes test one condition each,
        // never both together.
        engine.busy = locked == 0;
        engine.locked = locked == 1;
        Click(main, 3, 4, true);
        Click(main, 3, 4, false);
        Pump();
        EXPECT_TRUE(Clicks().empty());
        engine.busy = engine.locked = false;
    }
}

TEST_F(ClickFilter, APressMadeDuringBusyIsDroppedAfterTheBusyStateEnded) {
    engine.BeginBusy();
    // With the busy state starting at T, the press is made at T+10, the state ends at T+20 and the
    // release is made at T+30. Both are handled at T+30, when the engine is no longer busy, so it
    // is the message time that tells them apart.
    AdvanceClock(10);
    Click(main, 7, 8, true);  // made while busy, handled later
    AdvanceClock(10);
    engine.EndBusy();
    AdvanceClock(10);
    Click(main, 7, 8, false);  // made after the busy state ended
    Pump();
    EXPECT_EQ(Clicks(), (Strings{"up:base@7,8"})) << "only the fresh release is delivered";
}

TEST_F(ClickFilter, AStaleReleaseGoesThroughWhileAPageHoldsTheCapture) {
    // This release is as stale as the press in the test before, but the capture page has to learn
    // that the button came up.
    engine.capture = FakeEngine::P(mainPage);
    engine.BeginBusy();
    AdvanceClock(10);
    Click(main, 1, 1, false);
    AdvanceClock(10);
    engine.EndBusy();
    Pump();
    EXPECT_EQ(Clicks(), (Strings{"up:base@1,1"}));
}

TEST_F(ClickFilter, APressMadeBeforeTheBusyPeriodBeganIsDeliveredAndClosesThePeriod) {
    Click(main, 2, 2, true);  // made now
    // The press is made at T, the busy state runs from T+10 to T+20 and Pump handles the press at
    // T+30. Its time lies before the start tick, so it does not count as made while busy.
    AdvanceClock(10);
    engine.BeginBusy();
    AdvanceClock(10);
    engine.EndBusy();
    const win::DWORD endedAt = engine.busyEnd;
    AdvanceClock(10);
    Pump();
    EXPECT_EQ(Clicks(), (Strings{"down:base@2,2"}));
    EXPECT_EQ(engine.busyStart, 0u);
    EXPECT_EQ(engine.busyEnd, endedAt + 10) << "the end tick becomes the time of handling";
}

TEST_F(ClickFilter, ADoubleClickGivesOneDownOneUpAndOneDoubleClick) {
    Click(main, 30, 40, true);
    Click(main, 30, 40, false);
    // The second press comes 50 ms after the first at the same point, which makes it a
    // double-click. Its own release must not appear as a second "up".
    AdvanceClock(50);
    Click(main, 30, 40, true);
    Click(main, 30, 40, false);
    Pump();
    EXPECT_EQ(Clicks(), (Strings{"down:base@30,40", "up:base@30,40", "dbl:base@30,40"}));
    // The next single click goes through again.
    engine.log.clear();
    // Two seconds put the next press outside the double-click time, so it counts as a single one.
    AdvanceClock(2000);
    Click(main, 1, 2, true);
    Click(main, 1, 2, false);
    Pump();
    EXPECT_EQ(Clicks(), (Strings{"down:base@1,2", "up:base@1,2"}));
}

TEST_F(ClickFilter, ThePrivateDoubleClickMessageActsAsADoubleClick) {
    win::SendMessageA(main, kVQDoubleClickMessage, 0, win::MAKELPARAM(9, 9));
    win::SendMessageA(main, win::WM_LBUTTONUP, 0, win::MAKELPARAM(9, 9));
    EXPECT_EQ(Clicks(), (Strings{"dbl:base@9,9"})) << "its release is swallowed";
}

TEST_F(ClickFilter, TheClickThatActivatesTheApplicationIsDropped) {
    // Leaving and re-entering the application marks the next press as the activating one. Both
    // that press and its release must vanish, while the pair at 6,6 arrives whole.
    win::SendMessageA(main, win::WM_ACTIVATEAPP, 0, 0);
    win::SendMessageA(main, win::WM_ACTIVATEAPP, 1, 0);
    win::SendMessageA(main, win::WM_LBUTTONDOWN, 0, win::MAKELPARAM(5, 5));
    win::SendMessageA(main, win::WM_LBUTTONUP, 0, win::MAKELPARAM(5, 5));
    EXPECT_TRUE(Clicks().empty());
    win::SendMessageA(main, win::WM_LBUTTONDOWN, 0, win::MAKELPARAM(6, 6));
    win::SendMessageA(main, win::WM_LBUTTONUP, 0, win::MAKELPARAM(6, 6));
    EXPECT_EQ(Clicks(), (Strings{"down:base@6,6", "up:base@6,6"})) << "the next click gets through";
}

TEST_F(ClickFilter, SystemMaximiseOrRestoreSwallowsTheNextRelease) {
    // The mark left by the command is used up by one release: the first is lost, the second
    // arrives.
    win::SendMessageA(main, win::WM_SYSCOMMAND, win::SC_RESTORE, 0);
    win::SendMessageA(main, win::WM_LBUTTONUP, 0, win::MAKELPARAM(5, 5));
    EXPECT_TRUE(Clicks().empty());
    win::SendMessageA(main, win::WM_LBUTTONUP, 0, win::MAKELPARAM(5, 5));
    EXPECT_EQ(Clicks(), (Strings{"up:base@5,5"}));
}

TEST_F(ClickFilter, MovesGoToTheCapturePageAndMovingBetweenPagesRollsOver) {
    MakePopup();
    win::ShowWindow(popup, win::SW_SHOWNOACTIVATE);
    Pump();
    engine.log.clear();
    win::SendMessageA(main, win::WM_MOUSEMOVE, 0, win::MAKELPARAM(1, 1));
    win::SendMessageA(popup, win::WM_MOUSEMOVE, 0, win::MAKELPARAM(2, 2));
    // From here the popup's move belongs to the base page. It adds neither a second rolloff nor a
    // second enter entry.
    engine.capture = FakeEngine::P(mainPage);
    win::SendMessageA(popup, win::WM_MOUSEMOVE, 0, win::MAKELPARAM(3, 3));
    EXPECT_EQ(engine.Only("mousemove"), (Strings{"mousemove:base@1,1", "mousemove:popup@2,2", "mousemove:base@3,3"}));
    EXPECT_EQ(engine.Only("rolloff"), (Strings{"rolloff:base"}));
    EXPECT_EQ(engine.Only("enter"), (Strings{"enter:popup"}));
    engine.log.clear();
    VQGetMainWindowState().m_ApplicationActive = 0;
    win::SendMessageA(main, win::WM_MOUSEMOVE, 0, win::MAKELPARAM(1, 1));
    EXPECT_TRUE(engine.Only("mousemove").empty()) << "an inactive application ignores moves";
}

}  // namespace
}  // namespace shellwin
