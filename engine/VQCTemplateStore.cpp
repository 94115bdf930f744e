/*
 * Reads the title-wide definitions from one stream and answers lookups on them by id. The store's
 * Load reads the title fields, script globals and start pages, then has each template load its own
 * panel definitions and bindings, and ends with the title bindings. The stream has no field names,
 * so the order of reads is the format, and a flag read just before an optional field decides
 * whether that field is present. A failed load returns 0 and leaves what was read so far in place.
 */
#include "engine/VQCTemplateStore.h"

#include <new>

#include "engine/VQCEngine.h"
#include "engine/VQCScriptScopes.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQMessageIds.h"
#include "shell/VQSettings.h"

namespace {

// Smallest records, used to refuse counts the remaining data cannot hold.
constexpr std::uint32_t kMinPanelDefBytes = 19;
// With 100 bytes left, for instance, a count of 2 templates cannot be right, since they need at
// least 124.
constexpr std::uint32_t kMinTemplateBytes = 62;
constexpr std::uint32_t kMinBindingBytes = 6;

// Replaces `out` with a counted list of ids. The count is checked against 4 bytes per id before
// reserve, so a damaged count cannot ask for a huge allocation.
bool ReadIds(VQCInStream& s, std::vector<std::int32_t>& out) {
    std::uint32_t count = 0;
    if (!s.ReadCount(count, 4)) return false;
    out.clear();
    out.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t v = 0;
        s >> v;
        out.push_back(v);
    }
    return !s.fail();
}

}  // namespace

std::int16_t VQCPanelDef::Load(VQCInStream& s) {
    std::int16_t type = 0;
    ReadPanelType(s, type);
    m_PanelType = VQCTypeId(type);
    s >> m_PanelId >> m_DataFlag;
    // Reset first, so that a definition without the optional field holds 0, which SamePanelDef
    // compares.
    m_PageDataRef = 0;
    if (m_DataFlag != 0) s >> m_PageDataRef;
    s >> m_Colour >> m_Size >> m_Position;
    return 1;
}

