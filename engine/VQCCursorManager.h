// Named mouse cursors: the title data names cursors by word; the engine sets them by name,
// on the screen and as the main window class's cursor.
#pragma once

#include <cstdint>

#include "foundation/VQCList.h"
#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"

class VQCNamedCursor : public VQCBase {
public:
    VQCNamedCursor(const char* name, win::HCURSOR cursor) : m_Name(name), m_Cursor(cursor) {}
    VQCStringObj m_Name;
    win::HCURSOR m_Cursor;
};

class VQCCursorManager : public VQCTypedList<VQCNamedCursor> {
public:
    // 0 for an empty name; does nothing while disabled. A name without an entry changes
    // nothing, except "Watch", which falls back to the system wait cursor.
    std::int16_t SetCursor(const char* name);
    void ShowWait();
    void Reapply();
    void SetDisabled(std::int16_t flag) { m_Disabled = flag; }
    VQCNamedCursor* GetCurrent() const { return m_Current; }
    VQCNamedCursor* Find(const char* name);

private:
    VQCNamedCursor* m_Current = nullptr;
    VQCNamedCursor* m_Saved = nullptr;
    std::int16_t m_Disabled = 0;
};

// Appends the sixteen named cursors of the program (a cursor that fails to load keeps a null
// handle).
void LoadNamedCursors(VQCCursorManager& manager);
