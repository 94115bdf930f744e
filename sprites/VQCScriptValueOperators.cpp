// The operators of script values: the operand check, the rules of each left type and the two
// unary operators. Arithmetic on numbers wraps at 32 bits.
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "foundation/VQCErrors.h"
#include "foundation/VQMessageIds.h"
#include "sprites/VQCScriptValue.h"
#include "sprites/VQCScriptVariable.h"

namespace {

// The longest text a title's data can hold (a 16-bit length).
constexpr std::size_t kMaxScriptText = 32767;

// Keeps the low 32 bits. Callers compute in 64 bits first, because signed 32-bit overflow is
// undefined: 2147483647 + 1 becomes 2147483648 and wraps to -2147483648.
std::int32_t Wrap(std::int64_t v) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(v)); }

// A divisor of 0 counts as 1, so 7 / 0 gives 7. The smallest number divided by -1 does not fit in
// 32 bits and would trap on some processors; it is returned unchanged, which is also its wrapped
// result.
std::int32_t Divide(std::int32_t l, std::int32_t r) {
    if (r == 0) r = 1;
    if (l == std::numeric_limits<std::int32_t>::min() && r == -1) return l;
    return l / r;
}

// A divisor of 0 counts as 1, which leaves a remainder of 0. The answer for -1 is 0 for any left
// side and is given directly, since the smallest number % -1 is undefined. The sign follows the
// left operand: -7 % 3 is -1.
std::int32_t Modulo(std::int32_t l, std::int32_t r) {
    if (r == 0) r = 1;
    if (r == -1) return 0;
    return l % r;
}

// Borrows the text without copying it, so the string has to outlive the view. A string without a
// block gives an empty view.
std::string_view View(const VQCStringBase& s) {
    return s.GetText() != nullptr ? std::string_view(s.GetText(), static_cast<std::size_t>(s.GetLength()))
                                  : std::string_view();
}

// Clears `known` when the code is not a comparison; the 0 returned then means nothing, and the
// caller goes on to its arithmetic codes.
template <class T>
std::int16_t Compare(std::int32_t code, T l, T r, bool& known) {
    known = true;
    switch (code) {
        case kOpEqual: return l == r ? 1 : 0;
        case kOpLess: return l < r ? 1 : 0;
        case kOpGreater: return l > r ? 1 : 0;
        case kOpNotEqual: return l != r ? 1 : 0;
        case kOpLessEqual: return l <= r ? 1 : 0;
        case kOpGreaterEqual: return l >= r ? 1 : 0;
        default: known = false; return 0;
    }
}

// Relies on the six comparison codes being consecutive, from kOpEqual to kOpGreaterEqual. It
// decides whether ApplyOperator stores `truth` or a typed result, so a new operator that yields a
// logical must be listed here as well.
bool GivesLogical(std::int32_t code) {
    return (code >= kOpEqual && code <= kOpGreaterEqual) || code == kOpOr || code == kOpAnd ||
           code == kOpContains || code == kOpInside;
}

// Real counts as number for the operand check only.
std::int32_t CheckType(std::int32_t type) { return type == kScriptReal ? kScriptNumber : type; }

// VQCRect::Offset moves a rectangle in place; working on a copy leaves the operand as it was.
VQCRect Offset(const VQCRect& r, int dx, int dy) {
    VQCRect out = r;
    out.Offset(dx, dy);
    return out;
}

}  // namespace

namespace {

// The operand check on the two types that GetType gave.
bool OperandsPass(std::int32_t leftType, std::int32_t rightType, std::int32_t code) {
    const std::int32_t l = CheckType(leftType);
    const std::int32_t r = CheckType(rightType);
    // Equal types pass for any code, and a number also matches a real here. Whether the operator
    // exists for that type is settled later, in the type's own branch of ApplyOperator.
    if (l == r) return true;
    // The mixed pairs depend on the order: a number may take a logical on its right, but a logical
    // may not take a number.
    if (l == kScriptNumber && r == kScriptLogical) return true;
    const bool additive = code == kOpAdd || code == kOpSubtract || code == kOpContains;
    if (l == kScriptRect && (r == kScriptPoint || r == kScriptNumber) && additive) return true;
    if (l == kScriptPoint && r == kScriptRect && code == kOpInside) return true;
    return l == kScriptPoint && r == kScriptNumber && additive;
}

}  // namespace

// Runs the same test as ApplyOperator, but computes nothing and reports no error, so a caller can
// ask beforehand.
std::int16_t VQCScriptValue::CheckOperands(VQCScriptValue& right, std::int32_t code, VQCEventObject* context) {
    return OperandsPass(GetType(context), right.GetType(context), code) ? 1 : 0;
}

