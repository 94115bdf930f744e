// A modeless status box (dialog 1103) owned by the main window: a caption chosen by message
// id, two text lines set while the owner works, and Cancel, which closes the box and tells the
// owner.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/VQCBase.h"
#include "platform/core/WinTypes.h"
#include "platform/dialogs/Dialogs.h"

class VQCStatusDialog : public VQCBase {
public:
    static constexpr int kDialogId = 1103;
    static constexpr int kLine1 = 4001;
    static constexpr int kLine2 = 4010;

    // Opens the box over `owner`; `onCancel` is called once when the user cancels.
    VQCStatusDialog(win::HWND owner, std::uint32_t captionId, std::function<void()> onCancel);
    ~VQCStatusDialog() override;
    VQCStatusDialog(const VQCStatusDialog&) = delete;
    VQCStatusDialog& operator=(const VQCStatusDialog&) = delete;

    // Takes one waiting message off the queue (a close or destroy request is dropped, anything
    // else is handled), then sets line kLine1 or kLine2. 0 for another control or no box.
    std::int16_t SetText(int control, const char* text);
    void Destroy();
    bool IsOpen() const { return m_hDlg != nullptr; }
    win::HWND GetHandle() const { return m_hDlg; }

private:
    static win::INT_PTR DialogProc(win::HWND dialog, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
    void Cancel();

    win::HWND m_hDlg = nullptr;
    std::function<void()> m_OnCancel;
};
