/*
 * Builds the surroundings of a sprite test. SetUp registers the classes, installs the script
 * system and fills the title store with a panel template and two variables; the test then writes
 * its frame pictures and calls StartRoom, which writes the title and starts the engine. From then
 * on Panel, SpriteOf and Counter look up the live objects afresh at each call and answer null or
 * -1 when one is missing. Script scopes and the script stack outlive a single test, so they are
 * cleared at both ends.
 */
#include "SpriteFixture.h"

#include "engine/VQCPage.h"
#include "foundation/VQCInStream.h"
#include "platform/core/Window.h"
#include "engine/VQCScriptScopes.h"
#include "objects/VQObjectsRegistration.h"
#include "sprites/VQCScriptScope.h"
#include "sprites/VQCScriptValue.h"
#include "sprites/VQCScriptVariable.h"
#include "sprites/VQScriptSystem.h"
#include "sprites/VQSpritesRegistration.h"

namespace spritetest {

using V = tw::ScriptValueRecord;
using Var = tw::ScriptVariableRecord;
namespace code = titlewriter::script;

tw::ScriptProcedureRecord Counting(std::int32_t kind, std::int32_t parameter, std::int32_t flags, std::int32_t step,
                                   std::array<std::int16_t, 4> region) {
    tw::ScriptProcedureRecord p;
    p.eventKind = kind;
    p.parameter = parameter;
    p.flags = flags;
    p.region = region;
    tw::ScriptAssembler a(p);
    // The whole script is one assignment, counter = counter + step, so two runs with step 100
    // raise the counter by 200.
    a.Assign(tw::Expr(V::Name(kCounter)), tw::Binary(V::Name(kCounter), code::kAdd, V::Number(step)));
    a.Finish();
    return p;
}

tw::SpriteRecord SpriteAt(std::int32_t id, const std::string& base, std::int32_t frames, std::int16_t x, std::int16_t y) {
    tw::SpriteRecord s;
    s.base.id = id;
    s.frameCount = frames;
    s.baseName = base;
    s.startPosition = {x, y};
    return s;
}

void SpriteTest::SetUp() {
    PageTest::SetUp();
    VQRegisterObjectClasses();
    VQRegisterSpriteClasses();
    VQInstallScriptSystem();
    // Scopes left from an earlier test go first, so that the next call does not find them and keep
    // their variables.
    VQCScriptScopeList::Get().RemoveProjectScopes();
    ASSERT_EQ(VQEnsureProjectScopes(), 1);
    GetScriptStack().RemoveAll();
    VQSetScriptStatementBudget(-1);
    m_Palette = tw::ReadPaletteFile(std::string(QZ32_SOURCE_DIR) + "/resources/palette/1907.pal");
    ASSERT_EQ(m_Palette.size(), 256u);
    Template(1, kw::BASE_PAGE).panels = {pagetest::PanelDef(kw::SpritePanel, 1, 0, 0, 640, 460, {0, 0, 128})};
    m_Store.globals.systemVariables = {Var::Point(kMouse, 0, 0)};
    // The counter starts at 0, which lets tests compare Counter() with plain sums of steps.
    m_Store.globals.globalVariables = {Var::Number(kCounter, 0)};
    m_Library = new LibraryContext;
}

VQCSprite* SpriteTest::AddLibrarySprite(const tw::SpriteRecord& record) {
    const tw::ObjectRecord object = record.Object();
    tw::ByteWriter w;
    object.base.WriteTo(w);
    w.Bytes(object.fields);
    const std::vector<std::uint8_t> bytes = w.Take();
    VQCInStream s(bytes.data(), static_cast<std::int32_t>(bytes.size()));
    auto* sprite = new VQCSprite;
    // Until Append the sprite belongs to this method, so a failed load has to delete it here.
    if (sprite->Load(s, nullptr, VQObj::Sprite) == 0) {
        delete sprite;
        return nullptr;
    }
    Library().GetSprites().Append(sprite);
    return sprite;
}

void SpriteTest::TearDown() {
    // Without a StartRoom call the context still belongs to the fixture. After one it is the
    // engine's, and a delete here would free it twice.
    if (!m_LibraryGiven) delete m_Library;
    m_Library = nullptr;
    GetScriptStack().RemoveAll();
    PageTest::TearDown();
    VQCScriptScopeList::Get().RemoveProjectScopes();
}

void SpriteTest::WriteFrame(const std::string& name, int w, int h, std::uint8_t colour, const std::string& folder) {
    tw::Picture p(w, h, colour);
    p.Fill(0, 0, 1, h, 255);
    const auto bytes = tw::BmpBytes(p, m_Palette);
    WriteHomeFile("data/" + folder + "/" + name + ".dib", std::string(bytes.begin(), bytes.end()));
}

void SpriteTest::WriteFrames(const std::string& base, int count, int w, int h, std::uint8_t first) {
    for (int i = 1; i <= count; ++i) {
        char digits[8];
        // Only the last four digits are kept, as in the names sprites ask for: picture 10000 is
        // written as 0000.
        std::snprintf(digits, sizeof digits, "%04d", i % 10000);
        // The colour wraps at 8 bits. With first at 100, frame 156 would get 255, the transparent
        // index.
        WriteFrame(base + digits, w, h, static_cast<std::uint8_t>(first + i - 1));
    }
}

std::int16_t SpriteTest::StartRoom(const std::vector<tw::ObjectRecord>& objects) {
    tw::PanelRecord panel;
    panel.panelId = 1;
    panel.objects = objects;
    AddPage(1, kw::BASE_PAGE, "room", {{kw::SpritePanel, panel}});
    m_Store.WriteTo(m_Title.Definitions());
    WriteTitle(m_Title);
    // Set before the start, so TearDown leaves the context alone even when the engine fails to
    // start.
    m_LibraryGiven = true;
    if (StartEngineWith(m_Library) == 0) return 0;
    win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
    win::UpdateWindow(VQGetMainWindow());
    Pump();
    return 1;
}

VQCSpritePanel* SpriteTest::Panel() {
    VQCPage* page = Engine() != nullptr ? Engine()->GetFirstOpenPage() : nullptr;
    return page != nullptr ? dynamic_cast<VQCSpritePanel*>(page->FindPanel(1)) : nullptr;
}

VQCSprite* SpriteTest::SpriteOf(std::int32_t id) {
    VQCSpritePanel* panel = Panel();
    // An id that belongs to an object of another class gives null, just like an unknown id.
    return panel != nullptr ? dynamic_cast<VQCSprite*>(panel->FindObject(id)) : nullptr;
}

std::int32_t SpriteTest::Counter() {
    VQCScriptVariable* v = VQFindScriptVariable(kCounter, -1, -1);
    // Steps in these tests are positive, so -1 can only mean that the variable was not found.
    return v != nullptr ? v->GetNumber() : -1;
}

}  // namespace spritetest