// The type of the left operand picks the branch. Each branch reads both operands and puts its
// result in `truth` or in the field of the result type; the kind and type are set at the end, so a
// refusal that answers 0 leaves both as they were.
std::int16_t VQCScriptValue::ApplyOperator(VQCScriptValue& right, std::int32_t code, VQCEventObject* context) {
    const std::int32_t leftType = GetType(context);
    const std::int32_t rightType = right.GetType(context);
    if (!OperandsPass(leftType, rightType, code)) return 0;
    bool known = true;
    std::int16_t truth = 0;
    std::int32_t resultType = leftType;

    // Whole-number arithmetic applies as long as the right side is not a real: 5 / 2 gives 2 here,
    // while 5 / 2.0 goes to the next branch and gives 2.5.
    if (leftType == kScriptNumber && rightType != kScriptReal) {
        const std::int32_t l = GetNumber(context);
        const std::int32_t r = rightType == kScriptLogical ? right.IsTrue(context) : right.GetNumber(context);
        truth = Compare(code, l, r, known);
        if (!known) {
            known = true;
            switch (code) {
                case kOpAdd: m_Number = Wrap(static_cast<std::int64_t>(l) + r); break;
                case kOpSubtract: m_Number = Wrap(static_cast<std::int64_t>(l) - r); break;
                case kOpMultiply: m_Number = Wrap(static_cast<std::int64_t>(l) * r); break;
                case kOpDivide: m_Number = Divide(l, r); break;
                case kOpModulo: m_Number = Modulo(l, r); break;
                default: OhNoItsAnError(kMsgScriptBadOperand, "numbers", code); return 0;
            }
        }
    } else if (leftType == kScriptNumber || leftType == kScriptReal) {
        const double l = GetReal(context);
        // GetReal would read the unrelated real field of an immediate logical, so its truth is
        // mapped to 1.0 or 0.0 instead.
        const double r = rightType == kScriptLogical ? (right.IsTrue(context) != 0 ? 1.0 : 0.0) : right.GetReal(context);
        truth = Compare(code, l, r, known);
        if (!known) {
            known = true;
            switch (code) {
                case kOpAdd: m_Real = l + r; break;
                case kOpSubtract: m_Real = l - r; break;
                case kOpMultiply: m_Real = l * r; break;
                // As with whole numbers, a zero divisor counts as 1, so the result does not become
                // infinite through it.
                case kOpDivide: m_Real = l / (r == 0.0 ? 1.0 : r); break;
                default: OhNoItsAnError(kMsgScriptBadOperand, "reals", code); return 0;
            }
        }
        // The left side may have been a number. For 5 + 0.5 the sum 5.5 lies in m_Real, and
        // keeping the left type would make later reads take m_Number.
        resultType = kScriptReal;
    } else if (leftType == kScriptLogical) {
        const std::int16_t l = GetLogical(context);
        const std::int16_t r = right.GetLogical(context);
        switch (code) {
            case kOpEqual: truth = l == r ? 1 : 0; break;
            case kOpNotEqual: truth = l != r ? 1 : 0; break;
            case kOpOr: truth = l != 0 || r != 0 ? 1 : 0; break;
            case kOpAnd: truth = l != 0 && r != 0 ? 1 : 0; break;
            default: OhNoItsAnError(kMsgScriptBadOperand, "logical", code); return 0;
        }
    } else if (leftType == kScriptString) {
        const VQCStringObj l = GetString(context);
        const VQCStringObj r = right.GetString(context);
        switch (code) {
            case kOpEqual: truth = l == r ? 1 : 0; break;
            case kOpNotEqual: truth = l != r ? 1 : 0; break;
            case kOpAdd: {
                // A text longer than the data's own texts can be is refused, so that a script
                // cannot grow one without bound.
                if (View(l).size() + View(r).size() > kMaxScriptText) return 0;
                // Both operands were copied out above, so building the result cannot disturb the
                // text being read.
                std::string joined(View(l));
                joined += View(r);
                m_String = joined.c_str();
                break;
            }
            // Subtraction does not alter a string: the result is the left text.
            case kOpSubtract: m_String = l; break;
            // An empty left text contains nothing, not even an empty right one, while a non-empty
            // left text does contain the empty text. The match is exact, byte for byte.
            case kOpContains: truth = !View(l).empty() && View(l).find(View(r)) != std::string_view::npos ? 1 : 0; break;
            default: OhNoItsAnError(kMsgScriptBadOperand, "strings", code); return 0;
        }
    } else if (leftType == kScriptPoint) {
        const VQCPoint l = GetPoint(context);
        m_Point = l;
        switch (code) {
            case kOpEqual:
            case kOpNotEqual: {
                const VQCPoint r = right.GetPoint(context);
                // One expression serves both codes: for kOpNotEqual the right-hand side is false,
                // so two different points give false == false, which is 1.
                truth = (l == r) == (code == kOpEqual) ? 1 : 0;
                break;
            }
            case kOpAdd:
            case kOpSubtract: {
                const int sign = code == kOpAdd ? 1 : -1;
                if (rightType == kScriptPoint) {
                    const VQCPoint r = right.GetPoint(context);
                    m_Point = VQCPoint(l.x + sign * r.x, l.y + sign * r.y);
                } else {
                    // A plain number moves both coordinates: (10, 20) - 3 gives (7, 17). The sum
                    // is taken in 64 bits and then wrapped.
                    const std::int32_t n = right.GetNumber(context);
                    m_Point = VQCPoint(static_cast<int>(Wrap(l.x + static_cast<std::int64_t>(sign) * n)),
                                       static_cast<int>(Wrap(l.y + static_cast<std::int64_t>(sign) * n)));
                }
                break;
            }
            case kOpContains:
                if (rightType != kScriptPoint) {
                    // The point as a range from x to y.
                    const std::int32_t n = right.GetNumber(context);
                    // The point (3, 8) contains 5 but not 9, and both ends count. When x is
                    // greater than y, no number is contained.
                    truth = l.x <= n && n <= l.y ? 1 : 0;
                }
                break;
            case kOpInside: truth = right.GetRect(context).Contains(l); break;
            default: OhNoItsAnError(kMsgScriptBadOperand, "points", code); return 0;
        }
    } else if (leftType == kScriptRect) {
        const VQCRect l = GetRect(context);
        // Stored up front because adding or subtracting another rectangle passes the operand check
        // but matches neither case below; the result is then the left rectangle.
        m_Rect = l;
        switch (code) {
            case kOpEqual:
            case kOpNotEqual: truth = (l == right.GetRect(context)) == (code == kOpEqual) ? 1 : 0; break;
            case kOpAdd:
            case kOpSubtract: {
                const int sign = code == kOpAdd ? 1 : -1;
                if (rightType == kScriptPoint) {
                    const VQCPoint r = right.GetPoint(context);
                    m_Rect = Offset(l, sign * r.x, sign * r.y);
                } else if (rightType == kScriptNumber || rightType == kScriptReal) {
                    // Edges are kept in 16 bits, so the offset is taken in 16 bits too.
                    const std::int32_t n = right.GetNumber(context);
                    // Keeps the low 16 bits of the signed offset: adding 70000 moves the rectangle
                    // by 4464, since 70000 - 65536 = 4464.
                    const auto d = static_cast<std::int16_t>(Wrap(static_cast<std::int64_t>(sign) * n));
                    m_Rect = Offset(l, d, d);
                }
                break;
            }
            case kOpContains:
                truth = rightType == kScriptPoint ? l.Contains(right.GetPoint(context)) : l.Contains(right.GetRect(context));
                break;
            case kOpInside: truth = l.Intersects(right.GetRect(context)); break;
            default: OhNoItsAnError(kMsgScriptBadOperand, "rects", code); return 0;
        }
    } else if (leftType == kScriptObject) {
        truth = 0;
        if (code == kOpEqual || code == kOpNotEqual) {
            // Without an object-reference variable on the left there is nothing to compare.
            VQCScriptVariable* variable = FindVariable(context);
            if (variable != nullptr && variable->GetType() == kScriptObject) {
                std::int32_t id = -1;
                std::int32_t panelId = -1;
                std::int32_t pageRef = -1;
                right.GetObjectRef(id, panelId, pageRef);
                // The id alone decides; the panel and page that GetObjectRef also fills in are not
                // compared.
                const bool same = variable->GetObjectId(m_Subscripts) == id;
                truth = same == (code == kOpEqual) ? 1 : 0;
            }
        }
    } else {
        OhNoItsAnError(kMsgScriptNoType);
        return 0;
    }

    // Comes after all the reads, because the getters choose their source by m_Kind. From here on
    // the value no longer refers to a variable or object.
    m_Kind = kValueImmediate;
    if (GivesLogical(code)) {
        m_Type = kScriptLogical;
        m_Logical = truth;
    } else {
        m_Type = resultType;
    }
    return 1;
}

