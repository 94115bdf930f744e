/*
 * Builds small script programs and writes each to its own file as a scope block followed by a
 * procedure. The scope declares the variables and functions, and the procedure refers to them by
 * number, so ids used in a body must match those declared in its scope. Bodies are put together
 * with an assembler that needs a closing Finish, and expressions are pushed in postfix order,
 * operands before their operator. The programs cover operators, control flow, posted actions,
 * built-in calls, user functions and object properties, besides one empty program. Writing goes on
 * after a failure, and the result tells whether every file succeeded.
 */
#include "tools/fuzzseeds/ScriptFuzzSeeds.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/titlewriter/ControlActions.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ScriptAssembler.h"
#include "tools/titlewriter/ScriptRecords.h"

namespace {

namespace tw = titlewriter;
namespace code = titlewriter::script;
using V = tw::ScriptValueRecord;
using Var = tw::ScriptVariableRecord;

// Variables 1 to 7 of each type, an array 8 and an object reference 9 to the array.
std::vector<Var> Variables() {
    // The bodies below refer to these by number through V::Name, and the operand pairs in
    // Operators rely on their types, so renumbering or retyping one changes what those seeds test.
    return {Var::Number(1, 5),  Var::Logical(2, true),       Var::String(3, "Hello"), Var::Point(4, 3, 8),
            Var::Rect(5, 0, 0, 10, 10), Var::Object(6, -1), Var::Real(7, 2.5),  Var::NumberArray(8, {3, 4}),
            Var::Object(9, 8)};
}

// The ten built-ins as functions 1 to 10 (the fuzz target maps each id to its code).
std::vector<tw::ScriptFunctionRecord> Builtins() {
    using F = tw::ScriptFunctionRecord;
    const std::int32_t n = code::kNumber, s = code::kString, o = code::kObject, p = code::kPoint;
    // The last argument is the variable id of the first parameter; further parameters take the ids
    // after it. Function 4 has four, 130 to 133, so the steps of 10 keep the ranges apart.
    return {F::Builtin(1, {n}, 100),       F::Builtin(2, {o, n, n}, 110),    F::Builtin(3, {n, n}, 120),
            F::Builtin(4, {n, n, n, n}, 130), F::Builtin(5, {o, p}, 140),     F::Builtin(6, {s, s, n, s}, 150),
            F::Builtin(7, {s, s, s, s}, 160), F::Builtin(8, {s, s, n, s}, 170), F::Builtin(9, {s, s, s, s}, 180),
            F::Builtin(10, {n}, 190)};
}

tw::ScriptScopeRecord Scope() { return tw::ScriptScopeRecord{Variables(), Builtins()}; }

// Scope and body go into one buffer with nothing between them. The folder must already exist:
// otherwise the stream fails to open, the write does nothing and the result is false.
bool Write(const std::string& dir, const char* name, const tw::ScriptScopeRecord& scope,
           const tw::ScriptProcedureRecord& body) {
    tw::ByteWriter w;
    tw::WriteScopeBlock(w, scope);
    body.WriteTo(w);
    std::ofstream out(dir + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(w.Data().data()), static_cast<std::streamsize>(w.Size()));
    return static_cast<bool>(out);
}

// x = left op right, for every operator on the types it takes.
tw::ScriptProcedureRecord Operators() {
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    // The left sides are mostly variables and the right sides mostly literals, chosen by type. The
    // last pair uses default-constructed values, and the zero beside variable 7 gives the
    // operators a zero right operand.
    const std::vector<std::pair<V, V>> pairs = {
        {V::Name(1), V::Number(2)},     {V::Name(1), V::Real(0.5)},   {V::Name(7), V::Number(0)},
        {V::Name(2), V::Logical(false)}, {V::Name(1), V::Logical(true)}, {V::Name(3), V::String("ell")},
        {V::Name(4), V::Point(1, 1)},   {V::Name(4), V::Number(8)},   {V::Name(4), V::Name(5)},
        {V::Name(5), V::Point(5, 1)},   {V::Name(5), V::Number(3)},   {V::Name(5), V::Rect(2, 2, 4, 4)},
        {V::Name(6), V::Object(-1)},    {V{}, V{}},
    };
    // A condition of a kind other than 1 and 2 answers whether its evaluation succeeded, so an
    // IF on it goes on to the next statement either way.
    constexpr std::uint16_t kAnswer = 3;
    // Numbers the labels, since each test needs one that is unique within the procedure.
    int next = 0;
    auto test = [&](tw::ScriptExpressionRecord e) {
        const std::string label = "next" + std::to_string(next++);
        a.If(tw::ScriptConditionRecord{kAnswer, std::move(e)}, label);
        a.Label(label);
    };
    // Walks the operator codes as one unbroken range from kEqual to kInside. The two unary
    // operators are skipped, as they take a single operand, and are tested in the next loop.
    for (const auto& [l, r] : pairs)
        for (std::int32_t op = code::kEqual; op <= code::kInside; ++op)
            if (op != code::kNot && op != code::kNegate) test(tw::Binary(l, op, r));
    for (const V& v : {V::Name(1), V::Name(2), V::Name(3), V::Name(4), V::Name(5), V::Name(7), V::Name(6)}) {
        test(tw::Expr(v).Op(code::kNot));
        test(tw::Expr(v).Op(code::kNegate));
    }
    tw::ScriptExpressionRecord element;
    // The second subscript is applied to the result of the first, which is a number and no longer
    // an array, and this expression is then used as an assignment target.
    element.Push(V::Name(8)).Push(V::Number(2)).Subscript().Push(V::Number(3)).Subscript();
    a.Assign(element, tw::Binary(V::Name(1), code::kMultiply, V::Number(7)));
    a.Assign(tw::Expr(V::Name(5, 43)), tw::Expr(V::Number(-3)));
    a.Finish();
    return p;
}

// Every statement but ACTION: a loop with a break, IF, jumps, assignments, an expression
// statement, END and RETURN.
tw::ScriptProcedureRecord Statements() {
    tw::ScriptProcedureRecord p;
    // A variable local to the procedure; 20 stays clear of ids 1 to 9 in the shared scope.
    p.scope = tw::ScriptScopeRecord{{Var::Number(20, 0)}, {}};
    tw::ScriptAssembler a(p);
    a.Label("head");
    a.While(tw::Truth(tw::Binary(V::Variable(20, code::kNumber), code::kLess, V::Number(5))), "done");
    a.Assign(tw::Expr(V::Variable(20, code::kNumber)), tw::Binary(V::Variable(20, code::kNumber), code::kAdd, V::Number(1)));
    // If goes to its label when the condition is false. Variable 20 is 1 and then 2, which skips
    // the break; at 3 the break runs, so the loop ends there and never reaches its own limit of 5.
    a.If(tw::Truth(tw::Binary(V::Variable(20, code::kNumber), code::kEqual, V::Number(3))), "next");
    a.Break("head");
    a.Label("next");
    a.Evaluate(tw::Expr(V::Name(3)));
    a.Loop("head");
    a.Label("done");
    // The condition is false, so the run goes straight to "end" and returns. The Jump and End
    // statements are still in the file to be loaded, though not executed.
    a.If(tw::Truth(tw::Expr(V::Logical(false))), "end");
    a.Jump("end");
    a.End();
    a.Label("end");
    a.Return(tw::Success(tw::Expr(V::Name(1))));
    a.Finish();
    return p;
}

// ACTION statements: a Command with its own body, then another action. Without an engine to
// queue them the first post ends the run.
tw::ScriptProcedureRecord Actions() {
    // The inner body is finished first, because the Command action is made from the completed
    // procedure.
    tw::ScriptProcedureRecord inner;
    tw::ScriptAssembler b(inner);
    b.Assign(tw::Expr(V::Name(1)), tw::Binary(V::Name(1), code::kAdd, V::Number(1)));
    b.Finish();
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    a.Post(tw::CommandAction(inner));
    a.Post(titlewriter::WaitAction(0));
    a.Finish();
    return p;
}

// Every built-in, with arguments of its parameters' types.
tw::ScriptProcedureRecord BuiltinCalls() {
    // Pushes the arguments from left to right and then the call, so the argument order matches the
    // parameter list in Builtins.
    auto call = [](std::int32_t id, std::vector<V> args) {
        tw::ScriptExpressionRecord e;
        for (V& v : args) e.Push(std::move(v));
        return e.Call(id);
    };
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    a.Evaluate(call(1, {V::Number(6)}));
    // Variable 9 refers to array 8, so the function receives the array through an object
    // reference.
    a.Evaluate(call(2, {V::Name(9), V::Number(4), V::Number(12)}));
    a.Evaluate(call(3, {V::Number(3), V::Number(9)}));
    a.Evaluate(call(4, {V::Number(1), V::Number(2), V::Number(3), V::Number(4)}));
    a.Evaluate(call(5, {V::Name(6), V::Point(1, 1)}));
    a.Evaluate(call(8, {V::String("Seed"), V::String("N"), V::Number(7), V::String("seed.ini")}));
    a.Evaluate(call(9, {V::String("Seed"), V::String("T"), V::String("x"), V::String("seed.ini")}));
    a.Evaluate(call(6, {V::String("Seed"), V::String("N"), V::Number(0), V::String("seed.ini")}));
    a.Evaluate(call(7, {V::String("Seed"), V::String("T"), V::String("?"), V::String("..\\seed.ini")}));
    // The only call here whose result is stored, in the string variable 3.
    a.Assign(tw::Expr(V::Name(3)), call(10, {V::Number(-12)}));
    a.Finish();
    return p;
}

// A user function with two parameters and a recursive one.
tw::ScriptScopeRecord FunctionScope() {
    tw::ScriptScopeRecord scope = Scope();
    // Builtin is used only to fill in the id and parameter types; the body added next makes it a
    // user function. Its parameters are variables 300 and 301.
    tw::ScriptFunctionRecord difference = tw::ScriptFunctionRecord::Builtin(30, {code::kNumber, code::kNumber}, 300);
    tw::ScriptAssembler d(difference.body);
    d.Return(tw::Success(tw::Binary(V::Variable(300, code::kNumber), code::kSubtract, V::Variable(301, code::kNumber))));
    d.Finish();
    tw::ScriptFunctionRecord fact = tw::ScriptFunctionRecord::Builtin(31, {code::kNumber}, 310);
    const V n = V::Variable(310, code::kNumber);
    tw::ScriptAssembler f(fact.body);
    f.If(tw::Truth(tw::Binary(n, code::kLessEqual, V::Number(1))), "more");
    f.Return(tw::Success(tw::Expr(V::Number(1))));
    f.Label("more");
    tw::ScriptExpressionRecord product;
    // Postfix for n * fact(n - 1). The first n waits on the stack during the inner call, so each
    // call needs its own variable 310. For 4 this gives 4 * 3 * 2 * 1 = 24.
    product.Push(n).Push(n).Push(V::Number(1)).Op(code::kSubtract).Call(31).Op(code::kMultiply);
    f.Return(tw::Success(product));
    f.Finish();
    scope.functions.push_back(difference);
    scope.functions.push_back(fact);
    return scope;
}

tw::ScriptProcedureRecord FunctionCalls() {
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    tw::ScriptExpressionRecord diff;
    // The second argument is a real although the parameter is declared as a number, so the call
    // also meets a type mismatch.
    diff.Push(V::Number(10)).Push(V::Real(3.5)).Call(30);
    a.Assign(tw::Expr(V::Name(1)), diff);
    tw::ScriptExpressionRecord fact;
    fact.Push(V::Number(4)).Call(31);
    a.Assign(tw::Expr(V::Name(1)), fact);
    a.Finish();
    return p;
}

// Reads and writes of the context object's properties and of an object reference.
tw::ScriptProcedureRecord ObjectAccess() {
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    a.Assign(tw::Expr(V::Object(-1, 2, code::kNumber)), tw::Expr(V::Number(9)));
    a.Assign(tw::Expr(V::Object(-1, 3, code::kString)), tw::Expr(V::String("digit9.bmp")));
    a.Assign(tw::Expr(V::Name(6)), tw::Expr(V::Object(-1)));
    // Goes through variable 6, which the line before pointed at the context object. Property 2 was
    // set to 9 above, so this writes 10 to the same property by way of the reference.
    a.Assign(tw::Expr(V::Name(6, 2)), tw::Binary(V::Object(-1, 2, code::kNumber), code::kAdd, V::Number(1)));
    a.Assign(tw::Expr(V::Object(-1, 62, code::kRect)), tw::Expr(V::Rect(0, 0, 5, 5)));
    a.Finish();
    return p;
}

}  // namespace

namespace fuzzseeds {

bool WriteScriptSeeds(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // A default scope and body: no variables, no functions and no statements.
    bool ok = Write(dir, "empty.bin", {}, {});
    // The call stands before "&& ok", so a failed file does not keep the later ones from being
    // written.
    ok = Write(dir, "operators.bin", Scope(), Operators()) && ok;
    ok = Write(dir, "statements.bin", Scope(), Statements()) && ok;
    ok = Write(dir, "actions.bin", Scope(), Actions()) && ok;
    ok = Write(dir, "builtins.bin", Scope(), BuiltinCalls()) && ok;
    ok = Write(dir, "functions.bin", FunctionScope(), FunctionCalls()) && ok;
    ok = Write(dir, "objects.bin", Scope(), ObjectAccess()) && ok;
    return ok;
}

}  // namespace fuzzseeds
