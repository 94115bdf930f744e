/*
 * Opens data files in a loop that turns open errors into message boxes and tries again for as long
 * as the answer is retry. The steps that depend on the disc, the file dialog and the end of the
 * process go through a shared table of hooks, and an unset hook has a default at the place of its
 * call. VQInstallFileAccessHooks links this table and the foundation's own hooks to the functions
 * here. Around that stand thin read and seek wrappers, a file search, an orderly quit that copes
 * with being entered twice, and small timing, colour and path helpers.
 */
#include "shell/VQFileAccess.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/VQCErrors.h"
#include "foundation/VQCQuietErrors.h"
#include "foundation/VQFoundationHooks.h"
#include "foundation/VQMessageIds.h"
#include "foundation/VQMulDiv.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageBox.h"
#include "platform/core/Messages.h"
#include "platform/core/ProcessEnd.h"
#include "platform/core/Window.h"
#include "platform/dialogs/CommonDialogs.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQCApplication.h"
#include "shell/VQDeveloperFileSearch.h"
#include "shell/VQStartupReport.h"

namespace {

// Set by the first VQQuit and cleared only by VQResetQuitState; it keeps the shutdown from running
// a second time inside itself.
bool g_Quitting = false;

// A hook may return where std::exit does not, so a caller must not count on control ending here.
void EndProcess(int code) {
    auto& hooks = VQGetFileAccessHooks();
    if (hooks.EndProcess)
        hooks.EndProcess(code);
    else
        std::exit(win::ProcessExitCode(code));
}

}  // namespace

// ---- VQCFileFinder ----

VQCFileFinder::VQCFileFinder(const char* pattern, std::int32_t attributes)
    : m_Pattern(pattern), m_Attributes(attributes == 0 ? 33 : attributes) {}

VQCFileFinder::~VQCFileFinder() { Close(); }

// -1 stands for "no search open" and is also what a failed _findfirst returns, so a repeated Close
// does not close a handle twice.
void VQCFileFinder::Close() {
    if (m_Handle != -1) win::_findclose(m_Handle);
    m_Handle = -1;
}

// Starts again from the first match; the earlier search is closed first, or its handle would leak.
bool VQCFileFinder::First() {
    Close();
    if (!m_Pattern.GetText()) return false;
    m_Handle = win::_findfirst(m_Pattern.GetText(), &m_FindData);
    return m_Handle != -1;
}

// Needs a First that found something. At the end of the matches the handle stays open until Close.
bool VQCFileFinder::Next() {
    if (m_Handle == -1) return false;
    return win::_findnext(m_Handle, &m_FindData) == 0;
}

// A search already open is not restarted, so after Next the time is that of the entry reached.
std::int64_t VQCFileFinder::GetWriteTime() {
    if (m_Handle == -1) First();
    return m_FindData.time_write;
}

// ---- hooks ----

VQFileAccessHooks& VQGetFileAccessHooks() {
    // Built on first use, so hooks can be set during static initialisation whichever source file
    // is initialised first.
    static VQFileAccessHooks hooks;
    return hooks;
}

int VQRunOpenFileDialog(VQOpenFileRequest& request) {
    win::OPENFILENAMEA ofn;
    ofn.hwndOwner = request.owner;
    ofn.lpstrFilter = request.filter.empty() ? nullptr : request.filter.c_str();
    ofn.nFilterIndex = request.filterIndex;
    // The dialog writes into the request's own buffers, so the chosen path and title need no
    // copying; the filter index is a plain value and is copied back below.
    ofn.lpstrFile = request.file;
    ofn.nMaxFile = sizeof request.file;
    ofn.lpstrFileTitle = request.fileTitle;
    ofn.nMaxFileTitle = sizeof request.fileTitle;
    ofn.lpstrInitialDir = request.initialDir;
    ofn.lpstrTitle = request.title;
    ofn.Flags = request.flags;
    const win::BOOL chosen = win::GetOpenFileNameA(&ofn);
    request.filterIndex = ofn.nFilterIndex;
    return chosen ? 1 : 0;
}

