// The headless host driving the real message queue: scripted input reaching windows, the
// clock jumping to timer deadlines, and the end of a run.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/HostSettings.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/core/WindowManager.h"
#include "platform/files/Clipboard.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Screenshot.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/host/headless/HeadlessScript.h"
#include "support/HeadlessTest.h"

namespace {

using qz32test::HeadlessTest;

std::vector<win::MSG> g_seen;

win::LRESULT RecordingProc(win::HWND hwnd, win::UINT msg, win::WPARAM wParam, win::LPARAM lParam) {
    g_seen.push_back(win::MSG{hwnd, msg, wParam, lParam, 0, {}});
    // The exit code 5 marks a quit that came from the window's own destruction, which the tests of
    // the script's end tell apart from one posted by the host.
    if (msg == win::WM_DESTROY) win::PostQuitMessage(5);
    return win::DefWindowProcA(hwnd, msg, wParam, lParam);
}

class HeadlessInput : public HeadlessTest {
protected:
    win::HWND window = nullptr;

    void SetUp() override {
        // The base fixture comes first, since creating the window already relies on the platform
        // state it prepares.
        HeadlessTest::SetUp();
        g_seen.clear();
        win::WNDCLASSA wc;
        wc.lpfnWndProc = RecordingProc;
        wc.lpszClassName = "HeadlessInputTest";
        wc.hInstance = nullptr;
        ASSERT_NE(win::RegisterClassA(&wc), 0);
        // A popup has no frame: its client area starts at the window's corner.
        window = win::CreateWindowExA(0, "HeadlessInputTest", "t", win::WS_POPUP | win::WS_VISIBLE, 100, 50, 200, 100,
                                      nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
    }

    // Runs the loop until a message of `until` is dispatched or the queue quits.
    std::vector<win::MSG> RunUntil(win::UINT until) {
        std::vector<win::MSG> got;
        win::MSG msg;
        // GetMessageA returns 0 for WM_QUIT, so the quit itself is not in the result. Messages
        // sent straight to the window procedure bypass the queue and are missing as well.
        while (win::GetMessageA(&msg, nullptr, 0, 0) > 0) {
            got.push_back(msg);
            // Turns key presses into WM_CHAR messages, which arrive in later rounds of the loop.
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
            if (msg.message == until) break;
        }
        return got;
    }

    // Returns the first match, or null if there is none. The pointer leads into the caller's
    // vector, which must outlive it and stay unchanged.
    static const win::MSG* Find(const std::vector<win::MSG>& msgs, win::UINT code) {
        for (const auto& m : msgs) {
            if (m.message == code) return &m;
        }
        return nullptr;
    }
};

TEST_F(HeadlessInput, ClockJumpsToTheNextTimer) {
    const win::DWORD start = win::GetTickCount();
    ASSERT_NE(win::SetTimer(window, 7, 250, nullptr), 0u);
    win::MSG msg;
    // The filter passes over other messages, such as the window's first paint. No real time goes
    // by, so the elapsed time can be checked exactly.
    ASSERT_GT(win::GetMessageA(&msg, nullptr, win::WM_TIMER, win::WM_TIMER), 0);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(win::GetTickCount() - start, 250u);
}

TEST_F(HeadlessInput, ClickArrivesInClientCoordinatesAfterTheWait) {
    const win::DWORD start = win::GetTickCount();
    Script("wait 300\nclick 10 20\n");
    const auto got = RunUntil(win::WM_LBUTTONUP);
    const win::MSG* down = Find(got, win::WM_LBUTTONDOWN);
    ASSERT_NE(down, nullptr);
    EXPECT_EQ(down->hwnd, window);
    // Script coordinates count from the window's client area. Read as screen positions, 10 20
    // would arrive as -90 -30, because the window stands at 100, 50.
    EXPECT_EQ(win::GET_X_LPARAM(down->lParam), 10);
    EXPECT_EQ(win::GET_Y_LPARAM(down->lParam), 20);
    EXPECT_EQ(down->time - start, 300u);
    ASSERT_NE(Find(got, win::WM_LBUTTONUP), nullptr);
}

TEST_F(HeadlessInput, KeysAndTextBecomeKeyAndCharacterMessages) {
    // Keyboard messages go to the window with the focus.
    win::SetFocus(window);
    // The key line gives a press, its character and a release; without Shift the character is a
    // lower-case 'a'. The type line gives characters alone, and the two UTF-8 bytes of e acute
    // arrive as the single code page byte E9.
    Script("key 0x41\ntype h\xC3\xA9\n");
    std::vector<win::MSG> got = RunUntil(win::WM_KEYUP);
    const auto rest = RunUntil(0xFFFF);  // until nothing is left: the queue quits
    got.insert(got.end(), rest.begin(), rest.end());
    std::vector<std::pair<win::UINT, win::WPARAM>> keys;
    for (const auto& m : got) {
        if (m.message == win::WM_KEYDOWN || m.message == win::WM_KEYUP || m.message == win::WM_CHAR) {
            keys.emplace_back(m.message, m.wParam);
        }
    }
    const std::vector<std::pair<win::UINT, win::WPARAM>> expected = {
        {win::WM_KEYDOWN, 0x41}, {win::WM_CHAR, 'a'}, {win::WM_KEYUP, 0x41}, {win::WM_CHAR, 'h'}, {win::WM_CHAR, 0xE9}};
    EXPECT_EQ(keys, expected);
}

TEST_F(HeadlessInput, AHeldKeyIsDownForTheKeysBetweenKeydownAndKeyup) {
    win::SetFocus(window);
    Script("keydown 0x10\nkey 0x25\nkeyup 0x10\nkey 0x25\n");
    std::vector<bool> shiftHeld;  // at each Left
    win::MSG msg;
    // The key state has to be read between fetching the Left press and fetching the next message,
    // since it follows the messages taken from the queue. The loop ends after the second Left, or
    // earlier if the queue quits.
    while (shiftHeld.size() < 2 && win::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.message == win::WM_KEYDOWN && msg.wParam == 0x25)
            shiftHeld.push_back((win::GetKeyState(0x10) & 0x8000) != 0);
        win::DispatchMessageA(&msg);
    }
    EXPECT_EQ(shiftHeld, (std::vector<bool>{true, false}));
}

TEST_F(HeadlessInput, SleepDeliversDueInputAndStillEndsOnTime) {
    // The first click is due at once and the second 50 ms into the sleep, so Sleep has to stop
    // there for the script and then go on to its own end at 100.
    Script("click 1 1\nwait 50\nclick 2 2\n");
    const win::DWORD start = win::GetTickCount();
    win::Sleep(100);
    EXPECT_EQ(win::GetTickCount() - start, 100u);
    EXPECT_TRUE(Host().ScriptDone());
    std::vector<int> xs;
    win::MSG msg;
    // Sleep dispatches nothing to the window, so both clicks are still queued in their order.
    while (win::PeekMessageA(&msg, nullptr, win::WM_LBUTTONDOWN, win::WM_LBUTTONDOWN, win::PM_REMOVE)) {
        xs.push_back(win::GET_X_LPARAM(msg.lParam));
    }
    EXPECT_EQ(xs, (std::vector<int>{1, 2}));
}

TEST_F(HeadlessInput, ScreenshotCommandWritesAPng) {
    const std::string path = HomeDir() + "/shot.png";
    // No wait separates the two lines, so a single Poll runs both. The failed second one is
    // reported with its line number and does not undo the first.
    Script("screenshot " + path + "\nscreenshot /nonexistent/qz32/dir/shot.png\n");
    testing::internal::CaptureStderr();
    Host().Poll();
    const std::string err = testing::internal::GetCapturedStderr();
    std::FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // These eight bytes are the signature that opens every PNG file.
    EXPECT_EQ(std::memcmp(sig, "\x89PNG\r\n\x1a\n", 8), 0);
    EXPECT_NE(err.find("line 2: cannot save the screenshot"), std::string::npos) << err;
}

TEST_F(HeadlessInput, CommandLinesPostToTheMainWindowAndClipboardLinesSaveThePicture) {
    // A 2 by 1 bottom-up DIB of indices 7 and 9 with a grey ramp for colours.
    std::vector<win::BYTE> dib(sizeof(win::BITMAPINFOHEADER) + 256 * 4 + 4);
    auto* header = reinterpret_cast<win::BITMAPINFOHEADER*>(dib.data());
    header->biSize = sizeof(win::BITMAPINFOHEADER);
    header->biWidth = 2;
    header->biHeight = 1;
    header->biPlanes = 1;
    header->biBitCount = 8;
    // Sets the three colour bytes of an entry to its index and leaves the reserved fourth at zero,
    // so index 9 must come back with a red value of 9.
    for (int i = 0; i < 256; ++i) std::memset(dib.data() + sizeof(win::BITMAPINFOHEADER) + i * 4, i, 3);
    // The last four bytes are the single row: two pixels and two bytes of padding, since DIB rows
    // are filled up to a multiple of four.
    dib[dib.size() - 4] = 7;
    dib[dib.size() - 3] = 9;
    win::HGLOBAL block = win::GlobalAlloc(win::GHND, dib.size());
    std::memcpy(win::GlobalLock(block), dib.data(), dib.size());
    win::GlobalUnlock(block);
    ASSERT_TRUE(win::OpenClipboard(window));
    // By the Win32 clipboard rules the system owns the block from here on, so the test does not
    // free it.
    win::SetClipboardData(win::CF_DIB, block);
    win::CloseClipboard();

    const std::string path = HomeDir() + "/clip.png";
    Script("command 1903\nclipboard " + path + "\n");
    const auto got = RunUntil(win::WM_COMMAND);
    const win::MSG* command = Find(got, win::WM_COMMAND);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->hwnd, window);
    EXPECT_EQ(command->wParam, 1903u);
    // Makes sure that the clipboard line behind the command has run before the file is read.
    Host().Poll();
    win::IndexedPicture picture;
    ASSERT_TRUE(win::ReadIndexedPng(path, &picture));
    EXPECT_EQ(picture.width, 2);
    EXPECT_EQ(picture.pixels, (std::vector<std::uint8_t>{7, 9}));
    EXPECT_EQ(picture.palette[9].peRed, 9);

