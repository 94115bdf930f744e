// Mouse cursors: our resource cursors and the system ones, the current cursor and its show
// count, the cursor position. The host draws the current cursor (Host::SetCursorImage).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

inline const LPCSTR IDC_ARROW = MAKEINTRESOURCEA(32512);
inline const LPCSTR IDC_IBEAM = MAKEINTRESOURCEA(32513);
inline const LPCSTR IDC_WAIT = MAKEINTRESOURCEA(32514);
inline const LPCSTR IDC_CROSS = MAKEINTRESOURCEA(32515);
inline const LPCSTR IDC_UPARROW = MAKEINTRESOURCEA(32516);
inline const LPCSTR IDC_SIZEALL = MAKEINTRESOURCEA(32646);
inline const LPCSTR IDC_NO = MAKEINTRESOURCEA(32648);
inline const LPCSTR IDC_HAND = MAKEINTRESOURCEA(32649);
inline const LPCSTR IDC_APPSTARTING = MAKEINTRESOURCEA(32650);

// A cursor resource (type RT_CURSOR) of `instance`, or with a null instance a system cursor.
// Null when there is none or the resource is malformed.
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);
HCURSOR SetCursor(HCURSOR cursor);  // answers the previous cursor
HCURSOR GetCursor();
int ShowCursor(BOOL show);          // answers the new show count; visible while it is >= 0
BOOL GetCursorPos(LPPOINT point);
// Moves the cursor and reports the move to the input as a mouse move.
BOOL SetCursorPos(int x, int y);
BOOL DestroyCursor(HCURSOR cursor);

// A cursor picture: 32-bit 0xAARRGGBB pixels (alpha 0 or 255), top-down.
struct CursorPicture {
    int width = 0;
    int height = 0;
    int hotX = 0;
    int hotY = 0;
    std::vector<std::uint32_t> pixels;
};
// The picture of a cursor handle; false for a handle that is not a cursor.
bool GetCursorPicture(HCURSOR cursor, CursorPicture* out);
// Parses the text form of our cursor resources (size, hot spot and rows of '.' clear, '#' black,
// 'o' white; other lines starting with '#' are comments). False with a reason for malformed text.
bool ParseCursorText(const char* text, std::size_t size, CursorPicture* out, std::string* error);
// Whether the cursor shows now (a cursor is set and the show count is >= 0).
bool IsCursorShowing();

}  // namespace win