std::int16_t VQCTemplate::Load(VQCInStream& s) {
    std::int16_t type = 0;
    ReadPageType(s, type);
    m_PageType = VQCTypeId(type);
    s >> m_TemplateId >> m_AnchorFlag;
    if (m_AnchorFlag != 0) s >> m_AnchorTemplateId >> m_AnchorPanelId;
    s >> m_Value1 >> m_Size >> m_PositionFlag;
    if (m_PositionFlag != 0) s >> m_Position;
    s >> m_Value2 >> m_FlagWord;
    for (std::int16_t& w : m_PageWords) s >> w;
    s >> m_Value3 >> m_Value4 >> m_SingleInstance >> m_Value5 >> m_RectFlag;
    if (m_RectFlag != 0) s >> m_Rect;
    // The stream state is tested before the lists are read, because the flags above decided which
    // fields were consumed.
    if (s.fail() || !ReadIds(s, m_Ids) || !ReadIds(s, m_PanelIds)) return 0;

    std::uint32_t count = 0;
    if (!s.ReadCount(count, kMinPanelDefBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* def = new (std::nothrow) VQCPanelDef;
        if (def == nullptr) return 0;
        // The panel definition's Load returns 1 even on a short read, so the stream state has to
        // be tested as well. Until AddItem succeeds the object still belongs to this function,
        // hence the delete on failure.
        if (def->Load(s) == 0 || s.fail() || m_PanelDefs.AddItem(def) == 0) {
            delete def;
            return 0;
        }
    }
    if (!s.ReadCount(count, kMinBindingBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (VQLoadEventBinding(s, nullptr, m_Bindings) == 0) return 0;
    // Keeps the loaded value apart, because ClearFlagWords overwrites m_FlagWord and
    // RestoreFlagWords needs the original.
    m_LoadedFlagWord = m_FlagWord;
    return s.fail() ? 0 : 1;
}

VQCPanelDef* VQCTemplate::FindPanelDef(std::int32_t panelId) {
    for (VQCPanelDef* d = m_PanelDefs.First(); d != nullptr; d = m_PanelDefs.Next(d))
        if (d->m_PanelId == panelId) return d;
    return nullptr;
}

VQCTemplateStore::VQCTemplateStore() = default;

// The project scopes are held in a global list rather than in this store, so they have to be
// removed explicitly when it goes.
VQCTemplateStore::~VQCTemplateStore() { VQCScriptScopeList::Get().RemoveProjectScopes(); }

std::int16_t VQCTemplateStore::Load(VQCInStream& s) {
    m_DataPath = ::GetDataPath();  // the settings' data path, not this store's own (still empty)
    VQReadStringRef(s, m_TitleString1);
    s >> m_WindowSize;
    VQReadStringRef(s, m_TitleString2);
    VQReadStringRef(s, m_TitleString3);
    s >> m_TitleColour >> m_PopupCloseSwitch;
    // The script globals sit in the middle of the stream, so this call must stay between the popup
    // switch and the transparent index.
    if (s.fail() || VQReadScriptGlobals(s) == 0) return 0;
    std::uint32_t transparent = 0;
    s >> transparent;
    m_TransparentIndex = static_cast<std::int32_t>(transparent);
    if (s.fail() || !ReadIds(s, m_StartPages)) return 0;

    std::uint32_t count = 0;
    if (!s.ReadCount(count, kMinTemplateBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* t = new (std::nothrow) VQCTemplate;
        if (t == nullptr) return 0;
        if (t->Load(s) == 0 || m_Templates.AddItem(t) == 0) {
            delete t;
            return 0;
        }
    }
    if (!s.ReadCount(count, kMinBindingBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i)
        if (VQLoadEventBinding(s, nullptr, m_TitleBindings) == 0) return 0;
    return s.fail() ? 0 : 1;
}

// Searches linearly, so with duplicate ids the first template loaded into the list order wins. A
// miss is reported here, and callers need not report it again.
VQCTemplate* VQCTemplateStore::FindTemplate(std::int32_t templateId) {
    for (VQCTemplate* t = m_Templates.First(); t != nullptr; t = m_Templates.Next(t))
        if (t->m_TemplateId == templateId) return t;
    OhNoItsAnError(kMsgNoTemplate, "");
    return nullptr;
}

VQCTypeId VQCTemplateStore::GetPageType(std::int32_t templateId) {
    VQCTemplate* t = FindTemplate(templateId);
    return t != nullptr ? t->m_PageType : VQPg::NULL_PAGE;
}

VQCPanelDef* VQCTemplateStore::FindPanelDef(std::int32_t templateId, std::int32_t panelId, std::int16_t report) {
    VQCTemplate* t = FindTemplate(templateId);
    if (t == nullptr) return nullptr;
    VQCPanelDef* def = t->FindPanelDef(panelId);
    if (def == nullptr && report != 0) OhNoItsAnError(kMsgNoPanelDef, "", "");
    return def;
}

VQCEventBindingList* VQCTemplateStore::GetTemplateBindings(std::int32_t templateId) {
    // Walks the list itself instead of calling FindTemplate, which would report a missing
    // template.
    for (VQCTemplate* t = m_Templates.First(); t != nullptr; t = m_Templates.Next(t))
        if (t->m_TemplateId == templateId) return &t->m_Bindings;
    return nullptr;
}

std::int32_t VQCTemplateStore::GetStartPage() {
    const auto count = static_cast<std::int32_t>(m_StartPages.size());
    // The index is 1-based and the correction is stored, so GetStartIndex returns it afterwards.
    // With 3 start pages, an index of 0 or 4 becomes 1, and an index of 3 reads element 2.
    if (m_StartIndex < 1 || m_StartIndex > count) m_StartIndex = 1;
    if (count == 0) return -1;
    return m_StartPages[static_cast<std::size_t>(m_StartIndex - 1)];
}

const VQCStringBase& VQCTemplateStore::GetTitleString(int which) const {
    if (which == 2) return m_TitleString2;
    if (which == 3) return m_TitleString3;
    return m_TitleString1;
}

void VQCTemplateStore::ClearFlagWords() {
    for (VQCTemplate* t = m_Templates.First(); t != nullptr; t = m_Templates.Next(t)) t->m_FlagWord = 0;
}

void VQCTemplateStore::RestoreFlagWords() {
    for (VQCTemplate* t = m_Templates.First(); t != nullptr; t = m_Templates.Next(t))
        t->m_FlagWord = t->m_LoadedFlagWord;
}

std::int16_t SamePanelDef(const VQCPanelDef& a, const VQCPanelDef& b) {
    return a.m_PanelType == b.m_PanelType && a.m_PageDataRef == b.m_PageDataRef && a.m_PanelId == b.m_PanelId &&
                   a.m_Colour.red == b.m_Colour.red && a.m_Colour.green == b.m_Colour.green &&
                   a.m_Colour.blue == b.m_Colour.blue && a.m_Position == b.m_Position && a.m_Size == b.m_Size
               ? 1
               : 0;
}
