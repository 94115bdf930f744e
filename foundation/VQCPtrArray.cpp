/*
 * Stores untyped pointers in one block that grows by a step which itself doubles from time to
 * time. Adding goes through AddPtr, which asks SetSize for room when the array is full. Each typed
 * array supplies the deleter for its element type, and the ownership flag decides whether
 * RemoveAll uses it. The copy arrays duplicate elements when they own them and share the pointers
 * when they do not.
 */
#include "foundation/VQCPtrArray.h"

#include <cstring>
#include <new>

#include "foundation/VQCInStream.h"
#include "foundation/VQGlobalMemory.h"

namespace {
void DeleteString(void* p) { delete static_cast<VQCStringObj*>(p); }
void DeleteCell(void* p) { delete static_cast<std::int32_t*>(p); }

void** AllocSlots(std::int32_t n) {
    return static_cast<void**>(VQAllocPtr(static_cast<std::size_t>(n) * sizeof(void*)));
}
}  // namespace

VQCPtrArray::VQCPtrArray(std::int32_t capacity, std::int16_t factor) : VQCPtrArray(capacity, factor, nullptr) {}

VQCPtrArray::VQCPtrArray(std::int32_t capacity, std::int16_t factor, Deleter deleter)
    : ResizeFactor(0), m_Deleter(deleter) {
    if (capacity > 0) {
        m_Items = AllocSlots(capacity);
        // If the allocation fails the capacity stays 0, and the first add tries again.
        if (m_Items) m_Capacity = m_BlockSlots = capacity;
    }
    // ResizeFactor starts at 0 so that a non-zero factor is not taken as unchanged and the
    // countdown gets set.
    SetResizeFactor(factor);
}

VQCPtrArray::~VQCPtrArray() {
    // Typed arrays delete their items in their own destructors; here only the block goes.
    VQFreeLockedBlock(m_Items);
}

void VQCPtrArray::SetResizeFactor(std::int16_t factor) {
    if (factor == ResizeFactor) return;
    ResizeFactor = factor;
    std::int16_t halvings = 0;
    // Counts how often the factor can be halved before it reaches 1: 16 gives 4.
    for (int f = factor; f > 1; f /= 2) ++halvings;
    ResizeCount = halvings;
    m_Countdown = halvings;
}

// Called once per scheduled growth. Starting from factor 16 the countdown is 4, so three growths
// use a step of 16, and the fourth doubles it to 32 and sets the next countdown to 5.
void VQCPtrArray::UpdateResizeCount() {
    --m_Countdown;
    const auto doubled = static_cast<std::int16_t>(static_cast<std::uint16_t>(ResizeFactor) * 2u);
    // Doubling 16384 wraps to a negative 16-bit number, so the step stops growing there.
    if (m_Countdown <= 0 && doubled > 0) {
        ResizeFactor = doubled;
        ++ResizeCount;
        m_Countdown = ResizeCount;
    }
}

std::int16_t VQCPtrArray::SetSize(std::int32_t n, std::int16_t factor) {
    // A factor of -1 follows the growth schedule; a different factor from the current one restarts
    // it.
    if (factor == -1)
        UpdateResizeCount();
    else
        SetResizeFactor(factor);
    if (n <= 0) {
        RemoveAll();
        return 1;
    }
    if (!m_Items) {
        m_Items = AllocSlots(n);
        m_Capacity = m_BlockSlots = m_Items ? n : 0;
        return 1;
    }
    if (m_Capacity < n) {
        // With capacity 10 and step 16, a request for 11 gives 26 slots, while a request for 40
        // gives exactly 40. The sum is 64-bit so that it cannot overflow.
        std::int64_t grown = static_cast<std::int64_t>(m_Capacity) + ResizeFactor;
        if (grown < n) grown = n;
        if (grown > 0x0FFFFFFF) grown = n;
        void** block = AllocSlots(static_cast<std::int32_t>(grown));
        if (!block) return 0;  // the array stays as it was
        if (m_Count > 0) std::memcpy(block, m_Items, static_cast<std::size_t>(m_Count) * sizeof(void*));
        VQFreeLockedBlock(m_Items);
        m_Items = block;
        m_Capacity = m_BlockSlots = static_cast<std::int32_t>(grown);
        return 1;
    }
    // The block is kept when it is large enough. Only the capacity drops to n; m_BlockSlots still
    // holds the block's real length, which PtrAt checks against.
    for (std::int32_t i = m_Count; i < n; ++i) m_Items[i] = nullptr;
    m_Capacity = n;
    return 1;
}

