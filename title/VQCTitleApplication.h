// The program's application object and its start-up steps.
#pragma once

#include <cstdint>

#include "shell/VQCApplication.h"

// Wires the libraries together (their keyword classes and hooks); given by the program's entry.
using VQLibrarySetUp = void (*)();

class VQCTitleApplication : public VQCApplication {
public:
    // `setUp` runs in start-up step 2, right after the type registry is initialised.
    explicit VQCTitleApplication(VQLibrarySetUp setUp = nullptr) : VQCApplication(0), m_SetUp(setUp) {}
    std::int16_t Init(VQCStartupInfo& info) override;
    void Exit() override;
    std::int16_t OnIdle(std::uint32_t count) override;

private:
    VQLibrarySetUp m_SetUp;
};

std::int16_t VQStartWaitCursor();
std::int16_t VQLoadEnvironment(VQCStartupInfo& info, VQLibrarySetUp setUp = nullptr);
std::int16_t VQCheckSoundStep();
std::int16_t VQStartTitle();
void VQWarnColourDepth();
void VQShutdownTitle();
void VQReleaseGlobals();
std::int16_t VQIdleTitle(std::uint32_t count);

// Lower-cases the command line in place and reads the number after "/start="; 0 when there is
// no option or no number.
std::int32_t VQParseStartOption(char* cmdLine);
