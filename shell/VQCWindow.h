// Window objects: every window of the program carries one in its window long 0. The object is
// made by its class's factory before the window, attached while the window is created and
// deleted when the window is destroyed; deleting it first destroys the window.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "foundation/VQCString.h"
#include "platform/core/WinTypes.h"

// What VQCreateWindowOfClass needs to make a window.
struct VQCWindowCreateParams {
    VQCString m_Title;
    std::int32_t m_X = 0;
    std::int32_t m_Y = 0;
    std::int32_t m_Width = 0;
    std::int32_t m_Height = 0;
    std::int32_t m_Style = 0;
    win::HWND m_Parent = nullptr;
};

// The kinds of activation handed to VQCWindow::OnActivate.
enum : std::int16_t {
    kVQActivateApp = 0,      // WM_ACTIVATEAPP
    kVQActivateCaption = 1,  // WM_NCACTIVATE
    kVQActivateWindow = 2,   // WM_ACTIVATE
    kVQActivateFocus = 3,    // WM_SETFOCUS and WM_KILLFOCUS
};

class VQCWindow : public VQCBase {
public:
    VQCWindow() = default;
    // With its window still alive (not destroyed yet), detaches and destroys it.
    ~VQCWindow() override;
    VQCWindow(const VQCWindow&) = delete;
    VQCWindow& operator=(const VQCWindow&) = delete;

    virtual void OnCreate() {}
    // `other` is the other window (WM_ACTIVATE, WM_SETFOCUS) or the thread id (WM_ACTIVATEAPP).
    virtual win::LRESULT OnActivate(std::int16_t kind, std::int16_t state, win::LPARAM other);

    win::HWND m_Hwnd = nullptr;
    std::int16_t m_Destroyed = 0;
};

// The object of the class "VQKesto": the main window, page windows and the splash window.
class VQCKestoWindow : public VQCWindow {
public:
    ~VQCKestoWindow() override;
    win::LRESULT OnActivate(std::int16_t kind, std::int16_t state, win::LPARAM other) override;

private:
    win::LRESULT OnActivateApp(std::int16_t state);
    win::LRESULT OnActivateWindow(std::int16_t state, win::LPARAM other);
};

VQCWindow* VQMakeWindow();
VQCWindow* VQMakeKestoWindow();

// The attach and destroy protocol run on WM_CREATE and WM_DESTROY.
void VQSetWindowObject(win::HWND window, VQCWindow* object);
void VQAttachWindowObject(win::HWND window, const void* createData);
void VQDestroyWindowObject(win::HWND window);
VQCWindow* VQGetWindowObject(win::HWND window);

// What a "VQKesto" window's going means: the main window ends the program, a page window raises
// on_close on the engine after making its parent's page the active page.
void VQKestoWindowClosed(win::HWND window);

// The object handed to the window being created, until WM_CREATE attaches it.
void VQSetPendingWindowObject(VQCWindow* object);
VQCWindow* VQGetPendingWindowObject();
