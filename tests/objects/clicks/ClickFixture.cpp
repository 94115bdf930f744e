/*
 * Builds a small title around the objects a test supplies, starts the engine on it and feeds it
 * mouse input and virtual time. SetUp comes first, since it creates the picture folder and
 * registers the fake sound and the counted action; pictures are written next, then Start or
 * StartInPopup opens the page. Press, Move, Release and Wait pump the queue themselves, so a test
 * can check the effects as soon as they return. The sound state and the counters are static and
 * shared by the resource, the actions and the tests.
 */
#include "ClickFixture.h"

#include <filesystem>
#include <new>

#include "engine/VQCActionQueue.h"
#include "engine/VQCEngine.h"
#include "engine/VQCPage.h"
#include "engine/VQCPageDefinition.h"
#include "engine/VQCResourceRegistry.h"
#include "engine/VQCTypeRegistry.h"
#include "objects/VQObjectsRegistration.h"
#include "platform/core/Window.h"
#include "platform/gdi/Cursor.h"
#include "platform/gdi/Screenshot.h"

namespace clicktest {

bool FakeSound::playing = false;
int FakeSound::stops = 0;
int SoundLikeAction::runs = 0;

std::int16_t FakeSoundResource::Stop() {
    // Counts just the stops that end a playing sound; a second Stop in a row leaves the count as
    // it is.
    if (FakeSound::playing) ++FakeSound::stops;
    FakeSound::playing = false;
    return 1;
}

std::int16_t SoundLikeAction::Execute() {
    ++runs;
    // From here on a queued copy reports itself running for as long as the fake sound plays.
    m_Started = true;
    return 1;
}

titlewriter::ObjectBaseRecord BaseAt(std::int32_t id, int l, int t, int r, int b, std::uint32_t flags) {
    titlewriter::ObjectBaseRecord base;
    base.id = id;
    base.flags = flags;
    base.rect = {static_cast<std::int16_t>(l), static_cast<std::int16_t>(t), static_cast<std::int16_t>(r),
                 static_cast<std::int16_t>(b)};
    // The action is the keyword that SetUp binds to SoundLikeAction; a test that wants other
    // events replaces this list.
    base.bindings = {titlewriter::BindingRecord{kw::on_click, {titlewriter::ActionRecord{kw::Wait, {}}}, {}}};
    return base;
}

void ClickTest::SetUp() {
    PageTest::SetUp();
    std::filesystem::create_directories(HomeDir() + "/data/room");
    // Static values outlive a test, so they are put back here or one test's clicks would count in
    // the next.
    FakeSound::playing = false;
    FakeSound::stops = 0;
    SoundLikeAction::runs = 0;
    // The fake sound is a shared resource that StopMedia finds in the registry.
    auto* sound = new FakeSoundResource;
    sound->Init("fake", 0, nullptr);
    GetResourceRegistry().Add(sound);
    VQRegisterObjectClasses();
    // Set after VQRegisterObjectClasses, so that the test's class is the last one given for this
    // action.
    ASSERT_TRUE(VQCTypeRegistry::SetActionClass(VQAct::Wait, []() -> VQCAction* { return new SoundLikeAction; }));
}

void ClickTest::TearDown() {
    PageTest::TearDown();
    // Cleared after the page teardown, so the fake sound is still registered while the pages
    // close.
    GetResourceRegistry().Clear();
}

void ClickTest::Picture(const std::string& name, int width, int height, const std::vector<std::uint8_t>& pixels) {
    win::IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    picture.pixels = pixels;
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<win::BYTE>(i);
        picture.palette.push_back(win::PALETTEENTRY{v, v, v, 0});
    }
    ASSERT_TRUE(win::WriteIndexedPng(HomeDir() + "/data/room/" + name + ".png", picture));
}

void ClickTest::FlatPicture(const std::string& name, int width, int height, std::uint8_t index) {
    Picture(name, width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), index));
}

