/*
 * Tests the hook tables by themselves, without an engine. Targets and a callback append a line to
 * one shared log, so each test compares the calls made and their order with a list of strings. The
 * hook lists are reached through the type registry, so the fixture initialises it and empties the
 * log before a test and shuts it down afterwards. Besides filtering, the tests cover hooks that
 * are removed or added while a list is being walked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/VQCHook.h"
#include "engine/VQCTypeRegistry.h"

namespace {

// Global because the free callback function has no object through which it could reach a log.
std::vector<std::string> g_Calls;

class Target : public VQCObject {
public:
    explicit Target(std::string name) : m_Name(std::move(name)) {}
    void OnHookBefore(VQCHook*, VQHookParam p) override {
        g_Calls.push_back(m_Name + ":before:" + std::to_string(p));
        if (onCall) onCall(this);
    }
    void OnHookAfter(VQCHook*, VQHookParam p) override {
        g_Calls.push_back(m_Name + ":after:" + std::to_string(p));
        if (onCall) onCall(this);
    }
    std::string m_Name;
    // Runs after the call is logged, so a target that removes its own hook still leaves its line.
    std::function<void(Target*)> onCall;
};

class Hooks : public ::testing::Test {
protected:
    void SetUp() override {
        VQCTypeRegistry::Init();
        g_Calls.clear();
    }
    void TearDown() override { VQCTypeRegistry::Shutdown(); }
};

TEST_F(Hooks, SubIdAndParameterFiltersSelectWhichRaisesReachTheTarget) {
    Target all("all"), sub("sub"), param("param");
    VQAddEventHookBefore(&all, VQEvt::on_click, 0, 0);
    VQAddEventHookBefore(&sub, VQEvt::on_click, 5, 0);
    VQAddEventHookBefore(&param, VQEvt::on_click, 0, 42);
    VQRunEventHooksBefore(VQEvt::on_click, 0, 42);
    VQRunEventHooksBefore(VQEvt::on_click, 5, 7);
    VQRunEventHooksBefore(VQEvt::on_open, 5, 42);  // another type: nobody
    // A zero filter lets everything through. Raise (0, 42) reaches all and param but not sub,
    // which wants 5; raise (5, 7) reaches all and sub but not param, which wants 42.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"all:before:42", "param:before:42", "all:before:7", "sub:before:7"}));
}

void CountingCallback(VQCHook*, VQHookParam p) { g_Calls.push_back("callback:" + std::to_string(p)); }

TEST_F(Hooks, ACallbackIsCalledInsteadOfTheTargetAndIgnoresTheParameterFilter) {
    Target t("t");
    // The filter asks for 99 while the raise passes 3, so the target itself would not be called;
    // the callback is.
    VQCHook* h = VQAddActionHookFinish(&t, VQAct::Wait, 0, 99);
    ASSERT_NE(h, nullptr);
    h->SetCallback(CountingCallback);
    VQRunActionHooksFinish(VQAct::Wait, 0, 3);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"callback:3"});
}

TEST_F(Hooks, StartAndBeforeCallHookBeforeWhileFinishAndAfterCallHookAfter) {
    Target t("t");
    VQAddActionHookStart(&t, VQAct::Quit, 0, 0);
    VQAddActionHookFinish(&t, VQAct::Quit, 0, 0);
    VQAddEventHookAfter(&t, VQEvt::on_close, 0, 0);
    VQRunActionHooksStart(VQAct::Quit, 0, 1);
    VQRunActionHooksFinish(VQAct::Quit, 0, 2);
    VQRunEventHooksAfter(VQEvt::on_close, 0, 3);
    // Only an after hook exists for on_close, so the value 4 must not appear in the log.
    VQRunEventHooksBefore(VQEvt::on_close, 0, 4);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"t:before:1", "t:after:2", "t:after:3"}));
}

TEST_F(Hooks, AHookRemovedDuringTheWalkIsNotCalledAfterItsRemoval) {
    Target first("first"), second("second"), third("third");
    VQAddEventHookBefore(&first, VQEvt::on_click, 0, 0);
    VQCHook* h2 = VQAddEventHookBefore(&second, VQEvt::on_click, 0, 0);
    VQAddEventHookBefore(&third, VQEvt::on_click, 0, 0);
    // The first removes the second, and the third removes itself and adds a new hook.
    first.onCall = [&](Target*) { VQRemoveHook(h2); };
    Target late("late");
    // Removing its own hook in the middle of its call must not upset the walk. The hook added for
    // late is not reached by the raise in progress, only by the next one.
    third.onCall = [&](Target* self) {
        VQRemoveHooksOfTarget(self);
        VQAddEventHookBefore(&late, VQEvt::on_click, 0, 0);
    };
    VQRunEventHooksBefore(VQEvt::on_click, 0, 1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"first:before:1", "third:before:1"}));
    // The second hook is already gone, and a further raise would pass its stale pointer to
    // VQRemoveHook again.
    first.onCall = nullptr;
    g_Calls.clear();
    VQRunEventHooksBefore(VQEvt::on_click, 0, 2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"first:before:2", "late:before:2"}));
}

TEST_F(Hooks, RemovingATargetsHooksReachesEveryTableAndLeavesOthers) {
    Target gone("gone"), kept("kept");
    VQAddEventHookBefore(&gone, VQEvt::on_open, 0, 0);
    VQAddEventHookAfter(&gone, VQEvt::on_rolloff, 0, 0);
    VQAddActionHookStart(&gone, VQAct::ONLINE_SETUP, 0, 0);
    VQAddActionHookFinish(&gone, VQAct::CHANGEPAGE, 0, 0);
    // Shares the CHANGEPAGE list with the removed target, which proves that removal picks hooks by
    // target and does not empty the list.
    VQAddActionHookFinish(&kept, VQAct::CHANGEPAGE, 0, 0);
    VQRemoveHooksOfTarget(&gone);
    VQRunEventHooksBefore(VQEvt::on_open, 0, 0);
    VQRunEventHooksAfter(VQEvt::on_rolloff, 0, 0);
    VQRunActionHooksStart(VQAct::ONLINE_SETUP, 0, 0);
    VQRunActionHooksFinish(VQAct::CHANGEPAGE, 0, 0);
    EXPECT_EQ(g_Calls, std::vector<std::string>{"kept:after:0"});
}

TEST_F(Hooks, RegisteredStateFollowsTheTablesWithoutTouchingAGoneHook) {
    Target t("t");
    VQCHook* h = VQAddActionHookFinish(&t, VQAct::Wait, 0, 0);
    // Read while the hook is still alive; after its removal the pointer is only passed on and
    // compared, not dereferenced here.
    const std::uint64_t serial = h->GetSerial();
    EXPECT_TRUE(VQIsHookRegistered(h, serial));
    EXPECT_EQ(VQFindHookOfTarget(*VQCTypeRegistry::GetHookList(VQHookTable::ActionFinish, VQAct::Wait), &t), h);
    VQRemoveHook(h);
    EXPECT_FALSE(VQIsHookRegistered(h, serial));
    EXPECT_EQ(VQCTypeRegistry::GetHookList(VQHookTable::ActionFinish, VQAct::Wait)->GetCount(), 0);
}

}  // namespace
