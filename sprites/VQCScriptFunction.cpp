/*
 * Carries out calls of script functions. Arguments move from the shared evaluation stack into the
 * variables of the function's own scope; then the body runs or, when it has no code, the built-in
 * table is asked by function id. The call depth is counted across all functions.
 */
#include "sprites/VQCScriptFunction.h"

#include <new>

#include "foundation/VQCInStream.h"
#include "sprites/VQCScriptBuiltin.h"
#include "sprites/VQCScriptItemList.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQCScriptValue.h"
#include "sprites/VQCScriptVariable.h"
#include "sprites/VQScriptCodes.h"

namespace {

// The smallest function record: three numbers, an absent scope and an empty body.
constexpr std::uint32_t kMinFunctionBytes = 58;

std::int32_t g_CallDepth = 0;

// Real counts as number when arguments are bound.
std::int32_t BindType(std::int32_t type) { return type == kScriptReal ? kScriptNumber : type; }

}  // namespace

std::int16_t VQCScriptFunction::Load(VQCInStream& s, VQCEventObject* owner) {
    s >> m_Id >> m_Reserved >> m_ParameterCount;
    if (s.fail() || LoadScope(s) == 0) return 0;
    return m_Body.Load(s, owner);
}

std::int16_t VQCScriptFunction::Call(VQCEventObject* context) {
    // Tested before the count goes up, so 64 calls can be in progress and one more fails with its
    // arguments still on the stack.
    if (g_CallDepth >= kMaxCallDepth) return 0;
    const VQCScriptDepth depth(g_CallDepth);
    const bool builtin = m_Body.HasCode() == 0;
    auto* scope = static_cast<VQCScriptScope*>(GetScope());
    VQCScriptValueList& stack = GetScriptStack();

    if (m_ParameterCount > 0) {
        if (scope == nullptr) return 0;
        VQCScriptVariableList& parameters = scope->GetVariableList();
        // The value pushed last binds to the last variable.
        VQCScriptVariable* variable = parameters.GetLast();
        for (std::int32_t i = 0; i < m_ParameterCount; ++i) {
            VQCScriptValue* value = stack.Top();
            if (variable == nullptr || value == nullptr) return 0;
            const std::int32_t variableType = BindType(variable->GetType());
            const std::int32_t valueType = BindType(value->GetType(context));
            // A number may be bound to an object parameter, but not an object to a number
            // parameter; other types must match once real is treated as number.
            if (variableType != valueType && !(variableType == kScriptObject && valueType == kScriptNumber)) return 0;
            variable->AssignValue(*value, context);
            // Removed after it is assigned, so that the next argument is on top. For arguments 5
            // and 8, 8 goes to the last variable and 5 to the one before it.
            stack.Remove(value);
            variable = parameters.GetPrev(variable);
        }
    }

    if (builtin) {
        VQCScriptVariableList none;
        VQCScriptVariableList& parameters = scope != nullptr ? scope->GetVariableList() : none;
        return VQCScriptBuiltinTable::Get().Call(m_Id, parameters, context);
    }
    // The scope enters the list only after binding, and a function without parameters adds none.
    const VQCScriptRunScope parameters(m_ParameterCount > 0 ? scope : nullptr);
    return m_Body.Run(context);
}

std::int16_t VQCScriptFunctionList::Load(VQCInStream& s, VQCEventObject* owner) {
    return VQLoadOwnedRecords<VQCScriptFunction>(s, kMinFunctionBytes, *this,
                                                 [&](VQCScriptFunction& f) { return f.Load(s, owner); });
}

VQCScriptFunction* VQCScriptFunctionList::Find(std::int32_t id) {
    for (VQCScriptFunction* f = First(); f != nullptr; f = Next(f))
        if (f->GetId() == id) return f;
    return nullptr;
}
