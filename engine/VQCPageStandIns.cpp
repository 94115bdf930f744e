#include "engine/VQCPageStandIns.h"

#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCTemplateStore.h"
#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"

namespace {
constexpr int kMsgNoPageData = 1039;
constexpr std::uint32_t kMinBindingBytes = 6;
}  // namespace

void VQCStandInAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    if (const auto* other = dynamic_cast<const VQCStandInAction*>(&source)) {
        m_PageRef = other->m_PageRef;
        m_Effect = other->m_Effect;
    }
}

void VQCStandInAction::SetParameters(std::int32_t pageRef, std::int32_t effect) {
    m_PageRef = pageRef;
    m_Effect = effect;
}

std::int16_t VQCStandInPanel::InitFromTemplate(const VQCPanelDef& def, VQCEventObject* owner) {
    m_PanelId = def.m_PanelId;
    m_Owner = owner;
    return 1;
}

std::int16_t VQCStandInPanel::Load(VQCInStream&, VQCEventObject* owner) {
    m_Owner = owner;
    return 0;
}

std::int16_t VQCStandInPageDefinition::Load(std::int32_t pageRef) {
    m_PageRef = pageRef;
    if (LoadData() == 0) return 0;
    VQCEngine* engine = VQGetEngine();
    VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
    m_PageType = store != nullptr ? store->GetPageType(m_TemplateId) : VQPg::NULL_PAGE;
    return 1;
}

std::int16_t VQCStandInPageDefinition::LoadData() {
    VQCEngine* engine = VQGetEngine();
    VQCInStream* s = engine != nullptr ? engine->SeekPageData(m_PageRef) : nullptr;
    if (s == nullptr) {
        OhNoItsAnError(kMsgNoPageData);
        return 0;
    }
    std::int16_t type = 0;
    ReadPageType(*s, type);
    m_PageType = VQCTypeId(type);
    *s >> m_TemplateId >> m_Position;
    VQReadStringRef(*s, m_Name);
    if (s->fail() || LoadScope(*s) == 0 || s->fail()) return 0;

    std::uint32_t count = 0;
    if (!s->ReadCount(count, 2)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int16_t panelType = 0;
        ReadPanelType(*s, panelType);
        VQCStandInPanel* panel = engine->CreatePanelOfType(VQCTypeId(panelType));
        if (panel == nullptr) return 0;
        if (panel->Load(*s, this) == 0 || m_Panels.AddItem(panel) == 0) {
            delete panel;
            return 0;
        }
    }
    if (!s->ReadCount(count, kMinBindingBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (VQLoadEventBinding(*s, this, GetBindings()) == 0) return 0;
    return s->fail() ? 0 : 1;
}

VQCStandInPanel* VQCStandInPageDefinition::FindPanel(std::int32_t panelId) {
    for (VQCStandInPanel* p = m_Panels.First(); p != nullptr; p = m_Panels.Next(p))
        if (p->GetPanelId() == panelId) return p;
    return nullptr;
}
