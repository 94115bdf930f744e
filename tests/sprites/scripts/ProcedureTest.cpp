/*
 * Tests how a compiled script procedure runs, copies and loads. Body puts code words into a record
 * with one condition, assignment, statement and action, and the fixture turns that record into
 * bytes, loads it and runs it. The outcome is read in two places: the answer of Run, and the
 * global counter that assignment 0 raises. The script stack, the statement budget and the switches
 * for action types outlive a run, so the tests or the fixture put them back.
 */
#include "ScriptFixture.h"

#include "engine/VQCTypeRegistry.h"
#include "sprites/VQCScriptScope.h"
#include "tools/titlewriter/ControlActions.h"
#include "tools/titlewriter/Keywords.h"

namespace scripttest {
namespace {

using V = tw::ScriptValueRecord;
using Var = tw::ScriptVariableRecord;

constexpr std::int32_t kCounter = 50;

// A procedure with condition 0 "counter < limit", assignment 0 "counter = counter + 1",
// expression statement 0 "counter" and an action 0, around the given code words.
tw::ScriptProcedureRecord Body(std::vector<std::int32_t> words, std::int32_t limit = 3) {
    tw::ScriptProcedureRecord p;
    p.code = std::move(words);
    // Code words name list entries by index, so with one entry per list operand 0 is valid and 1
    // is already past the end.
    p.conditions = {tw::Truth(tw::Binary(V::Name(kCounter), code::kLess, V::Number(limit)))};
    p.assignments = {{tw::Expr(V::Name(kCounter)), tw::Binary(V::Name(kCounter), code::kAdd, V::Number(1))}};
    p.statements = {tw::Expr(V::Name(kCounter))};
    p.actions = {titlewriter::WaitAction(0)};
    return p;
}

class Procedures : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        // The counter has to exist before a body is compiled: a name is bound at load, and one
        // that matches no visible variable becomes an object reference instead.
        LoadGlobals({Var::Number(kCounter, 0)});
    }
    // The lookup result is used unchecked, so this relies on the global that SetUp loads.
    std::int32_t Counter() { return Global(kCounter)->GetNumber(); }
};

