/*
 * Fires events on a running engine and reads the effect from the action queue. The fixture binds a
 * different action type to on_click at each level, so the sequence of queued types shows which
 * levels posted and in what order. Hooks are watched through a log that notes the queue length at
 * each call, which places them before or after the posting. Tests that fire more than once either
 * cancel the queued actions in between or count them in. The last tests cover scope loading,
 * property checks and the idle query.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/VQCActionQueue.h"
#include "engine/VQCBasePage.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCHook.h"
#include "engine/VQCTemplateStore.h"
#include "foundation/VQCInStream.h"
#include "tools/titlewriter/Keywords.h"

namespace enginetest {
namespace {

namespace kw = titlewriter::keyword;
using titlewriter::ActionRecord;
using titlewriter::BindingRecord;

// Records, at each hook call, how many actions were queued.
class QueueWatcher : public VQCObject {
public:
    explicit QueueWatcher(EngineTest* test, std::vector<std::string>* log) : m_Log(log) { (void)test; }
    void OnHookBefore(VQCHook*, VQHookParam) override { m_Log->push_back("before:" + std::to_string(Count())); }
    void OnHookAfter(VQCHook*, VQHookParam) override { m_Log->push_back("after:" + std::to_string(Count())); }

private:
    static std::int32_t Count() { return VQGetEngine()->GetActionQueue()->CountPending(); }
    // Not owned; the log must outlive the watcher and its hooks.
    std::vector<std::string>* m_Log;
};

// Produces the same bytes that a title file holds, so the bindings go through the real loader.
std::vector<std::uint8_t> Bindings(const std::vector<BindingRecord>& bindings) {
    titlewriter::ByteWriter w;
    titlewriter::WriteBindings(w, bindings);
    return w.Take();
}

bool LoadBindings(VQCEventObject& object, const std::vector<BindingRecord>& bindings) {
    const std::vector<std::uint8_t> bytes = Bindings(bindings);
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    return object.GetBindings().Load(s, &object) != 0;
}

class EventRaising : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Plain queued actions stand for these keywords: the routing of bindings is watched,
        // not what the actions do.
        for (VQCTypeId t : {VQAct::ClosePage, VQAct::Wait, VQAct::Quit, VQAct::SendMessage})
            ASSERT_TRUE(VQCTypeRegistry::SetActionClass(t, []() -> VQCAction* { return new HeldAction; }));
        // The on_click types by level are GoTo for the object, SendMessage for the open page, Quit
        // for the page record, ClosePage for the template and Wait for the title.
        titlewriter::TemplateStoreRecord store;
        titlewriter::TitleWriter title = BasicTitle(&store);
        store.templates[0].bindings = {BindingRecord{kw::on_click, {ActionRecord{VQAct::ClosePage.GetValue(), {}}}, {}}};
        store.bindings = {BindingRecord{kw::on_click, {ActionRecord{kw::Wait, {}}}, {}}};
        // The store is written only after its bindings are set, since the title receives what the
        // store holds at this moment.
        store.WriteTo(title.Definitions());
        titlewriter::PageRecord page;
        page.pageType = kw::BASE_PAGE;
        page.templateId = 1;
        page.bindings = {BindingRecord{kw::on_click, {ActionRecord{kw::Quit, {}}}, {}},
                         BindingRecord{kw::on_open, {titlewriter::OpenPageAction(kw::OPENPAGE, 0)}, {}}};
        title.AddPage(page.Bytes());
        WriteTitle(title);
        ASSERT_EQ(StartEngine(), 1);
        ASSERT_NE(Engine()->GetActivePage(), nullptr);
        // The page object exists only once the engine has started, so its own bindings cannot be
        // loaded earlier.
        ASSERT_TRUE(LoadBindings(*Engine()->GetActivePage(),
                                 {BindingRecord{kw::on_click, {ActionRecord{VQAct::SendMessage.GetValue(), {}}}, {}}}));
        ASSERT_TRUE(LoadBindings(m_Object, {BindingRecord{kw::on_click, {ActionRecord{VQAct::GoTo.GetValue(), {}}}, {}},
                                            BindingRecord{kw::on_close, {ActionRecord{kw::PLAYWAVE, {}}}, {}}}));
    }

    std::vector<VQCTypeId> QueuedTypes() {
        std::vector<VQCTypeId> types;
        for (VQCAction* a : QueuedActions()) types.push_back(a->GetType());
        return types;
    }

    VQCDisplayObject m_Object;
};

TEST_F(EventRaising, RunsHooksThenTheObjectPageWindowDefinitionTemplateAndTitleBindingsInOrder) {
    std::vector<std::string> log;
    QueueWatcher watcher(this, &log);
    VQAddEventHookBefore(&watcher, VQEvt::on_click, 0, 0);
    VQAddEventHookAfter(&watcher, VQEvt::on_click, 0, 0);
    m_Object.FireEvent(VQEvt::on_click, 0);
    // The before hook sees an empty queue and the after hook sees all five posts, so the bindings
    // are handled between the two.
    EXPECT_EQ(log, (std::vector<std::string>{"before:0", "after:5"}));
    EXPECT_EQ(QueuedTypes(), (std::vector<VQCTypeId>{VQAct::GoTo, VQAct::SendMessage, VQAct::Quit, VQAct::ClosePage,
                                                     VQAct::Wait}));
    for (VQCAction* a : QueuedActions()) EXPECT_EQ(a->IsOwnedByQueue(), 1);
    // The watcher is a local variable, so its hooks must go before it is destroyed.
    VQRemoveHooksOfTarget(&watcher);
}

TEST_F(EventRaising, WithoutAnOpenInputPageOnlyTheObjectAndTitleBindingsPost) {
    VQCBasePage closed;  // never opened
    Engine()->SetActivePage(&closed);
    m_Object.FireEvent(VQEvt::on_click, 0);
    EXPECT_EQ(QueuedTypes(), (std::vector<VQCTypeId>{VQAct::GoTo, VQAct::Wait}));
    // Covers the case without any active page, and also takes the address of the local page out of
    // the engine before that page is destroyed.
    Engine()->SetActivePage(nullptr);
    // Without this the two actions of the first event would still be queued and show up in the
    // second list.
    Engine()->CancelActions(0, VQRes::ALL);
    m_Object.FireEvent(VQEvt::on_click, 0);
    EXPECT_EQ(QueuedTypes(), (std::vector<VQCTypeId>{VQAct::GoTo, VQAct::Wait}));
}

TEST_F(EventRaising, BindingsMatchOnTheEventTypeAloneAndSkipDisabledActions) {
    DisableActionType(VQAct::SendMessage);
    DisableActionType(VQAct::Quit);
    // The bindings carry no sub id, and the 12 passed here does not keep them from matching. Only
    // the two disabled types are missing from the result.
    m_Object.FireEvent(VQEvt::on_click, 12);
    EXPECT_EQ(QueuedTypes(), (std::vector<VQCTypeId>{VQAct::GoTo, VQAct::ClosePage, VQAct::Wait}));
    Engine()->CancelActions(0, VQRes::ALL);
    m_Object.FireEvent(VQEvt::on_close, 0);
    // Only the object has an on_close binding, so a single action is queued.
    EXPECT_EQ(QueuedTypes(), std::vector<VQCTypeId>{VQAct::PLAYWAVE});
}

TEST_F(EventRaising, TheSubIdFiltersOnlyHooks) {
    std::vector<std::string> log;
    QueueWatcher watcher(this, &log);
    // The first hook wants sub id 4. The second accepts any sub id, as 0 does not filter, but
    // wants the object's address as its parameter.
    VQAddEventHookBefore(&watcher, VQEvt::on_click, 4, 0);
    VQAddEventHookAfter(&watcher, VQEvt::on_click, 0, reinterpret_cast<VQHookParam>(&m_Object));
    m_Object.FireEvent(VQEvt::on_click, 3);
    EXPECT_EQ(log, std::vector<std::string>{"after:5"});
    VQCDisplayObject other;
    // Now the sub id fits the before hook, while the address of the other object fails the after
    // hook. The log says 5 because the actions of the first event are still queued.
    other.FireEvent(VQEvt::on_click, 4);
    EXPECT_EQ(log, (std::vector<std::string>{"after:5", "before:5"}));
    VQRemoveHooksOfTarget(&watcher);
}

TEST_F(EventRaising, AFailedPostEndsTheBusyState) {
    // A factory that returns null makes the object's own action, the first to be posted,
    // impossible to create.
    VQCTypeRegistry::SetActionClass(VQAct::GoTo, []() -> VQCAction* { return nullptr; });
    Engine()->BeginBusy();
    ASSERT_EQ(Engine()->IsBusy(), 1);
    m_Object.FireEvent(VQEvt::on_click, 0);
    EXPECT_EQ(Engine()->IsBusy(), 0);
}

TEST_F(EventRaising, ScopeBlocksAndPropertyChecks) {
    // Two zero bytes say that no scope follows. The 0xAA must stay unread, which the position
    // check confirms.
    const unsigned char absent[] = {0, 0, 0xAA};
    VQCInStream s(absent, sizeof absent);
    EXPECT_EQ(m_Object.LoadScope(s), 1);
    EXPECT_EQ(m_Object.GetScope(), nullptr);
    EXPECT_EQ(s.Tell(), 2) << "the present flag only";
    // A nonzero flag followed by eight zero bytes loads as a scope without contents, which differs
    // from having no scope at all.
    const unsigned char empty[] = {0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
    VQCInStream e(empty, sizeof empty);
    EXPECT_EQ(m_Object.LoadScope(e), 1);
    EXPECT_NE(m_Object.GetScope(), nullptr);
    // The data stops four bytes after the flag, half of what the empty scope above is given, so
    // loading has to fail.
    const unsigned char unreadable[] = {0, 1, 0, 0, 0, 3};
    VQCDisplayObject other;
    VQCInStream u(unreadable, sizeof unreadable);
    EXPECT_EQ(other.LoadScope(u), 0);
    // With kPropertyAnyKind as the first argument a string is accepted, though property 1 of the
    // same object passes as an int and is refused as a string.
    EXPECT_EQ(m_Object.CheckPropertyType(kPropertyAnyKind, kPropertyString), kPropertyOk);
    VQCEventObject plain;
    EXPECT_EQ(plain.CheckPropertyType(1, kPropertyInt), kPropertyMissing);
    EXPECT_EQ(m_Object.CheckPropertyType(1, kPropertyInt), kPropertyOk);
    EXPECT_EQ(m_Object.CheckPropertyType(1, kPropertyString), kPropertyWrongKind);
}

TEST_F(EventRaising, IsEventIdleAsksTheObjectsOwnBindingActions) {
    // The object has fired nothing yet, so its GoTo binding is at rest.
    EXPECT_EQ(m_Object.IsEventIdle(VQEvt::on_click), 1);
}

}  // namespace
}  // namespace enginetest
