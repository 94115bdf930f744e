#include "engine/VQCTypeRegistry.h"

#include <cstdio>
#include <memory>
#include <new>
#include <vector>

#include "engine/VQCAction.h"
#include "engine/VQCBasePage.h"
#include "engine/VQCChangePageAction.h"
#include "engine/VQCBlendAction.h"
#include "engine/VQCClosePageAction.h"
#include "engine/VQCOpenPageAction.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPageStandIns.h"
#include "engine/VQCPopupPage.h"
#include "engine/VQCScrollyPanel.h"
#include "engine/VQCSendMessageActions.h"
#include "engine/VQCSetAmbientVolumeAction.h"
#include "engine/VQCTransparentPanel.h"
#include "engine/VQCViewerPopup.h"
#include "engine/VQCWaitAction.h"
#include "platform/core/Window.h"

namespace {

// Guards registration only. The Create methods do without it: before Init the LAST_ constants are
// 0, so IsRealType turns down every number.
bool g_Initialised = false;

std::unique_ptr<std::int16_t[]> g_ActionDisabled;
std::int32_t g_ActionCount = 0;  // LAST_ACT
std::int32_t g_EventCount = 0;   // LAST_EVT
// Indexed by TableSlot. Each array has one list per type from the NULL_ entry up to, but not
// including, LAST_.
std::unique_ptr<VQCHookList[]> g_HookTables[4];
// Lives until the process ends.
std::vector<std::int16_t> g_ObjectDisabled;

// Lengths of the keyword lists with NULL_ and LAST_ counted: 39 actions make LAST_ACT 38. They are
// written by hand, so a longer list needs its number raised here; until then InTable turns away
// the types past the end.
constexpr std::size_t kActions = 39;
constexpr std::size_t kObjects = 41;
constexpr std::size_t kPanels = 21;
constexpr std::size_t kPages = 8;
constexpr std::size_t kResources = 3;

VQActionCreator g_ActionClasses[kActions] = {};
VQDisplayObjectCreator g_ObjectClasses[kObjects] = {};
VQPanelCreator g_PanelClasses[kPanels] = {};
VQPageCreator g_PageClasses[kPages] = {};
VQResourceCreator g_ResourceClasses[kResources] = {};
VQPageDefinitionCreator g_PageDefinitionClass = nullptr;

// Yields null instead of throwing when the allocation fails, and the Create methods pass that null
// on to their callers.
template <class T>
T* Make() {
    return new (std::nothrow) T;
}

// The engine's own classes, and the stand-ins for the keywords of the libraries above it.
VQCAction* EngineAction(VQCTypeId type) {
    // The constants are variables that get their numbers at run time, so they cannot be case
    // labels and are compared one by one.
    if (type == VQAct::CHANGEPAGE) return Make<VQCChangePageAction>();
    if (type == VQAct::OPENPAGE) return Make<VQCOpenPageAction>();
    if (type == VQAct::OpenAsChildOfPrev) return Make<VQCOpenAsChildOfPrevAction>();
    if (type == VQAct::ClosePage) return Make<VQCClosePageAction>();
    if (type == VQAct::Wait) return Make<VQCWaitAction>();
    if (type == VQAct::Quit) return Make<VQCQuitAction>();
    if (type == VQAct::SendMessage) return Make<VQCSendMessageAction>();
    if (type == VQAct::SendMessageInt) return Make<VQCSendMessageIntAction>();
    if (type == VQAct::SendMessageEx) return Make<VQCSendMessageExAction>();
    if (type == VQAct::SetAmbientVolume) return Make<VQCSetAmbientVolumeAction>();
    if (type == VQAct::BLEND) return Make<VQCBlendAction>();
    return Make<VQCStandInAction>();
}

VQCPanel* EnginePanel(VQCTypeId type) {
    if (type == VQPnl::ScrollyPanel) return Make<VQCScrollyPanel>();
    if (type == VQPnl::TransparentPanel) return Make<VQCTransparentPanel>();
    return Make<VQCStandInPanel>();
}

// The places page until the title's screens build it: a viewer with the places cursors,
// made as a child window.
VQCPage* MakePlacesStandIn() {
    auto* viewer = Make<VQCViewerPopup>();
    if (viewer != nullptr) {
        viewer->SetCursorNames("Arrow", "Hand", "Grab");
        viewer->SetWindowStyle(static_cast<std::int32_t>(win::WS_CHILD));
    }
    return viewer;
}

VQCPage* EnginePage(VQCTypeId type) {
    if (type == VQPg::BASE_PAGE) return Make<VQCBasePage>();
    if (type == VQPg::CHILD_PAGE) return Make<VQCChildPage>();
    if (type == VQPg::PLACES_PAGE) return MakePlacesStandIn();
    if (type == VQPg::POPUP_PAGE || type == VQPg::TRANSPOPUP_PAGE || type == VQPg::SPECIAL_POPUP_PAGE)
        return Make<VQCPopupKindsPage>();
    // CreatePage lets through 1 to 6 and the tests above cover all six. A new page keyword needs a
    // test of its own, or it ends here as null.
    return nullptr;
}

// A real type of its table: past NULL_ and before LAST_.
bool IsRealType(VQCTypeId type, VQCTypeId last) { return type.GetValue() > 0 && type.GetValue() < last.GetValue(); }

bool InTable(VQCTypeId type, std::size_t size) {
    return type.GetValue() >= 0 && static_cast<std::size_t>(type.GetValue()) < size;
}

// Gives each constant its row number; POPUP_PAGE is row 4 of the page table and becomes 4. Running
// it again writes the same numbers.
void NumberTable(VQKeywordKind kind) {
    std::int32_t count = 0;
    const VQCKeyword* table = VQGetKeywordTable(kind, count);
    for (std::int32_t i = 0; i < count; ++i) *table[i].m_Constant = VQCTypeId(static_cast<std::int16_t>(i));
}

int TableSlot(VQHookTable table) { return static_cast<int>(table); }

std::int32_t TableLength(VQHookTable table) {
    return table == VQHookTable::EventBefore || table == VQHookTable::EventAfter ? g_EventCount : g_ActionCount;
}

// Always false, so that the registration methods can return its result directly. After Shutdown
// the message is again that the registry is not initialised.
bool Refuse(const char* what, VQCTypeId type) {
    std::fprintf(stderr, "qz32: %s class for type %d refused: %s\n", what, type.GetValue(),
                 g_Initialised ? "no such keyword" : "the type registry is not initialised");
    return false;
}

// Before Init every keyword constant is still 0, so a registration then would land in the
// NULL_ slot: it is refused, as is a number outside the table or a NULL_ or LAST_ slot.
template <class Creator, std::size_t N>
bool Register(Creator (&classes)[N], VQCTypeId type, VQCTypeId last, Creator creator, const char* what) {
    // With LAST_PAGE at 7, page types 1 to 6 pass. IsRealType checks against the keyword list and
    // InTable against the array, so a list that outgrows its array cannot cause a write past the
    // end. Registering a type again replaces the earlier creator.
    if (!g_Initialised || !IsRealType(type, last) || !InTable(type, N)) return Refuse(what, type);
    classes[type.GetValue()] = creator;
    return true;
}

template <class Creator, std::size_t N>
void Forget(Creator (&classes)[N]) {
    for (Creator& c : classes) c = nullptr;
}

}  // namespace

