// Arrays that hold their values in one heap block, one class per element type. By default the
// block grows to exactly the size needed; each array can load itself from the title data (a
// big-endian u32 count, then the elements).
#pragma once

#include <cstdint>
#include <new>

#include "foundation/VQCInStream.h"
#include "foundation/VQCMemory.h"
#include "foundation/VQCRect.h"

// Keeps elements in a block it owns, with m_Size in use out of m_Capacity allocated. SetSize is
// the centre: SetAtGrow, InsertAt and Load go through it to make room, and it may move the block,
// so pointers from GetData or ElementAt do not survive growth. A null m_Data goes with size and
// capacity zero, while a block can remain after RemoveAt has taken the last element. T must be
// copyable, comparable with != and give its zero value from T(). StreamBytes is the size of an
// element in the stream, which may differ from sizeof(T).
template <class T, int StreamBytes>
class VQCValueArray {
public:
    VQCValueArray() = default;
    VQCValueArray(const VQCValueArray&) = delete;
    VQCValueArray& operator=(const VQCValueArray&) = delete;
    ~VQCValueArray() { Free(); }

    // New elements are zero. 0 when memory ran out (the array is then empty).
    std::int16_t SetSize(std::int32_t n, std::int32_t growBy = -1) {
        // The default -1 keeps the current step; another value is stored even if the resize then
        // fails.
        if (growBy != -1) m_GrowBy = growBy;
        if (n < 0) return 0;
        if (n == 0) {
            Free();
            return 1;
        }
        // The first block has exactly n elements, whatever the growth step is.
        if (!m_Data) {
            m_Data = Alloc(n);
            if (!m_Data) return 0;
            m_Size = m_Capacity = n;
            return 1;
        }
        if (m_Capacity < n) {
            // Growth adds the step, or goes straight to n if that is larger. With capacity 10 and
            // step 4, asking for 11 gives 14 and asking for 20 gives 20. The sum is 64-bit so that
            // it cannot overflow.
            std::int64_t cap = static_cast<std::int64_t>(m_Capacity) + (m_GrowBy > 0 ? m_GrowBy : 0);
            if (cap < n) cap = n;
            if (cap > kMaxElements) cap = n;
            T* block = Alloc(static_cast<std::int32_t>(cap));
            if (!block) {
                // A failed growth gives up the old elements too, so callers must not expect them
                // to be kept.
                Free();
                return 0;
            }
            for (std::int32_t i = 0; i < m_Size; ++i) block[i] = m_Data[i];
            delete[] m_Data;
            m_Data = block;
            m_Capacity = static_cast<std::int32_t>(cap);
            m_Size = n;
            return 1;
        }
        // Slots inside the capacity may still hold values from before a removal or a shrink, so
        // they are cleared. When shrinking, the loop does nothing and the block keeps its
        // capacity.
        for (std::int32_t i = m_Size; i < n; ++i) m_Data[i] = T();
        m_Size = n;
        return 1;
    }

    std::int32_t GetSize() const { return m_Size; }
    std::int32_t GetCapacity() const { return m_Capacity; }
    std::int32_t GetGrowBy() const { return m_GrowBy; }
    const T* GetData() const { return m_Data; }
    // Out-of-range indexes read a zero element and write nothing.
    T GetAt(std::int32_t index) const { return InRange(index) ? m_Data[index] : T(); }
    void SetAt(std::int32_t index, const T& value) {
        if (InRange(index)) m_Data[index] = value;
    }
    T* ElementAt(std::int32_t index) { return InRange(index) ? &m_Data[index] : nullptr; }

    void SetAtGrow(std::int32_t index, const T& value) {
        if (index < 0) return;
        // Elements between the old end and the index become zero.
        if (index >= m_Size && !SetSize(index + 1)) return;
        m_Data[index] = value;
    }

    void InsertAt(std::int32_t index, const T& value, std::int32_t count = 1) {
        if (index < 0 || count <= 0) return;
        const T copy = value;  // `value` may live in the block that moves
        if (index < m_Size) {
            const std::int32_t old = m_Size;
            if (!SetSize(m_Size + count)) return;
            // Moving from the end backwards keeps sources from being overwritten: inserting two at
            // index 1 of 1, 2, 3 first moves 3 to index 4, then 2 to index 3.
            for (std::int32_t i = old - 1; i >= index; --i) m_Data[i + count] = m_Data[i];
            for (std::int32_t i = index; i < index + count; ++i) m_Data[i] = T();
        } else if (!SetSize(index + count)) {
            return;
        }
        for (std::int32_t i = index; i < index + count; ++i) m_Data[i] = copy;
    }

