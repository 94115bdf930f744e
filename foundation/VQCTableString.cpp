/*
 * Serves strings from one of two sources: a borrowed array of pool entries while m_Entries is set,
 * or the nodes of the inherited list. First, Next and Prev walk either source by value: the caller
 * passes back the string it last got, and an empty result marks the end. On the list, m_Cursor
 * remembers the node last returned, which keeps such a walk moving when strings repeat. The
 * methods add, RemoveString and Find work on the list in both modes, reporting an error first in
 * compiled mode.
 */
#include "foundation/VQCTableString.h"

#include <new>

#include "foundation/VQCErrors.h"

namespace {
const VQCStringObj* ItemOf(const VQCListNode* n) {
    return n ? static_cast<const VQCStringObj*>(static_cast<const VQCBase*>(n->m_Item)) : nullptr;
}
}  // namespace

void VQCTableString::SetCompiledEntries(const VQCStringBase* entries, std::int32_t count) {
    m_Entries = entries;
    // A non-null array with a count of zero or less still selects compiled mode, as an empty
    // table.
    m_EntryCount = entries && count > 0 ? count : 0;
}

void VQCTableString::ReportCompiledChange() {
    if (IsCompiled()) OhNoItsAnError(kMsgTemporaryError, "VQCTableString::add");
}

VQCStringBase VQCTableString::GetAt(std::int32_t index) const {
    if (IsCompiled()) return (index >= 0 && index < m_EntryCount) ? m_Entries[index] : VQCStringBase();
    const VQCStringObj* s = ItemAt(index);
    return s ? VQCStringBase(*s) : VQCStringBase();
}

void VQCTableString::add(const VQCStringBase& s) {
    ReportCompiledChange();
    auto* copy = new (std::nothrow) VQCStringObj(s);
    // A list that refuses the copy has not taken ownership, so it is freed here.
    if (copy && !AddItem(copy)) delete copy;
}

VQCListNode* VQCTableString::FindEqual(const VQCStringBase& s) const {
    // Trying the cursor first keeps duplicates apart: in a, b, a, c, Next on the second a gives c,
    // where a search from the head would lead back to b.
    if (m_Cursor && ItemOf(m_Cursor) && *ItemOf(m_Cursor) == s) return m_Cursor;
    for (VQCListNode* n = GetNodeAt(0); n; n = n->m_Next)
        if (ItemOf(n) && *ItemOf(n) == s) return n;
    return nullptr;
}

std::int16_t VQCTableString::RemoveString(const VQCStringBase& s) {
    ReportCompiledChange();
    VQCListNode* n = FindEqual(s);
    if (!n) return 0;
    // The cursor must not outlive the node about to be removed.
    if (n == m_Cursor) m_Cursor = nullptr;
    return RemoveItem(ItemOf(n));
}

std::int32_t VQCTableString::EntryIndex(const VQCStringBase& s) const {
    // Comparing text pointers first picks the exact entry among equal ones when the argument
    // shares its text; the second pass settles for equal content.
    for (std::int32_t i = 0; i < m_EntryCount; ++i)
        if (m_Entries[i].GetText() == s.GetText() && s.GetText()) return i;
    for (std::int32_t i = 0; i < m_EntryCount; ++i)
        if (m_Entries[i] == s) return i;
    return -1;
}

VQCStringBase VQCTableString::First() {
    if (IsCompiled()) return m_EntryCount > 0 ? m_Entries[0] : VQCStringBase();
    m_Cursor = GetNodeAt(0);
    return m_Cursor ? VQCStringBase(*ItemOf(m_Cursor)) : VQCStringBase();
}

VQCStringBase VQCTableString::Next(const VQCStringBase& s) {
    if (IsCompiled()) {
        const std::int32_t i = EntryIndex(s);
        return (i >= 0 && i + 1 < m_EntryCount) ? m_Entries[i + 1] : VQCStringBase();
    }
    VQCListNode* n = FindEqual(s);
    m_Cursor = n ? n->m_Next : nullptr;
    return m_Cursor ? VQCStringBase(*ItemOf(m_Cursor)) : VQCStringBase();
}

VQCStringBase VQCTableString::Prev(const VQCStringBase& s) {
    if (IsCompiled()) {
        const std::int32_t i = EntryIndex(s);
        return i > 0 ? m_Entries[i - 1] : VQCStringBase();
    }
    VQCListNode* n = FindEqual(s);
    m_Cursor = n ? n->m_Prev : nullptr;
    return m_Cursor ? VQCStringBase(*ItemOf(m_Cursor)) : VQCStringBase();
}

VQCStringBase VQCTableString::Find(const VQCStringBase& name, std::int32_t& position) {
    ReportCompiledChange();
    std::int32_t i = 0;
    for (VQCListNode* n = GetNodeAt(0); n; n = n->m_Next, ++i) {
        if (ItemOf(n) && *ItemOf(n) == name) {
            position = i;
            return VQCStringBase(*ItemOf(n));
        }
    }
    position = -1;
    return VQCStringBase();
}
