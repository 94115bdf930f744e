// The clipboard: CF_TEXT goes on to the host's clipboard (as UTF-8); CF_DIB and CF_PALETTE are
// kept by the layer and can be written to a PNG on request.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

constexpr UINT CF_TEXT = 1;
constexpr UINT CF_BITMAP = 2;
constexpr UINT CF_DIB = 8;
constexpr UINT CF_PALETTE = 9;

BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
BOOL EmptyClipboard();
// Takes ownership of a global block (CF_TEXT, CF_DIB) or a palette (CF_PALETTE). Returns the
// handle, or null when the clipboard is not open.
HANDLE SetClipboardData(UINT format, HANDLE data);
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
HWND GetClipboardOwner();

// Inspection for tests and tools: the bytes of a format put on the clipboard (for CF_PALETTE
// the entries as R, G, B, flags), or nothing.
std::optional<std::vector<BYTE>> ClipboardBytes(UINT format);
// Writes the clipboard's CF_DIB (8-bit, with CF_PALETTE's colours when present, else the DIB's
// own colour table) to a PNG file. False when there is no DIB or it cannot be written.
bool SaveClipboardDibPng(const std::string& hostPath);
// Tests: forget everything on the clipboard.
void ResetClipboard();

}  // namespace win
