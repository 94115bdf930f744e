/*
 * Holds the process-wide scope list and the two hooks that the script library installs. Until a
 * hook is set, creating a scope gives null and reading the globals gives 0. Inserting or removing
 * the project scopes raises the change count first, so that a lookup knows its kept answer is
 * stale.
 */
#include "engine/VQCScriptScopes.h"

namespace {

VQScriptScopeCreator g_ScopeCreator = nullptr;
VQScriptGlobalsReader g_GlobalsReader = nullptr;
bool g_ListGone = false;

}  // namespace

VQCScriptScopeList& VQCScriptScopeList::Get() {
    static VQCScriptScopeList list;
    return list;
}

bool VQCScriptScopeList::Exists() { return !g_ListGone; }

VQCScriptScopeList::~VQCScriptScopeList() {
    // Set before the scopes go, so that their destructors already see Exists answer false.
    g_ListGone = true;
    RemoveAll();
}

std::int16_t VQCScriptScopeList::InsertProjectScopes(VQCScriptScopeBase* system, VQCScriptScopeBase* global) {
    if (system == nullptr || global == nullptr || m_ProjectScopes != 0) return 0;
    Touch();
    // Added in reverse, since each goes to the head: [a] becomes [global, a], then [system,
    // global, a].
    if (AddHeadItem(global) == 0) return 0;
    if (AddHeadItem(system) == 0) {
        // On failure the caller keeps both scopes, so `global` is unlinked without being deleted.
        const std::int16_t keep = GetDeleteItems();
        SetDeleteItems(0);
        RemoveItem(global);
        SetDeleteItems(keep);
        return 0;
    }
    m_ProjectScopes = 2;
    return 1;
}

void VQCScriptScopeList::RemoveProjectScopes() {
    Touch();
    for (std::int32_t i = 0; i < m_ProjectScopes && GetCount() > 0; ++i) RemoveItem(First());
    m_ProjectScopes = 0;
}

VQCScriptScopeBase* VQCreateScriptScope() { return g_ScopeCreator != nullptr ? g_ScopeCreator() : nullptr; }

void VQSetScriptScopeCreator(VQScriptScopeCreator creator) { g_ScopeCreator = creator; }

std::int16_t VQReadScriptGlobals(VQCInStream& stream) {
    return g_GlobalsReader != nullptr ? g_GlobalsReader(stream) : 0;
}

void VQSetScriptGlobalsReader(VQScriptGlobalsReader reader) { g_GlobalsReader = reader; }
