// Whole-file reads and crash-safe whole-file writes (a uniquely named temporary file in the
// same folder, flushed, then renamed over the target). A write first removes the temporaries
// that writers killed before their rename left beside the target.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/WinTypes.h"

namespace win {

// False when the file cannot be read (errno set) or is larger than `maxBytes`.
bool ReadWholeFile(const std::string& hostPath, std::string& out, std::size_t maxBytes = 64u << 20);
// Returns 0 or a Windows error code. The file keeps its permissions; a new one gets 0644
// (less the umask). `createDirs` creates missing parent folders first.
DWORD AtomicWriteFile(const std::string& hostPath, std::string_view bytes, bool createDirs = false);
// mkdir -p; false when a component cannot be made.
bool MakeDirectories(const std::string& hostDir);

}  // namespace win
