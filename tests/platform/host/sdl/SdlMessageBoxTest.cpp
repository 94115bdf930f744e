#include <gtest/gtest.h>

#include <vector>

#include "platform/core/MessageBox.h"
#include "platform/host/sdl/SdlMessageBox.h"

using namespace win;

namespace {

struct BoxCase {
    unsigned type;
    std::vector<int> buttons;  // in the order shown
    int returnKey;
    int escapeKey;  // 0: Escape does not close the box
    // The one icon flag wanted. A type without an icon still expects the warning icon.
    Uint32 icon;
};

class BoxDescription : public ::testing::TestWithParam<BoxCase> {};

TEST_P(BoxDescription, HasTheTypesButtonsDefaultAndEscape) {
    const BoxCase& c = GetParam();
    const SdlBoxDescription d = DescribeMessageBox(c.type);
    std::vector<int> ids;
    // Button ids are not 0, so 0 can mean that no button with the flag has been seen yet. That is
    // how the loop notices a second one, and how a box without an Escape button matches a row's 0.
    int returnKey = 0, escapeKey = 0;
    for (const SDL_MessageBoxButtonData& b : d.buttons) {
        ids.push_back(b.buttonid);
        if (b.flags & SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT) {
            EXPECT_EQ(returnKey, 0) << "two Enter buttons";
            returnKey = b.buttonid;
        }
        if (b.flags & SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT) {
            EXPECT_EQ(escapeKey, 0) << "two Escape buttons";
            escapeKey = b.buttonid;
        }
        EXPECT_NE(std::string(b.text), "?");
    }
    EXPECT_EQ(ids, c.buttons);
    EXPECT_EQ(returnKey, c.returnKey);
    EXPECT_EQ(escapeKey, c.escapeKey);
    EXPECT_EQ(d.escapeAnswer, c.escapeKey);
    // The mask keeps the three icon flags only, so an extra icon flag fails but the button order
    // flag does not.
    EXPECT_EQ(d.flags & (SDL_MESSAGEBOX_ERROR | SDL_MESSAGEBOX_WARNING | SDL_MESSAGEBOX_INFORMATION), c.icon);
    // Without this flag SDL may place the buttons in another order than the one checked above.
    EXPECT_NE(d.flags & SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT, 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoxDescription,
    ::testing::Values(
        BoxCase{MB_OK, {IDOK}, IDOK, IDOK, SDL_MESSAGEBOX_WARNING},
        BoxCase{MB_OKCANCEL | MB_ICONEXCLAMATION, {IDOK, IDCANCEL}, IDOK, IDCANCEL, SDL_MESSAGEBOX_WARNING},
        BoxCase{MB_ABORTRETRYIGNORE | MB_ICONHAND, {IDABORT, IDRETRY, IDIGNORE}, IDABORT, 0, SDL_MESSAGEBOX_ERROR},
        BoxCase{MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, {IDABORT, IDRETRY, IDIGNORE}, IDIGNORE, 0, SDL_MESSAGEBOX_WARNING},
        BoxCase{MB_YESNOCANCEL | MB_DEFBUTTON2, {IDYES, IDNO, IDCANCEL}, IDNO, IDCANCEL, SDL_MESSAGEBOX_WARNING},
        BoxCase{MB_YESNO | MB_ICONQUESTION, {IDYES, IDNO}, IDYES, 0, SDL_MESSAGEBOX_INFORMATION},
        BoxCase{MB_RETRYCANCEL | MB_ICONASTERISK, {IDRETRY, IDCANCEL}, IDRETRY, IDCANCEL, SDL_MESSAGEBOX_INFORMATION},
        // A default beyond the last button is the first one.
        BoxCase{MB_OK | MB_DEFBUTTON3, {IDOK}, IDOK, IDOK, SDL_MESSAGEBOX_WARNING}));

TEST(SdlMessageBox, AnswerIsTheChosenButtonOrWhatEscapeGives) {
    std::optional<int> chosen;
    // The runner holds chosen by reference, so each assignment below changes what the next box
    // answers.
    const SdlBoxRunner runner = [&](const SDL_MessageBoxData& data) -> std::optional<int> {
        EXPECT_STREQ(data.title, "Title");
        EXPECT_STREQ(data.message, "Text");
        return chosen;
    };
    chosen = IDIGNORE;
    EXPECT_EQ(ShowSdlMessageBox(nullptr, "Text", "Title", MB_ABORTRETRYIGNORE, runner), IDIGNORE);
    chosen = -1;  // closed without a button
    EXPECT_EQ(ShowSdlMessageBox(nullptr, "Text", "Title", MB_YESNOCANCEL, runner), IDCANCEL);
    // A Yes/No box has no Escape button, so closing it cannot give IDCANCEL; here the answer is
    // IDNO, the default button.
    EXPECT_EQ(ShowSdlMessageBox(nullptr, "Text", "Title", MB_YESNO | MB_DEFBUTTON2, runner), IDNO);
    chosen = IDYES;  // not a button of this box
    // An id that the box does not offer is treated like closing it, so the caller gets IDCANCEL
    // and not IDYES.
    EXPECT_EQ(ShowSdlMessageBox(nullptr, "Text", "Title", MB_OKCANCEL, runner), IDCANCEL);
    chosen = std::nullopt;  // no box could be shown
    EXPECT_EQ(ShowSdlMessageBox(nullptr, "Text", "Title", MB_OKCANCEL, runner), 0);
}

}  // namespace
