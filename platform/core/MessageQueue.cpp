// The message queue. Retrieval order: posted messages, the quit request, input, WM_PAINT (while
// a visible window has an update region), WM_TIMER (when due). Timers are deadlines checked here;
// the queue waits through the host up to the earliest deadline of its timers and sources.
#include "platform/core/MessageQueue.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "platform/core/Clock.h"
#include "platform/core/CoreState.h"
#include "platform/core/Host.h"
#include "platform/core/ProcessEnd.h"
#include "platform/core/WinErrors.h"

namespace win {

using namespace detail;

namespace {

// Messages posted from other threads, merged into the queue on its next look.
struct SideQueue {
    // Guards messages and woken, the queue data that other threads touch. The rest of the queue
    // state is used without a lock and belongs to the queue's own thread.
    std::mutex mutex;
    std::condition_variable wake;
    std::vector<MSG> messages;
    // Remembers a wake that comes while nobody is waiting, so that the next wait returns at once.
    bool woken = false;
};

SideQueue& Side() {
    static SideQueue q;
    return q;
}

// The filter value -1 selects messages that have no window.
HWND ThreadOnlyFilter() { return reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)); }

// Zero for both limits means no filter; otherwise both ends are included.
bool RangeMatches(UINT msg, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    return msg >= min && msg <= max;
}

bool HwndMatches(HWND msgHwnd, HWND filter) {
    if (!filter) return true;
    if (filter == ThreadOnlyFilter()) return msgHwnd == nullptr;
    return msgHwnd == filter;
}

// The signed difference keeps the order right when the 32-bit tick count wraps: due 0xFFFFFFF0 and
// now 0x00000010 differ by 32, so the timer is due. This holds for distances below 2^31 ms, which
// USER_TIMER_MAXIMUM respects.
bool Due(DWORD due, DWORD now) { return static_cast<std::int32_t>(now - due) >= 0; }

// Swaps the messages out under the lock and handles them after releasing it, so posting threads
// are held up only for the swap. Time and mouse position are filled in here, on the queue's
// thread, because the posting thread leaves them unset. Capacity is not checked.
void MergeSideQueue() {
    std::vector<MSG> incoming;
    {
        SideQueue& q = Side();
        std::lock_guard<std::mutex> lock(q.mutex);
        incoming.swap(q.messages);
        q.woken = false;
    }
    State& s = S();
    for (MSG& m : incoming) {
        if (m.hwnd && !Get(m.hwnd)) continue;  // its window has gone
        m.time = GetTickCount();
        m.pt = s.mousePos;
        s.posted.push_back(m);
    }
}

void AdvanceSources() {
    // Advance may add or remove sources, so the loop runs over a copy. Each pointer is looked up
    // in the live list before use, since a removed source may already be destroyed.
    std::vector<DeadlineSource*> sources = S().sources;
    for (DeadlineSource* src : sources) {
        auto& live = S().sources;
        if (std::find(live.begin(), live.end(), src) == live.end()) continue;  // removed meanwhile
        src->Advance(GetTickCount());
    }
}

// Runs before every look at the queue. The side queue is merged last, so that messages put there
// while the sources advance or the host polls are found in the same look.
void Prepare() {
    AdvanceSources();
    if (HasHost()) GetHost().Poll();
    DeliverStopRequest();
    MergeSideQueue();
}

// Depth first, a parent before its children. A hidden window hides its whole subtree from the
// search, while one that merely fails the filter still has its children searched.
HWND FindPaintWindow(const std::vector<HWND>& list, HWND filter) {
    for (HWND h : list) {
        Window* w = Get(h);
        if (!w || !(w->style & WS_VISIBLE)) continue;
        if ((!w->update.Empty() || w->internalPaint) && HwndMatches(h, filter)) return h;
        if (HWND c = FindPaintWindow(w->children, filter)) return c;
    }
    return nullptr;
}

// Feeds GetMessageTime and GetMessagePos, for peeked messages as well as removed ones. The
// position keeps the low 16 bits of each coordinate: x = -1, y = 5 is stored as 0x0005FFFF.
void Stamp(MSG& m) {
    S().lastMessageTime = static_cast<LONG>(m.time);
    S().lastMessagePos = MAKELONG(static_cast<WORD>(m.pt.x), static_cast<WORD>(m.pt.y));
}

