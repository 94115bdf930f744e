// Reads the executable's own version block: the translation (language and code page) and the
// product name, file version and legal notice. Built on the stack at start-up and by the about
// box; the values land in the language state (VQCLanguage.h).
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/VQCString.h"

class VQCVersionInfo {
public:
    // Reads the block; when the program has none the language state stays as it was.
    VQCVersionInfo();
    ~VQCVersionInfo() = default;
    VQCVersionInfo(const VQCVersionInfo&) = delete;
    VQCVersionInfo& operator=(const VQCVersionInfo&) = delete;

    // The value of prefix + name, else of "\StringFileInfo\040904e4\" + name, else empty.
    static VQCStringObj QueryString(const void* block, const char* prefix, const char* name);

    std::int16_t IsLoaded() const { return m_Loaded; }

private:
    std::int16_t m_Loaded = 0;
};
