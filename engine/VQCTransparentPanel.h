// The see-through panel: where its first object's picture is transparent, the pages beneath
// show through when it draws and receive the mouse releases.
#pragma once

#include <cstdint>

#include "engine/VQCPanel.h"
#include "graphics/VQCDib.h"

class VQCTransparentPanel : public VQCPanel {
public:
    std::int16_t DrawBackground(VQCPort* surface, const VQCRect& rect, std::int16_t flag) override;
    std::int16_t OnMouseUp(const VQCPoint& point) override;
    std::int16_t Open() override;
};

// The picture of a display object that has one (a Bitmap); the objects library installs it.
using VQObjectPictureQuery = VQCDib (*)(VQCDisplayObject* object);
void VQSetObjectPictureQuery(VQObjectPictureQuery query);
VQCDib VQGetObjectPicture(VQCDisplayObject* object);
