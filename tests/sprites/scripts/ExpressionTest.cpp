/*
 * Runs compiled script expressions and conditions and checks the value they give, whether they
 * succeed, and what they leave on the script stack. An expression is a list of codes in postfix
 * order plus its operands: pushes put values on the stack, and operators, subscripts and calls
 * take them off again. Most tests go through the fixture's Evaluate and compare the text that Show
 * makes of the result. Those that call Evaluate on a compiled expression or run a condition see
 * the stack as it was left, so they clear it between evaluations.
 */
#include <climits>

#include "ScriptFixture.h"

namespace scripttest {
namespace {

using V = tw::ScriptValueRecord;

// One row of the operator table. With done 0 the result is not compared, and an empty logged means
// that the log is not looked at, not that it must be silent: "true < 3" fails and states nothing
// about a message.
struct OperatorCase {
    const char* what;
    tw::ScriptExpressionRecord expression;
    std::int16_t done;
    std::string result;  // Show() of the result when done
    std::string logged;  // a line the reporter must have logged
};

// The operand is pushed first and the operator follows it, so the operator finds its value on top
// of the stack.
tw::ScriptExpressionRecord Unary(V v, std::int32_t op) { return tw::Expr(std::move(v)).Op(op); }

class Operators : public ScriptTest {};

// The order of the operands matters, since the same pair can work one way round and fail the
// other: 3 < true succeeds by reading true as 1, while true < 3 fails. Success and a message do
// not exclude each other either, as negating a string gives the string back and still logs.
TEST_F(Operators, GiveTheResultsAndMessagesOfTheirTypeRules) {
    // A zero divisor counts as 1, so 7 / 0 is 7 and 7 MOD 0 is 0. Quotients truncate toward zero
    // and the remainder takes the sign of the left side: -3 * 2 + -1 = -7. Ranges and rectangles
    // include their ends, so (10, 0) lies inside 0,0,10,10 and two rectangles that share just the
    // corner 10,10 still count as inside. Edges keep the low 16 bits of a number: 65537 is 65536 +
    // 1 and moves them by 1, while INT_MIN has 16 zero low bits and moves them by 0.
    const std::vector<OperatorCase> cases = {
        {"7 / 0 divides by 1", tw::Binary(V::Number(7), code::kDivide, V::Number(0)), 1, "number 7", ""},
        {"7 MOD 0", tw::Binary(V::Number(7), code::kModulo, V::Number(0)), 1, "number 0", ""},
        {"-7 / 2 truncates", tw::Binary(V::Number(-7), code::kDivide, V::Number(2)), 1, "number -3", ""},
        {"-7 MOD 2 keeps the sign", tw::Binary(V::Number(-7), code::kModulo, V::Number(2)), 1, "number -1", ""},
        {"1 + 2.5 is real", tw::Binary(V::Number(1), code::kAdd, V::Real(2.5)), 1, "real 3.5", ""},
        {"5 - 2 stays a number", tw::Binary(V::Number(5), code::kSubtract, V::Number(2)), 1, "number 3", ""},
        {"2.5 / 0 divides by 1", tw::Binary(V::Real(2.5), code::kDivide, V::Number(0)), 1, "real 2.5", ""},
        {"2.5 MOD 1", tw::Binary(V::Real(2.5), code::kModulo, V::Number(1)), 0, "", "Bad operand for reals, 12"},
        {"3 < true compares with 1", tw::Binary(V::Number(3), code::kLess, V::Logical(true)), 1, "logical 0", ""},
        {"true < 3 fails the check", tw::Binary(V::Logical(true), code::kLess, V::Number(3)), 0, "", ""},
        {"true AND false", tw::Binary(V::Logical(true), code::kAnd, V::Logical(false)), 1, "logical 0", ""},
        {"true OR false", tw::Binary(V::Logical(true), code::kOr, V::Logical(false)), 1, "logical 1", ""},
        {"true + true", tw::Binary(V::Logical(true), code::kAdd, V::Logical(true)), 0, "", "Bad operand for logical, 7"},
        {"1 OR 2", tw::Binary(V::Number(1), code::kOr, V::Number(2)), 0, "", "Bad operand for numbers, 9"},
        {"strings equal ignoring case", tw::Binary(V::String("Abc"), code::kEqual, V::String("aBC")), 1, "logical 1", ""},
        {"strings joined", tw::Binary(V::String("digit"), code::kAdd, V::String("3")), 1, "string digit3", ""},
        {"string minus string", tw::Binary(V::String("abc"), code::kSubtract, V::String("b")), 1, "string abc", ""},
        {"contains with the same case", tw::Binary(V::String("Hello"), code::kContains, V::String("ell")), 1, "logical 1", ""},
        {"contains with another case", tw::Binary(V::String("Hello"), code::kContains, V::String("ELL")), 1, "logical 0", ""},
        {"empty contains nothing", tw::Binary(V::String(""), code::kContains, V::String("")), 1, "logical 0", ""},
        {"empty is in every text", tw::Binary(V::String("a"), code::kContains, V::String("")), 1, "logical 1", ""},
        {"string < string", tw::Binary(V::String("a"), code::kLess, V::String("b")), 0, "", "Bad operand for strings, 2"},
        {"point range holds 8", tw::Binary(V::Point(3, 8), code::kContains, V::Number(8)), 1, "logical 1", ""},
        {"point range lacks 9", tw::Binary(V::Point(3, 8), code::kContains, V::Number(9)), 1, "logical 0", ""},
        {"point + point", tw::Binary(V::Point(3, 8), code::kAdd, V::Point(1, -1)), 1, "point 4,7", ""},
        {"point - number", tw::Binary(V::Point(3, 8), code::kSubtract, V::Number(2)), 1, "point 1,6", ""},
        {"point = point", tw::Binary(V::Point(3, 8), code::kEqual, V::Point(3, 8)), 1, "logical 1", ""},
        {"point inside a rectangle", tw::Binary(V::Point(10, 0), code::kInside, V::Rect(0, 0, 10, 10)), 1, "logical 1", ""},
        {"point < point", tw::Binary(V::Point(1, 1), code::kLess, V::Point(2, 2)), 0, "", "Bad operand for points, 2"},
        {"rectangle + point", tw::Binary(V::Rect(0, 0, 10, 10), code::kAdd, V::Point(5, 1)), 1, "rect 5,1,15,11", ""},
        {"rectangle - number", tw::Binary(V::Rect(0, 0, 10, 10), code::kSubtract, V::Number(1)), 1, "rect -1,-1,9,9", ""},
        {"contains (10, 10)", tw::Binary(V::Rect(0, 0, 10, 10), code::kContains, V::Point(10, 10)), 1, "logical 1", ""},
        {"contains a rectangle", tw::Binary(V::Rect(0, 0, 10, 10), code::kContains, V::Rect(2, 2, 4, 4)), 1, "logical 1", ""},
        {"rectangles touch", tw::Binary(V::Rect(0, 0, 10, 10), code::kInside, V::Rect(10, 10, 20, 20)), 1, "logical 1", ""},
        {"rectangles apart", tw::Binary(V::Rect(0, 0, 10, 10), code::kInside, V::Rect(11, 0, 20, 20)), 1, "logical 0", ""},
        {"rectangle + rectangle has no rule", tw::Binary(V::Rect(0, 0, 1, 1), code::kAdd, V::Rect(5, 5, 6, 6)), 1, "rect 0,0,1,1", ""},
        {"rectangle * 2", tw::Binary(V::Rect(0, 0, 1, 1), code::kMultiply, V::Number(2)), 0, "", ""},
        {"rectangle < rectangle", tw::Binary(V::Rect(0, 0, 1, 1), code::kLess, V::Rect(0, 0, 1, 1)), 0, "", "Bad operand for rects, 2"},
        {"NOT of the empty string", Unary(V::String(""), code::kNot), 1, "logical 1", ""},
        {"NOT of 5", Unary(V::Number(5), code::kNot), 1, "logical 0", ""},
        {"negate a string", Unary(V::String("abc"), code::kNegate), 1, "string abc", "Bad operand for NOT strings, 0"},
        {"negate a point", Unary(V::Point(3, -4), code::kNegate), 1, "point -3,4", ""},
        {"negate a rectangle", Unary(V::Rect(1, 2, 3, 4), code::kNegate), 1, "rect -1,-2,-3,-4", ""},
        {"negate true", Unary(V::Logical(true), code::kNegate), 1, "logical 0", ""},
        {"negate a real", Unary(V::Real(1.5), code::kNegate), 1, "real -1.5", ""},
        {"no type", tw::Binary(V{}, code::kEqual, V{}), 0, "", "Arg has no type set"},
        // 32-bit arithmetic wraps and never traps.
        {"INT_MIN / -1", tw::Binary(V::Number(INT_MIN), code::kDivide, V::Number(-1)), 1, "number -2147483648", ""},
        {"INT_MIN MOD -1", tw::Binary(V::Number(INT_MIN), code::kModulo, V::Number(-1)), 1, "number 0", ""},
        {"INT_MAX + 1", tw::Binary(V::Number(INT_MAX), code::kAdd, V::Number(1)), 1, "number -2147483648", ""},
        {"INT_MIN - 1", tw::Binary(V::Number(INT_MIN), code::kSubtract, V::Number(1)), 1, "number 2147483647", ""},
        {"INT_MAX * 2", tw::Binary(V::Number(INT_MAX), code::kMultiply, V::Number(2)), 1, "number -2", ""},
        {"negate INT_MIN", Unary(V::Number(INT_MIN), code::kNegate), 1, "number -2147483648", ""},
        {"edges wrap at 16 bits", tw::Binary(V::Rect(0, 0, 1, 1), code::kAdd, V::Number(65537)), 1, "rect 1,1,2,2", ""},
        {"edges by INT_MAX", tw::Binary(V::Rect(0, 0, 1, 1), code::kSubtract, V::Number(INT_MIN)), 1, "rect 0,0,1,1", ""},
    };
    for (const OperatorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at a value that no row expects, so an evaluation that never sets it fails the
        // comparison below.
        std::int16_t done = -1;
        VQCScriptValue result = Evaluate(c.expression, &done);
        EXPECT_EQ(done, c.done);
        if (c.done != 0) {
            EXPECT_EQ(Show(result), c.result);
        }
        // The message is searched for as a part of the log, so text around it does not matter.
        if (!c.logged.empty()) {
            EXPECT_NE(Log().find(c.logged), std::string::npos) << Log();
        }
        // Holds for rows that fail as well as for rows that succeed, so no row can hand an operand
        // on to the next one.
        EXPECT_EQ(GetScriptStack().GetCount(), 0) << "a failing operator consumes its operands";
    }
}

// The script joins variable 3 to itself in a loop that has no exit of its own, so the refused
// assignment is what ends the run with 0. The length goes 500, 1000, 2000, 4000, 8000, 16000,
// 32000 in six rounds, and the seventh would need 64000.
TEST_F(Operators, RefuseToGrowATextPastTheLongestTheDataCanHold) {
    LoadGlobals({tw::ScriptVariableRecord::String(3, std::string(500, 'a'))});
    tw::ScriptProcedureRecord doubling;
    tw::ScriptAssembler a(doubling);
    a.Label("again");
    a.Assign(tw::Expr(V::Name(3)), tw::Binary(V::Name(3), code::kAdd, V::Name(3)));
    a.Jump("again");
    a.Finish();
    EXPECT_EQ(Run(doubling), 0);
    // The refused join leaves the variable with the text of the last round that worked, neither
    // cut short nor emptied.
    EXPECT_EQ(Global(3)->GetString(VQCScriptVariable::NoSubscripts()).GetLength(), 32000);
}

// Variable 1 refers to id 40, and the comparison takes that id against the one of the right
// operand. An operator without a meaning for references, such as kAdd, still succeeds but yields a
// value that is not a logical one.
TEST_F(Operators, CompareObjectReferencesByTheElementsId) {
    LoadGlobals({tw::ScriptVariableRecord::Object(1, 40), tw::ScriptVariableRecord::Number(2, 0)});
    struct Case {
        const char* what;
        tw::ScriptExpressionRecord expression;
        std::string result;
    } cases[] = {
        {"same id", tw::Binary(V::Name(1), code::kEqual, V::Object(40)), "logical 1"},
        {"another id", tw::Binary(V::Name(1), code::kEqual, V::Object(41)), "logical 0"},
        {"not equal", tw::Binary(V::Name(1), code::kNotEqual, V::Object(41)), "logical 1"},
        {"another code", tw::Binary(V::Name(1), code::kAdd, V::Object(40)), "type 6"},
        // An object name without a variable (here id 77) compares as false.
        {"no variable", tw::Binary(V::Object(77), code::kEqual, V::Object(77)), "logical 0"},
    };
    // There is no expected done in the rows because each of them must succeed, even the one whose
    // name has no variable behind it.
    for (Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::int16_t done = 0;
        VQCScriptValue result = Evaluate(c.expression, &done);
        EXPECT_EQ(done, 1);
        EXPECT_EQ(Show(result), c.result);
    }
}

class Evaluation : public ScriptTest {};

TEST_F(Evaluation, FailsOnCodeThatAsksForMoreThanItHas) {
    // Fills the code and operand lists directly instead of through Push and Op, so that the two
    // can disagree, for example two pushes with one operand.
    auto raw = [](std::vector<std::int32_t> words, std::vector<V> operands = {}) {
        tw::ScriptExpressionRecord e;
        e.code = std::move(words);
        e.operands = std::move(operands);
        return e;
    };
    // left counts the values that the codes before the failing one have pushed. With kPush, kAdd
    // and the operand 1, the push puts 1 on the stack, kAdd finds one value where it needs two,
    // and the 1 remains.
    const struct {
        const char* what;
        tw::ScriptExpressionRecord expression;
        std::int32_t left;
    } cases[] = {
        {"an operator on an empty stack", raw({code::kAdd}), 0},
        {"an operator on one value", raw({code::kPush, code::kAdd}, {V::Number(1)}), 1},
        {"NOT on an empty stack", raw({code::kNot}), 0},
        {"negate on an empty stack", raw({code::kNegate}), 0},
        {"a subscript without its value", raw({code::kPush, code::kSubscript}, {V::Number(1)}), 1},
        {"more pushes than operands", raw({code::kPush, code::kPush}, {V::Number(1)}), 1},
        {"a call without a function id", raw({code::kCall}), 0},
        {"a call of a missing function", raw({code::kPush, code::kPush, code::kCall}, {V::Number(1), V::Number(2)}), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A failed evaluation leaves its pushes behind. Without this, the 1 left by the second row
        // would give the NOT of the third row an operand, and it would no longer meet an empty
        // stack.
        GetScriptStack().RemoveAll();
        auto e = Compile(c.expression);
        // Picks the last row, the one call that has operands, and compiles it again with the
        // function id 99, which no function loaded here has. The other call row has no operands
        // and keeps its empty id list, so the two rows reach different failures.
        if (c.expression.code.back() == code::kCall && !c.expression.operands.empty()) {
            auto withId = c.expression;
            withId.functionIds = {99};
            e = Compile(withId);
        }
        ASSERT_TRUE(e);
        VQCScriptValue out;
        // A marker that no row could compute, so any write to the out value shows.
        out.SetNumber(123);
        EXPECT_EQ(e->Evaluate(nullptr, out, 1), 0);
        EXPECT_EQ(Show(out), "number 123") << "a failed evaluation leaves the out value";
        EXPECT_EQ(GetScriptStack().GetCount(), c.left) << "its pushes stay on the stack";
    }
}

// Evaluate on a compiled expression copies its result and does not pop it, so whoever calls it
// directly has to take the value off the stack. Here 2 * 21 is in the out value and on the stack
// at the same time.
TEST_F(Evaluation, CopiesTheTopIntoTheOutValueAndLeavesItThere) {
    auto e = Compile(tw::Binary(V::Number(2), code::kMultiply, V::Number(21)));
    ASSERT_TRUE(e);
    VQCScriptValue out;
    ASSERT_EQ(e->Evaluate(nullptr, out, 0), 1);
    EXPECT_EQ(Show(out), "number 42");
    ASSERT_EQ(GetScriptStack().GetCount(), 1);
    EXPECT_EQ(Show(*GetScriptStack().Top()), "number 42");
    // An empty code list leaves the out value as it was.
    auto empty = Compile(tw::ScriptExpressionRecord{});
    // Removes the 42 of the first evaluation, so that the empty code list really runs on an empty
    // stack.
    GetScriptStack().RemoveAll();
    VQCScriptValue kept;
    kept.SetString("kept");
    // Having nothing to do counts as success, so the return value alone does not tell that a
    // result was written.
    EXPECT_EQ(empty->Evaluate(nullptr, kept, 1), 1);
    EXPECT_EQ(Show(kept), "string kept");
}

// The last argument of Evaluate decides the form of the result: 0 keeps a reference to the
// variable together with its subscripts, and 1 replaces it with the value it has at that moment.
TEST_F(Evaluation, ResolvesVariableReferencesWhenAskedAndAppliesSubscripts) {
    LoadGlobals({tw::ScriptVariableRecord::NumberArray(5, {2, 3})});
    // Element 2, 3 is the last one of the 2 by 3 array, since subscripts start at 1.
    Global(5)->SetNumberPart(77, At{2, 3}, 0);
    tw::ScriptExpressionRecord element;
    // Each Subscript takes the value pushed just before it and adds it to the reference below, so
    // the order 2, then 3 names row 2, column 3.
    element.Push(V::Name(5)).Push(V::Number(2)).Subscript().Push(V::Number(3)).Subscript();
    auto e = Compile(element);
    VQCScriptValue reference;
    ASSERT_EQ(e->Evaluate(nullptr, reference, 0), 1);
    EXPECT_EQ(reference.GetKind(), code::kVariable);
    EXPECT_EQ(reference.GetSubscripts().GetSize(), 2);
    // The unresolved reference still reads the element when it is asked for a number.
    EXPECT_EQ(reference.GetNumber(nullptr), 77);
    GetScriptStack().RemoveAll();
    VQCScriptValue resolved;
    ASSERT_EQ(e->Evaluate(nullptr, resolved, 1), 1);
    EXPECT_EQ(resolved.GetKind(), code::kImmediate);
    EXPECT_EQ(Show(resolved), "number 77");
}

class Conditions : public ScriptTest {};

// A truth condition pops the result and answers with it. A success condition answers whether the
// evaluation worked and leaves the result for others to use, which is how a function returns its
// value.
TEST_F(Conditions, PopWhatTheirKindSays) {
    // With success, 3 < 2 answers 1 because it could be evaluated, and its false result stays, so
    // left is 1. In the rows that fail, true < 2 has consumed both operands and there is no
    // result, so nothing is left for either kind.
    const struct {
        const char* what;
        std::uint16_t kind;
        tw::ScriptExpressionRecord expression;
        std::int16_t answer;
        std::int32_t left;
    } cases[] = {
        {"truth of a true result", code::kTruth, tw::Binary(V::Number(1), code::kLess, V::Number(2)), 1, 0},
        {"truth of a false result", code::kTruth, tw::Binary(V::Number(3), code::kLess, V::Number(2)), 0, 0},
        {"truth of a failure", code::kTruth, tw::Binary(V::Logical(true), code::kLess, V::Number(2)), 0, 0},
        {"success leaves the result", code::kSuccess, tw::Binary(V::Number(3), code::kLess, V::Number(2)), 1, 1},
        {"a failed success", code::kSuccess, tw::Binary(V::Logical(true), code::kLess, V::Number(2)), 0, 0},
        {"another kind pops nothing", 7, tw::Binary(V::Number(3), code::kLess, V::Number(2)), 1, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Rows of the kinds that do not pop leave a value, which would otherwise be counted in the
        // next row.
        GetScriptStack().RemoveAll();
        tw::ScriptProcedureRecord p;
        tw::ScriptAssembler a(p);
        // The condition is the procedure's single statement, so what Run returns is the
        // condition's answer.
        a.Return(tw::ScriptConditionRecord{c.kind, c.expression});
        a.Finish();
        EXPECT_EQ(Run(p), c.answer);
        EXPECT_EQ(GetScriptStack().GetCount(), c.left);
    }
}

}  // namespace
}  // namespace scripttest
