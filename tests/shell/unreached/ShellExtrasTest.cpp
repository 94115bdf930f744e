/*
 * Tests a set of small shell helpers: file writing and deletion, path splitting, case conversion,
 * timed waits, window centring, an ini setting and file finder accessors. File tests work on drive
 * C:, which is the test's own folder, so results can also be checked from the host side. The wait
 * tests use a fixture with one plain window. They post messages to it before the call, measure the
 * time with GetTickCount and then look at what is left in the queue.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "UnreachedFixture.h"
#include "foundation/VQCSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "platform/files/Profile.h"
#include "shell/VQShellExtras.h"

namespace {

using ShellExtrasTest = UnreachedFixture;

// Reads the bytes from the host file system and not through the win:: layer, so a mistake in that
// layer cannot hide itself. A file that cannot be opened gives an empty string.
std::string ReadHost(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST_F(ShellExtrasTest, WritesThroughBothWritersAndDeletes) {
    win::HFILE file = win::_lcreat("C:\\OUT.DAT", 0);
    ASSERT_NE(file, win::HFILE_ERROR);
    EXPECT_EQ(VQWriteFile(file, "hello ", 6), 6);
    EXPECT_EQ(VQWriteFileSmall(file, "world", 5), 5);
    // A null buffer and a negative length are refused with -1. The content check below also proves
    // that neither call added bytes.
    EXPECT_EQ(VQWriteFile(file, nullptr, 4), -1);
    EXPECT_EQ(VQWriteFile(file, "x", -1), -1);
    // The file is closed before it is read from the host side, so the read does not depend on the
    // handle's state.
    win::_lclose(file);
    EXPECT_EQ(ReadHost(HomeDir() + "/OUT.DAT"), "hello world");
    EXPECT_EQ(VQWriteFile(win::HFILE_ERROR, "x", 1), -1);

    EXPECT_EQ(VQDeleteFile("C:\\OUT.DAT"), 1);
    EXPECT_FALSE(std::filesystem::exists(HomeDir() + "/OUT.DAT"));
    // The file is already gone, so a second delete reports 0, as does a null path.
    EXPECT_EQ(VQDeleteFile("C:\\OUT.DAT"), 0);
    EXPECT_EQ(VQDeleteFile(nullptr), 0);
}

// The four pieces joined together give the path again: the drive keeps its colon, the folder its
// backslashes and the extension its dot. In \A.B\C the dot belongs to the folder, so the extension
// is empty. D:README.TXT has a drive but no folder.
TEST_F(ShellExtrasTest, PathPieces) {
    struct Case {
        const char* path;
        const char* drive;
        const char* dir;
        const char* name;
        const char* ext;
    };
    const Case cases[] = {
        {"C:\\QUIZ\\DATA\\MAP.BMP", "C:", "\\QUIZ\\DATA\\", "MAP", ".BMP"},
        {"MAP", "", "", "MAP", ""},
        {"D:README.TXT", "D:", "", "README", ".TXT"},
        {"\\A.B\\C", "", "\\A.B\\", "C", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        VQCString drive, dir, name, ext;
        VQGetPathDrive(c.path, drive);
        VQGetPathDir(c.path, dir);
        VQGetPathName(c.path, name);
        VQGetPathExt(c.path, ext);
        // GetText may give null for an empty piece, and EXPECT_STREQ treats null and "" as
        // different, so null is turned into "" first.
        EXPECT_STREQ(drive.GetText() ? drive.GetText() : "", c.drive) << c.path;
        EXPECT_STREQ(dir.GetText() ? dir.GetText() : "", c.dir) << c.path;
        EXPECT_STREQ(name.GetText() ? name.GetText() : "", c.name) << c.path;
        EXPECT_STREQ(ext.GetText() ? ext.GetText() : "", c.ext) << c.path;
    }
}

// The count is capped at two, so the z in the third place stays small even with a count of 3.
// Bytes above 0x7F follow Windows code page 1252: 0xE9 and 0xC9 are a pair, the signs 0xF7 and
// 0xD7 have no case, and 0xFF pairs with 0x9F, so a fixed distance of 0x20 would be wrong there.
TEST_F(ShellExtrasTest, CaseConversionTouchesAtMostTwoCharacters) {
    struct Case {
        const char* in;
        int count;
        const char* upper;
        const char* lower;
    };
    const Case cases[] = {
        {"abc", 1, "Abc", "abc"},
        {"abc", 2, "ABc", "abc"},
        {"ABC", 2, "ABC", "abC"},
        {"a", 2, "A", "a"},
        {"\xE9\xF7z", 3, "\xC9\xF7z", "\xE9\xF7z"},
        {"\xC9\xD7Z", 2, "\xC9\xD7Z", "\xE9\xD7Z"},
        {"\xFF\x9A", 2, "\x9F\x8A", "\xFF\x9A"},
        {"xy", 0, "xy", "xy"},
    };
    for (const Case& c : cases) {
        std::string up = c.in, low = c.in;
        VQUpperChars(up.data(), c.count);
        VQLowerChars(low.data(), c.count);
        EXPECT_EQ(up, c.upper) << c.in << " " << c.count;
        EXPECT_EQ(low, c.lower) << c.in << " " << c.count;
    }
    // Nothing is compared here; the test passes if the call returns.
    VQUpperChars(nullptr, 2);
}

win::LRESULT PlainProc(win::HWND h, win::UINT m, win::WPARAM w, win::LPARAM l) { return win::DefWindowProcA(h, m, w, l); }

// Gives each wait test a window of its own as the target for posted messages. PlainProc leaves
// them to the default handling, so the window adds no effects.
class WaitTest : public UnreachedFixture {
protected:
    void SetUp() override {
        UnreachedFixture::SetUp();
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = &PlainProc;
        wc.lpszClassName = "WaitPlain";
        ASSERT_NE(win::RegisterClassA(&wc), 0);
        window = win::CreateWindowA("WaitPlain", "", 0, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }
    win::HWND window = nullptr;
};

TEST_F(WaitTest, PlainWaitRunsItsTimeAndEmptiesTheQueue) {
    win::PostMessageA(window, win::WM_LBUTTONDOWN, 0, 0);
    const win::DWORD start = win::GetTickCount();
    VQWaitDispatching(200);
    // Tick counts are unsigned, so the difference stays right even if the counter wraps during the
    // wait.
    EXPECT_GE(win::GetTickCount() - start, 200u);
    win::MSG msg{};
    EXPECT_FALSE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
}

// A mouse move is posted ahead of each ending message and must not end the wait itself. With only
// a mouse move in the queue the wait runs its full 300 ms and returns 0.
TEST_F(WaitTest, InterruptibleWaitEndsEarly) {
    const win::UINT enders[] = {win::WM_LBUTTONDOWN, win::WM_RBUTTONDOWN, win::WM_MBUTTONDOWN, win::WM_ACTIVATEAPP};
    for (win::UINT ender : enders) {
        win::PostMessageA(window, win::WM_MOUSEMOVE, 0, 0);
        win::PostMessageA(window, ender, 0, 0);
        const win::DWORD start = win::GetTickCount();
        EXPECT_EQ(VQWaitInterruptible(5000), 1) << ender;
        EXPECT_LT(win::GetTickCount() - start, 5000u) << ender;
    }
    win::PostMessageA(window, win::WM_MOUSEMOVE, 0, 0);
    const win::DWORD start = win::GetTickCount();
    EXPECT_EQ(VQWaitInterruptible(300), 0);
    EXPECT_GE(win::GetTickCount() - start, 300u);
}

// Two waits run one after the other on a single quit request. The second can end early only if the
// first left the request in the queue, and the final peek shows that the second left it too.
TEST_F(WaitTest, QuitEndsTheWaitAndStaysQueued) {
    win::PostQuitMessage(5);
    const win::DWORD start = win::GetTickCount();
    EXPECT_EQ(VQWaitInterruptible(5000), 1);
    VQWaitDispatching(5000);
    EXPECT_LT(win::GetTickCount() - start, 5000u);
    win::MSG msg{};
    ASSERT_TRUE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_QUIT);
}

// WM_USER is posted first, so the loop has to pick the two wave messages from behind it. It
// returns how many it handled and leaves WM_USER for the normal message loop.
TEST_F(WaitTest, WaveDoneLoopLeavesOtherMessages) {
    win::PostMessageA(window, win::WM_USER, 0, 0);
    win::PostMessageA(window, win::MM_WOM_DONE, 0, 0);
    win::PostMessageA(window, win::MM_WOM_DONE, 0, 0);
    EXPECT_EQ(VQDispatchWaveDone(), 2);
    EXPECT_EQ(VQDispatchWaveDone(), 0);
    win::MSG msg{};
    ASSERT_TRUE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_USER);
}

TEST_F(WaitTest, CentresOnARectangle) {
    win::MoveWindow(window, 5, 5, 200, 120, 0);
    // The target is 400 by 300 with its centre at (400, 250). A window of 200 by 120 therefore
    // goes to left 400 - 100 = 300 and top 250 - 60 = 190, with its size unchanged.
    const win::RECT target{200, 100, 600, 400};
    ASSERT_EQ(VQCentreWindowOnRect(window, target), 1);
    win::RECT r{};
    win::GetWindowRect(window, &r);
    EXPECT_EQ(r.left, 300);
    EXPECT_EQ(r.top, 190);
    EXPECT_EQ(r.right - r.left, 200);
    EXPECT_EQ(r.bottom - r.top, 120);
    EXPECT_EQ(VQCentreWindowOnRect(nullptr, target), 0);
}

TEST_F(ShellExtrasTest, MemoryLoggingKey) {
    EXPECT_EQ(VQGetMemoryLogging(), 0);
    VQCString ini;
    VQGetIniFilePath(ini);
    ASSERT_TRUE(win::WritePrivateProfileStringA("Memory", "Logging", "3", ini));
    // The same key in another section carries a different value, so reading the wrong section
    // would give 9.
    ASSERT_TRUE(win::WritePrivateProfileStringA("Directory", "Logging", "9", ini));
    EXPECT_EQ(VQGetMemoryLogging(), 3);
}

TEST_F(ShellExtrasTest, FinderAccessors) {
    WriteHomeFile("F/ONE.TXT", "1");
    WriteHomeFile("F/TWO.TXT", "22");
    WriteHomeFile("F/SKIP.BMP", "333");
    // The pattern leaves out SKIP.BMP. The files hold one and two bytes, which lets the sizes tell
    // them apart.
    VQCFileFinder finder("C:\\F\\*.TXT", 0);
    EXPECT_EQ(VQFinderCount(finder), 2);
    ASSERT_TRUE(finder.First());
    EXPECT_STREQ(VQFinderName(finder), "ONE.TXT");
    EXPECT_EQ(VQFinderSize(finder), 1);
    EXPECT_EQ(VQFinderAttributes(finder) & win::FILE_ATTRIBUTE_DIRECTORY, 0u);
    ASSERT_TRUE(finder.Next());
    EXPECT_STREQ(VQFinderName(finder), "TWO.TXT");
    EXPECT_EQ(VQFinderSize(finder), 2);
    EXPECT_EQ(VQFinderCount(finder), 2);  // counting leaves the search where it was
    EXPECT_FALSE(finder.Next());
    VQCFileFinder none("C:\\F\\*.WAV", 0);
    EXPECT_EQ(VQFinderCount(none), 0);
}

TEST_F(ShellExtrasTest, ServicesThisSystemLacksAnswerFailure) {
    EXPECT_EQ(VQSetWallpaper("C:\\PIC.BMP"), 0);
    EXPECT_EQ(VQSendIMEMessage(nullptr), 0);
}

}  // namespace