    // Each line is wrong in its own way: no number, a number above the 65535 that a WM_COMMAND id
    // can hold, a word in place of a number, and no path.
    const auto bad = win::ParseHeadlessScript("command\ncommand 70000\ncommand x\nclipboard\n");
    EXPECT_EQ(bad.errors.size(), 4u);
}

TEST_F(HeadlessInput, AWindowWithoutACloseBoxIsNotClosedFromOutside) {
    // CS_NOCLOSE replaces the whole class style, so the window now has no way to be closed by the
    // user.
    win::SetClassLongA(window, win::GCL_STYLE, static_cast<win::LONG>(win::CS_NOCLOSE));
    // The click behind the close line gives the loop a certain end: once its release arrives, the
    // close has already been dealt with.
    Script("close\nclick 1 1\n");
    const auto got = RunUntil(win::WM_LBUTTONUP);
    EXPECT_EQ(Find(got, win::WM_SYSCOMMAND), nullptr);
    EXPECT_TRUE(win::IsWindow(window));
}

TEST_F(HeadlessInput, WaitingWithNothingLeftQuitsInsteadOfHanging) {
    testing::internal::CaptureStderr();
    win::MSG msg;
    int handled = 0;
    // With no script and no timer left, a wait could go on for ever; the host posts a quit
    // instead. The cap of 100 keeps the test finite if that quit does not come.
    while (handled < 100 && win::GetMessageA(&msg, nullptr, 0, 0) > 0) {  // the window's paint first
        win::DispatchMessageA(&msg);
        ++handled;
    }
    EXPECT_LT(handled, 100);
    // GetMessageA fills in the message even when it returns 0 for the quit.
    EXPECT_EQ(msg.message, win::WM_QUIT);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("posting WM_QUIT"), std::string::npos);
    EXPECT_EQ(Host().QuitsPosted(), 1);
}

