/*
 * Runs the actions that close pages, quit, wait, send messages, set the ambient volume and blend a
 * bitmap, and checks their results against the queue, the screen and the probes' log. The fixture
 * starts the engine on one base page and defines two child pages, which tests open when they need
 * them. Actions come from the type registry, mostly filled from a written record. Execute runs one
 * on the spot; Post hands it to the engine, and what it queues runs once Pump serves the messages.
 * Time is virtual, so waits advance through Tick.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "PageFixture.h"
#include "engine/VQCActionQueue.h"
#include "engine/VQCBlendAction.h"
#include "engine/VQCClosePageAction.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCPanel.h"
#include "engine/VQCSendMessageActions.h"
#include "engine/VQCSetAmbientVolumeAction.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQCWaitAction.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCOutStream.h"
#include "graphics/VQRemapTables.h"
#include "platform/core/Clock.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Screenshot.h"
#include "platform/sound/WaveOut.h"
#include "support/GoldenPicture.h"
#include "support/WaveImages.h"
#include "tools/titlewriter/ControlActions.h"

namespace pagetest {
namespace {

using enginetest::HeldAction;
using titlewriter::PanelRecord;

// A probe that logs the values it is sent and answers 7 (OnMessage) or 8 (OnMessageInt).
class MessageProbe : public ProbeObject {
public:
    // The answers 7 and 8 differ from the 1 that the sending actions return when they find no
    // receiver, so a result shows both that a message arrived and by which of the two methods.
    std::int16_t OnMessage(std::int32_t* value) override {
        Log().push_back(Name() + ":msg=" + std::to_string(*value));
        return 7;
    }
    std::int16_t OnMessageInt(std::int32_t value) override {
        Log().push_back(Name() + ":int=" + std::to_string(value));
        return 8;
    }
};

// Gives null when the created action is not a T, so a wrong class in the registry shows up as a
// failed check in the test.
template <class T>
std::unique_ptr<T> Make(VQCTypeId type) {
    return std::unique_ptr<T>(dynamic_cast<T*>(CreateAction(type)));
}

// Takes the same way as a title's own data: the record's type picks the class and its fields are
// read by Load, which also receives the owner. Null stands for a failure at either step, so
// callers check the pointer before using it.
template <class T>
std::unique_ptr<T> LoadRecord(const titlewriter::ActionRecord& record, VQCEventObject* owner = nullptr) {
    auto action = Make<T>(VQCTypeId(record.type));
    if (!action) return nullptr;
    VQCInStream s(record.fields.data(), static_cast<std::int32_t>(record.fields.size()));
    if (action->Load(s, owner) == 0) return nullptr;
    return action;
}

class ControlActions : public PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // The classes must be replaced before Start, since the objects of the first page are
        // created there.
        for (VQCTypeId t : {VQObj::Hotspot, VQObj::Bitmap})
            ASSERT_TRUE(VQCTypeRegistry::SetDisplayObjectClass(t, []() -> VQCDisplayObject* { return new MessageProbe; }));
        BaseAndSmallChildTemplates().position = {{300, 300}};
        PanelRecord base;
        base.panelId = 1;
        // Link ids are the colours the probes draw with.
        auto bitmap = ProbeAt(12, 100, 100, 104, 104, 40);
        // BLEND accepts only an object of type Bitmap, so this probe is given that type.
        bitmap.type = kw::Bitmap;
        auto clicked = ProbeAt(11, 0, 0, 50, 50, 3);
        // The Wait stands first on purpose: the message, second in the list, must still arrive
        // before the Wait has run.
        clicked.base.bindings = {titlewriter::BindingRecord{
            kw::on_click, {titlewriter::WaitAction(0), titlewriter::SendMessageAction(4, 42)}, {}}};
        // Object 13 lies above the bitmap and overlaps it: the bitmap covers 100 to 104 across,
        // object 13 covers 102 to 106. So columns 100 and 101 show colour 40, and 102 to 105 show
        // 200.
        base.objects = {clicked, bitmap, ProbeAt(13, 102, 100, 106, 104, 200),
                        ProbeAt(14, 200, 0, 250, 50, 4)};
        AddPage(1, kw::BASE_PAGE, "start", {{kw::Display, base}});
        PanelRecord inChild;
        inChild.panelId = 1;
        // Link 4 is used here as well as by object 14 on the base page, so a search across pages
        // has two candidates; link 5 exists on this page alone.
        inChild.objects = {ProbeAt(21, 0, 0, 50, 50, 4), ProbeAt(22, 0, 0, 10, 10, 5)};
        m_Child = AddPage(2, kw::CHILD_PAGE, "child", {{kw::Display, inChild}});
        m_Other = AddPage(2, kw::CHILD_PAGE, "other");
        ASSERT_EQ(Start(), 1);
    }
    void TearDown() override {
        // The registry outlives the fixture, so the probe class is taken out again; otherwise
        // later tests would get MessageProbes for these two types.
        for (VQCTypeId t : {VQObj::Hotspot, VQObj::Bitmap}) VQCTypeRegistry::SetDisplayObjectClass(t, nullptr);
        PageTest::TearDown();
    }
    VQCPanel* BasePanel() { return Engine()->GetFirstOpenPage()->FindPanel(1); }
    VQCDisplayObject* BaseObject(std::int32_t id) { return BasePanel()->FindObject(id); }
    // Only the top left corner is converted to screen coordinates; right and bottom follow from
    // the size, so 98, 98, 110, 106 gives a picture of 12 by 8.
    win::IndexedPicture ClientCrop(int l, int t, int r, int b) {
        win::POINT p{l, t};
        win::ClientToScreen(VQGetMainWindow(), &p);
        return qz32test::CropPicture(win::CaptureScreen(), p.x, p.y, p.x + r - l, p.y + b - t);
    }
    // Queues an action that starts and ends at once, behind what is queued.
    void QueueBehind() {
        auto* behind = new HeldAction;
        behind->SetType(VQAct::GoTo);
        behind->holdOnRun = 0;
        // From here on the queue owns the action, which is why nothing in this file deletes it.
        behind->SetOwnedByQueue(1);
        ASSERT_EQ(Engine()->QueueAction(behind), 1);
        Engine()->ScheduleActions();
    }
    // Waits for the next timer or message in virtual time and serves what came.
    void Tick() {
        win::WaitMessage();
        Pump();
    }
    std::uint32_t m_Child = 0, m_Other = 0;
};

// --- ClosePage and Quit --------------------------------------------------------------------

TEST_F(ControlActions, ClosePageClosesAnOpenPageAndLeavesTheBasePage) {
    VQCPage* child = Open(m_Child);
    ASSERT_NE(child, nullptr);
    ASSERT_EQ(PageCount(), 2);
    struct Case {
        std::int32_t pageRef;
        std::int16_t result;
        std::int32_t pagesAfter;
    };
    // The cases build on each other and must stay in this order. Reference 0 succeeds without
    // closing anything, a page that is not open answers 0, the child closes once, and the same
    // reference then fails because the page is gone.
    for (const Case& c : {Case{0, 1, 2}, Case{static_cast<std::int32_t>(m_Other), 0, 2},
                          Case{static_cast<std::int32_t>(m_Child), 1, 1}, Case{static_cast<std::int32_t>(m_Child), 0, 1}}) {
        VQCClosePageAction close;
        close.SetType(VQAct::ClosePage);
        close.Set(c.pageRef);
        EXPECT_EQ(close.Execute(), c.result) << c.pageRef;
        EXPECT_EQ(PageCount(), c.pagesAfter) << c.pageRef;
    }
    EXPECT_EQ(Engine()->GetActivePage(), Engine()->GetFirstOpenPage());
    EXPECT_TRUE(Engine()->GetFirstOpenPage()->GetChildPages().IsEmpty());
}

TEST_F(ControlActions, ClosePageRecordDescribeAndAPostThatSkipsTheDisableTable) {
    ASSERT_NE(Open(m_Child), nullptr);
    auto close = LoadRecord<VQCClosePageAction>(titlewriter::ClosePageAction(static_cast<std::int32_t>(m_Child)));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->GetPageRef(), static_cast<std::int32_t>(m_Child));
    VQCString text;
    close->Describe(text);
    EXPECT_EQ(text, "m_PageName");
    EXPECT_EQ(close->SetFromText("x"), 5);
    close->SetWithValue(close->GetPageRef(), 77);
    EXPECT_EQ(close->GetValue(), 77);
    // The type is disabled only around Post, to show that posting does not ask the table. It is
    // enabled again before the first check, so that a failing ASSERT does not leave it disabled.
    DisableActionType(VQAct::ClosePage);
    EXPECT_EQ(close->Post(), 1);
    EnableActionType(VQAct::ClosePage);
    ASSERT_EQ(QueuedActions().size(), 1u);
    // The unique_ptr still owns close, so the action owned by the queue has to be another object,
    // with a lifetime of its own.
    EXPECT_EQ(QueuedActions()[0]->IsOwnedByQueue(), 1);
    Pump();
    EXPECT_EQ(PageCount(), 1);
    EXPECT_TRUE(QueuedActions().empty());
}

TEST_F(ControlActions, QuitPostsCloseToTheMainWindowFromTheQueue) {
    auto quit = Make<VQCQuitAction>(VQAct::Quit);
    ASSERT_NE(quit, nullptr);
    DisableActionType(VQAct::Quit);
    EXPECT_EQ(quit->Post(), 1);
    EnableActionType(VQAct::Quit);
    ASSERT_EQ(QueuedActions().size(), 1u);
    win::MSG msg{};
    // Posting Quit must not close anything yet: the WM_CLOSE comes only when the queue runs the
    // action.
    EXPECT_FALSE(win::PeekMessageA(&msg, VQGetMainWindow(), win::WM_CLOSE, win::WM_CLOSE, win::PM_NOREMOVE));
    // Serve the queue's own message only, so that the close stays waiting.
    while (win::PeekMessageA(&msg, VQGetMainWindow(), win::WM_USER, win::WM_USER, win::PM_REMOVE))
        win::DispatchMessageA(&msg);
    EXPECT_TRUE(QueuedActions().empty());
    // The message is removed as it is found, so the main window never receives it and stays for
    // TearDown.
    EXPECT_TRUE(win::PeekMessageA(&msg, VQGetMainWindow(), win::WM_CLOSE, win::WM_CLOSE, win::PM_REMOVE));
}

// --- Wait ----------------------------------------------------------------------------------

TEST_F(ControlActions, AWaitOfTwoSecondsHoldsTheActionsBehindItForTwoSeconds) {
    auto wait = LoadRecord<VQCWaitAction>(titlewriter::WaitAction(2));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->Post(), 1);
    QueueBehind();
    const std::uint32_t start = win::GetTickCount();
    Pump();
    // The limit of 100 ticks turns a wait that never ends into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 100 && HeldAction::started.empty(); ++i) Tick();
    ASSERT_EQ(HeldAction::started.size(), 1u);
    const std::uint32_t waited = win::GetTickCount() - start;
    EXPECT_GE(waited, 2000u);
    // The wait looks at the clock about every 100 ms, so it may notice its end one tick late: 2000
    // up to 2100, with 20 ms to spare.
    EXPECT_LE(waited, 2100u + 20u);
    // A finished wait has to give its timer slot back; slots that stayed in use would run out
    // after a number of waits.
    for (int i = 0; i < VQCEngine::kTimerSlots; ++i) EXPECT_EQ(Engine()->GetTimerSlot(i).m_InUse, 0) << i;
}

TEST_F(ControlActions, AWaitOfNoSecondsEndsAtItsFirstTickAndAcrossATickWrap) {
    struct Case {
        std::int32_t seconds;
        std::uint32_t startTick;
        std::uint32_t atLeast;
    };
    // The second case starts 450 ticks before the counter's highest value, so a wait of 1000 ms
    // ends near tick 549, a smaller number than it began with. Comparing the two ticks directly
    // would go wrong; the unsigned differences below stay right across the wrap.
    for (const Case& c : {Case{0, 1000, 100}, Case{1, 0xFFFFFFFFu - 450, 1000}}) {
        Host().SetNow(c.startTick);
        VQCWaitAction wait;
        wait.SetType(VQAct::Wait);
        wait.SetSeconds(c.seconds);
        ASSERT_EQ(wait.Execute(), 1);
        EXPECT_EQ(wait.IsRunning(), 1);
        const std::uint32_t start = win::GetTickCount();
        for (int i = 0; i < 30 && wait.IsRunning() != 0; ++i) Tick();
        EXPECT_EQ(wait.IsRunning(), 0) << c.seconds;
        EXPECT_EQ(wait.IsFinished(), 1);
        EXPECT_GE(win::GetTickCount() - start, c.atLeast) << c.seconds;
        EXPECT_LE(win::GetTickCount() - start, c.atLeast + 120u) << c.seconds;
    }
    // Across the wrap the distance is what is left up to 0xFFFFFFFF, here 255, plus the end tick,
    // here 16, which makes 271.
    EXPECT_EQ(VQCWaitAction::TicksBetween(0xFFFFFF00u, 0x10u), 0xFFu + 0x10u);
    EXPECT_EQ(VQCWaitAction::TicksBetween(5, 5), 0u);
}

TEST_F(ControlActions, AWaitWithoutAFreeTimerSlotFinishesAtOnceAndTheQueueGoesOn) {
    VQCObject holder;
    // Takes every timer slot, so the wait cannot get one. It must then finish by itself, since no
    // tick would ever end it and the actions behind it would be stuck.
    for (int i = 0; i < VQCEngine::kTimerSlots; ++i) ASSERT_EQ(Engine()->SetTimer(&holder, nullptr, 1000), 1);
    auto wait = LoadRecord<VQCWaitAction>(titlewriter::WaitAction(5));
    ASSERT_NE(wait, nullptr);
    EXPECT_EQ(wait->Post(), 1);
    QueueBehind();
    // A single Pump and no Tick: the action behind has to start without waiting for the five
    // seconds.
    Pump();
    EXPECT_EQ(HeldAction::started.size(), 1u);
    EXPECT_TRUE(QueuedActions().empty());
    // The timers refer to holder, a local object, so they are removed before it goes out of scope.
    for (int i = 0; i < VQCEngine::kTimerSlots; ++i) Engine()->KillTimer(&holder, -1);
}

TEST_F(ControlActions, WaitMillisecondsAreComputedWideAndClamped) {
    struct Case {
        std::int32_t seconds;
        std::int32_t ms;
    };
    constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
    // 2147483 seconds give 2147483000 ms, which still fits in 32 bits; one second more would give
    // 2147484000, above the limit of 2147483647, and is clamped. Negative seconds become 0 instead
    // of a huge wait.
    for (const Case& c : {Case{0, 0}, Case{2, 2000}, Case{-5, 0}, Case{2147483, 2147483000}, Case{2147484, kMax},
                          Case{kMax, kMax}, Case{std::numeric_limits<std::int32_t>::min(), 0}})
        EXPECT_EQ(VQCWaitAction::MillisecondsOf(c.seconds), c.ms) << c.seconds;
}

TEST_F(ControlActions, WaitWritesTheRecordItLoads) {
    auto wait = LoadRecord<VQCWaitAction>(titlewriter::WaitAction(-123456));
    ASSERT_NE(wait, nullptr);
    VQCString text;
    wait->Describe(text);
    EXPECT_EQ(text, " -123456");
    EXPECT_EQ(wait->SetFromText("x"), 5);
    const std::string path = HomeDir() + "/wait.bin";
    {
        // The inner block ends the stream's life, so the file is complete before it is read back.
        VQCOutStream out(path.c_str());
        wait->Write(out);
    }
    std::ifstream in(path, std::ios::binary);
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const titlewriter::ActionRecord record = titlewriter::WaitAction(-123456);
    // Write puts two bytes for the type in front of the fields, the high one first. Load expects
    // the stream behind them, hence the step of 2 further down. The negative number survives the
    // round trip, because it is clamped only when converted to milliseconds.
    std::vector<std::uint8_t> expected = {0, static_cast<std::uint8_t>(kw::Wait)};
    expected.insert(expected.end(), record.fields.begin(), record.fields.end());
    EXPECT_EQ(bytes, expected);
    VQCInStream s(bytes.data() + 2, static_cast<std::int32_t>(bytes.size() - 2));
    VQCWaitAction again;
    ASSERT_EQ(again.Load(s, nullptr), 1);
    EXPECT_EQ(again.GetSeconds(), -123456);
}

// --- SendMessage and its kin ---------------------------------------------------------------

TEST_F(ControlActions, SendMessageIsDeliveredInsideTheEventAheadOfWhatTheEventQueued) {
    VQCDisplayObject* owner = BaseObject(11);
    ASSERT_NE(owner, nullptr);
    Log().clear();
    // No Pump follows, so whatever is in the log was delivered within FireEvent itself.
    owner->FireEvent(VQEvt::on_click, 0);
    // Delivered to the owner's panel (o14 has link 4 there), while the Wait still waits.
    EXPECT_EQ(Log(), (std::vector<std::string>{"o14:msg=42"}));
    ASSERT_EQ(QueuedActions().size(), 1u);
    EXPECT_EQ(QueuedActions()[0]->GetType(), VQAct::Wait);
    EXPECT_EQ(QueuedActions()[0]->IsRunning(), 0);
}

TEST_F(ControlActions, SendMessageWithoutAnOwnerFindsTheFirstPanelWithTheLinkFromTheBottom) {
    ASSERT_NE(Open(m_Child), nullptr);
    struct Case {
        std::int32_t link;
        std::int16_t answer;
        std::vector<std::string> log;
    };
    // Link 4 is on both open pages and goes to object 14, because the base page lies at the
    // bottom. Link 5 is found on the child only, and 99 nowhere, which answers 1 and logs nothing.
    // The receiver's 7 comes back through Post.
    for (const Case& c : {Case{4, 7, {"o14:msg=9"}}, Case{5, 7, {"o22:msg=9"}}, Case{99, 1, {}}}) {
        Log().clear();
        auto send = Make<VQCSendMessageAction>(VQAct::SendMessage);
        ASSERT_NE(send, nullptr);
        send->Set(c.link, 9);
        EXPECT_EQ(send->Post(), c.answer) << c.link;
        EXPECT_EQ(Log(), c.log) << c.link;
    }
    EXPECT_TRUE(QueuedActions().empty());
    // With an owner only the owner's panel is looked in.
    Log().clear();
    // Object 11 is on the base page and link 5 on the child: although that receiver exists and is
    // open, it is not reached.
    auto send = LoadRecord<VQCSendMessageAction>(titlewriter::SendMessageAction(5, 1), BaseObject(11));
    ASSERT_NE(send, nullptr);
    EXPECT_EQ(send->Execute(), 1);
    EXPECT_TRUE(Log().empty());
}

TEST_F(ControlActions, SendMessageIntAndExReachTheObjectByPagePanelAndObjectOrAnswerOne) {
    ASSERT_NE(Open(m_Child), nullptr);
    const auto child = static_cast<std::int32_t>(m_Child);
    struct Case {
        std::int32_t page, panel, object;
        std::int16_t intAnswer, exAnswer;
        std::vector<std::string> log;
    };
    // The cases fail one step at a time: a page that is not open, a panel the page lacks, an
    // object the panel lacks. Each answers 1, not an error. Page reference 0 reaches object 13 on
    // the base page.
    for (const Case& c : {Case{child, 1, 22, 8, 7, {"o22:int=6", "o22:msg=6"}},
                          Case{static_cast<std::int32_t>(m_Other), 1, 22, 1, 1, {}}, Case{child, 2, 22, 1, 1, {}},
                          Case{child, 1, 99, 1, 1, {}}, Case{0, 1, 13, 8, 7, {"o13:int=6", "o13:msg=6"}}}) {
        Log().clear();
        auto asInt = LoadRecord<VQCSendMessageIntAction>(
            titlewriter::SendMessageIntAction(kw::SendMessageInt, c.page, c.panel, c.object, 6));
        auto asEx = LoadRecord<VQCSendMessageExAction>(
            titlewriter::SendMessageIntAction(kw::SendMessageEx, c.page, c.panel, c.object, 6));
        ASSERT_NE(asInt, nullptr);
        ASSERT_NE(asEx, nullptr);
        EXPECT_EQ(asInt->GetPageRef(), c.page);
        EXPECT_EQ(asInt->GetObjectId(), c.object);
        EXPECT_EQ(asInt->Execute(), c.intAnswer);
        // SendMessageEx delivers at posting time; nothing is queued.
        EXPECT_EQ(asEx->Post(), c.exAnswer);
        EXPECT_EQ(Log(), c.log) << c.page << "/" << c.panel << "/" << c.object;
    }
    EXPECT_TRUE(QueuedActions().empty());
}

// --- SetAmbientVolume ----------------------------------------------------------------------

TEST_F(ControlActions, SetAmbientVolumeSetsTheAmbientDeviceAsItCan) {
    const auto format = qz32test::PcmFormatBytes(1, 8000, 16);
    win::HWAVEOUT device = nullptr;
    ASSERT_EQ(win::waveOutOpen(&device, win::WAVE_MAPPER, reinterpret_cast<const win::WAVEFORMATEX*>(format.data()), 0,
                               0, win::CALLBACK_NULL),
              win::MMSYSERR_NOERROR);
    // Volume is one 32-bit value, left in the low word and right in the high word. Without stereo
    // the mean of both sides goes in the low word: 0x1000 and 0x3000 give 0x2000.
    struct Case {
        std::int16_t canSet, stereo;
        bool withDevice;
        std::int32_t left, right;
        win::DWORD volume;
    };
    constexpr win::DWORD kUntouched = 0x11112222;
    for (const Case& c : {Case{1, 0, true, 0xFFFF, 0, 0x7FFF}, Case{1, 0, true, 0, 0xFFFF, 0x7FFF},
                          Case{1, 0, true, 0x1000, 0x3000, 0x2000}, Case{1, 1, true, 0x1234, 0x5678, 0x56781234},
                          Case{1, 1, true, 0x12345, -0xFFFF, 0x00012345}, Case{0, 1, true, 0x10, 0x10, kUntouched},
                          Case{1, 1, false, 0x10, 0x10, kUntouched}}) {
        // Set anew on each turn, so that a volume left by the case before cannot pass for this
        // one's result.
        ASSERT_EQ(win::waveOutSetVolume(device, kUntouched), win::MMSYSERR_NOERROR);
        Context()->canSetVolume = c.canSet;
        Context()->canSetStereo = c.stereo;
        Context()->ambient = c.withDevice ? device : nullptr;
        auto action = LoadRecord<VQCSetAmbientVolumeAction>(titlewriter::SetAmbientVolumeAction(c.left, c.right));
        ASSERT_NE(action, nullptr);
        // The answer is 1 even when there is no device or it cannot set its volume; only the
        // volume read back tells the cases apart.
        EXPECT_EQ(action->Execute(), 1);
        win::DWORD volume = 0;
        ASSERT_EQ(win::waveOutGetVolume(device, &volume), win::MMSYSERR_NOERROR);
        EXPECT_EQ(volume, c.volume) << std::hex << c.left << " " << c.right;
    }
    // The context lets go of the device before it is closed, so it is not left with a dead handle.
    Context()->ambient = nullptr;
    win::waveOutClose(device);
}

// --- BLEND ---------------------------------------------------------------------------------

TEST_F(ControlActions, BlendGreysTheBitmapsRectangleAndMovesItEachTime) {
    VQCDisplayObject* bitmap = BaseObject(12);
    ASSERT_NE(bitmap, nullptr);
    // Three colours are noted before any blending: the bitmap's, that of object 13 beside it, and
    // the bare panel at 110, beyond both.
    const std::uint8_t before40 = ScreenAt(100, 100), before200 = ScreenAt(104, 100), backdrop = ScreenAt(110, 100);
    ASSERT_NE(before40, before200);
    auto blend = LoadRecord<VQCBlendAction>(titlewriter::BlendAction(0, 0, 4, 4, 0, 12), BaseObject(11));
    ASSERT_NE(blend, nullptr);
    ASSERT_EQ(blend->Execute(), 1);
    ASSERT_EQ(blend->HasTable(), 1);
    std::int16_t table[256] = {};
    // The test builds the expected table itself from the current palette and checks pixels against
    // it, so the check does not depend on fixed colour numbers.
    ASSERT_EQ(BuildRemapTable(VQGetPalette(), 6, 0, 0, table), 1);
    EXPECT_EQ(bitmap->GetObjectRect(), VQCRect(100, 100, 104, 104));
    EXPECT_EQ(ScreenAt(100, 100), static_cast<std::uint8_t>(table[before40]));
    // This pixel is inside the bitmap's rectangle but shows object 13, which lies above. It
    // changes too: the blend works on what is visible there, not on the bitmap alone. Column 104
    // is just outside, as the right edge is not included.
    EXPECT_EQ(ScreenAt(103, 103), static_cast<std::uint8_t>(table[before200]));
    EXPECT_EQ(ScreenAt(104, 100), before200);
    qz32test::ExpectGoldenPicture("engine/blend-once", ClientCrop(98, 98, 110, 106));
    // The rectangle moves again by the action's left and top, and takes its size.
    auto again = LoadRecord<VQCBlendAction>(titlewriter::BlendAction(3, 0, 7, 2, 0, 12), BaseObject(11));
    ASSERT_NE(again, nullptr);
    ASSERT_EQ(again->Execute(), 1);
    // Left and top are added to where the bitmap is now: 100 + 3 is 103, and 100 + 0 stays 100.
    // The size comes from the record, 7 - 3 by 2 - 0, which gives 103, 100, 107, 102.
    EXPECT_EQ(bitmap->GetObjectRect(), VQCRect(103, 100, 107, 102));
    EXPECT_EQ(ScreenAt(104, 100), static_cast<std::uint8_t>(table[before200]));
    EXPECT_EQ(ScreenAt(106, 101), static_cast<std::uint8_t>(table[backdrop]));
    EXPECT_EQ(ScreenAt(106, 102), backdrop);
    // The first action runs a second time: its offset of 0, 0 keeps the place, while its size of 4
    // by 4 brings the bottom back from 102 to 104.
    ASSERT_EQ(blend->Execute(), 1);
    EXPECT_EQ(bitmap->GetObjectRect(), VQCRect(103, 100, 107, 104));
    qz32test::ExpectGoldenPicture("engine/blend-thrice", ClientCrop(98, 98, 110, 106));
}

TEST_F(ControlActions, BlendWithTheNoTableFlagAndNoTableRemapsNothingButMoves) {
    VQCDisplayObject* bitmap = BaseObject(12);
    const std::uint8_t before = ScreenAt(100, 100);
    auto blend = LoadRecord<VQCBlendAction>(titlewriter::BlendAction(1, 1, 3, 3, 1, 12), BaseObject(11));
    ASSERT_NE(blend, nullptr);
    EXPECT_EQ(blend->GetNoTable(), 1);
    EXPECT_EQ(blend->Execute(), 1);
    EXPECT_EQ(blend->HasTable(), 0);
    // Without a table built, the entry for this colour holds the colour itself, so the blend
    // changes no pixel. The bitmap still moves by 1, 1 and shrinks to 2 by 2.
    EXPECT_EQ(blend->GetTable()[before], before);
    EXPECT_EQ(bitmap->GetObjectRect(), VQCRect(101, 101, 103, 103));
    // Columns 100 and 101 both lie left of object 13 and show the same colour, so the value read
    // at 100, 100 serves for this point.
    EXPECT_EQ(ScreenAt(101, 101), before);
}

TEST_F(ControlActions, BlendFailsWithoutItsBitmapOrOwnerAndIsClippedOffThePanel) {
    struct Case {
        std::int32_t objectId;
        bool withOwner;
        std::int16_t result;
    };
    // o13 is no Bitmap; 77 is nobody.
    for (const Case& c : {Case{13, true, 0}, Case{77, true, 0}, Case{12, false, 0}}) {
        auto blend = LoadRecord<VQCBlendAction>(titlewriter::BlendAction(0, 0, 4, 4, 0, c.objectId),
                                                c.withOwner ? BaseObject(11) : nullptr);
        ASSERT_NE(blend, nullptr);
        EXPECT_EQ(blend->Execute(), c.result) << c.objectId;
    }
    // The failed blends must leave the bitmap alone: the rectangle is changed only once the object
    // and the owner are found.
    EXPECT_EQ(BaseObject(12)->GetObjectRect(), VQCRect(100, 100, 104, 104));
    // Far off the panel and the window, and partly off its left edge.
    for (const auto& record : {titlewriter::BlendAction(30000, 30000, 30100, 30100, 0, 12),
                               titlewriter::BlendAction(-30200, -30200, -30100, -30100, 0, 12),
                               titlewriter::BlendAction(-105, -100, -95, -90, 0, 12)}) {
        auto blend = LoadRecord<VQCBlendAction>(record, BaseObject(11));
        ASSERT_NE(blend, nullptr);
        EXPECT_EQ(blend->Execute(), 1);
    }
}

TEST_F(ControlActions, BlendPostQueuesACopyWithTheOwnerPastTheDisableTable) {
    auto blend = LoadRecord<VQCBlendAction>(titlewriter::BlendAction(0, 0, 4, 4, 0, 12), BaseObject(11));
    ASSERT_NE(blend, nullptr);
    DisableActionType(VQAct::BLEND);
    EXPECT_EQ(blend->Post(), 1);
    EnableActionType(VQAct::BLEND);
    ASSERT_EQ(QueuedActions().size(), 1u);
    auto* copy = dynamic_cast<VQCBlendAction*>(QueuedActions()[0]);
    ASSERT_NE(copy, nullptr);
    // The copy has to carry the owner along, as a blend without one fails when it runs.
    EXPECT_EQ(copy->GetOwner(), BaseObject(11));
    EXPECT_EQ(copy->GetObjectId(), 12);
    EXPECT_EQ(copy->GetRect(), VQCRect(0, 0, 4, 4));
    Pump();
    EXPECT_TRUE(QueuedActions().empty());
    // An offset of 0, 0 and a size of 4 by 4 leave the rectangle as it was, so it is the emptied
    // queue that shows the copy has been served.
    EXPECT_EQ(BaseObject(12)->GetObjectRect(), VQCRect(100, 100, 104, 104));
}

}  // namespace
}  // namespace pagetest
