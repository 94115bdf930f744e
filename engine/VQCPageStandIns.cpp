/*
 * Makes a load fail by name when a keyword has no class: both Load methods print the keyword and
 * answer 0. For a panel, that 0 makes VQCPageDefinition::LoadData delete it and give up the page.
 */
#include "engine/VQCPageStandIns.h"

#include <cstdio>

#include "engine/VQCEngine.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"

void VQReportMissingClass(const char* kind, const char* keyword) {
    std::fprintf(stderr, "qz32: the %s \"%s\" is not built yet\n", kind, keyword != nullptr ? keyword : "");
}

std::int16_t VQCStandInDisplayObject::Load(VQCInStream&, VQCGraphic*, VQCTypeId type) {
    VQReportMissingClass("display object", VQKeywordName(VQKeywordKind::Object, type));
    return 0;
}

std::int16_t VQCStandInPanel::Load(VQCInStream& stream, VQCPageDefinition* definition) {
    std::int32_t panelId = 0;
    stream >> panelId;
    VQCTypeId type;
    VQCEngine* engine = VQGetEngine();
    VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
    // LoadData has already consumed the record's panel type, so it is looked up again by template
    // and panel id; without a match the type keeps its default.
    if (store != nullptr && definition != nullptr)
        if (const VQCPanelDef* def = store->FindPanelDef(definition->GetTemplateId(), panelId, 0)) type = def->m_PanelType;
    VQReportMissingClass("panel", VQKeywordName(VQKeywordKind::Panel, type));
    return 0;
}
