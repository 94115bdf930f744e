/*
 * Registers the program's window classes and creates windows that are each tied to a C++ object.
 * Static entries put two classes into the registry before the program starts, and
 * VQRegisterWindowClasses turns the registry into system classes, which must happen before a
 * window is created. VQCreateWindowOfClass makes the object first and offers it to the window
 * procedure through a pending slot, which is how it learns whether the object was taken.
 * VQCreateMainWindow builds on that and then sets the focus and the palette.
 */
#include "shell/VQWindowClasses.h"

#include <array>

#include "foundation/VQCErrors.h"
#include "foundation/VQFoundationHooks.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Gdi.h"
#include "platform/resources/Module.h"
#include "shell/VQCApplication.h"
#include "shell/VQCEngineServices.h"
#include "shell/VQCWindowClass.h"
#include "shell/VQFileAccess.h"
#include "shell/VQMainWindowState.h"
#include "shell/VQMainWndProc.h"

namespace {

constexpr std::int16_t kProgramIconId = 1900;

// The brush and the cursor are kept as identifiers and looked up only at registration, so static
// initialisation makes no drawing calls.
VQCWindowClass StaticClass(const char* name, VQWindowFactory factory, win::WNDPROC procedure, int stockBrush) {
    VQCWindowClass c(name, factory, procedure, nullptr, nullptr, kProgramIconId, 0, nullptr, 1);
    c.m_StockBackground = stockBrush;
    c.m_SystemCursor = win::IDC_ARROW;
    return c;
}

// Constructed in this order by static initialisation; the registry lists the last one first.
const VQCWindowClassEntry g_KestoEntry(kVQKestoClass,
                                       StaticClass(kVQKestoClass, VQMakeKestoWindow, VQMainWndProc, win::WHITE_BRUSH),
                                       0);
// The null brush paints nothing, so erasing the background leaves this window's pixels alone.
const VQCWindowClassEntry g_VideoEntry(kVQVideoClass,
                                       StaticClass(kVQVideoClass, VQMakeWindow, VQVideoWndProc, win::NULL_BRUSH), 0);

win::HINSTANCE ProgramInstance() { return win::GetModuleHandleA(nullptr); }

// The palette's static colours come from the system palette on a palette display; entries 10
// to 245 must never collapse onto them.
void SetUpMainPalette(win::HWND window) {
    win::HDC dc = win::GetDC(window);
    if (dc == nullptr) return;
    // The hook may be unset and may answer null; either way the palette is left alone.
    win::HPALETTE palette = VQGetFoundationHooks().CurrentPalette ? VQGetFoundationHooks().CurrentPalette() : nullptr;
    if (palette != nullptr) {
        const bool paletteDisplay = win::GetDeviceCaps(dc, win::BITSPIXEL) == 8;
        win::HDC screen = VQGetScreenDC();
        std::array<win::PALETTEENTRY, 256> entries{};
        // Reads all 256 entries first, so 10 to 245 keep their own colours when the table is
        // written back.
        win::GetPaletteEntries(palette, 0, 256, entries.data());
        if (paletteDisplay && screen != nullptr) {
            // Replaces 0 to 9 here and 246 to 255 below, which leaves the 236 entries in between
            // to the program.
            win::GetSystemPaletteEntries(screen, 0, 10, entries.data());
            win::GetSystemPaletteEntries(screen, 246, 10, entries.data() + 246);
        }
        for (int i = 10; i <= 245; ++i) entries[static_cast<std::size_t>(i)].peFlags = win::PC_NOCOLLAPSE;
        win::SetPaletteEntries(palette, 0, 256, entries.data());
        if (screen != nullptr) VQReleaseScreenDC(screen);
        // Changing the entries alone does not reach the display; the palette must be selected and
        // realised. The old one is selected back before the device context is released.
        win::HPALETTE old = win::SelectPalette(dc, palette, win::FALSE);
        win::RealizePalette(dc);
        win::SelectPalette(dc, old, win::TRUE);
    }
    win::ReleaseDC(window, dc);
}

}  // namespace

