#include "SpriteDemo.h"

#include <array>
#include <cmath>
#include <filesystem>

#include "DemoHelpers.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/MediaActions.h"
#include "tools/titlewriter/ObjectRecords.h"
#include "tools/titlewriter/ScriptAssembler.h"
#include "tools/titlewriter/ScriptRecords.h"

namespace demo {

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;
namespace code = titlewriter::script;
using V = tw::ScriptValueRecord;

constexpr std::int32_t kFlaps = 40;  // global: wing beats of the bird
constexpr std::int32_t kBumps = 41;  // global: collisions of the dragged ball
constexpr std::uint32_t kSpritePanelId = 400;
constexpr std::uint32_t kStripPanelId = 450;
constexpr std::int32_t kSkyId = 401, kBirdId = 410, kRedId = 420, kBlueId = 430, kGoId = 451, kGoHotspotId = 452;
constexpr std::uint8_t kClear = 255;  // the title's transparent index

// Sprite and object property ids the scripts use.
constexpr std::int32_t kLeft = 1, kEnabled = 75;
// Sprite flags and state flags of the records.
constexpr std::int32_t kTransparent = 0x1, kPathed = 0x2, kFramed = 0x8, kDraggable = 0x10, kThrow = 0x40,
                       kInteractive = 0x80;
constexpr std::int32_t kRunningState = 0x1 | 0x2 | 0x10 | 0x40;  // Enabled, Active, Visible, Forward
constexpr std::uint32_t kAutoPlay = 0x20;
constexpr std::int32_t kFrameEvent = 9, kCollisionEvent = 11;

tw::Picture Sky(std::uint8_t top, std::uint8_t low, std::uint8_t grass, std::uint8_t fence) {
    tw::Picture p(640, 480, top);
    p.Fill(0, 120, 640, 260, low);
    p.Fill(0, 260, 640, 480, grass);
    // The fence around the field the balls are held to (100, 280, 620, 440).
    p.Fill(96, 276, 624, 280, fence);
    p.Fill(96, 440, 624, 444, fence);
    p.Fill(96, 276, 100, 444, fence);
    p.Fill(620, 276, 624, 444, fence);
    return p;
}

// A bird of 48 x 32 on the transparent index: body, head, beak and the wings at `beat` (0 up
// to 3 down).
tw::Picture Bird(int beat, std::uint8_t body, std::uint8_t beak) {
    tw::Picture p(48, 32, kClear);
    p.Fill(14, 14, 34, 22, body);
    p.Fill(34, 12, 40, 18, body);
    p.Fill(40, 14, 44, 16, beak);
    const int tip = 2 + beat * 8;  // the wing tip's row
    for (int x = 16; x < 30; ++x) {
        const int from = tip + (x - 16) * (15 - tip) / 14;
        p.Fill(x, std::min(from, 15), x + 1, std::max(from, 15) + 1, body);
    }
    return p;
}

// A ball of 40 x 40 with a highlight.
tw::Picture Ball(std::uint8_t colour, std::uint8_t shine) {
    tw::Picture p(40, 40, kClear);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const double dx = x - 19.5, dy = y - 19.5;
            if (dx * dx + dy * dy <= 19.5 * 19.5) p.At(x, y) = colour;
            const double hx = x - 13.0, hy = y - 13.0;
            if (hx * hx + hy * hy <= 16.0) p.At(x, y) = shine;
        }
    return p;
}

// The "Sprites" button, 80 x 20.
tw::Picture Go(std::uint8_t face, std::uint8_t ink) {
    tw::Picture p(80, 20, face);
    // A right-pointing arrow and three dots.
    for (int i = 0; i < 7; ++i) p.Fill(56 + i, 3 + i, 57 + i, 17 - i, ink);
    p.Fill(40, 8, 56, 12, ink);
    for (int i = 0; i < 3; ++i) p.Fill(10 + 8 * i, 8, 14 + 8 * i, 12, ink);
    return p;
}

