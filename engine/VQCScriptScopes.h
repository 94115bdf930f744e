// What the engine needs of the script system: the scope an event object carries, the one
// process-wide list of script scopes, and the reader of the title's script globals. The
// script library installs its own scope class and globals reader; until it does, the engine's
// stand-ins read only empty scopes and empty global lists.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"

class VQCInStream;
class VQCEventObject;

class VQCScriptScopeBase : public VQCBase {
public:
    void SetOwner(VQCEventObject* owner) { m_Owner = owner; }
    VQCEventObject* GetOwner() const { return m_Owner; }
    virtual std::int16_t Load(VQCInStream& stream) = 0;

private:
    VQCEventObject* m_Owner = nullptr;
};

// The stand-in scope: a variable count and a function count, both of which must be 0.
class VQCStandInScriptScope : public VQCScriptScopeBase {
public:
    std::int16_t Load(VQCInStream& stream) override;
};

// The process-wide list of scopes; owns them.
class VQCScriptScopeList : public VQCTypedList<VQCScriptScopeBase> {
public:
    static VQCScriptScopeList& Get();
    VQCScriptScopeBase* GetAt(std::int32_t index) const { return ItemAt(index); }
    std::int16_t Push(VQCScriptScopeBase* scope) { return AddItem(scope); }
    // Unlinks and deletes the scope; 0 when the list did not hold it.
    std::int16_t Remove(VQCScriptScopeBase* scope) { return RemoveItem(scope); }
    // The title's two scopes lead the list once the globals reader has pushed them; it says
    // so here, so that removing them never takes another object's scope.
    void SetProjectScopeCount(std::int32_t count) { m_ProjectScopes = count; }
    // Removes the title's scopes (at most the first two).
    void RemoveProjectScopes();

private:
    std::int32_t m_ProjectScopes = 0;
};

using VQScriptScopeCreator = VQCScriptScopeBase* (*)();
using VQScriptGlobalsReader = std::int16_t (*)(VQCInStream& stream);

// A new scope of the installed class; null when memory fails.
VQCScriptScopeBase* VQCreateScriptScope();
void VQSetScriptScopeCreator(VQScriptScopeCreator creator);  // null: the stand-in

// Reads the script globals of the definition block: the variables of scopes 0 and 1, the
// functions of scope 1 and the built-in function table.
std::int16_t VQReadScriptGlobals(VQCInStream& stream);
void VQSetScriptGlobalsReader(VQScriptGlobalsReader reader);  // null: the stand-in
