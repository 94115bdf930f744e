/*
 * Reads a page record from the engine's stream in one fixed order: page type, template id,
 * position, name, scope, counted panels, counted event bindings. Load drives it by storing the
 * reference, letting LoadData fill the fields and then asking the template store for the page
 * type, a lookup that needs the template id LoadData has just read. A load that fails part way
 * leaves the fields and panels read so far in place.
 */
#include "engine/VQCPageDefinition.h"

#include "engine/VQCEngine.h"
#include "engine/VQCTemplateStore.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQMessageIds.h"

namespace {
// A panel in a page record: its type, its id, empty object and binding counts, the scope flag.
constexpr std::uint32_t kMinPanelBytes = 16;
constexpr std::uint32_t kMinBindingBytes = 6;
}  // namespace

VQCPageDefinition::VQCPageDefinition() = default;

// Emptying through the panel list's own Remove lets an owning list mark each panel closing and
// release its capture first.
VQCPageDefinition::~VQCPageDefinition() { m_Panels.RemoveAll(); }

VQCStringObj VQCPageDefinition::GetFileName() {
    VQCEngine* engine = VQGetEngine();
    VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
    VQCStringObj folder = store != nullptr ? store->GetDataPath() : VQCStringObj();
    folder += m_Name;
    return folder;
}

std::int16_t VQCPageDefinition::Load(std::int32_t pageRef) {
    m_PageRef = pageRef;
    if (LoadData() == 0) return 0;
    VQCEngine* engine = VQGetEngine();
    if (engine != nullptr) engine->LogPageLoad(pageRef);
    VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
    // This replaces the type that LoadData took from the record; without a store the page becomes
    // NULL_PAGE.
    m_PageType = store != nullptr ? store->GetPageType(m_TemplateId) : VQPg::NULL_PAGE;
    return 1;
}

std::int16_t VQCPageDefinition::LoadData() {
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
    // Testing the stream on both sides of LoadScope keeps a bad header or scope from being
    // followed by a panel count.
    if (s->fail() || LoadScope(*s) == 0 || s->fail()) return 0;

    std::uint32_t count = 0;
    if (!s->ReadCount(count, kMinPanelBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int16_t panelType = 0;
        ReadPanelType(*s, panelType);
        if (s->fail()) return 0;
        // The engine needs no test here: s is non-null only when there is an engine.
        VQCPanel* panel = engine->CreatePanelOfType(VQCTypeId(panelType));
        if (panel == nullptr) return 0;
        // Until Append succeeds the panel belongs to this loop, so each failure deletes it. If the
        // third of five fails, the first two stay in m_Panels.
        if (panel->Load(*s, this) == 0 || s->fail() || m_Panels.Append(panel) == 0) {
            delete panel;
            return 0;
        }
    }
    if (!s->ReadCount(count, kMinBindingBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (VQLoadEventBinding(*s, this, GetBindings()) == 0) return 0;
    return s->fail() ? 0 : 1;
}

VQCTemplate* VQCPageDefinition::GetTemplate() const {
    VQCEngine* engine = VQGetEngine();
    VQCTemplateStore* store = engine != nullptr ? engine->GetTemplateStore() : nullptr;
    if (store == nullptr) return nullptr;
    for (VQCTemplate* t = store->GetTemplates().First(); t != nullptr; t = store->GetTemplates().Next(t))
        if (t->m_TemplateId == m_TemplateId) return t;
    return nullptr;
}
