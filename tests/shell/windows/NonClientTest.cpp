// Presses on a popup's frame: the close area, the caption with its outline drag, and the
// non-client release.
#include "ShellWindowFixture.h"

namespace shellwin {
namespace {

using Strings = std::vector<std::string>;

// Checks what a popup does when its frame is pressed or released, with the popup shown at 100,100
// and the log emptied first. A press handler can take further mouse input before it returns, so
// the tests inject moves and the release beforehand and then send the press as one synchronous
// call. The popup page's fields steer the outcome: its hit-test answer decides whether a release
// counts as on the close area, and its edge width and child-closing answer affect the drag.
class NonClient : public ShellWindowTest {
protected:
    void SetUp() override {
        ShellWindowTest::SetUp();
        MakeMain();
        MakePopup(100, 100, 200, 150);
        win::ShowWindow(popup, win::SW_SHOW);
        Pump();
        engine.log.clear();
    }
    static win::LPARAM At(int x, int y) { return win::MAKELPARAM(static_cast<win::WORD>(x), static_cast<win::WORD>(y)); }
};

TEST_F(NonClient, PressingAndReleasingTheCloseAreaClosesThePopup) {
    // The release must be waiting before the press is sent, because the SendMessageA below returns
    // only when the whole press-and-release sequence is over.
    win::InputMouseButton(win::MouseButton::Left, false, 290, 240);
    // The page reports the close area for any point, so the release counts as made there.
    popupPage.hitTest = win::HTSYSMENU;
    EXPECT_EQ(win::SendMessageA(popup, win::WM_NCLBUTTONDOWN, win::HTSYSMENU, At(290, 240)), 0);
    EXPECT_EQ(engine.Only("stopmedia"), (Strings{"stopmedia:0:701"}));
    EXPECT_EQ(engine.Only("clearpersistent"), (Strings{"clearpersistent:popup", "clearpersistent:popup"}))
        << "once for the close area, once more by the close";
    EXPECT_EQ(engine.Only("closepage"), (Strings{"closepage:popup"}));
    EXPECT_FALSE(win::IsWindow(popup));
    EXPECT_TRUE(win::IsWindow(main));
}

TEST_F(NonClient, ReleasingOutsideTheCloseAreaDoesNothing) {
    win::InputMouseButton(win::MouseButton::Left, false, 150, 150);
    // Now the page reports the client area, so the release counts as outside although the press
    // itself named the close area.
    popupPage.hitTest = win::HTCLIENT;
    win::SendMessageA(popup, win::WM_NCLBUTTONDOWN, win::HTSYSMENU, At(290, 240));
    EXPECT_TRUE(engine.Only("closepage").empty());
    EXPECT_TRUE(win::IsWindow(popup));
    EXPECT_EQ(win::GetCapture(), nullptr) << "the previous capture is back";
}

TEST_F(NonClient, ACaptionPressWithACloseStripDragsAnOutlineAndMovesTheWindow) {
    popupPage.edgeWidth = 6;
    win::RECT before{};
    win::GetWindowRect(popup, &before);
    // The pointer goes from 140,110 to 170,130, which is 30 to the right and 20 down. The window
    // has to move by just that much and keep its width.
    win::InputMouseMove(140, 110);
    win::InputMouseMove(170, 130);
    win::InputMouseButton(win::MouseButton::Left, false, 170, 130);
    EXPECT_EQ(win::SendMessageA(popup, win::WM_NCLBUTTONDOWN, win::HTCAPTION, At(140, 110)), 0);
    win::RECT after{};
    win::GetWindowRect(popup, &after);
    EXPECT_EQ(after.left, before.left + 30);
    EXPECT_EQ(after.top, before.top + 20);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(engine.Only("closechildren"), (Strings{"closechildren:popup:0"}));
    EXPECT_EQ(engine.Only("captionpress"), (Strings{"captionpress:popup"}));
}

TEST_F(NonClient, ACaptionPressThatClosesAChildPageDoesNotDrag) {
    popupPage.edgeWidth = 6;
    // The engine now answers that a child page was closed, and the press ends there. No moves or
    // release are injected, since no drag should begin to wait for them.
    popupPage.closesChild = true;
    win::RECT before{};
    win::GetWindowRect(popup, &before);
    win::SendMessageA(popup, win::WM_NCLBUTTONDOWN, win::HTCAPTION, At(140, 110));
    EXPECT_TRUE(engine.Only("captionpress").empty());
    win::RECT after{};
    win::GetWindowRect(popup, &after);
    EXPECT_EQ(after.left, before.left);
}

TEST_F(NonClient, FramePressesAreDroppedWhileBusy) {
    engine.busy = true;
    EXPECT_EQ(win::SendMessageA(popup, win::WM_NCLBUTTONDOWN, win::HTSYSMENU, At(290, 240)), 1);
    EXPECT_EQ(win::SendMessageA(popup, win::WM_NCLBUTTONUP, win::HTSYSMENU, At(290, 240)), 1);
    EXPECT_TRUE(engine.log.empty());
    EXPECT_TRUE(win::IsWindow(popup));
}

TEST_F(NonClient, AReleaseOnTheCloseAreaClosesUnlessADoubleClickSwallowsIt) {
    // The double-click marks one release to be swallowed. The first release uses the mark up and
    // the popup stays; the second closes it.
    win::SendMessageA(popup, win::WM_NCLBUTTONDBLCLK, win::HTSYSMENU, At(290, 240));
    win::SendMessageA(popup, win::WM_NCLBUTTONUP, win::HTSYSMENU, At(290, 240));
    EXPECT_TRUE(win::IsWindow(popup));
    win::SendMessageA(popup, win::WM_NCLBUTTONUP, win::HTSYSMENU, At(290, 240));
    EXPECT_FALSE(win::IsWindow(popup));
}

}  // namespace
}  // namespace shellwin
