/*
 * Checks the system menu that the SDL host offers by keyboard. The fixture makes a window and adds
 * items to its system menu; one test reads the items as labels with their letters, and the others
 * open the menu with Alt+Space and press a letter. A pick is seen only as a WM_SYSCOMMAND message
 * in the window's queue, so the tests look for it with PeekMessageA.
 */
#include <gtest/gtest.h>

#include "platform/core/Menu.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/host/sdl/SdlSystemMenu.h"
#include "support/HeadlessTest.h"

using namespace win;

namespace {

class SdlSystemMenuTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "MenuProbe";
        ASSERT_NE(RegisterClassA(&wc), 0);
        window = CreateWindowExA(0, "MenuProbe", "", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, 0, 0, 100, 100, nullptr,
                                 nullptr, nullptr, nullptr);
        ASSERT_NE(window, nullptr);
        menu = GetSystemMenu(window, FALSE);
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuA(menu, MF_STRING, 1909, "Printer Set&up ...");
        // A greyed item between usable ones, so that both the listing and the picking must skip
        // it.
        AppendMenuA(menu, MF_STRING | MF_GRAYED, 1950, "&Greyed");
        // A double ampersand is a literal one, the single one marks C, and the text after the tab
        // is left out: the label becomes "Fish & [C]hips". Its C clashes with Close on purpose of
        // the letter test below.
        AppendMenuA(menu, MF_STRING, 1951, "Fish && &Chips\tCtrl+F");
        AppendMenuA(menu, MF_STRING, 1904, "&About ...");
    }
    HWND window = nullptr;
    HMENU menu = nullptr;
};

TEST_F(SdlSystemMenuTest, ItemsAreTheEnabledOnesWithTheirLettersMarked) {
    const auto items = SdlSystemMenu::ReadItems(menu);
    std::vector<std::string> labels;
    // Joins label and letter so one comparison covers both. The letter is upper case even where
    // the label is not, as in "Set[u]p" with U.
    for (const auto& i : items) labels.push_back(i.label + "=" + std::string(1, i.mnemonic ? i.mnemonic : '-'));
    // The standard items (Restore is greyed), then ours.
    EXPECT_EQ(labels, (std::vector<std::string>{"[M]ove=M", "[C]lose=C", "Printer Set[u]p ...=U", "Fish & [C]hips=C",
                                                "[A]bout ...=A"}));
}

TEST_F(SdlSystemMenuTest, PickingPostsTheCommandAndTheFirstItemOfALetterWins) {
    SdlSystemMenu m;
    EXPECT_FALSE(m.OnKeyDown(0x20, false, window));  // Space without Alt is a key for the program
    EXPECT_TRUE(m.OnKeyDown(0x20, true, window));
    EXPECT_TRUE(m.IsOpen());
    EXPECT_FALSE(m.OnKeyDown(0x12, true, window));  // Alt passes through
    EXPECT_TRUE(m.IsOpen());
    // Close and Chips both have the letter C. Close comes first in the menu, so its command is the
    // one expected.
    EXPECT_TRUE(m.OnKeyDown('C', false, window));
    EXPECT_FALSE(m.IsOpen());
    MSG msg{};
    ASSERT_TRUE(PeekMessageA(&msg, window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_EQ(msg.wParam, SC_CLOSE);
    // The first peek removed the message, so another one here would mean that the key posted
    // twice.
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
    EXPECT_FALSE(m.OnKeyDown(0x20, true, nullptr));  // no main window: nothing opens
}

TEST_F(SdlSystemMenuTest, GreyedItemsCannotBePicked) {
    SdlSystemMenu m;
    ASSERT_TRUE(m.OnKeyDown(0x20, true, window));
    // The open menu still takes the key, hence true, but no command may follow.
    EXPECT_TRUE(m.OnKeyDown('G', false, window));
    MSG msg{};
    EXPECT_FALSE(PeekMessageA(&msg, window, WM_SYSCOMMAND, WM_SYSCOMMAND, PM_REMOVE));
}

}  // namespace
