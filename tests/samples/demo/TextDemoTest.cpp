// The demo title's text page: the generated title, started as the program starts it, shows the
// "Text page" tab over the rooms with the hand cursor over its paragraph; the tab opens the
// page of paragraphs, and a click on one of them opens the note.
#include <string>

#include "DemoEngineTest.h"
#include "DemoFiles.h"
#include "engine/VQCPage.h"
#include "engine/VQCPanel.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/Window.h"
#include "samples/demo/TextDemo.h"
#include "screens/VQScreensRegistration.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"

namespace {

class TextDemo : public demotest::DemoEngineTest {
protected:
    void SetUp() override {
        DemoEngineTest::SetUp();
        ASSERT_EQ(StartEngine(), 1);
        win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
        win::UpdateWindow(VQGetMainWindow());
        PlayScript("wait 3000\n");  // the opening narration and animation end
    }
    // The open page that shows the panel, or null.
    VQCPage* PageWith(std::int32_t panelId) {
        VQCPageList& pages = Engine()->GetOpenPages();
        for (VQCPage* p = pages.First(); p != nullptr; p = pages.Next(p))
            if (p->FindPanel(panelId) != nullptr) return p;
        return nullptr;
    }
    std::string Cursor() {
        const VQCNamedCursor* current = Engine()->GetCursorManager().GetCurrent();
        return current != nullptr ? current->m_Name.GetText() : "";
    }
    // A point inside the tab, in main-window coordinates as the host's input takes them.
    static std::string InTab() {
        return std::to_string(demo::kTabLeft + demo::kTabWidth / 2) + " " +
               std::to_string(demo::kTabTop + demo::kTabHeight / 2);
    }
};

TEST_F(TextDemo, TheTabHasTheHandCursorAndOpensThePageWhoseParagraphsOpenTheNote) {
    VQCPage* tab = PageWith(demo::kTabPanelId);
    ASSERT_NE(tab, nullptr) << "the tab opens with the rooms";
    EXPECT_NE(win::GetActiveWindow(), tab->GetHwnd()) << "the tab never takes the activation";
    EXPECT_EQ(PageWith(demo::kTextPanelId), nullptr);
    PlayScript("move " + InTab() + "\nwait 100\n");
    EXPECT_EQ(Cursor(), "Hand") << "over the tab's paragraph";
    PlayScript("move 300 420\nwait 100\n");
    EXPECT_NE(Cursor(), "Hand") << "off the tab";

    PlayScript("click " + InTab() + "\nwait 800\n");
    VQCPage* text = PageWith(demo::kTextPanelId);
    ASSERT_NE(text, nullptr) << "the tab opened the text page";
    EXPECT_EQ(PageWith(demo::kNotePanelId), nullptr);
    PlayScript("move 300 160\nwait 100\n");
    EXPECT_EQ(Cursor(), "Hand") << "over a paragraph of the page";
    PlayScript("click 300 160\nwait 800\n");
    EXPECT_NE(PageWith(demo::kNotePanelId), nullptr) << "the paragraph opened the note";
}

}  // namespace
