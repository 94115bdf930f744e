#include "sprites/VQScriptObjects.h"

#include "engine/VQCEngine.h"
#include "engine/VQCEventObject.h"
#include "engine/VQCPageStandIns.h"

namespace {

VQCStandInPageDefinition* DefinitionOf(VQCEventObject* page) {
    auto* window = dynamic_cast<VQCPage*>(page);
    return window != nullptr ? window->GetPageDefinition() : nullptr;
}

}  // namespace

VQCEventObject* VQScriptFindOpenPage(std::int32_t pageRef) {
    VQCEngine* engine = VQGetEngine();
    return engine != nullptr ? engine->FindOpenPage(pageRef) : nullptr;
}

std::int32_t VQScriptPageRefOf(VQCEventObject* page) {
    const VQCStandInPageDefinition* definition = DefinitionOf(page);
    return definition != nullptr ? definition->GetPageRef() : -1;
}

VQCEventObject* VQScriptFindPanel(VQCEventObject* page, std::int32_t panelId) {
    VQCStandInPageDefinition* definition = DefinitionOf(page);
    return definition != nullptr ? definition->FindPanel(panelId) : nullptr;
}

VQCEventObject* VQScriptPageOfPanel(VQCEventObject* panel) {
    auto* p = dynamic_cast<VQCStandInPanel*>(panel);
    VQCEngine* engine = VQGetEngine();
    if (p == nullptr || engine == nullptr) return nullptr;
    // A panel belongs to its page definition, which one open page window holds.
    VQCPageList& pages = engine->GetOpenPages();
    for (VQCPage* page = pages.First(); page != nullptr; page = pages.Next(page))
        if (page->GetPageDefinition() == p->GetPanelOwner()) return page;
    return nullptr;
}

std::int32_t VQScriptPanelIdOf(VQCEventObject* panel) {
    auto* p = dynamic_cast<VQCStandInPanel*>(panel);
    return p != nullptr ? p->GetPanelId() : -1;
}

VQCEventObject* VQScriptFindObject(VQCEventObject*, std::int32_t) { return nullptr; }

VQCRect VQScriptObjectRect(VQCEventObject*) { return VQCRect(); }

std::int16_t VQScriptHitTest(VQCEventObject*, const VQCPoint&) { return 0; }

void VQScriptReleaseCapture() {
    if (VQCEngine* engine = VQGetEngine()) engine->ReleaseCapture();
}