// One look at the queue; true when a message matching the filter was found.
bool Scan(MSG* out, HWND filter, UINT min, UINT max, bool remove) {
    Prepare();
    State& s = S();
    // Read after Prepare, so time spent in the sources and the host counts towards the timers
    // below.
    DWORD now = GetTickCount();

    for (auto it = s.posted.begin(); it != s.posted.end(); ++it) {
        if (!HwndMatches(it->hwnd, filter) || !RangeMatches(it->message, min, max)) continue;
        *out = *it;
        if (remove) s.posted.erase(it);
        Stamp(*out);
        return true;
    }

    // The quit request is a flag and not a queued message, so it stays behind all matching posted
    // messages and takes no capacity. The message range applies to it, the window filter does not.
    if (s.quitPosted && RangeMatches(WM_QUIT, min, max)) {
        *out = MSG{};
        out->message = WM_QUIT;
        out->wParam = static_cast<WPARAM>(s.quitCode);
        out->time = now;
        out->pt = s.mousePos;
        if (remove) s.quitPosted = false;
        Stamp(*out);
        return true;
    }

    // The index moves on only past events that the filter leaves in the stream; after an erase it
    // already names the next event.
    for (std::size_t i = 0; i < s.input.size();) {
        // A copy, because the event is erased from the stream before CommitInput uses it.
        InputEvent ev = s.input[i];
        RoutedInput routed = RouteInput(ev);
        if (!routed.valid) {
            // Nothing can receive it (no window under the point, no focus): it is lost, as on Windows.
            if (i < s.input.size()) s.input.erase(s.input.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Left in place for a later call with another filter.
        if (!HwndMatches(routed.msg.hwnd, filter) || !RangeMatches(routed.msg.message, min, max)) {
            ++i;
            continue;
        }
        // A peek stops before CommitInput and leaves the event in the stream, to be routed afresh
        // next time.
        if (!remove) {
            *out = routed.msg;
            Stamp(*out);
            return true;
        }
        if (i >= s.input.size()) break;
        s.input.erase(s.input.begin() + static_cast<std::ptrdiff_t>(i));
        // When CommitInput refuses the event, it is already gone from the stream and the search
        // goes on with the one after it.
        if (!CommitInput(ev, routed)) continue;
        *out = routed.msg;
        Stamp(*out);
        return true;
    }

    if (RangeMatches(WM_PAINT, min, max)) {
        // WM_PAINT is made up from the window's state and stored nowhere. Removing it clears only
        // internalPaint, so a window whose update region is not validated gets it again on a later
        // look.
        if (HWND h = FindPaintWindow(s.topLevel, filter)) {
            *out = MSG{};
            out->hwnd = h;
            out->message = WM_PAINT;
            out->time = now;
            out->pt = s.mousePos;
            if (remove) Get(h)->internalPaint = false;
            Stamp(*out);
            return true;
        }
    }

    if (RangeMatches(WM_TIMER, min, max)) {
        // Among the due timers the earliest deadline wins, and on a tie the lower serial, that is,
        // the one created first.
        Timer* best = nullptr;
        for (Timer& t : s.timers) {
            if (!HwndMatches(t.hwnd, filter) || !Due(t.due, now)) continue;
            if (!best || static_cast<std::int32_t>(t.due - best->due) < 0 ||
                (t.due == best->due && t.serial < best->serial))
                best = &t;
        }
        // The next deadline counts from now, not from the old one: a 100 ms timer due at 1000 but
        // retrieved at 1350 gives one message and is next due at 1450.
        if (best) {
            *out = MSG{};
            out->hwnd = best->hwnd;
            out->message = WM_TIMER;
            out->wParam = best->id;
            // The callback travels in lParam, where DispatchMessageA looks for it.
            out->lParam = reinterpret_cast<LPARAM>(best->proc);
            out->time = now;
            out->pt = s.mousePos;
            // Missed periods fold into this one message.
            if (remove) best->due = now + best->elapse;
            Stamp(*out);
            return true;
        }
    }
    return false;
}

// The earliest time at which a new look could find something; no value means waiting without a
// limit. Timers outside the caller's filter are left out, as they could not end its wait, but
// sources count whatever the filter, since each look advances them.
std::optional<std::uint32_t> NextDeadline(HWND filter, UINT min, UINT max) {
    State& s = S();
    DWORD now = GetTickCount();
    std::optional<std::uint32_t> best;
    auto consider = [&](std::uint32_t t) {
        if (!best || static_cast<std::int32_t>(t - *best) < 0) best = t;
    };
    if (RangeMatches(WM_TIMER, min, max))
        for (const Timer& t : s.timers)
            if (HwndMatches(t.hwnd, filter) && !Due(t.due, now)) consider(t.due);
    std::vector<DeadlineSource*> sources = s.sources;
    for (DeadlineSource* src : sources)
        if (auto d = src->NextDeadline(now)) consider(*d);
    return best;
}

void WaitForWork(std::optional<std::uint32_t> deadline) {
    // The hook runs before the thread sleeps; PeekMessageA runs it when it finds nothing, for
    // programs that poll and never get here.
    if (S().flushHook) S().flushHook();
    if (HasHost()) {
        GetHost().WaitUntil(deadline);
        return;
    }
    // No host: real time, woken early by a post from another thread.
    SideQueue& q = Side();
    std::unique_lock<std::mutex> lock(q.mutex);
    // Tested under the lock: a post that came after the last merge has already sent its
    // notification, and sleeping now would miss it.
    if (!q.messages.empty() || q.woken) return;
    if (deadline) {
        // Signed, so a deadline that has just passed gives zero or less instead of a huge wait.
        auto ms = static_cast<std::int32_t>(*deadline - GetTickCount());
        if (ms <= 0) return;
        // The predicate guards against spurious wakeups. The flag stays set here; MergeSideQueue
        // clears it on the next look.
        q.wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !q.messages.empty() || q.woken; });
    } else {
        q.wake.wait(lock, [&] { return !q.messages.empty() || q.woken; });
    }
}

