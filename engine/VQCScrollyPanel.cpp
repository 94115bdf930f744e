/*
 * Scrolls content under a view rectangle and keeps the linked locator in step with it. Realize
 * settles the view and whether the content fits, which ScrollTo and CanScroll then go by.
 */
#include "engine/VQCScrollyPanel.h"

VQCScrollyPanel::~VQCScrollyPanel() {
    if (m_Locator != nullptr) m_Locator->UnlinkPanel();
    m_Locator = nullptr;
}

void VQCScrollyPanel::UpdateFits() {
    const VQCSize& extent = GetExtent();
    // Both directions must fit: a 400 x 200 view of 400 x 300 content still scrolls.
    m_Fits = m_ViewRect.GetWidth() >= extent.width && m_ViewRect.GetHeight() >= extent.height ? 1 : 0;
}

std::int16_t VQCScrollyPanel::Realize() {
    const bool ownView = m_ViewRect.IsEmpty() != 0;
    if (ownView) m_ViewRect = GetRect();
    const std::int16_t result = VQCPanel::Realize();
    // The panel may have grown to its content.
    if (ownView) m_ViewRect = GetRect();
    UpdateFits();
    return result;
}

std::int16_t VQCScrollyPanel::ScrollTo(std::int32_t x, std::int32_t y, std::int16_t redraw) {
    if (m_Fits != 0) return m_Fits;
    const VQCSize& extent = GetExtent();
    // With content 800 wide and a view of 300, x = 600 would end at 900, so it becomes 500.
    if (x + m_ViewRect.GetWidth() > extent.width) x = extent.width - m_ViewRect.GetWidth();
    if (y + m_ViewRect.GetHeight() > extent.height) y = extent.height - m_ViewRect.GetHeight();
    SetScrollPosition(VQCPoint(x, y));
    MoveObjects();
    if (m_Locator != nullptr) m_Locator->SetScrollPosition(x, y, redraw);
    return redraw != 0 ? Redraw(nullptr, nullptr, 1) : 0;
}

void VQCScrollyPanel::SetLocator(VQCScrollLocator* locator) {
    m_Locator = locator;
    if (m_Locator != nullptr) m_Locator->SetScrollPosition(GetScrollPos().x, GetScrollPos().y, 1);
}