std::int32_t VQCPtrArray::AddPtr(void* item) {
    if (m_Count >= m_Capacity) {
        SetSize(m_Count + 1, -1);
        // Room is judged by the capacity after SetSize; at -1 the item was not stored and still
        // belongs to the caller.
        if (m_Count >= m_Capacity) return -1;
    }
    m_Items[m_Count] = item;
    return m_Count++;
}

void* VQCPtrArray::PtrAt(std::int32_t index) const {
    if (!m_Items || index < 0 || index >= m_BlockSlots) return nullptr;
    return m_Items[index];
}

void** VQCPtrArray::GetSlotAddress(std::int32_t index) {
    if (!m_Items || index < 0 || index >= m_BlockSlots) return nullptr;
    return &m_Items[index];
}

std::int16_t VQCPtrArray::RemoveAt(std::int32_t index, std::int32_t n) {
    // The 64-bit sum keeps a large index plus n from wrapping. A range outside the array changes
    // nothing, yet still returns 1.
    if (index < 0 || n < 0 || static_cast<std::int64_t>(index) + n > m_Count) return 1;
    // Removing 2 items at index 1 from 5 moves items 3 and 4 down to 1 and 2, then clears slots 3
    // and 4. The deleter is not called, even in an owning array.
    std::memmove(m_Items + index, m_Items + index + n, static_cast<std::size_t>(m_Count - index - n) * sizeof(void*));
    m_Count -= n;
    for (std::int32_t i = m_Count; i < m_Count + n; ++i) m_Items[i] = nullptr;
    return 1;
}

void VQCPtrArray::RemoveAll() {
    // Items are deleted only in an owning array with a deleter; the block is freed either way, and
    // the growth step is kept.
    if (m_Count > 0 && m_OwnsItems && m_Items && m_Deleter) {
        for (std::int32_t i = 0; i < m_Count; ++i) {
            if (m_Items[i]) m_Deleter(m_Items[i]);
            m_Items[i] = nullptr;
        }
    }
    VQFreeLockedBlock(m_Items);
    m_Items = nullptr;
    m_Capacity = m_Count = m_BlockSlots = 0;
}

void VQCPtrArray::CopyGrowth(const VQCPtrArray& other) {
    m_OwnsItems = other.m_OwnsItems;
    ResizeFactor = other.ResizeFactor;
    ResizeCount = other.ResizeCount;
    m_Countdown = other.m_Countdown;
}

// ---- strings ----

VQCStringPtrArray::VQCStringPtrArray() : VQCPtrArray(&DeleteString) {}
VQCStringPtrArray::VQCStringPtrArray(std::int32_t capacity, std::int16_t factor)
    : VQCPtrArray(capacity, factor, &DeleteString) {}

std::int32_t VQCStringPtrArray::FindString(const VQCStringBase& s) const {
    if (GetCapacity() == 0) return -1;
    for (std::int32_t i = 0; i < GetCount(); ++i) {
        const VQCStringObj* item = GetAt(i);
        if (item && *item == s) return i;
    }
    return -1;
}

std::int16_t VQCStringPtrArray::LoadStrings(VQCInStream& s) {
    std::uint32_t count = 0;
    if (!s.ReadCount(count, 2)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* str = new (std::nothrow) VQCStringObj;
        if (!str) return 0;
        s >> *str;
        if (Add(str) < 0) {
            delete str;
            return 0;
        }
        // The string just read is already in the array and stays there, along with those before
        // it.
        if (s.fail()) return 0;
    }
    return s.fail() ? 0 : 1;
}

// ---- integers ----