void VQCTypeRegistry::Init() {
    for (VQKeywordKind kind : {VQKeywordKind::Action, VQKeywordKind::Event, VQKeywordKind::Object,
                               VQKeywordKind::Panel, VQKeywordKind::Page, VQKeywordKind::Resource})
        NumberTable(kind);
    // These can be read only after the numbering above; before it both are 0 and the tables below
    // would have no entries.
    g_ActionCount = VQAct::LAST_ACT.GetValue();
    g_EventCount = VQEvt::LAST_EVT.GetValue();
    // make_unique zeroes the array, so every action type starts enabled.
    g_ActionDisabled = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(g_ActionCount));
    for (VQHookTable t : {VQHookTable::ActionStart, VQHookTable::ActionFinish, VQHookTable::EventBefore,
                          VQHookTable::EventAfter})
        g_HookTables[TableSlot(t)] = std::make_unique<VQCHookList[]>(static_cast<std::size_t>(TableLength(t)));
    // Replaces whatever an earlier Init left behind, so display-object types switched off before a
    // Shutdown are enabled again here.
    g_ObjectDisabled.assign(static_cast<std::size_t>(VQObj::LAST_OBJ.GetValue() - VQObj::NULL_OBJ.GetValue()), 0);
    g_Initialised = true;
}

