/*
 * Wraps platform calls for files, messages, windows, drawing and paths in small functions that
 * report failure through their result. They keep no state of their own and can be called in any
 * order. Variants share a helper: both timed waits run PumpUntil with a different stop test, the
 * case functions use ConvertChars, and the path functions use GetPiece. The finder functions work
 * on the caller's object: counting runs a separate search, while the accessors read the entry the
 * finder holds.
 */
#include "shell/VQShellExtras.h"

#include <algorithm>
#include <cstring>

#include "foundation/VQCLanguage.h"
#include "foundation/VQCSettings.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/core/Window.h"
#include "platform/files/Files.h"
#include "platform/files/Profile.h"
#include "platform/gdi/Gdi.h"

// A null buffer is accepted only with a count of 0.
std::int32_t VQWriteFile(win::HFILE file, const void* buffer, std::int32_t count) {
    if (file == win::HFILE_ERROR || (!buffer && count > 0) || count < 0) return -1;
    return win::_hwrite(file, static_cast<const char*>(buffer), count);
}

std::int32_t VQWriteFileSmall(win::HFILE file, const void* buffer, std::uint16_t count) {
    if (file == win::HFILE_ERROR || (!buffer && count > 0)) return -1;
    const win::UINT written = win::_lwrite(file, static_cast<const char*>(buffer), count);
    // _lwrite reports an error as the largest UINT. The count is at most 65535, so a real result
    // cannot be mistaken for it.
    return written == static_cast<win::UINT>(-1) ? -1 : static_cast<std::int32_t>(written);
}

std::int16_t VQDeleteFile(const char* path) {
    if (!path || !*path) return 0;
    win::OFSTRUCT of{};
    return win::OpenFile(path, &of, win::OF_DELETE) != win::HFILE_ERROR ? 1 : 0;
}

namespace {

// One pass of a timed wait: handles the waiting messages; true when `stop` asks to end.
template <typename Stop>
bool PumpUntil(std::uint32_t milliseconds, Stop stop) {
    const win::DWORD start = win::GetTickCount();
    for (;;) {
        win::MSG msg{};
        // The queue is emptied before the clock is looked at, so even a wait of 0 milliseconds
        // handles what is already waiting. Time spent in the handlers counts towards the wait.
        while (win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE)) {
            if (msg.message == win::WM_QUIT) {
                // PeekMessage has already removed the WM_QUIT. Posting it again with the same exit
                // code lets the caller's own message loop see it and end.
                win::PostQuitMessage(static_cast<int>(msg.wParam));
                return true;
            }
            // The answer is taken before the dispatch but acted on after it, so the click that
            // ends a wait still reaches its window. Messages behind it stay on the queue.
            const bool ends = stop(msg.message);
            win::TranslateMessage(&msg);
            win::DispatchMessageA(&msg);
            if (ends) return true;
        }
        // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // gives 32.
        const win::DWORD elapsed = win::GetTickCount() - start;
        // Past this test the remainder is above zero, so the subtraction below cannot wrap. With 4
        // milliseconds left it sleeps 4, not 10.
        if (elapsed >= milliseconds) return false;
        // Short slices keep the loop answering while the time runs on.
        win::Sleep(std::min<win::DWORD>(milliseconds - elapsed, 10));
    }
}

}  // namespace

void VQWaitDispatching(std::uint32_t milliseconds) {
    PumpUntil(milliseconds, [](win::UINT) { return false; });
}

// Key presses are dispatched but do not end the wait. WM_QUIT gives 1 as well, because PumpUntil
// answers true for it without asking the stop test.
std::int16_t VQWaitInterruptible(std::uint32_t milliseconds) {
    return PumpUntil(milliseconds, [](win::UINT message) {
               return message == win::WM_LBUTTONDOWN || message == win::WM_RBUTTONDOWN ||
                      message == win::WM_MBUTTONDOWN || message == win::WM_ACTIVATEAPP;
           })
               ? 1
               : 0;
}

int VQDispatchWaveDone() {
    int dispatched = 0;
    win::MSG msg{};
    // TranslateMessage is left out here because it only matters for key messages.
    while (win::PeekMessageA(&msg, nullptr, win::MM_WOM_DONE, win::MM_WOM_DONE, win::PM_REMOVE)) {
        win::DispatchMessageA(&msg);
        ++dispatched;
    }
    return dispatched;
}

namespace {

// Counts above 2 are cut to 2 and a terminating null stops the loop early: "abc" with count 5
// becomes "ABc" in upper case. The cast to unsigned char keeps characters from 0x80 up from
// turning negative.
void ConvertChars(char* text, int count, unsigned char (*convert)(unsigned char)) {
    if (!text || count < 1) return;
    if (count > 2) count = 2;
    for (int i = 0; i < count && text[i] != '\0'; ++i)
        text[i] = static_cast<char>(convert(static_cast<unsigned char>(text[i])));
}

// Walks the window tree depth first and returns the sum for the whole subtree. UpdateWindow paints
// at once, so a matching parent is finished before its children are visited. A child is visited
// even when its parent is of another class.
int RepaintBelow(win::HWND window) {
    int repainted = 0;
    char name[32] = {};
    if (win::GetClassNameA(window, name, sizeof name) > 0 && std::strcmp(name, "VQKesto") == 0) {
        win::InvalidateRect(window, nullptr, 1);
        win::UpdateWindow(window);
        ++repainted;
    }
    for (win::HWND child = win::GetWindow(window, win::GW_CHILD); child;
         child = win::GetWindow(child, win::GW_HWNDNEXT))
        repainted += RepaintBelow(child);
    return repainted;
}

}  // namespace

