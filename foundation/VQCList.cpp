/*
 * Implements the list with separately allocated nodes that point at their items. Head, tail, count
 * and cursor have to agree after each change, so insertions set both neighbours' links and
 * removals go through Unlink, which also drops a cursor on the leaving node. The
 * first/last/next/previous calls move the cursor, and FindNode tries it before scanning from the
 * head.
 */
#include "foundation/VQCList.h"

#include <new>

// Virtual calls made here reach only this class's DeleteItem, which is why a derived list with its
// own version has to empty itself earlier; this call then finds no nodes.
VQCList::~VQCList() { RemoveAll(); }

// The pointer must have been stored as a VQCBase address, since the cast from void* adjusts
// nothing.
void VQCList::DeleteItem(void* item) { delete static_cast<VQCBase*>(item); }

// On 0 the list has not taken the item and the caller still owns it.
std::int16_t VQCList::AddPtr(void* item) {
    auto* node = new (std::nothrow) VQCListNode;
    if (!node) return 0;
    node->m_Item = item;
    AddNode(node);
    return 1;
}

// Overwrites both links, so the node must already be out of its former list.
void VQCList::AddNode(VQCListNode* node) {
    node->m_Next = nullptr;
    node->m_Prev = m_Tail;
    if (m_Tail)
        m_Tail->m_Next = node;
    else
        m_Head = node;
    m_Tail = node;
    ++m_Count;
}

std::int16_t VQCList::AddHeadPtr(void* item) {
    auto* node = new (std::nothrow) VQCListNode;
    if (!node) return 0;
    node->m_Item = item;
    node->m_Prev = nullptr;
    node->m_Next = m_Head;
    if (m_Head)
        m_Head->m_Prev = node;
    else
        m_Tail = node;
    m_Head = node;
    ++m_Count;
    return 1;
}

// When `existing` is not in the list, the item goes to the end.
std::int16_t VQCList::InsertBeforePtr(const void* existing, void* item) {
    VQCListNode* at = FindNode(existing);
    if (!at) return AddPtr(item);
    auto* node = new (std::nothrow) VQCListNode;
    if (!node) return 0;
    node->m_Item = item;
    node->m_Next = at;
    node->m_Prev = at->m_Prev;
    if (at->m_Prev)
        at->m_Prev->m_Next = node;
    else
        m_Head = node;
    at->m_Prev = node;
    ++m_Count;
    return 1;
}

// Trying the cursor first also lets iteration pass duplicates: in A, B, A with the cursor on the
// last A, the next item is null and not B again.
VQCListNode* VQCList::FindNode(const void* item) const {
    if (!m_Head) return nullptr;
    if (m_Cursor && m_Cursor->m_Item == item) return m_Cursor;
    for (VQCListNode* n = m_Head; n; n = n->m_Next)
        if (n->m_Item == item) return n;
    return nullptr;
}

void VQCList::Unlink(VQCListNode* node) {
    if (node->m_Prev)
        node->m_Prev->m_Next = node->m_Next;
    else
        m_Head = node->m_Next;
    if (node->m_Next)
        node->m_Next->m_Prev = node->m_Prev;
    else
        m_Tail = node->m_Prev;
    --m_Count;
    if (m_Cursor == node) m_Cursor = nullptr;
    node->m_Next = node->m_Prev = nullptr;
}

// Unlinked before the item is deleted, so the item's destructor meets a consistent list.
std::int16_t VQCList::RemovePtr(const void* item) {
    VQCListNode* node = FindNode(item);
    if (!node) return 0;
    Unlink(node);
    if (m_DeleteItems && node->m_Item) DeleteItem(node->m_Item);
    delete node;
    return 1;
}

void VQCList::RemoveAll() {
    VQCListNode* n = m_Head;
    // Detach first: an item's destructor may look at the list it was in.
    m_Head = m_Tail = m_Cursor = nullptr;
    m_Count = 0;
    while (n) {
        VQCListNode* next = n->m_Next;
        if (m_DeleteItems && n->m_Item) DeleteItem(n->m_Item);
        delete n;
        n = next;
    }
}

