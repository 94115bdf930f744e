/*
 * Checks what a program sees when its message boxes, clock and frames are served by a host without
 * a screen. Boxes take their answer from a queued answer, from answer lines next in the script, or
 * from the default button, and are recorded and logged. The clock is virtual: waits move it
 * straight to a deadline, and long runs of polls or reads without a wait push it on a little. The
 * fixture-based tests go through the win calls or the fixture's host, while the plain ones build
 * their own host to set its limits or look at its frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/MessageBox.h"
#include "platform/core/ProcessEnd.h"
#include "platform/host/headless/HeadlessHost.h"
#include "support/HeadlessTest.h"

namespace {

using qz32test::HeadlessTest;

class MessageBoxes : public HeadlessTest {};

// The type carries both the button set and the default-button flag; expected is the answer when
// nothing has been scripted.
struct DefaultCase {
    unsigned type;
    int expected;
};

class BoxDefault : public HeadlessTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(BoxDefault, UnansweredBoxTakesItsDefaultButton) {
    // The icon and modality bits are added to show that they do not disturb the choice of button,
    // and that the record keeps the type unmasked.
    const unsigned type = GetParam().type | win::MB_ICONWARNING | win::MB_TASKMODAL;
    EXPECT_EQ(win::MessageBoxA(nullptr, "text", "caption", type), GetParam().expected);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].type, type);
    EXPECT_EQ(Boxes()[0].answer, GetParam().expected);
}

// A default-button flag that points past the last button falls back to the first one: MB_YESNO
// with MB_DEFBUTTON3 gives Yes, and MB_OK with MB_DEFBUTTON3 gives OK. With three buttons, as in
// MB_YESNOCANCEL, the same flag picks Cancel.
INSTANTIATE_TEST_SUITE_P(
    Types, BoxDefault,
    ::testing::Values(DefaultCase{win::MB_OK, win::IDOK}, DefaultCase{win::MB_OKCANCEL, win::IDOK},
                      DefaultCase{win::MB_OKCANCEL | win::MB_DEFBUTTON2, win::IDCANCEL},
                      DefaultCase{win::MB_ABORTRETRYIGNORE, win::IDABORT},
                      DefaultCase{win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON2, win::IDRETRY},
                      DefaultCase{win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON3, win::IDIGNORE},
                      DefaultCase{win::MB_YESNO, win::IDYES}, DefaultCase{win::MB_YESNO | win::MB_DEFBUTTON2, win::IDNO},
                      DefaultCase{win::MB_YESNO | win::MB_DEFBUTTON3, win::IDYES},
                      DefaultCase{win::MB_RETRYCANCEL, win::IDRETRY},
                      DefaultCase{win::MB_RETRYCANCEL | win::MB_DEFBUTTON2, win::IDCANCEL},
                      DefaultCase{win::MB_OK | win::MB_DEFBUTTON3, win::IDOK},
                      DefaultCase{win::MB_YESNOCANCEL | win::MB_DEFBUTTON3, win::IDCANCEL}));

// The queue works first in, first out and outranks the default button: the first box would
// otherwise return Retry because of MB_DEFBUTTON2.
TEST_F(MessageBoxes, ScriptedAnswersAreTakenInOrder) {
    AnswerNextBox(win::IDIGNORE);
    AnswerNextBox(win::IDNO);
    EXPECT_EQ(win::MessageBoxA(nullptr, "a", "c", win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON2), win::IDIGNORE);
    EXPECT_EQ(win::MessageBoxA(nullptr, "b", "c", win::MB_YESNO), win::IDNO);
    EXPECT_EQ(win::MessageBoxA(nullptr, "c", "c", win::MB_YESNO), win::IDYES) << "answers used up: the default";
}

TEST_F(MessageBoxes, AnswerThatIsNoButtonOfTheBoxGivesTheDefault) {
    // IDYES has the value 6, the number looked for in the warning below, and a Retry/Cancel box
    // has no such button.
    AnswerNextBox(win::IDYES);
    testing::internal::CaptureStderr();
    EXPECT_EQ(win::MessageBoxA(nullptr, "x", "c", win::MB_RETRYCANCEL), win::IDRETRY);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("answer 6 is not a button"), std::string::npos) << err;
    EXPECT_EQ(win::MessageBoxA(nullptr, "y", "c", win::MB_YESNO), win::IDYES) << "the bad answer was used up";
}

// Consecutive answer lines are taken as boxes appear, without a poll in between. The third box
// meets the wait line first and so gets its default.
TEST_F(MessageBoxes, AnswerLinesNextInTheScriptAnswerTheBoxShownNow) {
    Script("answer no\nanswer retry\nwait 100\nanswer cancel\n");
    EXPECT_EQ(win::MessageBoxA(nullptr, "q", "c", win::MB_YESNO), win::IDNO);
    EXPECT_EQ(win::MessageBoxA(nullptr, "q", "c", win::MB_RETRYCANCEL), win::IDRETRY);
    EXPECT_EQ(win::MessageBoxA(nullptr, "q", "c", win::MB_RETRYCANCEL), win::IDRETRY)
        << "an answer behind a wait is not taken early";
    // Still left are the wait and the cancel answer behind it.
    EXPECT_EQ(Host().CommandsLeft(), 2u);
}

// The first boxes up to the limit still get their defaults; from the next one on, the host picks
// answers that lead out of the program. The count goes on across boxes with different texts and
// buttons, because the clock stands still.
TEST_F(MessageBoxes, ABoxRepeatedWithoutAnswersAndWithoutTimePassingIsGivenUpOn) {
    // A Retry/Cancel box that a program shows again on every Retry would never end headless.
    const int limit = win::HeadlessHost::Options{}.unansweredBoxLimit;
    for (int i = 0; i < limit; ++i)
        ASSERT_EQ(win::MessageBoxA(nullptr, "again", "c", win::MB_RETRYCANCEL), win::IDRETRY) << i;
    EXPECT_EQ(win::MessageBoxA(nullptr, "again", "c", win::MB_RETRYCANCEL), win::IDCANCEL);
    // Abort wins here although the default button is Retry.
    EXPECT_EQ(win::MessageBoxA(nullptr, "err", "c", win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON2), win::IDABORT);
    // Default buttons are overruled in both questions: this one would default to No and the next
    // one to Yes. What separates them is that this one directly follows an Abort.
    EXPECT_EQ(win::MessageBoxA(nullptr, "quit?", "c", win::MB_YESNO | win::MB_DEFBUTTON2), win::IDYES)
        << "Yes confirms the Abort just given";
    EXPECT_EQ(win::MessageBoxA(nullptr, "choose another?", "c", win::MB_YESNO), win::IDNO)
        << "any other question is answered No";
    // Just a success code is replaced; a failure code is already telling and passes through.
    EXPECT_EQ(win::ProcessExitCode(0), win::kExitHostGaveUp) << "a run the host gave up on does not end as a success";
    EXPECT_EQ(win::ProcessExitCode(1), 1) << "the program's own failure code stands";
    // A single millisecond is enough to reset the count.
    AdvanceClock(1);
    EXPECT_EQ(win::MessageBoxA(nullptr, "again", "c", win::MB_RETRYCANCEL), win::IDRETRY)
        << "once time passes the count starts over";
}

TEST_F(MessageBoxes, ScriptedAnswersKeepTheRepeatCountAtZero) {
    const int limit = win::HeadlessHost::Options{}.unansweredBoxLimit;
    // Twice the limit shows that boxes with a scripted answer are not counted. The unanswered box
    // after the loop is then the first of its run and still gets Retry.
    for (int i = 0; i < 2 * limit; ++i) {
        AnswerNextBox(win::IDRETRY);
        ASSERT_EQ(win::MessageBoxA(nullptr, "again", "c", win::MB_RETRYCANCEL), win::IDRETRY) << i;
    }
    EXPECT_EQ(win::MessageBoxA(nullptr, "again", "c", win::MB_RETRYCANCEL), win::IDRETRY);
}

TEST_F(MessageBoxes, EveryBoxIsRecordedAndLoggedOnOneLine) {
    testing::internal::CaptureStderr();
    // The byte E9 is e acute in code page 1252 and becomes C3 A9 in UTF-8. The log writes the line
    // break as a backslash and an n to stay on one line, whereas the record keeps the real break.
    win::MessageBoxA(nullptr, "[1064]: Caf\xE9?\nSure", "Orvanta", win::MB_YESNO | win::MB_ICONWARNING);
    // Null pointers are accepted: the text is recorded as empty and the caption as "Error".
    win::MessageBoxA(nullptr, nullptr, nullptr, win::MB_OK);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("box: [1064]: Caf\xC3\xA9?\\nSure\n"), std::string::npos) << err;
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[0].text, "[1064]: Caf\xC3\xA9?\nSure") << "recorded in UTF-8";
    EXPECT_EQ(Boxes()[0].caption, "Orvanta");
    EXPECT_EQ(Boxes()[1].text, "");
    EXPECT_EQ(Boxes()[1].caption, "Error");
}

class VirtualClock : public HeadlessTest {};

TEST_F(VirtualClock, StartsAtAFixedValueAndJumpsToTheDeadline) {
    EXPECT_EQ(win::GetTickCount(), win::HeadlessHost::kStartMs);
    Host().WaitUntil(win::HeadlessHost::kStartMs + 250);
    EXPECT_EQ(win::GetTickCount(), win::HeadlessHost::kStartMs + 250);
    Host().WaitUntil(win::HeadlessHost::kStartMs + 100);
    EXPECT_EQ(win::GetTickCount(), win::HeadlessHost::kStartMs + 250) << "a past deadline leaves the clock";
}

TEST_F(VirtualClock, DeadlinesAcrossTheWrapOfTheClock) {
    // From 0xFFFFFF00 the deadline 0x10 lies 0x110 = 272 ms ahead although its number is smaller,
    // so deadlines have to be compared by their wrapped distance. The later 0xFFFFFFF0 is 32 ms
    // behind 0x10 and must not move the clock.
    Host().SetNow(0xFFFFFF00u);
    Host().WaitUntil(0x10u);
    EXPECT_EQ(Host().NowMs(), 0x10u);
    Host().WaitUntil(0xFFFFFFF0u);
    EXPECT_EQ(Host().NowMs(), 0x10u) << "just before the wrap is in the past";
}

TEST_F(VirtualClock, ScriptWaitsBoundTheJump) {
    Script("wait 1000\nwait 500\n");
    const std::uint32_t start = Host().NowMs();
    Host().WaitUntil(start + 100);
    EXPECT_EQ(Host().NowMs(), start + 100) << "the earlier timer deadline comes first";
    // The scripted wait is measured from the start, not from the jump to 100, so the clock stops
    // at 1000 and not at 1100.
    Host().WaitUntil(std::nullopt);
    EXPECT_EQ(Host().NowMs(), start + 1000) << "no deadline: to the end of the scripted wait";
    // Polling lets the script go on to its second wait, which then ends at 1000 + 500, well before
    // the deadline of 5000.
    Host().Poll();
    Host().WaitUntil(start + 5000);
    EXPECT_EQ(Host().NowMs(), start + 1500);
    Host().Poll();
    EXPECT_TRUE(Host().ScriptDone());
}

TEST(HeadlessClock, BusyPollingWithoutWaitingLetsTimePass) {
    win::HeadlessHost::Options options;
    options.busyPollLimit = 10;
    win::HeadlessHost host(options);
    // Ten polls are free under this limit. The two that follow add one millisecond each, which
    // lets a loop that just polls reach its timers.
    for (int i = 0; i < 10; ++i) host.Poll();
    EXPECT_EQ(host.NowMs(), win::HeadlessHost::kStartMs);
    host.Poll();
    host.Poll();
    EXPECT_EQ(host.NowMs(), win::HeadlessHost::kStartMs + 2);
    // The deadline is the present time, so the clock stays put, but the call still counts as a
    // wait and the next poll is free again.
    host.WaitUntil(win::HeadlessHost::kStartMs + 2);
    host.Poll();
    EXPECT_EQ(host.NowMs(), win::HeadlessHost::kStartMs + 2) << "a wait starts the count again";
}

TEST(HeadlessClock, ABusyWaitOnTheClockEndsInVirtualTime) {
    win::HeadlessHost::Options options;
    options.busyReadLimit = 4;
    win::HeadlessHost host(options);
    // Reading the clock counts as activity as well: four reads are free and the fifth returns one
    // millisecond more.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(host.NowMs(), win::HeadlessHost::kStartMs);
    EXPECT_EQ(host.NowMs(), win::HeadlessHost::kStartMs + 1) << "reads past the limit move the clock";
    host.WaitUntil(win::HeadlessHost::kStartMs + 1);
    EXPECT_EQ(host.NowMs(), win::HeadlessHost::kStartMs + 1) << "a wait starts the count again";

    win::HeadlessHost standard;
    const std::uint32_t start = standard.NowMs();
    // Counts the reads so that a clock that stands still fails the test instead of hanging it.
    std::uint32_t reads = 0;
    while (standard.NowMs() - start < 500) ASSERT_LT(++reads, 100000u) << "a 500 ms busy wait never ended";
    // The loop ends on a read of 500; this check reads the clock once more, past the limit, and so
    // moves it to 501.
    EXPECT_EQ(standard.NowMs() - start, 501u);
}

TEST(HeadlessFrames, APresentHookSeesEveryFrame) {
    win::HeadlessHost host;
    std::vector<std::uint8_t> seen;
    // The hook runs within Present and gets the host's own frame, so changing the source array
    // between the two calls yields two different values.
    host.SetPresentHook([&](const win::HeadlessHost::Frame& f) { seen.push_back(f.pixels.at(0)); });
    std::uint8_t pixels[4] = {7, 0, 0, 0};
    win::ScreenFrame frame;
    frame.pixels = pixels;
    frame.width = 2;
    frame.height = 2;
    frame.pitch = 2;
    host.Present(frame);
    pixels[0] = 9;
    host.Present(frame);
    EXPECT_EQ(seen, (std::vector<std::uint8_t>{7, 9}));
}

TEST(HeadlessFrames, PresentKeepsACopyOfTheLastFrame) {
    win::HeadlessHost host;
    std::uint8_t pixels[2 * 8];
    for (int i = 0; i < 16; ++i) pixels[i] = static_cast<std::uint8_t>(i);
    std::uint32_t palette[256] = {};
    palette[3] = 0x00FF8000;
    win::ScreenFrame frame;
    frame.pixels = pixels;
    frame.width = 5;
    frame.height = 2;
    // The pitch exceeds the width, so the rows start at bytes 0 and 8 of the source. The stored
    // copy is packed: its second row begins at index 5 with the value 8, and the padding bytes 5
    // to 7 are dropped.
    frame.pitch = 8;
    frame.palette = palette;
    host.Present(frame);
    pixels[0] = 99;  // the host's copy does not follow
    const auto& last = host.LastFrame();
    EXPECT_EQ(last.presents, 1u);
    ASSERT_EQ(last.width, 5);
    ASSERT_EQ(last.height, 2);
    EXPECT_EQ(last.pixels, (std::vector<std::uint8_t>{0, 1, 2, 3, 4, 8, 9, 10, 11, 12}));
    EXPECT_EQ(last.palette[3], 0x00FF8000u);
    frame.pitch = 4;  // shorter than a row: refused, the last good frame stays
    host.Present(frame);
    // A refused frame still counts as a present; just the stored picture stays as it was.
    EXPECT_EQ(host.LastFrame().presents, 2u);
    EXPECT_EQ(host.LastFrame().pixels[5], 8);
}

TEST(HeadlessScripts, UnreadableScriptFileIsReported) {
    win::HeadlessHost host;
    testing::internal::CaptureStderr();
    // A script that cannot be read gives false and a message on stderr, so the caller can decide
    // how to go on.
    EXPECT_FALSE(host.LoadScriptFile("/nonexistent/qz32/tour.txt"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot read the script"), std::string::npos);
}

}  // namespace
