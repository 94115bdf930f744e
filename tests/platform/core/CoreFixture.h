// Fixture for the window-layer tests: a headless host, a registered class whose procedure logs
// every message it gets, and per-test handlers that can answer a message instead of the default.
#pragma once

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/WinUser.h"
#include "platform/core/WindowManager.h"
#include "support/HeadlessTest.h"

namespace win {

// For comparing and printing rectangles in expectations.
inline bool operator==(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}
inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << "{" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << "}";
}

}  // namespace win

namespace coretest {

struct Logged {
    win::HWND hwnd;
    win::UINT msg;
    win::WPARAM wParam;
    win::LPARAM lParam;
};

using Handler = std::function<std::optional<win::LRESULT>(win::HWND, win::UINT, win::WPARAM, win::LPARAM)>;

class CoreTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Classes "Logged" (CS_DBLCLKS) and "LoggedNoDbl" (no double clicks), both logging.
    static constexpr const char* kClass = "Logged";
    static constexpr const char* kClassNoDbl = "LoggedNoDbl";

    win::HWND Make(win::DWORD style, int x, int y, int w, int h, win::HWND parent = nullptr,
                   const char* cls = kClass, void* param = nullptr);
    // A visible top-level popup window (no frame), activated.
    win::HWND Popup(int x, int y, int w, int h, win::HWND owner = nullptr);

    // The logged messages of one kind (any window when hwnd is null).
    std::vector<Logged> Of(win::UINT msg, win::HWND hwnd = nullptr) const;
    // The messages of the given kinds in the order they came, as "name@window" strings.
    std::vector<std::string> Sequence(const std::vector<win::UINT>& kinds) const;
    void ClearLog();

    // Retrieves and dispatches until nothing is waiting (the queue does not wait).
    int Pump();

public:
    std::vector<Logged> log;   // every message the logging procedure got
    Handler handler;           // answers a message instead of DefWindowProc when it returns a value
    std::vector<win::HWND> made;  // windows made by Make, in order (their index names them)
};

std::string MsgName(win::UINT msg);

}  // namespace coretest