std::int16_t VQCScriptValue::ApplyUnary(VQCEventObject* context, std::int32_t code) {
    // Logical negation works on any type through IsTrue. The truth is taken first, since the
    // assignments after it overwrite the type and kind that IsTrue reads. Any other code falls
    // through to the sign change below.
    if (code == kOpNot) {
        const std::int16_t truth = IsTrue(context);
        m_Logical = truth != 0 ? 0 : 1;
        m_Type = kScriptLogical;
        m_Kind = kValueImmediate;
        return 1;
    }
    switch (m_Type) {
        // Negated in 64 bits and wrapped, so -2147483648 stays -2147483648 without a signed
        // overflow.
        case kScriptNumber: m_Number = Wrap(-static_cast<std::int64_t>(GetNumber(context))); break;
        // A logical has no sign, so here too it is inverted.
        case kScriptLogical: m_Logical = GetLogical(context) != 0 ? 0 : 1; break;
        case kScriptPoint: {
            const VQCPoint p = GetPoint(context);
            m_Point = VQCPoint(-p.x, -p.y);
            break;
        }
        case kScriptRect: {
            const VQCRect r = GetRect(context);
            m_Rect = VQCRect(-r.left, -r.top, -r.right, -r.bottom);
            break;
        }
        case kScriptReal: m_Real = -GetReal(context); break;
        case kScriptString:
            // Reported, and the evaluation goes on with the string.
            m_String = GetString(context);
            OhNoItsAnError(kMsgScriptBadOperand, "NOT strings", 0);
            break;
        // Answers 1 after the report and returns early, so the value keeps its kind and contents.
        default: OhNoItsAnError(kMsgScriptBadOperand, "NOT strings", 0); return 1;
    }
    m_Kind = kValueImmediate;
    return 1;
}
