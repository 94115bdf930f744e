/*
 * Builds on the missing-file box: on Retry it asks for the file through the OpenFileDialog hook
 * and compares the picked name with the wanted one. A match may change the data path, by writing
 * the picked folder or by running the ChooseDrive hook. The picked path itself is not handed back,
 * so the caller has to look the file up again.
 */
#include "shell/VQDeveloperFileSearch.h"

#include <string>

#include "foundation/VQCErrors.h"
#include "foundation/VQFormat.h"
#include "foundation/VQMessageIds.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "platform/files/Wildcard.h"
#include "shell/VQFileAccess.h"
#include "shell/VQSettings.h"

namespace {

constexpr std::int32_t kDriveAndDirectory = 7;

bool g_PathOffered = false;

struct Pieces {
    std::string folder;  // drive and directory
    std::string file;    // name and extension
};

Pieces Split(const char* path) {
    char drive[win::_MAX_DRIVE + 1] = {};
    char dir[win::_MAX_DIR + 1] = {};
    char name[win::_MAX_FNAME + 1] = {};
    char ext[win::_MAX_EXT + 1] = {};
    win::_splitpath(path ? path : "", drive, dir, name, ext);
    return {std::string(drive) + dir, std::string(name) + ext};
}

}  // namespace

void VQResetDeveloperFileSearch() { g_PathOffered = false; }

int VQDeveloperFileNotFound(const char* name) {
    const int answer = ErrorBoxAbortRetryIgnore(kMsgFileNotFound, name ? name : "");
    // Past this test the answer is IDRETRY, so the early returns further down also make the caller
    // try again.
    if (answer != win::IDRETRY || !name || !*name) return answer;
    auto& hooks = VQGetFileAccessHooks();
    if (!hooks.OpenFileDialog) return answer;

    const Pieces wanted = Split(name);
    if (wanted.file.empty()) return answer;
    VQCString titleFormat;
    titleFormat.LoadString(kMsgFileNotFoundTitle);
    char title[512] = {};
    VQFormatText(title, sizeof title, titleFormat.GetText() ? titleFormat.GetText() : "%s", {VQFormatArg(name)});

    VQOpenFileRequest request;
    request.owner = win::GetFocus();
    // The filter is a pair of label and pattern, each ended by a null, with one more null closing
    // the list: "a.dat\0a.dat\0\0".
    request.filter = wanted.file + '\0' + wanted.file + '\0' + '\0';
    request.filterIndex = 1;
    wanted.file.copy(request.file, sizeof request.file - 1);
    request.initialDir = wanted.folder.empty() ? nullptr : wanted.folder.c_str();
    request.title = title;
    request.flags = kVQOfnHideReadOnly;
    if (!hooks.OpenFileDialog(request)) return answer;
    request.file[sizeof request.file - 1] = '\0';
    const Pieces chosen = Split(request.file);
    // Only name and extension are compared; the folder may differ.
    if (!win::DosNameEquals(chosen.file, wanted.file)) return answer;

    if (!g_PathOffered) {
        // Set before the question, so a No uses up the offer too.
        g_PathOffered = true;
        VQCString folder(chosen.folder.c_str());
        VQTrimBackslash(folder);
        if (ErrorBoxYesNo(kMsgDataPathNowSet, folder.GetText() ? folder.GetText() : "") == win::IDYES) {
            VQWriteDataPath(folder.GetText());
        } else {
            ErrorBoxOK(kMsgChooseDataDrive);
            if (hooks.ChooseDrive) hooks.ChooseDrive(kDriveAndDirectory);
        }
    }
    return win::IDRETRY;
}