// Replaces whatever these three hooks held, so a test that wants its own dialog must set it after
// this call.
void VQInstallFileAccessHooks() {
    auto& foundation = VQGetFoundationHooks();
    foundation.Quit = [] { VQQuit(); };
    foundation.OpenFileRetry = [](const char* name, win::UINT style, std::int16_t* error) {
        return VQOpenFileRetry(name, style, error);
    };
    VQGetFileAccessHooks().OpenFileDialog = VQRunOpenFileDialog;
}

// ---- files ----

std::int16_t VQFileExists(const char* path) {
    // The path is used as a search pattern: one with wildcards counts as existing when some entry
    // matches.
    if (!path) return 0;
    VQCFileFinder finder(path, 0);
    return finder.First() ? 1 : 0;
}

// Returns a message box answer for the loop in VQOpenFileRetry. The disc is checked first: when it
// is the wrong one and LocateCD returns non-zero, the answer is IDRETRY and no box appears.
int VQFileNotFound(const char* name) {
    auto& hooks = VQGetFileAccessHooks();
    const bool rightCD = !hooks.IsRightCD || hooks.IsRightCD() != 0;
    if (!rightCD && hooks.LocateCD && hooks.LocateCD() != 0) return win::IDRETRY;
    if (VQIsDeveloperMode()) return VQDeveloperFileNotFound(name);
    return ErrorBoxAbortRetryIgnore(kMsgCannotFindFile, name);
}

// Answers other than IDRETRY end the loop with HFILE_ERROR returned and the code of the last
// attempt in *error.
win::HFILE VQOpenFileRetry(const char* name, win::UINT style, std::int16_t* error) {
    VQCQuietErrors quiet;
    auto& hooks = VQGetFileAccessHooks();
    win::HFILE handle = win::HFILE_ERROR;
    std::int16_t code = 0;
    int answer = 0;
    do {
        // Cleared on each pass: code 20, or a missing file under OF_EXIST, sets no answer, and a
        // retry left from the pass before would then loop again.
        answer = 0;
        win::OFSTRUCT of{};
        handle = name ? win::OpenFile(name, &of, style) : win::HFILE_ERROR;
        // A null name is not opened but takes the path of a missing file, with an empty name
        // shown.
        code = name ? static_cast<std::int16_t>(of.nErrCode) : static_cast<std::int16_t>(win::ERROR_FILE_NOT_FOUND);
        if (handle != win::HFILE_ERROR || code == 0) break;
        const char* shown = name ? name : "";
        switch (code) {
        case 2:
        case 3:
            // OF_EXIST merely asks whether the file is there, so a missing one is a result and not
            // something to report.
            if (!(style & win::OF_EXIST)) answer = VQFileNotFound(shown);
            break;
        case 4:
            answer = ErrorBoxAbortRetryIgnore(kMsgNoFileHandles, shown);
            break;
        case 20:
            break;
        case 101:
        case 102:
        case 103:
        case 104:
            // Retry passes the name's first character to ReadVolumeLabel as the drive and opens
            // again. Ignore offers a drive choice: a non-zero result becomes a retry, otherwise a
            // second box asks, and its answer decides.
            answer = ErrorBoxAbortRetryIgnore(FileErrorMessageId(code), shown);
            if (answer == win::IDRETRY) {
                if (hooks.ReadVolumeLabel) hooks.ReadVolumeLabel(shown[0]);
            } else if (answer == win::IDIGNORE) {
                if (hooks.ChooseDrive && hooks.ChooseDrive(2) != 0)
                    answer = win::IDRETRY;
                else
                    answer = ErrorBoxAbortRetryIgnore(kMsgCannotFindFile, shown);
            }
            break;
        default:
            answer = ErrorBoxAbortRetryIgnore(kMsgErrorOpeningFile, shown);
            break;
        }
    } while (answer == win::IDRETRY);
    if (error) *error = code;
    return handle;
}

// The high half of the size is not requested; the failure value 0xFFFFFFFF comes out as -1.
std::int32_t VQGetFileSize(win::HFILE file) { return static_cast<std::int32_t>(win::GetFileSize(file, nullptr)); }