// The bird's frame procedure on frame 4: one more wing beat, and once it has flown off to the
// right it is started again at the left.
tw::ScriptProcedureRecord WingBeat() {
    tw::ScriptProcedureRecord p;
    p.eventKind = kFrameEvent;
    p.parameter = 4;
    tw::ScriptAssembler a(p);
    a.Assign(tw::Expr(V::Name(kFlaps)), tw::Binary(V::Name(kFlaps), code::kAdd, V::Number(1)));
    a.If(tw::Truth(tw::Binary(V::Object(-1, kLeft, code::kNumber), code::kGreater, V::Number(640))), "flying");
    a.Assign(tw::Expr(V::Object(-1, kEnabled, code::kLogical)), tw::Expr(V::Logical(false)));
    a.Assign(tw::Expr(V::Object(-1, kEnabled, code::kLogical)), tw::Expr(V::Logical(true)));
    a.Label("flying");
    a.Finish();
    return p;
}

// The dragged ball's collision procedure, on every side: one more bump, and a knock.
tw::ScriptProcedureRecord Bump(tw::TitleWriter& title) {
    tw::ScriptProcedureRecord p;
    p.eventKind = kCollisionEvent;
    p.flags = 0xF;
    tw::ScriptAssembler a(p);
    a.Assign(tw::Expr(V::Name(kBumps)), tw::Binary(V::Name(kBumps), code::kAdd, V::Number(1)));
    tw::WaveFields knock;
    knock.name = title.Str("@nsbdrm1s");  // one of the program's own sounds
    knock.blocking = 0;
    a.Post(tw::WaveAction(kw::PLAYWAVE, knock));
    a.Finish();
    return p;
}

tw::SpriteRecord Sprite(std::int32_t id, const char* base, std::int32_t frames, std::int16_t x, std::int16_t y) {
    tw::SpriteRecord s;
    s.base = Base(id, {0, 0, 0, 0}, 1);
    s.base.flags = kAutoPlay;
    s.frameCount = frames;
    s.baseName = base;
    s.startPosition = {x, y};
    s.stateFlags = kRunningState;
    return s;
}

// The name of frame 1 to 9 of a base name.
std::string FrameName(const char* base, int frame) { return std::string(base) + "000" + std::to_string(frame % 10); }

}  // namespace

