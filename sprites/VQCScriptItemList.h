// The owning lists of a procedure's compiled parts (conditions, assignments, expression
// statements), which statements refer to by 0-based position, and what the script classes'
// loads and runs share: reading a counted list of records, counting how deep they go.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "foundation/VQCInStream.h"

template <class T, std::uint32_t MinRecordBytes>
class VQCScriptItemList {
public:
    // An int32 count, then that many records; a record that fails is deleted and the load
    // answers 0.
    std::int16_t Load(VQCInStream& s) {
        std::uint32_t count = 0;
        if (!s.ReadCount(count, MinRecordBytes)) return 0;
        for (std::uint32_t i = 0; i < count; ++i) {
            std::unique_ptr<T> item(new (std::nothrow) T);
            if (!item || item->Load(s) == 0) return 0;
            m_Items.push_back(std::move(item));
        }
        return 1;
    }

    // Replaces the contents with copies of another list's items; 0 when memory ran out.
    std::int16_t Copy(const VQCScriptItemList& other) {
        if (&other == this) return 1;
        m_Items.clear();
        for (const auto& source : other.m_Items) {
            std::unique_ptr<T> item(new (std::nothrow) T);
            if (!item || item->Assign(*source) == 0) return 0;
            m_Items.push_back(std::move(item));
        }
        return 1;
    }

    T* GetAt(std::int32_t index) const {
        return index >= 0 && index < GetCount() ? m_Items[static_cast<std::size_t>(index)].get() : nullptr;
    }
    std::int32_t GetCount() const { return static_cast<std::int32_t>(m_Items.size()); }
    void Append(std::unique_ptr<T> item) { m_Items.push_back(std::move(item)); }

private:
    std::vector<std::unique_ptr<T>> m_Items;
};

// Reads a u32 count and that many records into an owning list of the engine's kind, each item
// made with `new` and read by `load`; a record that fails is deleted and the load answers 0.
template <class T, class List, class LoadOne>
std::int16_t VQLoadOwnedRecords(VQCInStream& s, std::uint32_t minRecordBytes, List& list, LoadOne load) {
    std::uint32_t count = 0;
    if (!s.ReadCount(count, minRecordBytes)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::unique_ptr<T> item(new (std::nothrow) T);
        if (!item || load(*item) == 0 || list.AddItem(item.get()) == 0) return 0;
        item.release();
    }
    return 1;
}

// Counts how deep a recursive operation has gone, for the length of one step down.
class VQCScriptDepth {
public:
    explicit VQCScriptDepth(std::int32_t& counter) : m_Counter(counter) { ++m_Counter; }
    ~VQCScriptDepth() { --m_Counter; }
    VQCScriptDepth(const VQCScriptDepth&) = delete;
    VQCScriptDepth& operator=(const VQCScriptDepth&) = delete;

private:
    std::int32_t& m_Counter;
};
