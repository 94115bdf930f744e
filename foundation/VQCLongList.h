// A list of separately allocated 32-bit integers (allocate each with `new std::int32_t`);
// the list frees them as plain storage.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"

class VQCLongList : public VQCList {
public:
    VQCLongList() = default;
    ~VQCLongList() override { RemoveAll(); }

    std::int16_t Add(std::int32_t* value) { return AddPtr(value); }
    std::int32_t* GetFirst() { return static_cast<std::int32_t*>(FirstPtr()); }
    std::int32_t* GetLast() { return static_cast<std::int32_t*>(LastPtr()); }
    std::int32_t* GetNext(const std::int32_t* value) { return static_cast<std::int32_t*>(NextPtr(value)); }
    std::int32_t* GetPrev(const std::int32_t* value) { return static_cast<std::int32_t*>(PrevPtr(value)); }
    std::int32_t* GetAt(std::int32_t index) const { return static_cast<std::int32_t*>(AtPtr(index)); }
    std::int16_t Remove(const std::int32_t* value) { return RemovePtr(value); }

protected:
    void DeleteItem(void* item) override { delete static_cast<std::int32_t*>(item); }
};
