// The message queue: posting, filters, capacity, retrieval order, quit, timers on the virtual
// clock, deadline sources and the post from another thread.
#include <thread>

#include "CoreFixture.h"
#include "platform/core/Deadlines.h"
#include "platform/core/WinErrors.h"

using namespace win;
using namespace coretest;

namespace {

// Drives one thread's queue through PostMessageA, PeekMessageA and GetMessageA and checks which
// message comes out next, with which time, and when a call waits. Time comes from a virtual clock,
// moved by AdvanceClock or by a waiting GetMessageA or WaitMessage, so timer tests can compare
// exact ticks. Posts from other threads enter through PostMessageFromAnyThread.
class QueueTest : public CoreTest {};

// Removes matching messages and returns their codes in retrieval order. It stops at 100, so a
// message that keeps coming back, such as an unvalidated WM_PAINT, cannot loop forever. A min and
// max of 0 mean no range filter.
std::vector<UINT> DrainCodes(HWND filter = nullptr, UINT min = 0, UINT max = 0) {
    std::vector<UINT> codes;
    MSG m;
    while (codes.size() < 100 && PeekMessageA(&m, filter, min, max, PM_REMOVE)) codes.push_back(m.message);
    return codes;
}

TEST_F(QueueTest, FiltersSelectByWindowAndRangeAndKeepTheRestInOrder) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(PostMessageA(a, WM_USER, 1, 0));
    ASSERT_TRUE(PostMessageA(b, WM_USER + 1, 2, 0));
    ASSERT_TRUE(PostMessageA(a, WM_USER + 2, 3, 0));
    ASSERT_TRUE(PostMessageA(nullptr, WM_USER + 3, 4, 0));

    MSG m;
    // The message for b is second in the queue; the one for a ahead of it is passed over and
    // stays.
    ASSERT_TRUE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2u);
    // The range includes both ends, so the messages with wParam 3 and 4 both match, and the
    // earlier one is taken.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3u);
    // -1 selects messages posted to the thread itself.
    ASSERT_TRUE(PeekMessageA(&m, reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1)), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 4u);
    EXPECT_FALSE(PeekMessageA(&m, b, 0, 0, PM_REMOVE));
    // Of the four posts only the very first is left, never having matched a filter.
    EXPECT_EQ(DrainCodes(), (std::vector<UINT>{WM_USER}));
}

TEST_F(QueueTest, NoRemoveLeavesTheMessageForTheNextLook) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    PostMessageA(a, WM_USER, 7, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.wParam, 7u);
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(QueueTest, PostIntoAFullQueueFailsUntilAMessageIsTaken) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    ASSERT_TRUE(SetMessageQueue(24));
    // Fills all 24 places with wParam 0 to 23.
    for (int i = 0; i < 24; ++i) ASSERT_TRUE(PostMessageA(a, WM_USER, static_cast<WPARAM>(i), 0)) << i;
    // Resets the error so that an old code cannot satisfy the check after the refused post.
    SetLastError(0);
    EXPECT_FALSE(PostMessageA(a, WM_USER, 99, 0));
    EXPECT_EQ(GetLastError(), ERROR_NOT_ENOUGH_QUOTA);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 0u);
    // Taking one message freed one place: 24 fits and 25 is refused again.
    EXPECT_TRUE(PostMessageA(a, WM_USER, 24, 0));
    EXPECT_FALSE(PostMessageA(a, WM_USER, 25, 0));
    // A sound completion from the audio thread is never refused, even into a full queue.
    EXPECT_TRUE(PostMessageFromAnyThread(a, MM_WOM_DONE, 0, 0));
    std::vector<UINT> codes = DrainCodes();
    // 24 posted, one taken and one added make 24, plus the sound completion, which arrives last.
    ASSERT_EQ(codes.size(), 25u);
    EXPECT_EQ(codes.back(), MM_WOM_DONE);
    EXPECT_FALSE(SetMessageQueue(0));
}

