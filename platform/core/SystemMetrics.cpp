// System metrics: the screen size from the host settings and the non-client measures of the
// program's platform (overridable for tests and hosts), and the double-click time.
#include <algorithm>

#include "platform/core/CoreState.h"
#include "platform/core/HostSettings.h"
#include "platform/core/Window.h"
#include "platform/core/WindowManager.h"

namespace win {

using namespace detail;

namespace {

int ScreenWidth() { return GetHostSettings().screenWidth; }
int ScreenHeight() { return GetHostSettings().screenHeight; }

}  // namespace

int GetSystemMetrics(int index) {
    const auto& overrides = S().metricOverrides;
    // Overrides are looked up first, so they also work for an index the switch does not know, and
    // an override of 0 is honoured.
    if (auto it = overrides.find(index); it != overrides.end()) return it->second;
    switch (index) {
    case SM_CXSCREEN: return ScreenWidth();
    case SM_CYSCREEN: return ScreenHeight();
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 16;
    case SM_CYCAPTION: return 19;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return 3;
    case SM_CXFRAME:
    case SM_CYFRAME: return 4;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CYMENU: return 19;
    // The derived metrics call back into this function instead of reading the host settings, so an
    // override of the screen, caption or frame size carries over to them.
    case SM_CXFULLSCREEN: return GetSystemMetrics(SM_CXSCREEN);
    // With a screen height of 480 and the caption of 19 this gives 461.
    case SM_CYFULLSCREEN: return GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYCAPTION);
    case SM_MOUSEPRESENT: return 1;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 27;
    case SM_CXSIZE:
    case SM_CYSIZE: return 18;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXICONSPACING:
    case SM_CYICONSPACING: return 75;
    case SM_CMOUSEBUTTONS: return 3;
    case SM_CXMAXTRACK:
    // A maximized window reaches one frame width past the screen on both sides: 640 + 2 * 4 = 648.
    case SM_CXMAXIMIZED: return GetSystemMetrics(SM_CXSCREEN) + 2 * GetSystemMetrics(SM_CXFRAME);
    case SM_CYMAXTRACK:
    case SM_CYMAXIMIZED: return GetSystemMetrics(SM_CYSCREEN) + 2 * GetSystemMetrics(SM_CYFRAME);
    default: return 0;
    }
}

// An empty optional removes the override and brings the built-in value back; erasing an index that
// has none is harmless.
void SetSystemMetricOverride(int index, std::optional<int> value) {
    auto& overrides = S().metricOverrides;
    if (value) overrides[index] = *value;
    else overrides.erase(index);
}

UINT GetDoubleClickTime() { return S().doubleClickTime; }

BOOL SetDoubleClickTime(UINT ms) {
    // Zero selects 500 ms, so the stored time is not zero after a call.
    S().doubleClickTime = ms ? ms : 500;
    return TRUE;
}

}  // namespace win
