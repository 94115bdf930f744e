// Writes the seed corpus of the fuzz targets that run on written titles into a corpus folder
// (fuzz/corpus): display_objects/<name>.bin, each the object's keyword number in one byte, its
// record after the type and, for edit boxes, key records (the target's two-byte form), for
// collages and groups input records (three bytes each);
// sprite_panel/<name>.bin, each the record of a sprite panel;
// display_panel/<name>.bin, each a panel choice byte, a panel record and input pairs;
// script/<name>.bin, each a scope block and a procedure; titledata/changepage_<name>.bin, each
// a title whose bindings hold page changes.
#include <cstdio>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/fuzzseeds/ChangePageFuzzSeeds.h"
#include "tools/fuzzseeds/DisplayObjectFuzzTitle.h"
#include "tools/fuzzseeds/ScriptFuzzSeeds.h"
#include "tools/titlewriter/ControlActions.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"
#include "tools/titlewriter/ScriptAssembler.h"
#include "tools/titlewriter/TitleRecords.h"

namespace {

namespace kw = titlewriter::keyword;
using fuzzseeds::ObjectStringRef;
using titlewriter::ObjectBaseRecord;
using titlewriter::ObjectRecord;

// One file of display_objects before it is serialised. The name becomes the file name without its
// ".bin", and keys holds input bytes already in the form the object's kind expects; it stays empty
// where a seed needs no input.
struct Seed {
    std::string name;
    ObjectRecord object;
    std::vector<std::uint8_t> keys;
};

// The type byte, the record and the input follow one another with no length between them, so a
// reader learns where the input starts only by parsing the record. That is why the seeds with a
// shortened record carry no input: its bytes would be read as the rest of the record.
std::vector<std::uint8_t> SeedBytes(const Seed& seed) {
    titlewriter::ByteWriter w;
    w.U8(static_cast<std::uint8_t>(seed.object.type));
    w.Bytes(fuzzseeds::ObjectBytes(seed.object));
    w.Bytes(seed.keys);
    return w.Take();
}

// Key records of the display-object target: message bits (0 key down, 1 character, 2 system
// key down, 3 interim character), 4 Shift, 8 Ctrl, 0x10 previous character was interim.
constexpr std::uint8_t kDown = 0, kChar = 1, kInterim = 3, kShift = 4, kCtrl = 8, kPrevInterim = 0x10;

// Gives two bytes per character and character messages only, with no key-down before them: "ab"
// becomes 1, 'a', 1, 'b'. Keys that need a key-down message, such as the arrows, have to be
// appended by hand.
std::vector<std::uint8_t> Typed(const std::string& text) {
    std::vector<std::uint8_t> keys;
    for (char c : text) {
        keys.push_back(kChar);
        keys.push_back(static_cast<std::uint8_t>(c));
    }
    return keys;
}

// Takes the left side by value and appends to that copy, so a shared key list such as
// selectAndDelete stays unchanged. It has to be visible by ordinary lookup in this namespace,
// since argument-dependent lookup on std::vector does not search here.
std::vector<std::uint8_t> operator+(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}


// The base block shared by the builders below. The click binding with a wait of 0 gives a click an
// action to post, and callers overwrite single fields afterwards, such as the id when two objects
// share a panel.
ObjectBaseRecord Base(std::int32_t id, std::array<std::int16_t, 4> rect, std::uint32_t flags = 0) {
    ObjectBaseRecord base;
    base.id = id;
    base.rect = rect;
    base.flags = flags;
    base.cursor = ObjectStringRef("hand");
    base.bindings = {titlewriter::BindingRecord{kw::on_click, {titlewriter::WaitAction(0)}, {}}};
    return base;
}

// Three keywords share this record layout, so the type is a parameter. The id is fixed at 10,
// which causes no clash because each hotspot is written to a file of its own.
titlewriter::HotspotRecord Hotspot(std::int16_t type, std::int32_t mode, std::array<std::int16_t, 4> rect) {
    titlewriter::HotspotRecord h;
    h.type = type;
    h.base = Base(10, rect);
    h.highlightMode = mode;
    return h;
}

// The part shared by scroll bars and help texts. It has its own id, rectangle and cursor instead
// of a base block, so these objects get no click binding from Base.
titlewriter::RangeControlRecord Range(std::int32_t minimum, std::int32_t maximum, std::array<std::int16_t, 4> rect) {
    titlewriter::RangeControlRecord range;
    range.id = 30;
    range.rect = rect;
    range.cursor = ObjectStringRef("hand");
    range.minimum = minimum;
    range.maximum = maximum;
    // Integer half of the maximum, whatever the minimum is: 0 to 100 starts at 50, but 3 to 3
    // starts at 1 and 100 to -5 at -2, so the odd ranges also bring a start outside their limits.
    range.start = maximum / 2;
    return range;
}

// A vertical bar 4 wide and 100 high, as wide as the 4 x 4 pictures. The sounds are stored as text
// in the record, unlike the pictures, which are references into the string pool.
titlewriter::ScrollBarRecord ScrollBar(std::int32_t minimum, std::int32_t maximum, std::int32_t page,
                                       const char* press, const char* release) {
    titlewriter::ScrollBarRecord bar;
    bar.range = Range(minimum, maximum, {20, 20, 24, 120});
    // Eight picture references; the ones at index 3 and 7 are 6 x 3 where the others are 4 x 4, so
    // the bar has to cope with parts of unequal size.
    bar.parts = {ObjectStringRef("up4x4"), ObjectStringRef("down4x4"), ObjectStringRef("up4x4"),
                 ObjectStringRef("off6x3"), ObjectStringRef("down4x4"), ObjectStringRef("up4x4"),
                 ObjectStringRef("down4x4"), ObjectStringRef("off6x3")};
    bar.pageStep = page;
    bar.pressSound = press;
    bar.releaseSound = release;
    return bar;
}

// A help text over the pages named, whose scroll bar id is `bar` (1 is the backdrop Bitmap).
titlewriter::TechHelpRecord TechHelp(const std::vector<const char*>& pages, std::int32_t bar) {
    titlewriter::TechHelpRecord help;
    // With both limits 0 the start is 0 too, so the range by itself says nothing about the number
    // of pages.
    help.range = Range(0, 0, {40, 10, 104, 30});
    for (const char* page : pages) help.pages.push_back(ObjectStringRef(page));
    help.scrollBarId = bar;
    return help;
}

// The panel id is a plain number that need not match a panel: 1 is the fuzz title's scrolling
// panel, while the seed that passes 9 names none.
titlewriter::LocatorRecord Locator(const char* picture, std::int32_t panelId, std::array<std::int16_t, 4> rect) {
    titlewriter::LocatorRecord locator;
    locator.base = Base(50, rect);
    locator.picture = ObjectStringRef(picture);
    locator.panelId = panelId;
    return locator;
}

// The rectangle is 4 x 4, the size of "up4x4" and "down4x4", so a button given "off6x3" has a
// picture that does not fit it.
titlewriter::ButtonRecord Button(const char* up, const char* down, const char* disabled) {
    titlewriter::ButtonRecord b;
    b.base = Base(20, {4, 4, 8, 8});
    b.up = ObjectStringRef(up);
    b.down = ObjectStringRef(down);
    b.disabled = ObjectStringRef(disabled);
    return b;
}

// A procedure of a sprite event that moves its sprite one pixel right and posts an action.
titlewriter::ScriptProcedureRecord Nudge(std::int32_t kind, std::int32_t parameter = 0, std::int32_t flags = 0) {
    namespace code = titlewriter::script;
    using V = titlewriter::ScriptValueRecord;
    titlewriter::ScriptProcedureRecord p;
    p.eventKind = kind;
    p.parameter = parameter;
    p.flags = flags;
    p.region = {0, 0, 100, 100};
    // The assembler writes its statements into p, so p is complete, and may be returned, only
    // after Finish.
    titlewriter::ScriptAssembler a(p);
    // Object -1 is the object the script runs on, so the same body serves whichever sprite it is
    // attached to. Property 1 is read, raised by 1 and written back.
    a.Assign(titlewriter::Expr(V::Object(-1, 1, code::kNumber)),
             titlewriter::Binary(V::Object(-1, 1, code::kNumber), code::kAdd, V::Number(1)));
    a.Assign(titlewriter::Expr(V::Object(-1, 57, code::kPoint)), titlewriter::Expr(V::Point(20, 20)));
    a.Post(titlewriter::WaitAction(0));
    a.Finish();
    return p;
}

// A shape-mask run word: first column, length, distance to the row's next run.
std::uint32_t Run(std::uint32_t first, std::uint32_t length, std::uint32_t next) {
    // The first column starts at bit 22, the length at bit 12 and the distance fills the low 12
    // bits. Nothing is masked, so a length of 1024 or a distance of 4096 would spill into the
    // field above. Run(2, 1, 0) gives 0x00800000 | 0x1000 = 0x00801000.
    return (first << 22) | (length << 12) | next;
}

// The common start of the sprite seeds: three frames under the name "kite", with an empty
// rectangle and the place given by startPosition instead. Callers add to spriteFlags with |=,
// which keeps the bits the record sets by default.
titlewriter::SpriteRecord Kite(std::int32_t id, std::int16_t x, std::int16_t y) {
    titlewriter::SpriteRecord s;
    s.base = Base(id, {0, 0, 0, 0});
    s.base.flags = 0x20;  // AutoPlay
    s.frameCount = 3;
    s.baseName = "kite";
    s.startPosition = {x, y};
    s.stateFlags = 0x53;  // Enabled, Active, Visible, Forward
    return s;
}

// Used twice: each entry becomes a display-object seed, and all but "sprite_cut" also go together
// into one sprite panel. The ids must therefore stay distinct, and a change here alters both
// folders.
std::vector<std::pair<std::string, ObjectRecord>> SpriteSeeds() {
    std::vector<std::pair<std::string, ObjectRecord>> seeds;
    auto framed = Kite(30, 10, 10);
    framed.spriteFlags |= 0x8 | 0x2 | 0x1;  // Framed, Pathed, Transparent
    framed.msPerFrame = 50;
    framed.atEnd = 2;
    framed.loops = 2;
    framed.pathType = 1;
    framed.speedX = 300;
    framed.speedY = -200;
    framed.atBoundary = 2;
    framed.boundary = {0, 0, 100, 80};
    // Six different event kinds with the same body, so one sprite can fire several procedures. The
    // second argument is the parameter, and kind 15 sets the four low flag bits instead.
    framed.procedures = {Nudge(9, 2), Nudge(10, 0), Nudge(15, 0, 0xF), Nudge(16, 2), Nudge(13), Nudge(17)};
    seeds.emplace_back("sprite_framed", framed.Object());
    auto masked = Kite(31, 30, 30);
    masked.spriteFlags |= 0x2;
    masked.pathType = 1;
    masked.speedX = 400;
    masked.atBoundary = 3;
    masked.hotPoint = {4, 4};
    titlewriter::ShapeMaskRecord shape;
    shape.originX = shape.originY = 20;
    shape.rowCount = 3;
    shape.scale = 10;
    // Words are packed by Run above; Run(0, 3, 0) is 0x3000 and covers columns 0 to 2.
    shape.runs = {Run(0, 3, 0), Run(1, 1, 1), Run(0, 3, 0),
                  Run(2, 1, 0)};
    masked.poly = shape;
    masked.procedures = {Nudge(7), Nudge(8), Nudge(15, 0, 0xF)};
    seeds.emplace_back("sprite_poly", masked.Object());
    auto dragged = Kite(32, 20, 20);
    dragged.spriteFlags |= 0x10 | 0x40 | 0x2;  // Draggable, Throw, Pathed
    dragged.pathType = 1;
    // The start point (20, 20) lies inside this boundary, so a drag begins from a valid place and
    // can then be carried past an edge.
    dragged.boundary = {10, 10, 90, 90};
    dragged.atBoundary = 5;
    dragged.procedures = {Nudge(4), Nudge(5), Nudge(6), Nudge(2), Nudge(3)};
    seeds.emplace_back("sprite_drag", dragged.Object());
    auto pathed = Kite(33, 0, 0);
    pathed.spriteFlags |= 0x8;
    pathed.msPerFrame = 25;
    pathed.pathType = 2;
    pathed.atEnd = 1;
    pathed.loops = 0;
    // The steps are uneven on purpose of coverage: the x goes 0, 5, 10 and then back to 3, so the
    // path reverses its horizontal direction before it ends.
    pathed.pathPoints = {{0, 0}, {5, 1}, {10, 2}, {3, 3}};
    pathed.fileType = 1;
    seeds.emplace_back("sprite_path", pathed.Object());
    auto cutSprite = Kite(34, 0, 0);
    cutSprite.procedures = {Nudge(14)};
    // Shortens the record, so reading it runs out of data before its fields are complete.
    cutSprite.cut = 60;
    seeds.emplace_back("sprite_cut", cutSprite.Object());
    titlewriter::ClipRectRecord area;
    area.base = Base(35, {10, 10, 60, 60});
    area.baseSeconds = 1;
    area.randomRange = 3;
    // Sprites 30 and 31 are there only when the seeds are combined in a panel; 99 matches no
    // sprite here. One offset stands against three ids, so the two lists also differ in length.
    area.spriteIds = {30, 31, 99};
    area.offsets = {{2, 2}};
    seeds.emplace_back("cliprect", area.Object());
    return seeds;
}

// Sprite-panel records: a backdrop, sprites of every kind above and a clip rect.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> SpritePanelSeeds() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
    titlewriter::PanelRecord all;
    all.panelId = fuzzseeds::kFuzzPanelId;
    all.objects.push_back(titlewriter::BitmapObject(Base(2, {0, 0, 64, 48}), ObjectStringRef("back")));
    // "sprite_cut" is left out because objects follow one another in the panel record: a shortened
    // one would make the reader take the next object's bytes for its fields. The clip rect comes
    // last, after the sprites it refers to.
    for (auto& [name, sprite] : SpriteSeeds())
        if (name != "sprite_cut") all.objects.push_back(sprite);
    seeds.emplace_back("all_kinds", all.Bytes());
    titlewriter::PanelRecord pair;
    pair.panelId = fuzzseeds::kFuzzPanelId;
    auto a = Kite(40, 10, 10);
    a.spriteFlags |= 0x2;
    a.pathType = 1;
    a.speedX = 200;
    a.atBoundary = 2;
    a.boundary = {0, 0, 120, 60};
    a.procedures = {Nudge(11, 0, 0xF)};
    // Copied once a is complete, so both share boundary, path and procedures and only the id,
    // start and speed differ. They start on the same row at x 10 and 80 with speeds 200 and -200,
    // and so run towards each other.
    auto b = a;
    b.base.id = 41;
    b.startPosition = {80, 10};
    b.speedX = -200;
    pair.objects = {a.Object(), b.Object()};
    seeds.emplace_back("colliding_pair", pair.Bytes());
    // A panel that has an id but no objects, for the path where the object list is empty.
    titlewriter::PanelRecord empty;
    empty.panelId = fuzzseeds::kFuzzPanelId;
    seeds.emplace_back("empty", empty.Bytes());
    return seeds;
}

