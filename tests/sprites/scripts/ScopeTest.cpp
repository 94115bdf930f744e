/*
 * Tests which scope a script name is found in. Scopes sit in one shared list, and a lookup prefers
 * the newer, inner scope to the title's globals unless a panel or page filter rules it out.
 * Display objects bring their scope into the list when they load it, while a procedure's own scope
 * is there just for the run. The tests build scopes from writer records and compare lookups and
 * list counts before and after.
 */
#include "ScriptFixture.h"

#include "sprites/VQCScriptFunction.h"
#include "sprites/VQCScriptScope.h"

namespace scripttest {
namespace {

using Var = tw::ScriptVariableRecord;

// A display object whose scope block is read from a writer record.
std::unique_ptr<ProbeObject> ObjectWithScope(const tw::ScriptScopeRecord& scope) {
    // The caller holds the object, and with it the scope: destroying the object takes its
    // variables and functions out of the lookup.
    auto object = std::make_unique<ProbeObject>();
    tw::ByteWriter w;
    tw::WriteScopeBlock(w, scope);
    VQCInStream s(w.Data().data(), static_cast<std::int32_t>(w.Size()));
    // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that returns
    // a value.
    EXPECT_EQ(object->LoadScope(s), 1);
    return object;
}

tw::ScriptFunctionRecord Returning(std::int32_t id, std::int32_t value) {
    tw::ScriptFunctionRecord f;
    f.id = id;
    tw::ScriptAssembler a(f.body);
    // The successful condition leaves the number on the stack, and that is what a call of the
    // function yields.
    a.Return(tw::Success(tw::Expr(tw::ScriptValueRecord::Number(value))));
    a.Finish();
    return f;
}

class Scopes : public ScriptTest {};

TEST_F(Scopes, InnerScopesHideOuterOnesWhileTheyExist) {
    LoadGlobals({Var::Number(5, 1)}, {Returning(9, 100)});
    tw::ScriptScopeRecord inner;
    inner.variables = {Var::Number(5, 2)};
    inner.functions = {Returning(9, 200)};
    auto object = ObjectWithScope(inner);
    EXPECT_EQ(Global(5)->GetNumber(), 2);
    VQCScriptValue inside = Evaluate(tw::ScriptExpressionRecord{}.Call(9));
    EXPECT_EQ(Show(inside), "number 200");
    // Destroying the object ends the hiding: variable 5 reads 1 again instead of 2, and function 9
    // gives 100 instead of 200.
    object.reset();
    EXPECT_EQ(Global(5)->GetNumber(), 1);
    VQCScriptValue outside = Evaluate(tw::ScriptExpressionRecord{}.Call(9));
    EXPECT_EQ(Show(outside), "number 100");
}

TEST_F(Scopes, FiltersSkipScopesWhoseOwnerTheyDoNotName) {
    LoadGlobals({Var::Number(5, 1)});
    tw::ScriptScopeRecord objectScope;
    objectScope.variables = {Var::Number(5, 2)};
    auto object = ObjectWithScope(objectScope);
    // A filter of -1 accepts any owner. The object belongs to neither panel 7 nor page 3, so one
    // set filter is enough to pass over its 2 and reach the global 1.
    const struct {
        std::int32_t panel;
        std::int32_t page;
        std::int32_t found;
    } cases[] = {{-1, -1, 2}, {7, -1, 1}, {-1, 3, 1}, {7, 3, 1}};
    for (const auto& c : cases) {
        VQCScriptVariable* v = VQFindScriptVariable(5, c.panel, c.page);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->GetNumber(), c.found) << c.panel << "," << c.page;
    }
    EXPECT_EQ(VQFindScriptVariable(6, -1, -1), nullptr);
}

TEST_F(Scopes, ARunScopeIsInTheListOnlyDuringItsRun) {
    LoadGlobals({Var::Number(5, 1)});
    auto object = ObjectWithScope(tw::ScriptScopeRecord{});
    VQCScriptScopeList& list = VQCScriptScopeList::Get();
    // Counted after the object's empty scope went in, so that scope must be last again once the
    // run is over.
    const std::int32_t before = list.GetCount();
    tw::ScriptProcedureRecord body;
    body.scope = tw::ScriptScopeRecord{{Var::Number(5, 3)}, {}};
    // x = x + 1 on the procedure's own x, seen through the filters of none.
    tw::ScriptAssembler a(body);
    a.Assign(tw::Expr(tw::ScriptValueRecord::Name(5)), tw::Binary(tw::ScriptValueRecord::Name(5), code::kAdd,
                                                                  tw::ScriptValueRecord::Number(1)));
    // The assembler writes into body, so it has to finish before the record is compiled.
    a.Finish();
    auto p = Compile(body);
    ASSERT_TRUE(p);
    EXPECT_EQ(list.GetCount(), before) << "a body's scope does not enter the list at load";
    EXPECT_EQ(p->Run(nullptr), 1);
    EXPECT_EQ(list.GetCount(), before);
    EXPECT_EQ(list.Last(), object->GetScope()) << "the newest object scope ends the list again";
    ASSERT_NE(p->GetScope(), nullptr) << "the run scope itself is kept";
    // The kept scope still holds the result of the run, 3 + 1 = 4, while the global stays at 1.
    auto* own = static_cast<VQCScriptScope*>(p->GetScope())->GetVariableList().Find(5);
    EXPECT_EQ(own->GetNumber(), 4);
    EXPECT_EQ(Global(5)->GetNumber(), 1);
}

TEST_F(Scopes, AScopeLoadFailsWhenItsListsFail) {
    ProbeObject object;
    tw::ByteWriter w;
    w.I16(1).U32(1);  // one variable, then nothing
    VQCInStream s(w.Data().data(), static_cast<std::int32_t>(w.Size()));
    EXPECT_EQ(object.LoadScope(s), 0);
    tw::ScriptFunctionRecord bad = Returning(1, 1);
    bad.body.code = {code::kReturn, 0};
    tw::ScriptScopeRecord withFunction;
    withFunction.functions = {bad};
    tw::ByteWriter f;
    tw::WriteScopeBlock(f, withFunction);
    std::vector<std::uint8_t> cut = f.Take();
    // Dropping the last two bytes leaves a block that starts well and ends inside its data, so the
    // failure has to come back up from the nested list to LoadScope.
    cut.resize(cut.size() - 2);
    VQCInStream c(cut.data(), static_cast<std::int32_t>(cut.size()));
    // A second object, so that nothing left by the first failed load can affect this one.
    ProbeObject other;
    EXPECT_EQ(other.LoadScope(c), 0) << "a function list cut short";
}

TEST_F(Scopes, DestroyingAScopeTakesItOutOfTheList) {
    VQCScriptScopeList& list = VQCScriptScopeList::Get();
    const std::int32_t before = list.GetCount();
    auto* scope = new VQCScriptScope;
    list.Push(scope);
    ASSERT_EQ(list.GetCount(), before + 1);
    // No Remove is called: the destructor itself takes the scope out of the list, which would
    // otherwise keep a dangling pointer.
    delete scope;
    EXPECT_EQ(list.GetCount(), before);
}

}  // namespace
}  // namespace scripttest
