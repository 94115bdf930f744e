// How the script system reaches the engine's pages, panels and display objects: the one
// place that knows their classes. Every function accepts null and then answers nothing.
#pragma once

#include <cstdint>

#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"

class VQCEventObject;

// The open page window with that page reference.
VQCEventObject* VQScriptFindOpenPage(std::int32_t pageRef);
// The page reference of a page window's page definition; -1 without one.
std::int32_t VQScriptPageRefOf(VQCEventObject* page);
// The panel of a page window's page definition with that panel id.
VQCEventObject* VQScriptFindPanel(VQCEventObject* page, std::int32_t panelId);
// The page window that a panel belongs to.
VQCEventObject* VQScriptPageOfPanel(VQCEventObject* panel);
// The panel id of a panel.
std::int32_t VQScriptPanelIdOf(VQCEventObject* panel);
// The first display object, back to front, of a panel's objects with that id.
VQCEventObject* VQScriptFindObject(VQCEventObject* panel, std::int32_t id);
// A point property of an object: a sprite's Position (57) and Hot Point (105); (0, 0) otherwise.
VQCPoint VQScriptObjectPoint(VQCEventObject* object, std::int32_t propertyId);
// A rectangle property of an object: a sprite's Clip To (63) and its own rectangle for
// Boundary (62), else empty; any other display object's rectangle (empty for anything else).
VQCRect VQScriptObjectRect(VQCEventObject* object, std::int32_t propertyId);
// Stores a point or rectangle into a sprite property; 0 for another object or a refused store.
std::int16_t VQScriptSetObjectPoint(VQCEventObject* object, std::int32_t propertyId, const VQCPoint& point);
std::int16_t VQScriptSetObjectRect(VQCEventObject* object, std::int32_t propertyId, const VQCRect& rect);
// Every panel of the keyword "SpritePanel" on the open pages redraws its sprites.
void VQScriptRedrawSpritePanels();
// Whether a display object is hit at a point (inside, enabled, inside its shape).
std::int16_t VQScriptHitTest(VQCEventObject* object, const VQCPoint& point);
// Releases the mouse capture (a property type the script cannot have).
void VQScriptReleaseCapture();