// The focused and normal pictures differ, so a change of focus also changes the picture. The id is
// 30 for every box made here, so a second box in the same panel needs another one.
titlewriter::EditBoxRecord EditBox(std::int32_t style, std::array<std::int16_t, 4> rect) {
    titlewriter::EditBoxRecord box;
    box.base = Base(30, rect);
    box.focused = ObjectStringRef("down4x4");
    box.normal = ObjectStringRef("up4x4");
    box.charStyle = style;
    return box;
}

// The display-panel target's input: pairs of a kind (0 key-down, 1 character, 2 press and
// release at 3 x, 2 x the value, 3 move) and a value.
std::vector<std::uint8_t> PanelInput(const std::string& typed) {
    // Read in pairs: a press at value 10, which is the point (30, 20), a move, then Tab (9) and
    // Enter (13), each as a key-down followed by its character.
    std::vector<std::uint8_t> in = {2, 10, 3, 20, 0, 9, 1, 9, 0, 13, 1, 13};
    for (char c : typed) in.insert(in.end(), {1, static_cast<std::uint8_t>(c)});
    // Ends with a Backspace key-down, two Backspace characters and presses at (3, 2), (6, 4) and
    // (0, 0). For the text "ab" the whole input is 12 + 4 + 12 = 28 bytes.
    in.insert(in.end(), {0, 8, 1, 8, 1, 8, 2, 1, 2, 2, 2, 0});
    return in;
}

