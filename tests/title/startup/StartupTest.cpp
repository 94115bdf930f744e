/*
 * Runs the message loop and the title's whole start-up without a real desktop and checks what each
 * leaves behind. The loop tests drive a ProbeApplication, whose scripted idle answers and recorded
 * counts show when RunStep idles and when it waits. The start-up tests take the real
 * VQCTitleApplication through Init, and where needed RunStep and Exit, on a small title file,
 * changing one condition at a time: the INI file, the title file, a window class, the language or
 * the colour depth. Answers to message boxes are queued before Init, because the boxes come up
 * while it runs.
 */
#include "StartupFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/VQCEngine.h"
#include "foundation/VQCCollateString.h"
#include "foundation/VQCLanguage.h"
#include "platform/core/Clock.h"
#include "platform/core/Menu.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/gdi/Display.h"
#include "shell/VQCApplication.h"
#include "shell/VQWindowClasses.h"

namespace {

// The loop treats this message apart from others: handling it does not set the idle count back.
constexpr win::UINT kWaveOutDone = 0x3BD;

// Records every message its windows receive.
std::vector<win::UINT> g_Received;
// Only the three kinds that the tests post or time are kept. Creation and painting messages would
// otherwise make an exact comparison of g_Received fail.
win::LRESULT RecordingProc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    if (msg == win::WM_TIMER || msg == kWaveOutDone || msg == win::WM_USER) g_Received.push_back(msg);
    return win::DefWindowProcA(hwnd, msg, wp, lp);
}

// An application whose idle step answers from a script of results and records the counts.
class ProbeApplication : public VQCApplication {
public:
    // WinMain is given no application object, so it can reach this one only because the base
    // constructor makes it the current application. The high priority lets it take over from one
    // with a lower priority.
    ProbeApplication() : VQCApplication(1000) {}
    std::int16_t OnIdle(std::uint32_t count) override {
        counts.push_back(count);
        // A script that has run out answers 0, which ends the idle phase; a test that sets no
        // answers therefore gets a single idle call per phase and not an endless row of them.
        if (answers.empty()) return 0;
        const std::int16_t a = answers.front();
        answers.erase(answers.begin());
        return a;
    }
    std::int16_t Init(VQCStartupInfo&) override {
        ++inits;
        return initResult;
    }
    void Exit() override { ++exits; }

    std::vector<std::uint32_t> counts;
    std::vector<std::int16_t> answers;
    std::int16_t initResult = 1;
    int inits = 0;
    int exits = 0;
};

class MessageLoop : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The idle count belongs to the loop and not to an application object, so a count left by
        // one test would otherwise show up in the next.
        VQResetLoopState();
        g_Received.clear();
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "LoopProbe";
        ASSERT_NE(win::RegisterClassA(&wc), 0);
        hwnd = win::CreateWindowExA(0, "LoopProbe", "", win::WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                    nullptr);
        ASSERT_NE(hwnd, nullptr);
    }
    void TearDown() override {
        // The window goes before its class, since Windows does not unregister a class that still
        // has a window.
        win::DestroyWindow(hwnd);
        win::UnregisterClassA("LoopProbe", nullptr);
        HeadlessTest::TearDown();
    }
    win::HWND hwnd = nullptr;
};

// The answers 1, 1, 1, 0 give four idle calls with the counts 0 to 3. The 0 ends the idle phase,
// and RunStep then blocks until the 50 ms timer fires, which is why at least 50 ms must have
// passed.
TEST_F(MessageLoop, IdlePhaseCountsUpUntilOnIdleDeclinesThenWaitsForTheNextMessage) {
    ProbeApplication app;
    app.answers = {1, 1, 1, 0};
    win::SetTimer(hwnd, 1, 50, nullptr);
    const win::DWORD before = win::GetTickCount();
    ASSERT_EQ(app.RunStep(), 1);
    EXPECT_EQ(app.counts, (std::vector<std::uint32_t>{0, 1, 2, 3}));
    EXPECT_EQ(g_Received, std::vector<win::UINT>{win::WM_TIMER}) << "the loop waited for the timer";
    EXPECT_GE(win::GetTickCount() - before, 50u);
    EXPECT_EQ(VQGetIdleCount(), 0u);
    win::KillTimer(hwnd, 1);
}