// Pointers obtained from GetHookList are invalid after this. Action types then read as enabled,
// because ActionFlag finds no table, while display-object types keep their last state.
void VQCTypeRegistry::Shutdown() {
    g_ActionDisabled.reset();
    for (auto& table : g_HookTables) table.reset();
    Forget(g_ActionClasses);
    Forget(g_ObjectClasses);
    Forget(g_PanelClasses);
    Forget(g_PageClasses);
    Forget(g_ResourceClasses);
    g_PageDefinitionClass = nullptr;
    g_Initialised = false;
}

bool VQCTypeRegistry::IsInitialised() { return g_Initialised; }

VQCAction* VQCTypeRegistry::CreateAction(VQCTypeId type) {
    if (!IsRealType(type, VQAct::LAST_ACT) || !InTable(type, kActions)) return nullptr;
    VQActionCreator creator = g_ActionClasses[type.GetValue()];
    // An empty slot is the normal case for the engine's own classes: they are never entered in the
    // array but chosen by EngineAction.
    return creator != nullptr ? creator() : EngineAction(type);
}

VQCAction* VQCTypeRegistry::CopyAction(VQCTypeId type, const VQCAction& source) {
    VQCAction* copy = CreateAction(type);
    if (copy != nullptr) copy->CopyFrom(source);
    return copy;
}

VQCBase* VQCTypeRegistry::CreateResource(VQCTypeId kind) {
    // VQRes::ALL is 701, far outside the three slots, so it gives null just as NONE does.
    if (!InTable(kind, kResources) || kind == VQRes::NONE) return nullptr;
    VQResourceCreator creator = g_ResourceClasses[kind.GetValue()];
    return creator != nullptr ? creator() : nullptr;
}

VQCDisplayObject* VQCTypeRegistry::CreateDisplayObject(VQCTypeId type) {
    if (!IsRealType(type, VQObj::LAST_OBJ) || !InTable(type, kObjects)) return nullptr;
    VQDisplayObjectCreator creator = g_ObjectClasses[type.GetValue()];
    return creator != nullptr ? creator() : Make<VQCStandInDisplayObject>();
}

VQCPanel* VQCTypeRegistry::CreatePanel(VQCTypeId type) {
    if (!IsRealType(type, VQPnl::LAST_PANEL) || !InTable(type, kPanels)) return nullptr;
    VQPanelCreator creator = g_PanelClasses[type.GetValue()];
    return creator != nullptr ? creator() : EnginePanel(type);
}

VQCPage* VQCTypeRegistry::CreatePage(VQCTypeId type) {
    if (!IsRealType(type, VQPg::LAST_PAGE) || !InTable(type, kPages)) return nullptr;
    VQPageCreator creator = g_PageClasses[type.GetValue()];
    return creator != nullptr ? creator() : EnginePage(type);
}

VQCPageDefinition* VQCTypeRegistry::CreatePageDefinition() {
    return g_PageDefinitionClass != nullptr ? g_PageDefinitionClass() : Make<VQCPageDefinition>();
}