bool AddSpriteRoom(tw::TitleWriter& title, tw::ScriptGlobalsRecord& globals, const std::string& dir,
                   const std::vector<tw::Rgb>& palette, std::uint32_t templateId,
                   const std::vector<tw::ObjectRecord>& signs, SpriteRoom& out) {
    const std::string folder = dir + "/sprites";
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const auto bmp = [&](const std::string& path, const tw::Picture& p) { return WriteFile(path, tw::BmpBytes(p, palette)); };
    bool ok = bmp(folder + "/sky.dib", Sky(Nearest(palette, {96, 160, 240}, kClear), Nearest(palette, {168, 208, 248}, kClear),
                                           Nearest(palette, {64, 160, 64}, kClear), Nearest(palette, {128, 80, 32}, kClear)));
    for (int beat = 0; beat < 4; ++beat)
        ok = ok && bmp(folder + "/" + FrameName("bird", beat + 1) + ".dib",
                       Bird(beat == 3 ? 1 : beat, Nearest(palette, {40, 40, 48}, kClear), Nearest(palette, {255, 160, 0}, kClear)));
    ok = ok && bmp(folder + "/" + FrameName("red", 1) + ".dib", Ball(Nearest(palette, {224, 32, 32}, kClear), Nearest(palette, {255, 192, 192}, kClear)));
    ok = ok && bmp(folder + "/" + FrameName("blue", 1) + ".dib", Ball(Nearest(palette, {32, 64, 224}, kClear), Nearest(palette, {192, 208, 255}, kClear)));
    ok = ok && bmp(dir + "/sprites-go.dib", Go(Nearest(palette, {255, 255, 160}, kClear), Nearest(palette, {0, 0, 0}, kClear)));
    if (!ok) return false;

    globals.globalVariables.push_back(tw::ScriptVariableRecord::Number(kFlaps, 0));
    globals.globalVariables.push_back(tw::ScriptVariableRecord::Number(kBumps, 0));

    tw::PanelRecord panel;
    panel.panelId = kSpritePanelId;
    panel.objects.push_back(tw::BitmapObject(Base(kSkyId, {0, 0, 640, 480}, 0), title.Str("sky")));
    // The bird: four frames along four path points and a fifth that moves every pass on.
    tw::SpriteRecord bird = Sprite(kBirdId, "bird", 4, -48, 60);
    bird.spriteFlags = kTransparent | kFramed;
    bird.msPerFrame = 120;
    bird.pathType = 2;
    bird.atEnd = 1;
    bird.loops = 0;
    bird.pathPoints = {{0, 0}, {10, -6}, {20, -8}, {30, -4}, {40, 2}};
    bird.procedures = {WingBeat()};
    panel.objects.push_back(bird.Object());
    // The balls in the fenced field: the red one is dragged and thrown, the blue one moves.
    const std::array<std::int16_t, 4> field = {100, 280, 620, 440};
    tw::SpriteRecord red = Sprite(kRedId, "red", 1, 300, 360);
    red.spriteFlags = kTransparent | kPathed | kDraggable | kThrow | kInteractive;
    red.pathType = 1;
    red.boundary = field;
    red.atBoundary = 2;
    red.procedures = {Bump(title)};
    panel.objects.push_back(red.Object());
    tw::SpriteRecord blue = Sprite(kBlueId, "blue", 1, 480, 300);
    blue.spriteFlags = kTransparent | kPathed | kInteractive;
    blue.pathType = 1;
    blue.boundary = field;
    blue.atBoundary = 2;
    blue.speedX = -150;
    blue.speedY = 110;
    panel.objects.push_back(blue.Object());
    panel.objects.insert(panel.objects.end(), signs.begin(), signs.end());

    tw::PageRecord page;
    page.pageType = kw::POPUP_PAGE;
    page.templateId = templateId;
    page.name = title.Str("\\sprites\\");
    page.AddPanel(kw::SpritePanel, panel);
    const std::uint32_t pageRef = title.AddPage(page.Bytes());

    out.page.pageType = kw::POPUP_PAGE;
    out.page.position = {{0, 0}};
    out.page.templateId = templateId;
    tw::PanelDefRecord def;
    def.panelType = kw::SpritePanel;
    def.panelId = kSpritePanelId;
    def.width = 640;
    def.height = 480;
    out.page.panels = {def};
    out.page.panelIds = {kSpritePanelId};

    // The strip below the counter with the button that opens the sprite page.
    tw::PanelRecord strip;
    strip.panelId = kStripPanelId;
    strip.objects.push_back(tw::BitmapObject(Base(kGoId, {560, 0, 640, 20}, 0), title.Str("sprites-go")));
    tw::HotspotRecord go;
    go.base = Base(kGoHotspotId, {560, 0, 640, 20}, 1);
    go.base.cursor = title.Str("hand");
    go.base.bindings = {tw::BindingRecord{kw::on_click, {tw::OpenPageAction(kw::OPENPAGE, static_cast<std::int32_t>(pageRef))}, {}}};
    strip.objects.push_back(go.Object());
    out.strip.panelType = kw::ScrollyPanel;
    out.strip.panelId = kStripPanelId;
    out.strip.pageData = title.AddPage(tw::PanelDataRecord(kw::ScrollyPanel, strip));
    out.strip.colour = {0, 0, 128};
    out.strip.y = 436;
    out.strip.width = 640;
    out.strip.height = 20;
    return true;
}

}  // namespace demo