TEST_F(QueueTest, SendCallsTheProcedureAtOnceWhilePostWaitsForDispatch) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    handler = [](HWND, UINT msg, WPARAM w, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER) return static_cast<LRESULT>(w * 2);
        return std::nullopt;
    };
    ClearLog();
    // The answer 42 is the procedure's own result, 21 * 2, so the call ran before SendMessageA
    // returned.
    EXPECT_EQ(SendMessageA(a, WM_USER, 21, 0), 42);
    EXPECT_EQ(Of(WM_USER).size(), 1u);
    MSG m;
    // A sent message never shows up in the queue.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));

    PostMessageA(a, WM_USER, 5, 0);
    EXPECT_EQ(Of(WM_USER).size(), 1u);
    ASSERT_TRUE(GetMessageA(&m, nullptr, 0, 0));
    // DispatchMessageA hands back the procedure's result, 5 * 2.
    EXPECT_EQ(DispatchMessageA(&m), 10);
    EXPECT_EQ(Of(WM_USER).size(), 2u);
    EXPECT_EQ(SendMessageA(reinterpret_cast<HWND>(std::uintptr_t{0x7777770}), WM_USER, 1, 0), 0);
}

TEST_F(QueueTest, QuitComesAfterPostedMessagesAndEndsGetMessage) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    // Quit is asked for before the post, yet it comes out after it: it is held as a request and
    // answered once no posted message is left.
    PostQuitMessage(7);
    PostMessageA(a, WM_USER, 0, 0);
    MSG m;
    ASSERT_EQ(GetMessageA(&m, nullptr, 0, 0), 1);
    EXPECT_EQ(m.message, WM_USER);
    // GetMessageA returns 0 for WM_QUIT, which ends the usual message loop, and wParam carries the
    // exit code.
    EXPECT_EQ(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
    // The request is used up.
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
}

TEST_F(QueueTest, GetMessageRefusesAWindowFilterThatIsNoWindow) {
    MSG m;
    // The answer is -1, not 0, so a loop that tests only for nonzero would take this failure for a
    // message.
    EXPECT_EQ(GetMessageA(&m, reinterpret_cast<HWND>(std::uintptr_t{0x123450}), 0, 0), -1);
}

TEST_F(QueueTest, RetrievalOrderIsPostedThenInputThenPaintThenTimer) {
    HWND a = Popup(0, 0, 100, 100);
    ASSERT_TRUE(a);
    Pump();
    // The four kinds are made ready in the reverse of the expected order, so the result cannot
    // come from order of arrival.
    SetTimer(a, 1, 10, nullptr);
    AdvanceClock(50);                 // the timer is due
    InvalidateRect(a, nullptr, FALSE);  // a paint is due
    InputKey('A', true);              // input is waiting
    PostMessageA(a, WM_USER, 0, 0);   // a posted message
    std::vector<UINT> order;
    MSG m;
    for (int i = 0; i < 4 && PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE); ++i) {
        order.push_back(m.message);
        // Removing WM_PAINT leaves the region pending. Without this validation the paint would
        // come again and the timer would not get its turn.
        if (m.message == WM_PAINT) ValidateRect(a, nullptr);
    }
    EXPECT_EQ(order, (std::vector<UINT>{WM_USER, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
}

TEST_F(QueueTest, TimersFireInDeadlineOrderOnTheVirtualClock) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    const DWORD start = GetTickCount();
    ASSERT_NE(SetTimer(a, 5, 50, nullptr), 0u);
    ASSERT_NE(SetTimer(a, 0, 30, nullptr), 0u);  // id 0 is a valid id of a window timer
    std::vector<std::pair<UINT_PTR, DWORD>> fired;
    MSG m;
    // No call here moves the clock by hand; GetMessageA itself advances it to the next deadline.
    while (fired.size() < 5 && GetMessageA(&m, nullptr, 0, 0) > 0)
        if (m.message == WM_TIMER) fired.push_back({m.wParam, m.time - start});
    // Timer 0 runs every 30 ticks and timer 5 every 50, so merged by deadline they give 30, 50,
    // 60, 90 and 100.
    std::vector<std::pair<UINT_PTR, DWORD>> want{{0, 30}, {5, 50}, {0, 60}, {0, 90}, {5, 100}};
    EXPECT_EQ(fired, want);

    // A late look gets one message however many periods went by.
    ASSERT_TRUE(KillTimer(a, 0));
    // The first call removed the timer, so there is nothing left to kill.
    EXPECT_FALSE(KillTimer(a, 0));
    // This spans 20 periods of the remaining 50-tick timer.
    AdvanceClock(1000);
    std::vector<UINT> codes = DrainCodes();
    EXPECT_EQ(std::count(codes.begin(), codes.end(), WM_TIMER), 1);
}

TEST_F(QueueTest, SettingATimerAgainRestartsItAndDestroyingTheWindowStopsIt) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    const DWORD start = GetTickCount();
    SetTimer(a, 1, 100, nullptr);
    AdvanceClock(80);
    SetTimer(a, 1, 100, nullptr);
    MSG m;
    ASSERT_GT(GetMessageA(&m, nullptr, WM_TIMER, WM_TIMER), 0);
    // Setting it again at 80 starts a full period: 80 + 100 = 180. Had the first deadline been
    // kept, it would have fired at 100.
    EXPECT_EQ(m.time - start, 180u);
    DestroyWindow(a);
    // Longer than several periods, so a surviving timer would be due by now.
    AdvanceClock(500);
    EXPECT_FALSE(PeekMessageA(&m, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE));
}

