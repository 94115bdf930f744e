/*
 * Reduces a line between two points to a start, a position, a length and a change along its major
 * axis, and keeps such spans in a list. The list holds pointers and normally leaves the spans
 * alive on removal; DeleteAll switches deletion on just for its own run. Copying a list clones
 * each span, so two lists made that way share none.
 */
#include "foundation/VQCSpan.h"

#include <new>
#include <utility>

// Points (30, 8) and (10, 4) with divisor 2 along x are swapped first, then give start 5, position
// 2, length 11 and change 2.
VQCSpan::VQCSpan(const VQCPoint& a, const VQCPoint& b, bool vertical, std::int32_t divisor) {
    if (divisor == 0) divisor = 1;
    // Major and minor coordinates of both points.
    std::int32_t ma = vertical ? a.y : a.x, na = vertical ? a.x : a.y;
    std::int32_t mb = vertical ? b.y : b.x, nb = vertical ? b.x : b.y;
    // Ordering the ends makes the span the same whichever point comes first and, with a positive
    // divisor, keeps the length at 1 or more.
    if (mb < ma || (mb == ma && nb < na)) {
        std::swap(ma, mb);
        std::swap(na, nb);
    }
    m_Start = ma / divisor;
    m_Position = na / divisor;
    // Each end is divided before subtracting, so the length counts the cells touched: 19 to 21
    // with divisor 10 covers cells 1 and 2, length 2.
    m_Length = mb / divisor - ma / divisor + 1;
    m_Change = nb / divisor - na / divisor;
}

VQCSpan& VQCSpan::operator=(const VQCSpan& other) {
    m_Start = other.m_Start;
    m_Position = other.m_Position;
    m_Length = other.m_Length;
    m_Change = other.m_Change;
    return *this;
}

double VQCSpan::ValueAt(std::int32_t coordinate) const {
    // A span of one cell has no slope, and the division below would be by zero.
    if (m_Length <= 1) return m_Position;
    // The change is spread over length - 1 steps, so the last cell gets the full change. Start 5,
    // position 2, length 11 and change 2 give 3 at coordinate 10. Coordinates outside the span are
    // extrapolated.
    return m_Position + static_cast<double>(coordinate - m_Start) * m_Change / (m_Length - 1);
}

bool VQCSpan::Covers(std::int32_t coordinate) const {
    // The end is exclusive, and the sum is done in 64 bits so that it cannot overflow.
    return m_Start <= coordinate && static_cast<std::int64_t>(coordinate) < static_cast<std::int64_t>(m_Start) + m_Length;
}

bool operator==(const VQCSpan& a, const VQCSpan& b) {
    return a.m_Start == b.m_Start && a.m_Position == b.m_Position && a.m_Length == b.m_Length && a.m_Change == b.m_Change;
}

VQCSpanList::VQCSpanList(const VQCSpanList& other) : VQCTypedList<VQCSpan>() {
    SetDeleteItems(0);
    AppendCopies(other);
}

VQCSpanList& VQCSpanList::operator=(const VQCSpanList& other) {
    // Without this check DeleteAll would destroy the spans about to be copied.
    if (&other == this) return *this;
    DeleteAll();
    AppendCopies(other);
    return *this;
}

// Null items are skipped. When memory runs out or the list refuses an item, copying stops and the
// list stays shorter, with no report to the caller.
void VQCSpanList::AppendCopies(const VQCSpanList& other) {
    for (const VQCListNode* n = other.GetNodeAt(0); n; n = n->m_Next) {
        // Items are stored as VQCBase pointers behind void*, so the cast back has to pass through
        // VQCBase as well.
        const auto* src = static_cast<const VQCSpan*>(static_cast<const VQCBase*>(n->m_Item));
        if (!src) continue;
        auto* copy = new (std::nothrow) VQCSpan(*src);
        if (!copy) return;
        if (!AddItem(copy)) {
            delete copy;
            return;
        }
    }
}

// Relies on the list being sorted by start, then position. A span equal to an existing one goes
// after it: (3, 5) lands between (3, 2) and (3, 9).
std::int16_t VQCSpanList::InsertSorted(VQCSpan* span) {
    if (!span) return 0;
    for (const VQCListNode* n = GetNodeAt(0); n; n = n->m_Next) {
        const auto* s = static_cast<const VQCSpan*>(static_cast<const VQCBase*>(n->m_Item));
        if (s && (s->m_Start > span->m_Start || (s->m_Start == span->m_Start && s->m_Position > span->m_Position)))
            return InsertItemBefore(s, span);
    }
    return AddItem(span);
}

// Swaps the span with its predecessor, whatever their starts, so the sorted order may be lost.
// Returns 0 if it is first or absent.
std::int16_t VQCSpanList::MoveUp(VQCSpan* span) {
    std::int32_t index = 0;
    for (const VQCListNode* n = GetNodeAt(0); n; n = n->m_Next, ++index) {
        if (n->m_Item == static_cast<void*>(static_cast<VQCBase*>(span))) {
            if (index == 0) return 0;
            return SwapItems(index - 1, index);
        }
    }
    return 0;
}

// Pointers to these spans kept elsewhere are dangling after this call.
void VQCSpanList::DeleteAll() {
    SetDeleteItems(1);
    RemoveAll();
    SetDeleteItems(0);
}

bool VQCSpanList::operator==(const VQCSpanList& other) const {
    if (GetCount() != other.GetCount()) return false;
    const VQCListNode* a = GetNodeAt(0);
    const VQCListNode* b = other.GetNodeAt(0);
    for (; a && b; a = a->m_Next, b = b->m_Next) {
        const auto* sa = static_cast<const VQCSpan*>(static_cast<const VQCBase*>(a->m_Item));
        const auto* sb = static_cast<const VQCSpan*>(static_cast<const VQCBase*>(b->m_Item));
        // Two null items match each other; a null never matches a span.
        if (!sa || !sb) {
            if (sa != sb) return false;
            continue;
        }
        if (*sa != *sb) return false;
    }
    return true;
}
