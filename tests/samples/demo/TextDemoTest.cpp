// The demo title's text page: the generated title, started as the program starts it, shows the
// "Text page" tab over the rooms with the hand cursor over its paragraph; the tab opens the
// page of paragraphs, and a click on one of them opens the note.
#include <string>

#include "DemoEngineTest.h"
#include "DemoFiles.h"
#include "engine/VQCDisplayObject.h"
#include "engine/VQCPage.h"
#include "engine/VQCPanel.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "samples/demo/TextDemo.h"
#include "screens/VQScreensRegistration.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"

namespace {

constexpr std::int32_t kTextProperty = 31;

class TextDemo : public demotest::DemoEngineTest {
protected:
    void SetUp() override {
        DemoEngineTest::SetUp();
        OpenTitle();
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

// The name box below the paragraphs: its label is set when the page opens; a click gives the
// box the caret, the typed name goes in, Shift+Left selects its end and Backspace deletes it.
TEST_F(TextDemo, TheNameBoxTakesATypedNameAndItsSelectionIsDeleted) {
    PlayScript("click " + InTab() + "\nwait 800\n");
    VQCPage* text = PageWith(demo::kTextPanelId);
    ASSERT_NE(text, nullptr);
    VQCGraphic* panel = text->FindPanel(demo::kTextPanelId);
    ASSERT_NE(panel, nullptr);
    const auto Text = [&](std::int32_t id) {
        VQCStringObj value;
        VQCDisplayObject* object = panel->FindObject(id);
        if (object == nullptr || object->GetStringProperty(kTextProperty, &value) != kPropertyOk)
            return std::string("(no text)");
        return std::string(value.GetText() != nullptr ? value.GetText() : "");
    };
    EXPECT_EQ(Text(demo::kNameLabelId), "Your name:");
    EXPECT_EQ(Text(demo::kNameBoxId), "");
    const std::string inBox = std::to_string(demo::kTextPanelLeft + (demo::kNameBoxRect[0] + demo::kNameBoxRect[2]) / 2) +
                              " " + std::to_string(demo::kTextPanelTop + (demo::kNameBoxRect[1] + demo::kNameBoxRect[3]) / 2);
    PlayScript("click " + inBox + "\ntype Alexandra\nwait 50\n");
    EXPECT_EQ(Text(demo::kNameBoxId), "Alexandra");
    PlayScript("keydown 0x10\nkey 0x25\nkey 0x25\nkey 0x25\nkeyup 0x10\nkey 0x08\nwait 50\n");
    EXPECT_EQ(Text(demo::kNameBoxId), "Alexan");
    EXPECT_EQ(Text(demo::kNameLabelId), "Your name:") << "the label takes no keys";
}

}  // namespace
