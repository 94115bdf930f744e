/*
 * Reads a hotspot's disabled state from the title data and keeps hidden hotspots from reacting.
 * The mouse and cursor overrides test visibility first and answer 1 without calling the base class
 * when the hotspot is hidden.
 */
#include "screens/VQCHotspot.h"

#include "engine/VQCEngine.h"
#include "foundation/VQCInStream.h"

std::int16_t VQCHotspot::Realize() {
    SetFlags(kObjAlwaysActive);
    return VQCHotspotBase::Realize();
}

std::int16_t VQCHotspot::Load(VQCInStream& stream, VQCGraphic* owner, VQCTypeId type) {
    if (VQCHotspotBase::Load(stream, owner, type) == 0) return 0;
    // Any non-zero word disables; zero clears the bit explicitly, so the stream decides the state
    // whatever it was before.
    std::int16_t disabled = 0;
    stream >> disabled;
    if (stream.fail()) return 0;
    if (disabled != 0)
        SetStateFlags(kObjStateDisabled);
    else
        ClearStateFlags(kObjStateDisabled);
    return 1;
}

std::int16_t VQCHotspot::OnMouseDown(const VQCPoint& point) {
    return GetVisible() == 0 ? 1 : VQCHotspotBase::OnMouseDown(point);
}

std::int16_t VQCHotspot::OnClick(const VQCPoint& point, std::int16_t flag) {
    return GetVisible() == 0 ? 1 : VQCHotspotBase::OnClick(point, flag);
}

std::int16_t VQCHotspot::SetObjectCursor(const VQCPoint& point) {
    if (GetVisible() == 0) return 1;
    const VQCTypeId type = GetTypeId();
    // These types set their own named cursor and skip the display object's cursor handling;
    // without an engine the cursor stays unchanged.
    if (type == VQObj::NoCloseHotspot || type == VQObj::NavBarHotspot || type == VQObj::PlacesSwitch) {
        if (VQCEngine* engine = VQGetEngine()) engine->SetCursor(GetCursorName().GetText());
        return 1;
    }
    return VQCDisplayObject::SetObjectCursor(point);
}
