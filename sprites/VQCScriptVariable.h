// A typed script variable: one element or a multi-dimensional array of elements of one of
// seven types, addressed by 1-based subscripts, outermost first. Every access is checked: an
// element outside the variable reads the zero value of the type and is never written.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"
#include "foundation/VQCPoint.h"
#include "foundation/VQCPtrArray.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "foundation/VQCValueArrays.h"

class VQCEventObject;
class VQCInStream;
class VQCScriptValue;

class VQCScriptVariable : public VQCBase {
public:
    VQCScriptVariable();
    VQCScriptVariable(const VQCScriptVariable&) = delete;
    VQCScriptVariable& operator=(const VQCScriptVariable&) = delete;
    ~VQCScriptVariable() override = default;

    // Reads the record: id, type, dimensions and the initial elements. 0 for a type outside 1
    // to 7, a negative dimension, an element count above 32 bits or a stream that ran out.
    std::int16_t Load(VQCInStream& stream);

    std::int32_t GetId() const { return m_Id; }
    std::int32_t GetType() const { return m_Type; }
    const VQCLongArray& GetDimensions() const { return m_Dimensions; }
    // The product of the dimensions; 0 for a single element.
    std::int32_t GetElementCount() const { return m_ElementCount; }
    // The elements the variable really holds: those of its type's array.
    std::int32_t GetStoredCount() const;

    // The 0-based row-major index of the subscripts (missing ones count as 1); -1 when one of
    // them lies outside its dimension.
    std::int32_t ElementIndex(const VQCLongArray& subscripts) const;

    // A number element; a real variable's element clamped to 32 bits.
    std::int32_t GetNumberAt(const VQCLongArray& subscripts) const;
    std::int32_t GetNumber() const;
    // A number variable's element as a real; every other type's real element.
    double GetReal(const VQCLongArray& subscripts) const;
    std::int16_t GetLogical(const VQCLongArray& subscripts) const;
    VQCPoint GetPoint(const VQCLongArray& subscripts) const;
    VQCRect GetRect(const VQCLongArray& subscripts) const;
    // The string element; the empty string for an element that is not there.
    const VQCStringBase& GetString(const VQCLongArray& subscripts) const;
    void GetObjectRef(std::int32_t& id, std::int32_t& panelId, std::int32_t& pageRef,
                      const VQCLongArray& subscripts) const;
    std::int32_t GetObjectId(const VQCLongArray& subscripts) const;
    std::int16_t IsObjectIdUnset(const VQCLongArray& subscripts) const;
    std::int16_t IsPanelUnset(const VQCLongArray& subscripts) const;
    std::int16_t IsPageUnset(const VQCLongArray& subscripts) const;
    // The display object that an object-reference element names, looked for from the context.
    VQCEventObject* GetObject(VQCEventObject* context, const VQCLongArray& subscripts) const;
    std::int16_t IsTrue(const VQCLongArray& subscripts) const;
    // A part of an element (0 the whole, 1 Left, 2 Top, 3 Width, 4 Height, 43 Right, 101
    // Bottom): 0 done, 1 no such part, 2 no output, 7 the part does not apply (out untouched).
    std::int16_t GetPart(std::int32_t part, std::int32_t* out, const VQCLongArray& subscripts) const;

    void SetLogical(std::int16_t value, const VQCLongArray& subscripts);
    // A number variable's element, or one coordinate or edge of a point or rectangle element.
    void SetNumberPart(std::int32_t value, const VQCLongArray& subscripts, std::int32_t part);
    void SetNumber(std::int32_t value, std::int32_t part);
    void SetPoint(const VQCPoint& value, const VQCLongArray& subscripts);
    void SetRect(const VQCRect& value, const VQCLongArray& subscripts);
    void SetReal(double value, const VQCLongArray& subscripts);
    void SetString(const VQCStringBase& value, const VQCLongArray& subscripts);
    // Element 0 of a point variable; any other variable is left alone.
    void SetPointFirst(const VQCPoint& value);
    void SetObjectRef(std::int32_t id, std::int32_t panelId, std::int32_t pageRef, const VQCLongArray& subscripts);
    // Sets element 0 from a script value (parameter binding); 0 when the types do not allow it.
    std::int16_t AssignValue(VQCScriptValue& value, VQCEventObject* context);

    // The subscripts of element 0.
    static const VQCLongArray& NoSubscripts();

private:
    // The index of the element in an array of `stored` elements, or -1.
    std::int32_t StoredIndex(const VQCLongArray& subscripts, std::int32_t stored) const;
    static std::int32_t* Cell(const VQCIntPtrArray& cells, std::int32_t index);
    static void StoreCell(VQCIntPtrArray& cells, std::int32_t index, std::int32_t value);

    std::int32_t m_Id = -1;
    std::int32_t m_Type = 0;
    VQCShortArray m_Logicals;
    VQCIntArray m_Numbers;
    VQCPointArray m_Points;
    VQCRectArray m_Rects;
    VQCStringPtrArray m_Strings;
    VQCRealArray m_Reals;
    VQCLongPtrArray m_ObjectIds;
    VQCLongPtrArray m_ObjectPanels;
    VQCIntPtrArray m_ObjectPages;
    VQCLongArray m_Dimensions;
    std::int32_t m_ElementCount = 0;
};

// A scope's owning list of variables.
class VQCScriptVariableList : public VQCTypedList<VQCScriptVariable> {
public:
    // A u32 count, then that many variable records; a record that fails is deleted and the
    // load answers 0.
    std::int16_t Load(VQCInStream& stream);
    // The first variable with that id.
    VQCScriptVariable* Find(std::int32_t id);
    VQCScriptVariable* GetLast() { return Last(); }
    VQCScriptVariable* GetPrev(const VQCScriptVariable* variable) { return Prev(variable); }
    VQCScriptVariable* GetAt(std::int32_t index) const { return ItemAt(index); }
    std::int16_t Add(VQCScriptVariable* variable);
};
