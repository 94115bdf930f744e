// Locating the title's INI file and the shared INI file that WIN.INI names.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/VQCSettings.h"
#include "foundation/VQMessageIds.h"
#include "platform/files/Files.h"
#include "platform/files/Profile.h"
#include "platform/files/Volumes.h"
#include "platform/resources/Module.h"

namespace {

// Size of the buffers for profile values, terminator included, so a longer value arrives cut to
// 511 characters.
constexpr win::DWORD kBuffer = 512;

// A null or empty name counts as missing, and so does a directory, so a folder that has the INI
// file's name is not taken for it.
bool FileExists(const char* name) {
    if (name == nullptr || *name == '\0') return false;
    const win::DWORD attributes = win::GetFileAttributesA(name);
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace

// The result ends in the separator because _splitpath leaves it on the directory part, and callers
// append a file name directly: C:\APP\GAME.EXE splits into "C:" and "\APP\" and gives "C:\APP\".
VQCStringObj VQGetProgramDirectory() {
    // The extra zeroed byte keeps the text terminated even if the call fills all MAX_PATH
    // characters.
    char module[win::MAX_PATH + 1] = {};
    win::GetModuleFileNameA(nullptr, module, win::MAX_PATH);
    // A host path is named by its drive when a volume holds it, so that the drive of the
    // program directory means what it does on a DOS system.
    if (module[0] == '/') {
        if (const auto dos = win::VolumeTable::Get().HostToDos(module)) {
            std::snprintf(module, sizeof module, "%s", dos->c_str());
        }
    }
    char drive[win::_MAX_DRIVE + 1] = {};
    char dir[win::_MAX_DIR + 1] = {};
    win::_splitpath(module, drive, dir, nullptr, nullptr);
    VQCString result(drive);
    result += dir;
    return VQCStringObj(result);
}

std::string VQGetFullProgramDirectory() {
    std::vector<char> module(win::MAX_PATH);
    for (;;) {
        const win::DWORD got = win::GetModuleFileNameA(nullptr, module.data(), static_cast<win::DWORD>(module.size()));
        // A return equal to the buffer size means the path was cut, so the buffer doubles and the
        // call repeats. A failed call returns 0, which ends the loop with the zeroed buffer and so
        // an empty path.
        if (got < module.size()) break;
        module.resize(module.size() * 2);
    }
    std::string path = module.data();
    if (!path.empty() && path[0] == '/') {
        if (const auto dos = win::VolumeTable::Get().HostToDos(path)) path = *dos;
    }
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

bool VQProgramDirectoryFits() {
    return VQGetFullProgramDirectory().size() + kVQLongestFileName <= static_cast<std::size_t>(win::MAX_PATH - 1);
}

// Returns 0 and leaves path untouched when the section name cannot be loaded or the profile has no
// value.
std::int16_t GetSharedIniPath(VQCString& path) {
    VQCString section;
    if (section.LoadString(kMsgMmappSection) == 0) return 0;
    char buffer[kBuffer] = {};
    win::GetProfileStringA(section, "Path", "", buffer, kBuffer);
    if (buffer[0] == '\0') return 0;
    path = buffer;
    return 1;
}

void VQGetIniFilePath(VQCString& path) {
    std::vector<std::string> searched;
    VQGetIniFilePath(path, searched);
}

// Tries the program directory in developer mode, then the product's installed directory, then the
// program directory, and stops at the first existing file. The paths tried land in searched in
// that order, repeats included.
void VQGetIniFilePath(VQCString& path, std::vector<std::string>& searched) {
    searched.clear();
    const auto found = [&](const VQCString& candidate) {
        if (candidate.GetLength() > 0) searched.emplace_back(candidate.GetText());
        return FileExists(candidate);
    };
    VQCString fileName;
    if (fileName.LoadString(kMsgIniFileName) == 0) fileName = "qz32.ini";
    const VQCStringObj programDir = VQGetProgramDirectory();

    VQCString candidate;
    bool installedNamed = false;
    VQCString section;
    VQCString key;
    if (section.LoadString(kMsgMmappSection) != 0 && key.LoadString(kMsgPathKey) != 0) {
        char shared[kBuffer] = {};
        win::GetProfileStringA(section, key, "", shared, kBuffer);
        char developer[kBuffer] = {};
        if (shared[0] != '\0') {
            win::GetPrivateProfileStringA("InstalledApp", "Developer", "", developer, kBuffer, shared);
        }
        if (std::strcmp(developer, "1") == 0) {
            candidate = VQCString(programDir) + fileName;
            if (found(candidate)) {
                path = candidate;
                return;
            }
            // Clears the failed developer path. If the product name cannot be loaded, the check
            // below then sees an empty name and fails at once.
            candidate = "";
        }
        VQCString product;
        if (product.LoadString(kMsgProductName) != 0) {
            char installed[kBuffer] = {};
            if (shared[0] != '\0') {
                win::GetPrivateProfileStringA(product, key, "", installed, kBuffer, shared);
            }
            // With no installed directory this becomes a root name such as "\qz32.ini", which is
            // still tested but left out of searched.
            candidate = VQCString(installed) + "\\" + fileName;
            installedNamed = installed[0] != '\0';
        }
    }
    // Without an installed directory the candidate is only the bare root name: not worth naming.
    if (installedNamed ? found(candidate) : FileExists(candidate)) {
        path = candidate;
        return;
    }
    candidate = VQCString(programDir) + fileName;
    if (found(candidate)) {
        path = candidate;
        return;
    }
    // Nothing was found, so path gets the bare file name without any check. An empty path is
    // therefore not the sign of failure.
    path = fileName;
}
