/*
 * Exercises the file layer that asks the user when an open fails, the orderly quit behind its
 * Abort answer, and small helpers for finding files, timing, units and dialogs. The fixture gives
 * the tests a C: and a D: drive and replaceable hooks, and records process endings instead of
 * carrying them out. Answers to message boxes are queued before the call that shows them, and the
 * boxes are counted afterwards. A failed open can therefore be followed from the first error
 * through retries, the disc locator or the drive chooser to its final error code.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/VQCDataSource.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQFoundationHooks.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/files/Volumes.h"
#include "platform/gdi/Display.h"
#include "shell/VQCApplication.h"
#include "shell/VQFileAccess.h"
#include "support/HeadlessTest.h"

namespace {

// An application whose exit step records that it ran (and what it saw).
class RecordingApp : public VQCApplication {
public:
    RecordingApp() : VQCApplication(1000) {}
    // Counts the call before running the callback, so a callback that quits again still finds this
    // exit counted.
    void Exit() override {
        ++exits;
        if (onExit) onExit();
    }
    int exits = 0;
    std::function<void()> onExit;
};

// Counts WM_CLOSE messages across window procedure calls. It is global because a window procedure
// has no test object to write to, and SetUp sets it back to 0.
int g_Closes = 0;
win::LRESULT CALLBACK_Main(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    if (msg == win::WM_CLOSE) {
        ++g_Closes;
        win::DestroyWindow(hwnd);
        return 0;
    }
    return win::DefWindowProcA(hwnd, msg, wp, lp);
}

// Hooks and quit state are global, so they are reset both before and after a test; otherwise one
// test's hooks or a finished quit would reach the next.
class FileAccessFixture : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        win::Volume c = HomeDrive();
        win::Volume d;
        d.letter = 'D';
        d.type = 5;
        d.root = HomeDir() + "/cd";
        d.label = "DISC";
        std::filesystem::create_directories(d.root);
        win::VolumeTable::Get().SetVolumes({c, d}, 'C');
        VQGetFoundationHooks() = VQFoundationHooks{};
        VQGetFileAccessHooks() = VQFileAccessHooks{};
        // Records the exit code and returns, which keeps the test process alive. Code after a quit
        // therefore still runs here, unlike in a real ending.
        VQGetFileAccessHooks().EndProcess = [this](int code) { endCodes.push_back(code); };
        // Installing follows the clearing of both hook tables, so the reset cannot wipe out
        // anything it sets.
        VQInstallFileAccessHooks();
        VQResetQuitState();
        VQSetMainStarted(1);
        g_Closes = 0;
    }
    void TearDown() override {
        VQGetFoundationHooks() = VQFoundationHooks{};
        VQGetFileAccessHooks() = VQFileAccessHooks{};
        VQResetQuitState();
        VQSetMainStarted(0);
        HeadlessTest::TearDown();
    }
    win::HWND MakeMainWindow() {
        win::WNDCLASSA wc;
        wc.lpfnWndProc = &CALLBACK_Main;
        wc.lpszClassName = "QuitTestMain";
        win::RegisterClassA(&wc);
        return win::CreateWindowExA(0, "QuitTestMain", "main", win::WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr,
                                    nullptr, nullptr, nullptr);
    }
    std::vector<int> endCodes;
};

}  // namespace

TEST_F(FileAccessFixture, MissingFileWithExistStyleShowsNothing) {
    std::int16_t error = 0;
    EXPECT_EQ(VQOpenFileRetry("C:\\NOPE.DAT", win::OF_EXIST, &error), win::HFILE_ERROR);
    EXPECT_EQ(error, 2);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FileAccessFixture, ExistingFileOpensWithoutBox) {
    WriteHomeFile("HERE.DAT", "abc");
    // Starts at 7 to show that a successful open stores 0 and does not just leave the variable
    // alone.
    std::int16_t error = 7;
    const win::HFILE h = VQOpenFileRetry("c:\\here.dat", win::OF_READ, &error);
    ASSERT_NE(h, win::HFILE_ERROR);
    EXPECT_EQ(error, 0);
    EXPECT_EQ(VQGetFileSize(h), 3);
    char buf[4] = {};
    win::DWORD err = 99;
    EXPECT_EQ(VQReadFile(h, buf, 2, &err), 2);
    EXPECT_EQ(err, 0u);
    // The first read moved the position to 2, so the file is rewound before all three bytes are
    // read.
    EXPECT_EQ(VQSeekFile(h, 0, 0), 0);
    EXPECT_EQ(VQReadBlock(h, buf, 3, nullptr), 3);
    EXPECT_EQ(std::string(buf, 3), "abc");
    // The position is now at the end of the three-byte file, so nothing is left to read.
    EXPECT_EQ(VQReadFileChecked(h, buf, 3, nullptr), 0);
    VQCloseFile(h);
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(FileAccessFixture, MissingFileOnRightDiscAsksAndRetries) {
    // Retry leads to a second failed open and a second, identical box; Ignore then gives up with
    // the error of the missing file.
    AnswerNextBox(win::IDRETRY);
    AnswerNextBox(win::IDIGNORE);
    std::int16_t error = 0;
    EXPECT_EQ(VQOpenFileRetry("C:\\GONE.DAT", win::OF_READ, &error), win::HFILE_ERROR);
    EXPECT_EQ(error, 2);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text.rfind("[1001]: Cannot find file 'C:\\GONE.DAT'.", 0), 0u) << Boxes()[0].text;
    EXPECT_EQ(Boxes()[0].type & win::MB_TYPEMASK, win::MB_ABORTRETRYIGNORE);
    EXPECT_EQ(Boxes()[1].text, Boxes()[0].text);
}

TEST_F(FileAccessFixture, WrongDiscGoesToTheDiscLocatorFirst) {
    int located = 0;
    // With the wrong disc reported, the locator runs before any box. It creates the file and
    // returns 1, so the next attempt succeeds without a question.
    VQGetFileAccessHooks().IsRightCD = [] { return std::int16_t{0}; };
    VQGetFileAccessHooks().LocateCD = [&]() -> std::int16_t {
        ++located;
        WriteHomeFile("cd/ON.DAT", "x");  // the right disc is in now
        return 1;
    };
    std::int16_t error = 0;
    const win::HFILE h = VQOpenFileRetry("D:\\ON.DAT", win::OF_READ, &error);
    EXPECT_NE(h, win::HFILE_ERROR);
    EXPECT_EQ(located, 1);
    EXPECT_TRUE(Boxes().empty());
    VQCloseFile(h);
}

TEST_F(FileAccessFixture, DriveNotReadyRetryRereadsTheLabel) {
    WriteHomeFile("cd/TRACK.DAT", "x");
    win::VolumeTable::Get().SetState('D', win::VolumeState::NotReady, 1);
    std::vector<char> labels;
    // Retry after a drive error must read the label again, since the disc may have been changed.
    // One retry gives one entry for D.
    VQGetFileAccessHooks().ReadVolumeLabel = [&](char drive) { labels.push_back(drive); };
    AnswerNextBox(win::IDRETRY);
    const win::HFILE h = VQOpenFileRetry("D:\\TRACK.DAT", win::OF_READ, nullptr);
    EXPECT_NE(h, win::HFILE_ERROR);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "[1075]: CD-ROM not ready.\n\nPlease check your CD-ROM drive.");
    EXPECT_EQ(labels, std::vector<char>{'D'});
    VQCloseFile(h);
}

TEST_F(FileAccessFixture, DriveStateIgnoreWithoutDriveShowsMissingFile) {
    win::VolumeTable::Get().SetState('D', win::VolumeState::DoorOpen, -1);
    int chooser = 0;
    // Ignoring the drive error brings up the drive chooser with mode 2. Its 0 means no drive was
    // chosen, so the missing-file box follows, and the second Ignore ends the open.
    VQGetFileAccessHooks().ChooseDrive = [&](std::int32_t mode) -> std::int16_t {
        EXPECT_EQ(mode, 2);
        ++chooser;
        return 0;
    };
    AnswerNextBox(win::IDIGNORE);
    AnswerNextBox(win::IDIGNORE);
    std::int16_t error = 0;
    EXPECT_EQ(VQOpenFileRetry("D:\\X.DAT", win::OF_READ, &error), win::HFILE_ERROR);
    // The drive error is what the caller gets, although the last box spoke of a missing file.
    EXPECT_EQ(error, 104);
    EXPECT_EQ(chooser, 1);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text.rfind("[1076]: The door of your CD-ROM drive is open.", 0), 0u);
    EXPECT_EQ(Boxes()[1].text.rfind("[1001]: ", 0), 0u);
}

TEST_F(FileAccessFixture, AbortYesRunsTheOrderlyExitAndEndsWithZero) {
    RecordingApp app;
    const win::HWND main = MakeMainWindow();
    ASSERT_NE(main, nullptr);
    VQGetFoundationHooks().MainWindow = [main] { return main; };
    app.onExit = [&] { EXPECT_EQ(g_Closes, 1); };  // the window closed before the exit step
    // Abort asks for confirmation, so it takes two answers. After Yes the order is window closed,
    // exit step, process end with 0. The recording hook returns, and the open then reports
    // failure.
    AnswerNextBox(win::IDABORT);
    AnswerNextBox(win::IDYES);
    std::int16_t error = 0;
    EXPECT_EQ(VQOpenFileRetry("C:\\GONE.DAT", win::OF_READ, &error), win::HFILE_ERROR);
    EXPECT_EQ(g_Closes, 1);
    EXPECT_EQ(app.exits, 1);
    EXPECT_EQ(endCodes, std::vector<int>{0});
}

TEST_F(FileAccessFixture, QuitReachedDuringShutdownEndsAtOnce) {
    RecordingApp app;
    bool endedInsideExit = false;
    app.onExit = [&] {
        // The inner quit must not start the exit step again. It records its ending at once, before
        // the outer quit reaches its own, which gives two zeros but one exit.
        VQQuit();  // for example a box answered Abort while the engine saves
        endedInsideExit = !endCodes.empty();
    };
    VQQuit();
    EXPECT_TRUE(endedInsideExit);
    EXPECT_EQ(app.exits, 1);
    EXPECT_EQ(endCodes, (std::vector<int>{0, 0}));
}

TEST_F(FileAccessFixture, AbortYesEndsTheRealProcessAfterTheExitStep) {
    // The threadsafe style runs the statement in a freshly started copy of the test program. With
    // no EndProcess hook that child really exits, and its code and error output are checked from
    // here.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            VQGetFileAccessHooks().EndProcess = nullptr;
            RecordingApp app;
            app.onExit = [] { std::fputs("exit step ran\n", stderr); };
            AnswerNextBox(win::IDABORT);
            AnswerNextBox(win::IDYES);
            ErrorBoxAbortRetryIgnore(1066, "A.BMP");
            std::fputs("not reached\n", stderr);
        },
        ::testing::ExitedWithCode(0), "exit step ran");
}

TEST_F(FileAccessFixture, DataSourceOpensThroughTheRetryingOpen) {
    // A single queued answer and a single box show that the data source's own open goes through
    // the same retrying path.
    AnswerNextBox(win::IDIGNORE);
    VQCDataSource missing("C:\\SOUND.WAV", VQCDataSource::kFile);
    EXPECT_EQ(missing.IsOpen(), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text.rfind("[1001]: ", 0), 0u);
}

TEST_F(FileAccessFixture, FinderAndExistence) {
    WriteHomeFile("PICS/A1.BMP", "1");
    WriteHomeFile("PICS/a2.bmp", "22");
    WriteHomeFile("PICS/B.GIF", "3");
    VQCFileFinder finder("C:\\PICS\\A*.BMP", 0);
    EXPECT_EQ(finder.m_Attributes, 33);
    EXPECT_EQ(finder.m_Handle, -1);  // the constructor starts no search
    std::vector<std::string> names;
    // First starts the search and Next continues it. The pattern ignores case, so A1.BMP and
    // a2.bmp match and B.GIF does not.
    for (bool found = finder.First(); found; found = finder.Next()) names.push_back(finder.GetFindData().name);
    EXPECT_EQ(names.size(), 2u);
    VQCFileFinder lazy("C:\\PICS\\B.GIF", 0);
    // No First was called, so asking for the time has to start the search itself.
    EXPECT_GT(lazy.GetWriteTime(), 0);
    EXPECT_EQ(VQFileExists("C:\\PICS\\b.gif"), 1);
    EXPECT_EQ(VQFileExists("C:\\PICS\\C.GIF"), 0);
    EXPECT_EQ(VQFileExists(nullptr), 0);
}

TEST_F(FileAccessFixture, DelayWaitsOnTheLayerClock) {
    const win::DWORD start = win::timeGetTime();
    // A delay of 0 must not move the clock at all, hence the exact comparison.
    VQDelay(0);
    EXPECT_EQ(win::timeGetTime(), start);
    VQDelay(40);
    EXPECT_GE(win::timeGetTime() - start, 40u);
    EXPECT_EQ(VQGetTickCount(), win::GetTickCount());
}

TEST_F(FileAccessFixture, TwipsToPixelsByResolution) {
    win::DisplaySettings settings = win::GetDisplaySettings();
    const win::DisplaySettings saved = settings;
    // 1440 twips are one inch, so the result is the pixels per inch in use. 96 and 120 dpi are
    // both treated as 72, while 144 counts in full.
    const std::pair<int, int> cases[] = {{96, 72}, {120, 72}, {144, 144}, {72, 72}};
    for (auto [dpi, pixels] : cases) {
        settings.logPixelsY = dpi;
        win::SetDisplaySettings(settings);
        EXPECT_EQ(VQTwipsToPixels(1440, nullptr), pixels) << dpi;
    }
    // The display settings are global, so they are restored before the remaining checks. At 72 per
    // inch, 20 twips make 20 * 72 / 1440 = 1 pixel.
    win::SetDisplaySettings(saved);
    EXPECT_EQ(VQTwipsToPixels(20, nullptr), 1);
    win::HDC dc = VQGetScreenDC();
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(VQTwipsToPixels(2880, dc), 144);
    EXPECT_EQ(VQReleaseScreenDC(dc), 1);
}

TEST_F(FileAccessFixture, NearestColourWithoutEngineKeepsTheColour) {
    // The output starts with a different colour, so both the copy and the default for a null input
    // show as changes.
    VQCColour out(1, 1, 1);
    VQCColour in(10, 20, 30);
    VQNearestColour(out, nullptr, &in);
    EXPECT_EQ(out, in);
    VQNearestColour(out, nullptr, nullptr);
    EXPECT_EQ(out, VQCColour());
}

TEST_F(FileAccessFixture, SplitDriveDir) {
    VQCString out;
    VQSplitDriveDir("C:\\DIR\\SUB\\NAME.EXT", out);
    // The folder part keeps its last backslash, so a name can be appended directly. A bare name
    // has no such part and gives an empty string.
    EXPECT_STREQ(out.GetText(), "C:\\DIR\\SUB\\");
    VQSplitDriveDir("NAME.EXT", out);
    EXPECT_EQ(out.GetLength(), 0);
}

TEST_F(FileAccessFixture, DialogFilterListForm) {
    // Both | and ; become zero bytes, and one more closes the list. The lengths are given because
    // of the zeros inside: 8 + 1 + 5 + 1 + 1 = 16. An empty filter still yields two zeros.
    EXPECT_EQ(VQMakeDialogFilter("Programs|*.exe|"), std::string("Programs\0*.exe\0\0", 16));
    EXPECT_EQ(VQMakeDialogFilter("A;*.a;B;*.b;"), std::string("A\0*.a\0B\0*.b\0\0", 13));
    EXPECT_EQ(VQMakeDialogFilter(""), std::string(2, '\0'));
}

TEST_F(FileAccessFixture, ChooseFileKeepsBoundsBothWays) {
    std::string seen;
    VQGetFileAccessHooks().OpenFileDialog = [&](VQOpenFileRequest& r) {
        seen.assign(r.file);
        EXPECT_EQ(r.flags, kVQOfnHideReadOnly);
        EXPECT_EQ(r.filterIndex, 1u);
        EXPECT_STREQ(r.title, "Locate");
        std::memset(r.file, 'x', sizeof r.file);  // a dialog that fills the whole buffer
        return 1;
    };
    // The 700 characters reach the dialog cut to 511, leaving room for a terminator. On the way
    // back a buffer filled without one must also stop at 511.
    VQCString path(std::string(700, 'p').c_str());
    EXPECT_EQ(VQChooseFileToOpen(path, "C:\\", "Locate", "Programs|*.exe|"), 1);
    EXPECT_EQ(seen.size(), 511u);
    EXPECT_EQ(path.GetLength(), 511);

    // A dialog that returns 0 leaves the caller's path as it was.
    VQGetFileAccessHooks().OpenFileDialog = [](VQOpenFileRequest&) { return 0; };
    VQCString kept("C:\\OLD.EXE");
    EXPECT_EQ(VQChooseFileToOpen(kept, nullptr, "Locate", "P|*.exe|"), 0);
    EXPECT_STREQ(kept.GetText(), "C:\\OLD.EXE");
}