std::int32_t VQSeekFile(win::HFILE file, std::int32_t offset, int origin) {
    VQCQuietErrors quiet;
    return win::_llseek(file, offset, origin);
}

std::int32_t VQReadFile(win::HFILE file, void* buffer, std::int32_t count, win::DWORD* error) {
    VQCQuietErrors quiet;
    const std::int32_t got = win::_hread(file, buffer, count);
    // The last error is read only after a failure, so a stale one is not reported; a short count
    // at the end of the file gives 0.
    if (error) *error = got == -1 ? win::GetLastError() : 0;
    return got;
}

std::int32_t VQReadFileChecked(win::HFILE file, void* buffer, std::int32_t count, win::DWORD* error) {
    VQCQuietErrors quiet;
    const std::int32_t got = win::_hread(file, buffer, count);
    // Passed on whatever the read returned, so the count, -1 for a failure, tells whether the
    // error belongs to this read.
    if (error) *error = win::GetLastError();
    return got;
}

std::int32_t VQReadBlock(win::HFILE file, void* buffer, std::uint32_t count, win::DWORD* error) {
    VQCQuietErrors quiet;
    const win::UINT got = win::_lread(file, buffer, count);
    // _lread returns an unsigned count, so its failure value is compared as unsigned and then
    // turned into -1.
    const bool failed = got == static_cast<win::UINT>(win::HFILE_ERROR);
    if (error) *error = failed ? win::GetLastError() : 0;
    return failed ? -1 : static_cast<std::int32_t>(got);
}

void VQCloseFile(win::HFILE file) { win::_lclose(file); }

// ---- quitting ----

void VQQuit() {
    // Quitting before start-up is over ends a start that failed.
    const int code = VQIsStartingUp() ? kVQStartupFailedExitCode : 0;
    // The exit code is already fixed, so whatever the report does to the start-up state cannot
    // change it.
    VQReportStartupFailure();
    if (g_Quitting) {
        EndProcess(code);
        return;
    }
    // Must be set before the close message: SendMessageA runs the window's handler at once, and
    // that may lead back here.
    g_Quitting = true;
    auto& hooks = VQGetFoundationHooks();
    win::HWND main = hooks.MainWindow ? hooks.MainWindow() : nullptr;
    if (main && win::IsWindow(main)) win::SendMessageA(main, win::WM_CLOSE, 0, 0);
    // The orderly shutdown: cancels queued actions, deletes the engine (which saves the
    // current user, the tables and the toggles) and releases the globals.
    if (VQCApplication* app = VQGetApplication()) app->Exit();
    EndProcess(code);
}

void VQResetQuitState() { g_Quitting = false; }

// ---- small system functions ----

void VQDelay(std::uint32_t milliseconds) {
    const win::DWORD start = win::timeGetTime();
    for (;;) {
        // Unsigned subtraction holds across the tick wrap: start 0xFFFFFFF0 and now 0x10 give 32.
        const win::DWORD elapsed = win::timeGetTime() - start;
        if (elapsed >= milliseconds) return;
        // Waiting on the layer's clock lets a virtual clock advance as well as a real one.
        win::Sleep(milliseconds - elapsed);
    }
}

win::DWORD VQGetTickCount() { return win::GetTickCount(); }

// Must be paired with VQReleaseScreenDC.
win::HDC VQGetScreenDC() { return win::GetDC(nullptr); }

std::int16_t VQReleaseScreenDC(win::HDC dc) { return win::ReleaseDC(nullptr, dc) ? 1 : 0; }

// A twip is 1/1440 inch. At 96 or 120 dots per inch 72 is used instead, so 240 twips give 12
// pixels there, but 24 at 144.
int VQTwipsToPixels(int twips, win::HDC dc) {
    win::HDC use = dc ? dc : win::GetDC(nullptr);
    int resolution = use ? win::GetDeviceCaps(use, win::LOGPIXELSY) : 72;
    // Only a context obtained here is released; the caller's stays with the caller.
    if (!dc && use) win::ReleaseDC(nullptr, use);
    if (resolution == 96 || resolution == 120) resolution = 72;
    return VQMulDiv(twips, resolution, 1440);
}

