// The display object of the keyword "NonEditBox": an edit box that shows its whole text over
// its normal picture, placed by its alignment, without a selection or a caret of its own
// drawing. In every other respect it is an edit box.
#pragma once

#include <cstdint>

#include "objects/VQCEditBox.h"

class VQCNonEditBox : public VQCEditBox {
public:
    static constexpr std::int32_t kAlignLeft = 0;
    static constexpr std::int32_t kAlignCentre = 1;
    // The object's right edge less the text rectangle's width, which spans the object: the
    // text starts at the left edge as with kAlignLeft.
    static constexpr std::int32_t kAlignRightOfTextRect = 2;

    // The edit box's record, then the alignment.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t Draw(VQCPort* surface, const VQCRect& rect) override;

    std::int32_t GetAlignment() const { return m_Alignment; }
    // Where the text starts, in panel coordinates; any other alignment is taken as 0.
    std::int32_t TextStart();

private:
    std::int32_t m_Alignment = 0;
};
