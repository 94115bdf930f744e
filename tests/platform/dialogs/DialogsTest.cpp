/*
 * Runs dialogs from their descriptions and checks what the dialog procedure receives, what the
 * caller gets back and what is recorded about each dialog. Modal calls consume a scripted answer
 * before they return, while a modeless dialog plays its answer only as the test pumps messages.
 * ChooserProc logs its traffic in the global g_seen, which the fixture clears before each test.
 * Further tests cover list box messages, directory listings, the two text parsers and the drawing
 * of ampersands in static controls, the last by comparing screen pixels.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/dialogs/DialogControls.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/DialogTemplate.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/Volumes.h"
#include "platform/gdi/Display.h"
#include "platform/gdi/Gdi.h"
#include "support/HeadlessTest.h"

using namespace win;

namespace {

// What ChooserProc saw: commands as "id:code" strings in order of arrival, the number of draw
// requests, and the creation parameter.
struct Seen {
    std::vector<std::string> events;
    int drawItems = 0;
    INT_PTR param = 0;
};
// Global because a dialog procedure is a plain function with no way to reach the fixture.
Seen g_seen;

// A drive chooser in miniature: three items, OK ends with the selection + 1, Cancel with -1.
INT_PTR ChooserProc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_INITDIALOG:
            g_seen.param = lp;
            SetWindowTextA(dlg, "Orvanta");
            for (const char* s : {"a:  ", "c:  system", "d:  vqomrat"})
                SendDlgItemMessageA(dlg, 1100, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
            // Preselects index 1, so OK with no other choice ends the dialog with 2. Setting the
            // selection by message sends no notification, so nothing is logged here.
            SendDlgItemMessageA(dlg, 1100, CB_SETCURSEL, 1, 0);
            return TRUE;
        case WM_COMMAND:
            // The low word is the control id and the high word the notification code, so a press
            // of OK is logged as "1:0".
            g_seen.events.push_back(std::to_string(LOWORD(wp)) + ":" + std::to_string(HIWORD(wp)));
            // The selection has to be read while the combo still exists. With nothing selected
            // CB_GETCURSEL gives -1, and the result would be 0.
            if (LOWORD(wp) == IDOK) EndDialog(dlg, SendDlgItemMessageA(dlg, 1100, CB_GETCURSEL, 0, 0) + 1);
            if (LOWORD(wp) == IDCANCEL) EndDialog(dlg, -1);
            return TRUE;
        case WM_DRAWITEM:
            ++g_seen.drawItems;
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

class DialogsTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ResetDialogs();
        g_seen = Seen{};
    }
    void TearDown() override {
        ResetDialogs();
        HeadlessTest::TearDown();
    }
};

TEST_F(DialogsTest, ScriptedSelectionAndButton) {
    ASSERT_TRUE(QueueDialogAnswer("1107 select 1100 2; click 1"));
    INT_PTR r = DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1107), nullptr, ChooserProc, 7);
    // Index 2 was selected, and the procedure adds 1.
    EXPECT_EQ(r, 3);
    EXPECT_EQ(g_seen.param, 7);
    // 1 is CBN_SELCHANGE and 9 is CBN_SELENDOK: a scripted selection notifies the dialog as a
    // user's choice would, before the button press arrives.
    EXPECT_EQ(g_seen.events, (std::vector<std::string>{"1100:1", "1100:9", "1:0"}));
    ASSERT_EQ(ShownDialogs().size(), 1u);
    EXPECT_EQ(ShownDialogs()[0].name, "1107");
    EXPECT_EQ(ShownDialogs()[0].caption, "Orvanta");
    EXPECT_EQ(ShownDialogs()[0].result, 3);
    bool sawText = false;
    // ChooserProc never sets this text, so finding it shows that the labels come from the dialog's
    // description.
    for (auto& [id, text] : ShownDialogs()[0].texts) sawText = sawText || text == "Please select a new drive";
    EXPECT_TRUE(sawText);
}

TEST_F(DialogsTest, HostScriptLinesAnswerDialogs) {
    // Lines for the same dialog are used up in order: the first call is cancelled, the second
    // selects index 1 and so returns 2.
    Script("dialog 1107 cancel\ndialog 1107 select 1100 1\n");
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1107), nullptr, ChooserProc, 0), -1);
    // Answers that do not end the dialog are followed by its default button (OK).
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1107), nullptr, ChooserProc, 0), 2);
    // Without an answer the dialog is cancelled, so that an unattended run changes nothing; an
    // answer for another dialog is kept for that one.
    ASSERT_TRUE(QueueDialogAnswer("2751 click 2"));
    // Capture covers just the one call, so the message found must come from it.
    testing::internal::CaptureStderr();
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(1107), nullptr, ChooserProc, 0), -1);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("dialog: 1107 has no answer in the script; cancelled"),
              std::string::npos);
    EXPECT_TRUE(TakeDialogAnswer("2751").has_value());
}

TEST_F(DialogsTest, AModelessDialogTakesOnlyItsOwnAnswerThroughTheQueue) {
    // The star matches any dialog. It is queued first on purpose: the modeless dialog must pass
    // over it and take the entry that names 1107.
    ASSERT_TRUE(QueueDialogAnswer("* click 2"));
    ASSERT_TRUE(QueueDialogAnswer("1107 select 1100 2; click 1"));
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(1107), nullptr, ChooserProc, 0);
    ASSERT_NE(dlg, nullptr);
    EXPECT_TRUE(g_seen.events.empty()) << "nothing happens before the program serves its messages";
    // Each played action may post further messages, so the loop runs until the queue is empty.
    MSG msg{};
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
    EXPECT_EQ(g_seen.events, (std::vector<std::string>{"1100:1", "1100:9", "1:0"}));
    // No answer names "anything", so only the star entry can satisfy this.
    EXPECT_TRUE(TakeDialogAnswer("anything").has_value()) << "the answer for any dialog is left for a modal one";

    // The scripted OK has already called EndDialog, but a modeless dialog's window and controls
    // live on until DestroyWindow. A text set in between must still appear in finalTexts.
    SetDlgItemTextA(dlg, 1102, "changed");
    DestroyWindow(dlg);
    ASSERT_EQ(ShownDialogs().size(), 1u);
    bool sawChange = false;
    for (auto& [id, text] : ShownDialogs()[0].finalTexts) sawChange = sawChange || (id == 1102 && text == "changed");
    EXPECT_TRUE(sawChange) << "the texts at the end are kept";
}

TEST_F(DialogsTest, MissingDescriptionFails) {
    // -1 is also what ChooserProc returns for Cancel, so the empty list of shown dialogs below is
    // what proves that nothing was opened.
    EXPECT_EQ(DialogBoxParamA(nullptr, MAKEINTRESOURCEA(4242), nullptr, ChooserProc, 0), -1);
    EXPECT_EQ(CreateDialogParamA(nullptr, "NoSuchDialog", nullptr, ChooserProc, 0), nullptr);
    EXPECT_TRUE(ShownDialogs().empty());
}

TEST_F(DialogsTest, OwnerDrawnComboPaintsThroughItsParent) {
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(1107), nullptr, ChooserProc, 0);
    ASSERT_NE(dlg, nullptr);
    HWND combo = GetDlgItem(dlg, 1100);
    ASSERT_NE(combo, nullptr);
    // Invalidating and then updating paints at once, without a message loop. The combo cannot draw
    // its own items and sends WM_DRAWITEM to the dialog, where the procedure counts it.
    InvalidateRect(combo, nullptr, TRUE);
    UpdateWindow(combo);
    EXPECT_GE(g_seen.drawItems, 1);
    // Escape through the dialog's keyboard handling is Cancel.
    MSG msg{};
    // The message is built by hand with the combo as its target, since keys go to the focused
    // child and not to the dialog itself.
    msg.hwnd = combo;
    msg.message = WM_KEYDOWN;
    msg.wParam = VK_ESCAPE;
    EXPECT_TRUE(IsDialogMessageA(dlg, &msg));
    EXPECT_EQ(g_seen.events.back(), "2:0");
    EXPECT_FALSE(IsWindowVisible(dlg));  // a modeless dialog is hidden by EndDialog
    DestroyWindow(dlg);
}

TEST_F(DialogsTest, ListMessages) {
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(1010), nullptr, nullptr, 0);
    ASSERT_NE(dlg, nullptr);
    auto send = [&](UINT m, WPARAM w, LPARAM l) { return SendDlgItemMessageA(dlg, 1102, m, w, l); };
    auto str = [](const char* s) { return reinterpret_cast<LPARAM>(s); };
    EXPECT_EQ(send(LB_ADDSTRING, 0, str("beta")), 0);
    EXPECT_EQ(send(LB_ADDSTRING, 0, str("Alpha")), 1);
    // Inserting at 0 shifts the others: the list is now first, beta, Alpha. The additions were not
    // sorted, and the indices below rely on this order.
    EXPECT_EQ(send(LB_INSERTSTRING, 0, str("first")), 0);
    EXPECT_EQ(send(LB_GETCOUNT, 0, 0), 3);
    // Starting from -1 searches from the top. LB_FINDSTRING matches a prefix and
    // LB_FINDSTRINGEXACT the whole text, both ignoring case.
    EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), str("AL")), 2);
    EXPECT_EQ(send(LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), str("BETA")), 1);
    EXPECT_EQ(send(LB_FINDSTRING, static_cast<WPARAM>(-1), str("zz")), LB_ERR);
    // A value wider than 16 bits shows that item data is not cut short.
    EXPECT_EQ(send(LB_SETITEMDATA, 2, 0x30005), 0);
    EXPECT_EQ(send(LB_GETITEMDATA, 2, 0), 0x30005);
    char buf[16];
    // The returned length leaves out the terminator: "beta" gives 4.
    EXPECT_EQ(send(LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buf)), 4);
    EXPECT_STREQ(buf, "beta");
    EXPECT_EQ(send(LB_GETTEXT, 9, reinterpret_cast<LPARAM>(buf)), LB_ERR);
    EXPECT_EQ(send(LB_SETCURSEL, 2, 0), 2);
    // Deleting returns the number of items left. Alpha, selected at index 2, slides down to 1.
    EXPECT_EQ(send(LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(send(LB_GETCURSEL, 0, 0), 1);  // the selection moves with its item
    // An index past the end fails and also clears the selection, which is why the next query gives
    // -1.
    EXPECT_EQ(send(LB_SETCURSEL, 7, 0), LB_ERR);
    EXPECT_EQ(send(LB_GETCURSEL, 0, 0), -1);
    EXPECT_EQ(SendDlgItemMessageA(dlg, 1100, CB_SELECTSTRING, static_cast<WPARAM>(-1), str("x")), CB_ERR);
    DestroyWindow(dlg);
}

TEST_F(DialogsTest, DirectoryListingsOverTheVolumeTable) {
    namespace fs = std::filesystem;
    std::string root = HomeDir();
    fs::create_directories(root + std::string("/c/Data/Sub"));
    fs::create_directories(root + std::string("/d"));
    std::vector<Volume> vols(2);
    vols[0].letter = 'C';
    vols[0].root = root + "/c";
    vols[1].letter = 'D';
    vols[1].type = 5;
    vols[1].root = root + "/d";
    VolumeTable::Get().SetVolumes(vols, 'C');
    HWND dlg = CreateDialogParamA(nullptr, MAKEINTRESOURCEA(1010), nullptr, nullptr, 0);
    ASSERT_NE(dlg, nullptr);
    HWND list = GetDlgItem(dlg, 1102);
    // LB_DIR returns the index of the last item added, so two drives give 1. DDL_EXCLUSIVE keeps
    // ordinary files out.
    EXPECT_EQ(SendMessageA(list, LB_DIR, DDL_DRIVES | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("*")), 1);
    char buf[32];
    SendMessageA(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "[-c-]");
    SendMessageA(list, LB_GETTEXT, 1, reinterpret_cast<LPARAM>(buf));
    EXPECT_STREQ(buf, "[-d-]");
    // LB_DIR appends, so the drive entries must go before the second listing.
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    // This file exists only to be left out: the exclusive directory listing must not show it.
    std::filesystem::path f = root + std::string("/c/Data/file.txt");
    { FILE* fp = std::fopen(f.c_str(), "w"); std::fclose(fp); }
    // The path is in upper case while the folder on disk is Data. The lookup still finds it, and
    // Sub is listed in its own spelling.
    SendMessageA(list, LB_DIR, DDL_DIRECTORY | DDL_EXCLUSIVE, reinterpret_cast<LPARAM>("C:\\DATA\\*.*"));
    std::vector<std::string> items;
    for (LRESULT i = 0; i < SendMessageA(list, LB_GETCOUNT, 0, 0); ++i) {
        SendMessageA(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
        items.push_back(buf);
    }
    EXPECT_EQ(items, (std::vector<std::string>{"[.]", "[..]", "[Sub]"}));
    DestroyWindow(dlg);
    // The fixture does not restore the volume table, so the test does it itself.
    VolumeTable::Get().Reload();
}

TEST(DialogTemplate, ParsesAndRejects) {
    // The first line is a comment and is skipped. A backslash keeps a quote inside the caption,
    // and the words after an item's rectangle and text set its style and visibility.
    auto t = ParseDialogTemplate("# c\ndialog \"Cap \\\"x\\\"\" 1 2 100 50 centre\nbutton 1 5 5 40 14 \"OK\" default\nlistbox 7 0 0 10 10 hidden ownerdraw notify\n");
    ASSERT_TRUE(t.has_value());
    EXPECT_EQ(t->caption, "Cap \"x\"");
    EXPECT_TRUE(t->centre);
    ASSERT_EQ(t->items.size(), 2u);
    // The low four bits hold the button's type; the rest of the style word carries other flags.
    EXPECT_EQ(t->items[0].style & 0xF, BS_DEFPUSHBUTTON);
    EXPECT_FALSE(t->items[1].visible);
    EXPECT_NE(t->items[1].style & LBS_OWNERDRAWFIXED, 0u);
    // Each entry breaks one rule: no dialog line, an item before it, zero width, an unknown item
    // kind, an id that is not a number, an unknown flag, an open quote, a second dialog, a size
    // out of range.
    const char* bad[] = {
        "",
        "button 1 0 0 10 10\n",
        "dialog \"x\" 0 0 0 10\n",
        "dialog \"x\" 0 0 10 10\nknob 1 0 0 1 1\n",
        "dialog \"x\" 0 0 10 10\nbutton one 0 0 1 1\n",
        "dialog \"x\" 0 0 10 10\nbutton 1 0 0 1 1 \"t\" sparkly\n",
        "dialog \"unterminated 0 0 10 10\n",
        "dialog \"x\" 0 0 10 10\ndialog \"y\" 0 0 10 10\n",
        "dialog \"x\" 0 0 99999999 10\n",
    };
    for (const char* b : bad) {
        // Declared inside the loop so that a message from an earlier entry cannot pass for this
        // one.
        std::string error;
        EXPECT_FALSE(ParseDialogTemplate(b, &error).has_value()) << b;
        EXPECT_FALSE(error.empty()) << b;
    }
}

TEST(DialogScript, ParsesActions) {
    DialogAnswer a;
    std::string error;
    ASSERT_TRUE(ParseDialogAnswer("OpenFile text 1152 C:\\My Files\\web.exe ; click 1", a, error));
    EXPECT_EQ(a.dialog, "OpenFile");
    ASSERT_EQ(a.actions.size(), 2u);
    // The text runs up to the semicolon, so spaces inside a path need no quoting and the space
    // before the separator is kept.
    EXPECT_EQ(a.actions[0].text, "C:\\My Files\\web.exe ");
    EXPECT_EQ(a.actions[1].control, 1);
    // In turn: empty, no action, an unknown action, a selection without an index, a control that
    // is not a number, a click without a control.
    for (const char* bad : {"", "1107", "1107 push 1", "1107 select 1100", "1107 select x 1", "1107 click"})
        EXPECT_FALSE(ParseDialogAnswer(bad, a, error)) << bad;
}

// Static controls side by side in one window, each showing its text in its style; their
// pixels come back row by row.
class StaticTexts : public DialogsTest {
protected:
    std::vector<std::uint8_t> Pixels(const char* text, DWORD style) {
        // No dialog has been created in this test, so the "Static" class must be registered before
        // it can be used by name.
        EnsureDialogControlClasses();
        if (!parent) {
            // Black text shows on a white window.
            WNDCLASSA wc;
            wc.lpfnWndProc = DefWindowProcA;
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = "StaticTextsParent";
            RegisterClassA(&wc);
            // Placed at the screen's origin without a border, so that positions inside the window
            // are screen positions too.
            parent = CreateWindowExA(0, "StaticTextsParent", "", WS_POPUP | WS_VISIBLE, 0, 0, 200, 400, nullptr,
                                     nullptr, nullptr, nullptr);
            UpdateWindow(parent);
        }
        // Every call takes the next 20-pixel strip: 0, 20, 40 and so on. Earlier controls stay
        // untouched, and the 400-pixel window has room for 20.
        const int top = 20 * next++;
        HWND h = CreateWindowExA(0, "Static", text, WS_CHILD | WS_VISIBLE | style, 10, top, 120, 20, parent, nullptr,
                                 nullptr, nullptr);
        if (!h) return {};
        UpdateWindow(h);
        const std::vector<std::uint8_t> screen = ScreenPixels();
        std::vector<std::uint8_t> out;
        // Copies just the control's 120 by 20 rectangle, 2400 values, so results from different
        // strips can be compared directly.
        for (int y = top; y < top + 20; ++y)
            for (int x = 10; x < 130; ++x) out.push_back(screen[static_cast<std::size_t>(y) * ScreenWidth() + x]);
        return out;
    }

    HWND parent = nullptr;
    int next = 0;
};

TEST_F(StaticTexts, AmpersandsAreMnemonicPrefixes) {
    const std::vector<std::uint8_t> plain = Pixels("R&D", SS_NOPREFIX);
    // Pixels returns an empty vector when the control cannot be created; two such failures would
    // otherwise compare as equal.
    ASSERT_FALSE(plain.empty());
    EXPECT_NE(Pixels("", SS_NOPREFIX), plain) << "the text shows";
    EXPECT_EQ(Pixels("R&&D", SS_LEFT), plain) << "a doubled ampersand shows one";
    // Equality to the pixel also means that no underline is drawn beneath the R.
    EXPECT_EQ(Pixels("&R&&D", SS_LEFT), plain) << "a single one marks the mnemonic and is not shown";
    EXPECT_NE(Pixels("R&&D", SS_NOPREFIX), plain) << "without prefixes the text stands as written";
}
