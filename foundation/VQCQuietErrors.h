// Critical-error boxes of the system stay off for the guard's life: reading a drive that is not
// ready fails quietly, and the program's own boxes take the place of the system's.
#pragma once

#include "platform/core/WinTypes.h"

class VQCQuietErrors {
public:
    VQCQuietErrors();
    ~VQCQuietErrors();
    VQCQuietErrors(const VQCQuietErrors&) = delete;
    VQCQuietErrors& operator=(const VQCQuietErrors&) = delete;

private:
    win::UINT m_OldMode;
};
