// What the drawing layer and the hosts need of the window manager: visible client areas in
// screen coordinates, top-level enumeration, the paint region of a window in BeginPaint, a hook
// for presenting the screen, and a reset for tests.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

// The part of the window's client area that can be seen, in screen coordinates: clipped by
// every ancestor's client area, by the windows above it (top-level windows and WS_CLIPSIBLINGS
// children), and by its own children when it has WS_CLIPCHILDREN. Empty for a hidden window.
// The rectangles do not overlap.
std::vector<RECT> GetVisibleClientRects(HWND hwnd);

// The part of the window's frame (its window rectangle less its client area) that can be seen,
// clipped as its client area is, in screen coordinates. Empty for a hidden window.
std::vector<RECT> GetVisibleFrameRects(HWND hwnd);

// The visible area of the whole screen that no window covers (the desktop), screen coordinates.
std::vector<RECT> GetVisibleDesktopRects();

// The client area's top-left corner in screen coordinates; false for no window.
bool GetClientOriginScreen(HWND hwnd, POINT* origin);

// Top-level windows, top of the z-order first (visible or not).
std::vector<HWND> GetTopLevelWindows();

// While a window is between BeginPaint and EndPaint: the region being painted, in client
// coordinates (the update region BeginPaint took). False outside painting.
bool GetPaintRegion(HWND hwnd, std::vector<RECT>* rects);

// Called when the queue finds no message to hand out (before idle processing or a wait): the
// drawing layer presents the screen here when it changed.
void SetScreenFlushHook(std::function<void()> hook);

// Called after a window's visible area may have changed (shown, hidden, moved, destroyed,
// re-stacked), so window device contexts can recompute their clipping.
void SetVisibilityChangedHook(std::function<void()> hook);

// Replaces a system metric (GetSystemMetrics index) for tests and hosts; nullopt restores it.
// The screen size itself comes from the host settings.
void SetSystemMetricOverride(int index, std::optional<int> value);

// Destroys every window, class, timer, menu and queued message and puts the window manager and
// the queue back in their start state (for tests between cases). No messages are sent.
void ResetWindowManager();

}  // namespace win