std::vector<std::pair<std::string, std::vector<std::uint8_t>>> DisplayPanelSeeds() {
    // The value is written as the first byte of the seed and selects the panel type the target
    // builds, so the numbers have to agree with the target's.
    enum Choice : std::uint8_t { kDisplay = 0, kNavPanel = 1, kTransSprite = 2 };
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> seeds;
    // Puts the choice byte, the record and the input into one run of bytes with no lengths
    // between, as SeedBytes does for single objects.
    const auto add = [&](std::string name, Choice choice, const std::vector<std::uint8_t>& record,
                         const std::vector<std::uint8_t>& input) {
        std::vector<std::uint8_t> bytes = {choice};
        bytes.insert(bytes.end(), record.begin(), record.end());
        bytes.insert(bytes.end(), input.begin(), input.end());
        seeds.emplace_back(std::move(name), std::move(bytes));
    };
    titlewriter::DisplayPanelRecord display;
    display.panel.panelId = fuzzseeds::kFuzzPanelId;
    display.panel.objects = {titlewriter::BitmapObject(Base(2, {0, 0, 64, 48}), ObjectStringRef("back"))};
    auto first = EditBox(1, {10, 50, 50, 60});
    auto second = EditBox(1, {10, 70, 50, 80});
    // EditBox gives both boxes id 30, and two objects of one panel need ids of their own.
    second.base.id = 31;
    display.panel.objects.push_back(first.Object());
    display.panel.objects.push_back(second.Object());
    display.panel.objects.push_back(Kite(40, 80, 10).Object());
    display.text = "Welcome";
    add("display_text", kDisplay, display.Bytes(), PanelInput("hello there world"));
    // The variants are changed on copies, because display itself is written again below as the
    // navigation panel's record.
    auto noText = display;
    noText.text.clear();
    add("display_text_count_0", kDisplay, noText.Bytes(), PanelInput("ab"));
    auto pastEnd = display;
    // The count says 8 while only the 7 characters of "Welcome" follow. The seed has no input,
    // since its first byte would otherwise supply the missing character.
    pastEnd.textCountOverride = static_cast<std::uint32_t>(display.text.size() + 1);
    add("display_text_past_end", kDisplay, pastEnd.Bytes(), {});
    add("navpanel", kNavPanel, display.Bytes(), PanelInput("typed on and on"));
    // This choice takes the plain panel record, so only the panel part is written, without the
    // text that follows it in a display panel.
    add("transsprite", kTransSprite, display.panel.Bytes(), PanelInput(""));
    return seeds;
}

