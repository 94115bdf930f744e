/*
 * Prepares the two-page tests for display panels. SetUp resets the postcard panel's static answer
 * and counter, registers the real classes, then puts the test's postcard panel in their place.
 * StartPages hands the pages a title context that the tests can reach.
 */
#include "DisplayFixture.h"

#include "engine/VQCTypeRegistry.h"
#include "sprites/VQSpritesRegistration.h"
#include "title/VQTitleRegistration.h"

namespace displaytest {

std::int16_t PostcardPanel::leave = 1;
int PostcardPanel::asked = 0;

void DisplayTest::SetUp() {
    TwoPageTest::SetUp();
    PostcardPanel::leave = 1;
    PostcardPanel::asked = 0;
    // The libraries register as the program does: the sprites before the title.
    VQRegisterSpriteClasses();
    VQRegisterTitleClasses();
    ASSERT_TRUE(VQCTypeRegistry::SetPanelClass(VQPnl::FrontPostcardPanel, []() -> VQCPanel* { return new PostcardPanel; }));
}

std::int16_t DisplayTest::StartPages(const PanelSpec& room, const PanelSpec& popup) {
    m_TitleContext = new TestContext;
    return TwoPageTest::StartPages(room, popup, m_TitleContext);
}

}  // namespace displaytest
