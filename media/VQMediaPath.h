// Where a named sound or animation lives, below the data path or the folder of the object that
// names it, with its extension appended.
#pragma once

#include "foundation/VQCString.h"

// `name` + `extension`: with `backslashBelowData` a name beginning with "\" is taken below
// `dataRoot` (which has no trailing backslash); otherwise below `ownerFolder` (which ends in a
// backslash) when there is one, else below `dataRoot`.
VQCStringObj VQBuildMediaPath(const char* name, const char* extension, const char* dataRoot, const char* ownerFolder,
                              bool backslashBelowData);
