// The list of strings behind the title's string pool. In compiled mode (the engine's data
// mode) reading serves the pool's entries by index; otherwise it works on its own list.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"
#include "foundation/VQCString.h"

class VQCTableString : public VQCTypedList<VQCStringObj> {
public:
    VQCTableString() = default;

    // Compiled mode over `count` pool entries (not owned); null entries leave compiled mode.
    void SetCompiledEntries(const VQCStringBase* entries, std::int32_t count);
    bool IsCompiled() const { return m_Entries != nullptr; }

    VQCStringBase GetAt(std::int32_t index) const;
    void add(const VQCStringBase& s);
    std::int16_t RemoveString(const VQCStringBase& s);
    VQCStringBase First();
    VQCStringBase Next(const VQCStringBase& s);
    VQCStringBase Prev(const VQCStringBase& s);
    // The first string equal to `name` and its position; an empty string and -1 when none.
    VQCStringBase Find(const VQCStringBase& name, std::int32_t& position);

private:
    void ReportCompiledChange();
    VQCListNode* FindEqual(const VQCStringBase& s) const;
    std::int32_t EntryIndex(const VQCStringBase& s) const;

    const VQCStringBase* m_Entries = nullptr;
    std::int32_t m_EntryCount = 0;
    VQCListNode* m_Cursor = nullptr;
};
