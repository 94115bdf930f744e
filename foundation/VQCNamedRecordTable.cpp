/*
 * Reads counted tables from a title stream into heap objects. The record table keeps its own array
 * of owned pointers and starts afresh on each load, while the keyed string array builds on
 * VQCPtrArray and appends to what it already holds.
 */
#include "foundation/VQCNamedRecordTable.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/VQCInStream.h"
#include "foundation/VQFoundationHooks.h"

std::int16_t VQCNamedRecord::Load(VQCInStream& s) {
    std::uint32_t ref = 0;
    s >> ref >> m_First >> m_Second >> m_PageRef;
    m_Name = VQHookResolveStringRef(ref);
    return s.fail() ? 0 : 1;
}

VQCNamedRecordTable::~VQCNamedRecordTable() { Clear(); }

void VQCNamedRecordTable::Clear() {
    for (std::int32_t i = 0; i < m_Count; ++i) delete m_Records[i];
    std::free(m_Records);
    m_Records = nullptr;
    m_Count = 0;
}

std::int16_t VQCNamedRecordTable::Load(VQCInStream& s) {
    Clear();
    std::uint32_t count = 0;
    // A record takes 16 bytes, four 32-bit fields, which lets ReadCount refuse a count the stream
    // cannot hold.
    if (!s.ReadCount(count, 16)) return 0;
    if (count == 0) return 1;
    m_Records = static_cast<VQCNamedRecord**>(std::calloc(count, sizeof(VQCNamedRecord*)));
    if (!m_Records) return 0;
    std::int16_t result = 1;
    for (std::uint32_t i = 0; i < count; ++i) {
        auto* record = new (std::nothrow) VQCNamedRecord;
        if (!record) return 0;
        // Counted before it is loaded, so that Clear deletes it even when its load fails.
        m_Records[m_Count++] = record;
        result = record->Load(s);
    }
    return result;
}

VQCNamedRecord* VQCNamedRecordTable::GetAt(std::int32_t index) const {
    if (index < 0 || index >= m_Count) return nullptr;
    return m_Records[index];
}

// Once stored, the record belongs to the table and Clear deletes it. When realloc fails the old
// block stays valid and the record remains the caller's.
std::int32_t VQCNamedRecordTable::Append(VQCNamedRecord* record) {
    auto* grown = static_cast<VQCNamedRecord**>(
        std::realloc(m_Records, (static_cast<std::size_t>(m_Count) + 1) * sizeof(VQCNamedRecord*)));
    if (!grown) return m_Count;
    m_Records = grown;
    m_Records[m_Count++] = record;
    return m_Count;
}

namespace {
void DeleteKeyed(void* p) { delete static_cast<VQCKeyedString*>(p); }
}  // namespace

// Owning the elements makes RemoveAll run DeleteKeyed, which must cast to the very type that Add
// stores.
VQCKeyedStringArray::VQCKeyedStringArray() : VQCPtrArray(&DeleteKeyed) { SetOwnsElements(1); }

std::int16_t VQCKeyedStringArray::Load(VQCInStream& s) {
    std::uint32_t count = 0;
    // Even an empty string takes 2 bytes, its 16-bit length.
    if (!s.ReadCount(count, 2)) return 0;
    for (std::uint32_t i = 0; i < count; ++i) {
        VQCStringObj text;
        s >> text;
        auto* item = new (std::nothrow) VQCKeyedString(text);
        if (!item) return 0;
        item->m_Key = -1;
        if (Add(item) < 0) {
            // The array did not take the item, so nothing else would delete it.
            delete item;
            return 0;
        }
    }
    return s.fail() ? 0 : 1;
}

std::int32_t VQCKeyedStringArray::Find(const VQCStringBase& s) const {
    if (GetCapacity() == 0) return -1;
    for (std::int32_t i = 0; i < GetCount(); ++i) {
        const VQCKeyedString* item = GetAt(i);
        if (!item) continue;
        if (static_cast<const VQCStringBase*>(item) == &s || *item == s) return i;
    }
    return -1;
}
