/*
 * Shows progress text in a modeless box while its owner is busy. The dialog's user data links the
 * window to its object: DialogProc stores the pointer at WM_INITDIALOG and uses it to route
 * Cancel. Messages are handled one per SetText call, so the owner must call it regularly for
 * Cancel to respond.
 */
#include "shell/VQCStatusDialog.h"

#include "foundation/VQCString.h"
#include "platform/core/MessageBox.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"

VQCStatusDialog::VQCStatusDialog(win::HWND owner, std::uint32_t captionId, std::function<void()> onCancel)
    : m_OnCancel(std::move(onCancel)) {
    m_hDlg = win::CreateDialogParamA(nullptr, win::MAKEINTRESOURCEA(kDialogId), owner, &DialogProc,
                                     reinterpret_cast<win::LPARAM>(this));
    // Without a window the object stays usable: IsOpen is false and SetText returns 0.
    if (!m_hDlg) return;
    VQCString caption;
    caption.LoadString(captionId);
    if (caption.GetText() && caption.GetLength() > 0) win::SetWindowTextA(m_hDlg, caption.GetText());
    win::ShowWindow(m_hDlg, win::SW_SHOW);
}

VQCStatusDialog::~VQCStatusDialog() { Destroy(); }

void VQCStatusDialog::Destroy() {
    if (!m_hDlg) return;
    win::HWND dialog = m_hDlg;
    // Handle and back pointer are cleared before the window goes, so messages sent during
    // destruction find no object and a repeated call does nothing.
    m_hDlg = nullptr;
    win::SetWindowLongPtrA(dialog, win::GWLP_USERDATA, 0);
    if (win::IsWindow(dialog)) win::DestroyWindow(dialog);
}

void VQCStatusDialog::Cancel() {
    Destroy();
    if (m_OnCancel) {
        // The callback is moved out and cleared before it is called, which limits it to one call
        // even if Cancel is entered again.
        auto notify = std::move(m_OnCancel);
        m_OnCancel = nullptr;
        notify();
    }
}

std::int16_t VQCStatusDialog::SetText(int control, const char* text) {
    win::MSG msg{};
    if (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
        // The low four bits of a WM_SYSCOMMAND wParam are used by the system and must be masked
        // off: 0xF063 becomes 0xF060, which is SC_CLOSE.
        const bool closeRequest = msg.message == win::WM_CLOSE || msg.message == win::WM_DESTROY ||
                                  (msg.message == win::WM_SYSCOMMAND && (msg.wParam & 0xFFF0) == win::SC_CLOSE);
        if (msg.message == win::WM_QUIT) {
            win::PostQuitMessage(static_cast<int>(msg.wParam));  // not ours to consume
        } else if (!closeRequest && !(m_hDlg && win::IsDialogMessageA(m_hDlg, &msg))) {
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
        }
    }
    // Tested only now because the message handled above may have been Cancel, which closes the
    // box.
    if (!m_hDlg || (control != kLine1 && control != kLine2)) return 0;
    return win::SetDlgItemTextA(m_hDlg, control, text ? text : "") ? 1 : 0;
}

win::INT_PTR VQCStatusDialog::DialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam) {
    if (message == win::WM_INITDIALOG) {
        win::SetWindowLongPtrA(dialog, win::GWLP_USERDATA, lParam);
        return 1;
    }
    auto* self = reinterpret_cast<VQCStatusDialog*>(win::GetWindowLongPtrA(dialog, win::GWLP_USERDATA));
    if (message == win::WM_COMMAND && win::LOWORD(wParam) == win::IDCANCEL) {
        if (self) self->Cancel();
        return 1;
    }
    return 0;
}