VQCIntPtrArray::VQCIntPtrArray() : VQCPtrArray(&DeleteCell) {}
VQCIntPtrArray::VQCIntPtrArray(std::int32_t capacity, std::int16_t factor)
    : VQCPtrArray(capacity, factor, &DeleteCell) {}

std::int16_t VQCIntPtrArray::Load(VQCInStream& s) {
    std::uint32_t count = 0;
    if (!s.ReadCount(count, 4)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::int32_t v = 0;
        s >> v;
        auto* cell = new (std::nothrow) std::int32_t(v);
        if (!cell) return 0;
        if (Add(cell) < 0) {
            delete cell;
            return 0;
        }
    }
    return s.fail() ? 0 : 1;
}

// ---- owning copies ----

VQCStringCopyArray::VQCStringCopyArray() { SetOwnsElements(1); }

VQCStringCopyArray::VQCStringCopyArray(const VQCStringCopyArray& other)
    : VQCStringPtrArray(other.GetCount(), other.GetResizeFactor()) {
    // Must come before the loop, because AddCopy looks at the ownership flag to choose between
    // duplicating and sharing.
    CopyGrowth(other);
    for (std::int32_t i = 0; i < other.GetCount(); ++i) AddCopy(other.GetAt(i));
}

VQCStringCopyArray& VQCStringCopyArray::operator=(const VQCStringCopyArray& other) {
    if (&other == this) return *this;
    // The old items must go under the old ownership flag, before CopyGrowth replaces it.
    RemoveAll();
    CopyGrowth(other);
    for (std::int32_t i = 0; i < other.GetCount(); ++i) AddCopy(other.GetAt(i));
    return *this;
}

// In an owning array a null is stored as null, so the copies keep the indexes of the source.
std::int32_t VQCStringCopyArray::AddCopy(VQCStringObj* s) {
    if (!OwnsElements()) return Add(s);
    auto* copy = s ? new (std::nothrow) VQCStringObj(*s) : nullptr;
    if (s && !copy) return -1;
    const std::int32_t index = Add(copy);
    if (index < 0) delete copy;
    return index;
}

// There is no pointer here that could be shared, so an array that does not own its elements
// refuses the text with -1.
std::int32_t VQCStringCopyArray::AddCopy(const VQCStringBase& s) {
    if (!OwnsElements()) return -1;
    auto* copy = new (std::nothrow) VQCStringObj(s);
    if (!copy) return -1;
    const std::int32_t index = Add(copy);
    if (index < 0) delete copy;
    return index;
}

VQCIntCopyArray::VQCIntCopyArray() { SetOwnsElements(1); }

VQCIntCopyArray::VQCIntCopyArray(const VQCIntCopyArray& other)
    : VQCIntPtrArray(other.GetCount(), other.GetResizeFactor()) {
    CopyGrowth(other);
    for (std::int32_t i = 0; i < other.GetCount(); ++i) AddCopy(other.GetAt(i));
}

VQCIntCopyArray& VQCIntCopyArray::operator=(const VQCIntCopyArray& other) {
    if (&other == this) return *this;
    // As with the strings, this runs before the ownership flag changes.
    RemoveAll();
    CopyGrowth(other);
    for (std::int32_t i = 0; i < other.GetCount(); ++i) AddCopy(other.GetAt(i));
    return *this;
}

std::int32_t VQCIntCopyArray::AddCopy(std::int32_t* cell) {
    if (!OwnsElements()) return Add(cell);
    auto* copy = cell ? new (std::nothrow) std::int32_t(*cell) : nullptr;
    if (cell && !copy) return -1;
    const std::int32_t index = Add(copy);
    // The copy was not stored, so it is deleted here; deleting a null copy does nothing.
    if (index < 0) delete copy;
    return index;
}

// Makes a new cell for the value, which only an owning array would delete later, so others return
// -1.
std::int32_t VQCIntCopyArray::AddCopy(std::int32_t value) {
    if (!OwnsElements()) return -1;
    auto* copy = new (std::nothrow) std::int32_t(value);
    if (!copy) return -1;
    const std::int32_t index = Add(copy);
    if (index < 0) delete copy;
    return index;
}