void* VQCList::FirstPtr() {
    m_Cursor = m_Head;
    return m_Head ? m_Head->m_Item : nullptr;
}

void* VQCList::LastPtr() {
    m_Cursor = m_Tail;
    return m_Tail ? m_Tail->m_Item : nullptr;
}

// To remove while iterating, fetch the next item first; once an item has gone, it can no longer be
// found here.
void* VQCList::NextPtr(const void* item) {
    VQCListNode* node = (m_Cursor && m_Cursor->m_Item == item) ? m_Cursor : FindNode(item);
    if (!node) return nullptr;
    m_Cursor = node->m_Next;
    return m_Cursor ? m_Cursor->m_Item : nullptr;
}

void* VQCList::PrevPtr(const void* item) {
    VQCListNode* node = (m_Cursor && m_Cursor->m_Item == item) ? m_Cursor : FindNode(item);
    if (!node) return nullptr;
    m_Cursor = node->m_Prev;
    return m_Cursor ? m_Cursor->m_Item : nullptr;
}

VQCListNode* VQCList::GetNodeAt(std::int32_t index) const {
    if (index < 0 || index >= m_Count) return nullptr;
    VQCListNode* n = m_Head;
    while (n && index-- > 0) n = n->m_Next;
    return n;
}

void* VQCList::AtPtr(std::int32_t index) const {
    VQCListNode* n = GetNodeAt(index);
    return n ? n->m_Item : nullptr;
}

std::int16_t VQCList::ContainsNode(const VQCListNode* node) const {
    if (!node) return 0;
    for (VQCListNode* n = m_Head; n; n = n->m_Next)
        if (n == node) return 1;
    return 0;
}

// The membership test keeps a foreign node from upsetting this list's ends and count. Node and
// item survive and pass to the caller.
std::int16_t VQCList::RemoveNode(VQCListNode* node) {
    if (!ContainsNode(node)) return 0;
    Unlink(node);
    return 1;
}

std::int16_t VQCList::SwapItems(std::int32_t a, std::int32_t b) {
    VQCListNode* na = GetNodeAt(a);
    VQCListNode* nb = GetNodeAt(b);
    if (!na || !nb) return 0;
    void* t = na->m_Item;
    na->m_Item = nb->m_Item;
    nb->m_Item = t;
    return 1;
}

// Null for an item that is not a VQCSortItem. The static cast needs VQCBase items, so
// plain-storage lists cannot be sorted.
VQCSortItem* VQCList::SortItemAt(std::int32_t index) const {
    return dynamic_cast<VQCSortItem*>(static_cast<VQCBase*>(AtPtr(index)));
}

// The last item is the pivot. For 3, 1, 2 the pivot is 2: the scans stop at 3 and 1 and swap them,
// giving 1, 3, 2; they then cross at index 1, and the final swap gives 1, 2, 3.
void VQCList::Sort(std::int32_t low, std::int32_t high) {
    if (low < 0) low = 0;
    if (high >= m_Count) high = m_Count - 1;
    if (high <= low) return;
    VQCSortItem* pivot = SortItemAt(high);
    if (!pivot) return;
    std::int32_t i = low - 1;
    std::int32_t j = high;
    for (;;) {
        do {
            ++i;
        } while (i < m_Count && [&] {
            VQCSortItem* it = SortItemAt(i);
            return it && it->SortsBefore(pivot);
        }());
        do {
            --j;
        } while (j > 0 && [&] {
            VQCSortItem* it = SortItemAt(j);
            return it && it->SortsAfter(pivot);
        }());
        if (i >= j) break;
        SwapItems(i, j);
    }
    // The pivot lands in its final place, so both recursive ranges leave it out and keep
    // shrinking.
    SwapItems(i, high);
    Sort(low, i - 1);
    Sort(i + 1, high);
}
