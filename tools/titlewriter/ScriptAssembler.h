// Assembles the statements of a procedure: each statement adds its body (condition,
// assignment, expression statement or action) to the procedure's lists and its code words to
// the code, with jump targets given as labels that Finish resolves.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tools/titlewriter/ScriptRecords.h"

namespace titlewriter {

class ScriptAssembler {
public:
    explicit ScriptAssembler(ScriptProcedureRecord& procedure) : m_Procedure(procedure) {}

    // Names the position of the next statement.
    ScriptAssembler& Label(const std::string& name);
    // IF: goes on when the condition holds, else continues at `elseLabel`.
    ScriptAssembler& If(ScriptConditionRecord condition, const std::string& elseLabel);
    // A loop head: the IF of a loop (code 9); BREAK inside the loop names its label.
    ScriptAssembler& While(ScriptConditionRecord condition, const std::string& endLabel);
    ScriptAssembler& Jump(const std::string& label);
    // The jump back to a loop head (code 11).
    ScriptAssembler& Loop(const std::string& headLabel);
    ScriptAssembler& Assign(ScriptAssignmentRecord assignment);
    // target = value, with the target a reference left unresolved.
    ScriptAssembler& Assign(ScriptExpressionRecord target, ScriptExpressionRecord value);
    ScriptAssembler& Evaluate(ScriptExpressionRecord expression);
    ScriptAssembler& Post(ActionRecord action);
    ScriptAssembler& Return(ScriptConditionRecord condition);
    // Leaves the loop whose head carries `headLabel`.
    ScriptAssembler& Break(const std::string& headLabel);
    ScriptAssembler& End();
    // Any code words, as they stand (for malformed procedures).
    ScriptAssembler& Words(const std::vector<std::int32_t>& words);

    // Writes the code into the procedure; throws std::invalid_argument for an unknown label.
    void Finish();

private:
    std::int32_t Here() const { return static_cast<std::int32_t>(m_Code.size()); }
    void Target(const std::string& label);

    ScriptProcedureRecord& m_Procedure;
    std::vector<std::int32_t> m_Code;
    std::map<std::string, std::int32_t> m_Labels;
    std::vector<std::pair<std::size_t, std::string>> m_Fixups;
};

// Shorthands for expressions and conditions.
ScriptExpressionRecord Expr(ScriptValueRecord v);
ScriptExpressionRecord Binary(ScriptValueRecord left, std::int32_t opCode, ScriptValueRecord right);
ScriptConditionRecord Truth(ScriptExpressionRecord expression);
ScriptConditionRecord Success(ScriptExpressionRecord expression);

}  // namespace titlewriter
