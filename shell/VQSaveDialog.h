// Asking the user for a file to save to: the file chooser with the save flags (no read-only
// result, the folder must exist, the working folder kept, no read-only box, a prompt before
// replacing a file).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/VQCString.h"

constexpr std::uint32_t kVQSaveFlags = 0x00008000 | 0x00000800 | 0x00000008 | 0x00000004 | 0x00000002;

// `filter` is "description^pattern^description^pattern"; `defaultExt` (without a dot) is
// added to a chosen name that has no extension. Returns 1 with the chosen path in `path`, or 0
// when the user cancelled or the choice cannot be saved to.
std::int16_t VQChooseFileToSave(VQCString& path, const char* filter, const char* defaultExt,
                                const char* initialDir, const char* title);

// The dialog's list form of a "^"-separated filter: every "^" becomes a terminator and the
// list ends with an empty entry.
std::string VQMakeSaveFilter(const char* filter);
