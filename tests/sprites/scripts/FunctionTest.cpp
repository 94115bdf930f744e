/*
 * Checks calls of script functions, from the binding of arguments to the result left on the stack,
 * and then the built-in functions that a table ties to a code. A call expression pushes its
 * arguments and names a function id; the call moves them into the function's parameter variables,
 * which exist once per function and not once per call. The Builtins fixture loads its functions
 * and their table entries together, and its tests reach them through the same kind of call
 * expression. The ini tests also touch real files below the fixture's home directory.
 */
#include <filesystem>
#include <set>

#include "ScriptFixture.h"

#include "sprites/VQCScriptBuiltin.h"
#include "sprites/VQCScriptFunction.h"

namespace scripttest {
namespace {

using V = tw::ScriptValueRecord;
using Var = tw::ScriptVariableRecord;

// f(a, b) = a - b, with the parameters 101 and 102 of the given types.
tw::ScriptFunctionRecord Difference(std::int32_t aType = code::kNumber, std::int32_t bType = code::kNumber) {
    // The parameter variables are numbered upward from 101, one for each type given, so the body
    // can name them as 101 and 102.
    tw::ScriptFunctionRecord f = tw::ScriptFunctionRecord::Builtin(1, {aType, bType}, 101);
    tw::ScriptAssembler a(f.body);
    // A success condition leaves the difference on the stack, where the caller picks it up. A
    // truth condition would pop it and the call would have no value to give.
    a.Return(tw::Success(tw::Binary(V::Variable(101, code::kNumber), code::kSubtract, V::Variable(102, code::kNumber))));
    a.Finish();
    return f;
}

// Pushes the arguments from first to last, so the last one is on top when the call is reached. The
// call carries just the id; how many values it takes is up to the function's own record.
tw::ScriptExpressionRecord Call(std::int32_t id, std::vector<V> arguments) {
    tw::ScriptExpressionRecord e;
    for (V& v : arguments) e.Push(std::move(v));
    return e.Call(id);
}

class Functions : public ScriptTest {};

// 10 - 3 gives 7 and not -7, so the first argument pushed ends up in 101 although the second lies
// above it on the stack. The real 2.7 is cut to 2 when it is bound, and 2 - 1 gives the expected
// 1; rounding would have given 2.
TEST_F(Functions, BindArgumentsInCallOrderAndCountRealAsNumber) {
    LoadGlobals({}, {Difference()});
    const struct {
        const char* what;
        std::vector<V> arguments;
        std::int16_t done;
        std::string result;
    } cases[] = {
        {"10 - 3", {V::Number(10), V::Number(3)}, 1, "number 7"},
        {"a real binds as a number", {V::Real(2.7), V::Number(1)}, 1, "number 1"},
        {"a string does not bind to a number", {V::Number(2), V::String("1")}, 0, ""},
        {"one argument short", {V::Number(2)}, 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A value left over from an earlier row could serve as the missing argument of the last
        // row and make that call succeed.
        GetScriptStack().RemoveAll();
        std::int16_t done = -1;
        VQCScriptValue result = Evaluate(Call(1, c.arguments), &done);
        EXPECT_EQ(done, c.done);
        if (c.done != 0) {
            EXPECT_EQ(Show(result), c.result);
        }
    }
}

TEST_F(Functions, ACallWithoutEnoughParameterVariablesOrWithoutAScopeFails) {
    tw::ScriptFunctionRecord few = Difference();
    // The record now asks for three parameters while two variables exist, so the third argument
    // has nowhere to go.
    few.parameterCount = 3;
    tw::ScriptFunctionRecord none = Difference();
    none.id = 2;
    // Takes away the scope that holds the parameter variables, while the parameter count stays as
    // it was.
    none.parameters.reset();
    LoadGlobals({}, {few, none});
    for (std::int32_t id : {1, 2}) {
        std::int16_t done = -1;
        // Three arguments are pushed, which is enough for either function, so the failure cannot
        // come from a short stack.
        Evaluate(Call(id, {V::Number(1), V::Number(2), V::Number(3)}), &done);
        EXPECT_EQ(done, 0) << id;
    }
}

TEST_F(Functions, ARecursiveCallOverwritesTheCallersParameters) {
    // fact(n) = IF n <= 1 RETURN 1 ELSE RETURN n * fact(n - 1); the n pushed before the inner
    // call reads the value the inner call bound.
    tw::ScriptFunctionRecord fact = tw::ScriptFunctionRecord::Builtin(4, {code::kNumber}, 301);
    const V n = V::Variable(301, code::kNumber);
    tw::ScriptAssembler a(fact.body);
    // When the comparison is false the script goes on at the label, so the first Return serves n
    // <= 1 and ends the recursion.
    a.If(tw::Truth(tw::Binary(n, code::kLessEqual, V::Number(1))), "recurse");
    a.Return(tw::Success(tw::Expr(V::Number(1))));
    a.Label("recurse");
    tw::ScriptExpressionRecord product;
    // For fact(3) the first n waits on the stack as a reference, not as the number 3. The inner
    // calls bind 2 and then 1 to the same variable, and the innermost returns 1. Both waiting
    // multiplications then read n as 1, which gives 1 * 1 and again 1 * 1.
    product.Push(n).Push(n).Push(V::Number(1)).Op(code::kSubtract).Call(4).Op(code::kMultiply);
    a.Return(tw::Success(product));
    a.Finish();
    LoadGlobals({}, {fact});
    VQCScriptValue result = Evaluate(Call(4, {V::Number(3)}));
    EXPECT_EQ(Show(result), "number 1") << "not 6: the parameter is shared";
    EXPECT_EQ(GetScriptStack().GetCount(), 0);
}

TEST_F(Functions, NestingPastTheLimitFailsTheCallInsteadOfTheStack) {
    tw::ScriptFunctionRecord endless;
    endless.id = 5;
    tw::ScriptAssembler a(endless.body);
    // The function calls itself with no condition before it, so nothing in the script can end the
    // recursion.
    a.Return(tw::Success(tw::ScriptExpressionRecord{}.Call(5)));
    a.Finish();
    LoadGlobals({}, {endless});
    std::int16_t done = -1;
    Evaluate(tw::ScriptExpressionRecord{}.Call(5), &done);
    EXPECT_EQ(done, 0);
}

// The call produces 4 - 1 = 3, which no other statement uses. The statement has to drop it, or a
// script with many such calls would let the stack grow.
TEST_F(Functions, AnExpressionStatementThatCallsAFunctionLeavesAnEmptyStackEmpty) {
    LoadGlobals({}, {Difference()});
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    a.Evaluate(Call(1, {V::Number(4), V::Number(1)}));
    a.Finish();
    EXPECT_EQ(Run(p), 1);
    EXPECT_EQ(GetScriptStack().GetCount(), 0);
}

// Loads one function for each built-in under test, plus 11 and 12, whose calls must fail. Function
// ids and table codes are separate numbers that are merely kept equal here for the working
// entries.
class Builtins : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        using F = tw::ScriptFunctionRecord;
        tw::ScriptGlobalsRecord g;
        // Variables 61 and 63 are object references whose ids, 60 and 62, are those of the two
        // arrays. Shuffle gets its target through them, one with five elements and one with two.
        g.globalVariables = {Var::NumberArray(60, {5}), Var::Object(61, 60), Var::NumberArray(62, {2}),
                             Var::Object(63, 62)};
        g.functions = {
            F::Builtin(1, {code::kNumber}),
            F::Builtin(2, {code::kObject, code::kNumber, code::kNumber}),
            F::Builtin(3, {code::kNumber, code::kNumber}),
            F::Builtin(4, {code::kNumber, code::kNumber, code::kNumber, code::kNumber}),
            F::Builtin(6, {code::kString, code::kString, code::kNumber, code::kString}),
            F::Builtin(7, {code::kString, code::kString, code::kString, code::kString}),
            F::Builtin(8, {code::kString, code::kString, code::kNumber, code::kString}),
            F::Builtin(9, {code::kString, code::kString, code::kString, code::kString}),
            F::Builtin(10, {code::kNumber}),
            F::Builtin(11, {code::kNumber}),
            F::Builtin(12, {code::kNumber}),
        };
        // 5 is left out because this fixture defines no function with that id.
        for (std::int32_t id = 1; id <= 10; ++id)
            if (id != 5) g.builtins.emplace_back(id, id);
        g.builtins.emplace_back(11, 99);  // a code outside 1 to 10; 12 has no entry
        LoadGlobals(g);
    }
    VQCScriptValue Ask(std::int32_t id, std::vector<V> arguments, std::int16_t* done = nullptr) {
        return Evaluate(Call(id, std::move(arguments)), done);
    }
    // Subscripts start at 1, and count must not go beyond the size of the array.
    std::vector<std::int32_t> Elements(std::int32_t id, std::int32_t count) {
        std::vector<std::int32_t> out;
        for (std::int32_t i = 1; i <= count; ++i) out.push_back(Global(id)->GetNumberAt(At{i}));
        return out;
    }
};

// Random of n draws from 1 to n with both ends included, and n = 0 gives 1 as n = 1 does.
TEST_F(Builtins, MakeNumbersPointsRectanglesAndTexts) {
    const struct {
        const char* what;
        std::int32_t id;
        std::vector<V> arguments;
        std::string result;
    } cases[] = {
        {"random of 0", 1, {V::Number(0)}, "number 1"},
        {"random of 1", 1, {V::Number(1)}, "number 1"},
        {"point", 3, {V::Number(3), V::Number(9)}, "point 3,9"},
        {"rectangle", 4, {V::Number(1), V::Number(2), V::Number(3), V::Number(4)}, "rect 1,2,3,4"},
        {"number to text", 10, {V::Number(-12)}, "string -12"},
    };
    for (const auto& c : cases) {
        VQCScriptValue v = Ask(c.id, c.arguments);
        EXPECT_EQ(Show(v), c.result) << c.what;
    }
    // The draws are random, so the test holds each one to the range and does not ask for
    // particular values.
    for (int i = 0; i < 50; ++i) {
        const std::int32_t n = Ask(1, {V::Number(6)}).GetNumber(nullptr);
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 6);
    }
    std::int16_t done = -1;
    Ask(11, {V::Number(1)}, &done);
    EXPECT_EQ(done, 0) << "a code outside 1 to 10";
    Ask(12, {V::Number(1)}, &done);
    EXPECT_EQ(done, 0) << "a function without a table entry";
}

