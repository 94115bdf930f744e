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

namespace mediatest {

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

// RIFF images.
struct Chunk {
    std::string id;  // four characters
    std::vector<std::uint8_t> data;
    std::optional<std::uint32_t> sizeOverride;
};
std::vector<std::uint8_t> RiffImage(const std::string& form, const std::vector<Chunk>& chunks);
std::vector<std::uint8_t> FormatBytes(std::uint16_t tag, int channels, std::uint32_t rate, std::uint32_t avg,
                                      std::uint16_t align, std::uint16_t bits, std::uint16_t cbSize = 0);
std::vector<std::uint8_t> PcmFormatBytes(int channels, std::uint32_t rate, int bits);
// A PCM WAVE image of `frames` frames counting up from `first` (16-bit) or 0x10 (8-bit).
std::vector<std::uint8_t> PcmWave(int channels, std::uint32_t rate, int bits, std::uint32_t frames, int first = 100);

bool HaveSox();
// Runs sox with the arguments; true on success.
bool Sox(const std::string& arguments);
std::vector<std::uint8_t> ReadHostFile(const std::string& path);
// The samples of the data chunk of a 16-bit PCM WAVE image.
std::vector<std::int16_t> Samples16(const std::vector<std::uint8_t>& image);

}  // namespace mediatest
