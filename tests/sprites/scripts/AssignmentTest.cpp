/*
 * Checks how script assignments convert, store or refuse a value. Each case is built as a
 * procedure of one statement, run through the script fixture, and judged by its result of 1 or 0
 * and by reading the target back. Targets are global variables, properties of a context object,
 * and references to objects. The globals are loaded afresh for each test, but within a test every
 * store acts on what the earlier ones left.
 */
#include "ScriptFixture.h"

#include "sprites/VQCScriptAssignment.h"

namespace scripttest {
namespace {

using V = tw::ScriptValueRecord;
using Var = tw::ScriptVariableRecord;

class Assignments : public ScriptTest {
protected:
    void SetUp() override {
        // The base fixture is set up before the globals are loaded. Their ids, 1 to 7, are what
        // the tests pass to V::Name.
        ScriptTest::SetUp();
        LoadGlobals({Var::Number(1, 0), Var::Logical(2, false), Var::Real(3, 0), Var::String(4, ""),
                     Var::Rect(5, 1, 2, 3, 4), Var::Point(6, 0, 0), Var::Object(7, -1)});
    }
    // target = value as a procedure of one statement.
    std::int16_t Store(tw::ScriptExpressionRecord target, tw::ScriptExpressionRecord value, VQCEventObject* context = nullptr) {
        tw::ScriptProcedureRecord p;
        tw::ScriptAssembler a(p);
        a.Assign(std::move(target), std::move(value));
        a.Finish();
        return Run(p, context);
    }
    // Reads through the evaluator, so the text shows the type as well as the value; a store that
    // changed a variable's type would be noticed.
    std::string Read(std::int32_t id) {
        VQCScriptValue v = Evaluate(tw::Expr(V::Name(id)));
        return Show(v);
    }
};

TEST_F(Assignments, StoreIntoTheTargetsTypeOrRefuse) {
    // The rows depend on their order. The number becomes 2 from 2.9 in the third row, and later
    // rows expect that 2 to survive a refused text and a store into an immediate value.
    const struct {
        const char* what;
        tw::ScriptExpressionRecord target;
        V value;
        std::int16_t done;
        std::int32_t id;
        std::string stored;
    } cases[] = {
        {"5 into a logical is true", tw::Expr(V::Name(2)), V::Number(5), 1, 2, "logical 1"},
        {"'' into a logical is false", tw::Expr(V::Name(2)), V::String(""), 1, 2, "logical 0"},
        {"2.9 into a number is 2", tw::Expr(V::Name(1)), V::Real(2.9), 1, 1, "number 2"},
        {"2 into a real is 2.0", tw::Expr(V::Name(3)), V::Number(2), 1, 3, "real 2"},
        {"a text", tw::Expr(V::Name(4)), V::String("hi"), 1, 4, "string hi"},
        {"only the right edge", tw::Expr(V::Name(5, 43)), V::Number(30), 1, 5, "rect 1,2,30,4"},
        {"a whole point", tw::Expr(V::Name(6)), V::Point(7, 8), 1, 6, "point 7,8"},
        // The refused stores leave what the cases before stored.
        {"a text into a number", tw::Expr(V::Name(1)), V::String("3"), 0, 1, "number 2"},
        {"a point into a rectangle", tw::Expr(V::Name(5)), V::Point(1, 1), 0, 5, "rect 1,2,30,4"},
        {"into an immediate stores nothing", tw::Expr(V::Number(1)), V::Number(9), 1, 1, "number 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Store(c.target, tw::Expr(c.value)), c.done);
        EXPECT_EQ(Read(c.id), c.stored);
        // Checked after refused stores too: a value left behind on a failure would shift what
        // later evaluations find on the stack.
        EXPECT_EQ(GetScriptStack().GetCount(), 0) << "both evaluations are popped";
    }
}

TEST_F(Assignments, ATargetThatIsGoneTakesNothing) {
    EXPECT_EQ(Store(tw::Expr(V::Variable(99, code::kNumber)), tw::Expr(V::Number(1))), 0);
    EXPECT_EQ(Store(tw::Expr(V::Object(55, 1, code::kNumber)), tw::Expr(V::Number(1))), 0) << "no such object";
    // Here the target is fine and the value is at fault: comparing a logical with a number fails
    // to evaluate, and the failure carries through to the assignment.
    EXPECT_EQ(Store(tw::Expr(V::Name(1)), tw::Binary(V::Logical(true), code::kLess, V::Number(1))), 0)
        << "a failed value";
}

TEST_F(Assignments, SetPropertiesOfTheContextObject) {
    ProbeObject self;
    // The object id -1 stands for the context object passed as the last argument. The real 41.7 is
    // cut to 41, not rounded, since the property is a number.
    EXPECT_EQ(Store(tw::Expr(V::Object(-1, 1, code::kNumber)), tw::Expr(V::Real(41.7)), &self), 1);
    EXPECT_EQ(self.number, 41);
    EXPECT_EQ(Store(tw::Expr(V::Object(-1, 8, code::kLogical)), tw::Expr(V::Number(3)), &self), 1);
    EXPECT_EQ(self.flag, 1);
    EXPECT_EQ(Store(tw::Expr(V::Object(-1, 24, code::kString)), tw::Expr(V::String("digit3.bmp")), &self), 1);
    EXPECT_EQ(self.text, "digit3.bmp");
    // Rectangles and points are properties of sprites only.
    EXPECT_EQ(Store(tw::Expr(V::Object(-1, 62, code::kRect)), tw::Expr(V::Rect(0, 0, 9, 9)), &self), 0);
    EXPECT_EQ(Store(tw::Expr(V::Object(-1, 57, code::kPoint)), tw::Expr(V::Point(1, 1)), &self), 0);
    // Without an object the setter answers 0, so it can be called directly with a failed lookup.
    EXPECT_EQ(VQCScriptAssignment::SetObjectProperty(nullptr, 1, *std::make_unique<VQCScriptValue>(), 1, nullptr), 0);
}

TEST_F(Assignments, AnObjectReferenceTakesAnotherReference) {
    // The variable starts at -1 and takes over the id 40. No object of that id is set up here, so
    // the store keeps the reference without needing its target.
    EXPECT_EQ(Store(tw::Expr(V::Name(7)), tw::Expr(V::Object(40)), nullptr), 1);
    EXPECT_EQ(Global(7)->GetObjectId(VQCScriptVariable::NoSubscripts()), 40);
}

}  // namespace
}  // namespace scripttest