bool VQCTypeRegistry::SetActionClass(VQCTypeId type, VQActionCreator creator) {
    return Register(g_ActionClasses, type, VQAct::LAST_ACT, creator, "action");
}
bool VQCTypeRegistry::SetDisplayObjectClass(VQCTypeId type, VQDisplayObjectCreator creator) {
    return Register(g_ObjectClasses, type, VQObj::LAST_OBJ, creator, "display object");
}
bool VQCTypeRegistry::SetPanelClass(VQCTypeId type, VQPanelCreator creator) {
    return Register(g_PanelClasses, type, VQPnl::LAST_PANEL, creator, "panel");
}
bool VQCTypeRegistry::SetPageClass(VQCTypeId type, VQPageCreator creator) {
    return Register(g_PageClasses, type, VQPg::LAST_PAGE, creator, "page");
}
bool VQCTypeRegistry::SetResourceClass(VQCTypeId kind, VQResourceCreator creator) {
    // Register needs a LAST_ constant, which resources lack, so the range is tested here: 1 and 2
    // are accepted, 0 and anything from 3 up are refused.
    if (!g_Initialised || kind == VQRes::NONE || !InTable(kind, kResources)) return Refuse("resource", kind);
    g_ResourceClasses[kind.GetValue()] = creator;
    return true;
}
bool VQCTypeRegistry::SetPageDefinitionClass(VQPageDefinitionCreator creator) {
    if (!g_Initialised) return Refuse("page definition", VQCTypeId());
    // Page definitions have a single creator and no type number; the refusal message shows 0 in
    // its place.
    g_PageDefinitionClass = creator;
    return true;
}

// Looks the name up by table position and not through the constants, so it also works before Init.
// Page type 4 gives POPUP_PAGE, and LAST_ entries have a name too.
const char* VQKeywordName(VQKeywordKind kind, VQCTypeId type) {
    std::int32_t count = 0;
    const VQCKeyword* table = VQGetKeywordTable(kind, count);
    if (table == nullptr || type.GetValue() < 0 || type.GetValue() >= count) return "";
    return table[type.GetValue()].m_Keyword;
}

// The result points into the registry's array and is not the caller's to delete. Event tables hold
// types 0 to 12 and action tables 0 to 37; a further Init replaces the arrays and invalidates
// earlier pointers.
VQCHookList* VQCTypeRegistry::GetHookList(VQHookTable table, VQCTypeId type) {
    const auto& lists = g_HookTables[TableSlot(table)];
    if (!lists || type.GetValue() < 0 || type.GetValue() >= TableLength(table)) return nullptr;
    return &lists[static_cast<std::size_t>(type.GetValue())];
}

std::int32_t VQCTypeRegistry::GetHookListCount(VQHookTable table) {
    // The array is tested because the stored counts outlive Shutdown.
    return g_HookTables[TableSlot(table)] ? TableLength(table) : 0;
}

namespace {
// Null means there is no switch for this type: enabling and disabling then do nothing, and the
// query answers 0, not disabled.
std::int16_t* ActionFlag(VQCTypeId type) {
    if (!g_ActionDisabled || type.GetValue() < 0 || type.GetValue() >= g_ActionCount) return nullptr;
    return &g_ActionDisabled[static_cast<std::size_t>(type.GetValue())];
}
// The vector's own size is the limit. It is empty before the first Init, so no separate test for
// that is needed.
std::int16_t* ObjectFlag(VQCTypeId type) {
    const int index = type.GetValue() - VQObj::NULL_OBJ.GetValue();
    if (index < 0 || static_cast<std::size_t>(index) >= g_ObjectDisabled.size()) return nullptr;
    return &g_ObjectDisabled[static_cast<std::size_t>(index)];
}
}  // namespace

void EnableActionType(VQCTypeId type) {
    if (std::int16_t* f = ActionFlag(type)) *f = 0;
}
void DisableActionType(VQCTypeId type) {
    if (std::int16_t* f = ActionFlag(type)) *f = 1;
}
std::int16_t IsActionTypeDisabled(VQCTypeId type) {
    const std::int16_t* f = ActionFlag(type);
    return f != nullptr ? *f : 0;
}
void EnableObjectType(VQCTypeId type) {
    if (std::int16_t* f = ObjectFlag(type)) *f = 0;
}
void DisableObjectType(VQCTypeId type) {
    if (std::int16_t* f = ObjectFlag(type)) *f = 1;
}
std::int16_t IsObjectTypeDisabled(VQCTypeId type) {
    const std::int16_t* f = ObjectFlag(type);
    return f != nullptr ? *f : 0;
}