bool ValidFilter(HWND hwnd) { return !hwnd || hwnd == ThreadOnlyFilter() || Get(hwnd); }

}  // namespace

namespace detail {

// Messages still in the side queue are not touched; MergeSideQueue drops those whose window has
// gone.
void RemoveMessagesOf(HWND hwnd) {
    auto& posted = S().posted;
    posted.erase(std::remove_if(posted.begin(), posted.end(), [&](const MSG& m) { return m.hwnd == hwnd; }), posted.end());
}

void RemoveTimersOf(HWND hwnd) {
    auto& timers = S().timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }), timers.end());
}

void ResetQueue() {
    SideQueue& q = Side();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.messages.clear();
    q.woken = false;
}

}  // namespace detail

BOOL SetMessageQueue(int size) {
    if (size <= 0) return FALSE;
    // Shrinking below the present count discards nothing; posts fail until enough messages have
    // been retrieved.
    S().capacity = size;
    return TRUE;
}

// For the queue's own thread only, as it takes no lock; other threads use
// PostMessageFromAnyThread. A null window posts a thread message, which DispatchMessageA ignores.
BOOL PostMessageA(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    State& s = S();
    if (hwnd && !Get(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (static_cast<int>(s.posted.size()) >= s.capacity) {
        SetLastError(ERROR_NOT_ENOUGH_QUOTA);
        return FALSE;
    }
    MSG m;
    m.hwnd = hwnd;
    m.message = msg;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = GetTickCount();
    m.pt = s.mousePos;
    s.posted.push_back(m);
    return TRUE;
}

BOOL PostThreadMessageA(DWORD threadId, UINT msg, WPARAM wParam, LPARAM lParam) {
    // There is one queue, so no thread but the calling one can be addressed.
    if (threadId != GetCurrentThreadId()) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return PostMessageA(nullptr, msg, wParam, lParam);
}

// A second call before retrieval replaces the exit code and still yields a single WM_QUIT.
void PostQuitMessage(int exitCode) {
    S().quitPosted = true;
    S().quitCode = exitCode;
}

// TRUE means queued, not deliverable: the window is checked when the message is merged.
BOOL PostMessageFromAnyThread(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    {
        // The lock must end with this block. WakeQueueFromAnyThread takes the same mutex, which is
        // not recursive, so calling it with the lock held would deadlock.
        SideQueue& q = Side();
        std::lock_guard<std::mutex> lock(q.mutex);
        MSG m;
        m.hwnd = hwnd;
        m.message = msg;
        m.wParam = wParam;
        m.lParam = lParam;
        q.messages.push_back(m);
    }
    WakeQueueFromAnyThread();
    return TRUE;
}

void WakeQueueFromAnyThread() {
    SideQueue& q = Side();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.woken = true;
    }
    // Both kinds of wait in WaitForWork are ended: the condition variable without a host, Wake
    // with one.
    q.wake.notify_all();
    if (HasHost()) GetHost().Wake();
}

BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (!msg) return FALSE;
    if (!ValidFilter(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Only the PM_REMOVE bit is looked at; PM_NOYIELD has no effect.
    if (Scan(msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) return TRUE;
    if (S().flushHook) S().flushHook();
    return FALSE;
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (!msg) return -1;
    if (!ValidFilter(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    for (;;) {
        if (Scan(msg, hwnd, filterMin, filterMax, true)) return msg->message == WM_QUIT ? 0 : 1;
        // The filter window can be destroyed during the scan. Without this test the loop would
        // wait for messages to a window that no longer exists.
        if (hwnd && hwnd != ThreadOnlyFilter() && !Get(hwnd)) return -1;
        WaitForWork(NextDeadline(hwnd, filterMin, filterMax));
    }
}

BOOL WaitMessage() {
    MSG m;
    for (;;) {
        // Looks without removing, so the message that ends the wait is still there for the next
        // retrieval.
        if (Scan(&m, nullptr, 0, 0, false)) return TRUE;
        WaitForWork(NextDeadline(nullptr, 0, 0));
    }
}

BOOL TranslateMessage(const MSG* msg) {
    if (!msg) return FALSE;
    UINT m = msg->message;
    if (m != WM_KEYDOWN && m != WM_KEYUP && m != WM_SYSKEYDOWN && m != WM_SYSKEYUP) return FALSE;
    State& s = S();
    // The characters belong to one key-down, known by its window and key; any other key message
    // leaves them waiting.
    if ((m == WM_KEYDOWN || m == WM_SYSKEYDOWN) && msg->hwnd == s.translateHwnd && msg->wParam == s.translateVk &&
        !s.translateChars.empty()) {
        std::string chars;
        // The swap empties the pending characters, so translating the same message twice posts
        // them once.
        chars.swap(s.translateChars);
        bool sys = m == WM_SYSKEYDOWN;
        // Unsigned, so that characters above 0x7F keep their value: 0xE9 becomes wParam 233 and
        // not a negative number extended to full width.
        for (unsigned char ch : chars) {
            // Characters of a key the user typed are never refused for capacity.
            MSG c;
            c.hwnd = msg->hwnd;
            c.message = sys ? WM_SYSCHAR : WM_CHAR;
            c.wParam = ch;
            c.lParam = msg->lParam;
            c.time = msg->time;
            c.pt = msg->pt;
            s.posted.push_back(c);
        }
    }
    // TRUE for each of the four key messages, whether or not a character was posted.
    return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (!msg) return 0;
    // A timer with a callback bypasses the window procedure, and so works without a window. The
    // callback gets the current tick count, not the message's time.
    if (msg->message == WM_TIMER && msg->lParam) {
        auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        proc(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd) return 0;
    Window* w = Get(msg->hwnd);
    // The window may have been destroyed between retrieval and dispatch.
    if (!w) return 0;
    return CallWindowProcA(w->proc, msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

LONG GetMessageTime() { return S().lastMessageTime; }
DWORD GetMessagePos() { return S().lastMessagePos; }

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapseMs, TIMERPROC proc) {
    State& s = S();
    if (hwnd && !Get(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // An interval of 0 becomes 10 ms, so no timer is due again the moment it fires.
    UINT elapse = std::clamp(elapseMs, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM);
    DWORD due = GetTickCount() + elapse;
    // A timer without a window keeps the caller's id only if it replaces an existing one;
    // otherwise a new id is assigned, and the caller needs the return value to kill it.
    if (!hwnd) {
        auto existing = std::find_if(s.timers.begin(), s.timers.end(), [&](const Timer& t) { return !t.hwnd && id && t.id == id; });
        if (existing == s.timers.end()) id = ++s.nextThreadTimerId;
    }
    // Setting an existing timer again restarts its period and keeps its serial, hence its rank in
    // ties.
    for (Timer& t : s.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t.elapse = elapse;
            t.proc = proc;
            t.due = due;
            return hwnd ? 1 : id;
        }
    }
    Timer t;
    t.hwnd = hwnd;
    t.id = id;
    t.elapse = elapse;
    t.proc = proc;
    t.due = due;
    t.serial = s.nextTimerSerial++;
    s.timers.push_back(t);
    // For a window timer 1 only reports success; the timer is known by the caller's id.
    return hwnd ? 1 : id;
}

// WM_TIMER is made from this list at retrieval, so once the entry is erased no further one is
// generated for it.
BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    auto& timers = S().timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end()) return FALSE;
    timers.erase(it);
    return TRUE;
}

// The queue keeps a bare pointer and does not own the source, which must be removed before it is
// destroyed. Null and duplicates are ignored.
void AddDeadlineSource(DeadlineSource* source) {
    auto& sources = S().sources;
    if (source && std::find(sources.begin(), sources.end(), source) == sources.end()) sources.push_back(source);
}

void RemoveDeadlineSource(DeadlineSource* source) {
    auto& sources = S().sources;
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

}  // namespace win
