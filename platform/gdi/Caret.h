// The system caret: one per program, owned by a window, drawn by the layer over the screen in
// the frames it presents (never into the screen's pixels), blinking at the caret blink time.
#pragma once

#include "platform/core/WinTypes.h"

namespace win {

// A null bitmap makes a solid caret; (HBITMAP)1 a grey one (drawn as the solid one).
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// Position in client coordinates of the caret's window.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(LPPOINT point);
// The hide count: a new caret starts hidden (count 1); ShowCaret lowers the count (never below
// 0) and HideCaret raises it; the caret shows at 0. Both fail for a window that does not own it
// (a null window means the caret's owner).
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);

// For tests and the frame: the caret's state.
struct CaretInfo {
    bool exists = false;
    HWND window = nullptr;
    int hideCount = 0;
    RECT screenRect{};   // where it shows, screen coordinates
    bool blinkOn = false;  // in the visible half of its blink at this moment
};
CaretInfo GetCaretInfo();

// Called by the window layer when a window is destroyed: a caret it owns goes away.
void CaretWindowDestroyed(HWND hwnd);

}  // namespace win
