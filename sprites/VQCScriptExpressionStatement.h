// The body of an EXPRESSION statement: an expression evaluated for its effect, typically a
// function call.
#pragma once

#include <cstdint>

#include "foundation/VQCObject.h"
#include "sprites/VQCScriptExpression.h"
#include "sprites/VQCScriptItemList.h"

class VQCEventObject;
class VQCInStream;

class VQCScriptExpressionStatement : public VQCObject {
public:
    std::int16_t Load(VQCInStream& stream) { return m_Expression.Load(stream); }
    std::int16_t Assign(const VQCScriptExpressionStatement& other) { return m_Expression.Assign(other.m_Expression); }
    // Evaluates with resolving; a value left as the only one on the stack is dropped.
    std::int16_t Run(VQCEventObject* context);

    VQCScriptExpression& GetExpression() { return m_Expression; }

private:
    VQCScriptExpression m_Expression;
};

// The smallest record: an expression of three empty counts.
using VQCScriptExpressionStatementList = VQCScriptItemList<VQCScriptExpressionStatement, 12>;
