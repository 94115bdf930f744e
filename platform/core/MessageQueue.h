// The thread's message queue: posting, retrieval with filters, dispatch, timers, and the one
// thread-safe entry used by the audio thread.
#pragma once

#include "platform/core/Messages.h"
#include "platform/core/WinTypes.h"

namespace win {

// PeekMessage flags.
constexpr UINT PM_NOREMOVE = 0x0000;
constexpr UINT PM_REMOVE = 0x0001;
constexpr UINT PM_NOYIELD = 0x0002;

// Posted-message capacity before the program sizes the queue.
constexpr int kDefaultMessageQueueSize = 10000;

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
constexpr UINT USER_TIMER_MINIMUM = 10;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// Sets how many posted messages the queue holds; a post into a full queue fails.
BOOL SetMessageQueue(int size);

BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam);
void PostQuitMessage(int exitCode);

// Retrieval order: posted messages, the quit request, input, WM_PAINT, WM_TIMER.
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax);  // 0 on WM_QUIT, -1 on error
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
LONG GetMessageTime();
DWORD GetMessagePos();

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);

// Posts from any thread (the audio thread's completion messages). The message joins the main
// queue on the queue's next look for messages and is never refused for capacity; a message for
// a window that is gone by then is dropped. Wakes a host wait in progress.
BOOL PostMessageFromAnyThread(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// Ends a wait in progress so that the queue looks again, from any thread.
void WakeQueueFromAnyThread();

}  // namespace win
