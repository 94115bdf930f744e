/*
 * Drives the error boxes, the general error reporter and the out-of-memory handling against a host
 * that records message boxes and plays back answers. A test queues its answers first, makes the
 * call, then inspects the recorded text, type and caption. Engine, media, busy state and quitting
 * are replaced by hooks that mostly count calls. These hooks, the logging and developer switches,
 * the memory reserve and the new handler are all global, so the fixture resets them around each
 * test.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "foundation/VQCErrors.h"
#include "foundation/VQCMemory.h"
#include "foundation/VQCString.h"
#include "foundation/VQFoundationHooks.h"
#include "foundation/VQGlobalMemory.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageBox.h"
#include "platform/files/Volumes.h"
#include "support/HeadlessTest.h"
#include "DriveC.h"

namespace {

// These flags are part of the type in all the boxes compared in full below, whatever their
// buttons.
constexpr win::UINT kStyle = win::MB_ICONWARNING | win::MB_TASKMODAL;

// Resets the reporter's switches and hooks around each test.
class ErrorsFixture : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The hooks are cleared before Quit is set, since the other order would wipe the counter.
        // Quitting then only raises a number and the test goes on running.
        VQGetFoundationHooks() = VQFoundationHooks{};
        VQGetFoundationHooks().Quit = [this] { ++quits; };
        // The reporter shows no box until the program is marked as started, so without this the
        // reporter tests would see nothing.
        VQSetMainStarted(1);
        VQSetLogging(false);
        VQSetDeveloperMode(false);
    }
    void TearDown() override {
        // The Quit hook captures this fixture, so it must be gone before the fixture object is
        // destroyed.
        VQGetFoundationHooks() = VQFoundationHooks{};
        VQSetMainStarted(0);
        VQSetLogging(false);
        // Clears failures that a test armed but did not use up, which would otherwise hit
        // allocations in a later test.
        VQInjectAllocationFailures(0);
        std::set_new_handler(nullptr);
        FreeMemoryReserve();
        win::SetMemoryStatusOverride(std::nullopt);
        HeadlessTest::TearDown();
    }
    std::string Product() {
        VQCStringObj s;
        s.LoadString(kMsgProductName);
        return s.GetText() ? s.GetText() : "";
    }
    int quits = 0;
};

}  // namespace

TEST_F(ErrorsFixture, BoxShowsIdPrefixCaptionIconAndDefaultButton) {
    AnswerNextBox(win::IDRETRY);
    EXPECT_EQ(ErrorBoxAbortRetryIgnore(1066, "PIC.BMP"), win::IDRETRY);
    ASSERT_EQ(Boxes().size(), 1u);
    // rfind with position 0 can only match at the start, so a result of 0 means the text begins
    // with this string.
    EXPECT_EQ(Boxes()[0].text.rfind("[1066]: Cannot find file PIC.BMP.\nYou should be able", 0), 0u) << Boxes()[0].text;
    // The second button is Retry, so pressing Enter repeats the operation and does not abort.
    EXPECT_EQ(Boxes()[0].type, win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON2 | kStyle);
    EXPECT_FALSE(Product().empty());
    EXPECT_EQ(Boxes()[0].caption, Product());
    EXPECT_EQ(quits, 0);
}

TEST_F(ErrorsFixture, BoxTypesAndTheirAnswers) {
    struct Case {
        int (*box)(int, VQFormatArgs);
        win::UINT type;
        int answer;
    } cases[] = {
        {&ErrorBoxYesNoArgs, win::MB_YESNO, win::IDNO},
        {&ErrorBoxOKArgs, win::MB_OK, win::IDOK},
        {&ErrorBoxRetryCancelArgs, win::MB_RETRYCANCEL, win::IDCANCEL},
        {&ErrorBoxAbortRetryIgnoreArgs, win::MB_ABORTRETRYIGNORE | win::MB_DEFBUTTON2, win::IDIGNORE},
    };
    for (const auto& c : cases) {
        // The record is emptied in each round so that a size of 1 and index 0 refer to the current
        // case.
        Host().ClearBoxes();
        AnswerNextBox(c.answer);
        EXPECT_EQ(c.box(1075, {}), c.answer);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].type, c.type | kStyle);
        EXPECT_EQ(Boxes()[0].text, "[1075]: CD-ROM not ready.\n\nPlease check your CD-ROM drive.");
    }
}

TEST_F(ErrorsFixture, MissingTextGivesOkBoxWhateverTheType) {
    AnswerNextBox(win::IDOK);
    // The id has no text, so the Yes/No request turns into a plain OK box, and callers must be
    // ready for IDOK as an answer.
    EXPECT_EQ(ErrorBoxYesNo(59999), win::IDOK);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Unable to load error message. (id = 59999)\n");
    EXPECT_EQ(Boxes()[0].type, win::MB_OK | kStyle);
}

TEST_F(ErrorsFixture, AbortThenNoShowsTheSameBoxAgain) {
    // The answers are used in order: Abort on the first box, No on the quit question, then Ignore
    // when the first box comes back.
    AnswerNextBox(win::IDABORT);
    AnswerNextBox(win::IDNO);
    AnswerNextBox(win::IDIGNORE);
    EXPECT_EQ(ErrorBoxAbortRetryIgnore(1066, "A.BMP"), win::IDIGNORE);
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[1].text, "[1064]: Do you really want to quit this application?");
    EXPECT_EQ(Boxes()[1].type, win::MB_YESNO | kStyle);
    EXPECT_EQ(Boxes()[2].text, Boxes()[0].text);
    EXPECT_EQ(Boxes()[2].type, Boxes()[0].type);
    EXPECT_EQ(quits, 0);
}

TEST_F(ErrorsFixture, AbortThenYesQuits) {
    AnswerNextBox(win::IDABORT);
    AnswerNextBox(win::IDYES);
    // Yes calls the Quit hook. Since the hook returns here, the function returns too and hands
    // IDABORT to its caller.
    EXPECT_EQ(ErrorBoxAbortRetryIgnore(1066, "A.BMP"), win::IDABORT);
    EXPECT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(quits, 1);
}

TEST_F(ErrorsFixture, ReporterShowsNothingButStillStopsMediaAndEndsBusy) {
    int stops = 0, busyEnds = 0;
    auto& hooks = VQGetFoundationHooks();
    hooks.EngineExists = [] { return true; };
    hooks.StopMedia = [&](std::int16_t rewind, std::int32_t kind) {
        EXPECT_EQ(rewind, 0);
        EXPECT_EQ(kind, kVQAllMediaKinds);
        ++stops;
    };
    hooks.EndBusy = [&] { ++busyEnds; };
    // This message produces no box and the result is 0, yet the media and busy hooks each run
    // once.
    EXPECT_EQ(OhNoItsAnError(1068, "VQCTableString::add"), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(stops, 1);
    EXPECT_EQ(busyEnds, 1);

    // Before WinMain started: media still stop, nothing else happens.
    VQSetMainStarted(0);
    // This id has no text and would normally bring up a box, so the empty record shows that the
    // started flag is checked before any display.
    EXPECT_EQ(OhNoItsAnError(59999), 0);
    EXPECT_TRUE(Boxes().empty());
    EXPECT_EQ(stops, 2);
    EXPECT_EQ(busyEnds, 1);
}

TEST_F(ErrorsFixture, ReporterShowsIdWithoutText) {
    AnswerNextBox(win::IDOK);
    // Only the id appears in the box; the extra argument is not added when there is no message
    // text to put it in.
    EXPECT_EQ(OhNoItsAnError(59998, "x"), win::IDOK);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Unable to load error message. (id = 59998)\n");
}

TEST_F(ErrorsFixture, LowMemoryReportShowsOutOfMemoryBoxAndFreesReserve) {
    ReserveMemory();
    ASSERT_TRUE(VQHasMemoryReserve());
    AnswerNextBox(win::IDOK);
    EXPECT_EQ(OhNoItsAnError(kMsgLowMemory), win::IDOK);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text.rfind("[1063]: This operation failed because your system is running low", 0), 0u);
    // The report gives up the reserve and does not take it again, so later shortages have no
    // reserve until ReserveMemory is called once more.
    EXPECT_FALSE(VQHasMemoryReserve());
}

TEST_F(ErrorsFixture, EngineBoxesUseProductNameAndEndBusyFirst) {
    int busyEnds = 0;
    auto& hooks = VQGetFoundationHooks();
    hooks.EngineExists = [] { return true; };
    hooks.EndBusy = [&] { ++busyEnds; };
    // While the engine exists the caption comes from this hook; in the first test, without an
    // engine, it came from the string resource.
    hooks.ProductName = [] { return "Cached Name"; };
    AnswerNextBox(win::IDOK);
    ErrorBoxOK(1077);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].caption, "Cached Name");
    EXPECT_EQ(busyEnds, 1);
}

TEST_F(ErrorsFixture, LoggingAppendsLinesAndSilencesBoxesWhileEngineExists) {
    // Drive C now leads to the test's own folder, so the log written to C:\ERRORS.LOG can be read
    // back from there.
    UseFolderAsDriveC(HomeDir());
    SetLogFileName("C:\\ERRORS.LOG");
    VQSetLogging(true);
    VQGetFoundationHooks().EngineExists = [] { return true; };
    // With logging on and an engine present the text goes to the file. The OK box reports 1, the
    // value of IDOK, as if it had been answered, while the reporter returns 0.
    EXPECT_EQ(ErrorBoxOK(1077), 1);
    EXPECT_EQ(OhNoItsAnError(1068, "here"), 0);
    EXPECT_TRUE(Boxes().empty());
    std::ifstream log(HomeDir() + "/ERRORS.LOG");
    std::stringstream all;
    all << log.rdbuf();
    EXPECT_EQ(all.str(), "[1077]: This CD-ROM is not High Sierra or ISO 9660 format.\nTemporary Error here\n");
    // A null name restores the default, which matters because the name would otherwise carry over
    // to later tests.
    SetLogFileName(nullptr);
    EXPECT_STREQ(LogFileName(), "error.log");
}

TEST_F(ErrorsFixture, DeveloperModePrefixesReporterText) {
    VQSetDeveloperMode(true);
    VQSetLogging(true);
    UseFolderAsDriveC(HomeDir());
    SetLogFileName("C:\\DEV.LOG");
    OhNoItsAnError(1068, "x");
    std::ifstream log(HomeDir() + "/DEV.LOG");
    std::string line;
    std::getline(log, line);
    // Developer mode adds the id in brackets; the logging test above writes the same message
    // without it.
    EXPECT_EQ(line, "[1068]: Temporary Error x");
    SetLogFileName(nullptr);
    VQSetDeveloperMode(false);
}

TEST_F(ErrorsFixture, FileAndSoundMessageIds) {
    // Codes 2 and 3 share one message, and 102 to 104 map to ids in falling order, so the mapping
    // is not a fixed offset. Codes without a message give 0.
    const std::pair<int, int> files[] = {{0, 0}, {1, 0}, {2, 1066}, {3, 1066}, {101, 1075},
                                         {102, 1078}, {103, 1077}, {104, 1076}, {105, 0}};
    for (auto [code, id] : files) EXPECT_EQ(FileErrorMessageId(code), id) << code;

    // Of these ids only 1059 is replaced, by 1090; the others are shown as asked.
    const std::pair<int, int> sounds[] = {{1058, 1058}, {1088, 1088}, {1089, 1089}, {1059, 1090}, {1087, 1087}};
    for (auto [asked, shown] : sounds) {
        Host().ClearBoxes();
        // Abort would bring up the quit question as a second box, so the Abort/Retry/Ignore case
        // is answered with Ignore.
        AnswerNextBox(asked == 1087 ? win::IDIGNORE : win::IDOK);
        SoundErrorBox(asked);
        ASSERT_EQ(Boxes().size(), 1u);
        EXPECT_EQ(Boxes()[0].text.rfind("[" + std::to_string(shown) + "]: ", 0), 0u) << asked;
        // The mask leaves only the button set, dropping the icon, default button and modality
        // flags.
        EXPECT_EQ(Boxes()[0].type & win::MB_TYPEMASK, asked == 1087 ? win::MB_ABORTRETRYIGNORE : win::MB_OK);
    }
}

TEST_F(ErrorsFixture, ErrorListClears) {
    auto& list = VQCErrorList::Get();
    // The 400 characters are cut to 255 when the entry is stored.
    list.AddError(7, std::string(400, 'x').c_str());
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(std::string(list.First()->m_Text).size(), 255u);
    EXPECT_EQ(ClearErrorList(), 1);
    EXPECT_EQ(list.GetCount(), 0);
}

TEST_F(ErrorsFixture, PhysicalMemoryCheckRepeatsOnRetry) {
    // The values are in bytes. The first appears in the box as 2048k and falls short of the 2500k
    // limit; the second is what VQGetAvailableMemoryKB reports, as 1024.
    win::SetMemoryStatusOverride(2048u * 1024u, 1024u * 1024u);
    ASSERT_EQ(GetMinimumkRAM(), kDefaultMinimumkRAM);
    // Retry measures again, and since the override has not changed the box returns. Ignore ends
    // the loop after the third box.
    AnswerNextBox(win::IDRETRY);
    AnswerNextBox(win::IDRETRY);
    AnswerNextBox(win::IDIGNORE);
    CheckPhysicalMemory();
    ASSERT_EQ(Boxes().size(), 3u);
    EXPECT_EQ(Boxes()[0].text.rfind("[1093]: Your system has  2048k of free memory. For best performance, this "
                                    "application really needs at least  2500k of memory.",
                                    0),
              0u)
        << Boxes()[0].text;
    EXPECT_EQ(VQGetAvailableMemoryKB(), 1024);

    Host().ClearBoxes();
    // 4096k is above the limit, so no box appears even though the second value is 0. Only the
    // first value decides.
    win::SetMemoryStatusOverride(4096u * 1024u, 0);
    CheckPhysicalMemory();
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(ErrorsFixture, AllocationFailureRetryThenSucceeds) {
    ReserveMemory();
    // ReserveMemory also installs the handler that turns a failed allocation into a box.
    EXPECT_EQ(std::get_new_handler(), &OutOfMemoryHandler);
    // One failure is enough for one box; the allocation tried again after Retry then succeeds.
    VQInjectAllocationFailures(1);
    AnswerNextBox(win::IDRETRY);
    void* p = VQAllocPtr(64);
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].type, win::MB_RETRYCANCEL | kStyle);
    EXPECT_EQ(Boxes()[0].text.rfind("[1063]: ", 0), 0u);
    EXPECT_FALSE(VQHasMemoryReserve());
    VQFreePtr(p);
}

TEST_F(ErrorsFixture, AllocationFailureCancelFails) {
    ReserveMemory();
    // A count of -1 keeps allocations failing, so Retry leads to a second box and only Cancel ends
    // the loop, with a null result.
    VQInjectAllocationFailures(-1);
    AnswerNextBox(win::IDRETRY);
    AnswerNextBox(win::IDCANCEL);
    EXPECT_EQ(VQAllocPtr(64), nullptr);
    VQInjectAllocationFailures(0);
    ASSERT_EQ(Boxes().size(), 2u);
    EXPECT_EQ(Boxes()[1].text, Boxes()[0].text);
}

TEST_F(ErrorsFixture, NoHandlerMeansPlainFailure) {
    // The box comes from the handler, so without one the caller gets null at once and must check
    // for it.
    std::set_new_handler(nullptr);
    VQInjectAllocationFailures(1);
    EXPECT_EQ(VQAllocHeap(16), nullptr);
    EXPECT_TRUE(Boxes().empty());
    void* ok = VQAllocHeap(16);
    EXPECT_NE(ok, nullptr);
    VQFreeHeap(ok);
}

namespace {
// A host whose first box reports the low-memory message again from inside the box.
class ReenteringHost : public win::HeadlessHost {
public:
    int ShowMessageBox(const std::string& text, const std::string&, unsigned) override {
        texts.push_back(text);
        // Only the first box calls the reporter again, so a missing guard in the reporter would
        // show up as a second text and not as endless recursion.
        if (texts.size() == 1) innerResult = OhNoItsAnError(kMsgLowMemory);
        return win::IDOK;
    }
    std::vector<std::string> texts;
    // The start value of -1 tells a nested call that returned 0 from one that never happened.
    int innerResult = -1;
};
}  // namespace

TEST_F(ErrorsFixture, LowMemoryReportInsideItsOwnBoxReturnsAtOnce) {
    auto host = std::make_unique<ReenteringHost>();
    // SetHost takes over the object, so a plain pointer is kept to read the results while the host
    // is still installed.
    ReenteringHost* raw = host.get();
    win::SetHost(std::move(host));
    EXPECT_EQ(OhNoItsAnError(kMsgLowMemory), win::IDOK);
    ASSERT_EQ(raw->texts.size(), 1u);
    EXPECT_EQ(raw->innerResult, 0);
}

TEST_F(ErrorsFixture, LoadStringKeepsOldTextWhenIdIsMissing) {
    VQCStringObj s("old");
    EXPECT_EQ(s.LoadString(59997), 0);
    // A failed load returns 0 and leaves the string untouched, so a caller can set a fallback text
    // beforehand.
    EXPECT_STREQ(s.GetText(), "old");
    EXPECT_EQ(s.LoadString(kMsgQuitQuestion), 1);
    EXPECT_STREQ(s.GetText(), "Do you really want to quit this application?");
}
