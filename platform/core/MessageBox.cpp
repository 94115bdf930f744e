#include "platform/core/MessageBox.h"

#include <cstdio>
#include <string>

#include "platform/core/Host.h"
#include "platform/resources/CodePage1252.h"

namespace win {
namespace {

constexpr int kOk[] = {IDOK, 0};
constexpr int kOkCancel[] = {IDOK, IDCANCEL, 0};
constexpr int kAbortRetryIgnore[] = {IDABORT, IDRETRY, IDIGNORE, 0};
constexpr int kYesNoCancel[] = {IDYES, IDNO, IDCANCEL, 0};
constexpr int kYesNo[] = {IDYES, IDNO, 0};
constexpr int kRetryCancel[] = {IDRETRY, IDCANCEL, 0};

}  // namespace

const int* MessageBoxButtons(UINT type) {
    switch (type & MB_TYPEMASK) {
        case MB_OKCANCEL: return kOkCancel;
        case MB_ABORTRETRYIGNORE: return kAbortRetryIgnore;
        case MB_YESNOCANCEL: return kYesNoCancel;
        case MB_YESNO: return kYesNo;
        case MB_RETRYCANCEL: return kRetryCancel;
        default: return kOk;  // MB_OK, and types this layer does not know
    }
}

int MessageBoxDefaultButton(UINT type) {
    const int* buttons = MessageBoxButtons(type);
    const UINT index = (type & MB_DEFMASK) >> 8;
    for (UINT i = 0; i < index; ++i) {
        if (buttons[i + 1] == 0) return buttons[0];  // beyond the last button: the first one
    }
    return buttons[index];
}

bool IsMessageBoxButton(UINT type, int id) {
    for (const int* b = MessageBoxButtons(type); *b; ++b) {
        if (*b == id) return true;
    }
    return false;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT type) {
    const std::string utf8Text = Cp1252ToUtf8(text ? text : "");
    const std::string utf8Caption = Cp1252ToUtf8(caption ? caption : "Error");
    const int answer = GetHost().ShowMessageBox(utf8Text, utf8Caption, type);
    if (IsMessageBoxButton(type, answer)) return answer;
    // 0: the host leaves the box to the layer, which has no box of its own to run.
    return MessageBoxDefaultButton(type);
}

}  // namespace win
