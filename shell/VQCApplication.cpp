/*
 * Runs the program from start-up to exit code around one current application object. WinMain
 * creates no such object, so one must be constructed before it runs. It then calls Init, repeats
 * RunStep until that returns 0, and calls Exit. The current object is looked up again at each
 * stage, because handlers may replace or destroy it.
 */
#include "shell/VQCApplication.h"

#include "foundation/VQCErrors.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "shell/VQStartupReport.h"
#include "shell/VQWindowClasses.h"

namespace {

VQCApplication* g_CurrentApplication = nullptr;
std::uint32_t g_IdleCount = 0;
win::MSG g_Message{};

constexpr win::UINT kWaveOutDone = 0x3BD;  // MM_WOM_DONE: the one message that keeps the idle count

}  // namespace

VQCApplication::VQCApplication(std::int32_t priority) : m_Priority(priority) {
    if (g_CurrentApplication == nullptr || g_CurrentApplication->m_Priority < priority) g_CurrentApplication = this;
}

VQCApplication::VQCApplication(std::int32_t priority, Unregistered) : m_Priority(priority) {}

VQCApplication::~VQCApplication() {
    // No other object is promoted here; the pointer stays null until another registering
    // constructor runs.
    if (g_CurrentApplication == this) g_CurrentApplication = nullptr;
}

std::int16_t VQCApplication::Init(VQCStartupInfo& info) { return VQRegisterWindowClasses(info); }

void VQCApplication::Exit() {}

std::int16_t VQCApplication::OnIdle(std::uint32_t) { return 0; }

std::int16_t VQCApplication::RunStep() {
    // PM_NOREMOVE leaves the message queued for GetMessageA below. While the queue is empty,
    // OnIdle is called repeatedly until it returns 0, after which GetMessageA blocks until a
    // message arrives.
    while (!win::PeekMessageA(&g_Message, nullptr, 0, 0, win::PM_NOREMOVE)) {
        const std::uint32_t n = g_IdleCount++;
        VQCApplication* app = VQGetApplication();
        if (app == nullptr || app->OnIdle(n) == 0) break;
    }
    if (g_Message.message != kWaveOutDone) g_IdleCount = 0;
    if (!win::GetMessageA(&g_Message, nullptr, 0, 0)) return 0;
    VQCApplication* app = VQGetApplication();
    // With no current object, this one still handles the message already taken from the queue.
    if (app == nullptr) app = this;
    app->TranslateMessage(g_Message);
    app->DispatchMessage(g_Message);
    return 1;
}

win::BOOL VQCApplication::TranslateMessage(const win::MSG& msg) { return win::TranslateMessage(&msg); }

win::LRESULT VQCApplication::DispatchMessage(const win::MSG& msg) { return win::DispatchMessageA(&msg); }

VQCApplication* VQGetApplication() { return g_CurrentApplication; }

std::uint32_t VQGetIdleCount() { return g_IdleCount; }

void VQResetLoopState() {
    g_IdleCount = 0;
    g_Message = win::MSG{};
}

int WinMain(win::HINSTANCE instance, win::HINSTANCE prevInstance, char* cmdLine, int) {
    win::SetMessageQueue(24);
    VQSetMainStarted();
    VQCStartupInfo info{instance, prevInstance, cmdLine};
    VQCApplication* app = VQGetApplication();
    if (app == nullptr) return kVQStartupFailedExitCode;
    VQBeginStartupStep("starting");
    const bool started = app->Init(info) != 0;
    if (started) {
        VQEndStartup();
        for (;;) {
            app = VQGetApplication();
            if (app == nullptr || app->RunStep() == 0) break;
        }
    } else {
        VQReportStartupFailure();
    }
    app = VQGetApplication();
    // Exit also runs after a failed Init, so an override must cope with partly finished
    // initialisation.
    if (app != nullptr) app->Exit();
    // A failed start must not report success.
    if (!started) return kVQStartupFailedExitCode;
    // The loop's buffer still holds WM_QUIT after a normal end, and its wParam is the code given
    // to PostQuitMessage.
    return static_cast<int>(g_Message.wParam);
}