std::int16_t VQRegisterWindowClasses(VQCStartupInfo& info) {
    // With a previous instance the classes count as registered, and the call succeeds without
    // doing anything.
    if (info.m_PrevInstance != nullptr) return 1;
    bool failed = false;
    const win::HINSTANCE instance = info.m_Instance != nullptr ? info.m_Instance : ProgramInstance();
    VQCWindowClassRegistry::Get().ForEach([&](VQCWindowClass c) {
        // The callback returns nothing and cannot stop the walk, so after a failure the remaining
        // classes are skipped here.
        if (failed) return;
        win::WNDCLASSA wc{};
        wc.style = (c.m_NoClose != 0 ? win::CS_NOCLOSE : 0) | (c.m_DoubleClicks != 0 ? win::CS_DBLCLKS : 0);
        wc.lpfnWndProc = c.m_WndProc;
        wc.cbClsExtra = 0;
        wc.cbWndExtra = 4;  // window long 0: the window object
        wc.hInstance = instance;
        wc.hIcon = nullptr;  // the layer has no icons
        wc.hCursor = c.m_Cursor != nullptr      ? c.m_Cursor
                     : c.m_SystemCursor != nullptr ? win::LoadCursorA(nullptr, c.m_SystemCursor)
                                                   : nullptr;
        // An own brush wins over a stock brush. The test has to be >= 0 because WHITE_BRUSH is 0;
        // a negative number means no background.
        wc.hbrBackground = c.m_Background != nullptr ? c.m_Background
                           : c.m_StockBackground >= 0
                               ? static_cast<win::HBRUSH>(win::GetStockObject(c.m_StockBackground))
                               : nullptr;
        wc.lpszMenuName = c.m_MenuName;
        wc.lpszClassName = c.m_Name;
        if (win::RegisterClassA(&wc) == 0) failed = true;
    });
    if (!failed) return 1;
    // Takes back the classes registered before the failure. For the others the call fails, and its
    // result is ignored.
    VQUnregisterWindowClasses();
    return 0;
}

void VQUnregisterWindowClasses() {
    VQCWindowClassRegistry::Get().ForEach(
        [](VQCWindowClass c) { win::UnregisterClassA(c.m_Name, nullptr); });
}

// Null for an unknown class, a class without a factory or a failed creation. The object belongs to
// this function until the window procedure attaches it, and is not deleted here after that.
win::HWND VQCreateWindowOfClass(const char* className, const VQCWindowCreateParams& params) {
    VQCWindowClass* windowClass = VQCWindowClassRegistry::Get().FindClass(className);
    if (windowClass == nullptr || windowClass->m_Factory == nullptr) return nullptr;
    VQCWindow* object = windowClass->m_Factory();
    if (object == nullptr) return nullptr;
    // Must be set before CreateWindowExA, which sends the first messages to the window procedure
    // before it returns.
    VQSetPendingWindowObject(object);
    win::HWND window = win::CreateWindowExA(0, windowClass->m_Name, params.m_Title, static_cast<win::DWORD>(params.m_Style),
                                           params.m_X, params.m_Y, params.m_Width, params.m_Height, params.m_Parent,
                                           nullptr, ProgramInstance(), object);
    // Never attached (no window, or a class procedure that does not attach): the object is ours.
    if (VQGetPendingWindowObject() == object) {
        // The slot is emptied before the delete, so messages sent by DestroyWindow cannot find the
        // deleted object there.
        VQSetPendingWindowObject(nullptr);
        delete object;
        if (window != nullptr) win::DestroyWindow(window);
        return nullptr;
    }
    return window;
}

win::HWND VQCreateMainWindow(const char* caption, int width, int height) {
    VQCWindowCreateParams params;
    params.m_Title = caption != nullptr ? caption : "";
    params.m_Width = width;
    params.m_Height = height;
    // Without WS_VISIBLE the window starts hidden, and without a sizing border the user cannot
    // resize it. WS_CLIPCHILDREN keeps the parent's painting off its child windows.
    params.m_Style = static_cast<std::int32_t>(win::WS_CAPTION | win::WS_SYSMENU | win::WS_MINIMIZEBOX | win::WS_CLIPCHILDREN);
    win::HWND window = VQCreateWindowOfClass(kVQKestoClass, params);
    if (window == nullptr) {
        // The busy state ends before the error box opens, since the box waits for the user.
        if (VQCEngineServices* engine = VQGetEngineServices()) engine->EndBusy();
        ErrorBoxOK(kMsgShortOfResources);
        return nullptr;
    }
    // Stored before SetFocus, which sends its messages at once, so their handlers already find the
    // main window.
    VQGetMainWindowState().m_MainWindow = window;
    win::SetFocus(window);
    SetUpMainPalette(window);
    return window;
}
