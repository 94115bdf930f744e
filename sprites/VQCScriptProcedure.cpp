/*
 * Loads, runs and copies compiled script bodies. Run loops over the code words: a statement word
 * is followed by operands that give a position in the lists of conditions, assignments, expression
 * statements or actions, or a target in the code itself. Statements move the position on, and a
 * result of 0 ends the run. The load depth and the statement budget are shared by all bodies.
 */
#include "sprites/VQCScriptProcedure.h"

#include "engine/VQCTypeRegistry.h"
#include "foundation/VQCInStream.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQScriptCodes.h"

namespace {

std::int64_t g_StatementBudget = -1;
std::int32_t g_LoadNesting = 0;

// Asked before every statement, so an endless loop uses up the budget too. With a budget of 2, two
// statements run and the third is refused; a negative budget is not counted down.
bool SpendStatement() {
    if (g_StatementBudget < 0) return true;
    if (g_StatementBudget == 0) return false;
    --g_StatementBudget;
    return true;
}

}  // namespace

void VQSetScriptStatementBudget(std::int64_t statements) { g_StatementBudget = statements; }

std::int16_t VQCScriptProcedure::Load(VQCInStream& s, VQCEventObject* owner) {
    // The depth is tested before it is raised, so 32 bodies may be loading at once and one nested
    // inside them is refused.
    if (g_LoadNesting >= kMaxNesting) return 0;
    const VQCScriptDepth nesting(g_LoadNesting);
    s >> m_EventKind >> m_Name >> m_Region >> m_Parameter >> m_Flags;
    if (s.fail() || m_Code.Load(s) == 0) return 0;
    if (m_Conditions.Load(s) == 0 || m_Assignments.Load(s) == 0 || m_Statements.Load(s) == 0) return 0;
    if (LoadScope(s) == 0) return 0;
    return m_Actions.Load(s, owner);
}

std::int16_t VQCScriptProcedure::Run(VQCEventObject* context) {
    // Pushed after the parameter scope of a function call, so a variable of the body hides a
    // parameter with the same id.
    const VQCScriptRunScope own(GetScope());
    std::int16_t result = 1;
    const std::int32_t* code = m_Code.GetData();
    const std::int32_t length = m_Code.GetSize();
    // The operand words of the statement at `at`, or nothing when they run past the code.
    auto operand = [&](std::int32_t at, std::int32_t k, std::int32_t& out) {
        if (at + k >= length) return false;
        out = code[at + k];
        return true;
    };
    std::int32_t position = 0;
    // A target below 0 or past the end is no failure: the run stops there with the result it has.
    while (result != 0 && position >= 0 && position < length) {
        if (!SpendStatement()) {
            result = 0;
            break;
        }
        const std::int32_t word = code[position];
        std::int32_t a = 0;
        std::int32_t b = 0;
        switch (word) {
            case kStatementIf:
            case kStatementLoop: {
                VQCScriptCondition* condition = operand(position, 1, a) && operand(position, 2, b)
                                                    ? m_Conditions.GetAt(a)
                                                    : nullptr;
                if (condition == nullptr) {
                    result = 0;
                    break;
                }
                // The second operand is the false target, counted from the start of the code. With
                // the words IF, 0, 9 at position 4, a true condition 0 goes on at 7 and a false
                // one at 9.
                position = condition->Test(context) != 0 ? position + 3 : b;
                break;
            }
            case kStatementJump:
            case kStatementLoopJump:
                if (!operand(position, 1, a)) {
                    result = 0;
                    break;
                }
                position = a;
                break;
            case kStatementAssign: {
                VQCScriptAssignment* assignment = operand(position, 1, a) ? m_Assignments.GetAt(a) : nullptr;
                if (assignment == nullptr || assignment->Execute(context) == 0) result = 0;
                position += 2;
                break;
            }
            case kStatementAction: {
                VQCAction* action = operand(position, 1, a) && a >= 0 ? m_Actions.ItemAt(a) : nullptr;
                // A disabled action type is skipped and counts as done; a missing action or a
                // failed Post ends the run.
                if (action == nullptr)
                    result = 0;
                else if (IsActionTypeDisabled(action->GetType()) == 0 && action->Post() == 0)
                    result = 0;
                position += 2;
                break;
            }
            case kStatementExpression: {
                VQCScriptExpressionStatement* statement = operand(position, 1, a) ? m_Statements.GetAt(a) : nullptr;
                if (statement == nullptr || statement->Run(context) == 0) result = 0;
                position += 2;
                break;
            }
            case kStatementReturn: {
                VQCScriptCondition* condition = operand(position, 1, a) ? m_Conditions.GetAt(a) : nullptr;
                // A RETURN whose condition tests 0 gives the caller the same answer as a failed
                // statement.
                result = condition != nullptr ? condition->Test(context) : 0;
                position = length;
                break;
            }
            case kStatementBreak:
                // Continues at the false target of the IF or loop head at p.
                if (!operand(position, 1, a) || a < 0 || !operand(a, 2, b)) {
                    result = 0;
                    break;
                }
                // The head's false target lies two words after p: for p = 4 it is code[6].
                position = b;
                break;
            default: result = 0; break;
        }
    }
    return result;
}

std::int16_t VQCScriptProcedure::CopyFrom(const VQCScriptProcedure& source) {
    if (&source == this) return 1;
    m_EventKind = source.m_EventKind;
    m_Code.Copy(source.m_Code);
    std::int16_t done = m_Code.GetSize() == source.m_Code.GetSize() ? 1 : 0;
    if (m_Conditions.Copy(source.m_Conditions) == 0 || m_Assignments.Copy(source.m_Assignments) == 0 ||
        m_Statements.Copy(source.m_Statements) == 0)
        done = 0;
    m_Actions.RemoveAll();
    auto& actions = const_cast<VQCActionList&>(source.m_Actions);
    for (VQCAction* a = actions.First(); a != nullptr; a = actions.Next(a)) {
        VQCAction* copy = CloneAction(*a);
        if (copy == nullptr) break;
        if (m_Actions.Append(copy) == 0) {
            // The list did not take the copy, so it is still owned here.
            delete copy;
            break;
        }
    }
    m_Flags = source.m_Flags;
    m_Name = source.m_Name;
    m_Region = source.m_Region;
    m_Parameter = source.m_Parameter;
    return done;
}
