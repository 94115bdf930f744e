/*
 * Tests script values after loading: how they convert, when they count as true, and how references
 * find their target. A bare name is bound at load to a visible variable or else to a display
 * object, so globals have to be loaded before the value. The target itself is looked up again at
 * each read, with the context object passed in, and a missing target reads as zero or empty.
 */
#include "ScriptFixture.h"

#include "sprites/VQCScriptScope.h"

namespace scripttest {
namespace {

using V = tw::ScriptValueRecord;
using Var = tw::ScriptVariableRecord;

VQCScriptValue LoadValue(const V& record) {
    const std::vector<std::uint8_t> bytes = BytesOf(record);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    VQCScriptValue value;
    EXPECT_EQ(value.Load(s), 1);
    // Catches a loader that asks for more bytes than the record holds, even if it answers 1.
    EXPECT_FALSE(s.fail());
    return value;
}

class Values : public ScriptTest {};

// Reals are cut toward zero, so 3.9 gives 3 and -2.7 gives -2, not -3. A real beyond the 32-bit
// range is clamped: 3e10 reads as 2147483647.
TEST_F(Values, ImmediatesConvertOnRead) {
    VQCScriptValue real = LoadValue(V::Real(3.9));
    VQCScriptValue negative = LoadValue(V::Real(-2.7));
    VQCScriptValue huge = LoadValue(V::Real(3e10));
    VQCScriptValue truth = LoadValue(V::Logical(true));
    VQCScriptValue number = LoadValue(V::Number(-5));
    EXPECT_EQ(real.GetNumber(nullptr), 3);
    EXPECT_EQ(negative.GetNumber(nullptr), -2);
    EXPECT_EQ(huge.GetNumber(nullptr), 2147483647);
    EXPECT_EQ(truth.GetNumber(nullptr), 1);
    EXPECT_EQ(number.GetReal(nullptr), -5.0);
}

TEST_F(Values, TruthByType) {
    // A string is judged by its length and not its content, so "0" is true. Real 0.25 is true
    // although it would read as the number 0, so truth must not be taken from the converted
    // number. A rectangle of no height is false.
    const struct {
        V record;
        std::int16_t truth;
    } cases[] = {
        {V::Point(5, 0), 0}, {V::Point(5, 1), 1},  {V::Rect(0, 0, 10, 0), 0}, {V::Rect(0, 0, 10, 1), 1},
        {V::String("0"), 1}, {V::String(""), 0},   {V::Number(0), 0},         {V::Real(0.25), 1},
        {V::Logical(false), 0}, {V{}, 0},
    };
    for (const auto& c : cases) {
        VQCScriptValue v = LoadValue(c.record);
        EXPECT_EQ(v.IsTrue(nullptr), c.truth) << Show(v);
    }
}

TEST_F(Values, AnUnresolvedNameBecomesAVariableWhenOneIsVisibleElseAnObject) {
    LoadGlobals({Var::Point(3, 1, 2)});
    VQCScriptValue variable = LoadValue(V::Name(3));
    EXPECT_EQ(variable.GetKind(), code::kVariable);
    EXPECT_EQ(variable.GetTypeField(), code::kPoint);
    // Naming a part changes the type of the reference: point 3 holds 1,2, and its part 43 is a
    // number that reads 2.
    VQCScriptValue part = LoadValue(V::Name(3, 43));
    EXPECT_EQ(part.GetKind(), code::kVariable);
    EXPECT_EQ(part.GetTypeField(), code::kNumber);
    EXPECT_EQ(part.GetNumber(nullptr), 2) << "Right of a point is its y";
    // No variable 40 is visible, so the same kind of record ends up as an object reference.
    VQCScriptValue object = LoadValue(V::Name(40));
    EXPECT_EQ(object.GetKind(), code::kDisplayObject);
    EXPECT_EQ(object.GetTypeField(), code::kObject);
}

TEST_F(Values, TheContextObjectIsIdMinusOne) {
    ProbeObject self;
    self.number = 17;
    self.flag = 1;
    self.text = "seen";
    // Id -1 stands for whatever object is passed to the read, so one loaded value can serve
    // different contexts.
    VQCScriptValue number = LoadValue(V::Object(-1, 1, code::kNumber));
    VQCScriptValue flag = LoadValue(V::Object(-1, 8, code::kLogical));
    VQCScriptValue text = LoadValue(V::Object(-1, 24, code::kString));
    EXPECT_EQ(number.GetNumber(&self), 17);
    EXPECT_EQ(number.GetReal(&self), 17.0);
    EXPECT_EQ(flag.GetLogical(&self), 1);
    EXPECT_STREQ(text.GetString(&self).GetText(), "seen");
    EXPECT_EQ(number.FindObject(&self), &self);
    EXPECT_EQ(number.GetNumber(nullptr), 0) << "without a context there is no object";
    EXPECT_EQ(number.GetPoint(&self), VQCPoint(0, 0)) << "only sprites have points";
}

TEST_F(Values, AVariableThatIsGoneReadsTheZeroOfItsType) {
    ProbeObject owner;
    tw::ScriptScopeRecord scope;
    scope.variables = {Var::String(8, "here")};
    tw::ByteWriter w;
    tw::WriteScopeBlock(w, scope);
    VQCInStream s(w.Data().data(), static_cast<std::int32_t>(w.Size()));
    ASSERT_EQ(owner.LoadScope(s), 1);
    VQCScriptValue text = LoadValue(V::Name(8));
    ASSERT_EQ(text.GetKind(), code::kVariable);
    EXPECT_STREQ(text.GetString(nullptr).GetText(), "here");
    VQCScriptScopeList& list = VQCScriptScopeList::Get();
    // The owner still holds this scope, so the list is told not to delete it on removal. The
    // setting belongs to the shared list and is switched back at once.
    list.SetDeleteItems(0);
    list.Remove(owner.GetScope());
    list.SetDeleteItems(1);
    // The value keeps its kind and string type from the load, but the lookup now finds nothing, so
    // reads fall back to empty, 0 or an empty rectangle.
    EXPECT_EQ(text.FindVariable(nullptr), nullptr);
    EXPECT_EQ(text.GetString(nullptr).GetLength(), 0);
    EXPECT_EQ(text.GetNumber(nullptr), 0);
    EXPECT_EQ(text.GetRect(nullptr), VQCRect());
    EXPECT_EQ(text.IsTrue(nullptr), 0);
}

TEST_F(Values, ResolvingAnObjectReferenceTakesTheElementsParts) {
    // Variable 2 refers to object 40 with panel filter 7 and no page filter.
    LoadGlobals({Var::Object(2, 40, 7, -1)});
    V record = V::Name(2);
    // The reference sets just the page filter. Resolving then fills the open panel filter with 7
    // and keeps page 3, since the element's -1 must not overwrite it.
    record.pageFilter = 3;
    VQCScriptValue v = LoadValue(record);
    ASSERT_EQ(v.GetTypeField(), code::kObject);
    v.Resolve(nullptr);
    EXPECT_EQ(v.GetKind(), code::kDisplayObject);
    EXPECT_EQ(v.GetId(), 40);
    EXPECT_EQ(v.GetPanelFilter(), 7) << "a filter that was -1 takes the element's";
    EXPECT_EQ(v.GetPageFilter(), 3) << "a set filter stays";
    VQCScriptValue number = LoadValue(V::Number(1));
    EXPECT_EQ(number.AddSubscript(number, nullptr), 0) << "only a variable reference takes subscripts";
}

TEST_F(Values, PoppingAnEmptyStackGivesNothing) {
    ASSERT_EQ(GetScriptStack().GetCount(), 0);
    // Popping with nothing there gives null and leaves the count at 0, so an unbalanced script
    // cannot drive it negative.
    EXPECT_EQ(GetScriptStack().Pop(), nullptr);
    EXPECT_EQ(GetScriptStack().Top(), nullptr);
    EXPECT_EQ(GetScriptStack().GetCount(), 0);
}

}  // namespace
}  // namespace scripttest
