// A script value: an operand of compiled expressions and the unit of evaluation. It is an
// immediate typed literal, a reference to an element (or a part of one) of a script variable,
// or a reference to a display object or one of its properties. Values on the one evaluation
// stack (GetScriptStack) are what operators combine, conditions test and functions return.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "foundation/VQCPoint.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "foundation/VQCValueArrays.h"
#include "sprites/VQScriptCodes.h"

class VQCEventObject;
class VQCInStream;
class VQCScriptVariable;

class VQCScriptValue : public VQCBase {
public:
    VQCScriptValue() = default;
    VQCScriptValue(const VQCScriptValue& other);
    VQCScriptValue& operator=(const VQCScriptValue& other);
    ~VQCScriptValue() override = default;

    // Values come and go at every step of an evaluation: freed ones are kept for reuse.
    static void* operator new(std::size_t size);
    static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, std::size_t size) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;

    // Reads the twelve items of the record. An unresolved reference is resolved now against
    // the scopes in the scope list: a variable when one is found, else a display object.
    // Always answers 1; the stream's state tells whether the bytes were there.
    std::int16_t Load(VQCInStream& stream);

    // Reads by kind; every read resolves references against the context object. A missing
    // variable or object reads the zero value of the type.
    std::int32_t GetNumber(VQCEventObject* context);
    std::int16_t GetLogical(VQCEventObject* context);
    double GetReal(VQCEventObject* context);
    VQCStringObj GetString(VQCEventObject* context);
    VQCPoint GetPoint(VQCEventObject* context);
    VQCRect GetRect(VQCEventObject* context);

    VQCScriptVariable* FindVariable(VQCEventObject* context);
    VQCEventObject* FindPage(VQCEventObject* context);
    VQCEventObject* FindPanel(VQCEventObject* context);
    VQCEventObject* FindObject(VQCEventObject* context);
    void GetObjectRef(std::int32_t& id, std::int32_t& panelId, std::int32_t& pageRef);
    // The type that operators and assignments check; 0 for a property that cannot be described.
    std::int32_t GetType(VQCEventObject* context);
    std::int16_t IsTrue(VQCEventObject* context);
    // Turns a reference into an immediate, in place.
    void Resolve(VQCEventObject* context);
    // Appends the number of `subscript` to a variable reference's subscripts; 0 for any other.
    std::int16_t AddSubscript(VQCScriptValue& subscript, VQCEventObject* context);

    // Operators, carried out by the left (or only) operand, which becomes the result; 1 done.
    std::int16_t ApplyOperator(VQCScriptValue& right, std::int32_t code, VQCEventObject* context);
    std::int16_t ApplyUnary(VQCEventObject* context, std::int32_t code);
    std::int16_t CheckOperands(VQCScriptValue& right, std::int32_t code, VQCEventObject* context);

    // Immediate setters.
    void SetNumber(std::int32_t value);
    void SetLogical(std::int16_t value);
    void SetString(const VQCStringBase& value);
    void SetPoint(const VQCPoint& value);
    void SetRect(const VQCRect& value);
    void SetReal(double value);

    std::int16_t HasId() const { return m_Id != -1 ? 1 : 0; }
    std::int16_t HasPanelFilter() const { return m_PanelFilter != -1 ? 1 : 0; }
    std::int16_t HasPageFilter() const { return m_PageFilter != -1 ? 1 : 0; }

    std::int32_t GetKind() const { return m_Kind; }
    std::int32_t GetTypeField() const { return m_Type; }
    std::int32_t GetId() const { return m_Id; }
    std::int32_t GetPanelFilter() const { return m_PanelFilter; }
    std::int32_t GetPageFilter() const { return m_PageFilter; }
    std::int32_t GetPropertyId() const { return m_PropertyId; }
    const VQCLongArray& GetSubscripts() const { return m_Subscripts; }
    // A reference as the record gives it, for values built by code rather than read.
    void SetReference(std::int32_t kind, std::int32_t type, std::int32_t id, std::int32_t propertyId = 0);
    void SetFilters(std::int32_t panelFilter, std::int32_t pageFilter);

private:
    enum class Source { Immediate, Variable, Object, Missing };
    // Where a read goes: the immediate fields, the variable element, or the display object
    // (a kind-3 value's object, or the one an object-reference element names; null when
    // there is none).
    Source Locate(VQCEventObject* context, VQCScriptVariable*& variable, VQCEventObject*& object);
    void Forget() { m_CachedVariable = nullptr; }

    std::int32_t m_PageFilter = -1;
    std::int32_t m_PanelFilter = -1;
    std::int32_t m_Id = -1;
    std::int32_t m_Kind = kValueUnresolved;
    std::int32_t m_Type = 0;
    std::int32_t m_PropertyId = 0;
    std::int16_t m_Logical = 0;
    std::int32_t m_Number = 0;
    VQCPoint m_Point;
    VQCRect m_Rect;
    VQCStringObj m_String;
    double m_Real = 0.0;
    VQCLongArray m_Subscripts;

    // The variable found last and the scope list's change count it was found at.
    VQCScriptVariable* m_CachedVariable = nullptr;
    std::uint64_t m_CachedAt = 0;
};

// An owning list of values; as the evaluation stack, its last value is the top.
class VQCScriptValueList {
public:
    VQCScriptValueList() = default;
    VQCScriptValueList(const VQCScriptValueList&) = delete;
    VQCScriptValueList& operator=(const VQCScriptValueList&) = delete;
    ~VQCScriptValueList() { RemoveAll(); }

    void Push(std::unique_ptr<VQCScriptValue> value);
    // A new copy of `value` on top; 0 when memory ran out.
    std::int16_t PushCopy(const VQCScriptValue& value);
    VQCScriptValue* Top() const { return m_Values.empty() ? nullptr : m_Values.back(); }
    // Unlinks the top value and hands it over; null when the list is empty.
    std::unique_ptr<VQCScriptValue> Pop();
    // Unlinks and deletes one value; 0 when the list does not hold it.
    std::int16_t Remove(VQCScriptValue* value);
    // Deletes the top value, if there is one.
    void Drop();
    VQCScriptValue* GetAt(std::int32_t index) const;
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_Values.size()); }
    // Replaces the contents with new copies of another list's values; 0 when memory ran out.
    std::int16_t Copy(const VQCScriptValueList& other);
    void RemoveAll();
    // A u32 count, then that many value records; 0 when a record cannot be had.
    std::int16_t Load(VQCInStream& stream);

private:
    std::vector<VQCScriptValue*> m_Values;
};

// The one evaluation stack.
VQCScriptValueList& GetScriptStack();