// The animation's name is stored as a pool reference here, whereas the two controls below carry
// the name as text in the record. Because of this, "missing" still has a valid reference and only
// the animation behind it is absent.
titlewriter::AnimHotspotRecord AnimHotspot(const char* name, std::int32_t mode, std::uint32_t flags) {
    titlewriter::AnimHotspotRecord spot;
    spot.base = Base(40, {100, 100, 200, 200}, flags);
    spot.name = ObjectStringRef(name);
    spot.x = spot.y = 10;
    spot.playMode = mode;
    spot.busy = 1;
    spot.messageValue = 0;  // the target sends 0
    return spot;
}

titlewriter::AnimControlRecord AnimControl(const char* name) {
    titlewriter::AnimControlRecord tv;
    tv.base = Base(41, {0, 0, 0, 0});
    // The control has a rectangle of its own, 120 x 44, apart from the one in the base block,
    // which is left empty.
    tv.rect = {200, 100, 320, 144};
    tv.name = name;
    tv.cursor = ObjectStringRef("hand");
    tv.autoPlay = 1;
    tv.autoRewind = 1;
    return tv;
}

// The flags go into the base block, so playback options such as kPreload and kAutoPlay are read
// from there and not from a field of the movie.
titlewriter::MovieControlRecord MovieControl(const char* name, std::uint32_t flags) {
    titlewriter::MovieControlRecord movie;
    movie.base = Base(42, {100, 100, 200, 200}, flags);
    movie.name = name;
    movie.x = movie.y = 10;
    movie.messageValue = 0;
    return movie;
}

