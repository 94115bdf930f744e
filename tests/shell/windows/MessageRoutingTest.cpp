// Keys, the private messages, timers, sound completions, commands and the "Video" class through
// the window procedures.
#include "ShellWindowFixture.h"
#include "foundation/VQCLanguage.h"
#include "platform/core/MessageBox.h"
#include "platform/dialogs/Dialogs.h"

namespace shellwin {
namespace {

using Strings = std::vector<std::string>;

// Sends one kind of message at a time to a window procedure and checks its return value, the
// engine's log and the recorded keys. SendMessageA gives the result at once; posted messages and
// injected input wait until Pump or until a handler takes them from the queue itself. Several
// tests compare the whole log, which fixes the order of the calls and rules out extra ones. State
// that outlives a message, such as the capture, the focus and the key history, is set or reset
// before the message that depends on it.
class Routing : public ShellWindowTest {
protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        MakeMain();
        // The key procedures carry state from one message to the next, so each test starts from a
        // reset history.
        VQResetKeyState();
    }
};

// One row of the key table: the message to send, whether the base page holds the capture, and the
// record expected in return. The last three fields are not looked at when no page is to get a
// record.
struct KeyCase {
    const char* what;
    win::UINT message;
    win::WPARAM wParam;
    bool capture;           // the main page holds the capture; the key is sent to the popup
    const char* page;       // who gets the record ("" for nobody)
    std::int16_t key;
    std::int32_t function;
    std::int16_t keyDown;
};

TEST_F(Routing, KeysGoToTheirPageOrTheCapturePage) {
    MakePopup();
    // Capture redirects by kind of key. Letters and digits stay with the popup, while function
    // keys, arrows and characters go to the base page. On that path the key-down records carry key
    // 0: F24 arrives as key 0 with function 24, and an arrow as key 0 with function 0. Without
    // capture F1 keeps its key code and has function 1 as well.
    const KeyCase cases[] = {
        {"letter", win::WM_KEYDOWN, 'A', false, "popup", 'A', 0, 1},
        {"letter under capture stays with its window", win::WM_KEYDOWN, 'A', true, "popup", 'A', 0, 1},
        {"digit", win::WM_KEYDOWN, '5', true, "popup", '5', 0, 1},
        {"F1", win::WM_KEYDOWN, win::VK_F1, false, "popup", static_cast<std::int16_t>(win::VK_F1), 1, 1},
        {"F24 under capture", win::WM_KEYDOWN, win::VK_F24, true, "base", 0, 24, 1},
        {"arrow under capture", win::WM_KEYDOWN, win::VK_LEFT, true, "base", 0, 0, 1},
        {"arrow", win::WM_KEYDOWN, win::VK_LEFT, false, "popup", static_cast<std::int16_t>(win::VK_LEFT), 0, 1},
        {"character", win::WM_CHAR, 'x', false, "popup", 'x', 0, 0},
        {"character under capture", win::WM_CHAR, 'x', true, "base", 'x', 0, 0},
        {"interim character", win::WM_INTERIM, 0xE9, false, "popup", 0xE9, 0, 1},
        {"key up", win::WM_KEYUP, 'A', false, "", 0, 0, 0},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(c.what);
        engine.keys.clear();
        // Set anew for each row, since the engine is shared by the whole loop and a capture left
        // from the row before would change the receiver.
        engine.capture = c.capture ? FakeEngine::P(mainPage) : nullptr;
        // The last argument is compared with m_KeyData below, so it must pass through unchanged.
        // The result is 1 for each row, even for the key-up that no page hears of.
        EXPECT_EQ(win::SendMessageA(popup, c.message, c.wParam, 0x00210001), 1);
        if (*c.page == '\0') {
            EXPECT_TRUE(engine.keys.empty());
            continue;
        }
        // Stops the test here when no record came, because the next line reads the first element.
        ASSERT_EQ(engine.keys.size(), 1u);
        const KeyCall& k = engine.keys[0];
        EXPECT_EQ(k.page, c.page);
        EXPECT_EQ(k.record.m_Key, c.key);
        EXPECT_EQ(k.record.m_FunctionKey, c.function);
        EXPECT_EQ(k.record.IsKeyDown(), c.keyDown);
        EXPECT_EQ(k.record.m_Message, static_cast<std::int32_t>(c.message));
        EXPECT_EQ(k.record.m_KeyData, 0x00210001);
    }
}

TEST_F(Routing, TheRecordTellsWhetherThePreviousCharacterWasTheInterimOne) {
    // Each pair holds a message and the flag expected in its own record, which describes the time
    // before that message. The first interim character therefore still shows 0 and the second
    // shows 1. A key-down in between does not clear the flag; a character does, but only for the
    // record after its own.
    const std::pair<win::UINT, std::int16_t> sequence[] = {
        {win::WM_CHAR, 0}, {win::WM_INTERIM, 0}, {win::WM_INTERIM, 1}, {win::WM_KEYDOWN, 1},
        {win::WM_CHAR, 1}, {win::WM_CHAR, 0},
    };
    for (const auto& [message, expected] : sequence) {
        engine.keys.clear();
        win::SendMessageA(main, message, 'B', 0);
        ASSERT_EQ(engine.keys.size(), 1u);
        EXPECT_EQ(engine.keys[0].record.m_PrevInterim, expected) << "message " << message;
    }
}

TEST_F(Routing, TypedKeysArriveThroughTheQueueAsKeyDownAndCharacter) {
    // Three inputs give two records, because the release of the key makes none.
    win::InputKey('Q', true);
    win::InputChar('q');
    win::InputKey('Q', false);
    Pump();
    ASSERT_EQ(engine.keys.size(), 2u);
    EXPECT_EQ(engine.keys[0].record.m_Message, static_cast<std::int32_t>(win::WM_KEYDOWN));
    EXPECT_EQ(engine.keys[1].record.m_Message, static_cast<std::int32_t>(win::WM_CHAR));
    EXPECT_EQ(engine.keys[1].record.m_Key, 'q');
}

TEST_F(Routing, AltF4OnAPopupClosesTheProgramThroughTheMainWindow) {
    MakePopup();
    // The popup page holds the capture so that letting go of it shows up as the first entry of the
    // log.
    engine.capture = FakeEngine::P(popupPage);
    EXPECT_EQ(win::SendMessageA(popup, win::WM_SYSKEYDOWN, win::VK_F4, win::KF_ALTDOWN_BIT), 0);
    // The popup page gets no close entries of its own. The engine's close event comes last and
    // still names the base page as active, so the active page must not be cleared before it is
    // fired.
    EXPECT_EQ(engine.log, (Strings{"releasecapture", "stopmedia:0:701", "clearpersistent:base", "closechildren:base:1",
                                   "on_close:base", "closepage:base", "engine:on_close:active=base"}))
        << "the owned popup goes with the main window";
    EXPECT_FALSE(win::IsWindow(main));
}

TEST_F(Routing, AltF4OnTheMainWindowClosesItTheOrdinaryWay) {
    win::SendMessageA(main, win::WM_SYSKEYDOWN, win::VK_F4, win::KF_ALTDOWN_BIT);
    // The close leads to a quit message, which Pump takes from the queue and notes in the quit
    // flag.
    Pump();
    EXPECT_EQ(engine.Only("on_close"), (Strings{"on_close:base"}));
    EXPECT_FALSE(win::IsWindow(main));
    EXPECT_TRUE(quit);
}

TEST_F(Routing, F4WithoutTheAltContextBitIsAnOrdinarySystemKey) {
    win::SendMessageA(main, win::WM_SYSKEYDOWN, win::VK_F4, 0);
    Pump();
    EXPECT_TRUE(engine.Only("stopmedia").empty());
    EXPECT_TRUE(win::IsWindow(main));
}

TEST_F(Routing, TheQueueMessageProcessesOnlyTheEnginesOwnQueue) {
    // Neither this address nor null equals the one the engine hands out for its queue, so both
    // messages must pass without any processing.
    int other = 0;
    win::SendMessageA(main, win::WM_USER, 0, reinterpret_cast<win::LPARAM>(&other));
    win::SendMessageA(main, win::WM_USER, 0, 0);
    EXPECT_TRUE(engine.Only("process").empty());
    win::PostMessageA(main, win::WM_USER, 0, reinterpret_cast<win::LPARAM>(engine.GetActionQueue()));
    Pump();
    EXPECT_EQ(engine.Only("process"), (Strings{"process"}));
}

TEST_F(Routing, TheOpenPageMessageEndsBusyDropsPendingMouseInputAndOpensAnOpenPage) {
    MakePopup();
    engine.busy = true;
    // These two are posted and never pumped. The handler has to take them out of the queue itself,
    // which the PeekMessageA below confirms without removing anything.
    win::PostMessageA(main, win::WM_LBUTTONDOWN, 0, 0);
    win::PostMessageA(main, win::WM_MOUSEMOVE, 0, 0);
    win::SendMessageA(main, win::WM_USER + 1, 0, reinterpret_cast<win::LPARAM>(FakeEngine::P(popupPage)));
    EXPECT_EQ(engine.log, (Strings{"endbusy", "open:popup"}));
    win::MSG msg{};
    EXPECT_FALSE(win::PeekMessageA(&msg, nullptr, win::WM_MOUSEFIRST, win::WM_MOUSELAST, win::PM_NOREMOVE));

    engine.log.clear();
    // The page object still exists but no longer counts as open.
    popupPage.open = false;
    win::SendMessageA(main, win::WM_USER + 1, 0, reinterpret_cast<win::LPARAM>(FakeEngine::P(popupPage)));
    // An address that belongs to no page. The engine looks it up by comparing pointers, so it must
    // be checked that way before anything reads through it.
    int notAPage = 0;
    win::SendMessageA(main, win::WM_USER + 1, 0, reinterpret_cast<win::LPARAM>(&notAPage));
    EXPECT_EQ(engine.log, (Strings{"endbusy", "endbusy"})) << "a page that is gone only ends the busy state";
}

TEST_F(Routing, TimersAndSoundCompletionsGoToTheEngine) {
    // The engine sees the low 16 bits of the timer id: 0x10007 arrives as 7.
    win::SendMessageA(main, win::WM_TIMER, 0x10007, 0);
    EXPECT_EQ(engine.Only("timer"), (Strings{"timer:7"}));
    // Of the two waiting messages only the press is served before the completion; the release
    // stays in the queue, so no "up" entry is expected.
    win::PostMessageA(main, win::WM_LBUTTONDOWN, 0, win::MAKELPARAM(4, 4));
    win::PostMessageA(main, win::WM_LBUTTONUP, 0, win::MAKELPARAM(4, 4));
    win::SendMessageA(main, win::MM_WOM_DONE, 0, 1234);
    EXPECT_EQ(engine.log, (Strings{"timer:7", "focus:base", "down:base@4,4", "wavedone:1234"}))
        << "one waiting mouse message is served before the completion";
}

TEST_F(Routing, CommandsReachThePrintingFunctions) {
    // Assigned directly, because SetFocusPage would add an entry to the log compared below.
    engine.focus = FakeEngine::P(mainPage);
    // The id 1999 stands for a command without a handler: it also returns 1 but leaves nothing in
    // the log. The second "printersetup" comes from the system menu command further down.
    for (win::WPARAM id : {kVQCmdPrintPage, kVQCmdPrinterSetup, kVQCmdCopyPage, win::WPARAM{1999}})
        EXPECT_EQ(win::SendMessageA(main, win::WM_COMMAND, id, 0), 1);
    EXPECT_EQ(win::SendMessageA(main, win::WM_SYSCOMMAND, kVQSysCmdPrinterSetup, 0), 1);
    EXPECT_EQ(engine.log, (Strings{"print:base", "printersetup", "copy:base", "printersetup"}));
}

TEST_F(Routing, TheAboutBoxShowsTheVersionTextAndEndsWithOkOrCancel) {
    win::ClearShownDialogs();
    // The script answers one dialog. The second box finds no answer and ends with result 0.
    Script("dialog 3011 click 1\n");
    EXPECT_EQ(win::SendMessageA(main, win::WM_SYSCOMMAND, kVQSysCmdAbout, 0), 1);
    EXPECT_EQ(win::SendMessageA(main, win::WM_SYSCOMMAND, kVQSysCmdAbout, 0), 1);
    ASSERT_EQ(win::ShownDialogs().size(), 2u);
    EXPECT_EQ(win::ShownDialogs()[1].result, 0) << "unanswered: cancelled";
    const win::DialogRecord& shown = win::ShownDialogs()[0];
    EXPECT_EQ(shown.name, "3011");
    EXPECT_EQ(shown.result, win::IDOK);
    // Stays false when the control is absent as well as when its text differs, so one check covers
    // both.
    bool textFilled = false;
    for (const auto& [id, text] : shown.texts)
        if (id == 6001) textFilled = text == VQMakeAboutText().GetText();
    EXPECT_TRUE(textFilled);
}

TEST_F(Routing, CompactingReportsLowMemoryOnceIn30Seconds) {
    // The calls come 0, 1000 and 30000 ms after the first one, and only the first shows a box:
    // exactly 30 seconds is still too soon. The later step of 1001 ms brings the distance to 31001
    // ms, and a second box appears.
    for (std::uint32_t step : {0u, 1000u, 29000u}) {
        AdvanceClock(step);
        EXPECT_EQ(win::SendMessageA(main, win::WM_COMPACTING, 0, 0), 0);
    }
    EXPECT_EQ(Boxes().size(), 1u);
    AdvanceClock(1001);
    win::SendMessageA(main, win::WM_COMPACTING, 0, 0);
    EXPECT_EQ(Boxes().size(), 2u);
}

TEST_F(Routing, PaintGoesToThePageAndWhatItLeavesIsValidated) {
    win::InvalidateRect(main, nullptr, win::FALSE);
    Pump();
    EXPECT_EQ(engine.Only("refresh"), (Strings{"refresh:base"}));
    win::RECT left{};
    EXPECT_FALSE(win::GetUpdateRect(main, &left, win::FALSE)) << "a page that paints nothing leaves no region behind";
    // With no page left nobody paints, yet the region must still be validated. On Windows an
    // invalid region keeps producing WM_PAINT, and Pump would find a message each time round.
    engine.pages.clear();
    win::InvalidateRect(main, nullptr, win::FALSE);
    Pump();
    win::RECT update{};
    EXPECT_FALSE(win::GetUpdateRect(main, &update, win::FALSE));
}

TEST_F(Routing, PopupHitTestsComeFromThePageAndTheMainWindowKeepsTheDefault) {
    MakePopup();
    popupPage.hitTest = win::HTCAPTION;
    EXPECT_EQ(win::SendMessageA(popup, win::WM_NCHITTEST, 0, win::MAKELPARAM(150, 150)), win::HTCAPTION);
    // The main page offers a caption hit too, but the result has to equal that of the default
    // procedure.
    mainPage.hitTest = win::HTCAPTION;
    EXPECT_EQ(win::SendMessageA(main, win::WM_NCHITTEST, 0, win::MAKELPARAM(50, 50)),
              win::DefWindowProcA(main, win::WM_NCHITTEST, 0, win::MAKELPARAM(50, 50)));
}

TEST_F(Routing, TheMaximumTrackingSizeIs640By480) {
    win::MINMAXINFO info{};
    // Starts well above the limit in both directions, so that the handler has to lower the values.
    info.ptMaxTrackSize = win::POINT{2000, 2000};
    win::SendMessageA(main, win::WM_GETMINMAXINFO, 0, reinterpret_cast<win::LPARAM>(&info));
    EXPECT_EQ(info.ptMaxTrackSize.x, 640);
    EXPECT_EQ(info.ptMaxTrackSize.y, 480);
}

// Works without the fixture: the procedure is called directly with a null window, and the engine
// and the hook are installed by hand.
TEST(VideoWindowClass, MovieNotificationsStopMediaAndEndTheMovie) {
    FakeEngine engine;
    VQSetEngineServices(&engine);
    VQGetFoundationHooks().StopMedia = [&](std::int16_t rewind, std::int32_t kind) {
        engine.Log("stopmedia:" + std::to_string(rewind) + ":" + std::to_string(kind));
    };
    for (win::WPARAM code : {win::WPARAM{1}, win::WPARAM{2}, win::WPARAM{4}})
        EXPECT_EQ(VQVideoWndProc(nullptr, win::MM_MCINOTIFY, code, 0), 1);
    EXPECT_EQ(VQVideoWndProc(nullptr, win::WM_LBUTTONUP, 0, 0), 1);
    EXPECT_EQ(VQVideoWndProc(nullptr, win::WM_ERASEBKGND, 0, 0), 1);
    // Five calls leave five entries, each stop with rewind 1 being followed by the end of the
    // movie and the one with rewind 0 standing alone.
    EXPECT_EQ(engine.log,
              (Strings{"stopmedia:1:701", "moviedone", "stopmedia:1:701", "moviedone", "stopmedia:0:701"}));
    // The hook holds a reference to the local engine, so it must be cleared before the engine goes
    // out of scope.
    VQGetFoundationHooks().StopMedia = nullptr;
    VQSetEngineServices(nullptr);
}

}  // namespace
}  // namespace shellwin