titlewriter::ObjectRecord ClickTest::Backdrop() {
    // Filled row by row from the top. Indices run from 16 at (0, 0) to 16 + 63 + 47 = 126 at the
    // far corner, so none wraps.
    std::vector<std::uint8_t> pixels;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) pixels.push_back(static_cast<std::uint8_t>(16 + x + y));
    Picture("back", 64, 48, pixels);
    titlewriter::ObjectBaseRecord base;
    base.id = 1;
    base.rect = {0, 0, 64, 48};
    base.zOrder = -1;
    return titlewriter::BitmapObject(base, m_Title.Str("back"));
}

std::int16_t ClickTest::Start(const std::vector<titlewriter::ObjectRecord>& objects) {
    Template(1, kw::BASE_PAGE).panels = {pagetest::PanelDef(kw::ScrollyPanel, 1, 0, 0, 640, 460)};
    titlewriter::PanelRecord content;
    content.panelId = 1;
    content.objects = objects;
    AddPage(1, kw::BASE_PAGE, "room", {{kw::ScrollyPanel, content}});
    if (PageTest::Start() == 0) return 0;
    return Panel() != nullptr ? 1 : 0;
}

std::int16_t ClickTest::StartInPopup(const std::vector<titlewriter::ObjectRecord>& objects) {
    Template(1, kw::BASE_PAGE).panels = {pagetest::PanelDef(kw::ScrollyPanel, 1, 0, 0, 640, 460)};
    titlewriter::PanelRecord empty;
    empty.panelId = 1;
    AddPage(1, kw::BASE_PAGE, "room", {{kw::ScrollyPanel, empty}});
    auto& popup = Template(2, kw::POPUP_PAGE);
    popup.width = 640;
    popup.height = 460;
    popup.panels = {pagetest::PanelDef(kw::ScrollyPanel, 1, 0, 0, 640, 460)};
    titlewriter::PanelRecord content;
    content.panelId = 1;
    content.objects = objects;
    // The second page is added before the engine starts, and its reference is what Open needs to
    // bring the popup up.
    const std::uint32_t reference = AddPage(2, kw::POPUP_PAGE, "room", {{kw::ScrollyPanel, content}});
    if (PageTest::Start() == 0 || Open(reference) == nullptr) return 0;
    return Panel() != nullptr && PageCount() == 2 ? 1 : 0;
}

VQCGraphic* ClickTest::Panel() {
    // The engine is checked before TopPage, so a lookup without an engine gives null.
    VQCPage* page = Engine() != nullptr ? TopPage() : nullptr;
    VQCPageDefinition* definition = page != nullptr ? page->GetPageDefinition() : nullptr;
    return definition != nullptr ? definition->GetPanels().First() : nullptr;
}

VQCDisplayObject* ClickTest::Object(std::int32_t id) {
    VQCGraphic* panel = Panel();
    return panel != nullptr ? panel->FindObject(id) : nullptr;
}

void ClickTest::Press(int x, int y) {
    TopPage()->OnMouseDown(VQCPoint(x, y));
    Pump();
}

void ClickTest::Move(int x, int y) {
    TopPage()->OnMouseMove(VQCPoint(x, y));
    Pump();
}

void ClickTest::Release(int x, int y) {
    TopPage()->OnMouseUp(VQCPoint(x, y));
    Pump();
}

void ClickTest::PointerAt(int x, int y) {
    win::POINT point{x, y};
    win::ClientToScreen(TopPage()->GetHwnd(), &point);
    win::SetCursorPos(point.x, point.y);
}

void ClickTest::Wait(std::uint32_t ms) {
    // Time moves in whole steps: Wait(250) advances 300 ms, and Wait(0) neither advances nor
    // pumps.
    for (std::uint32_t passed = 0; passed < ms; passed += 100) {
        AdvanceClock(100);
        Pump();
    }
}

std::string ClickTest::Cursor() {
    const VQCNamedCursor* current = Engine()->GetCursorManager().GetCurrent();
    return current != nullptr ? std::string(current->m_Name.GetText()) : std::string();
}

int ClickTest::TimersOf(const VQCObject* object) {
    int n = 0;
    // Both conditions matter: an owner pointer left in a free slot must not count as a timer.
    for (int i = 0; i < VQCEngine::kTimerSlots; ++i)
        if (Engine()->GetTimerSlot(i).m_InUse != 0 && Engine()->GetTimerSlot(i).m_Owner == object) ++n;
    return n;
}

}  // namespace clicktest
