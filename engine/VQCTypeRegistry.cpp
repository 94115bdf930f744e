#include "engine/VQCTypeRegistry.h"

#include <memory>
#include <new>
#include <vector>

#include "engine/VQCAction.h"
#include "engine/VQCPageStandIns.h"

namespace {

bool g_Initialised = false;

std::unique_ptr<std::int16_t[]> g_ActionDisabled;
std::int32_t g_ActionCount = 0;  // LAST_ACT
std::int32_t g_EventCount = 0;   // LAST_EVT
std::unique_ptr<VQCHookList[]> g_HookTables[4];
// Lives until the process ends.
std::vector<std::int16_t> g_ObjectDisabled;

constexpr std::size_t kActions = 39;
constexpr std::size_t kObjects = 41;
constexpr std::size_t kPanels = 21;
constexpr std::size_t kPages = 8;
constexpr std::size_t kResources = 3;

VQActionCreator g_ActionClasses[kActions] = {};
VQObjectCreator g_ObjectClasses[kObjects] = {};
VQObjectCreator g_PanelClasses[kPanels] = {};
VQObjectCreator g_PageClasses[kPages] = {};
VQResourceCreator g_ResourceClasses[kResources] = {};

VQCAction* NewStandInAction() { return new (std::nothrow) VQCStandInAction; }
VQCEventObject* NewStandInObject() { return new (std::nothrow) VQCStandInDisplayObject; }
VQCEventObject* NewStandInPanel() { return new (std::nothrow) VQCStandInPanel; }
VQCEventObject* NewStandInPage() { return new (std::nothrow) VQCPage; }

// A real type of its table: past NULL_ and before LAST_.
bool IsRealType(VQCTypeId type, VQCTypeId last) { return type.GetValue() > 0 && type.GetValue() < last.GetValue(); }

bool InTable(VQCTypeId type, std::size_t size) {
    return type.GetValue() >= 0 && static_cast<std::size_t>(type.GetValue()) < size;
}

void NumberTable(VQKeywordKind kind) {
    std::int32_t count = 0;
    const VQCKeyword* table = VQGetKeywordTable(kind, count);
    for (std::int32_t i = 0; i < count; ++i) *table[i].m_Constant = VQCTypeId(static_cast<std::int16_t>(i));
}

int TableSlot(VQHookTable table) { return static_cast<int>(table); }

std::int32_t TableLength(VQHookTable table) {
    return table == VQHookTable::EventBefore || table == VQHookTable::EventAfter ? g_EventCount : g_ActionCount;
}

template <class Creator, std::size_t N>
void Register(Creator (&classes)[N], VQCTypeId type, Creator creator) {
    if (InTable(type, N)) classes[type.GetValue()] = creator;
}

}  // namespace

void VQCTypeRegistry::Init() {
    for (VQKeywordKind kind : {VQKeywordKind::Action, VQKeywordKind::Event, VQKeywordKind::Object,
                               VQKeywordKind::Panel, VQKeywordKind::Page, VQKeywordKind::Resource})
        NumberTable(kind);
    g_ActionCount = VQAct::LAST_ACT.GetValue();
    g_EventCount = VQEvt::LAST_EVT.GetValue();
    g_ActionDisabled = std::make_unique<std::int16_t[]>(static_cast<std::size_t>(g_ActionCount));
    for (VQHookTable t : {VQHookTable::ActionStart, VQHookTable::ActionFinish, VQHookTable::EventBefore,
                          VQHookTable::EventAfter})
        g_HookTables[TableSlot(t)] = std::make_unique<VQCHookList[]>(static_cast<std::size_t>(TableLength(t)));
    g_ObjectDisabled.assign(static_cast<std::size_t>(VQObj::LAST_OBJ.GetValue() - VQObj::NULL_OBJ.GetValue()), 0);
    g_Initialised = true;
}

void VQCTypeRegistry::Shutdown() {
    g_ActionDisabled.reset();
    for (auto& table : g_HookTables) table.reset();
    g_Initialised = false;
}

bool VQCTypeRegistry::IsInitialised() { return g_Initialised; }

VQCAction* VQCTypeRegistry::CreateAction(VQCTypeId type) {
    if (!IsRealType(type, VQAct::LAST_ACT) || !InTable(type, kActions)) return nullptr;
    VQActionCreator creator = g_ActionClasses[type.GetValue()];
    return creator != nullptr ? creator() : NewStandInAction();
}

VQCAction* VQCTypeRegistry::CopyAction(VQCTypeId type, const VQCAction& source) {
    VQCAction* copy = CreateAction(type);
    if (copy != nullptr) copy->CopyFrom(source);
    return copy;
}

VQCBase* VQCTypeRegistry::CreateResource(VQCTypeId kind) {
    if (!InTable(kind, kResources) || kind == VQRes::NONE) return nullptr;
    VQResourceCreator creator = g_ResourceClasses[kind.GetValue()];
    return creator != nullptr ? creator() : nullptr;
}

VQCEventObject* VQCTypeRegistry::CreateDisplayObject(VQCTypeId type) {
    if (!IsRealType(type, VQObj::LAST_OBJ) || !InTable(type, kObjects)) return nullptr;
    VQObjectCreator creator = g_ObjectClasses[type.GetValue()];
    return creator != nullptr ? creator() : NewStandInObject();
}

VQCEventObject* VQCTypeRegistry::CreatePanel(VQCTypeId type) {
    if (!IsRealType(type, VQPnl::LAST_PANEL) || !InTable(type, kPanels)) return nullptr;
    VQObjectCreator creator = g_PanelClasses[type.GetValue()];
    return creator != nullptr ? creator() : NewStandInPanel();
}

VQCEventObject* VQCTypeRegistry::CreatePage(VQCTypeId type) {
    if (!IsRealType(type, VQPg::LAST_PAGE) || !InTable(type, kPages)) return nullptr;
    VQObjectCreator creator = g_PageClasses[type.GetValue()];
    return creator != nullptr ? creator() : NewStandInPage();
}

void VQCTypeRegistry::SetActionClass(VQCTypeId type, VQActionCreator creator) {
    Register(g_ActionClasses, type, creator);
}
void VQCTypeRegistry::SetDisplayObjectClass(VQCTypeId type, VQObjectCreator creator) {
    Register(g_ObjectClasses, type, creator);
}
void VQCTypeRegistry::SetPanelClass(VQCTypeId type, VQObjectCreator creator) { Register(g_PanelClasses, type, creator); }
void VQCTypeRegistry::SetPageClass(VQCTypeId type, VQObjectCreator creator) { Register(g_PageClasses, type, creator); }
void VQCTypeRegistry::SetResourceClass(VQCTypeId kind, VQResourceCreator creator) {
    Register(g_ResourceClasses, kind, creator);
}

VQCHookList* VQCTypeRegistry::GetHookList(VQHookTable table, VQCTypeId type) {
    const auto& lists = g_HookTables[TableSlot(table)];
    if (!lists || type.GetValue() < 0 || type.GetValue() >= TableLength(table)) return nullptr;
    return &lists[static_cast<std::size_t>(type.GetValue())];
}

std::int32_t VQCTypeRegistry::GetHookListCount(VQHookTable table) {
    return g_HookTables[TableSlot(table)] ? TableLength(table) : 0;
}

namespace {
std::int16_t* ActionFlag(VQCTypeId type) {
    if (!g_ActionDisabled || type.GetValue() < 0 || type.GetValue() >= g_ActionCount) return nullptr;
    return &g_ActionDisabled[static_cast<std::size_t>(type.GetValue())];
}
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
