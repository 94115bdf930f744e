/*
 * Carries out a script assignment by evaluating two expressions and storing one result where the
 * other points. Execute takes the value first, then the target as a reference, checks that their
 * types agree, and branches on what the target is: an object's property or a variable. A variable
 * that holds an object either receives a new reference or passes the value on to a property of
 * that object. SetObjectProperty does the property writes for both routes.
 */
#include "sprites/VQCScriptAssignment.h"

#include <memory>
#include <new>

#include "engine/VQCEventObject.h"
#include "sprites/VQCScriptVariable.h"
#include "sprites/VQScriptCodes.h"
#include "sprites/VQScriptObjects.h"

std::int16_t VQCScriptAssignment::Load(VQCInStream& s) {
    if (m_Target.Load(s) == 0) return 0;
    return m_Value.Load(s);
}

std::int16_t VQCScriptAssignment::Assign(const VQCScriptAssignment& other) {
    // The value is copied only if the target was, so a failure can leave this assignment partly
    // changed.
    return m_Target.Assign(other.m_Target) != 0 && m_Value.Assign(other.m_Value) != 0 ? 1 : 0;
}

std::int16_t VQCScriptAssignment::Execute(VQCEventObject* context) {
    std::int16_t done = 0;
    std::unique_ptr<VQCScriptValue> evaluated = m_Value.EvaluateAndPop(context, 1, done);
    if (done == 0) return 0;
    // The 0 asks for the target itself rather than its value, since its kind, id and subscripts
    // are needed below. Both results are owned here until the return, which keeps `at` valid.
    std::unique_ptr<VQCScriptValue> reference = m_Target.EvaluateAndPop(context, 0, done);
    // An evaluation that leaves nothing gives a value of no type.
    if (!evaluated) evaluated.reset(new (std::nothrow) VQCScriptValue);
    if (!reference) reference.reset(new (std::nothrow) VQCScriptValue);
    if (!evaluated || !reference) return 0;
    VQCScriptValue& value = *evaluated;
    VQCScriptValue& target = *reference;

    const std::int32_t targetType = target.GetType(context);
    const std::int32_t valueType = value.GetType(context);
    const bool numeric = (targetType == kScriptNumber && valueType == kScriptReal) ||
                         (targetType == kScriptReal && valueType == kScriptNumber);
    // A logical target takes a value of any type, and numbers and reals convert into each other.
    // Everything else must match: a number assigned to a string target ends here with 0.
    if (targetType != kScriptLogical && targetType != valueType && !numeric) return 0;

    const VQCLongArray& at = target.GetSubscripts();
    if (target.GetKind() == kValueObject) {
        VQCEventObject* object = target.FindObject(context);
        if (object == nullptr) return 0;
        return SetObjectProperty(object, target.GetPropertyId(), value, targetType, context);
    }
    if (target.GetKind() != kValueVariable) return 1;

    // A variable that has gone since the target was compiled takes nothing.
    VQCScriptVariable* variable = target.FindVariable(context);
    if (variable == nullptr) return 0;
    // An object variable has three cases: an object value is stored as a reference, a variable of
    // type object has its reference copied, and any other value goes to a property of the object
    // the variable refers to.
    if (variable->GetType() == kScriptObject) {
        if (value.GetTypeField() == kScriptObject && value.GetKind() == kValueObject) {
            variable->SetObjectRef(value.GetId(), value.GetPanelFilter(), value.GetPageFilter(), at);
            return 1;
        }
        if (value.GetTypeField() == kScriptObject && value.GetKind() == kValueVariable) {
            VQCScriptVariable* source = value.FindVariable(context);
            if (source == nullptr) return 0;
            std::int32_t id = -1;
            std::int32_t panelId = -1;
            std::int32_t pageRef = -1;
            // The value's own subscripts pick the source element, while `at` picks the element
            // written to.
            source->GetObjectRef(id, panelId, pageRef, value.GetSubscripts());
            variable->SetObjectRef(id, panelId, pageRef, at);
            return 1;
        }
        VQCEventObject* object = variable->GetObject(context, at);
        if (object == nullptr) return 0;
        return SetObjectProperty(object, target.GetPropertyId(), value, targetType, context);
    }
    switch (targetType) {
        // The property id goes along so that a number can be stored into one part of a variable as
        // well as into a whole element.
        case kScriptNumber: variable->SetNumberPart(value.GetNumber(context), at, target.GetPropertyId()); break;
        case kScriptLogical: variable->SetLogical(value.IsTrue(context), at); break;
        case kScriptString: variable->SetString(value.GetString(context), at); break;
        case kScriptPoint: variable->SetPoint(value.GetPoint(context), at); break;
        case kScriptRect: variable->SetRect(value.GetRect(context), at); break;
        case kScriptReal: variable->SetReal(value.GetReal(context), at); break;
        default: break;
    }
    return 1;
}

// The value is converted to `type`, the target's type, and not stored in its own. Numbers,
// logicals and strings answer 1 once passed on; points and rectangles answer what their helper
// reports. A type without a case sets nothing and still answers 1.
std::int16_t VQCScriptAssignment::SetObjectProperty(VQCEventObject* object, std::int32_t propertyId,
                                                    VQCScriptValue& value, std::int32_t type,
                                                    VQCEventObject* context) {
    if (object == nullptr) return 0;
    switch (type) {
        case kScriptNumber: object->SetIntProperty(propertyId, value.GetNumber(context)); return 1;
        case kScriptLogical: object->SetBoolProperty(propertyId, value.IsTrue(context)); return 1;
        case kScriptString: object->SetStringProperty(propertyId, value.GetString(context)); return 1;
        // Points and rectangles are properties of sprites only.
        case kScriptPoint: return VQScriptSetObjectPoint(object, propertyId, value.GetPoint(context));
        case kScriptRect: return VQScriptSetObjectRect(object, propertyId, value.GetRect(context));
        default: return 1;
    }
}