// The animated hotspot, the animation control and the movie control on the animation "spin"
// the target writes, and on names without an animation.
std::vector<std::pair<std::string, ObjectRecord>> AnimationObjectSeeds() {
    // Bits of the base block's flags, combined per seed; kReset | kAutoRewind, for instance, is
    // 0x44.
    constexpr std::uint32_t kReset = 0x4, kPreload = 0x8, kOnDemand = 0x10, kAutoPlay = 0x20, kAutoRewind = 0x40;
    std::vector<std::pair<std::string, ObjectRecord>> seeds;
    seeds.emplace_back("animhotspot", AnimHotspot("spin", 0, kReset | kAutoRewind).Object());
    seeds.emplace_back("animhotspot_loop", AnimHotspot("spin", -2, kReset | kAutoPlay).Object());
    seeds.emplace_back("animhotspot_on_demand", AnimHotspot("spin", 0, kReset | kOnDemand).Object());
    seeds.emplace_back("animhotspot_no_animation", AnimHotspot("missing", 0, kReset).Object());
    auto spotCut = AnimHotspot("spin", 0, kReset);
    spotCut.cut = 9;
    seeds.emplace_back("animhotspot_cut", spotCut.Object());
    seeds.emplace_back("animcontrol", AnimControl("spin").Object());
    seeds.emplace_back("animcontrol_no_animation", AnimControl("missing").Object());
    auto tvCut = AnimControl("spin");
    tvCut.cut = 12;  // ends inside the name
    seeds.emplace_back("animcontrol_cut", tvCut.Object());
    seeds.emplace_back("moviecontrol", MovieControl("spin", kPreload | kAutoPlay | kAutoRewind).Object());
    seeds.emplace_back("moviecontrol_no_animation", MovieControl("missing", kPreload).Object());
    auto movieCut = MovieControl("spin", kPreload);
    movieCut.closeAtEnd = 1;
    movieCut.cut = 7;
    seeds.emplace_back("moviecontrol_cut", movieCut.Object());
    return seeds;
}

// Input records of the list targets: kind (0 to 3 a key message as above, 4 press, 5 move,
// 6 release, 7 double click, 8 timer tick), then a key or x, then y (points within the object).
constexpr std::uint8_t kPress = 4, kMove = 5, kRelease = 6, kDouble = 7, kTick = 8;

// Flattens records of exactly three bytes; a timer tick still carries two unused zeros, as a
// shorter record would shift the ones after it. Coordinates are single bytes, so 255 is the
// largest.
std::vector<std::uint8_t> Input(std::initializer_list<std::array<std::uint8_t, 3>> records) {
    std::vector<std::uint8_t> bytes;
    for (const auto& r : records) bytes.insert(bytes.end(), r.begin(), r.end());
    return bytes;
}

// A 100 x 100 collage over the target's own list source. The count, extent and pattern are
// serialised into the source's record, so they reach the list through its loader and not through
// collage fields.
titlewriter::CollageRecord Collage(std::int16_t count, std::int16_t extent, std::int16_t pattern) {
    titlewriter::CollageRecord collage;
    collage.base = Base(60, {10, 10, 110, 110});
    collage.source = std::string(fuzzseeds::kFuzzListSource);
    collage.sourceRecord = fuzzseeds::FuzzListRecord(count, extent, pattern);
    return collage;
}

titlewriter::GroupCollageRecord Group(std::int16_t type, bool buttons) {
    titlewriter::GroupCollageRecord group;
    group.type = type;
    group.base = Base(70, {90, 90, 320, 250});
    group.base.zOrder = 10;
    group.collage = fuzzseeds::kPartnerCollage;
    group.editBox = fuzzseeds::kPartnerEditBox;
    group.scrollBar = fuzzseeds::kPartnerScrollBar;
    // The id 999 belongs to none of the partners and stands between two that exist, so the lookup
    // has to get past a failed id to reach the last button.
    if (buttons) group.buttons = {fuzzseeds::kPartnerButton1, 999, fuzzseeds::kPartnerButton2};
    return group;
}

