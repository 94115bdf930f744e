// Cursors (resources, system cursors, show count, the host's picture) and the caret (hide
// count, drawn over the screen in presented frames only, blinking on the clock).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GdiFixture.h"
#include "platform/core/Clock.h"
#include "platform/core/WindowManager.h"
#include "platform/gdi/Caret.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Screenshot.h"
#include "platform/resources/Module.h"

namespace gditest {
namespace {

using namespace win;

class Cursors : public GdiTest {};

// Resources 4000 to 4013 must be present without a gap, and 4014, one past the end, must give
// null. Both a missing and an added cursor therefore fail here.
TEST_F(Cursors, EveryNamedCursorResourceLoadsOnceWithItsHotSpotInside) {
    for (int id = 4000; id <= 4013; ++id) {
        HCURSOR c = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id));
        ASSERT_NE(c, nullptr) << id;
        // Asking again must give the same handle, so code may compare handles to tell which cursor
        // is set, as the SetCursor test does.
        EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id)), c) << "one handle per resource";
        CursorPicture p;
        ASSERT_TRUE(GetCursorPicture(c, &p));
        EXPECT_EQ(p.width, 32);
        EXPECT_EQ(p.height, 32);
        // The hot spot is an offset into the picture, so the largest valid value is 31 on either
        // axis.
        EXPECT_LT(p.hotX, p.width);
        EXPECT_LT(p.hotY, p.height);
        // The top byte of a pixel is its alpha. Counting the nonzero ones makes a picture that
        // decoded to nothing but transparency fail, even though its size is right.
        int opaque = 0;
        for (auto px : p.pixels) opaque += (px >> 24) != 0;
        EXPECT_GT(opaque, 20) << id;
    }
    EXPECT_EQ(LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(4014)), nullptr);
    HCURSOR wait = LoadCursorA(nullptr, IDC_WAIT);
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    ASSERT_NE(wait, nullptr);
    ASSERT_NE(arrow, nullptr);
    EXPECT_NE(wait, arrow);
}

TEST_F(Cursors, SetCursorAnswersThePreviousAndTheShowCountHidesIt) {
    HCURSOR a = LoadCursorA(nullptr, IDC_ARROW);
    HCURSOR w = LoadCursorA(nullptr, IDC_WAIT);
    EXPECT_EQ(SetCursor(a), nullptr);
    EXPECT_EQ(SetCursor(w), a);
    EXPECT_EQ(GetCursor(), w);
    EXPECT_TRUE(IsCursorShowing());
    // The count starts at 0 and the cursor shows while it is 0 or more. Two hides take it to -2,
    // so one show only reaches -1 and the cursor stays hidden until the second brings it back to
    // 0.
    EXPECT_EQ(ShowCursor(FALSE), -1);
    EXPECT_FALSE(IsCursorShowing());
    EXPECT_EQ(ShowCursor(FALSE), -2);
    EXPECT_EQ(ShowCursor(TRUE), -1);
    EXPECT_FALSE(IsCursorShowing());
    EXPECT_EQ(ShowCursor(TRUE), 0);
    EXPECT_TRUE(IsCursorShowing());
    // The address of a local is a non-null value that no load returned. The call still answers the
    // current cursor, just as a successful one would, so only GetCursor can show that nothing
    // changed.
    EXPECT_EQ(SetCursor(reinterpret_cast<HCURSOR>(&a)), w) << "a bad handle changes nothing";
    EXPECT_EQ(GetCursor(), w);
    // A null cursor hides the picture on its own: the show count is back at 0 here, yet
    // IsCursorShowing must answer false.
    SetCursor(nullptr);
    EXPECT_FALSE(IsCursorShowing());
}

TEST_F(Cursors, CursorPositionFollowsSetCursorPos) {
    SetCursorPos(123, 45);
    POINT p;
    ASSERT_TRUE(GetCursorPos(&p));
    EXPECT_EQ(p.x, 123);
    EXPECT_EQ(p.y, 45);
    // Positions are clamped to the screen axis by axis: -5 becomes 0 and 100000 becomes the last
    // row, ScreenHeight() - 1.
    SetCursorPos(-5, 100000);
    GetCursorPos(&p);
    EXPECT_EQ(p.x, 0);
    EXPECT_EQ(p.y, ScreenHeight() - 1);
}

struct BadCursor {
    const char* name;
    const char* text;
};

class CursorText : public GdiTest, public ::testing::WithParamInterface<BadCursor> {};

TEST_P(CursorText, MalformedTextIsRefusedWithAReason) {
    CursorPicture p;
    std::string error;
    const char* t = GetParam().text;
    // The length is passed separately and leaves out the terminating zero. Only the refusal and a
    // non-empty reason are checked, so the wording of errors can change freely.
    EXPECT_FALSE(ParseCursorText(t, std::strlen(t), &p, &error));
    EXPECT_FALSE(error.empty());
}

