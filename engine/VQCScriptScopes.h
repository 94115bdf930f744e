// What the engine needs of the script system: the scope an event object carries, the one
// process-wide list of script scopes, and the reader of the title's script globals. The script
// library installs its scope class and its globals reader at start-up; until it does, a scope
// block that holds a scope and the script globals cannot be read, and their loads fail.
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

// The process-wide list of scopes, oldest first; owns them. Every change goes through the
// operations below, which count it, so that a lookup can keep its answer while the count stands.
class VQCScriptScopeList : public VQCTypedList<VQCScriptScopeBase> {
public:
    static VQCScriptScopeList& Get();
    // False once the list is being destroyed at exit: scopes that go then must not use it.
    static bool Exists();
    ~VQCScriptScopeList() override;
    VQCScriptScopeBase* GetAt(std::int32_t index) const { return ItemAt(index); }
    std::int16_t Push(VQCScriptScopeBase* scope) {
        Touch();
        return AddItem(scope);
    }
    // Unlinks the scope, deleting it while the delete-items flag is on; 0 when the list did not
    // hold it.
    std::int16_t Remove(VQCScriptScopeBase* scope) {
        Touch();
        return RemoveItem(scope);
    }
    // Puts the title's two scopes (system, then global) at the head of the list; they stay
    // there until RemoveProjectScopes. 0 when the list has them already or they cannot be added
    // (neither is then held).
    std::int16_t InsertProjectScopes(VQCScriptScopeBase* system, VQCScriptScopeBase* global);
    std::int32_t GetProjectScopeCount() const { return m_ProjectScopes; }
    // Removes (and deletes) the title's scopes.
    void RemoveProjectScopes();
    // Counts a change that the list cannot see: a scope's own contents grew.
    void Touch() { ++m_Changes; }
    std::uint64_t GetChangeCount() const { return m_Changes; }

private:
    std::int32_t m_ProjectScopes = 0;
    std::uint64_t m_Changes = 0;
};

using VQScriptScopeCreator = VQCScriptScopeBase* (*)();
using VQScriptGlobalsReader = std::int16_t (*)(VQCInStream& stream);

// A new scope of the installed class; null when none is installed or memory fails.
VQCScriptScopeBase* VQCreateScriptScope();
void VQSetScriptScopeCreator(VQScriptScopeCreator creator);

// Reads the script globals of the definition block: the variables of scopes 0 and 1, the
// functions of scope 1 and the built-in function table. 0 when no reader is installed.
std::int16_t VQReadScriptGlobals(VQCInStream& stream);
void VQSetScriptGlobalsReader(VQScriptGlobalsReader reader);
