// Small shell functions kept beside the ones the program uses: writing and deleting files,
// timed message loops, one- and two-character case conversion, window repainting and
// centring, a framed rectangle in a palette colour, path pieces, the memory logging switch,
// file-finder accessors, and two desktop services this system does not offer.
#pragma once

#include <cstdint>

#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"
#include "shell/VQFileAccess.h"

// Writes through _hwrite / _lwrite; the count written, or -1 on an error.
std::int32_t VQWriteFile(win::HFILE file, const void* buffer, std::int32_t count);
std::int32_t VQWriteFileSmall(win::HFILE file, const void* buffer, std::uint16_t count);
// Deletes the file (OpenFile with OF_DELETE); 1 when it is gone.
std::int16_t VQDeleteFile(const char* path);

// Dispatches messages until `milliseconds` have passed. A WM_QUIT ends the wait and is left
// on the queue.
void VQWaitDispatching(std::uint32_t milliseconds);
// As VQWaitDispatching, but a mouse button, WM_QUIT or WM_ACTIVATEAPP ends it early; 1 when it
// ended early.
std::int16_t VQWaitInterruptible(std::uint32_t milliseconds);
// Dispatches the waiting MM_WOM_DONE messages and no others; the number dispatched.
int VQDispatchWaveDone();

// Code page 1252 case conversion of `count` (1 or 2) characters in place.
void VQUpperChars(char* text, int count);
void VQLowerChars(char* text, int count);

// Invalidates and repaints every "VQKesto" window at or below `root`; the number repainted.
int VQRepaintPageWindows(win::HWND root);
// Moves the window so that its centre is the rectangle's centre (size kept).
std::int16_t VQCentreWindowOnRect(win::HWND window, const win::RECT& rect);
// Frames the rectangle in the palette entry `index`.
std::int16_t VQFrameRectPalette(win::HDC dc, const win::RECT& rect, std::uint16_t index);

// The pieces of a path: "C:", "\\DIR\\", "NAME", ".EXT".
void VQGetPathDrive(const char* path, VQCString& out);
void VQGetPathDir(const char* path, VQCString& out);
void VQGetPathName(const char* path, VQCString& out);
void VQGetPathExt(const char* path, VQCString& out);

// The `Logging` key of the `Memory` section of the title's INI file (0 when absent).
int VQGetMemoryLogging();

// The number of files matching the finder's pattern, and the entry found last.
std::int32_t VQFinderCount(VQCFileFinder& finder);
const char* VQFinderName(const VQCFileFinder& finder);
std::int64_t VQFinderSize(const VQCFileFinder& finder);
std::uint32_t VQFinderAttributes(const VQCFileFinder& finder);

// There is no desktop wallpaper to set here: always 0.
std::int16_t VQSetWallpaper(const char* bitmapPath);
// There is no input method editor service here: always 0 (the request is not sent).
std::int16_t VQSendIMEMessage(win::HWND window);
