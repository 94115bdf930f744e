/*
 * Turns chained statement calls into the code words of one procedure. Each statement's body goes
 * straight into the procedure's lists, while the words that point at it gather in m_Code, with a 0
 * wherever a jump target belongs. Labels and these open targets are kept apart until Finish
 * matches them, so a jump may name a label that is set later. Until Finish runs, the procedure
 * holds the bodies but none of the words assembled here.
 */
#include "tools/titlewriter/ScriptAssembler.h"

#include <stdexcept>
#include <utility>

namespace titlewriter {

namespace {

// The returned index goes into the code as the statement's operand, so a body must keep its place
// in the list once it is added.
template <class T>
std::int32_t Append(std::vector<T>& list, T item) {
    list.push_back(std::move(item));
    return static_cast<std::int32_t>(list.size() - 1);
}

}  // namespace

// The position is taken before the push; taken after it, the fixup would patch the following word.
// An If as the first statement of an empty procedure gives the words 2, 0, 0 (code, condition
// index, open target), and its fixup holds position 2.
void ScriptAssembler::Target(const std::string& label) {
    m_Fixups.emplace_back(m_Code.size(), label);
    m_Code.push_back(0);
}

// A name set twice keeps the later position, even for jumps written before the second call, since
// targets are looked up only in Finish.
ScriptAssembler& ScriptAssembler::Label(const std::string& name) {
    m_Labels[name] = Here();
    return *this;
}

ScriptAssembler& ScriptAssembler::If(ScriptConditionRecord condition, const std::string& elseLabel) {
    m_Code.push_back(script::kIf);
    m_Code.push_back(Append(m_Procedure.conditions, std::move(condition)));
    Target(elseLabel);
    return *this;
}

ScriptAssembler& ScriptAssembler::While(ScriptConditionRecord condition, const std::string& endLabel) {
    m_Code.push_back(script::kLoop);
    m_Code.push_back(Append(m_Procedure.conditions, std::move(condition)));
    Target(endLabel);
    return *this;
}

ScriptAssembler& ScriptAssembler::Jump(const std::string& label) {
    m_Code.push_back(script::kJump);
    Target(label);
    return *this;
}

ScriptAssembler& ScriptAssembler::Loop(const std::string& headLabel) {
    m_Code.push_back(script::kLoopJump);
    Target(headLabel);
    return *this;
}

ScriptAssembler& ScriptAssembler::Assign(ScriptAssignmentRecord assignment) {
    m_Code.push_back(script::kAssign);
    m_Code.push_back(Append(m_Procedure.assignments, std::move(assignment)));
    return *this;
}

ScriptAssembler& ScriptAssembler::Assign(ScriptExpressionRecord target, ScriptExpressionRecord value) {
    return Assign(ScriptAssignmentRecord{std::move(target), std::move(value)});
}

ScriptAssembler& ScriptAssembler::Evaluate(ScriptExpressionRecord expression) {
    m_Code.push_back(script::kExpression);
    m_Code.push_back(Append(m_Procedure.statements, std::move(expression)));
    return *this;
}

ScriptAssembler& ScriptAssembler::Post(ActionRecord action) {
    m_Code.push_back(script::kAction);
    m_Code.push_back(Append(m_Procedure.actions, std::move(action)));
    return *this;
}

ScriptAssembler& ScriptAssembler::Return(ScriptConditionRecord condition) {
    m_Code.push_back(script::kReturn);
    m_Code.push_back(Append(m_Procedure.conditions, std::move(condition)));
    return *this;
}

// The stored target is the position of the loop head, not of the first statement after the loop;
// the exit is the end target that While put in the head's own words.
ScriptAssembler& ScriptAssembler::Break(const std::string& headLabel) {
    m_Code.push_back(script::kBreak);
    Target(headLabel);
    return *this;
}

ScriptAssembler& ScriptAssembler::End() {
    m_Code.push_back(script::kEnd);
    return *this;
}

// Labels set afterwards count these words too, but Finish patches none of them, so a jump given
// here needs its final target already.
ScriptAssembler& ScriptAssembler::Words(const std::vector<std::int32_t>& words) {
    m_Code.insert(m_Code.end(), words.begin(), words.end());
    return *this;
}

// An unknown label throws before the words are copied, so the procedure's code stays as it was,
// though bodies already added remain in its lists.
void ScriptAssembler::Finish() {
    for (const auto& [at, label] : m_Fixups) {
        const auto it = m_Labels.find(label);
        if (it == m_Labels.end()) throw std::invalid_argument("unknown script label: " + label);
        m_Code[at] = it->second;
    }
    m_Procedure.code.insert(m_Procedure.code.end(), m_Code.begin(), m_Code.end());
    m_Code.clear();
    m_Fixups.clear();
}

ScriptExpressionRecord Expr(ScriptValueRecord v) {
    ScriptExpressionRecord e;
    e.Push(std::move(v));
    return e;
}

ScriptExpressionRecord Binary(ScriptValueRecord left, std::int32_t opCode, ScriptValueRecord right) {
    ScriptExpressionRecord e;
    e.Push(std::move(left)).Push(std::move(right)).Op(opCode);
    return e;
}

ScriptConditionRecord Truth(ScriptExpressionRecord expression) {
    return ScriptConditionRecord{script::kTruth, std::move(expression)};
}

ScriptConditionRecord Success(ScriptExpressionRecord expression) {
    return ScriptConditionRecord{script::kSuccess, std::move(expression)};
}

}  // namespace titlewriter
