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
// A display object's rectangle (the empty rectangle for anything else).
VQCRect VQScriptObjectRect(VQCEventObject* object);
// Whether a display object is hit at a point (inside, enabled, inside its shape).
std::int16_t VQScriptHitTest(VQCEventObject* object, const VQCPoint& point);
// Releases the mouse capture (a property type the script cannot have).
void VQScriptReleaseCapture();
