/*
 * Answers questions about one module, the program itself, whose handle is the address of a static
 * object. The file name is worked out from the host settings at each request. The command line is
 * built from that name and the configured arguments, then cached until the settings generation
 * changes.
 */
#include "platform/resources/Module.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/HostSettings.h"
#include "platform/files/Volumes.h"

struct win::HINSTANCE__ {
    int unused = 0;
};

namespace win {
namespace {

HINSTANCE__ g_programInstance;
constexpr const char* kProgramFile = "qz32.exe";

// Folds ASCII letters only, independent of locale. The loop stops at the shorter string's end, so
// the last comparison is true only when both ended: "qz32" against "qz32.exe" compares 0 with '.'
// and fails.
bool EqualNoCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        const auto ca = static_cast<unsigned char>(*a), cb = static_cast<unsigned char>(*b);
        if ((ca >= 'A' && ca <= 'Z' ? ca + 32 : ca) != (cb >= 'A' && cb <= 'Z' ? cb + 32 : cb)) return false;
    }
    return *a == *b;
}

// In DOS form when a volume holds the program directory, so that the program's drive and
// directory logic works on it; otherwise the host path.
std::string ProgramFile() {
    const std::string& home = GetHostSettings().home;
    if (home.empty()) return kProgramFile;
    if (const auto dos = VolumeTable::Get().HostToDos(home)) {
        // A drive root already ends in a backslash, so "C:\" gives "C:\qz32.exe" without a doubled
        // separator.
        return dos->back() == '\\' ? *dos + kProgramFile : *dos + "\\" + kProgramFile;
    }
    return home.back() == '/' ? home + kProgramFile : home + "/" + kProgramFile;
}

void AppendArgument(std::string& line, const std::string& arg) {
    // An empty argument is quoted too, otherwise it would vanish between the blanks.
    const bool quote = arg.empty() || arg.find_first_of(" \t\"") != std::string::npos;
    if (!quote) {
        line += arg;
        return;
    }
    line += '"';
    for (char c : arg) {
        if (c == '"') line += '\\';
        line += c;
    }
    line += '"';
}

struct CommandLine {
    std::uint32_t generation = 0;
    std::vector<char> text;
    std::size_t argumentsAt = 0;
};

CommandLine& CurrentCommandLine() {
    static CommandLine line;
    if (line.generation != HostSettingsGeneration()) {
        std::string s;
        AppendArgument(s, ProgramFile());
        s += ' ';
        const std::size_t at = s.size();
        const auto& args = GetHostSettings().arguments;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i) s += ' ';
            AppendArgument(s, args[i]);
        }
        // Refilling may move the buffer, so pointers handed out before a settings change must not
        // be used afterwards. Edits a caller made to the text are lost here as well.
        line.text.assign(s.begin(), s.end());
        line.text.push_back('\0');
        // Kept as an offset because it stays meaningful wherever the buffer lies. Without
        // arguments it lands on the terminator, giving an empty string.
        line.argumentsAt = at;
        line.generation = HostSettingsGeneration();
    }
    return line;
}

}  // namespace

HMODULE GetModuleHandleA(LPCSTR moduleName) {
    if (!moduleName || EqualNoCase(moduleName, kProgramFile) || EqualNoCase(moduleName, "qz32")) {
        return &g_programInstance;
    }
    return nullptr;
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    if (module && module != &g_programInstance) return 0;
    if (!buffer || size == 0) return 0;
    const std::string path = ProgramFile();
    // The terminator needs room too. "C:\GAMES\qz32.exe" has 17 characters, so a size of 18 fits,
    // while 17 copies 16 characters and returns 17.
    if (path.size() >= size) {
        std::memcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = '\0';
        return size;
    }
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return static_cast<DWORD>(path.size());
}

LPSTR GetCommandLineA() { return CurrentCommandLine().text.data(); }

LPSTR GetCommandLineArgumentsA() {
    CommandLine& line = CurrentCommandLine();
    return line.text.data() + line.argumentsAt;
}

}  // namespace win
