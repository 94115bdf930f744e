/*
 * Tests the modeless status box: how it opens, how its two lines are set, how it treats waiting
 * messages and how it closes. SetUp creates a plain owner window whose procedure counts one
 * private message, and that counter shows how many queued messages a SetText call has passed on.
 * The closing tests cover the Cancel button, a direct Destroy and an owner that deletes the box
 * from inside the cancel callback. The window handle is kept in a local variable there, because
 * the object may no longer have it afterwards.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "UnreachedFixture.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/dialogs/Dialogs.h"
#include "shell/VQCStatusDialog.h"

namespace {

// The window procedure is a plain function without access to the test object, so the count is
// global and SetUp has to clear it for each test.
int g_OwnerMessages = 0;
win::LRESULT OwnerProc(win::HWND hwnd, win::UINT msg, win::WPARAM wp, win::LPARAM lp) {
    if (msg == win::WM_USER + 7) ++g_OwnerMessages;
    if (msg == win::WM_CLOSE) return 0;  // never closes itself here
    return win::DefWindowProcA(hwnd, msg, wp, lp);
}

class StatusDialogTest : public UnreachedFixture {
protected:
    void SetUp() override {
        UnreachedFixture::SetUp();
        g_OwnerMessages = 0;
        win::WNDCLASSA wc{};
        wc.lpfnWndProc = &OwnerProc;
        wc.lpszClassName = "StatusOwner";
        ASSERT_NE(win::RegisterClassA(&wc), 0);
        m_Owner = win::CreateWindowA("StatusOwner", "owner", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_Owner, nullptr);
    }
    void TearDown() override {
        // The owner is destroyed only if it still exists, which also covers a SetUp that failed
        // before creating it.
        if (win::IsWindow(m_Owner)) win::DestroyWindow(m_Owner);
        UnreachedFixture::TearDown();
    }
    static std::string Text(win::HWND dialog, int id) {
        char buffer[128] = {};
        win::GetDlgItemTextA(dialog, id, buffer, sizeof buffer);
        return buffer;
    }
    win::HWND m_Owner = nullptr;
};

TEST_F(StatusDialogTest, OpensModelessOverTheOwnerWithTheCaptionMessage) {
    VQCStatusDialog status(m_Owner, 1113, nullptr);
    ASSERT_TRUE(status.IsOpen());
    EXPECT_TRUE(win::GetWindow(status.GetHandle(), win::GW_OWNER) == m_Owner || win::GetParent(status.GetHandle()) == m_Owner);
    char caption[128] = {};
    win::GetWindowTextA(status.GetHandle(), caption, sizeof caption);
    // The text of message 1113 is used as it stands, so its %s stays unfilled in the caption.
    EXPECT_STREQ(caption, "Your data path is now set as %s.  Is this correct?");
    ASSERT_FALSE(win::ShownDialogs().empty());
    EXPECT_EQ(win::ShownDialogs().back().name, "1103");
    EXPECT_FALSE(win::ShownDialogs().back().modal);
}

TEST_F(StatusDialogTest, SetsOnlyItsTwoLines) {
    VQCStatusDialog status(m_Owner, 1113, nullptr);
    ASSERT_TRUE(status.IsOpen());
    EXPECT_EQ(status.SetText(VQCStatusDialog::kLine1, "first"), 1);
    EXPECT_EQ(status.SetText(VQCStatusDialog::kLine2, "second"), 1);
    // 2 is no line selector, but it is the id of the Cancel button. The last check makes sure that
    // the number was not used as a control id and the button kept its text.
    EXPECT_EQ(status.SetText(2, "not a line"), 0);
    EXPECT_EQ(Text(status.GetHandle(), 4001), "first");
    EXPECT_EQ(Text(status.GetHandle(), 4010), "second");
    EXPECT_EQ(Text(status.GetHandle(), 2), "Cancel");
}

// Three messages wait in this order: the close request, then two for the owner. The first SetText
// takes the close request and throws it away, and the second and third each pass one message to
// the owner. The counter therefore goes 0, 1, 2, and a box that is updated often keeps the
// program's messages moving.
TEST_F(StatusDialogTest, EachTextTakesOneMessageAndDropsCloseRequests) {
    VQCStatusDialog status(m_Owner, 1113, nullptr);
    ASSERT_TRUE(status.IsOpen());
    win::PostMessageA(status.GetHandle(), win::WM_CLOSE, 0, 0);
    win::PostMessageA(m_Owner, win::WM_USER + 7, 0, 0);
    win::PostMessageA(m_Owner, win::WM_USER + 7, 0, 0);

    status.SetText(VQCStatusDialog::kLine1, "a");  // drops the close request
    EXPECT_TRUE(win::IsWindow(status.GetHandle()));
    EXPECT_EQ(g_OwnerMessages, 0);
    status.SetText(VQCStatusDialog::kLine1, "b");
    EXPECT_EQ(g_OwnerMessages, 1);
    status.SetText(VQCStatusDialog::kLine1, "c");
    EXPECT_EQ(g_OwnerMessages, 2);
    EXPECT_EQ(Text(status.GetHandle(), 4001), "c");
}

// SetText handles waiting messages, but it must not swallow WM_QUIT or the main loop would never
// end. The exit code 3 has to survive as well.
TEST_F(StatusDialogTest, QuitRequestStaysQueued) {
    VQCStatusDialog status(m_Owner, 1113, nullptr);
    win::PostQuitMessage(3);
    status.SetText(VQCStatusDialog::kLine1, "x");
    win::MSG msg{};
    ASSERT_TRUE(win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE));
    EXPECT_EQ(msg.message, win::WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
}

TEST_F(StatusDialogTest, CancelClosesAndTellsTheOwnerOnce) {
    int cancels = 0;
    auto status = std::make_unique<VQCStatusDialog>(m_Owner, 1113, [&] { ++cancels; });
    ASSERT_TRUE(status->IsOpen());
    win::HWND dialog = status->GetHandle();
    win::SendMessageA(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
    EXPECT_EQ(cancels, 1);
    EXPECT_FALSE(status->IsOpen());
    EXPECT_FALSE(win::IsWindow(dialog));
    // A late update on a closed box is refused with 0. The Destroy and the deletion that follow
    // must not call the callback again.
    EXPECT_EQ(status->SetText(VQCStatusDialog::kLine1, "late"), 0);
    status->Destroy();
    status.reset();
    EXPECT_EQ(cancels, 1);
}

// The callback deletes the box while the box is still handling its Cancel command, so the dialog
// code must not touch its own members after making that call. The pointer is declared on its own
// line first because the lambda refers to it.
TEST_F(StatusDialogTest, OwnerMayDeleteTheBoxWhenTold) {
    std::unique_ptr<VQCStatusDialog> status;
    status = std::make_unique<VQCStatusDialog>(m_Owner, 1113, [&] { status.reset(); });
    win::HWND dialog = status->GetHandle();
    win::SendMessageA(dialog, win::WM_COMMAND, win::IDCANCEL, 0);
    EXPECT_EQ(status, nullptr);
    EXPECT_FALSE(win::IsWindow(dialog));
}

TEST_F(StatusDialogTest, DestroyClosesTheWindow) {
    VQCStatusDialog status(m_Owner, 1113, nullptr);
    win::HWND dialog = status.GetHandle();
    status.Destroy();
    EXPECT_FALSE(win::IsWindow(dialog));
    // A second Destroy must be accepted, since the destructor also runs on a box that is already
    // closed.
    status.Destroy();
    EXPECT_FALSE(status.IsOpen());
}

}  // namespace
