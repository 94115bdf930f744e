/*
 * Keeps the state needed to show, hide and remake one system caret for a changing owner. Create
 * takes the caret over for an owner and its page window; most later calls do nothing unless they
 * name that owner or window. m_Shown records whether the caret is wanted, while m_HiddenForDrawing
 * marks a short pause during a redraw. Position, offset and height outlive the system caret so
 * that OnActivate can rebuild it.
 */
#include "engine/VQCCaret.h"

#include "engine/VQCDisplayObject.h"
#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "platform/core/Window.h"
#include "platform/gdi/Caret.h"

namespace {

VQCaretLostHandler g_CaretLost = nullptr;

win::HWND PageWindow(const VQCPage* page) { return page != nullptr ? page->GetHwnd() : nullptr; }

}  // namespace

void VQSetCaretLostHandler(VQCaretLostHandler handler) { g_CaretLost = handler; }

// Adds up the owner, its panel and the page caption: an owner at (10, 20) in a panel at (100, 50)
// below a caption of 18 gives (110, 88).
VQCPoint VQCCaret::OffsetOf(VQCDisplayObject* owner) {
    const VQCRect& r = owner->GetObjectRect();
    std::int32_t x = r.left, y = r.top;
    if (VQCGraphic* panel = owner->GetOwnerPanel()) {
        x += panel->GetRect().left;
        y += panel->GetRect().top;
        if (VQCPage* page = panel->GetPage()) y += page->GetCaptionHeight();
    }
    return VQCPoint(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y));
}

void VQCCaret::PlaceSystemCaret() const {
    win::SetCaretPos(m_Position.x + m_Offset.x, m_Position.y + m_Offset.y);
}

void VQCCaret::Create(VQCDisplayObject* owner, const VQCPoint& position, std::int16_t height) {
    // The former owner is told while m_Owner still names it. Create for the same owner again skips
    // this.
    if (m_Owner != nullptr && m_Owner != owner && m_Window != nullptr) {
        if (g_CaretLost != nullptr) g_CaretLost(m_Owner);
        win::DestroyCaret();
    }
    VQCEngine* engine = VQGetEngine();
    m_Window = engine != nullptr ? PageWindow(engine->GetActivePage()) : nullptr;
    m_Owner = owner;
    if (owner == nullptr) return;
    m_Offset = OffsetOf(owner);
    m_Height = height;
    // Works because m_Owner is already the new owner; it also clears m_Shown, so SetPosition below
    // does not show the caret early.
    Hide(owner);
    win::CreateCaret(m_Window, nullptr, 2, height);
    SetPosition(owner, position);
    Show(owner);
}

std::int16_t VQCCaret::SetPosition(VQCDisplayObject* owner, const VQCPoint& position) {
    if (owner == nullptr || owner != m_Owner) return 0;
    // Saved first, because Hide clears m_Shown.
    const std::int16_t wasShown = m_Shown;
    Hide(owner);
    m_Position = position;
    PlaceSystemCaret();
    if (wasShown != 0) Show(owner);
    return 1;
}

std::int16_t VQCCaret::Show(VQCDisplayObject* owner) {
    if (owner == nullptr || owner != m_Owner) return 0;
    VQCEngine* engine = VQGetEngine();
    if (engine == nullptr || PageWindow(engine->GetFocusPage()) != m_Window) return 0;
    // Set before the focus moves, because OnActivate reads it to decide whether the remade caret
    // is shown.
    m_Shown = 1;
    if (m_Window != nullptr) {
        win::SetFocus(nullptr);
        win::ShowCaret(m_Window);
        win::SetFocus(m_Window);
    }
    return 1;
}

void VQCCaret::Hide(VQCDisplayObject* owner) {
    if (owner == nullptr || owner != m_Owner) return;
    m_Shown = 0;
    win::HideCaret(m_Window);
}

std::int16_t VQCCaret::ReleaseOwner(VQCDisplayObject* owner) {
    if (owner == nullptr || owner != m_Owner) return 0;
    Hide(owner);
    m_Owner = nullptr;
    m_Window = nullptr;
    m_HiddenForDrawing = 0;
    return 1;
}

// Leaves m_Shown set, unlike Hide, so the wish to see the caret survives the redraw.
void VQCCaret::HideForDrawing(win::HWND window, const VQCRect* rect) {
    if (window == nullptr || window != m_Window || m_Shown == 0 || m_Owner == nullptr) return;
    if (rect != nullptr) {
        VQCRect owner = m_Owner->GetObjectRect();
        // Moves the owner's rectangle to window coordinates: with left 10 and an offset of 110 it
        // shifts by 100. A redraw that misses it leaves the caret alone.
        owner.Offset(m_Offset.x - owner.left, m_Offset.y - owner.top);
        if (owner.Intersects(*rect) == 0) return;
    }
    m_HiddenForDrawing = 1;
    win::HideCaret(m_Window);
}

void VQCCaret::ShowAfterDrawing() {
    // Without this test a redraw that never hid the caret would still take the focus away and back
    // through Show.
    if (m_HiddenForDrawing == 0) return;
    m_HiddenForDrawing = 0;
    Show(m_Owner);
}

win::LRESULT VQCCaret::OnActivate(win::HWND window) {
    if (window == nullptr || window != m_Window) return 1;
    win::CreateCaret(m_Window, nullptr, 2, m_Height);
    PlaceSystemCaret();
    if (m_Shown != 0) win::ShowCaret(m_Window);
    return 0;
}

win::LRESULT VQCCaret::Destroy(win::HWND window) {
    win::HideCaret(window);
    win::DestroyCaret();
    return 0;
}

void VQCCaret::OnWindowDestroyed(win::HWND window) {
    if (window == nullptr || window != m_Window) return;
    // Must come before m_Owner is cleared, since Hide ignores anyone but the owner.
    Hide(m_Owner);
    Destroy(window);
    m_Owner = nullptr;
    m_Window = nullptr;
    m_HiddenForDrawing = 0;
}
