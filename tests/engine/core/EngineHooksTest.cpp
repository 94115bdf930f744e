/*
 * Checks that code below the engine reaches the running engine through its hooks, and that the
 * popup remap table is stable and in range. Both tests start an engine on a written title first,
 * because the answers come from what that engine has loaded.
 */
#include <gtest/gtest.h>

#include <string>

#include "EngineFixture.h"
#include "engine/VQCEngine.h"
#include "foundation/VQFoundationHooks.h"
#include "graphics/VQGraphicsHooks.h"
#include "tools/titlewriter/Keywords.h"

namespace {

using enginetest::EngineTest;

class EngineHooks : public EngineTest {};

TEST_F(EngineHooks, LowerLayersReachTheRunningEngineThroughTheirHooks) {
    titlewriter::TemplateStoreRecord store;
    titlewriter::TitleWriter title = BasicTitle(&store);
    // Has to be set before WriteTo: the 7 travels through the title file and the started engine to
    // VQTransparentIndex.
    store.transparentIndex = 7;
    store.WriteTo(title.Definitions());
    titlewriter::PageRecord page;
    page.pageType = titlewriter::keyword::BASE_PAGE;
    page.templateId = 1;
    title.AddPage(page.Bytes());
    WriteTitle(title);
    ASSERT_EQ(StartEngine(), 1);

    EXPECT_TRUE(VQHookEngineExists());
    EXPECT_EQ(VQGetWinGSwitch(), 1);
    VQFoundationHooks& hooks = VQGetFoundationHooks();
    ASSERT_TRUE(hooks.MainWindow);
    EXPECT_EQ(hooks.MainWindow(), VQGetMainWindow());
    EXPECT_EQ(VQGraphicsPalette(), VQGetPalette());
    EXPECT_EQ(VQTransparentIndex(), 7);

    // References count from 1, and BasicTitle adds "Test title" first. Reference 0 gives an empty
    // string.
    const VQCStringBase first = VQHookResolveStringRef(1);
    ASSERT_NE(first.GetText(), nullptr);
    EXPECT_EQ(std::string(first.GetText()), "Test title");
    EXPECT_EQ(VQHookResolveStringRef(0).GetLength(), 0);
    EXPECT_EQ(VQHookResolveStringRef(static_cast<std::uint32_t>(title.PoolCount()) + 1).GetLength(), 0)
        << "a reference past the pool is empty";

    // Without an archive the archive hooks answer "not there".
    ASSERT_TRUE(hooks.ArchiveOpen);
    EXPECT_EQ(hooks.ArchiveOpen("member.gif"), 0);

    // Begun on the engine and ended through the hook, so both must act on the same busy state.
    Engine()->BeginBusy();
    VQHookEndBusy();
    EXPECT_EQ(Engine()->IsBusy(), 0);
}

TEST_F(EngineHooks, ThePopupRemapTableIsBuiltOnceAndKept) {
    WriteTitle(BasicTitle());
    ASSERT_EQ(StartEngine(), 1);
    const std::int16_t* table = Engine()->BuildRemapTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Engine()->BuildRemapTable(), table) << "the same table on every request";
    for (int i = 0; i < 256; ++i) {
        // The entries are signed, so the lower bound needs its own check.
        ASSERT_GE(table[i], 0);
        ASSERT_LE(table[i], 255);
    }
}

}  // namespace
