// The program's application object and its start-up steps.
#pragma once

#include <cstdint>

#include "shell/VQCApplication.h"

class VQCTitleApplication : public VQCApplication {
public:
    VQCTitleApplication() : VQCApplication(0) {}
    std::int16_t Init(VQCStartupInfo& info) override;
    void Exit() override;
    std::int16_t OnIdle(std::uint32_t count) override;
};

std::int16_t VQStartWaitCursor();
std::int16_t VQLoadEnvironment(VQCStartupInfo& info);
std::int16_t VQCheckSoundStep();
std::int16_t VQStartTitle();
void VQWarnColourDepth();
void VQShutdownTitle();
void VQReleaseGlobals();
std::int16_t VQIdleTitle(std::uint32_t count);

// Lower-cases the command line in place and reads the number after "/start="; 0 when there is
// no option or no number.
std::int32_t VQParseStartOption(char* cmdLine);