TEST_F(MessageLoop, WaveOutDoneLeavesTheIdleCountRunningAndOtherMessagesResetIt) {
    ProbeApplication app;
    // Posted before the step, so the queue is not empty when RunStep looks at it and no idle call
    // is made.
    win::PostMessageA(hwnd, kWaveOutDone, 0, 0);
    ASSERT_EQ(app.RunStep(), 1);  // handles the completion without an idle call
    EXPECT_TRUE(app.counts.empty());

    win::SetTimer(hwnd, 1, 20, nullptr);
    ASSERT_EQ(app.RunStep(), 1);  // idle once (count 0), then the timer
    ASSERT_EQ(app.RunStep(), 1);  // idle once more: the count kept running past the completion
    win::KillTimer(hwnd, 1);
    ASSERT_EQ(app.counts.size(), 2u);
    EXPECT_EQ(app.counts[0], 0u);
    EXPECT_EQ(app.counts[1], 1u);

    win::PostMessageA(hwnd, win::WM_USER, 0, 0);
    ASSERT_EQ(app.RunStep(), 1);
    EXPECT_EQ(VQGetIdleCount(), 0u) << "a message other than the completion resets the count";
}

TEST_F(MessageLoop, RunStepReturnsZeroOnQuit) {
    ProbeApplication app;
    win::PostQuitMessage(3);
    EXPECT_EQ(app.RunStep(), 0);
}

TEST_F(MessageLoop, WinMainReturnsTheQuitCodeAndRunsExit) {
    ProbeApplication app;
    // The quit message is in the queue before WinMain starts, so the loop ends at once instead of
    // waiting. Its code, 7, must come out as the program's exit code.
    win::PostQuitMessage(7);
    char cmd[] = "";
    EXPECT_EQ(WinMain(nullptr, nullptr, cmd, 1), 7);
    EXPECT_EQ(app.inits, 1);
    EXPECT_EQ(app.exits, 1);
}

TEST_F(MessageLoop, FailedStartUpRunsExitAndDoesNotReportSuccess) {
    ProbeApplication app;
    // No quit message is posted here: WinMain must return without entering the loop, or the test
    // would wait for a message that never comes.
    app.initResult = 0;
    char cmd[] = "";
    EXPECT_NE(WinMain(nullptr, nullptr, cmd, 1), 0);
    EXPECT_EQ(app.exits, 1);
}

TEST(CurrentApplication, HigherPriorityTakesOverAndEqualPriorityKeepsTheFirst) {
    VQCApplication low(1);
    EXPECT_EQ(VQGetApplication(), &low);
    VQCApplication same(1);
    EXPECT_EQ(VQGetApplication(), &low);
    VQCApplication high(2);
    EXPECT_EQ(VQGetApplication(), &high);
    // Priority 9 would beat 2, so only the Unregistered tag can keep this object from taking over.
    VQCApplication aside(9, VQCApplication::Unregistered{});
    EXPECT_EQ(VQGetApplication(), &high) << "an unregistered application never becomes current";
}

TEST_F(TitleStartup, RunsAllStepsAndShowsTheMainWindowWithTheExtendedSystemMenu) {
    VQCTitleApplication app(VQSetUpLibraries);
    VQCStartupInfo info = Info();
    ASSERT_EQ(app.Init(info), 1);
    ASSERT_NE(VQGetEngine(), nullptr);
    // The 3 comes from the fixture's command line, "/START=3", and has to travel through Init into
    // the engine.
    EXPECT_EQ(VQGetEngine()->GetStartIndex(), 3);
    EXPECT_EQ(VQGetEngine()->GetCompiledData(), 1);
    win::HWND main = VQGetMainWindow();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(win::IsWindowVisible(main));
    win::HMENU menu = win::GetSystemMenu(main, win::FALSE);
    ASSERT_NE(menu, nullptr);
    // GetMenuState answers 0xFFFFFFFF for an item that is not there, and that value has the
    // separator bit set too. One check thus proves both that 1909 exists and that it is not a
    // separator.
    EXPECT_EQ(win::GetMenuState(menu, 1909, win::MF_BYCOMMAND) & win::MF_SEPARATOR, 0u);
    EXPECT_NE(win::GetMenuState(menu, 1904, win::MF_BYCOMMAND), 0xFFFFFFFFu);
    EXPECT_TRUE(Boxes().empty());
    // Exit undoes what Init made: both the engine and the type registry must be gone afterwards.
    app.Exit();
    EXPECT_EQ(VQGetEngine(), nullptr);
    EXPECT_FALSE(VQCTypeRegistry::IsInitialised());
}

