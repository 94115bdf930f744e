// The body of an ASSIGN statement: the value of one expression stored into the variable
// element, variable part or display-object property that a second expression names.
#pragma once

#include <cstdint>

#include "foundation/VQCObject.h"
#include "sprites/VQCScriptExpression.h"
#include "sprites/VQCScriptItemList.h"

class VQCEventObject;
class VQCInStream;

class VQCScriptAssignment : public VQCObject {
public:
    // The target expression, then the value expression.
    std::int16_t Load(VQCInStream& stream);
    std::int16_t Assign(const VQCScriptAssignment& other);
    // 1 stored (or nothing to store to), 0 not done.
    std::int16_t Execute(VQCEventObject* context);
    // Sets one property of a display object from a value of the given type; 1 done.
    static std::int16_t SetObjectProperty(VQCEventObject* object, std::int32_t propertyId, VQCScriptValue& value,
                                          std::int32_t type, VQCEventObject* context);

    VQCScriptExpression& GetTarget() { return m_Target; }
    VQCScriptExpression& GetValue() { return m_Value; }

private:
    VQCScriptExpression m_Target;
    VQCScriptExpression m_Value;
};

// The smallest record: two expressions of three empty counts each.
using VQCScriptAssignmentList = VQCScriptItemList<VQCScriptAssignment, 24>;
