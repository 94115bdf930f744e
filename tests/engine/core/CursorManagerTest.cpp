// Named cursors: the table the engine loads, setting by name on the screen and as the main
// window class's cursor, the wait cursor and going back from it.
#include <gtest/gtest.h>

#include <memory>

#include "EngineFixture.h"
#include "engine/VQCCursorManager.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"
#include "platform/resources/ResourceBundle.h"

namespace {

using enginetest::EngineTest;

// The title must be in the home directory before StartEngine, since the start reads it. A failed
// start ends SetUp with a fatal failure, and the test body is then not run.
class NamedCursors : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        WriteTitle(BasicTitle());
        ASSERT_EQ(StartEngine(), 1);
    }
    VQCCursorManager& Cursors() { return Engine()->GetCursorManager(); }
    // Reads the cursor back from the window class itself, so a test sees what SetCursor left there
    // and not what the manager believes.
    static win::HCURSOR ClassCursor() {
        return reinterpret_cast<win::HCURSOR>(win::GetClassLongPtrA(VQGetMainWindow(), win::GCLP_HCURSOR));
    }
};

TEST_F(NamedCursors, TheTableInItsOrderWithItsResources) {
    // An id of 0 is this table's own mark for the system wait cursor; the other ids are resources
    // of the program's instance.
    const std::pair<const char*, int> table[] = {
        {"Arrow", 4008}, {"Normal", 4008}, {"Wait", 0},      {"Up", 4000},        {"Down", 4001},
        {"Left", 4002},  {"Right", 4003},  {"Hand", 4004},   {"Watch", 4005},     {"Grab", 4006},
        {"Trumpet", 4007}, {"IBeam", 4009}, {"LeftPoint", 4010}, {"RightPoint", 4011}, {"DownHand", 4012},
        {"FlatHand", 4013},
    };
    // The loop below walks only as many entries as the table has, so an extra seventeenth entry
    // would show up only in this count.
    ASSERT_EQ(Cursors().GetCount(), 16);
    VQCNamedCursor* entry = Cursors().First();
    for (const auto& [name, id] : table) {
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->m_Name.GetText(), name);
        // Handles can be compared because loading the same cursor again from the same instance
        // gives back the shared handle.
        const win::HCURSOR expected = id == 0 ? win::LoadCursorA(nullptr, win::IDC_WAIT)
                                              : win::LoadCursorA(VQGetInstance(), win::MAKEINTRESOURCEA(id));
        EXPECT_NE(entry->m_Cursor, nullptr) << name;
        EXPECT_EQ(entry->m_Cursor, expected) << name;
        entry = Cursors().Next(entry);
    }
}

TEST_F(NamedCursors, ANameInAnyCaseSetsTheScreenAndClassCursor) {
    for (const char* name : {"Hand", "aRRoW", "NORMAL", "ibeam"}) {
        ASSERT_EQ(Cursors().SetCursor(name), 1);
        VQCNamedCursor* found = Cursors().Find(name);
        ASSERT_NE(found, nullptr);
        // Arrow and Normal both use resource 4008, so their handles cannot tell which entry was
        // chosen. Comparing the entry pointers can.
        EXPECT_EQ(Cursors().GetCurrent(), found) << name;
        EXPECT_EQ(win::GetCursor(), found->m_Cursor) << name;
        EXPECT_EQ(ClassCursor(), found->m_Cursor) << name;
    }
    EXPECT_EQ(Cursors().Find("aRRoW"), Cursors().First()) << "the first entry of the name";
}

TEST_F(NamedCursors, AnUnknownOrEmptyNameChangesNothing) {
    Cursors().SetCursor("Grab");
    VQCNamedCursor* grab = Cursors().GetCurrent();
    // An unknown name still returns 1, while an empty or null one returns 0. The result therefore
    // does not say whether the cursor changed, and the checks below compare with Grab instead.
    EXPECT_EQ(Cursors().SetCursor("Pointer"), 1);
    EXPECT_EQ(Cursors().SetCursor(""), 0);
    EXPECT_EQ(Cursors().SetCursor(nullptr), 0);
    EXPECT_EQ(Cursors().GetCurrent(), grab);
    EXPECT_EQ(win::GetCursor(), grab->m_Cursor);
    EXPECT_EQ(ClassCursor(), grab->m_Cursor);
}

