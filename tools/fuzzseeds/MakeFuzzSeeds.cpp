// Writes the seed corpus of the fuzz targets that run on written titles into a corpus folder
// (fuzz/corpus): display_objects/<name>.bin, each the object's keyword number in one byte and
// then its record after the type; script/<name>.bin, each a scope block and a procedure.
#include <cstdio>
#include <array>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "tools/fuzzseeds/DisplayObjectFuzzTitle.h"
#include "tools/fuzzseeds/ScriptFuzzSeeds.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace {

namespace kw = titlewriter::keyword;
using fuzzseeds::ObjectStringRef;
using titlewriter::ObjectBaseRecord;
using titlewriter::ObjectRecord;

std::vector<std::uint8_t> SeedBytes(const ObjectRecord& object) {
    titlewriter::ByteWriter w;
    w.U8(static_cast<std::uint8_t>(object.type));
    if (object.hasBase) object.base.WriteTo(w);
    w.Bytes(object.fields);
    return w.Take();
}

ObjectBaseRecord Base(std::int32_t id, std::array<std::int16_t, 4> rect, std::uint32_t flags = 0) {
    ObjectBaseRecord base;
    base.id = id;
    base.rect = rect;
    base.flags = flags;
    base.cursor = ObjectStringRef("hand");
    base.bindings = {titlewriter::BindingRecord{kw::on_click, {titlewriter::ActionRecord{kw::Wait, {}}}, {}}};
    return base;
}

titlewriter::HotspotRecord Hotspot(std::int16_t type, std::int32_t mode, std::array<std::int16_t, 4> rect) {
    titlewriter::HotspotRecord h;
    h.type = type;
    h.base = Base(10, rect);
    h.highlightMode = mode;
    return h;
}

titlewriter::RangeControlRecord Range(std::int32_t minimum, std::int32_t maximum, std::array<std::int16_t, 4> rect) {
    titlewriter::RangeControlRecord range;
    range.id = 30;
    range.rect = rect;
    range.cursor = ObjectStringRef("hand");
    range.minimum = minimum;
    range.maximum = maximum;
    range.start = maximum / 2;
    return range;
}

titlewriter::ScrollBarRecord ScrollBar(std::int32_t minimum, std::int32_t maximum, std::int32_t page,
                                       const char* press, const char* release) {
    titlewriter::ScrollBarRecord bar;
    bar.range = Range(minimum, maximum, {20, 20, 24, 120});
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
    help.range = Range(0, 0, {40, 10, 104, 30});
    for (const char* page : pages) help.pages.push_back(ObjectStringRef(page));
    help.scrollBarId = bar;
    return help;
}

titlewriter::LocatorRecord Locator(const char* picture, std::int32_t panelId, std::array<std::int16_t, 4> rect) {
    titlewriter::LocatorRecord locator;
    locator.base = Base(50, rect);
    locator.picture = ObjectStringRef(picture);
    locator.panelId = panelId;
    return locator;
}

titlewriter::ButtonRecord Button(const char* up, const char* down, const char* disabled) {
    titlewriter::ButtonRecord b;
    b.base = Base(20, {4, 4, 8, 8});
    b.up = ObjectStringRef(up);
    b.down = ObjectStringRef(down);
    b.disabled = ObjectStringRef(disabled);
    return b;
}