TEST_F(TitleStartup, ClosingTheMainWindowEndsTheLoop) {
    VQCTitleApplication app(VQSetUpLibraries);
    VQCStartupInfo info = Info();
    ASSERT_EQ(app.Init(info), 1);
    win::PostMessageA(VQGetMainWindow(), win::WM_CLOSE, 0, 0);
    // The limit ends the test if messages keep coming without a quit. A count below 100 can only
    // mean that RunStep returned 0.
    int steps = 0;
    while (app.RunStep() != 0 && steps < 100) ++steps;
    EXPECT_LT(steps, 100);
    EXPECT_FALSE(win::IsWindow(VQGetMainWindow()));
}

TEST_F(TitleStartup, DataThatCannotBeLocatedEndsStartUpBeforeTheEngineIsMade) {
    std::filesystem::remove(HomeDir() + "/qz32.ini");  // CD-ROM mode, and there is no disc
    VQCTitleApplication app(VQSetUpLibraries);
    VQCStartupInfo info = Info();
    EXPECT_EQ(app.Init(info), 0);
    EXPECT_FALSE(Boxes().empty()) << "the user is told why";
    EXPECT_EQ(VQGetEngine(), nullptr);
    app.Exit();  // nothing to do
    EXPECT_EQ(VQGetEngine(), nullptr);
}

TEST_F(TitleStartup, AnEngineThatCannotStartIsDeletedAndStartUpFails) {
    std::filesystem::remove(HomeDir() + "/qz32.png");
    // A missing file still goes through the disc test first (there are no CD-ROM drives here),
    // then "Cannot find file", answered: go on without it.
    AnswerNextBox(win::IDOK);
    AnswerNextBox(win::IDIGNORE);
    VQCTitleApplication app(VQSetUpLibraries);
    VQCStartupInfo info = Info();
    // Ignoring the box about the missing file only dismisses it; start-up still fails, and Init
    // itself removes the engine.
    EXPECT_EQ(app.Init(info), 0);
    EXPECT_EQ(VQGetEngine(), nullptr) << "step 5 deletes the engine it could not start";
    bool told = false;
    // The text is searched for the file's name alone, so the rest of the wording can change
    // without breaking the test.
    for (const auto& box : Boxes())
        if (box.text.find("qz32.png") != std::string::npos) told = true;
    EXPECT_TRUE(told);
    app.Exit();
}

