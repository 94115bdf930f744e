#include "sprites/VQScriptObjects.h"

#include "engine/VQCDisplayObject.h"
#include "engine/VQCEngine.h"
#include "engine/VQCEventObject.h"
#include "engine/VQCGraphic.h"
#include "engine/VQCPage.h"
#include "engine/VQCPanel.h"

VQCEventObject* VQScriptFindOpenPage(std::int32_t pageRef) {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr ? engine->FindOpenPage(pageRef) : nullptr;
}

std::int32_t VQScriptPageRefOf(VQCEventObject* page) {
    auto* window = dynamic_cast<VQCPage*>(page);
    return window != nullptr ? window->GetPageRef() : -1;
}

VQCEventObject* VQScriptFindPanel(VQCEventObject* page, std::int32_t panelId) {
    auto* window = dynamic_cast<VQCPage*>(page);
    return window != nullptr ? window->FindPanel(panelId) : nullptr;
}

VQCEventObject* VQScriptPageOfPanel(VQCEventObject* panel) {
    auto* graphic = dynamic_cast<VQCGraphic*>(panel);
    return graphic != nullptr ? graphic->GetPage() : nullptr;
}

std::int32_t VQScriptPanelIdOf(VQCEventObject* panel) {
    auto* graphic = dynamic_cast<VQCGraphic*>(panel);
    return graphic != nullptr ? graphic->GetPanelId() : -1;
}

VQCEventObject* VQScriptFindObject(VQCEventObject* panel, std::int32_t id) {
    auto* graphic = dynamic_cast<VQCGraphic*>(panel);
    return graphic != nullptr ? graphic->FindObject(id) : nullptr;
}

VQCRect VQScriptObjectRect(VQCEventObject* object) {
    auto* displayObject = dynamic_cast<VQCDisplayObject*>(object);
    return displayObject != nullptr ? displayObject->GetObjectRect() : VQCRect();
}

std::int16_t VQScriptHitTest(VQCEventObject* object, const VQCPoint& point) {
    auto* displayObject = dynamic_cast<VQCDisplayObject*>(object);
    return displayObject != nullptr ? displayObject->HitTest(point) : 0;
}

void VQScriptReleaseCapture() {
    if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
}
