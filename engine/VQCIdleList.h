// The engine's list of objects that get idle time; it does not own them.
#pragma once

#include "foundation/VQCList.h"
#include "foundation/VQCObject.h"

class VQCIdleList : public VQCTypedList<VQCObject> {
public:
    VQCIdleList() { SetDeleteItems(0); }
    std::int16_t Add(VQCObject* object) { return AddItem(object); }
    std::int16_t Remove(VQCObject* object) { return RemoveItem(object); }
    std::int16_t Contains(const VQCObject* object) const {
        for (std::int32_t i = 0; i < GetCount(); ++i)
            if (ItemAt(i) == object) return 1;
        return 0;
    }
};
