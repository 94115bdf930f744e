// File access with retry: every data file is opened through VQOpenFileRetry, which turns
// open errors into the program's own boxes and lets the user retry; thin read, seek and
// close wrappers; a file search; quitting; and a few small shared system functions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "foundation/VQCColour.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"
#include "platform/files/Files.h"

class VQCFileFinder : public VQCBase {
public:
    // An attribute value of 0 becomes 33; it is kept only, the search does not filter by it.
    VQCFileFinder(const char* pattern, std::int32_t attributes);
    ~VQCFileFinder() override;
    VQCFileFinder(const VQCFileFinder&) = delete;
    VQCFileFinder& operator=(const VQCFileFinder&) = delete;

    bool First();
    bool Next();
    // The last-write time of the entry found (starts the search when none is open).
    std::int64_t GetWriteTime();
    std::int64_t GetTime() { return GetWriteTime(); }
    const win::_finddata_t& GetFindData() const { return m_FindData; }

    std::intptr_t m_Handle = -1;
    win::_finddata_t m_FindData{};
    VQCString m_Pattern;
    std::int32_t m_Attributes = 33;

private:
    void Close();
};

// What the open-file dialog is given and gives back (the common dialog's fields).
struct VQOpenFileRequest {
    win::HWND owner = nullptr;
    std::string filter;  // the list form: description, NUL, pattern, NUL, ..., NUL
    std::uint32_t filterIndex = 1;
    char file[512] = {};       // in: the path to start from; out: the path chosen
    char fileTitle[512] = {};  // out: the name and extension chosen
    const char* initialDir = nullptr;
    const char* title = nullptr;
    std::uint32_t flags = 0;
};
constexpr std::uint32_t kVQOfnHideReadOnly = 0x00000004;  // OFN_HIDEREADONLY

// The CD-ROM steps of the data location that a failed open calls on. Unset, the disc counts
// as the right one and nothing is located or chosen.
struct VQFileAccessHooks {
    std::function<std::int16_t()> IsRightCD;
    std::function<std::int16_t()> LocateCD;
    std::function<void(char drive)> ReadVolumeLabel;
    std::function<std::int16_t(std::int32_t mode)> ChooseDrive;
    // The open-file dialog; non-zero when the user chose a file. Unset: nothing is chosen.
    std::function<int(VQOpenFileRequest& request)> OpenFileDialog;
    // How the process ends (tests replace it); std::exit by default.
    std::function<void(int code)> EndProcess;
};
VQFileAccessHooks& VQGetFileAccessHooks();
// Points the foundation's quit and retrying-open hooks at the functions below and the
// open-file dialog at the layer's file chooser (VQRunOpenFileDialog).
void VQInstallFileAccessHooks();
// Shows the layer's open-file chooser for the request; non-zero when the user chose a file,
// whose path is then in request.file.
int VQRunOpenFileDialog(VQOpenFileRequest& request);

std::int16_t VQFileExists(const char* path);
win::HFILE VQOpenFileRetry(const char* name, win::UINT style, std::int16_t* error);
int VQFileNotFound(const char* name);
std::int32_t VQGetFileSize(win::HFILE file);
std::int32_t VQSeekFile(win::HFILE file, std::int32_t offset, int origin);
std::int32_t VQReadFile(win::HFILE file, void* buffer, std::int32_t count, win::DWORD* error);
std::int32_t VQReadFileChecked(win::HFILE file, void* buffer, std::int32_t count, win::DWORD* error);
std::int32_t VQReadBlock(win::HFILE file, void* buffer, std::uint32_t count, win::DWORD* error);
void VQCloseFile(win::HFILE file);

// Closes the main window, runs the application's exit step (the orderly shutdown that saves
// the user's data) and ends the process with 0. Reached again during that shutdown, it ends
// the process at once.
void VQQuit();
// Tests: forget that a quit is under way.
void VQResetQuitState();

void VQDelay(std::uint32_t milliseconds);
win::DWORD VQGetTickCount();
win::HDC VQGetScreenDC();
std::int16_t VQReleaseScreenDC(win::HDC dc);
int VQTwipsToPixels(int twips, win::HDC dc);
void VQNearestColour(VQCColour& out, win::HDC dc, const VQCColour* colour);
void VQFillRectColour(win::HDC dc, const VQCRect& rect, const VQCColour& colour);
void VQDebugFrameRect(win::HDC dc, const VQCRect& rect, const VQCColour& colour);
// The filter's last character is its separator; every occurrence becomes a terminator, giving
// the dialog's list form.
std::string VQMakeDialogFilter(const char* filter);
// Lets the user choose a file; `path` is where the dialog starts and, when a file was chosen,
// becomes it. Returns the dialog's result.
int VQChooseFileToOpen(VQCString& path, const char* initialDir, const char* title, const char* filter);
// A chooser request owned by the focus window that starts at `path` (cut to the request's
// buffer), with the given filter list, folder, title and flags.
VQOpenFileRequest VQMakeFileRequest(const VQCString& path, std::string filter, const char* initialDir,
                                    const char* title, std::uint32_t flags);
// The drive and directory parts of a path, joined.
void VQSplitDriveDir(const char* path, VQCString& out);
