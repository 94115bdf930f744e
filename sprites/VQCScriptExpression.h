// A compiled expression: code words in reverse Polish order, the operand values that code 18
// pushes and the function ids that code 23 calls, run on the one evaluation stack. A condition
// wraps an expression for the IF and RETURN statements.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/VQCObject.h"
#include "foundation/VQCValueArrays.h"
#include "sprites/VQCScriptItemList.h"
#include "sprites/VQCScriptValue.h"

class VQCEventObject;
class VQCInStream;

class VQCScriptExpression : public VQCObject {
public:
    VQCScriptExpression() = default;
    VQCScriptExpression(const VQCScriptExpression&) = delete;
    VQCScriptExpression& operator=(const VQCScriptExpression&) = delete;
    ~VQCScriptExpression() override = default;

    // The code words, the operand records and the function ids; 0 when a part cannot be read.
    std::int16_t Load(VQCInStream& stream);
    // Copies code, operands (new copies) and function ids; 0 when memory ran out.
    std::int16_t Assign(const VQCScriptExpression& other);

    // Runs the code; on success the top of the stack (resolved first when asked) is copied
    // into `out` and stays on the stack. 1 done, 0 failed (what it pushed stays there).
    std::int16_t Evaluate(VQCEventObject* context, VQCScriptValue& out, std::int16_t resolve);
    // Evaluate, then pop the top of the stack: the popped result (resolved when asked) on
    // success, null (and the top popped all the same) on failure or with an empty stack.
    std::unique_ptr<VQCScriptValue> EvaluateAndPop(VQCEventObject* context, std::int16_t resolve, std::int16_t& done);

    const VQCLongArray& GetCode() const { return m_Code; }
    const VQCScriptValueList& GetOperands() const { return m_Operands; }
    const std::vector<std::int32_t>& GetFunctionIds() const { return m_FunctionIds; }

private:
    // Runs the code words on the stack; 1 done, 0 failed.
    std::int16_t RunCode(VQCEventObject* context);

    VQCLongArray m_Code;
    VQCScriptValueList m_Operands;
    std::vector<std::int32_t> m_FunctionIds;
};

class VQCScriptCondition : public VQCBase {
public:
    // A u16 kind, then the expression.
    std::int16_t Load(VQCInStream& stream);
    std::int16_t Assign(const VQCScriptCondition& other);
    // Kind 1: the truth of the result, popped; kind 2: whether the evaluation succeeded, the
    // result left on the stack; any other kind: the evaluation's answer.
    std::int16_t Test(VQCEventObject* context);

    std::int16_t GetKind() const { return m_Kind; }
    VQCScriptExpression& GetExpression() { return m_Expression; }

private:
    std::int16_t m_Kind = 0;
    VQCScriptExpression m_Expression;
};

// A procedure's conditions: the smallest record is a kind and three empty counts.
using VQCScriptConditionList = VQCScriptItemList<VQCScriptCondition, 14>;
