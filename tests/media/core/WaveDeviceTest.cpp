// The start-up check of the sound device: each answer of the wave mapper gives its box and
// decides whether the program may go on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "foundation/VQCErrors.h"
#include "foundation/VQFoundationHooks.h"
#include "media/VQWaveDevice.h"
#include "platform/core/MessageBox.h"
#include "platform/sound/SoundMixer.h"
#include "support/HeadlessTest.h"

namespace {

struct CheckCase {
    const char* name;
    std::vector<win::MMRESULT> results;  // the next waveOutOpen answers
    std::vector<int> answers;            // to the boxes, in order
    std::int16_t expected;
    std::vector<int> boxes;              // the message ids shown, in order
};

class WaveDeviceCheck : public qz32test::HeadlessTest, public ::testing::WithParamInterface<CheckCase> {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        VQSetMainStarted(1);
        m_SavedQuit = VQGetFoundationHooks().Quit;
        VQGetFoundationHooks().Quit = [this] { ++m_Quits; };
    }
    void TearDown() override {
        VQGetFoundationHooks().Quit = m_SavedQuit;
        HeadlessTest::TearDown();
    }

    std::function<void()> m_SavedQuit;
    int m_Quits = 0;
};

TEST_P(WaveDeviceCheck, ShowsItsMessageAndAnswers) {
    const CheckCase& c = GetParam();
    win::sound::ForceWaveOutOpenResults(c.results);
    for (int a : c.answers) AnswerNextBox(a);
    EXPECT_EQ(CheckWaveDevice(), c.expected);
    std::vector<int> shown;
    for (const auto& box : Boxes()) {
        if (box.text.size() > 1 && box.text[0] == '[') shown.push_back(std::stoi(box.text.substr(1)));
    }
    // The quit question that confirms an Abort is not the check's own message.
    std::erase(shown, kMsgQuitQuestion);
    EXPECT_EQ(shown, c.boxes);
    EXPECT_EQ(m_Quits, c.answers.empty() || c.answers.front() != win::IDABORT ? 0 : 1);
}

constexpr win::MMRESULT kBadFormat = win::WAVERR_BADFORMAT;

INSTANTIATE_TEST_SUITE_P(
    Codes, WaveDeviceCheck,
    ::testing::Values(
        CheckCase{"works", {}, {}, 1, {}},
        CheckCase{"bad_device", {win::MMSYSERR_BADDEVICEID}, {}, 0, {1089}},
        CheckCase{"no_driver", {win::MMSYSERR_NODRIVER}, {}, 0, {1088}},
        CheckCase{"other_error", {win::MMSYSERR_ERROR}, {}, 0, {1090}},
        CheckCase{"busy_ignored", {win::MMSYSERR_ALLOCATED}, {win::IDIGNORE}, 1, {1087}},
        CheckCase{"busy_retried", {win::MMSYSERR_ALLOCATED, win::MMSYSERR_NOTSUPPORTED}, {win::IDRETRY, win::IDRETRY}, 1,
                  {1087, 1087}},
        CheckCase{"not_supported_aborted", {win::MMSYSERR_NOTSUPPORTED}, {win::IDABORT, win::IDYES}, 0, {1087}},
        CheckCase{"bad_format_five_times", {kBadFormat, kBadFormat, kBadFormat, kBadFormat, kBadFormat}, {}, 1, {}},
        CheckCase{"bad_format_six_times",
                  {kBadFormat, kBadFormat, kBadFormat, kBadFormat, kBadFormat, kBadFormat}, {}, 0, {1058}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