TEST_F(QueueTest, WaitMessageReturnsWhenATimerComesDue) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    const DWORD start = GetTickCount();
    SetTimer(a, 3, 120, nullptr);
    EXPECT_TRUE(WaitMessage());
    EXPECT_EQ(GetTickCount() - start, 120u);
    MSG m;
    // WaitMessage only waits; the timer message is still there to be fetched.
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, WM_TIMER);
}

TEST_F(QueueTest, ThreadTimerCallsItsProcedureOnDispatch) {
    // A lambda passed as a timer procedure cannot capture, so the counter is static. It is reset
    // by hand in case the test runs more than once in a process.
    static int calls = 0;
    calls = 0;
    // Without a window the call picks the id itself, so the returned value, and not the 0 passed
    // in, must be used for KillTimer.
    UINT_PTR id = SetTimer(nullptr, 0, 20, [](HWND, UINT, UINT_PTR, DWORD) { ++calls; });
    ASSERT_NE(id, 0u);
    MSG m;
    ASSERT_GT(GetMessageA(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, id);
    DispatchMessageA(&m);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(KillTimer(nullptr, id));
}

TEST_F(QueueTest, MessagesCarryTheTimeAndPlaceTheyWerePosted) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    InputMouseMove(33, 44);
    const DWORD t = GetTickCount();
    PostMessageA(a, WM_USER, 0, 0);
    // Moves the clock between post and retrieval, so a time stamped at retrieval would be t + 500
    // and fail the checks.
    AdvanceClock(500);
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, a, WM_USER, WM_USER, PM_REMOVE));
    EXPECT_EQ(m.time, t);
    EXPECT_EQ(static_cast<DWORD>(GetMessageTime()), t);
    EXPECT_EQ(GetMessagePos(), MAKELONG(33, 44));
}