void VQUpperChars(char* text, int count) { ConvertChars(text, count, VQToUpper); }
void VQLowerChars(char* text, int count) { ConvertChars(text, count, VQToLower); }

int VQRepaintPageWindows(win::HWND root) { return root && win::IsWindow(root) ? RepaintBelow(root) : 0; }

// Only the size is taken from GetWindowRect. The rectangle must be in the coordinates MoveWindow
// expects: the screen for a top-level window, the parent's client area for a child.
std::int16_t VQCentreWindowOnRect(win::HWND window, const win::RECT& rect) {
    win::RECT own{};
    if (!window || !win::GetWindowRect(window, &own)) return 0;
    const int width = own.right - own.left;
    const int height = own.bottom - own.top;
    // In a rectangle from 0 to 640, a window 200 wide goes to x = 220. One 800 wide goes to -80
    // and sticks out equally on both sides.
    const int x = rect.left + ((rect.right - rect.left) - width) / 2;
    const int y = rect.top + ((rect.bottom - rect.top) - height) / 2;
    return win::MoveWindow(window, x, y, width, height, 1) ? 1 : 0;
}

std::int16_t VQFrameRectPalette(win::HDC dc, const win::RECT& rect, std::uint16_t index) {
    if (!dc) return 0;
    // PALETTEINDEX refers to an entry of the palette selected into the device context, so the
    // caller has to select the right one first.
    win::HBRUSH brush = win::CreateSolidBrush(win::PALETTEINDEX(index));
    if (!brush) return 0;
    const int result = win::FrameRect(dc, &rect, brush);
    // Deleted whether or not the frame was drawn, as the brush belongs to this call.
    win::DeleteObject(brush);
    return result ? 1 : 0;
}

namespace {

enum class Piece { Drive, Dir, Name, Ext };

// The buffers start out empty, so a null path yields an empty piece. The output is assigned only
// after the split, so the path may point into the output's own text.
void GetPiece(const char* path, Piece piece, VQCString& out) {
    char drive[win::_MAX_DRIVE + 1] = {};
    char dir[win::_MAX_DIR + 1] = {};
    char name[win::_MAX_FNAME + 1] = {};
    char ext[win::_MAX_EXT + 1] = {};
    if (path) win::_splitpath(path, drive, dir, name, ext);
    switch (piece) {
        case Piece::Drive: out = drive; break;
        case Piece::Dir: out = dir; break;
        case Piece::Name: out = name; break;
        case Piece::Ext: out = ext; break;
    }
}

}  // namespace

void VQGetPathDrive(const char* path, VQCString& out) { GetPiece(path, Piece::Drive, out); }
void VQGetPathDir(const char* path, VQCString& out) { GetPiece(path, Piece::Dir, out); }
void VQGetPathName(const char* path, VQCString& out) { GetPiece(path, Piece::Name, out); }
void VQGetPathExt(const char* path, VQCString& out) { GetPiece(path, Piece::Ext, out); }

int VQGetMemoryLogging() {
    VQCString file;
    VQGetIniFilePath(file);
    return static_cast<int>(win::GetPrivateProfileIntA("Memory", "Logging", 0, file.GetText() ? file.GetText() : ""));
}

// Uses its own search handle and data, so the entry the finder holds stays as it is. Matching
// directories are counted too, apart from "." and "..".
std::int32_t VQFinderCount(VQCFileFinder& finder) {
    if (!finder.m_Pattern.GetText()) return 0;
    win::_finddata_t data{};
    const std::intptr_t handle = win::_findfirst(finder.m_Pattern.GetText(), &data);
    if (handle == -1) return 0;
    std::int32_t count = 0;
    // _findfirst has already delivered an entry, so the body must run once before _findnext is
    // asked.
    do {
        if (std::strcmp(data.name, ".") != 0 && std::strcmp(data.name, "..") != 0) ++count;
    } while (win::_findnext(handle, &data) == 0);
    win::_findclose(handle);
    return count;
}

// The pointer leads into the finder: it lasts no longer than that object, and its text changes
// with the next entry found.
const char* VQFinderName(const VQCFileFinder& finder) { return finder.m_FindData.name; }
std::int64_t VQFinderSize(const VQCFileFinder& finder) { return finder.m_FindData.size; }
std::uint32_t VQFinderAttributes(const VQCFileFinder& finder) { return finder.m_FindData.attrib; }

std::int16_t VQSetWallpaper(const char*) { return 0; }  // no desktop wallpaper on this system

std::int16_t VQSendIMEMessage(win::HWND) { return 0; }  // no input method editor service here
