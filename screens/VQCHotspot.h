// The title's hotspot, behind the keywords "Hotspot", "NoCloseHotspot" and "NavBarHotspot": the
// hotspot base that the title data can hide or disable, that is always active while media
// play, and that for the two special keywords keeps its own cursor everywhere. Each object
// keeps the keyword type it was made with, which the Display panel's popup rule tells apart.
#pragma once

#include <cstdint>

#include "objects/VQCHotspotBase.h"

class VQCHotspot : public VQCHotspotBase {
public:
    std::int16_t Realize() override;
    // The hotspot base record, then an int16 disabled word.
    std::int16_t Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) override;
    std::int16_t OnMouseDown(const VQCPoint& point) override;
    std::int16_t OnClick(const VQCPoint& point, std::int16_t flag) override;
    std::int16_t SetObjectCursor(const VQCPoint& point) override;
};