void VQNearestColour(VQCColour& out, win::HDC dc, const VQCColour* colour) {
    out = colour ? *colour : VQCColour();
    if (!dc || !VQHookEngineExists()) return;
    auto& hooks = VQGetFoundationHooks();
    win::HPALETTE palette = hooks.CurrentPalette ? hooks.CurrentPalette() : nullptr;
    // GetNearestColor answers for the palette selected in the context, so the current one goes in
    // first and the old one is put back afterwards.
    win::HPALETTE old = win::SelectPalette(dc, palette, win::TRUE);
    const win::COLORREF nearest = win::GetNearestColor(dc, out.GetPaletteRGB());
    win::SelectPalette(dc, old, win::TRUE);
    out = VQCColour(nearest);
}

void VQFillRectColour(win::HDC dc, const VQCRect& rect, const VQCColour& colour) {
    VQCColour c;
    VQNearestColour(c, dc, &colour);
    const win::COLORREF ref = win::RGB(c.red, c.green, c.blue);
    win::HBRUSH brush = win::CreateSolidBrush(ref);
    // Rectangle draws its border with the pen, so a pen of the fill colour makes the border part
    // of the fill.
    win::HPEN pen = win::CreatePen(win::PS_SOLID, 1, ref);
    if (brush && pen) {
        win::HGDIOBJ oldBrush = win::SelectObject(dc, brush);
        win::HGDIOBJ oldPen = win::SelectObject(dc, pen);
        win::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
        // The old objects go back first, because a brush or pen still selected in a context must
        // not be deleted.
        win::SelectObject(dc, oldBrush);
        win::SelectObject(dc, oldPen);
    }
    if (brush) win::DeleteObject(brush);
    if (pen) win::DeleteObject(pen);
}

void VQDebugFrameRect(win::HDC, const VQCRect&, const VQCColour&) {}

std::string VQMakeDialogFilter(const char* filter) {
    std::string out = filter ? filter : "";
    // An empty filter becomes an empty list of two terminators. Otherwise "Text|*.txt|" turns into
    // Text, NUL, *.txt, NUL, NUL.
    if (out.empty()) return std::string(2, '\0');
    const char separator = out.back();
    for (char& c : out)
        if (c == separator) c = '\0';
    out.push_back('\0');  // the list ends with an empty entry
    return out;
}

VQOpenFileRequest VQMakeFileRequest(const VQCString& path, std::string filter, const char* initialDir,
                                    const char* title, std::uint32_t flags) {
    VQOpenFileRequest request;
    request.owner = win::GetFocus();
    request.filter = std::move(filter);
    request.filterIndex = 1;
    // The start path goes into the dialog's 512-character buffer with its bounds kept.
    if (path.GetText()) {
        // A path of 600 characters is cut to 511, which leaves room for the terminator.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(path.GetLength()), sizeof request.file - 1);
        std::memcpy(request.file, path.GetText(), n);
        request.file[n] = '\0';
    }
    // Folder and title are kept as pointers, so the caller's strings must outlive the request.
    request.initialDir = initialDir;
    request.title = title;
    request.flags = flags;
    return request;
}

int VQChooseFileToOpen(VQCString& path, const char* initialDir, const char* title, const char* filter) {
    auto& hooks = VQGetFileAccessHooks();
    VQOpenFileRequest request = VQMakeFileRequest(path, VQMakeDialogFilter(filter), initialDir, title, kVQOfnHideReadOnly);
    const int result = hooks.OpenFileDialog ? hooks.OpenFileDialog(request) : 0;
    if (result) {
        // The buffer may have been filled by any hook, so its end is enforced before it is read as
        // a string.
        request.file[sizeof request.file - 1] = '\0';
        path = request.file;
    }
    return result;
}

// "c:\ab\x.dat" gives "c:\ab\", and a null path gives an empty result. The parts are split into
// local buffers before out changes.
void VQSplitDriveDir(const char* path, VQCString& out) {
    char drive[win::_MAX_DRIVE + 1] = {};
    char dir[win::_MAX_DIR + 1] = {};
    if (path) win::_splitpath(path, drive, dir, nullptr, nullptr);
    out = drive;
    out += dir;
}
