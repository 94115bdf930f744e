/*
 * Sets up and takes down the surroundings of an engine test, and builds the small titles such a
 * test runs on. SetUp numbers the types, installs readers for empty script data and registers the
 * window classes; the test then writes a title to the home directory and starts an engine on it.
 * The title has to be written before the start, which reads it. TearDown goes the other way: the
 * engine is deleted while the type registry and window classes still exist.
 */
#include "EngineFixture.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCScriptScopes.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCLanguage.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Messages.h"
#include "platform/gdi/Gdi.h"
#include "shell/VQCApplication.h"
#include "shell/VQWindowClasses.h"
#include "tools/titlewriter/Keywords.h"

namespace enginetest {

// Shared by all tests of the process, which is why SetUp empties it. The pointers are not owned,
// and an action listed here may already be deleted.
std::vector<const HeldAction*> HeldAction::started;

namespace {

// The engine's tests stand below the script system: their titles carry empty script data,
// which these read.
bool ReadEmptyCount(VQCInStream& stream) {
    // Because the count begins at 0, a failed read could pass for an empty list; the stream state
    // is therefore tested as well.
    std::uint32_t count = 0;
    stream >> count;
    return !stream.fail() && count == 0;
}

// Accepts a scope only if both of its counts are zero, and leaves the stream just behind them for
// whatever is read next.
class EmptyScope : public VQCScriptScopeBase {
public:
    std::int16_t Load(VQCInStream& stream) override { return ReadEmptyCount(stream) && ReadEmptyCount(stream) ? 1 : 0; }
};

// Expects three zero counts, then reads past a list of word pairs without keeping them. A count of
// 3 makes the loop read 6 words.
std::int16_t ReadEmptyGlobals(VQCInStream& stream) {
    if (!ReadEmptyCount(stream) || !ReadEmptyCount(stream) || !ReadEmptyCount(stream)) return 0;
    std::uint32_t count = 0;
    // The 8 agrees with the two 32-bit words that the loop reads for each entry.
    if (!stream.ReadCount(count, 8)) return 0;
    for (std::uint32_t i = 0; i < 2 * count; ++i) {
        std::int32_t word = 0;
        stream >> word;
    }
    // The loop does not stop at a failed read; the stream stays failed, so one test at the end
    // covers every word.
    return stream.fail() ? 0 : 1;
}

}  // namespace

// The snapshot is reset after its bitmap is deleted, so another release is counted but does not
// delete the same handle twice.
void ProbeContext::ReleaseSnapshot1() {
    ++snapshotReleases;
    if (!snapshot.IsNull()) win::DeleteObject(snapshot.GetHandle());
    snapshot = VQCDib();
}

// The test's own fields are copied only from another HeldAction. m_Holding is left out, so copying
// a running action does not make the target run.
void HeldAction::CopyFrom(const VQCAction& source) {
    VQCAction::CopyFrom(source);
    if (const auto* other = dynamic_cast<const HeldAction*>(&source)) {
        holdOnRun = other->holdOnRun;
        blockedBy = other->blockedBy;
        tag = other->tag;
    }
}

// Returns at once. With holdOnRun at 1 the action then counts as running until Complete(); with 0
// it is not running when Execute returns.
std::int16_t HeldAction::Execute() {
    started.push_back(this);
    m_Holding = holdOnRun;
    return 1;
}

void EngineTest::SetUp() {
    HeadlessTest::SetUp();
    VQSetMainStarted(1);
    VQSetupLanguageFromVersionBlock();
    VQCTypeRegistry::Init();
    // Both readers must be in place before an engine starts, because loading the title runs into
    // its script data.
    VQSetScriptScopeCreator([]() -> VQCScriptScopeBase* { return new EmptyScope; });
    VQSetScriptGlobalsReader(ReadEmptyGlobals);
    HeldAction::started.clear();
    VQCStartupInfo info{nullptr, nullptr, nullptr};
    // Kept in a member because TearDown also runs after the assertion below fails, and must then
    // not unregister the classes.
    m_ClassesRegistered = VQRegisterWindowClasses(info) != 0;
    ASSERT_TRUE(m_ClassesRegistered);
}

void EngineTest::TearDown() {
    if (m_Engine != nullptr) {
        // The engine is withdrawn before it is deleted, so code run by its destructor finds none
        // published. A test that needs the other order deletes the engine itself and sets m_Engine
        // to null.
        VQSetEngine(nullptr);
        delete m_Engine;
        m_Engine = nullptr;
    }
    // A test may have put its own class behind one of these action types; clearing them keeps it
    // away from the next test.
    for (VQCTypeId t : {VQAct::Wait, VQAct::PLAYWAVE, VQAct::Quit, VQAct::GoTo, VQAct::ClosePage, VQAct::SendMessage})
        VQCTypeRegistry::SetActionClass(t, nullptr);
    VQCTypeRegistry::Shutdown();
    if (m_ClassesRegistered) VQUnregisterWindowClasses();
    HeadlessTest::TearDown();
}

// With storeOut the caller gets the store record and a title that has neither definitions nor
// pages yet. It can change the store, and must then write it and add the pages itself.
titlewriter::TitleWriter EngineTest::BasicTitle(titlewriter::TemplateStoreRecord* storeOut) {
    titlewriter::TitleWriter title;
    titlewriter::TemplateStoreRecord store;
    store.titleString1 = title.Str("Test title");
    // Reference 0 is the first page added, so a caller that adds its own pages has to add the
    // start page first.
    store.startPages = {0};
    titlewriter::TemplateRecord base;
    base.pageType = titlewriter::keyword::BASE_PAGE;
    base.templateId = 1;
    store.templates.push_back(base);
    if (storeOut != nullptr) {
        *storeOut = store;
        return title;
    }
    store.WriteTo(title.Definitions());
    titlewriter::PageRecord page;
    page.pageType = titlewriter::keyword::BASE_PAGE;
    page.templateId = 1;
    page.name = title.Str("\\start\\");
    title.AddPage(page.Bytes());
    return title;
}

titlewriter::TitleWriter EngineTest::PanelTitle(titlewriter::PanelDefRecord panel, const titlewriter::PanelRecord* data) {
    titlewriter::TemplateStoreRecord store;
    titlewriter::TitleWriter title = BasicTitle(&store);
    titlewriter::PageRecord page;
    page.pageType = titlewriter::keyword::BASE_PAGE;
    page.templateId = 1;
    page.name = title.Str("\\start\\");
    title.AddPage(page.Bytes());
    // Comes after the start page, which has to keep reference 0, and before the panel is copied
    // into the template, which would otherwise miss the reference to its data.
    if (data != nullptr) panel.pageData = title.AddPage(titlewriter::PanelDataRecord(panel.panelType, *data));
    store.templates[0].panels = {panel};
    store.templates[0].panelIds = {panel.panelId};
    store.WriteTo(title.Definitions());
    return title;
}

void EngineTest::WriteTitle(const titlewriter::TitleWriter& title) { WriteTitleBytes(title.Build()); }

void EngineTest::WriteTitleBytes(const std::vector<std::uint8_t>& bytes) {
    // Built from a range and not from a C string, so zero bytes inside the title are kept.
    WriteHomeFile("qz32.png", std::string(bytes.begin(), bytes.end()));
}

std::int16_t EngineTest::StartEngine(std::int32_t startIndex) {
    m_Context = new ProbeContext;
    return StartEngineWith(m_Context, startIndex);
}

// The engine is stored and published before Start, so TearDown frees it even when the start fails.
// m_Context is filled only by StartEngine; after a direct call Context() does not return the
// context given here.
std::int16_t EngineTest::StartEngineWith(VQCTitleServices* context, std::int32_t startIndex) {
    m_Engine = new VQCTitleEngine;
    VQSetEngine(m_Engine);
    m_Engine->SetCompiledData(1);
    m_Engine->SetStartIndex(startIndex);
    m_Engine->SetTitleContext(context);
    return m_Engine->Start();
}

// Empty without an engine or a queue. The pointers are the queued actions themselves, not copies,
// so they are good only until the queue changes.
std::vector<VQCAction*> EngineTest::QueuedActions() {
    std::vector<VQCAction*> out;
    VQCActionQueue* queue = m_Engine != nullptr ? m_Engine->GetActionQueue() : nullptr;
    if (queue == nullptr) return out;
    for (std::int32_t i = 0; i < queue->CountSubQueues(); ++i) {
        VQCActionSubQueue* sub = queue->GetSubQueue(i);
        for (std::int32_t j = 0; j < sub->GetCount(); ++j) out.push_back(sub->ItemAt(j));
    }
    return out;
}

// Removes the messages to count them and posts them back in the same order. Posting inside the
// loop would never end, as each message would be found again.
int EngineTest::PendingQueueMessages() {
    int n = 0;
    win::MSG msg{};
    std::vector<win::MSG> others;
    while (win::PeekMessageA(&msg, VQGetMainWindow(), win::WM_USER, win::WM_USER, win::PM_REMOVE) != 0) {
        ++n;
        others.push_back(msg);
    }
    for (const win::MSG& m : others) win::PostMessageA(m.hwnd, m.message, m.wParam, m.lParam);
    return n;
}

}  // namespace enginetest
