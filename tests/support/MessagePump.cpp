/*
 * Runs a message loop that checks a condition after each dispatch, with a timer to end the wait.
 */
#include "support/MessagePump.h"

#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"

namespace qz32test {

bool PumpUntil(const std::function<bool()>& done, std::uint32_t limitMs) {
    if (done()) return true;
    const win::UINT_PTR watchdog = win::SetTimer(nullptr, 0, limitMs, nullptr);
    bool ok = false;
    win::MSG msg{};
    while (win::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        // The watchdog belongs to no window, so a null hwnd and its id tell it from other timers.
        if (msg.message == win::WM_TIMER && msg.hwnd == nullptr && msg.wParam == watchdog) break;
        win::DispatchMessageA(&msg);
        if (done()) {
            ok = true;
            break;
        }
    }
    win::KillTimer(nullptr, watchdog);
    return ok;
}

}  // namespace qz32test