    void RemoveAt(std::int32_t index, std::int32_t count = 1) {
        // The 64-bit sum keeps a large count from wrapping round and passing the test.
        if (index < 0 || count < 0 || static_cast<std::int64_t>(index) + count > m_Size) return;
        for (std::int32_t i = index + count; i < m_Size; ++i) m_Data[i - count] = m_Data[i];
        m_Size -= count;
    }

    void FreeExtra() {
        if (m_Size == m_Capacity) return;
        if (m_Size == 0) {
            Free();
            return;
        }
        T* block = Alloc(m_Size);
        if (!block) return;  // keep the larger block
        for (std::int32_t i = 0; i < m_Size; ++i) block[i] = m_Data[i];
        delete[] m_Data;
        m_Data = block;
        m_Capacity = m_Size;
    }

    void Copy(const VQCValueArray& other) {
        if (&other == this) return;
        // The old contents go first, so a failed allocation leaves this array empty. The growth
        // step is not copied.
        Free();
        if (other.m_Size == 0) return;
        m_Data = Alloc(other.m_Size);
        if (!m_Data) return;
        for (std::int32_t i = 0; i < other.m_Size; ++i) m_Data[i] = other.m_Data[i];
        m_Size = m_Capacity = other.m_Size;
    }

    bool operator==(const VQCValueArray& other) const {
        if (m_Size != other.m_Size) return false;
        for (std::int32_t i = m_Size - 1; i >= 0; --i)
            if (m_Data[i] != other.m_Data[i]) return false;
        return true;
    }
    bool operator!=(const VQCValueArray& other) const { return !(*this == other); }

    // A count that the stream cannot hold fails the load (the array is left empty).
    std::int16_t Load(VQCInStream& s) {
        std::uint32_t count = 0;
        if (!s.ReadCount(count, StreamBytes)) {
            Free();
            return 0;
        }
        if (!SetSize(static_cast<std::int32_t>(count))) return 0;
        // If the stream fails during this loop the result is 0, but the array keeps the size it
        // was given.
        for (std::int32_t i = 0; i < m_Size; ++i) s >> m_Data[i];
        return s.fail() ? 0 : 1;
    }

private:
    // Limits a block to less than 2 GB; for 4-byte elements that is 536870911 of them.
    static constexpr std::int64_t kMaxElements = 0x7FFFFFFF / static_cast<std::int64_t>(sizeof(T));

    bool InRange(std::int32_t index) const { return index >= 0 && index < m_Size; }

    static T* Alloc(std::int32_t n) {
        if (n <= 0 || n > kMaxElements) return nullptr;
        return static_cast<T*>(VQAllocateWithRetry([n]() -> void* {
            if (VQTakeInjectedFailure()) return nullptr;
            // The closing parentheses zero the elements, which SetSize relies on for the part
            // beyond the copied ones.
            return new (std::nothrow) T[static_cast<std::size_t>(n)]();
        }));
    }

    void Free() {
        delete[] m_Data;
        m_Data = nullptr;
        m_Size = m_Capacity = 0;
    }

    T* m_Data = nullptr;
    std::int32_t m_Size = 0;
    std::int32_t m_Capacity = 0;
    std::int32_t m_GrowBy = 0;
};

// The second argument is passed to ReadCount by Load, so it must match the bytes that reading one
// element takes from the stream.
class VQCLongArray : public VQCValueArray<std::int32_t, 4> {};
class VQCIntArray : public VQCValueArray<std::int32_t, 4> {};
class VQCUIntArray : public VQCValueArray<std::uint32_t, 4> {};
class VQCShortArray : public VQCValueArray<std::int16_t, 2> {};
class VQCPointArray : public VQCValueArray<VQCPoint, 4> {};
class VQCRectArray : public VQCValueArray<VQCRect, 8> {};
class VQCRealArray : public VQCValueArray<double, 8> {};
