/*
 * Follows a Command action from its record to its effect on a script variable and on its owner.
 * Load reads the body, Post puts an independent copy in the engine's queue, and ProcessActions
 * runs the copies in order; Execute runs a body directly. Most bodies append a letter to one
 * global text and write a mark into the owner, so the text shows what ran in which order and the
 * mark shows who ran last. The engine has to be started with a title first, as both the global and
 * the queue belong to it.
 */
#include "ScriptFixture.h"

#include "engine/VQCActionQueue.h"
#include "engine/VQCTypeRegistry.h"
#include "sprites/VQCCommandAction.h"
#include "sprites/VQCScriptScope.h"
#include "tools/titlewriter/Keywords.h"

namespace scripttest {
namespace {

using V = tw::ScriptValueRecord;
using Var = tw::ScriptVariableRecord;

// Id of the global text. It is also used for a variable in a body's own scope, to show which of
// the two a name resolves to.
constexpr std::int32_t kTrail = 70;

// A Command that appends `letter` to the global text and sets property 1 of its owner to
// `mark`.
tw::ScriptProcedureRecord Appending(const char* letter, std::int32_t mark = 0) {
    tw::ScriptProcedureRecord p;
    tw::ScriptAssembler a(p);
    a.Assign(tw::Expr(V::Name(kTrail)), tw::Binary(V::Name(kTrail), code::kAdd, V::String(letter)));
    a.Assign(tw::Expr(V::Object(-1, 1, code::kNumber)), tw::Expr(V::Number(mark)));
    a.Finish();
    return p;
}

class CommandAction : public ScriptTest {
protected:
    void SetUp() override {
        ScriptTest::SetUp();
        tw::TemplateStoreRecord store;
        tw::TitleWriter title = BasicTitle(&store);
        store.globals.globalVariables = {Var::String(kTrail, "")};
        store.WriteTo(title.Definitions());
        tw::PageRecord page;
        page.pageType = titlewriter::keyword::BASE_PAGE;
        page.templateId = 1;
        title.AddPage(page.Bytes());
        WriteTitle(title);
        ASSERT_EQ(StartEngine(), 1);
        // Starting the engine may leave actions waiting. They are cancelled so that the tests can
        // count the queue and expect just their own posts.
        Engine()->CancelActions(0, VQRes::ALL);
    }
    // A Command loaded for `owner` from its record, as an action list loads it.
    std::unique_ptr<VQCCommandAction> Load(const tw::ScriptProcedureRecord& body, VQCEventObject* owner) {
        const std::vector<std::uint8_t> bytes = body.Bytes();
        VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
        std::unique_ptr<VQCAction> made(CreateAction(VQAct::Command));
        auto* command = dynamic_cast<VQCCommandAction*>(made.get());
        if (command == nullptr || command->Load(s, owner) == 0) {
            ADD_FAILURE() << "the Command does not load";
            return nullptr;
        }
        // Ownership moves only once the load has succeeded. Until then the first pointer still
        // holds the action and frees it on the failure path.
        made.release();
        return std::unique_ptr<VQCCommandAction>(command);
    }
    std::string Trail() {
        const char* text = Global(kTrail)->GetString(VQCScriptVariable::NoSubscripts()).GetText();
        // An empty text can come back as a null pointer, from which a std::string must not be
        // built.
        return text != nullptr ? text : "";
    }
};

TEST_F(CommandAction, EachPostRunsOnceInOrderOnTheOwner) {
    ProbeObject owner;
    auto a = Load(Appending("a", 1), &owner);
    auto b = Load(Appending("b", 2), &owner);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->GetOwner(), &owner);
    ASSERT_EQ(a->Post(), 1);
    ASSERT_EQ(b->Post(), 1);
    // The same command is posted twice while its first copy still waits. With marks 1, 2 and 1 the
    // run gives "aba" and leaves the owner at 1.
    ASSERT_EQ(a->Post(), 1);
    const std::vector<VQCAction*> queued = QueuedActions();
    ASSERT_EQ(queued.size(), 3u);
    EXPECT_NE(queued[0], a.get());
    EXPECT_NE(queued[0], queued[2]) << "independent copies";
    EXPECT_EQ(queued[0]->IsOwnedByQueue(), 1);
    EXPECT_EQ(Trail(), "") << "nothing runs before the queue does";
    Engine()->ProcessActions();
    EXPECT_EQ(Trail(), "aba");
    EXPECT_EQ(owner.number, 1) << "the last copy ran on the owner";
    EXPECT_TRUE(QueuedActions().empty());
}

TEST_F(CommandAction, TheQueuedCopyRunsWithoutTheBodysOwnScope) {
    ProbeObject owner;
    tw::ScriptProcedureRecord body = Appending("x");
    // The body gets a variable of its own under the id of the global, so the two can be told apart
    // by their contents, "own" and the empty text.
    body.scope = tw::ScriptScopeRecord{{Var::String(kTrail, "own")}, {}};
    body.assignments[0] = {tw::Expr(V::Variable(kTrail, code::kString)),
                           tw::Binary(V::Variable(kTrail, code::kString), code::kAdd, V::String("x"))};
    auto command = Load(body, &owner);
    ASSERT_TRUE(command);
    ASSERT_EQ(command->Post(), 1);
    EXPECT_EQ(QueuedActions().size(), 1u);
    // The copy carries no scope, so the id resolves to the global, which goes from empty to "x".
    // The loaded command keeps its scope, and its variable still reads "own".
    EXPECT_EQ(static_cast<VQCCommandAction*>(QueuedActions()[0])->GetBody().GetScope(), nullptr);
    Engine()->ProcessActions();
    EXPECT_EQ(Trail(), "x");
    auto* own = static_cast<VQCScriptScope*>(command->GetBody().GetScope())->GetVariableList().Find(kTrail);
    EXPECT_STREQ(own->GetString(VQCScriptVariable::NoSubscripts()).GetText(), "own");
}

TEST_F(CommandAction, ExecuteAnswersZeroWithoutAnOwnerOrWhenTheBodyFails) {
    ProbeObject owner;
    auto orphan = Load(Appending("a"), nullptr);
    EXPECT_EQ(orphan->Execute(), 0);
    tw::ScriptProcedureRecord failing = Appending("a");
    // An extra code after the valid statements makes the body fail at its end. Statements are not
    // undone, so the letter appended before it stays.
    failing.code.push_back(code::kEnd);
    auto command = Load(failing, &owner);
    EXPECT_EQ(command->Execute(), 0);
    // A single "a" also shows that the command without an owner ran nothing; otherwise there would
    // be two.
    EXPECT_EQ(Trail(), "a") << "the statements before the failing one ran";
    auto good = Load(Appending("b", 5), &owner);
    EXPECT_EQ(good->Execute(), 1);
    EXPECT_EQ(owner.number, 5);
}

TEST_F(CommandAction, ABodyThatCannotBeReadFailsTheLoad) {
    const std::vector<std::uint8_t> bytes = Appending("a").Bytes();
    // The stream is told of three bytes fewer than the record has, so reading runs out inside the
    // body and the load must report it.
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size() - 3));
    VQCCommandAction command;
    EXPECT_EQ(command.Load(s, nullptr), 0);
}

TEST_F(CommandAction, DescribesItselfAsNotYetPossibleAndTakesNoText) {
    VQCCommandAction command;
    VQCString text("Command: ");
    EXPECT_EQ(command.Describe(text), 0);
    EXPECT_STREQ(text.GetText(), "Command: not yet possible");
    EXPECT_EQ(command.SetFromText("anything"), 5);
    EXPECT_EQ(command.GetType(), VQAct::Command);
}

TEST_F(CommandAction, ACommandOfABindingRunsWhenItsEventFires) {
    ProbeObject owner;
    tw::BindingRecord binding{titlewriter::keyword::on_click, {tw::CommandAction(Appending("c", 3))}, {}};
    tw::ByteWriter w;
    tw::WriteBindings(w, {binding});
    VQCInStream s(w.Data().data(), static_cast<std::int32_t>(w.Size()));
    ASSERT_EQ(owner.GetBindings().Load(s, &owner), 1);
    // Firing the event only queues the bound action; its effect is visible after the queue has
    // been processed.
    owner.FireEvent(VQEvt::on_click, 0);
    Engine()->ProcessActions();
    EXPECT_EQ(Trail(), "c");
    EXPECT_EQ(owner.number, 3);
}

}  // namespace
}  // namespace scripttest