// HotSpotOutside uses x 2 in a picture 2 wide, where 0 and 1 are the valid columns. ShortRow gives
// 2 of the 3 pixels in its second row. The name becomes part of the test's name, so it must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Bad, CursorText,
    ::testing::Values(BadCursor{"NoSize", "hotspot 0 0\n..\n"}, BadCursor{"TooBig", "size 65 1\nhotspot 0 0\n"},
                      BadCursor{"ShortRow", "size 3 2\nhotspot 0 0\n...\n..\n"},
                      BadCursor{"MissingRow", "size 2 2\nhotspot 0 0\n..\n"},
                      BadCursor{"BadPixel", "size 2 1\nhotspot 0 0\n.x\n"},
                      BadCursor{"HotSpotOutside", "size 2 1\nhotspot 2 0\n..\n"},
                      BadCursor{"RowsBeforeSize", "..\nsize 2 1\nhotspot 0 0\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Cursors, WellFormedTextGivesItsPixels) {
    // A hash opens a comment before the size line but is a black pixel within the rows; 'o' is
    // white and '.' is transparent. Pixels run row by row, so index 5 is row 1, column 2: 1 * 3 +
    // 2.
    const char* t = "# a test\nsize 3 2\nhotspot 1 1\n#o.\n.o#\n";
    CursorPicture p;
    std::string error;
    ASSERT_TRUE(ParseCursorText(t, std::strlen(t), &p, &error)) << error;
    EXPECT_EQ(p.pixels[0], 0xFF000000u);
    EXPECT_EQ(p.pixels[1], 0xFFFFFFFFu);
    EXPECT_EQ(p.pixels[2], 0u);
    EXPECT_EQ(p.pixels[5], 0xFF000000u);
}

class Caret : public GdiTest {};

TEST_F(Caret, HideCountStartsAtOneAndShowNeverGoesBelowZero) {
    HWND w = MakeWindow(10, 10, 100, 40);
    HWND other = MakeWindow(200, 10, 50, 40);
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 14));
    // A new caret is hidden once already, so it takes one ShowCaret before it can be seen.
    EXPECT_EQ(GetCaretInfo().hideCount, 1);
    // Only the window that owns the caret may show it. The refused call must leave the count at 1,
    // or the next ShowCaret would not bring it to 0.
    EXPECT_FALSE(ShowCaret(other));
    EXPECT_TRUE(ShowCaret(w));
    EXPECT_EQ(GetCaretInfo().hideCount, 0);
    // Showing a visible caret succeeds without banking a credit: the count stays 0, so a single
    // later hide is enough to hide it.
    EXPECT_TRUE(ShowCaret(w));
    EXPECT_EQ(GetCaretInfo().hideCount, 0);
    EXPECT_TRUE(HideCaret(w));
    EXPECT_TRUE(HideCaret(nullptr));  // null means the caret's window
    EXPECT_EQ(GetCaretInfo().hideCount, 2);
    ShowCaret(w);
    EXPECT_EQ(GetCaretInfo().hideCount, 1);
    ShowCaret(w);
    EXPECT_EQ(GetCaretInfo().hideCount, 0);
    EXPECT_TRUE(DestroyCaret());
    EXPECT_FALSE(DestroyCaret());
    EXPECT_FALSE(ShowCaret(w));
    EXPECT_FALSE(CreateCaret(nullptr, nullptr, 2, 10));
    DestroyWindow(other);
    DestroyWindow(w);
}

TEST_F(Caret, DrawnInPresentedFramesButNeverIntoTheScreen) {
    FillScreen(0);
    HWND w = MakeWindow(20, 30, 100, 40);
    CreateCaret(w, nullptr, 2, 10);
    SetCaretPos(5, 6);
    ShowCaret(w);
    PresentScreen();
    const auto& frame = Host().LastFrame();
    ASSERT_EQ(frame.width, ScreenWidth());
    // The caret position is relative to the window's client area: window (20, 30) plus caret (5,
    // 6) gives screen (25, 36). With width 2 it covers columns 25 and 26, so 27 keeps the
    // background.
    EXPECT_EQ(frame.pixels[(36) * frame.width + 25], 255);  // inverted black
    EXPECT_EQ(frame.pixels[(36) * frame.width + 27], 0);
    EXPECT_EQ(ScreenPixel(25, 36), 0);
    EXPECT_EQ(CaptureScreen().pixels[36 * ScreenWidth() + 25], 0);
    CaretInfo info = GetCaretInfo();
    EXPECT_EQ(info.screenRect.left, 25);
    EXPECT_EQ(info.screenRect.top, 36);
    EXPECT_EQ(info.screenRect.right, 27);
    EXPECT_EQ(info.screenRect.bottom, 46);
    // Half a blink later it is off, and the host is shown that.
    AdvanceClock(GetCaretBlinkTime());
    // The blink state follows the clock by itself; no message is pumped and no frame presented
    // before this check.
    EXPECT_FALSE(GetCaretInfo().blinkOn);
    PresentScreen();
    EXPECT_EQ(Host().LastFrame().pixels[36 * frame.width + 25], 0);
    AdvanceClock(GetCaretBlinkTime());
    EXPECT_TRUE(GetCaretInfo().blinkOn);
    // Destroying its window takes the caret away.
    DestroyWindow(w);
    EXPECT_FALSE(GetCaretInfo().exists);
    EXPECT_FALSE(ShowCaret(w));
}

TEST_F(Caret, AScriptPlayedWhileItBlinksEndsAfterItsLastWait) {
    HWND w = MakeWindow(20, 30, 100, 40);
    CreateCaret(w, nullptr, 2, 10);
    ShowCaret(w);
    // Tick counts are unsigned, so the differences below stay right even if the counter wraps.
    const std::uint32_t start = GetTickCount();
    // The blink brings no message: waiting for one after the last wait must still end.
    PlayScript("wait 50\n");
    EXPECT_TRUE(Host().ScriptDone());
    EXPECT_GE(GetTickCount() - start, 50u);
    // The upper bound leaves room for two blink intervals past the wait, so a run kept going by
    // the blinking fails.
    EXPECT_LT(GetTickCount() - start, 50u + 2 * GetCaretBlinkTime());
    // A second script wakes the waiter again.
    PlayScript("wait 20\n");
    // The start tick is that of the first script, so both waits add up: 50 + 20 = 70.
    EXPECT_GE(GetTickCount() - start, 70u);
    DestroyCaret();
}

}  // namespace
}  // namespace gditest
