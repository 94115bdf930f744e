/*
 * Tests script variables on their own: loading from a record, addressing elements, reading and
 * writing parts, and converting between types. LoadVariable writes a record to bytes and reads it
 * back, and the tests then call the accessors directly, without running a script. Subscripts count
 * from 1 and are checked against the dimensions and also against the elements really stored.
 * Access outside either limit reads a zero value and writes nothing.
 */
#include <climits>

#include "ScriptFixture.h"

namespace scripttest {
namespace {

using Var = tw::ScriptVariableRecord;

std::unique_ptr<VQCScriptVariable> LoadVariable(const Var& record, std::int16_t* answer = nullptr) {
    const std::vector<std::uint8_t> bytes = BytesOf(record);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    auto v = std::make_unique<VQCScriptVariable>();
    const std::int16_t loaded = v->Load(s);
    if (answer != nullptr) *answer = loaded;
    // The variable is returned even when the load failed, so a test that expects a failure has to
    // ask for the answer.
    return v;
}

class Variables : public ScriptTest {};

TEST_F(Variables, AddressElementsRowMajorAndRejectSubscriptsOutsideTheirDimension) {
    auto v = LoadVariable(Var::NumberArray(1, {3, 4}));
    EXPECT_EQ(v->GetElementCount(), 12);
    // With dimensions 3 and 4 the index is (row - 1) * 4 + (column - 1), so 2,3 gives 4 + 2 = 6.
    // Each subscript needs its own check: 1,5 would work out to 4, a valid index that belongs to
    // row 2.
    const struct {
        At at;
        std::int32_t index;
    } cases[] = {
        {{}, 0}, {{1, 1}, 0}, {{2, 3}, 6}, {{3, 4}, 11},
        {{2}, 4},  // a missing subscript counts as 1
        {{0, 1}, -1}, {{4, 1}, -1}, {{1, 5}, -1}, {{1, 0}, -1}, {{-1, 2}, -1},
    };
    for (const auto& c : cases) EXPECT_EQ(v->ElementIndex(c.at), c.index);
    auto single = LoadVariable(Var::Number(2, 9));
    // A variable without dimensions reports 0 elements but still holds one, reached by subscript 1
    // or by none. The count cannot be used as a bound for it.
    EXPECT_EQ(single->GetElementCount(), 0);
    EXPECT_EQ(single->GetNumberAt(At{1}), 9);
    EXPECT_EQ(single->GetNumberAt(At{2}), 0) << "past the one element";
}

TEST_F(Variables, AnElementOutsideTheVariableReadsZeroAndIsNeverWritten) {
    auto v = LoadVariable(Var::NumberArray(1, {2}));
    v->SetNumberPart(5, At{3}, 0);
    v->SetNumberPart(6, At{0}, 0);
    EXPECT_EQ(v->GetNumberAt(At{1}), 0);
    EXPECT_EQ(v->GetNumberAt(At{2}), 0);
    EXPECT_EQ(v->GetNumberAt(At{3}), 0);
    // Dimensions that promise more elements than are stored.
    Var shortOne = Var::NumberArray(2, {4});
    // Subscript 4 fits the dimension of 4, but just two numbers are stored, so the dimension check
    // alone would let index 3 run past the array.
    shortOne.numbers = {1, 2};
    auto s = LoadVariable(shortOne);
    EXPECT_EQ(s->GetNumberAt(At{2}), 2);
    s->SetNumberPart(9, At{4}, 0);
    EXPECT_EQ(s->GetNumberAt(At{4}), 0);
    // Every type guards its own array.
    Var text = Var::String(3, "a");
    text.dimensions = {3};
    auto t = LoadVariable(text);
    t->SetString("b", At{3});
    EXPECT_EQ(t->GetString(At{3}).GetLength(), 0);
    EXPECT_STREQ(t->GetString(At{1}).GetText(), "a");
    auto o = LoadVariable(Var::Object(4, 7));
    o->SetObjectRef(1, 2, 3, At{2});
    // For an object reference the empty answer is -1, not 0.
    EXPECT_EQ(o->GetObjectId(At{2}), -1);
    EXPECT_EQ(o->GetObjectId(At{1}), 7);
}

TEST_F(Variables, RealsReadAsNumbersClampAndTruncate) {
    const struct {
        double real;
        // Values are cut toward zero, so -7.9 gives -7, and clamped to the 32-bit limits.
        // Converting an out-of-range double directly would be undefined in C++.
        std::int32_t number;
    } cases[] = {{3.9, 3}, {-7.9, -7}, {3e10, INT_MAX}, {-3e10, INT_MIN}, {2147483647.5, INT_MAX}};
    for (const auto& c : cases) {
        auto v = LoadVariable(Var::Real(1, c.real));
        EXPECT_EQ(v->GetNumber(), c.number) << c.real;
    }
    auto n = LoadVariable(Var::Number(1, -4));
    EXPECT_EQ(n->GetReal(VQCScriptVariable::NoSubscripts()), -4.0);
    auto r = LoadVariable(Var::Real(1, 1.5));
    r->SetNumber(8, 0);
    EXPECT_EQ(r->GetReal(VQCScriptVariable::NoSubscripts()), 1.5) << "a number store leaves a real alone";
}

TEST_F(Variables, PartsOfPointsAndRectangles) {
    auto point = LoadVariable(Var::Point(1, 10, 25));
    // Left 1, top 2, right 11, bottom 32, so the width is 11 - 1 = 10 and the height 32 - 2 = 30.
    auto rect = LoadVariable(Var::Rect(2, 1, 2, 11, 32));
    auto number = LoadVariable(Var::Number(3, 5));
    const struct {
        VQCScriptVariable* v;
        std::int32_t part;
        // 0 means the part was read. 7 comes back for a part that other types have but this one
        // lacks, such as part 4 of a point, and 1 for a number that is no part at all, such as 57.
        std::int16_t status;
        std::int32_t value;
    } cases[] = {
        {point.get(), 0, 0, 0},  {point.get(), 1, 0, 10}, {point.get(), 2, 0, 25},  {point.get(), 3, 0, 15},
        {point.get(), 4, 7, -1}, {point.get(), 43, 0, 25}, {point.get(), 101, 7, -1}, {point.get(), 57, 1, -1},
        {rect.get(), 1, 0, 1},   {rect.get(), 2, 0, 2},    {rect.get(), 3, 0, 10},   {rect.get(), 4, 0, 30},
        {rect.get(), 43, 0, 11}, {rect.get(), 101, 0, 32}, {number.get(), 0, 0, 5},  {number.get(), 1, 7, -1},
        {number.get(), 9, 1, -1},
    };
    for (const auto& c : cases) {
        // Starts at -1 because a failed read must leave the target alone, and the table expects -1
        // in those rows.
        std::int32_t out = -1;
        EXPECT_EQ(c.v->GetPart(c.part, &out, VQCScriptVariable::NoSubscripts()), c.status) << c.part;
        EXPECT_EQ(out, c.value) << c.part;
    }
    // A null target has its own status, 2, apart from the answers for a wrong part.
    EXPECT_EQ(rect->GetPart(1, nullptr, VQCScriptVariable::NoSubscripts()), 2);
    // The value comes first and the part second. Storing the right edge moves that edge alone, so
    // the width grows from 10 to 49 and the left stays at 1.
    rect->SetNumber(50, 43);
    EXPECT_EQ(rect->GetRect(VQCScriptVariable::NoSubscripts()), VQCRect(1, 2, 50, 32));
    point->SetNumber(3, 2);
    EXPECT_EQ(point->GetPoint(VQCScriptVariable::NoSubscripts()), VQCPoint(10, 3));
    point->SetNumber(4, 4);
    EXPECT_EQ(point->GetPoint(VQCScriptVariable::NoSubscripts()), VQCPoint(10, 3)) << "no Height on a point";
}

TEST_F(Variables, TruthByType) {
    // An object reference counts as true by its id, and -1 means that it refers to nothing.
    Var unset = Var::Object(7, -1);
    const struct {
        Var record;
        std::int16_t truth;
    } cases[] = {
        {Var::Number(1, 0), 0},       {Var::Number(1, -2), 1},       {Var::Logical(1, true), 1},
        {Var::String(1, ""), 0},      {Var::String(1, "0"), 1},      {Var::Point(1, 5, 0), 0},
        {Var::Point(1, 5, 1), 1},     {Var::Rect(1, 0, 0, 10, 0), 0}, {Var::Rect(1, 0, 0, 1, 1), 1},
        {Var::Object(1, 3), 1},       {unset, 0},                    {Var::Real(1, 0.0), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(LoadVariable(c.record)->IsTrue(VQCScriptVariable::NoSubscripts()), c.truth);
}

TEST_F(Variables, LoadsFailForBadTypesAndDimensions) {
    Var badType = Var::Number(1, 0);
    badType.type = 8;
    Var negative = Var::Number(1, 0);
    // A valid dimension first, so the check has to look past the first entry.
    negative.dimensions = {2, -1};
    Var huge = Var::Number(1, 0);
    // 65536 * 65536 is 2^32, which wraps to 0 in 32 bits. A check on the wrapped product would
    // take this for an empty array and load it.
    huge.dimensions = {65536, 65536};
    Var zero = Var::Number(1, 0);
    // An array without elements is allowed: unlike a negative dimension, a zero one loads.
    zero.dimensions = {0};
    const struct {
        const char* what;
        Var record;
        std::int16_t answer;
    } cases[] = {
        {"type 8", badType, 0}, {"a negative dimension", negative, 0}, {"2^32 elements", huge, 0}, {"a zero dimension", zero, 1},
    };
    for (const auto& c : cases) {
        // Starts at a value that no row expects, so an answer that was never stored shows up as a
        // failure.
        std::int16_t answer = -1;
        LoadVariable(c.record, &answer);
        EXPECT_EQ(answer, c.answer) << c.what;
    }
    const std::vector<std::uint8_t> bytes = BytesOf(Var::Number(1, 5));
    // One byte short of a complete record: the load has to notice that the stream ran out and not
    // keep a partly read value.
    VQCInStream cut(bytes.data(), static_cast<std::int32_t>(bytes.size() - 1));
    VQCScriptVariable v;
    EXPECT_EQ(v.Load(cut), 0) << "a record cut short";
}

TEST_F(Variables, SetPointFirstWritesOnlyAPointVariable) {
    auto point = LoadVariable(Var::Point(1, 0, 0));
    point->SetPointFirst(VQCPoint(4, 5));
    EXPECT_EQ(point->GetPoint(VQCScriptVariable::NoSubscripts()), VQCPoint(4, 5));
    auto number = LoadVariable(Var::Number(2, 77));
    // A variable of another type ignores the store and keeps its 77.
    number->SetPointFirst(VQCPoint(4, 5));
    EXPECT_EQ(number->GetNumber(), 77);
    Var empty = Var::Point(3, 0, 0);
    // The record still says point but stores none, so a write to element 0 without a size check
    // would land outside the array.
    empty.points.clear();
    auto none = LoadVariable(empty);
    none->SetPointFirst(VQCPoint(4, 5));
    EXPECT_EQ(none->GetPoint(VQCScriptVariable::NoSubscripts()), VQCPoint(0, 0)) << "no element 0 to write";
}

TEST_F(Variables, AssignValueConvertsToTheVariablesType) {
    using V = tw::ScriptValueRecord;
    // Answers of the loads are not checked here; a bad record would show up in the assignments
    // below.
    auto load = [](const V& record) {
        const std::vector<std::uint8_t> bytes = BytesOf(record);
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        VQCScriptValue value;
        value.Load(s);
        return value;
    };
    auto number = LoadVariable(Var::Number(1, 0));
    VQCScriptValue real = load(V::Real(-2.7));
    // The target's type decides the conversion: the real -2.7 is cut to -2 and the variable stays
    // a number.
    EXPECT_EQ(number->AssignValue(real, nullptr), 1);
    EXPECT_EQ(number->GetNumber(), -2);
    auto object = LoadVariable(Var::Object(2, -1));
    VQCScriptValue immediate = load(V::Number(4));
    // A refused assignment answers 0. The reference stored next goes through the same variable,
    // and its id 12 is read back.
    EXPECT_EQ(object->AssignValue(immediate, nullptr), 0) << "an object reference takes only a reference";
    VQCScriptValue reference = load(V::Object(12));
    EXPECT_EQ(object->AssignValue(reference, nullptr), 1);
    EXPECT_EQ(object->GetObjectId(VQCScriptVariable::NoSubscripts()), 12);
}

}  // namespace
}  // namespace scripttest
