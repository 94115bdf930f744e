/*
 * Hooks scripts into the engine with a scope creator and a reader for the title's globals. Both
 * the installation and the reader call VQEnsureProjectScopes, which does nothing while the two
 * scopes are in place.
 */
#include "sprites/VQScriptSystem.h"

#include <memory>
#include <new>

#include "engine/VQCScriptScopes.h"
#include "sprites/VQCScriptBuiltin.h"
#include "sprites/VQCScriptScope.h"

namespace {

VQCScriptScopeBase* CreateScope() { return new (std::nothrow) VQCScriptScope; }

// The cast is unchecked, so VQEnsureProjectScopes must have succeeded first.
VQCScriptScope* ProjectScope(std::int32_t index) {
    return static_cast<VQCScriptScope*>(VQCScriptScopeList::Get().GetAt(index));
}

}  // namespace

std::int16_t VQEnsureProjectScopes() {
    VQCScriptScopeList& list = VQCScriptScopeList::Get();
    if (list.GetProjectScopeCount() == 2) return 1;
    std::unique_ptr<VQCScriptScope> system(new (std::nothrow) VQCScriptScope);
    std::unique_ptr<VQCScriptScope> global(new (std::nothrow) VQCScriptScope);
    if (!system || !global || list.InsertProjectScopes(system.get(), global.get()) == 0) return 0;
    // Until here a failed allocation or insert frees both scopes; now the list has them and they
    // must not be deleted here.
    system.release();
    global.release();
    VQCScriptBuiltinTable::Get().RemoveAll();
    return 1;
}

std::int16_t VQReadScriptGlobalsRecord(VQCInStream& s) {
    if (VQEnsureProjectScopes() == 0) return 0;
    VQCScriptScope* system = ProjectScope(0);
    VQCScriptScope* global = ProjectScope(1);
    // The load order is the stream's order; a failure keeps what was already loaded.
    if (system->GetVariableList().Load(s) == 0 || global->GetVariableList().Load(s) == 0) return 0;
    if (global->GetFunctionList().Load(s, nullptr) == 0) return 0;
    return VQCScriptBuiltinTable::Get().Load(s);
}

void VQInstallScriptSystem() {
    VQSetScriptScopeCreator(CreateScope);
    VQSetScriptGlobalsReader(VQReadScriptGlobalsRecord);
    VQEnsureProjectScopes();
}
