// Input entry points for the hosts. Points are in screen coordinates. Events join the queue's
// input stream; the window that receives each one (capture, hit test, focus) is decided when the
// program retrieves it, as Windows does.
#pragma once

#include <cstdint>

#include "platform/core/WinTypes.h"

namespace win {

enum class MouseButton { Left, Right, Middle };

void InputMouseMove(int x, int y);
void InputMouseButton(MouseButton button, bool down, int x, int y);
// A virtual key going down (repeat: auto-repeat of a key already down) or up. Shift, Control and
// Alt are keys like the others; while Alt is down keys arrive as WM_SYSKEYDOWN/WM_SYSKEYUP.
void InputKey(UINT vk, bool down, bool repeat = false);
// A character in code page 1252 typed with the latest key-down. TranslateMessage of that key-down
// posts it as WM_CHAR; a character with no pending key-down arrives as WM_CHAR by itself.
void InputChar(std::uint8_t ch);
// The interim character of an input method (message 0x10C) for the focus window.
void InputImeChar(std::uint8_t ch);
// The whole application gains or loses activation (the host window's focus).
void InputAppActivate(bool active);
// The host window's close button: SC_CLOSE for the active top-level window, else the first
// visible top-level one.
void InputCloseRequest();

// The client area, in screen coordinates, of the first visible top-level window (the area the
// SDL host shows), and that window. False when no top-level window is visible.
bool GetMainClientScreenRect(RECT* rect, HWND* hwnd = nullptr);

// The mouse position the input has reported, in screen coordinates.
POINT GetMouseScreenPos();

}  // namespace win
