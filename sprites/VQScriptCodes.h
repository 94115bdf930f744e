// The numbers of the compiled script data: value types and kinds, the parts of points and
// rectangles, the display-object properties that take points and rectangles, the operator
// codes of expressions and the statement codes of procedures.
#pragma once

#include <cstdint>

// Value and variable types.
constexpr std::int32_t kScriptNoType = 0;
constexpr std::int32_t kScriptNumber = 1;
constexpr std::int32_t kScriptLogical = 2;
constexpr std::int32_t kScriptString = 3;
constexpr std::int32_t kScriptPoint = 4;
constexpr std::int32_t kScriptRect = 5;
constexpr std::int32_t kScriptObject = 6;
constexpr std::int32_t kScriptReal = 7;

// Value kinds.
constexpr std::int32_t kValueUnresolved = 0;
constexpr std::int32_t kValueVariable = 1;
constexpr std::int32_t kValueImmediate = 2;
constexpr std::int32_t kValueObject = 3;

// Parts of a point or rectangle element (the property ids of the same names); 0 is the whole.
constexpr std::int32_t kPartWhole = 0;
constexpr std::int32_t kPartLeft = 1;
constexpr std::int32_t kPartTop = 2;
constexpr std::int32_t kPartWidth = 3;
constexpr std::int32_t kPartHeight = 4;
constexpr std::int32_t kPartRight = 43;
constexpr std::int32_t kPartBottom = 101;

// Display-object properties whose values are points or rectangles.
constexpr std::int32_t kPropertyPosition = 57;
constexpr std::int32_t kPropertyLoadFrames = 58;
constexpr std::int32_t kPropertyBoundary = 62;
constexpr std::int32_t kPropertyClipTo = 63;
constexpr std::int32_t kPropertyLoadFrameRange = 96;
constexpr std::int32_t kPropertyUnloadFrameRange = 97;
constexpr std::int32_t kPropertyStartPosition = 98;
constexpr std::int32_t kPropertyHotPoint = 105;

// Expression codes.
constexpr std::int32_t kOpEqual = 1;
constexpr std::int32_t kOpLess = 2;
constexpr std::int32_t kOpGreater = 3;
constexpr std::int32_t kOpNotEqual = 4;
constexpr std::int32_t kOpLessEqual = 5;
constexpr std::int32_t kOpGreaterEqual = 6;
constexpr std::int32_t kOpAdd = 7;
constexpr std::int32_t kOpSubtract = 8;
constexpr std::int32_t kOpOr = 9;
constexpr std::int32_t kOpMultiply = 10;
constexpr std::int32_t kOpDivide = 11;
constexpr std::int32_t kOpModulo = 12;
constexpr std::int32_t kOpAnd = 13;
constexpr std::int32_t kOpNot = 14;
constexpr std::int32_t kOpNegate = 15;
constexpr std::int32_t kOpContains = 16;
constexpr std::int32_t kOpInside = 17;
constexpr std::int32_t kOpPushOperand = 18;
constexpr std::int32_t kOpCallFunction = 23;
constexpr std::int32_t kOpSubscript = 25;

// Statement codes.
constexpr std::int32_t kStatementIf = 2;
constexpr std::int32_t kStatementJump = 3;
constexpr std::int32_t kStatementAssign = 4;
constexpr std::int32_t kStatementEnd = 5;
constexpr std::int32_t kStatementAction = 6;
constexpr std::int32_t kStatementExpression = 7;
constexpr std::int32_t kStatementReturn = 8;
constexpr std::int32_t kStatementLoop = 9;
constexpr std::int32_t kStatementBreak = 10;
constexpr std::int32_t kStatementLoopJump = 11;

// Condition kinds.
constexpr std::int16_t kConditionTruth = 1;
constexpr std::int16_t kConditionSuccess = 2;
