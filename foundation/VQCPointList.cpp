#include "foundation/VQCPointList.h"

#include <new>

VQCPointList& VQCPointList::operator=(const VQCPointList& other) {
    if (&other == this) return *this;
    RemoveAll();
    // Walk by node so the other list's cursor is left alone.
    for (const VQCListNode* n = other.GetNodeAt(0); n; n = n->m_Next) {
        const auto* src = static_cast<const VQCPoint*>(static_cast<const VQCBase*>(n->m_Item));
        if (!src) continue;
        auto* copy = new (std::nothrow) VQCPoint(*src);
        if (!copy) break;
        if (!Add(copy)) {
            delete copy;
            break;
        }
    }
    return *this;
}
