// The program's one system caret. It follows the edit box that owns it, survives the redraws
// of the panels under it (hidden while they draw) and the focus moving between windows: losing
// the focus destroys the system caret, gaining it makes the caret again where it was.
#pragma once

#include <cstdint>

#include "foundation/VQCObject.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "platform/core/WinTypes.h"

class VQCDisplayObject;

// The caret's owners are edit boxes, which the standard display objects define: that library
// installs how an owner is told another one took the caret.
using VQCaretLostHandler = void (*)(VQCDisplayObject* owner);
void VQSetCaretLostHandler(VQCaretLostHandler handler);

class VQCCaret : public VQCObject {
public:
    VQCCaret() = default;
    ~VQCCaret() override = default;

    // Makes the caret for `owner` in the engine's active page window at `position` (owner
    // coordinates), `height` high, and shows it. Another owner that had it is told so first
    // and the system caret it had is destroyed.
    void Create(VQCDisplayObject* owner, const VQCPoint& position, std::int16_t height);
    // 0 unless `owner` has the caret.
    std::int16_t SetPosition(VQCDisplayObject* owner, const VQCPoint& position);
    // Only for the owner, and only while the engine's focus page window is the caret's; 1 when
    // shown. The focus leaves the window and comes back, which makes the caret again.
    std::int16_t Show(VQCDisplayObject* owner);
    void Hide(VQCDisplayObject* owner);
    // For the owner: hides the caret and forgets owner and window (the system caret stays).
    virtual std::int16_t ReleaseOwner(VQCDisplayObject* owner);

    // Around a redraw of `rect` (window coordinates; the whole window when null) in `window`.
    void HideForDrawing(win::HWND window, const VQCRect* rect);
    void ShowAfterDrawing();

    // The window's focus handling: gaining the focus makes the caret again (0 for the caret's
    // window, 1 for another); losing it destroys the system caret, keeping what remakes it.
    win::LRESULT OnActivate(win::HWND window);
    win::LRESULT Destroy(win::HWND window);
    void OnWindowDestroyed(win::HWND window);

    VQCDisplayObject* GetOwner() const { return m_Owner; }
    win::HWND GetWindow() const { return m_Window; }
    const VQCPoint& GetPosition() const { return m_Position; }
    const VQCPoint& GetOffset() const { return m_Offset; }
    std::int16_t GetHeight() const { return m_Height; }
    std::int16_t IsShown() const { return m_Shown; }
    std::int16_t IsHiddenForDrawing() const { return m_HiddenForDrawing; }

private:
    // The owner's origin in window coordinates.
    static VQCPoint OffsetOf(VQCDisplayObject* owner);
    void PlaceSystemCaret() const;

    win::HWND m_Window = nullptr;
    VQCDisplayObject* m_Owner = nullptr;
    VQCPoint m_Position;
    VQCPoint m_Offset;
    std::int16_t m_Height = 10;
    std::int16_t m_Shown = 0;
    std::int16_t m_HiddenForDrawing = 0;
};