// The loops a program runs: one that waits in GetMessageA, one that only polls with
// PeekMessageA (and never waits). Either ends once the script is done.
enum class Loop { Waits, OnlyPolls };

class ScriptEnd : public HeadlessInput, public testing::WithParamInterface<Loop> {};

TEST_P(ScriptEnd, EndOfTheScriptClosesTheMainWindow) {
    win::HeadlessHost::Options options;  // as the program runs it
    auto host = std::make_unique<win::HeadlessHost>(options);
    win::HeadlessHost& h = *host;
    // The new host replaces the fixture's, so the script is loaded through h rather than the
    // fixture's helper. Ownership moves to the platform; h stays valid as long as this host is
    // installed.
    win::SetHost(std::move(host));
    h.LoadScript("wait 100\nmove 5 5\n");
    // Taken after the switch, because the new host brings its own clock.
    const win::DWORD start = win::GetTickCount();
    win::MSG msg{};
    if (GetParam() == Loop::Waits) {
        while (win::GetMessageA(&msg, nullptr, 0, 0) > 0) win::DispatchMessageA(&msg);
    } else {
        // Nothing here waits, so time passes just because the host counts busy polls; that is how
        // the scripted 100 ms come to an end. The cap makes a missing quit fail the check below.
        for (long polls = 0; polls < 10000000; ++polls) {
            if (!win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) continue;
            // PeekMessageA returns true for WM_QUIT too, unlike GetMessageA, so the quit has to be
            // looked for.
            if (msg.message == win::WM_QUIT) break;
            win::DispatchMessageA(&msg);
        }
    }
    EXPECT_EQ(msg.message, win::WM_QUIT);
    EXPECT_EQ(msg.wParam, 5u) << "the window's own WM_DESTROY posted the quit";
    EXPECT_FALSE(win::IsWindow(window));
    EXPECT_TRUE(h.CloseSent());
    // The host sent a close and the window did the rest, so no quit of the host's own was needed.
    EXPECT_EQ(h.QuitsPosted(), 0);
    EXPECT_GE(win::GetTickCount() - start, 100u);
}

INSTANTIATE_TEST_SUITE_P(Loops, ScriptEnd, testing::Values(Loop::Waits, Loop::OnlyPolls),
                         [](const testing::TestParamInfo<Loop>& info) {
                             return info.param == Loop::Waits ? std::string("Waits") : std::string("OnlyPolls");
                         });

}  // namespace