TEST_F(NamedCursors, WaitThenReapplyGoesBackAndClearsTheDisabledFlag) {
    Cursors().SetCursor("Trumpet");
    VQCNamedCursor* trumpet = Cursors().GetCurrent();
    // ShowWait has to remember the entry in force, Trumpet, because Reapply goes back to it later.
    Cursors().ShowWait();
    EXPECT_EQ(win::GetCursor(), Cursors().Find("Watch")->m_Cursor);
    Cursors().SetDisabled(1);
    Cursors().SetCursor("Hand");
    EXPECT_EQ(win::GetCursor(), Cursors().Find("Watch")->m_Cursor) << "nothing changes while disabled";
    // The request for Hand made while disabled is dropped, not kept for later, so this goes back
    // to Trumpet.
    Cursors().Reapply();
    EXPECT_EQ(Cursors().GetCurrent(), trumpet);
    EXPECT_EQ(win::GetCursor(), trumpet->m_Cursor);
    Cursors().SetCursor("Hand");
    EXPECT_EQ(win::GetCursor(), Cursors().Find("Hand")->m_Cursor) << "Reapply cleared the disabled flag";
}

// No engine is started here: each test fills a manager of its own, so it decides which entries
// exist.
class CursorManager : public qz32test::HeadlessTest {};

TEST_F(CursorManager, ReapplyWithoutASavedEntryDoesNothingAndWatchFallsBackToTheSystemWaitCursor) {
    VQCCursorManager manager;
    manager.AddItem(new VQCNamedCursor("Arrow", win::LoadCursorA(nullptr, win::IDC_ARROW)));
    manager.SetDisabled(1);
    // No ShowWait came before, so no entry is saved, and Reapply leaves even the disabled flag as
    // it was.
    manager.Reapply();
    // SetCursor answers 1 even while disabled; only the null current entry shows that nothing was
    // set.
    EXPECT_EQ(manager.SetCursor("Arrow"), 1);
    EXPECT_EQ(manager.GetCurrent(), nullptr) << "still disabled: Reapply had nothing to go back to";
    manager.SetDisabled(0);
    manager.SetCursor("Arrow");
    VQCNamedCursor* arrow = manager.GetCurrent();
    ASSERT_NE(arrow, nullptr);
    // This manager has no Watch entry, so the name, matched in any case, leads to the system wait
    // cursor and Arrow stays current.
    manager.SetCursor("wAtCh");
    EXPECT_EQ(win::GetCursor(), win::LoadCursorA(nullptr, win::IDC_WAIT));
    EXPECT_EQ(manager.GetCurrent(), arrow) << "the fallback is no entry";
}

TEST_F(CursorManager, CursorsThatCannotLoadStayWithANullHandle) {
    // An instance of its own, so that no cursor is already known, with no resources.
    const win::HINSTANCE previous = VQGetInstance();
    // Only the address is used: that of a static is unique in the process and stays valid after
    // the test.
    static int ownInstance = 0;
    VQSetInstance(reinterpret_cast<win::HINSTANCE>(&ownInstance));
    win::InstallResourceBundle(std::make_shared<win::ResourceBundle>());
    VQCCursorManager manager;
    LoadNamedCursors(manager);
    // The bundle and the instance are put back before the first assertion, so a failing check
    // cannot leave them changed for later tests.
    win::InstallResourceBundle(nullptr);
    VQSetInstance(previous);
    ASSERT_EQ(manager.GetCount(), 16);
    for (VQCNamedCursor* c = manager.First(); c != nullptr; c = manager.Next(c)) {
        // Wait comes from the system and not from the instance's resources, so it can load even
        // here.
        if (c->m_Name != "Wait") {
            EXPECT_EQ(c->m_Cursor, nullptr) << c->m_Name.GetText();
        }
    }
    // An entry with a null handle can still be chosen and becomes the current one.
    EXPECT_EQ(manager.SetCursor("Hand"), 1);
    EXPECT_EQ(manager.GetCurrent(), manager.Find("Hand"));
}

}  // namespace
