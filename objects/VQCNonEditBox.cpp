/*
 * Draws an edit box's text over its normal picture, starting where the alignment read by Load puts
 * it.
 */
#include "objects/VQCNonEditBox.h"

#include "foundation/VQCInStream.h"
#include "graphics/VQCPort.h"
#include "graphics/VQCSavedState.h"

std::int16_t VQCNonEditBox::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCEditBox::Load(stream, owner, type) == 0) return 0;
    stream >> m_Alignment;
    return stream.fail() ? 0 : 1;
}

std::int32_t VQCNonEditBox::TextStart() {
    const VQCRect& rect = GetObjectRect();
    switch (m_Alignment) {
    // An object from 10 to 110 with text 40 wide starts at 10 + 60 / 2 = 40. Wider text starts
    // left of the object, and Draw's clip cuts it off.
    case kAlignCentre: return rect.left + (rect.GetWidth() - WidthOf(-1)) / 2;
    case kAlignRightOfTextRect: return rect.right - GetTextRect().GetWidth();
    default: return TextLeft();
    }
}

std::int16_t VQCNonEditBox::Draw(VQCPort* surface, const VQCRect&) {
    if (GetVisible() == 0 || surface == nullptr) return 0;
    EnsureMeasured();
    VQCSavedState saved(*surface);
    surface->SetClipRect(GetObjectRect());
    const std::int16_t result = DrawPicture(*surface, GetNormalPicture());
    DrawText(*surface, TextStart(), 0, 0);
    return result;
}