TEST_F(Builtins, ShuffleFillsATargetWithAPermutationAndStopsAtItsEnd) {
    // The target is passed as an object reference whose id part names the array.
    Ask(2, {V::Name(61), V::Number(5), V::Number(5)});
    // The order of the elements is random, so they are compared as a set: five elements that form
    // the set 1 to 5 can hold no duplicate.
    std::vector<std::int32_t> got = Elements(60, 5);
    EXPECT_EQ(std::set<std::int32_t>(got.begin(), got.end()), (std::set<std::int32_t>{1, 2, 3, 4, 5}));
    // More draws than the pool or the target holds stop at the smaller.
    Ask(2, {V::Name(63), V::Number(10), V::Number(1000000)});
    // Ten draws from a pool of a million meet a target with two elements, so two numbers are
    // written, and they must differ because a drawn number does not return to the pool.
    got = Elements(62, 2);
    EXPECT_NE(got[0], got[1]);
    for (std::int32_t n : got) {
        EXPECT_GE(n, 1);
        EXPECT_LE(n, 1000000);
    }
    // Clears the element that the first shuffle filled, so that the 1 found below must come from
    // the last call.
    Global(60)->SetNumberPart(0, At{1}, 0);
    // Nine draws are asked for, but a pool of one is used up after the first.
    Ask(2, {V::Name(61), V::Number(9), V::Number(1)});
    EXPECT_EQ(Elements(60, 2)[0], 1) << "a pool of one";
}