// Builds the display-object seeds in memory; nothing is written here. Names must be unique,
// because main opens each file for overwriting and a repeated name would replace the earlier seed.
std::vector<Seed> DisplayObjectSeeds() {
    std::vector<Seed> seeds;
    const auto add = [&](std::string name, ObjectRecord object, std::vector<std::uint8_t> keys = {}) {
        seeds.push_back(Seed{std::move(name), std::move(object), std::move(keys)});
    };
    add("bitmap", titlewriter::BitmapObject(Base(2, {0, 0, 64, 48}), ObjectStringRef("back")));
    add("bitmap_missing", titlewriter::BitmapObject(Base(3, {8, 8, 16, 16}), ObjectStringRef("missing")));

    add("hotspot_flash", Hotspot(kw::Hotspot, 1, {10, 10, 30, 30}).Object());
    // The rectangle runs to (200, 100), well past the 64 x 48 backdrop picture, so the highlight
    // covers an area with no picture under it.
    add("hotspot_past_picture", Hotspot(kw::Hotspot, 4, {40, 30, 200, 100}).Object());
    // The other hotspots here use modes 0 to 4; 7 lies outside those.
    add("hotspot_mode7", Hotspot(kw::Hotspot, 7, {10, 10, 30, 30}).Object());
    auto disabled = Hotspot(kw::Hotspot, 2, {0, 0, 20, 20});
    disabled.disabled = 1;
    add("hotspot_disabled", disabled.Object());
    auto hidden = Hotspot(kw::Hotspot, 3, {0, 0, 20, 20});
    hidden.base.visible = 0;
    add("hotspot_hidden", hidden.Object());
    auto shaped = Hotspot(kw::Hotspot, 1, {0, 0, 16, 16});
    shaped.base.flags = titlewriter::kObjectPolyRegion;
    shaped.base.mask.width = 16;
    shaped.base.mask.height = 16;
    shaped.base.mask.rowCount = 1;
    // The same packing as Run: 8 << 12 is 0x8000, so the first column and the distance are both 0.
    shaped.base.mask.runs = {0x00008000};  // columns 0 to 7 of the one row
    add("hotspot_shaped", shaped.Object());
    auto cut = Hotspot(kw::Hotspot, 1, {0, 0, 20, 20});
    cut.cut = 6;
    add("hotspot_cut", cut.Object());
    add("noclose_hotspot", Hotspot(kw::NoCloseHotspot, 1, {20, 20, 40, 40}).Object());
    add("navbar_hotspot", Hotspot(kw::NavBarHotspot, 0, {20, 20, 40, 40}).Object());

    add("button", Button("up4x4", "down4x4", "").Object());
    auto transparent = Button("up4x4", "down4x4", "off6x3");
    // The disabled picture is 6 x 3 while the other two are 4 x 4, which joins transparency with a
    // change of picture size.
    transparent.transparent = 1;
    transparent.initialState = 1;
    add("button_transparent_disabled", transparent.Object());
    add("button_resource_names", Button("@nosuch", "~back", "").Object());
    // "missing" is in the pool, so its reference resolves to a name; it is the picture of that
    // name that cannot be found.
    add("button_missing_picture", Button("up4x4", "missing", "").Object());
    auto buttonCut = Button("up4x4", "down4x4", "");
    buttonCut.cut = 10;
    add("button_cut", buttonCut.Object());

    add("scrollbar", ScrollBar(0, 100, 10, "", "").Object());
    add("scrollbar_sounds", ScrollBar(5, 60, 20, "press", "release").Object());
    auto barBad = ScrollBar(0, 100, 10, "", "");
    barBad.firstTiming = 1;
    barBad.secondTiming = 3;  // refused: the bar fails to realize
    add("scrollbar_bad_timing", barBad.Object());
    auto barEmpty = ScrollBar(3, 3, 0, "", "");  // empty range, a page step the bar refuses
    // Clears all eight picture references set by ScrollBar.
    barEmpty.parts = {};
    add("scrollbar_no_pictures", barEmpty.Object());
    auto barOdd = ScrollBar(100, -5, 50, "", "");  // minimum above maximum
    barOdd.parts[0] = ObjectStringRef("@nosuch");
    barOdd.parts[2] = ObjectStringRef("missing");
    barOdd.accelerationLimit = 4680;
    add("scrollbar_odd", barOdd.Object());
    auto barCut = ScrollBar(0, 100, 10, "", "");
    barCut.cut = 30;
    add("scrollbar_cut", barCut.Object());

    add("techhelp", TechHelp({"back", "off6x3"}, 1).Object());
    auto nine = TechHelp({"back", "up4x4", "down4x4", "off6x3", "back", "up4x4", "down4x4", "off6x3", "back"}, 1);
    add("techhelp_nine_pages", nine.Object());
    auto noPages = TechHelp({}, 1);
    // Replaces the count that would follow from the empty page list. At 70000 it also exceeds
    // 65535, so it does not fit in 16 bits.
    noPages.pageCount = 70000;  // far more names than the record holds
    add("techhelp_count_past_end", noPages.Object());
    add("techhelp_missing_page", TechHelp({"missing"}, 1).Object());

    add("locator", Locator("back", 1, {100, 100, 200, 150}).Object());
    add("locator_no_panel", Locator("back", 9, {100, 100, 200, 150}).Object());
    add("locator_missing_picture", Locator("missing", 1, {0, 0, 0, 0}).Object());
    auto locatorCut = Locator("back", 1, {100, 100, 200, 150});
    locatorCut.cut = 3;
    add("locator_cut", locatorCut.Object());

    // After "Hello there", two Shift+Left select "re" and Backspace removes it, leaving "Hello
    // the". Ctrl+Shift+Home then selects back to the start, Delete clears the rest, and Right is
    // pressed on an empty text. This assumes the usual edit-control meaning of these Windows key
    // codes.
    const std::vector<std::uint8_t> selectAndDelete = {kDown | kShift, 37, kDown | kShift, 37, kChar, 8,
                                                       kDown | kShift | kCtrl, 36, kDown, 46, kDown, 39};
    add("editbox_typing", EditBox(1, {10, 10, 90, 30}).Object(), Typed("Hello there") + selectAndDelete);
    // x arrives as an interim character, y as an interim one that follows an interim, and z as a
    // final one that follows an interim, the order in which an input method composes one
    // character.
    add("editbox_interim", EditBox(1, {10, 10, 90, 30}).Object(),
        Typed("ab") + std::vector<std::uint8_t>{kInterim, 'x', kInterim | kPrevInterim, 'y', kChar | kPrevInterim, 'z'});
    // The box is only 30 wide for 29 characters. Shift+Home then selects backwards, so that 'q' is
    // typed over a selection and Backspace removes it again.
    add("editbox_overflow", EditBox(1, {10, 10, 40, 30}).Object(),
        Typed("far too much text for the box") + std::vector<std::uint8_t>{kDown | kShift, 36, kChar, 'q', kChar, 8});
    add("editbox_missing_style", EditBox(99, {10, 10, 90, 30}).Object(), Typed("abc"));
    auto onlyDisabled = EditBox(1, {0, 0, 20, 20});
    onlyDisabled.focused = onlyDisabled.normal = 0;
    onlyDisabled.disabled = ObjectStringRef("off6x3");
    // Tab, Enter and Escape arrive as characters here, so the box has to handle control codes as
    // well as text.
    add("editbox_disabled_picture", onlyDisabled.Object(), Typed("a\x09\x0d\x1b"));
    auto editCut = EditBox(1, {0, 0, 20, 20});
    editCut.cut = 9;
    add("editbox_cut", editCut.Object());
    // The alignment is part of the file name, which keeps the three seeds from overwriting one
    // another.
    for (std::int32_t alignment : {0, 1, 2}) {
        auto nonEdit = EditBox(1, {10, 10, 50, 30});
        nonEdit.alignment = alignment;
        add("noneditbox_align" + std::to_string(alignment), nonEdit.Object(), Typed("centred text"));
    }
    add("wordbox", titlewriter::BaseOnlyObject(kw::WordBox, Base(40, {0, 0, 20, 20})));
    add("stashed_bitmap", titlewriter::BaseOnlyObject(kw::StashedBitmap, Base(41, {5, 5, 25, 15})));
    for (auto& [name, sprite] : SpriteSeeds()) add(name, sprite);
    for (auto& [name, media] : AnimationObjectSeeds()) add(name, media);

    // The object is 100 high, so the move to y 250 takes the held pointer below it and the two
    // ticks arrive while it is there. The pointer then returns to the top edge for another tick
    // before the release and the double click.
    const std::vector<std::uint8_t> drag = Input({{kPress, 50, 5}, {kMove, 50, 60}, {kMove, 50, 250}, {kTick, 0, 0},
                                                  {kTick, 0, 0}, {kMove, 50, 0}, {kTick, 0, 0}, {kRelease, 50, 40},
                                                  {kDouble, 50, 40}});
    add("collage", Collage(20, 10, 0).Object(), drag);
    // With pattern 4 the items cover 1, 2, 3, 4 rows in turn, so 60 items make 15 x 10 = 150 rows,
    // or 1050 at an extent of 7, against the object's 100.
    add("collage_rows", Collage(60, 7, 4).Object(), drag);
    add("collage_empty", Collage(0, 10, 0).Object(), drag);
    add("collage_odd_extent", Collage(300, -3, 2).Object(), drag);
    // Five rows of 32767 add up to 163835, which is beyond 16 bits though the extent itself still
    // fits.
    add("collage_huge_extent", Collage(5, 32767, 0).Object(), drag);
    auto unknown = Collage(5, 10, 0);
    unknown.source = "Nobody";
    add("collage_unknown_source", unknown.Object());
    // The source is put back first, so this seed differs from a good one in its layout name alone.
    unknown.source = std::string(fuzzseeds::kFuzzListSource);
    unknown.layout = "Nowhere";
    add("collage_unknown_layout", unknown.Object());
    auto collageCut = Collage(5, 10, 0);
    collageCut.cut = 12;
    add("collage_cut", collageCut.Object());

    auto collageButton = titlewriter::CollageButtonRecord{Button("up4x4", "down4x4", ""), 1, 3, {}};
    add("collage_button", collageButton.Object());
    collageButton.shown = 0;
    add("collage_button_hidden", collageButton.Object());

    // Types "it", then presses Down, Page Down, Page Up, End, Home and Up, and sends Enter as a
    // character. The clicks are relative to the 230 x 160 group: (212, 50) falls near its right
    // edge and (15, 145) near its bottom.
    const std::vector<std::uint8_t> keys = Input({{kChar, 'i', 0},    {kChar, 't', 0},    {kDown, 0x28, 0},
                                                  {kDown, 0x22, 0},   {kDown, 0x21, 0},   {kDown, 0x23, 0},
                                                  {kDown, 0x24, 0},   {kDown, 0x26, 0},   {kChar, 13, 0},
                                                  {kPress, 20, 20},   {kRelease, 20, 20}, {kPress, 15, 145},
                                                  {kRelease, 15, 145}, {kPress, 212, 50}, {kRelease, 212, 50}});
    add("group", Group(kw::GroupCollage, true).Object(), keys);
    add("group_no_buttons", Group(kw::GroupCollage, false).Object(), keys);
    auto alone = Group(kw::GroupCollage, false);
    // Removes the collage id but keeps the scroll bar's, so the bar has nothing to scroll.
    alone.collage.reset();
    add("group_bar_without_collage", alone.Object(), keys);
    auto strangers = Group(kw::GroupCollage, true);
    strangers.collage = fuzzseeds::kPartnerEditBox;  // ids of objects of other kinds
    strangers.editBox = fuzzseeds::kPartnerScrollBar;
    strangers.link = fuzzseeds::kPartnerCollage;
    add("group_wrong_kinds", strangers.Object(), keys);
    auto many = Group(kw::GroupCollage, false);
    many.buttonCount = 70000;  // far more ids than the record holds
    // Written without input, because the oversized count would make the reader take those bytes
    // for button ids.
    add("group_count_past_end", many.Object());
    add("set_first_group", Group(kw::SetFirstGroupCollage, true).Object(), keys);
    return seeds;
}

