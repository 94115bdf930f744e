// The see-through panel: where its first object's picture is transparent, the pages beneath
// show through when it draws and receive the mouse releases.
#pragma once

#include <cstdint>

#include "engine/VQCPanel.h"
#include "graphics/VQCDib.h"

class VQCGraphic;
class VQCPage;

class VQCTransparentPanel : public VQCPanel {
public:
    std::int16_t DrawBackground(VQCPort* surface, const VQCRect& rect, std::int16_t flag) override;
    std::int16_t OnMouseUp(const VQCPoint& point) override;
    std::int16_t Open() override;
};

// Sets the Transparent word of the panel's first object and redraws the whole panel: the
// opening of the see-through panels.
void VQShowSeeThrough(VQCGraphic* panel);

// The topmost open page below `page` (bottom up to it, not including it) whose area, its size
// at its position, holds `point`, a client point of `page` taken at `page`'s position; null
// for none.
VQCPage* VQFindPageBelow(VQCPage* page, const VQCPoint& point);

// The picture of a display object that has one (a Bitmap); the objects library installs it.
using VQObjectPictureQuery = VQCDib (*)(VQCDisplayObject* object);
void VQSetObjectPictureQuery(VQObjectPictureQuery query);
VQCDib VQGetObjectPicture(VQCDisplayObject* object);
