// The panel of the keyword "TransSpritePanel": a see-through sprite panel. Its backdrop is
// drawn with the transparent colour, the pages below show through its empty parts, and a
// release over a see-through point goes to the page below it.
#pragma once

#include <cstdint>

#include "sprites/VQCSpritePanel.h"

class VQCTransSpritePanel : public VQCSpritePanel {
public:
    VQCTransSpritePanel() = default;
    ~VQCTransSpritePanel() override;

    std::int16_t DrawBackground(VQCPort* surface, const VQCRect& rect, std::int16_t flag) override;
    std::int16_t OnMouseUp(const VQCPoint& point) override;
    std::int16_t Open() override;

    // Whether no visible object is at the content point and every Bitmap is transparent there.
    std::int16_t IsSeeThroughAt(const VQCPoint& content);
    // `point` is a client point of the page window; 0 when no page lies below it.
    std::int16_t PassClickThrough(const VQCPoint& point);

private:
    std::int16_t m_SeeThrough = 1;
};
