/*
 * Runs an expression for its effect, clearing the stack only when exactly one value is left.
 */
#include "sprites/VQCScriptExpressionStatement.h"

std::int16_t VQCScriptExpressionStatement::Run(VQCEventObject* context) {
    VQCScriptValue result;
    const std::int16_t done = m_Expression.Evaluate(context, result, 1);
    VQCScriptValueList& stack = GetScriptStack();
    if (stack.GetCount() == 1) stack.Drop();
    return done;
}
