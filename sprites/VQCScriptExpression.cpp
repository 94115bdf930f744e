/*
 * Evaluates compiled expressions as a stack machine. RunCode walks the code words once from front
 * to back and works on the shared stack that GetScriptStack gives, where called functions also
 * find their arguments. Evaluate copies the result out and leaves it on that stack, while
 * EvaluateAndPop takes it off. A condition picks one of the two by its kind, which decides whether
 * a value stays behind after the test.
 */
#include "sprites/VQCScriptExpression.h"

#include <memory>

#include "foundation/VQCInStream.h"
#include "sprites/VQCScriptFunction.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQScriptCodes.h"

std::int16_t VQCScriptExpression::Load(VQCInStream& s) {
    if (m_Code.Load(s) == 0 || m_Operands.Load(s) == 0) return 0;
    std::uint32_t count = 0;
    if (!s.ReadCount(count, 4)) return 0;
    m_FunctionIds.resize(count);
    for (std::int32_t& id : m_FunctionIds) s >> id;
    return s.fail() ? 0 : 1;
}

std::int16_t VQCScriptExpression::Assign(const VQCScriptExpression& other) {
    if (&other == this) return 1;
    m_Code.Copy(other.m_Code);
    // A copy of the code counts as complete when the sizes match; otherwise the ids and operands
    // are left as they were.
    if (m_Code.GetSize() != other.m_Code.GetSize()) return 0;
    m_FunctionIds = other.m_FunctionIds;
    return m_Operands.Copy(other.m_Operands);
}

std::int16_t VQCScriptExpression::RunCode(VQCEventObject* context) {
    VQCScriptValueList& stack = GetScriptStack();
    // Code words carry no index: each push takes the next operand and each call the next function
    // id, so both arrays must follow the order of the code. A third push with only two operands
    // gets null and fails the run.
    std::int32_t nextOperand = 0;
    std::size_t nextFunction = 0;
    const std::int32_t* code = m_Code.GetData();
    const std::int32_t length = m_Code.GetSize();
    for (std::int32_t i = 0; i < length; ++i) {
        const std::int32_t word = code[i];
        switch (word) {
            case kOpPushOperand: {
                VQCScriptValue* operand = m_Operands.GetAt(nextOperand++);
                if (operand == nullptr) return 0;
                // The operand keeps the variable it finds, and so do the copies made of it.
                if (operand->GetKind() == kValueVariable) operand->FindVariable(context);
                if (stack.PushCopy(*operand) == 0) return 0;
                break;
            }
            case kOpCallFunction: {
                if (nextFunction >= m_FunctionIds.size()) return 0;
                VQCScriptFunction* function = VQFindScriptFunction(m_FunctionIds[nextFunction++]);
                if (function == nullptr || function->Call(context) == 0) return 0;
                break;
            }
            case kOpSubscript: {
                // Two values are needed so that one is still there for Top once the subscript is
                // popped; that value is changed in place.
                if (stack.GetCount() < 2) return 0;
                const std::unique_ptr<VQCScriptValue> subscript = stack.Pop();
                stack.Top()->AddSubscript(*subscript, context);
                break;
            }
            case kOpNot:
            case kOpNegate: {
                VQCScriptValue* top = stack.Top();
                if (top == nullptr) return 0;
                top->ApplyUnary(context, word);
                break;
            }
            default: {
                if (stack.GetCount() < 2) return 0;
                // The right side was pushed last and comes off first: with 7 and then 2 pushed,
                // right is 2 and left is 7. The left value takes the result and goes back, so two
                // values become one.
                const std::unique_ptr<VQCScriptValue> right = stack.Pop();
                std::unique_ptr<VQCScriptValue> left = stack.Pop();
                if (left->ApplyOperator(*right, word, context) == 0) return 0;
                stack.Push(std::move(left));
                break;
            }
        }
    }
    return 1;
}

std::int16_t VQCScriptExpression::Evaluate(VQCEventObject* context, VQCScriptValue& out, std::int16_t resolve) {
    if (RunCode(context) == 0) return 0;
    // Code that leaves the stack empty still answers 1, and `out` keeps what it held.
    if (VQCScriptValue* top = GetScriptStack().Top()) {
        if (resolve != 0) top->Resolve(context);
        out = *top;
    }
    return 1;
}

std::unique_ptr<VQCScriptValue> VQCScriptExpression::EvaluateAndPop(VQCEventObject* context, std::int16_t resolve,
                                                                    std::int16_t& done) {
    VQCScriptValueList& stack = GetScriptStack();
    done = RunCode(context);
    if (done == 0) {
        stack.Drop();
        return nullptr;
    }
    std::unique_ptr<VQCScriptValue> top = stack.Pop();
    if (top && resolve != 0) top->Resolve(context);
    return top;
}

std::int16_t VQCScriptCondition::Load(VQCInStream& s) {
    std::uint16_t kind = 0;
    s >> kind;
    m_Kind = static_cast<std::int16_t>(kind);
    return s.fail() ? 0 : m_Expression.Load(s);
}

std::int16_t VQCScriptCondition::Assign(const VQCScriptCondition& other) {
    m_Kind = other.m_Kind;
    return m_Expression.Assign(other.m_Expression);
}

std::int16_t VQCScriptCondition::Test(VQCEventObject* context) {
    if (m_Kind == kConditionTruth) {
        std::int16_t done = 0;
        const std::unique_ptr<VQCScriptValue> result = m_Expression.EvaluateAndPop(context, 1, done);
        // An expression that left nothing tests a value of no type.
        return result ? result->IsTrue(context) : 0;
    }
    VQCScriptValue result;
    const std::int16_t done = m_Expression.Evaluate(context, result, 1);
    VQCScriptValueList& stack = GetScriptStack();
    switch (m_Kind) {
        case kConditionSuccess:
            if (done != 0) return 1;
            // A failed test of this kind takes one value off; success leaves the result for the
            // caller.
            stack.Drop();
            return 0;
        default: return done;
    }
}
