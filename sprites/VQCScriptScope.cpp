/*
 * Finds script variables and functions through the shared scope list and keeps scopes in it while
 * they are in use. A scope leaves the list through VQCScriptRunScope or its own destructor, and
 * neither lets the list delete it. Both lookups start at the newest scope, but only the variable
 * lookup applies filters.
 */
#include "sprites/VQCScriptScope.h"

#include "engine/VQCEventObject.h"
#include "sprites/VQScriptObjects.h"

namespace {

// A scope of a script function or body only ever enters the list for a run; every other
// scope's owner decides by the filters whether its variables are visible.
bool Accepts(VQCScriptScopeBase* scope, std::int32_t panelFilter, std::int32_t pageFilter) {
    VQCEventObject* owner = scope->GetOwner();
    if (owner == nullptr) return true;
    if (panelFilter == -1 && pageFilter == -1) return true;
    const std::int16_t kind = owner->GetObjectKind();
    // Without a panel filter the owner must be the page window itself; a panel on that page is not
    // accepted.
    if (panelFilter == -1) return kind == kObjectKindPageWindow && VQScriptPageRefOf(owner) == pageFilter;
    if (kind != kObjectKindPanel || VQScriptPanelIdOf(owner) != panelFilter) return false;
    return pageFilter == -1 || VQScriptPageRefOf(VQScriptPageOfPanel(owner)) == pageFilter;
}

void Unlink(VQCScriptScopeBase* scope) {
    if (!VQCScriptScopeList::Exists()) return;
    VQCScriptScopeList& list = VQCScriptScopeList::Get();
    const std::int16_t keep = list.GetDeleteItems();
    // Remove must not delete the scope, which is either being destroyed already or still owned
    // elsewhere.
    list.SetDeleteItems(0);
    list.Remove(scope);
    list.SetDeleteItems(keep);
}

}  // namespace

VQCScriptScope::~VQCScriptScope() { Unlink(this); }

std::int16_t VQCScriptScope::Load(VQCInStream& s) {
    if (m_Variables.Load(s) == 0) return 0;
    return m_Functions.Load(s, GetOwner());
}

VQCScriptRunScope::VQCScriptRunScope(VQCScriptScopeBase* scope) {
    // Kept only when the push worked, so the destructor undoes no more than this object did.
    if (scope != nullptr && VQCScriptScopeList::Get().Push(scope) != 0) m_Scope = scope;
}

VQCScriptRunScope::~VQCScriptRunScope() {
    if (m_Scope != nullptr) Unlink(m_Scope);
}

VQCScriptVariable* VQFindScriptVariable(std::int32_t id, std::int32_t panelFilter, std::int32_t pageFilter) {
    VQCScriptScopeList& list = VQCScriptScopeList::Get();
    for (VQCScriptScopeBase* s = list.Last(); s != nullptr; s = list.Prev(s)) {
        VQCScriptVariable* variable = static_cast<VQCScriptScope*>(s)->GetVariableList().Find(id);
        // A match in a scope that the filters refuse does not end the search; older scopes are
        // still tried.
        if (variable != nullptr && Accepts(s, panelFilter, pageFilter)) return variable;
    }
    return nullptr;
}

VQCScriptFunction* VQFindScriptFunction(std::int32_t id) {
    VQCScriptScopeList& list = VQCScriptScopeList::Get();
    for (VQCScriptScopeBase* s = list.Last(); s != nullptr; s = list.Prev(s))
        if (VQCScriptFunction* function = static_cast<VQCScriptScope*>(s)->GetFunctionList().Find(id)) return function;
    return nullptr;
}