TEST_F(TitleStartup, ClassRegistrationFailureEndsStartUpSilentlyAndExitReleasesTheEngine) {
    // A class name can be registered only once, so taking "VQKesto" first makes the program's own
    // registration fail. The engine exists by then and is left for Exit to delete, whereas an
    // engine that cannot start is deleted within Init.
    win::WNDCLASSA taken{};
    taken.lpfnWndProc = win::DefWindowProcA;
    taken.lpszClassName = "VQKesto";
    ASSERT_NE(win::RegisterClassA(&taken), 0);
    VQCTitleApplication app(VQSetUpLibraries);
    VQCStartupInfo info = Info();
    EXPECT_EQ(app.Init(info), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_NE(VQGetEngine(), nullptr) << "the engine was made in the step before";
    app.Exit();
    EXPECT_EQ(VQGetEngine(), nullptr);
    EXPECT_FALSE(VQCTypeRegistry::IsInitialised());
}

struct LanguageCase {
    const char* country;  // the INI file's Country setting
    std::uint16_t languageId;
    std::uint16_t codePage;
    const char* titleCountry;  // the title data's own country, which must agree
    bool appleBeforeZebra;     // "\xC4pple" (A with diaeresis) against "zebra"
    unsigned char upperOfB8;   // a cedilla in 1252, a small letter in 1251
};

// TitleStartup already brings in the gtest base class, so only the parameter interface is added;
// TestWithParam would add a second Test base.
class StartupLanguage : public TitleStartup, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(StartupLanguage, TheSettledLanguageDecidesCollationAndCaseMaps) {
    const LanguageCase& c = GetParam();
    // Replaces the INI file from SetUp, keeping network mode and the data folder and adding the
    // country.
    WriteIni(std::string("Country=") + c.country + "\r\n");
    titlewriter::TitleWriter title = titlewriter::MakeMinimalTitle();
    title.version.country = c.titleCountry;
    ASSERT_TRUE(title.WriteFile(HomeDir() + "/qz32.png"));
    VQCTitleApplication app(VQSetUpLibraries);
    VQCStartupInfo info = Info();
    ASSERT_EQ(app.Init(info), 1);
    EXPECT_EQ(VQGetLanguageId(), c.languageId);
    EXPECT_EQ(VQGetCodePage(), c.codePage);
    // English sorts A with diaeresis beside A, before z, while Swedish puts it after z, so the SW
    // row expects false. In code page 1251 the same byte, 0xC4, is a Cyrillic letter, which the
    // Russian row expects before the Latin z.
    EXPECT_EQ(VQTextCompare("\xC4pple", "zebra") < 0, c.appleBeforeZebra);
    // In 1251, 0xB8 is a small letter whose capital is 0xA8. In 1252 it is a cedilla, which has no
    // capital and comes back unchanged.
    EXPECT_EQ(VQToUpper(0xB8), c.upperOfB8);
}

INSTANTIATE_TEST_SUITE_P(Table, StartupLanguage,
                         ::testing::Values(LanguageCase{"", 2057, 1252, "UK", true, 0xB8},
                                           LanguageCase{"SW", 1053, 1252, "SW", false, 0xB8},
                                           LanguageCase{"rus", 1049, 1251, "RU", true, 0xA8}),
                         [](const ::testing::TestParamInfo<LanguageCase>& info) {
                             // gtest does not accept an empty name, so the row without a country
                             // is called "none".
                             return std::string(*info.param.country ? info.param.country : "none");
                         });

struct DepthCase {
    int bitsPerPixel;
    int planes;
    bool warns;
};

class ColourDepth : public TitleStartup, public ::testing::WithParamInterface<DepthCase> {};

TEST_P(ColourDepth, WarnsOnlyBelow256ColoursAndAboveTwo) {
    // The current settings are read first, so that only the depth differs from what the other
    // tests run with.
    win::DisplaySettings display = win::GetDisplaySettings();
    display.bitsPerPixel = GetParam().bitsPerPixel;
    display.planes = GetParam().planes;
    win::SetDisplaySettings(display);
    VQCTitleApplication app(VQSetUpLibraries);
    VQCStartupInfo info = Info();
    // Ignoring the warning lets start-up go on, so Init must return 1 in each row, warned or not.
    AnswerNextBox(win::IDIGNORE);
    ASSERT_EQ(app.Init(info), 1);
    std::size_t warnings = 0;
    // The boxes are counted, not just looked for, so a warning shown twice fails as well.
    for (const auto& box : Boxes())
        if (box.text.find("less than 256 colours") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, GetParam().warns ? 1u : 0u);
}

// 4 bits in 1 plane and 1 bit in 4 planes both make 16 colours and must warn. 1 bit in 1 plane
// makes two colours and must not, although it is the lowest depth of all.
INSTANTIATE_TEST_SUITE_P(Table, ColourDepth,
                         ::testing::Values(DepthCase{4, 1, true}, DepthCase{1, 4, true}, DepthCase{8, 1, false},
                                           DepthCase{16, 1, false}, DepthCase{24, 1, false},
                                           DepthCase{32, 1, false}, DepthCase{1, 1, false}),
                         [](const ::testing::TestParamInfo<DepthCase>& info) {
                             // Both numbers go into the name because names must be unique: with
                             // the bits alone, the rows 1 by 4 and 1 by 1 would clash.
                             return std::to_string(info.param.bitsPerPixel) + "bits" +
                                    std::to_string(info.param.planes) + "planes";
                         });

}  // namespace
