/*
 * Starts with the cached default font, stores the clip in device coordinates, and shifts the
 * origin.
 */
#include "graphics/VQCGraphicsState.h"

VQCGraphicsState::VQCGraphicsState() : m_Font(VQCFontCache::GetDefaultFont()) {}

void VQCGraphicsState::SetClipRect(const VQCRect& logical) {
    const VQCRect d = m_LogicalToDevice.MapRect(logical);
    m_Clip.SetRect(d.left, d.top, d.right, d.bottom);
}

// The two mappings get opposite shifts; a clip already set stays put.
void VQCGraphicsState::OffsetOrigin(int dx, int dy) {
    m_LogicalRect.Offset(dx, dy);
    m_DeviceToLogical.Translate(static_cast<float>(dx), static_cast<float>(dy));
    m_LogicalToDevice.Translate(static_cast<float>(-dx), static_cast<float>(-dy));
}
