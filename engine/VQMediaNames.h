// Where the shared sounds and animations that actions name are found: "&" names a file of the
// program's folder, other names lie below the folder of the action's owner object when the
// action is owner-relative, else below the data path.
#pragma once

#include "foundation/VQCString.h"

class VQCAction;

// The program's folder + `rest` + `extension`, when that file exists.
bool VQFindInProgramFolder(const char* rest, const char* extension, VQCStringObj& path);
// The file of `name` for `owner` (see VQBuildMediaPath).
VQCStringObj VQMediaPathFor(const char* name, const char* extension, VQCAction* owner, bool backslashBelowData);
// The data path of the template store (the start-up setting while there is none).
VQCStringObj VQMediaDataRoot();
