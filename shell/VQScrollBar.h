// "VQscrollbar": a vertical scroll bar drawn entirely from bitmaps, as a window class of its
// own, with a private message set and WM_VSCROLL notifications to its parent.
#pragma once

#include <array>
#include <cstdint>

#include "platform/core/WinTypes.h"

constexpr const char* kVQScrollBarClass = "VQscrollbar";

// The private messages.
constexpr win::UINT kVQSbSetRange = 0x401;     // lParam: minimum (low word), maximum (high word)
constexpr win::UINT kVQSbGetRange = 0x402;     // answers minimum (low word), maximum (high word)
constexpr win::UINT kVQSbSetPosition = 0x403;  // wParam: the position, clamped to the range
constexpr win::UINT kVQSbSetBitmaps = 0x405;   // lParam: eight bitmap handles

// WM_VSCROLL codes sent to the parent.
constexpr win::WORD kVQSbLineUp = 0;
constexpr win::WORD kVQSbLineDown = 1;
constexpr win::WORD kVQSbPageUp = 2;
constexpr win::WORD kVQSbPageDown = 3;
constexpr win::WORD kVQSbThumbPosition = 4;
constexpr win::WORD kVQSbThumbTrack = 5;

// The bitmaps, in the order of the creation data and of kVQSbSetBitmaps.
enum VQScrollBarBitmap {
    kVQSbUpNormal, kVQSbUpPressed, kVQSbDownNormal, kVQSbDownPressed,
    kVQSbThumbNormal, kVQSbThumbPressed, kVQSbTrackNormal, kVQSbTrackDragging, kVQSbBitmapCount
};

// What WM_CREATE's creation parameter points at: the eight bitmaps and the creator's cursor.
struct VQScrollBarCreateData {
    std::array<win::HBITMAP, kVQSbBitmapCount> bitmaps{};
    win::HCURSOR cursor = nullptr;
};

// Parts by vertical position.
enum VQScrollBarPart { kVQSbPartUp, kVQSbPartDown, kVQSbPartPageUp, kVQSbPartPageDown, kVQSbPartThumb, kVQSbPartCount };

// The per-window record, in window long 0.
struct VQScrollBarData {
    std::array<win::RECT, kVQSbPartCount> parts{};
    win::RECT track{};
    std::array<win::HBITMAP, kVQSbBitmapCount> bitmaps{};
    win::HCURSOR cursor = nullptr;
    win::HCURSOR arrow = nullptr;
    int pressed = 0;  // part + 1, 0 for none
    int dragging = 0;
    int repeatPart = -1;
    int minimum = 0;
    int maximum = 0;
    int position = 0;
    float pixelsPerUnit = 0.0f;
};

// Registers the class unless the instance knows it already; non-zero when it is known.
std::int16_t VQRegisterScrollBarClass(win::HINSTANCE instance);
win::LRESULT VQScrollBarWndProc(win::HWND window, win::UINT message, win::WPARAM wParam, win::LPARAM lParam);
// The record of a scroll bar window (tests and the owner's queries).
const VQScrollBarData* VQGetScrollBarData(win::HWND window);
