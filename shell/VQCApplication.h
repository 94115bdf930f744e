// The application object, the entry function and the message loop step.
#pragma once

#include <cstdint>

#include "foundation/VQCBase.h"
#include "platform/core/WinTypes.h"

// What WinMain hands to the application's initialisation.
struct VQCStartupInfo {
    win::HINSTANCE m_Instance = nullptr;
    win::HINSTANCE m_PrevInstance = nullptr;
    char* m_CmdLine = nullptr;  // the process's command line; start-up lower-cases it in place
};

class VQCApplication : public VQCBase {
public:
    // Becomes the current application when there is none or the current one has a lower
    // priority (of two with equal priority the first stays current).
    explicit VQCApplication(std::int32_t priority);
    // An application object that never becomes the current one.
    struct Unregistered {};
    VQCApplication(std::int32_t priority, Unregistered);
    ~VQCApplication() override;

    virtual std::int16_t Init(VQCStartupInfo& info);
    virtual void Exit();
    // One turn of the loop: idle phase, then one message. 0 once WM_QUIT was retrieved.
    virtual std::int16_t RunStep();
    virtual std::int16_t OnIdle(std::uint32_t count);
    virtual win::BOOL TranslateMessage(const win::MSG& msg);
    virtual win::LRESULT DispatchMessage(const win::MSG& msg);

    std::int32_t m_Priority;
};

VQCApplication* VQGetApplication();

// The program's entry function; returns the process's exit code.
int WinMain(win::HINSTANCE instance, win::HINSTANCE prevInstance, char* cmdLine, int showCmd);

// Idle calls since the last message that counts (every message but MM_WOM_DONE resets it).
std::uint32_t VQGetIdleCount();
// Back to the load-time state of the loop (idle count, message buffer); for tests.
void VQResetLoopState();
