// A list of separately allocated points, deleted through their destructor.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"
#include "foundation/VQCPoint.h"

// Gives the typed list a point interface, in which assignment fills the list with new copies
// instead of sharing the other list's points.
class VQCPointList : public VQCTypedList<VQCPoint> {
public:
    VQCPointList() = default;
    VQCPointList(const VQCPointList&) = delete;
    VQCPointList& operator=(const VQCPointList& other);

    // On a zero result the point stays with the caller, which is why operator= deletes its copy
    // then.
    std::int16_t Add(VQCPoint* pt) { return AddItem(pt); }
    VQCPoint* GetFirst() { return First(); }
    VQCPoint* GetNext(const VQCPoint* pt) { return Next(pt); }
    VQCPoint* GetAt(std::int32_t index) const { return ItemAt(index); }
    std::int16_t Remove(const VQCPoint* pt) { return RemoveItem(pt); }
};
