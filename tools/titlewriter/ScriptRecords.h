// The records of compiled scripts: values, variables, expressions, conditions, assignments,
// procedures, functions and scopes, written in the order the script system reads them, and the
// Command action whose record is one procedure.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/titlewriter/ActionRecord.h"
#include "tools/titlewriter/ByteWriter.h"

namespace titlewriter {

namespace script {
// Value and variable types.
constexpr std::int32_t kNumber = 1, kLogical = 2, kString = 3, kPoint = 4, kRect = 5, kObject = 6, kReal = 7;
// Value kinds.
constexpr std::int32_t kUnresolved = 0, kVariable = 1, kImmediate = 2, kDisplayObject = 3;
// Expression codes.
constexpr std::int32_t kEqual = 1, kLess = 2, kGreater = 3, kNotEqual = 4, kLessEqual = 5, kGreaterEqual = 6,
                       kAdd = 7, kSubtract = 8, kOr = 9, kMultiply = 10, kDivide = 11, kModulo = 12, kAnd = 13,
                       kNot = 14, kNegate = 15, kContains = 16, kInside = 17, kPush = 18, kCall = 23,
                       kSubscript = 25;
// Statement codes.
constexpr std::int32_t kIf = 2, kJump = 3, kAssign = 4, kEnd = 5, kAction = 6, kExpression = 7, kReturn = 8,
                       kLoop = 9, kBreak = 10, kLoopJump = 11;
// Condition kinds.
constexpr std::uint16_t kTruth = 1, kSuccess = 2;
// Built-in codes.
constexpr std::int32_t kRandom = 1, kShuffle = 2, kMakePoint = 3, kMakeRect = 4, kPointInObject = 5,
                       kReadIniNumber = 6, kReadIniText = 7, kWriteIniNumber = 8, kWriteIniText = 9,
                       kNumberToText = 10;
}  // namespace script

// One operand: every record carries all twelve items whatever its type.
struct ScriptValueRecord {
    std::int32_t pageFilter = -1;
    std::int32_t panelFilter = -1;
    std::int32_t id = -1;
    std::int32_t kind = script::kImmediate;
    std::int32_t type = 0;
    std::int32_t propertyId = 0;
    std::int16_t logical = 0;
    std::int32_t number = 0;
    std::array<std::int16_t, 2> point{};
    std::array<std::int16_t, 4> rect{};  // left, top, right, bottom
    std::string text;
    double real = 0.0;

    static ScriptValueRecord Number(std::int32_t n);
    static ScriptValueRecord Logical(bool b);
    static ScriptValueRecord String(std::string s);
    static ScriptValueRecord Point(std::int16_t x, std::int16_t y);
    static ScriptValueRecord Rect(std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b);
    static ScriptValueRecord Real(double d);
    // A reference left for the loader to resolve (a variable when one is visible, else a
    // display object); `part` is a part or property id.
    static ScriptValueRecord Name(std::int32_t id, std::int32_t part = 0);
    // A variable of `type` as the compiler names it when it knows the variable (a parameter or
    // a variable of a procedure's own scope, which are not visible at load).
    static ScriptValueRecord Variable(std::int32_t id, std::int32_t type, std::int32_t part = 0);
    // A display object (id -1: the context object) or one of its properties, of `type`.
    static ScriptValueRecord Object(std::int32_t id, std::int32_t propertyId = 0, std::int32_t type = script::kObject);

    void WriteTo(ByteWriter& w) const;
};

// A variable and its initial elements; only the array of its type should hold them.
struct ScriptVariableRecord {
    std::int32_t id = 0;
    std::int32_t type = script::kNumber;
    std::vector<std::int32_t> dimensions;
    std::vector<std::int16_t> logicals;
    std::vector<std::int32_t> numbers;
    std::vector<std::array<std::int16_t, 2>> points;
    std::vector<std::array<std::int16_t, 4>> rects;
    std::vector<std::string> strings;
    std::vector<double> reals;
    std::vector<std::int32_t> objectIds;
    std::vector<std::int32_t> objectPanels;
    std::vector<std::int32_t> objectPages;

