// Growable arrays of item pointers in a locked global block. The growth step doubles as the
// array keeps growing, so filling one item at a time reallocates a logarithmic number of
// times. One class per item type: strings, 32-bit integers (two names), each with an owning
// "copy" subclass.
#pragma once

#include <cstdint>

#include "foundation/VQCString.h"

class VQCInStream;

class VQCPtrArray {
public:
    VQCPtrArray() = default;
    VQCPtrArray(std::int32_t capacity, std::int16_t factor);
    VQCPtrArray(const VQCPtrArray&) = delete;
    VQCPtrArray& operator=(const VQCPtrArray&) = delete;
    ~VQCPtrArray();

    void SetResizeFactor(std::int16_t factor);
    void UpdateResizeCount();
    // Capacity only; the count never changes. A factor of -1 advances the growth step.
    std::int16_t SetSize(std::int32_t n, std::int16_t factor = -1);
    std::int16_t RemoveAt(std::int32_t index, std::int32_t n);
    void RemoveAll();

    // Null outside the block.
    void** GetSlotAddress(std::int32_t index);
    std::int32_t GetCount() const { return m_Count; }
    std::int32_t GetCapacity() const { return m_Capacity; }
    std::int16_t OwnsElements() const { return m_OwnsItems; }
    void SetOwnsElements(std::int16_t flag) { m_OwnsItems = flag; }
    std::int16_t GetResizeFactor() const { return ResizeFactor; }
    std::int16_t GetResizeCount() const { return ResizeCount; }
    std::int16_t GetCountdown() const { return m_Countdown; }

protected:
    using Deleter = void (*)(void*);
    VQCPtrArray(std::int32_t capacity, std::int16_t factor, Deleter deleter);
    explicit VQCPtrArray(Deleter deleter) : m_Deleter(deleter) {}
    // The item's index, or -1 when the array cannot grow.
    std::int32_t AddPtr(void* item);
    void* PtrAt(std::int32_t index) const;
    // Copies the growth fields of another array (copy construction and assignment).
    void CopyGrowth(const VQCPtrArray& other);

private:
    void** m_Items = nullptr;
    std::int32_t m_Capacity = 0;
    std::int32_t m_Count = 0;
    std::int16_t m_OwnsItems = 0;
    std::int16_t ResizeFactor = 16;
    std::int16_t ResizeCount = 0;
    std::int16_t m_Countdown = 0;
    std::int32_t m_BlockSlots = 0;  // slots the block really has (never below the capacity)
    Deleter m_Deleter = nullptr;
};

class VQCStringPtrArray : public VQCPtrArray {
public:
    VQCStringPtrArray();
    VQCStringPtrArray(std::int32_t capacity, std::int16_t factor);
    ~VQCStringPtrArray() { RemoveAll(); }

    std::int32_t Add(VQCStringObj* s) { return AddPtr(s); }
    VQCStringObj* GetAt(std::int32_t index) const { return static_cast<VQCStringObj*>(PtrAt(index)); }
    std::int32_t FindString(const VQCStringBase& s) const;
    // A big-endian u32 count, then that many strings. 0 when the stream failed.
    std::int16_t LoadStrings(VQCInStream& s);
};

class VQCIntPtrArray : public VQCPtrArray {
public:
    VQCIntPtrArray();
    VQCIntPtrArray(std::int32_t capacity, std::int16_t factor);
    ~VQCIntPtrArray() { RemoveAll(); }

    std::int32_t Add(std::int32_t* v) { return AddPtr(v); }
    std::int32_t* GetAt(std::int32_t index) const { return static_cast<std::int32_t*>(PtrAt(index)); }
    // A big-endian u32 count, then that many 32-bit values. 0 when the stream failed.
    std::int16_t Load(VQCInStream& s);
};

class VQCLongPtrArray : public VQCIntPtrArray {
public:
    using VQCIntPtrArray::VQCIntPtrArray;
};

class VQCStringCopyArray : public VQCStringPtrArray {
public:
    VQCStringCopyArray();
    VQCStringCopyArray(const VQCStringCopyArray& other);
    VQCStringCopyArray& operator=(const VQCStringCopyArray& other);

    // Owning: appends a new copy; otherwise the string itself.
    std::int32_t AddCopy(VQCStringObj* s);
    // Appends a new copy; -1 when the array does not own its items.
    std::int32_t AddCopy(const VQCStringBase& s);
};

class VQCIntCopyArray : public VQCIntPtrArray {
public:
    VQCIntCopyArray();
    VQCIntCopyArray(const VQCIntCopyArray& other);
    VQCIntCopyArray& operator=(const VQCIntCopyArray& other);

    // Owning: a new cell holding the value; otherwise the cell itself.
    std::int32_t AddCopy(std::int32_t* cell);
    // A new cell; -1 when the array does not own its items.
    std::int32_t AddCopy(std::int32_t value);
};

class VQCLongCopyArray : public VQCIntCopyArray {
public:
    using VQCIntCopyArray::VQCIntCopyArray;
};