// Binary mode keeps bytes of value 10 unchanged on Windows. The file is closed even after a short
// write, as fclose comes first in the condition, and its result counts because buffered data may
// fail to reach the disk only then.
bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

// Returns 2 for wrong usage, 1 at the first failed step and 0 when everything is written. Files
// written before a failure stay in place.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "display_objects";
    std::error_code ec;
    // The error code is not examined: an existing folder is no error, and if the folder could not
    // be made, the first Write below fails and reports it.
    std::filesystem::create_directories(dir, ec);
    for (const Seed& seed : DisplayObjectSeeds()) {
        if (!Write(dir / (seed.name + ".bin"), SeedBytes(seed))) {
            std::fprintf(stderr, "cannot write %s\n", (dir / seed.name).string().c_str());
            return 1;
        }
    }
    const std::filesystem::path panels = std::filesystem::path(argv[1]) / "sprite_panel";
    std::filesystem::create_directories(panels, ec);
    for (const auto& [name, bytes] : SpritePanelSeeds()) {
        if (!Write(panels / (name + ".bin"), bytes)) {
            std::fprintf(stderr, "cannot write %s\n", (panels / name).string().c_str());
            return 1;
        }
    }
    const std::filesystem::path displays = std::filesystem::path(argv[1]) / "display_panel";
    std::filesystem::create_directories(displays, ec);
    for (const auto& [name, bytes] : DisplayPanelSeeds()) {
        if (!Write(displays / (name + ".bin"), bytes)) {
            std::fprintf(stderr, "cannot write %s\n", (displays / name).string().c_str());
            return 1;
        }
    }
    // The script and page-change seeds are built and written by their own functions, which take
    // the folder as text and report success as a single bool, so no file name appears in these
    // messages.
    if (!fuzzseeds::WriteScriptSeeds((std::filesystem::path(argv[1]) / "script").string())) {
        std::fprintf(stderr, "cannot write the script seeds\n");
        return 1;
    }
    if (!fuzzseeds::WriteChangePageSeeds((std::filesystem::path(argv[1]) / "titledata").string())) {
        std::fprintf(stderr, "cannot write the page-change seeds\n");
        return 1;
    }
    return 0;
}