    static ScriptVariableRecord Number(std::int32_t id, std::int32_t value);
    static ScriptVariableRecord Logical(std::int32_t id, bool value);
    static ScriptVariableRecord String(std::int32_t id, std::string value);
    static ScriptVariableRecord Point(std::int32_t id, std::int16_t x, std::int16_t y);
    static ScriptVariableRecord Rect(std::int32_t id, std::int16_t l, std::int16_t t, std::int16_t r, std::int16_t b);
    static ScriptVariableRecord Real(std::int32_t id, double value);
    // An object reference to the object `objectId` (panel and page -1: the context's own).
    static ScriptVariableRecord Object(std::int32_t id, std::int32_t objectId, std::int32_t panel = -1,
                                       std::int32_t page = -1);
    // A number array of the given dimensions, all elements 0.
    static ScriptVariableRecord NumberArray(std::int32_t id, std::vector<std::int32_t> dimensions);

    void WriteTo(ByteWriter& w) const;
};

// Code words in reverse Polish order, built with the helpers from left to right.
struct ScriptExpressionRecord {
    std::vector<std::int32_t> code;
    std::vector<ScriptValueRecord> operands;
    std::vector<std::int32_t> functionIds;

    ScriptExpressionRecord& Push(ScriptValueRecord v);
    ScriptExpressionRecord& Op(std::int32_t opCode);
    ScriptExpressionRecord& Call(std::int32_t functionId);
    // Applies the value on top as the next subscript of the reference below it.
    ScriptExpressionRecord& Subscript();

    void WriteTo(ByteWriter& w) const;
};

struct ScriptConditionRecord {
    std::uint16_t kind = script::kTruth;
    ScriptExpressionRecord expression;

    void WriteTo(ByteWriter& w) const;
};

struct ScriptAssignmentRecord {
    ScriptExpressionRecord target;
    ScriptExpressionRecord value;

    void WriteTo(ByteWriter& w) const;
};

struct ScriptFunctionRecord;

struct ScriptScopeRecord {
    std::vector<ScriptVariableRecord> variables;
    std::vector<ScriptFunctionRecord> functions;

    void WriteTo(ByteWriter& w) const;
};

// The scope block of an event object: a present flag, then the scope.
void WriteScopeBlock(ByteWriter& w, const std::optional<ScriptScopeRecord>& scope);

struct ScriptProcedureRecord {
    std::int32_t eventKind = 0;
    std::string name;
    std::array<std::int16_t, 4> region{};
    std::int32_t parameter = 0;
    std::int32_t flags = 0;
    std::vector<std::int32_t> code;
    std::vector<ScriptConditionRecord> conditions;
    std::vector<ScriptAssignmentRecord> assignments;
    std::vector<ScriptExpressionRecord> statements;
    std::optional<ScriptScopeRecord> scope;
    std::vector<ActionRecord> actions;

    void WriteTo(ByteWriter& w) const;
    std::vector<std::uint8_t> Bytes() const;
};

struct ScriptFunctionRecord {
    std::int32_t id = 0;
    std::int32_t reserved = 0;
    std::int32_t parameterCount = 0;
    std::optional<ScriptScopeRecord> parameters;
    ScriptProcedureRecord body;

    // A built-in: parameter variables of the given types (ids from `firstVariableId` on) and no
    // code.
    static ScriptFunctionRecord Builtin(std::int32_t id, const std::vector<std::int32_t>& parameterTypes,
                                        std::int32_t firstVariableId = 0);

    void WriteTo(ByteWriter& w) const;
};

// The Command action: its record is the procedure.
ActionRecord CommandAction(const ScriptProcedureRecord& body);

}  // namespace titlewriter
