/*
 * Builds script records in memory and writes them out as nested blocks of bytes. The static
 * helpers fill one value or variable, the expression helpers append code words together with the
 * operands or function ids they use, and each WriteTo writes its own fields and then calls the
 * WriteTo of the records it holds. A procedure may own a scope, a scope owns functions, and a
 * function owns a procedure again, so writing recurses until a level has no further scope or
 * functions. Field order in each WriteTo is the file format and must match the reader.
 */
#include "tools/titlewriter/ScriptRecords.h"

#include <utility>

#include "tools/titlewriter/Keywords.h"

namespace titlewriter {

namespace {

// The count goes first, so an empty list still writes a 0 and the lists after it keep their place.
template <class T, class Write>
void WriteList(ByteWriter& w, const std::vector<T>& items, Write write) {
    w.U32(static_cast<std::uint32_t>(items.size()));
    for (const T& item : items) write(item);
}

}  // namespace

// Sets just the type and its item. The kind stays kImmediate from the record's defaults, and the
// unused items are still written with theirs.
ScriptValueRecord ScriptValueRecord::Number(std::int32_t n) {
    ScriptValueRecord v;
    v.type = script::kNumber;
    v.number = n;
    return v;
}

ScriptValueRecord ScriptValueRecord::Logical(bool b) {
    ScriptValueRecord v;
    v.type = script::kLogical;
    v.logical = b ? 1 : 0;
    return v;
}

ScriptValueRecord ScriptValueRecord::String(std::string s) {
    ScriptValueRecord v;
    v.type = script::kString;
    v.text = std::move(s);
    return v;
}

ScriptValueRecord ScriptValueRecord::Point(std::int16_t x, std::int16_t y) {
    ScriptValueRecord v;
    v.type = script::kPoint;
    v.point = {x, y};
    return v;
}

ScriptValueRecord ScriptValueRecord::Rect(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b) {
    ScriptValueRecord v;
    v.type = script::kRect;
    v.rect = {l, t, r, b};
    return v;
}

ScriptValueRecord ScriptValueRecord::Real(double d) {
    ScriptValueRecord v;
    v.type = script::kReal;
    v.real = d;
    return v;
}

// Name(7) leaves the type 0 and propertyId 0, while Name(7, 2) gives type kNumber and propertyId
// 2.
ScriptValueRecord ScriptValueRecord::Name(std::int32_t id, std::int32_t part) {
    ScriptValueRecord v;
    v.kind = script::kUnresolved;
    v.id = id;
    v.propertyId = part;
    // A part of an element is a number; a whole takes the variable's type when it resolves.
    v.type = part != 0 ? script::kNumber : 0;
    return v;
}

// The type is stored as given, with or without a part, where Name would set kNumber for a part by
// itself.
ScriptValueRecord ScriptValueRecord::Variable(std::int32_t id, std::int32_t type, std::int32_t part) {
    ScriptValueRecord v;
    v.kind = script::kVariable;
    v.id = id;
    v.type = type;
    v.propertyId = part;
    return v;
}

ScriptValueRecord ScriptValueRecord::Object(std::int32_t id, std::int32_t propertyId, std::int32_t type) {
    ScriptValueRecord v;
    v.kind = script::kDisplayObject;
    v.id = id;
    v.propertyId = propertyId;
    v.type = type;
    return v;
}

// Writes the items without looking at kind or type, so the layout is the same for a number as for
// a rectangle.
void ScriptValueRecord::WriteTo(ByteWriter& w) const {
    w.I32(pageFilter).I32(panelFilter).I32(id).I32(kind).I32(type).I32(propertyId);
    w.I16(logical).I32(number).I16(point[0]).I16(point[1]);
    w.Rect(rect[0], rect[1], rect[2], rect[3]).Str16(text).F64(real);
}

ScriptVariableRecord ScriptVariableRecord::Number(std::int32_t id, std::int32_t value) {
    ScriptVariableRecord v;
    v.id = id;
    v.type = script::kNumber;
    v.numbers = {value};
    return v;
}

ScriptVariableRecord ScriptVariableRecord::Logical(std::int32_t id, bool value) {
    ScriptVariableRecord v;
    v.id = id;
    v.type = script::kLogical;
    v.logicals = {static_cast<std::int16_t>(value ? 1 : 0)};
    return v;
}

ScriptVariableRecord ScriptVariableRecord::String(std::int32_t id, std::string value) {
    ScriptVariableRecord v;
    v.id = id;
    v.type = script::kString;
    v.strings = {std::move(value)};
    return v;
}

ScriptVariableRecord ScriptVariableRecord::Point(std::int32_t id, std::int16_t x, std::int16_t y) {
    ScriptVariableRecord v;
    v.id = id;
    v.type = script::kPoint;
    v.points = {{x, y}};
    return v;
}

ScriptVariableRecord ScriptVariableRecord::Rect(std::int32_t id, std::int16_t l, std::int16_t t, std::int16_t r,
                                                std::int16_t b) {
    ScriptVariableRecord v;
    v.id = id;
    v.type = script::kRect;
    v.rects = {{l, t, r, b}};
    return v;
}

ScriptVariableRecord ScriptVariableRecord::Real(std::int32_t id, double value) {
    ScriptVariableRecord v;
    v.id = id;
    v.type = script::kReal;
    v.reals = {value};
    return v;
}

// One reference is spread over three parallel lists, so the object, panel and page of an element
// share the same index and the lists must stay equally long.
ScriptVariableRecord ScriptVariableRecord::Object(std::int32_t id, std::int32_t objectId, std::int32_t panel,
                                                  std::int32_t page) {
    ScriptVariableRecord v;
    v.id = id;
    v.type = script::kObject;
    v.objectIds = {objectId};
    v.objectPanels = {panel};
    v.objectPages = {page};
    return v;
}

// The element count is the product of the dimensions: {3, 4} gives 12 zeros, {3, 0} gives none,
// and an empty list gives one. A negative dimension counts as 0 here but is written unchanged.
ScriptVariableRecord ScriptVariableRecord::NumberArray(std::int32_t id, std::vector<std::int32_t> dimensions) {
    ScriptVariableRecord v;
    v.id = id;
    v.type = script::kNumber;
    std::size_t count = 1;
    for (std::int32_t d : dimensions) count *= static_cast<std::size_t>(d > 0 ? d : 0);
    // Moved only after the loop above has read the dimensions, as the parameter's contents cannot
    // be relied on afterwards.
    v.dimensions = std::move(dimensions);
    v.numbers.assign(count, 0);
    return v;
}

// All ten lists are written whatever the type. A number variable of value 5 writes its id and
// type, two zero counts, the count 1 and the 5, then seven more zero counts.
void ScriptVariableRecord::WriteTo(ByteWriter& w) const {
    w.I32(id).I32(type);
    WriteList(w, dimensions, [&](std::int32_t d) { w.I32(d); });
    WriteList(w, logicals, [&](std::int16_t b) { w.I16(b); });
    WriteList(w, numbers, [&](std::int32_t n) { w.I32(n); });
    WriteList(w, points, [&](const std::array<std::int16_t, 2>& p) { w.I16(p[0]).I16(p[1]); });
    WriteList(w, rects, [&](const std::array<std::int16_t, 4>& r) { w.Rect(r[0], r[1], r[2], r[3]); });
    WriteList(w, strings, [&](const std::string& s) { w.Str16(s); });
    WriteList(w, reals, [&](double d) { w.F64(d); });
    WriteList(w, objectIds, [&](std::int32_t n) { w.I32(n); });
    WriteList(w, objectPanels, [&](std::int32_t n) { w.I32(n); });
    WriteList(w, objectPages, [&](std::int32_t n) { w.I32(n); });
}

// The code word carries no operand index, so the nth push belongs to the nth operand and both
// lists must grow together.
ScriptExpressionRecord& ScriptExpressionRecord::Push(ScriptValueRecord v) {
    code.push_back(script::kPush);
    operands.push_back(std::move(v));
    return *this;
}

// Takes codes that need no entry in another list; kPush and kCall go through Push and Call, which
// add the operand or function id as well.
ScriptExpressionRecord& ScriptExpressionRecord::Op(std::int32_t opCode) {
    code.push_back(opCode);
    return *this;
}

// Function ids pair with the call words by order, as operands do with pushes. Arguments are pushed
// before the call, as the code is in reverse Polish order.
ScriptExpressionRecord& ScriptExpressionRecord::Call(std::int32_t functionId) {
    code.push_back(script::kCall);
    functionIds.push_back(functionId);
    return *this;
}

ScriptExpressionRecord& ScriptExpressionRecord::Subscript() {
    code.push_back(script::kSubscript);
    return *this;
}

void ScriptExpressionRecord::WriteTo(ByteWriter& w) const {
    WriteList(w, code, [&](std::int32_t c) { w.I32(c); });
    WriteList(w, operands, [&](const ScriptValueRecord& v) { v.WriteTo(w); });
    WriteList(w, functionIds, [&](std::int32_t id) { w.I32(id); });
}

void ScriptConditionRecord::WriteTo(ByteWriter& w) const {
    w.U16(kind);
    expression.WriteTo(w);
}

void ScriptAssignmentRecord::WriteTo(ByteWriter& w) const {
    target.WriteTo(w);
    value.WriteTo(w);
}

void ScriptScopeRecord::WriteTo(ByteWriter& w) const {
    WriteList(w, variables, [&](const ScriptVariableRecord& v) { v.WriteTo(w); });
    WriteList(w, functions, [&](const ScriptFunctionRecord& f) { f.WriteTo(w); });
}

// An absent scope writes the flag 0 and nothing more, while a present but empty one writes the
// flag 1 and two zero counts.
void WriteScopeBlock(ByteWriter& w, const std::optional<ScriptScopeRecord>& scope) {
    w.I16(scope ? 1 : 0);
    if (scope) scope->WriteTo(w);
}

// The code words refer to conditions, assignments, statements and actions by index, so each list
// is written in its stored order. The optional scope block sits between the statements and the
// actions.
void ScriptProcedureRecord::WriteTo(ByteWriter& w) const {
    w.I32(eventKind).Str16(name).Rect(region[0], region[1], region[2], region[3]);
    w.I32(parameter).I32(flags);
    WriteList(w, code, [&](std::int32_t c) { w.I32(c); });
    WriteList(w, conditions, [&](const ScriptConditionRecord& c) { c.WriteTo(w); });
    WriteList(w, assignments, [&](const ScriptAssignmentRecord& a) { a.WriteTo(w); });
    WriteList(w, statements, [&](const ScriptExpressionRecord& e) { e.WriteTo(w); });
    WriteScopeBlock(w, scope);
    WriteList(w, actions, [&](const ActionRecord& a) { w.I16(a.type).Bytes(a.fields); });
}

std::vector<std::uint8_t> ScriptProcedureRecord::Bytes() const {
    ByteWriter w;
    WriteTo(w);
    return w.Take();
}

// Makes one variable with one element for each parameter type, numbered upwards without gaps.
// Types {kNumber, kString} with firstVariableId 10 give variable 10 with one number, variable 11
// with one string, and parameterCount 2. The body keeps its defaults, so it has no code, and the
// parameter scope is present even for an empty type list.
ScriptFunctionRecord ScriptFunctionRecord::Builtin(std::int32_t id, const std::vector<std::int32_t>& parameterTypes,
                                                   std::int32_t firstVariableId) {
    ScriptFunctionRecord f;
    f.id = id;
    f.parameterCount = static_cast<std::int32_t>(parameterTypes.size());
    ScriptScopeRecord scope;
    std::int32_t variableId = firstVariableId;
    for (std::int32_t type : parameterTypes) {
        ScriptVariableRecord v;
        v.id = variableId++;
        v.type = type;
        switch (type) {
            case script::kLogical: v.logicals = {0}; break;
            case script::kString: v.strings = {""}; break;
            case script::kPoint: v.points = {{0, 0}}; break;
            case script::kRect: v.rects = {{0, 0, 0, 0}}; break;
            case script::kReal: v.reals = {0.0}; break;
            // An object element needs an entry in all three lists; -1 for panel and page stands
            // for the context's own.
            case script::kObject:
                v.objectIds = {-1};
                v.objectPanels = {-1};
                v.objectPages = {-1};
                break;
            // Takes kNumber and any type without a case of its own.
            default: v.numbers = {0}; break;
        }
        scope.variables.push_back(std::move(v));
    }
    f.parameters = std::move(scope);
    return f;
}

// The parameter scope comes before the body, which can carry a scope of its own inside the
// procedure.
void ScriptFunctionRecord::WriteTo(ByteWriter& w) const {
    w.I32(id).I32(reserved).I32(parameterCount);
    WriteScopeBlock(w, parameters);
    body.WriteTo(w);
}

// The procedure is turned into bytes here, so later changes to `body` do not reach the action;
// finish its code and lists first.
ActionRecord CommandAction(const ScriptProcedureRecord& body) {
    return ActionRecord{keyword::Command, body.Bytes()};
}

}  // namespace titlewriter