std::vector<std::pair<std::string, ObjectRecord>> DisplayObjectSeeds() {
    std::vector<std::pair<std::string, ObjectRecord>> seeds;
    seeds.emplace_back("bitmap", titlewriter::BitmapObject(Base(2, {0, 0, 64, 48}), ObjectStringRef("back")));
    seeds.emplace_back("bitmap_missing", titlewriter::BitmapObject(Base(3, {8, 8, 16, 16}), ObjectStringRef("missing")));

    seeds.emplace_back("hotspot_flash", Hotspot(kw::Hotspot, 1, {10, 10, 30, 30}).Object());
    seeds.emplace_back("hotspot_past_picture", Hotspot(kw::Hotspot, 4, {40, 30, 200, 100}).Object());
    seeds.emplace_back("hotspot_mode7", Hotspot(kw::Hotspot, 7, {10, 10, 30, 30}).Object());
    auto disabled = Hotspot(kw::Hotspot, 2, {0, 0, 20, 20});
    disabled.disabled = 1;
    seeds.emplace_back("hotspot_disabled", disabled.Object());
    auto hidden = Hotspot(kw::Hotspot, 3, {0, 0, 20, 20});
    hidden.base.visible = 0;
    seeds.emplace_back("hotspot_hidden", hidden.Object());
    auto shaped = Hotspot(kw::Hotspot, 1, {0, 0, 16, 16});
    shaped.base.flags = titlewriter::kObjectPolyRegion;
    shaped.base.mask.width = 16;
    shaped.base.mask.height = 16;
    shaped.base.mask.rowCount = 1;
    shaped.base.mask.runs = {0x00008000};  // columns 0 to 7 of the one row
    seeds.emplace_back("hotspot_shaped", shaped.Object());
    auto cut = Hotspot(kw::Hotspot, 1, {0, 0, 20, 20});
    cut.cut = 6;
    seeds.emplace_back("hotspot_cut", cut.Object());
    seeds.emplace_back("noclose_hotspot", Hotspot(kw::NoCloseHotspot, 1, {20, 20, 40, 40}).Object());
    seeds.emplace_back("navbar_hotspot", Hotspot(kw::NavBarHotspot, 0, {20, 20, 40, 40}).Object());

    seeds.emplace_back("button", Button("up4x4", "down4x4", "").Object());
    auto transparent = Button("up4x4", "down4x4", "off6x3");
    transparent.transparent = 1;
    transparent.initialState = 1;
    seeds.emplace_back("button_transparent_disabled", transparent.Object());
    seeds.emplace_back("button_resource_names", Button("@nosuch", "~back", "").Object());
    seeds.emplace_back("button_missing_picture", Button("up4x4", "missing", "").Object());
    auto buttonCut = Button("up4x4", "down4x4", "");
    buttonCut.cut = 10;
    seeds.emplace_back("button_cut", buttonCut.Object());

    seeds.emplace_back("scrollbar", ScrollBar(0, 100, 10, "", "").Object());
    seeds.emplace_back("scrollbar_sounds", ScrollBar(5, 60, 20, "press", "release").Object());
    auto barBad = ScrollBar(0, 100, 10, "", "");
    barBad.firstTiming = 1;
    barBad.secondTiming = 3;  // refused: the bar fails to realize
    seeds.emplace_back("scrollbar_bad_timing", barBad.Object());
    auto barEmpty = ScrollBar(3, 3, 0, "", "");  // empty range, a page step the bar refuses
    barEmpty.parts = {};
    seeds.emplace_back("scrollbar_no_pictures", barEmpty.Object());
    auto barOdd = ScrollBar(100, -5, 50, "", "");  // minimum above maximum
    barOdd.parts[0] = ObjectStringRef("@nosuch");
    barOdd.parts[2] = ObjectStringRef("missing");
    barOdd.accelerationLimit = 4680;
    seeds.emplace_back("scrollbar_odd", barOdd.Object());
    auto barCut = ScrollBar(0, 100, 10, "", "");
    barCut.cut = 30;
    seeds.emplace_back("scrollbar_cut", barCut.Object());

    seeds.emplace_back("techhelp", TechHelp({"back", "off6x3"}, 1).Object());
    auto nine = TechHelp({"back", "up4x4", "down4x4", "off6x3", "back", "up4x4", "down4x4", "off6x3", "back"}, 1);
    seeds.emplace_back("techhelp_nine_pages", nine.Object());
    auto noPages = TechHelp({}, 1);
    noPages.pageCount = 70000;  // far more names than the record holds
    seeds.emplace_back("techhelp_count_past_end", noPages.Object());
    seeds.emplace_back("techhelp_missing_page", TechHelp({"missing"}, 1).Object());

    seeds.emplace_back("locator", Locator("back", 1, {100, 100, 200, 150}).Object());
    seeds.emplace_back("locator_no_panel", Locator("back", 9, {100, 100, 200, 150}).Object());
    seeds.emplace_back("locator_missing_picture", Locator("missing", 1, {0, 0, 0, 0}).Object());
    auto locatorCut = Locator("back", 1, {100, 100, 200, 150});
    locatorCut.cut = 3;
    seeds.emplace_back("locator_cut", locatorCut.Object());
    return seeds;
}

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::FILE* f = std::fopen(path.string().c_str(), "wb");
    if (f == nullptr) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    return std::fclose(f) == 0 && ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s CORPUS_DIR\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(argv[1]) / "display_objects";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    for (const auto& [name, object] : DisplayObjectSeeds()) {
        if (!Write(dir / (name + ".bin"), SeedBytes(object))) {
            std::fprintf(stderr, "cannot write %s\n", (dir / name).string().c_str());
            return 1;
        }
    }
    if (!fuzzseeds::WriteScriptSeeds((std::filesystem::path(argv[1]) / "script").string())) {
        std::fprintf(stderr, "cannot write the script seeds\n");
        return 1;
    }
    return 0;
}
