/*
 * Translates a Windows message box type into SDL's box description, runs the box and translates
 * the answer back. ShowSdlMessageBox drives it: DescribeMessageBox works out icon, buttons and the
 * Enter and Escape answers, then a runner shows the box and its result is checked against the
 * buttons.
 */
#include "platform/host/sdl/SdlMessageBox.h"

#include <cstdio>

#include "platform/core/Host.h"
#include "platform/core/MessageBox.h"

namespace win {
namespace {

const char* ButtonLabel(int id) {
    switch (id) {
        case IDOK: return "OK";
        case IDCANCEL: return "Cancel";
        case IDABORT: return "Abort";
        case IDRETRY: return "Retry";
        case IDIGNORE: return "Ignore";
        case IDYES: return "Yes";
        case IDNO: return "No";
        default: return "?";
    }
}

Uint32 IconFlags(unsigned type) {
    switch (type & MB_ICONMASK) {
        case MB_ICONHAND: return SDL_MESSAGEBOX_ERROR;
        case MB_ICONQUESTION:
        case MB_ICONASTERISK: return SDL_MESSAGEBOX_INFORMATION;
        // A type without icon bits also ends up here.
        default: return SDL_MESSAGEBOX_WARNING;
    }
}

}  // namespace

SdlBoxDescription DescribeMessageBox(unsigned type) {
    SdlBoxDescription d;
    d.flags = IconFlags(type) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
    d.defaultAnswer = MessageBoxDefaultButton(type);
    // Escape gives Cancel where the box has one, OK in a box with only OK, and nothing else.
    const int* ids = MessageBoxButtons(type);
    for (const int* b = ids; *b; ++b) {
        if (*b == IDCANCEL) d.escapeAnswer = IDCANCEL;
    }
    // A Yes/No box has neither Cancel nor a lone OK, so its escapeAnswer stays 0 and no button
    // below gets the Escape flag.
    if (!d.escapeAnswer && ids[0] == IDOK && ids[1] == 0) d.escapeAnswer = IDOK;
    for (const int* b = ids; *b; ++b) {
        SDL_MessageBoxButtonData button{};
        button.buttonid = *b;
        button.text = ButtonLabel(*b);
        // One button can carry both flags, as the single button of an OK box does when it is the
        // default.
        if (*b == d.defaultAnswer) button.flags |= SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT;
        if (*b == d.escapeAnswer) button.flags |= SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT;
        d.buttons.push_back(button);
    }
    return d;
}

std::optional<int> RunNativeMessageBox(const SDL_MessageBoxData& data) {
    int chosen = -1;
    if (SDL_ShowMessageBox(&data, &chosen) != 0) {
        std::fprintf(stderr, "sdl: cannot show a message box: %s\n", SDL_GetError());
        return std::nullopt;
    }
    return chosen;
}

int ShowSdlMessageBox(SDL_Window* window, const std::string& text, const std::string& caption, unsigned type,
                      const SdlBoxRunner& runner) {
    // `data` only points into `d`, `caption` and `text`, so all three must outlive the runner's
    // call.
    const SdlBoxDescription d = DescribeMessageBox(type);
    SDL_MessageBoxData data{};
    data.flags = d.flags;
    data.window = window;
    data.title = caption.c_str();
    data.message = text.c_str();
    data.numbuttons = static_cast<int>(d.buttons.size());
    data.buttons = d.buttons.data();
    // An empty runner means the native box; a given one replaces SDL_ShowMessageBox entirely.
    const std::optional<int> chosen = runner ? runner(data) : RunNativeMessageBox(data);
    if (!chosen) {
        LogMessageBox(text);
        return 0;
    }
    for (const SDL_MessageBoxButtonData& b : d.buttons) {
        // Only ids that the box really offers are passed on; SDL's -1 matches none and falls
        // through.
        if (b.buttonid == *chosen) return *chosen;
    }
    // Closed without a button: what Escape would give; a box that Escape cannot close gives
    // its default button, as the layer would.
    return d.escapeAnswer ? d.escapeAnswer : d.defaultAnswer;
}

}  // namespace win
