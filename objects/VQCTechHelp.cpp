/*
 * Keeps a help page and its scroll bar in step. Load reads the page names and the bar's id,
 * Realize derives the value range from the picture's height and links the bar, and Notify then
 * turns the bar's changes into SetValue calls. Realize depends on Load, which supplies the id it
 * looks the bar up by.
 */
#include "objects/VQCTechHelp.h"

#include "engine/VQCEngine.h"
#include "engine/VQCGraphic.h"
#include "foundation/VQCInStream.h"
#include "graphics/VQCPort.h"
#include "objects/VQCScrollBarBase.h"

bool VQCTechHelp::s_Notifying = false;

VQCTechHelp::~VQCTechHelp() {
    if (m_ScrollBar != nullptr && m_ScrollBar->GetNotifyTarget() == this) m_ScrollBar->SetNotifyTarget(nullptr);
}

std::int16_t VQCTechHelp::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCRangeControl::Load(stream, owner, type) == 0) return 0;
    std::int32_t count = 0;
    stream >> count;
    if (stream.fail()) return 0;
    // Names past the sixth have no page to go to: they are read, so that the record stays in
    // step, and dropped.
    m_PageCount = 0;
    for (std::int32_t i = 0; i < count && !stream.fail(); ++i) {
        VQCStringBase name;
        VQReadStringRef(stream, name);
        if (i < kMaxPages) m_PageNames[static_cast<std::size_t>(m_PageCount++)] = name;
    }
    stream >> m_ScrollBarId;
    if (stream.fail()) return 0;
    m_PictureName = m_PageCount > 0 ? m_PageNames[0] : VQCStringBase();
    return 1;
}

std::int16_t VQCTechHelp::Realize() {
    if (VQCSlider::Realize() == 0) return 0;
    VQCGraphic* owner = GetOwnerPanel();
    auto* bar = owner != nullptr ? dynamic_cast<VQCScrollBarBase*>(owner->FindObject(m_ScrollBarId)) : nullptr;
    if (bar == nullptr) return 0;
    // Realize runs again for each page change. If the id now finds another bar, the old one must
    // stop notifying this text before its pointer is overwritten.
    if (m_ScrollBar != nullptr && m_ScrollBar != bar && m_ScrollBar->GetNotifyTarget() == this)
        m_ScrollBar->SetNotifyTarget(nullptr);
    m_ScrollBar = bar;
    m_Minimum = 0;
    // A picture 520 high in a rectangle 180 high leaves 340 pixels to scroll, so 340 / 17 = 20
    // steps.
    m_PixelLength = m_Picture.Height() - GetObjectRect().GetHeight();
    // One value step is one text line.
    m_Span = m_PixelLength / kLineHeight;
    m_Maximum = m_Span;
    // Comes after m_Maximum is set: with less than one line to scroll the maximum stays 0, while
    // the span and the pixel length become 1 to 1 instead of holding a zero.
    if (m_Span == 0 || m_PixelLength == 0) m_Span = m_PixelLength = 1;
    m_PageStep = PixelsToValue(GetObjectRect().GetHeight());
    bar->Link(this);
    bar->Home();
    bar->SetNotifyTarget(this);
    return 1;
}

std::int16_t VQCTechHelp::OnMessageInt(std::int32_t value) {
    if (value < 0 || value >= m_PageCount) return 0;
    m_PictureName = m_PageNames[static_cast<std::size_t>(value)];
    if (Realize() == 0) return 0;
    return ValueChanged();
}

std::int16_t VQCTechHelp::Notify(std::int32_t code, std::int32_t, std::int32_t, std::int32_t) {
    // A bar that goes is forgotten even during another notification.
    if (code == VQCScrollBarBase::kNotifyDestroyed) {
        m_ScrollBar = nullptr;
        return 0;
    }
    // Setting the value may lead back here through the bar; the shared flag drops such a nested
    // notification.
    if (s_Notifying) return 0;
    s_Notifying = true;
    if (code == VQCScrollBarBase::kNotifyValue && m_ScrollBar != nullptr) SetValue(m_ScrollBar->GetValue());
    s_Notifying = false;
    return 0;
}

std::int16_t VQCTechHelp::ValueChanged() {
    VQCPort* surface = CreateSurface();
    if (surface == nullptr) return 0;
    const std::int16_t result = VQCSlider::Draw(surface, GetObjectRect());
    DeleteSurface(surface);
    return result;
}