TEST_F(Builtins, IniNumbersAndTextsMakeARoundTripInTheProgramDirectory) {
    // The directory is made beforehand because the second write names a file inside it.
    std::filesystem::create_directories(HomeDir() + "/saves");
    // The arguments are section, key, value and file name; the read functions take a default in
    // the place of the value.
    Ask(8, {V::String("Demo"), V::String("Count"), V::Number(7), V::String("demo.ini")});
    Ask(9, {V::String("Demo"), V::String("Name"), V::String("Kim"), V::String("saves\\demo.ini")});
    EXPECT_TRUE(std::filesystem::exists(HomeDir() + "/demo.ini"));
    VQCScriptValue count = Ask(6, {V::String("Demo"), V::String("Count"), V::Number(0), V::String("demo.ini")});
    EXPECT_EQ(Show(count), "number 7");
    // The default differs from the stored text, so getting the stored text shows that the file was
    // read.
    VQCScriptValue name = Ask(7, {V::String("Demo"), V::String("Name"), V::String("?"), V::String("saves\\demo.ini")});
    EXPECT_EQ(Show(name), "string Kim");
    VQCScriptValue missing = Ask(6, {V::String("Demo"), V::String("Gone"), V::Number(-4), V::String("demo.ini")});
    EXPECT_EQ(Show(missing), "number -4");
}