TEST_F(QueueTest, PostedMessagesOfADestroyedWindowAreDropped) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND b = Make(WS_POPUP, 0, 0, 10, 10);
    PostMessageA(a, WM_USER, 0, 0);
    PostMessageA(b, WM_USER + 1, 0, 0);
    DestroyWindow(a);
    // The handle is already dead, so this post is refused, while the earlier post to a was
    // accepted and then dropped with its window.
    EXPECT_FALSE(PostMessageA(a, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(DrainCodes(), (std::vector<UINT>{WM_USER + 1}));
}

TEST_F(QueueTest, PostsFromAnotherThreadArriveInOrderOnTheNextLook) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    HWND gone = Make(WS_POPUP, 0, 0, 10, 10);
    std::thread poster([&] {
        for (int i = 0; i < 200; ++i) PostMessageFromAnyThread(a, MM_WOM_DONE, static_cast<WPARAM>(i), 0);
        PostMessageFromAnyThread(gone, MM_WOM_DONE, 999, 0);
    });
    // Joining first means all 201 posts are made while both windows still exist. The window is
    // destroyed after that, so the message with 999 has to be dropped from those already waiting.
    poster.join();
    DestroyWindow(gone);
    std::vector<WPARAM> got;
    MSG m;
    while (PeekMessageA(&m, nullptr, MM_WOM_DONE, MM_WOM_DONE, PM_REMOVE)) got.push_back(m.wParam);
    ASSERT_EQ(got.size(), 200u);
    // Each wParam equals its index, which proves that none was lost, doubled or reordered.
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], i);
}

TEST_F(QueueTest, WithoutAHostGetMessageWakesForAPostFromAnotherThread) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    SetHost(nullptr);
    std::thread poster([a] {
        // Gives GetMessageA time to start waiting, so that the post has to wake it.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        PostMessageFromAnyThread(a, MM_WOM_DONE, 3, 4);
    });
    MSG m;
    BOOL got = GetMessageA(&m, nullptr, 0, 0);
    // Joined before the checks, since destroying a thread that is still joinable ends the process.
    poster.join();
    EXPECT_EQ(got, 1);
    EXPECT_EQ(m.message, MM_WOM_DONE);
    EXPECT_EQ(m.lParam, 4);
}

// A deadline source that posts one MM_WOM_DONE when its time comes. NextDeadline tells the queue
// how long it may wait, and Advance does the posting once the clock has got there.
class ScheduledPoster : public DeadlineSource {
public:
    ScheduledPoster(HWND hwnd, DWORD at) : m_hwnd(hwnd), m_at(at) {}
    std::optional<std::uint32_t> NextDeadline(std::uint32_t) override {
        // After the post there is no deadline left, so the source no longer limits the wait.
        if (m_done) return std::nullopt;
        return m_at;
    }
    void Advance(std::uint32_t now) override {
        ++advances;
        // The signed difference keeps the comparison right when the tick count wraps: now 5 and
        // m_at 0xFFFFFFFB give 10, which counts as reached.
        if (!m_done && static_cast<std::int32_t>(now - m_at) >= 0) {
            m_done = true;
            // lParam carries the tick of the call, so the test can see whether the wait ended
            // exactly at the deadline.
            PostMessageA(m_hwnd, MM_WOM_DONE, 0, static_cast<LPARAM>(now));
        }
    }
    int advances = 0;

private:
    HWND m_hwnd;
    DWORD m_at;
    bool m_done = false;
};

TEST_F(QueueTest, TheQueueWaitsUpToASourceDeadlineAndAdvancesTheSourceBeforeLooking) {
    HWND a = Make(WS_POPUP, 0, 0, 10, 10);
    const DWORD due = GetTickCount() + 250;
    ScheduledPoster source(a, due);
    AddDeadlineSource(&source);
    // The timer is due at 1000, well after the source at 250. If the queue ignored the source, the
    // first message would be WM_TIMER.
    SetTimer(a, 1, 1000, nullptr);
    MSG m;
    ASSERT_GT(GetMessageA(&m, nullptr, 0, 0), 0);
    // The source is a local object, so it has to leave the queue's list before the function ends.
    RemoveDeadlineSource(&source);
    EXPECT_EQ(m.message, MM_WOM_DONE);
    EXPECT_EQ(static_cast<DWORD>(m.lParam), due);
    // One call for the look before the wait and one when the deadline is reached is the least that
    // can deliver the message.
    EXPECT_GE(source.advances, 2);
    int before = source.advances;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    EXPECT_EQ(source.advances, before);  // removed sources are left alone
}

}  // namespace
