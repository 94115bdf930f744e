// A table of named records read from the title data (a pool name, two numbers and a page
// reference each) and a pointer array of strings that carry a 32-bit key.
#pragma once

#include <cstdint>

#include "foundation/VQCPtrArray.h"
#include "foundation/VQCString.h"

class VQCInStream;

class VQCNamedRecord : public VQCBase {
public:
    // A string reference, the two values, then the page reference (all big-endian 32-bit).
    std::int16_t Load(VQCInStream& s);

    VQCStringBase m_Name;  // a view into the title's string pool
    std::int32_t m_First = 0;
    std::int32_t m_Second = 0;
    std::int32_t m_PageRef = 0;
};

class VQCNamedRecordTable {
public:
    VQCNamedRecordTable() = default;
    VQCNamedRecordTable(const VQCNamedRecordTable&) = delete;
    VQCNamedRecordTable& operator=(const VQCNamedRecordTable&) = delete;
    ~VQCNamedRecordTable();

    // The result of the last record's load (1 when there are none); 0 for a count the stream
    // cannot hold.
    std::int16_t Load(VQCInStream& s);
    VQCNamedRecord* GetAt(std::int32_t index) const;
    // The new count; the count unchanged when no room could be had.
    std::int32_t Append(VQCNamedRecord* record);
    std::int32_t GetCount() const { return m_Count; }

private:
    void Clear();
    std::int32_t m_Count = 0;
    VQCNamedRecord** m_Records = nullptr;
};

class VQCKeyedString : public VQCStringObj {
public:
    using VQCStringObj::VQCStringObj;
    std::int32_t m_Key = -1;
};

class VQCKeyedStringArray : public VQCPtrArray {
public:
    VQCKeyedStringArray();
    ~VQCKeyedStringArray() { RemoveAll(); }

    std::int32_t Add(VQCKeyedString* s) { return AddPtr(s); }
    VQCKeyedString* GetAt(std::int32_t index) const { return static_cast<VQCKeyedString*>(PtrAt(index)); }
    // A big-endian u32 count, then that many strings, each with key -1. 0 when the stream failed.
    std::int16_t Load(VQCInStream& s);
    // The first item that is `s` itself or equal to it; -1 when none or the array has no room.
    std::int32_t Find(const VQCStringBase& s) const;
};