TEST_F(Builtins, IniNamesThatLeaveTheProgramDirectoryReadTheDefaultAndWriteNothing) {
    // Also creates the directory inside, so the name that goes into it and then up twice starts
    // from one that exists.
    WriteHomeFile("inside/x.ini", "[S]\r\nK=5\r\n");
    // The names go up from the directory, start at the root or on a drive, mix a valid first part
    // with two steps up, use the other slash, or are empty.
    for (const char* name : {"..\\x.ini", "\\x.ini", "C:x.ini", "C:\\x.ini", "inside\\..\\..\\x.ini", "../x.ini", ""}) {
        SCOPED_TRACE(name);
        // The values written, 9 and v, differ from the defaults read below, -1 and d, so a write
        // that had gone through would show in the reads.
        Ask(8, {V::String("S"), V::String("K"), V::Number(9), V::String(name)});
        Ask(9, {V::String("S"), V::String("T"), V::String("v"), V::String(name)});
        VQCScriptValue number = Ask(6, {V::String("S"), V::String("K"), V::Number(-1), V::String(name)});
        EXPECT_EQ(Show(number), "number -1");
        VQCScriptValue text = Ask(7, {V::String("S"), V::String("T"), V::String("d"), V::String(name)});
        EXPECT_EQ(Show(text), "string d");
    }
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(HomeDir()).parent_path() / "x.ini"));
    EXPECT_FALSE(std::filesystem::exists("/x.ini"));
    // Reads 5 and not 9, so none of the refused writes landed in this file.
    VQCScriptValue inside = Ask(6, {V::String("S"), V::String("K"), V::Number(-1), V::String("inside\\x.ini")});
    EXPECT_EQ(Show(inside), "number 5") << "a name below the directory is fine";
    // Two dots are accepted as part of a longer name, as in ..a.ini or a..b, unlike the refused
    // names above where they make up a whole part of the path.
    for (const char* ok : {"a.ini", "sub\\a.ini", "..a.ini", "a..b\\c.ini"}) EXPECT_TRUE(VQIsSafeScriptIniName(ok)) << ok;
}

}  // namespace
}  // namespace scripttest
