/*
 * Finds the running program's file, loads its version block and passes the translation and three
 * strings on to the language state. The constructor does the work in order, because the
 * translation supplies the prefix under which QueryString looks up the strings. A failure before
 * the block is loaded returns early, leaving IsLoaded at 0.
 */
#include "foundation/VQCVersionInfo.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/VQCLanguage.h"
#include "platform/files/Files.h"
#include "platform/resources/Module.h"
#include "platform/resources/Version.h"

namespace {

// Language 0409 is US English, and 04e4 is code page 1252 in hexadecimal.
constexpr const char* kFallbackPrefix = "\\StringFileInfo\\040904e4\\";

// A text value: at most `length` characters, stopping at its terminator.
VQCStringObj TextValue(const void* value, win::UINT length) {
    const char* text = static_cast<const char*>(value);
    std::size_t n = 0;
    while (n < length && text[n] != '\0') ++n;
    VQCStringObj result;
    // Goes through a std::string because the value may fill its whole length without a terminator.
    result = VQCString(std::string(text, n).c_str());
    return result;
}

}  // namespace

VQCStringObj VQCVersionInfo::QueryString(const void* block, const char* prefix, const char* name) {
    for (const char* p : {prefix, kFallbackPrefix}) {
        char path[128];
        std::snprintf(path, sizeof path, "%s%s", p, name);
        void* value = nullptr;
        win::UINT length = 0;
        if (win::VerQueryValueA(block, path, &value, &length) && value != nullptr && length > 0) {
            // The value points into the block, so the text is copied out before the caller
            // releases it.
            return TextValue(value, length);
        }
    }
    return VQCStringObj();
}

VQCVersionInfo::VQCVersionInfo() {
    // The extra zero byte keeps the name terminated even when it fills MAX_PATH.
    char fileName[win::MAX_PATH + 1] = {};
    if (win::GetModuleFileNameA(nullptr, fileName, win::MAX_PATH) == 0) return;
    win::DWORD handle = 0;
    const win::DWORD size = win::GetFileVersionInfoSizeA(fileName, &handle);
    if (size == 0) return;
    std::vector<std::uint8_t> block(size);
    if (!win::GetFileVersionInfoA(fileName, handle, size, block.data())) return;

    void* value = nullptr;
    win::UINT length = 0;
    std::uint16_t language = 0;
    std::uint16_t codePage = 0;
    if (win::VerQueryValueA(block.data(), "\\VarFileInfo\\Translation", &value, &length) && value != nullptr &&
        length >= 4) {
        const auto* words = static_cast<const std::uint8_t*>(value);
        // The low byte comes first: the bytes 09 04 E4 04 give language 0x0409 and code page
        // 0x04E4. Without a translation both stay 0, and strings can still come from the fallback
        // prefix.
        language = static_cast<std::uint16_t>(words[0] | (words[1] << 8));
        codePage = static_cast<std::uint16_t>(words[2] | (words[3] << 8));
    }
    VQSetTranslation(language, codePage);

    char prefix[40];
    std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", language, codePage);
    const VQCStringObj product = QueryString(block.data(), prefix, "ProductName");
    const VQCStringObj version = QueryString(block.data(), prefix, "FileVersion");
    const VQCStringObj legal = QueryString(block.data(), prefix, "LegalCopyright");
    VQSetVersionStrings(product.GetText(), version.GetText(), legal.GetText());
    m_Loaded = 1;
}
