// The media tests' fixture: a headless host with drive C: at the test's folder, a window that
// receives the wave-out completions and hands them to the test, a pump that runs the message
// loop on the virtual clock until a condition holds, and builders of small WAVE images.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"
#include "support/HeadlessTest.h"
#include "support/WaveImages.h"

namespace mediatest {

using namespace qz32test;

class MediaTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs the message loop until `done` holds or `limitMs` of virtual time have passed;
    // false on the time limit.
    bool Pump(const std::function<bool()>& done, std::uint32_t limitMs = 60000);
    // The DOS path of a file written below the test's folder.
    std::string WriteFile(const std::string& name, const std::vector<std::uint8_t>& bytes);

    win::HWND m_Window = nullptr;
    // Called with the long parameter of every MM_WOM_DONE the window gets.
    std::function<void(win::LPARAM)> m_OnDone;
    int m_DoneCount = 0;
    win::HPALETTE m_Palette = nullptr;
    std::uint8_t m_TransparentIndex = 0;
};

}  // namespace mediatest
