/*
 * Runs the file chooser through a hook and vets the answer before handing it back. The filter is
 * first turned into the chooser's list form; the chosen name then gets its extension, and after
 * that the folder, the file's attributes and the user's consent to replace it are checked. The
 * caller's path is written only once these checks have passed.
 */
#include "shell/VQSaveDialog.h"

#include <algorithm>
#include <cstring>

#include "platform/core/MessageBox.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "shell/VQFileAccess.h"

// "Text^*.txt" and "Text^*.txt^" both end with two terminators after "*.txt"; a null or empty
// filter gives just the two terminators.
std::string VQMakeSaveFilter(const char* filter) {
    std::string list = filter ? filter : "";
    std::replace(list.begin(), list.end(), '^', '\0');
    if (list.empty() || list.back() != '\0') list.push_back('\0');
    list.push_back('\0');
    return list;
}

namespace {

bool FolderExists(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) return true;  // the current folder
    std::string folder = path.substr(0, slash);
    // "C:\a.txt" leaves "C:", which would mean the drive's current folder, and "\a.txt" leaves
    // nothing; the added backslash makes both name the root.
    if (folder.empty() || (folder.size() == 2 && folder[1] == ':')) folder += '\\';
    const win::DWORD attributes = win::GetFileAttributesA(folder.c_str());
    return attributes != win::INVALID_FILE_ATTRIBUTES && (attributes & win::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::int16_t VQChooseFileToSave(VQCString& path, const char* filter, const char* defaultExt,
                                const char* initialDir, const char* title) {
    auto& hooks = VQGetFileAccessHooks();
    if (!hooks.OpenFileDialog) return 0;
    VQOpenFileRequest request = VQMakeFileRequest(path, VQMakeSaveFilter(filter), initialDir, title, kVQSaveFlags);
    if (!hooks.OpenFileDialog(request)) return 0;
    request.file[sizeof request.file - 1] = '\0';
    std::string chosen = request.file;
    if (chosen.empty()) return 0;

    const std::size_t nameStart = chosen.find_last_of("\\/:");
    const std::string name = nameStart == std::string::npos ? chosen : chosen.substr(nameStart + 1);
    if (name.empty()) return 0;
    if (defaultExt && *defaultExt && name.find('.') == std::string::npos) {
        if (chosen.size() + 1 + std::strlen(defaultExt) >= sizeof request.file) return 0;
        chosen += '.';
        chosen += defaultExt;
    }
    if (!FolderExists(chosen)) return 0;
    // Looked up after the extension is added: "report" may be new while "report.txt" already
    // exists.
    const win::DWORD attributes = win::GetFileAttributesA(chosen.c_str());
    if (attributes != win::INVALID_FILE_ATTRIBUTES) {
        if (attributes & (win::FILE_ATTRIBUTE_READONLY | win::FILE_ATTRIBUTE_DIRECTORY)) return 0;
        const std::string question = chosen + " already exists.\nDo you want to replace it?";
        if (win::MessageBoxA(request.owner, question.c_str(), title ? title : "Save As",
                             win::MB_YESNO | win::MB_ICONEXCLAMATION) != win::IDYES)
            return 0;
    }
    path = chosen.c_str();
    return 1;
}
