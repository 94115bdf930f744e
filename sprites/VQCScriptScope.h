// A script scope: the variables and functions of the title, of a page, panel or display
// object, or of a procedure or function run. Lookups walk the engine's scope list from the
// newest scope to the oldest, so inner scopes hide outer ones.
#pragma once

#include <cstdint>

#include "engine/VQCScriptScopes.h"
#include "sprites/VQCScriptFunction.h"
#include "sprites/VQCScriptVariable.h"

class VQCInStream;

class VQCScriptScope : public VQCScriptScopeBase {
public:
    VQCScriptScope() = default;
    VQCScriptScope(const VQCScriptScope&) = delete;
    VQCScriptScope& operator=(const VQCScriptScope&) = delete;
    // Leaves the scope list first (when it is still there), then frees functions and variables.
    ~VQCScriptScope() override;

    // A variable list, then a function list whose actions the scope's owner owns; 0 when
    // either fails.
    std::int16_t Load(VQCInStream& stream) override;

    VQCScriptVariableList& GetVariableList() { return m_Variables; }
    VQCScriptFunctionList& GetFunctionList() { return m_Functions; }

private:
    VQCScriptVariableList m_Variables;
    VQCScriptFunctionList m_Functions;
};

// Keeps a scope in the scope list for the length of a run, then unlinks it without deleting
// it. A null scope is not pushed.
class VQCScriptRunScope {
public:
    explicit VQCScriptRunScope(VQCScriptScopeBase* scope);
    ~VQCScriptRunScope();
    VQCScriptRunScope(const VQCScriptRunScope&) = delete;
    VQCScriptRunScope& operator=(const VQCScriptRunScope&) = delete;

private:
    VQCScriptScopeBase* m_Scope = nullptr;
};

// The variable with that id in the newest scope that has one and that the filters accept: a
// scope without owner, or no filters, or a page filter that names the owner page window's
// page, or a panel filter that names the owner panel (on that page, when a page filter is set).
VQCScriptVariable* VQFindScriptVariable(std::int32_t id, std::int32_t panelFilter, std::int32_t pageFilter);
// The function with that id in the newest scope that has one.
VQCScriptFunction* VQFindScriptFunction(std::int32_t id);