TEST_F(Procedures, StatementsRunAsTheirCodesSay) {
    // Jump targets are word positions counted from 0. In the loop case IF fills words 0 to 2, the
    // assignment 3 and 4, the jump 5 and 6. The condition holds for 0, 1 and 2; at 3 control goes
    // to word 7, just past the code, which ends the run with 1. Reaching END gives 0 instead.
    const struct {
        const char* what;
        // The operand of BREAK is the position of a statement, not the target itself: BREAK 0
        // looks at the IF at word 0 and continues at that statement's third word, 9, the end of
        // the code.
        std::vector<std::int32_t> words;
        std::int16_t result;
        // Also shows what ran before a failure: an assignment followed by an IF without its target
        // answers 0 but leaves the counter at 1, so nothing is rolled back.
        std::int32_t counter;
        std::int32_t limit = 3;
    } cases[] = {
        {"empty", {}, 1, 0},
        {"IF false to the end", {code::kIf, 0, 6, code::kAssign, 0, code::kEnd}, 1, 0, 0},
        {"IF true", {code::kIf, 0, 5, code::kAssign, 0}, 1, 1},
        {"the loop 2, c, 7, 4, a, 3, 0", {code::kIf, 0, 7, code::kAssign, 0, code::kJump, 0}, 1, 3},
        {"a loop head with its jump", {code::kLoop, 0, 7, code::kAssign, 0, code::kLoopJump, 0}, 1, 3},
        {"BREAK leaves the loop", {code::kIf, 0, 9, code::kAssign, 0, code::kBreak, 0, code::kJump, 0}, 1, 1},
        {"EXPRESSION", {code::kExpression, 0, code::kAssign, 0}, 1, 1},
        {"END", {code::kEnd, code::kAssign, 0}, 0, 0},
        {"an unknown code", {42, code::kAssign, 0}, 0, 0},
        {"a jump out of the code ends well", {code::kJump, 100, code::kAssign, 0}, 1, 0},
        {"a jump before the code ends well", {code::kJump, -1, code::kAssign, 0}, 1, 0},
        // Operands that name nothing end the run with 0.
        {"an assignment past the list", {code::kAssign, 1}, 0, 0},
        {"a statement past the list", {code::kExpression, 3}, 0, 0},
        {"a condition past the list", {code::kIf, 2, 3}, 0, 0},
        {"an action past the list", {code::kAction, 1}, 0, 0},
        {"a negative operand", {code::kAssign, -1}, 0, 0},
        {"IF without its target", {code::kAssign, 0, code::kIf, 0}, 0, 1},
        {"a jump without its target", {code::kJump}, 0, 0},
        {"RETURN without its condition", {code::kReturn}, 0, 0},
        {"BREAK past the code", {code::kBreak, 40}, 0, 0},
        {"BREAK to a statement without a third word", {code::kAssign, 0, code::kBreak, 1}, 0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one global and one stack, so both are reset before each run.
        Global(kCounter)->SetNumber(0, 0);
        GetScriptStack().RemoveAll();
        EXPECT_EQ(Run(Body(c.words, c.limit)), c.result);
        EXPECT_EQ(Counter(), c.counter);
    }
}

TEST_F(Procedures, ReturnTakesTheConditionsAnswerAndKindTwoLeavesTheValue) {
    tw::ScriptProcedureRecord p = Body({code::kReturn, 1, code::kAssign, 0});
    // This becomes condition 1, the one the RETURN above names. It succeeds and leaves its 5 on
    // the stack for the caller.
    p.conditions.push_back(tw::Success(tw::Expr(V::Number(5))));
    EXPECT_EQ(Run(p), 1);
    EXPECT_EQ(Counter(), 0) << "nothing runs after RETURN";
    ASSERT_EQ(GetScriptStack().GetCount(), 1);
    EXPECT_EQ(Show(*GetScriptStack().Top()), "number 5");
    GetScriptStack().RemoveAll();
    tw::ScriptProcedureRecord falseReturn = Body({code::kReturn, 0});
    // With 9 the shared condition, counter < 3, fails, so RETURN answers 0.
    Global(kCounter)->SetNumber(9, 0);
    EXPECT_EQ(Run(falseReturn), 0) << "counter < 3 is false";
}

TEST_F(Procedures, ADisabledActionIsSkippedAndAnEnabledOneIsPosted) {
    DisableActionType(VQAct::Wait);
    EXPECT_EQ(Run(Body({code::kAction, 0, code::kAssign, 0})), 1);
    EXPECT_EQ(Counter(), 1);
    // The switch is not part of the procedure, so it has to be turned back on for the next run to
    // reach the post.
    EnableActionType(VQAct::Wait);
    // Without an engine there is no queue, so the post fails and ends the run.
    EXPECT_EQ(Run(Body({code::kAction, 0, code::kAssign, 0})), 0);
    // Still 1 from the first run: the assignment behind the failed post was not reached.
    EXPECT_EQ(Counter(), 1);
}

TEST_F(Procedures, ACopyHasEverythingButTheOwnScope) {
    tw::ScriptProcedureRecord p = Body({code::kAssign, 0});
    p.name = "tick";
    p.parameter = 4;
    p.flags = 0x12;
    p.region = {1, 2, 3, 4};
    p.eventKind = 16;
    p.scope = tw::ScriptScopeRecord{{Var::Number(kCounter, 100)}, {}};
    // The own counter is the one the compiler names: kind 1, resolved at run time.
    p.assignments = {{tw::Expr(V::Variable(kCounter, code::kNumber)),
                      tw::Binary(V::Variable(kCounter, code::kNumber), code::kAdd, V::Number(1))}};
    auto original = Compile(p);
    ASSERT_TRUE(original);
    VQCScriptProcedure copy;
    ASSERT_EQ(copy.CopyFrom(*original), 1);
    EXPECT_EQ(copy.GetScope(), nullptr);
    EXPECT_STREQ(copy.GetName().GetText(), "tick");
    EXPECT_EQ(copy.GetParameter(), 4);
    EXPECT_EQ(copy.MatchesParameter(4), 1);
    EXPECT_EQ(copy.GetFlags(), 0x12);
    EXPECT_EQ(copy.GetRegion(), VQCRect(1, 2, 3, 4));
    EXPECT_EQ(copy.GetEventKind(), 16);
    EXPECT_EQ(copy.GetActions().GetCount(), 1);
    // The copy runs first and takes the global from 0 to 1. The original then raises its own
    // counter from 100 to 101, so a global still at 1 proves that the two runs used different
    // variables.
    EXPECT_EQ(copy.Run(nullptr), 1);
    EXPECT_EQ(Counter(), 1) << "the copy finds the global";
    EXPECT_EQ(original->Run(nullptr), 1);
    EXPECT_EQ(Counter(), 1) << "the original finds its own";
    auto* own = static_cast<VQCScriptScope*>(original->GetScope())->GetVariableList().Find(kCounter);
    EXPECT_EQ(own->GetNumber(), 101);
}

TEST_F(Procedures, ABudgetEndsAnEndlessLoop) {
    VQSetScriptStatementBudget(1000);
    // A round costs two statements, the assignment and the jump, so a budget of 1000 allows 500
    // rounds. Running out answers 0. The limit of 0 plays no part, since no IF tests it.
    EXPECT_EQ(Run(Body({code::kAssign, 0, code::kJump, 0}, 0)), 0);
    EXPECT_EQ(Counter(), 500);
    VQSetScriptStatementBudget(-1);
}

TEST_F(Procedures, BodiesNestedTooDeepDoNotLoad) {
    tw::ScriptProcedureRecord inner = Body({});
    // Each round wraps the previous body as the action of a new one. With the innermost body that
    // makes kMaxNesting + 3 levels, beyond what a load accepts.
    for (int i = 0; i < VQCScriptProcedure::kMaxNesting + 2; ++i) {
        tw::ScriptProcedureRecord outer = Body({});
        outer.actions = {tw::CommandAction(inner)};
        inner = std::move(outer);
    }
    const std::vector<std::uint8_t> bytes = inner.Bytes();
    // Loaded by hand, because Compile would report the expected refusal as a test failure.
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    VQCScriptProcedure p;
    EXPECT_EQ(p.Load(s, nullptr), 0);
}

}  // namespace
}  // namespace scripttest
