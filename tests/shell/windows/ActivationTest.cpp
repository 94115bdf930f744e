// Application and window activation, captions and the caret on focus changes, through the
// window objects of the "VQKesto" windows.
#include "ShellWindowFixture.h"

namespace shellwin {
namespace {

using Strings = std::vector<std::string>;

// Each test starts with the main window and its page already made; tests that need a popup call
// MakePopup themselves.
class Activation : public ShellWindowTest {
protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        MakeMain();
    }
};

TEST_F(Activation, ActivatingTheApplicationSetsTheClickFlagAndTheWindowActivationClearsIt) {
    std::vector<std::pair<win::UINT, std::int16_t>> seen;
    // Creating the windows may have left entries in the log, so it is emptied before the steps
    // that are compared.
    engine.log.clear();
    win::InputAppActivate(false);
    EXPECT_EQ(VQIsApplicationActive(), 0);
    win::InputAppActivate(true);
    EXPECT_EQ(VQIsApplicationActive(), 1);
    // WM_ACTIVATEAPP sets the flag, and the ordinary WM_ACTIVATE that follows clears it again, so
    // 0 here depends on that order.
    EXPECT_EQ(VQGetMainWindowState().m_ActivationClick, 0) << "WM_ACTIVATE (WA_ACTIVE) follows WM_ACTIVATEAPP";
    EXPECT_EQ(VQGetMainWindowState().m_ActivationState, win::WA_ACTIVE);
    EXPECT_EQ(engine.active, FakeEngine::P(mainPage));
    EXPECT_EQ(engine.focus, FakeEngine::P(mainPage));
    const Strings events = engine.Only("engine:");
    ASSERT_EQ(events.size(), 2u);
    // rfind with position 0 is a test for the start of the text; the entry goes on with details
    // that do not matter here.
    EXPECT_EQ(events[0].rfind("engine:on_deactivateapp", 0), 0u);
    EXPECT_EQ(events[1].rfind("engine:on_activateapp", 0), 0u);
}

TEST_F(Activation, OnlyAClickActivationOfTheMainWindowKeepsTheActivationClick) {
    struct Case {
        bool hasPage;
        win::WORD state;
        std::int16_t flag;
    };
    // The cases with the page first: the others take it away.
    for (const Case c : {Case{true, win::WA_ACTIVE, 0}, Case{true, win::WA_CLICKACTIVE, 1},
                         Case{false, win::WA_ACTIVE, 0}, Case{false, win::WA_CLICKACTIVE, 1}}) {
        // The pages are not put back within the loop, so a case that needs one would fail after
        // this line has run.
        if (!c.hasPage) engine.pages.clear();
        // Switching the application off and on sets the flag to 1 again for every case. After that
        // a click activation keeps it and a plain activation clears it, with or without a page.
        win::SendMessageA(main, win::WM_ACTIVATEAPP, 0, 0);
        win::SendMessageA(main, win::WM_ACTIVATEAPP, 1, 0);
        ASSERT_EQ(VQGetMainWindowState().m_ActivationClick, 1);
        win::SendMessageA(main, win::WM_ACTIVATE, win::MAKEWPARAM(c.state, 0), 0);
        EXPECT_EQ(VQGetMainWindowState().m_ActivationClick, c.flag) << "page " << c.hasPage << ", state " << c.state;
    }
}

// The whole log is compared because the order matters. On leaving, media stops and the event is
// raised before the focus is taken away, so the event still sees the page as active. On return the
// focus comes back first and the event follows. In between, the page is held in engine.saved,
// which is emptied once it has been used.
TEST_F(Activation, DeactivatingStopsMediaRaisesTheEventAndSavesTheFocusPage) {
    engine.focus = FakeEngine::P(mainPage);
    win::SendMessageA(main, win::WM_ACTIVATEAPP, 0, 0);
    EXPECT_EQ(engine.log, (Strings{"endhourglass", "cursor:Arrow", "stopmedia:0:701",
                                   "engine:on_deactivateapp:active=base", "focus:none", "caption:base"}));
    EXPECT_EQ(engine.focus, nullptr);
    EXPECT_EQ(engine.saved, FakeEngine::P(mainPage));
    EXPECT_EQ(VQIsApplicationActive(), 0);

    engine.log.clear();
    win::SendMessageA(main, win::WM_ACTIVATEAPP, 1, 0);
    EXPECT_EQ(engine.log, (Strings{"focus:base", "caption:base", "engine:on_activateapp:active=base"}));
    EXPECT_EQ(engine.focus, FakeEngine::P(mainPage));
    EXPECT_EQ(engine.saved, nullptr);
    EXPECT_EQ(VQGetMainWindowState().m_ActivationClick, 1) << "the click that activates is dropped";
}

// The activation event depends on a focus page having been saved on the way out. Clearing
// engine.saved by hand takes that condition away, and no event may follow.
TEST_F(Activation, ReactivatingWithoutASavedFocusPageRaisesNothing) {
    win::SendMessageA(main, win::WM_ACTIVATEAPP, 0, 0);
    engine.log.clear();
    engine.saved = nullptr;
    win::SendMessageA(main, win::WM_ACTIVATEAPP, 1, 0);
    EXPECT_TRUE(engine.Only("engine:").empty());
}

TEST_F(Activation, APopupKeepsAnActiveCaptionWhileAnotherWindowOfTheProgramIsActive) {
    MakePopup();
    // A wParam of 0 asks for an inactive caption. The popup answers 1 while it is enabled.
    EXPECT_EQ(win::SendMessageA(popup, win::WM_NCACTIVATE, 0, 0), 1);
    win::EnableWindow(popup, win::FALSE);
    // The message asks for an active caption, but the result is compared with what the default
    // handling gives for an inactive one.
    EXPECT_EQ(win::SendMessageA(popup, win::WM_NCACTIVATE, 1, 0), win::DefWindowProcA(popup, win::WM_NCACTIVATE, 0, 0))
        << "a disabled window draws its caption inactive";
}

TEST_F(Activation, ClickActivatingAPopupThatHitActivatesMakesItTheFocusPage) {
    MakePopup();
    // The popup is shown without being activated and the queue is emptied, so the WM_ACTIVATE sent
    // below is the activation under test.
    win::ShowWindow(popup, win::SW_SHOWNOACTIVATE);
    Pump();
    engine.log.clear();
    engine.focus = FakeEngine::P(mainPage);
    win::SendMessageA(popup, win::WM_ACTIVATE, win::MAKEWPARAM(win::WA_CLICKACTIVE, 0), 0);
    EXPECT_EQ(engine.previousActive, FakeEngine::P(mainPage));
    EXPECT_EQ(engine.active, FakeEngine::P(popupPage));
    EXPECT_EQ(engine.focus, FakeEngine::P(popupPage));
}

// With hitActivates at 0 the click is passed on as a press to the popup's page at the engine's
// cursor position, here 12,34. The page focus and the Windows keyboard focus start out in
// different windows, and the activation has to bring them together.
TEST_F(Activation, ClickActivatingAPopupThatDoesNotHitActivateSendsItThePress) {
    MakePopup();
    win::ShowWindow(popup, win::SW_SHOWNOACTIVATE);
    Pump();
    popupPage.hitActivates = 0;
    engine.focus = FakeEngine::P(popupPage);  // while the keyboard focus is in the main window
    engine.cursor = VQCPoint(12, 34);
    // The flag is cleared by hand so that the press does not depend on what the set-up left in it.
    VQGetMainWindowState().m_ActivationClick = 0;
    engine.log.clear();
    win::SendMessageA(popup, win::WM_ACTIVATE, win::MAKEWPARAM(win::WA_CLICKACTIVE, 0), 0);
    EXPECT_EQ(engine.Only("down:"), (Strings{"down:popup@12,34"}));
    EXPECT_EQ(win::GetFocus(), popup) << "the keyboard focus follows the focus page";
}

TEST_F(Activation, TheMinimisedFlagStopsWindowActivation) {
    engine.log.clear();
    // The high word of wParam is the minimised flag. When it is set, the handler answers 1 and the
    // engine sees nothing, even though the low word says active.
    EXPECT_EQ(win::SendMessageA(main, win::WM_ACTIVATE, win::MAKEWPARAM(win::WA_ACTIVE, 1), 0), 1);
    EXPECT_TRUE(engine.log.empty());
}

// A capture left over from before the switch would keep mouse input tied to the old page, so even
// a plain activation has to release it.
TEST_F(Activation, WindowActivationReleasesAPageCapture) {
    engine.capture = FakeEngine::P(mainPage);
    win::SendMessageA(main, win::WM_ACTIVATE, win::MAKEWPARAM(win::WA_ACTIVE, 0), 0);
    EXPECT_EQ(engine.capture, nullptr);
    EXPECT_EQ(engine.Only("releasecapture"), (Strings{"releasecapture"}));
}

TEST_F(Activation, FocusChangesGoToTheCaretWhenThereIsOne) {
    MakePopup();
    win::ShowWindow(popup, win::SW_SHOWNOACTIVATE);
    Pump();
    // While this is set, SetFocus makes the main window lose the focus first and the popup gain it
    // second, which gives one caret entry each.
    engine.caret = true;
    engine.log.clear();
    win::SetFocus(popup);
    EXPECT_EQ(engine.Only("caret:"), (Strings{"caret:destroy", "caret:activate"}))
        << "the window losing the focus gives the caret up before the new one takes it";
    EXPECT_EQ(win::SendMessageA(popup, win::WM_SETFOCUS, 0, 0), 0);
    engine.caret = false;
    engine.log.clear();
    // Without a caret the focus still moves between the windows, but no caret call is made.
    win::SetFocus(main);
    EXPECT_TRUE(engine.Only("caret:").empty());
    EXPECT_EQ(win::GetFocus(), main);
}

}  // namespace
}  // namespace shellwin
