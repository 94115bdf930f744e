// Generates the demo title into a folder: the title data file, its INI file, its pictures and
// its animation. The title has a base page with the sound and animation stage (MediaDemo.h) and
// the counter (CounterDemo.h), a button to the sprite page (SpriteDemo.h), whose sign leads to
// the world map and the pages over it (PagesDemo.h), the text page with its tab (TextDemo.h),
// the page-transition menu and its picture pages (TransitionsDemo.h), the animations' page
// (AnimDemo.h), the range controls (RangeDemo.h) and the screens their help page opens
// (DisplayDemo.h), a popup template and a second page, title-wide bindings and bindings on the
// pages, all in the records the engine reads. The pictures are drawn in the title's palette,
// whose file is the second argument; the third is the table of the program's glyph-strip fonts,
// which the title's paragraph styles use.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "AnimDemo.h"
#include "ClicksDemo.h"
#include "CounterDemo.h"
#include "DisplayDemo.h"
#include "SpriteDemo.h"
#include "MediaDemo.h"
#include "PagesDemo.h"
#include "RangeDemo.h"
#include "TextDemo.h"
#include "TransitionsDemo.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace kw = titlewriter::keyword;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s OUTPUT_DIR PALETTE_FILE GLYPH_TABLE\n", argv[0]);
        return 2;
    }
    const std::string dir = argv[1];
    const std::vector<titlewriter::Rgb> palette = titlewriter::ReadPaletteFile(argv[2]);
    if (palette.empty()) {
        std::fprintf(stderr, "cannot read the palette %s\n", argv[2]);
        return 1;
    }

    titlewriter::TitleWriter title;
    title.version.product = "QZ";
    title.version.version = "10";
    title.version.country = "UK";
    title.version.line1 = "Orvanta demo title";
    title.version.line2 = "Generated sample data";

    titlewriter::TemplateStoreRecord store;
    store.titleString1 = title.Str("Orvanta");
    store.width = 640;
    store.height = 480;
    store.colour = {0, 0, 128};
    store.startPages = {0, 1};

    titlewriter::TemplateRecord room;
    room.pageType = kw::BASE_PAGE;
    room.templateId = 1;
    store.templates.push_back(room);

    titlewriter::TemplateRecord note;
    note.pageType = kw::POPUP_PAGE;
    note.templateId = 2;
    note.width = 320;
    note.height = 200;
    note.position = {{160, 140}};
    note.singleInstance = 1;
    store.templates.push_back(note);

    titlewriter::PageRecord bedroom;
    bedroom.pageType = kw::BASE_PAGE;
    bedroom.templateId = 1;
    bedroom.name = title.Str("\\bedroom\\");
    const std::uint32_t bedroomRef = title.AddPage(bedroom.Bytes());

    titlewriter::PageRecord map;
    map.pageType = kw::BASE_PAGE;
    map.templateId = 1;
    map.name = title.Str("\\worldmap\\");
    title.AddPage(map.Bytes());

    titlewriter::PageRecord popup;
    popup.pageType = kw::POPUP_PAGE;
    popup.templateId = 2;
    popup.name = title.Str("\\note\\");
    title.AddPage(popup.Bytes());

    // The stage and the counter on the rooms' template (the counter's panel lies below the
    // stage: a press goes to the first panel that holds it); their records follow the pages in
    // the page data.
    demo::MediaStage stage;
    if (!demo::AddMediaStage(title, dir, {"bedroom", "worldmap"}, palette,
                             static_cast<std::uint8_t>(store.transparentIndex), stage)) {
        std::fprintf(stderr, "cannot write the stage's picture or animation into %s\n", dir.c_str());
        return 1;
    }
    store.templates[0].panels.push_back(stage.definition);
    store.templates[0].panelIds.push_back(stage.definition.panelId);
    // The clicks room, hall and note (templates 4 to 6), reached by a sign on the counter's panel.
    demo::ClicksRoom clicks;
    clicks.entryLeft = 20;
    clicks.entryTop = 240;
    clicks.backRef = bedroomRef;
    if (!demo::AddClicksRoom(title, dir, palette, static_cast<std::uint8_t>(store.transparentIndex), 4, clicks)) {
        std::fprintf(stderr, "cannot write the clicks room's pictures or chime into %s\n", dir.c_str());
        return 1;
    }
    store.templates.insert(store.templates.end(), clicks.templates.begin(), clicks.templates.end());
    // The transitions' menu and pictures; the counter's panel holds the button to them.
    demo::TransitionPages transitions;
    if (!demo::AddTransitions(title, store, bedroomRef, dir, palette, transitions)) {
        std::fprintf(stderr, "cannot write the transitions' pictures into %s\n", dir.c_str());
        return 1;
    }
    // The animations' page and its cinema (templates 70 and 71), the page the menu's last entry
    // leads to; their sound is cut from the tone the build made beside the title.
    demo::AnimPages animations;
    if (!demo::AddAnimPages(title, dir, palette, static_cast<std::uint8_t>(store.transparentIndex), dir + "/animtone.raw",
                            70, transitions.menu, animations) ||
        animations.page != transitions.animations) {
        std::fprintf(stderr, "cannot write the animations' pictures into %s\n", dir.c_str());
        return 1;
    }
    store.templates.insert(store.templates.end(), animations.templates.begin(), animations.templates.end());
    std::vector<titlewriter::ObjectRecord> entries = {clicks.entry};
    entries.insert(entries.end(), transitions.link.begin(), transitions.link.end());
    demo::CounterPanel counter;
    if (!demo::AddCounter(title, store.globals, dir, palette, counter, entries)) {
        std::fprintf(stderr, "cannot write the counter's pictures into %s\n", dir.c_str());
        return 1;
    }
    store.templates[0].panels.push_back(counter.definition);
    store.templates[0].panelIds.push_back(counter.definition.panelId);
    // The world map and the pages over it, reached by a sign on the sprite page.
    demo::PagesPart pages;
    if (!demo::AddPagesPart(title, store, bedroomRef, dir, palette, pages)) {
        std::fprintf(stderr, "cannot write the pages' pictures into %s\n", dir.c_str());
        return 1;
    }
    // The sprite page, its template and the strip along the rooms' bottom edge that opens it.
    demo::SpriteRoom sprites;
    if (!demo::AddSpriteRoom(title, store.globals, dir, palette, 3, pages.sign, sprites)) {
        std::fprintf(stderr, "cannot write the sprites' pictures into %s\n", dir.c_str());
        return 1;
    }
    store.templates[0].panels.push_back(sprites.strip);
    store.templates[0].panelIds.push_back(sprites.strip.panelId);
    store.templates.push_back(sprites.page);
    // The range controls' pages, and the strip above the sprites' that opens them.
    // The screens (Display panels) follow the range controls' two pages; the help page holds
    // the button that opens them.
    bool pictures = true;
    const auto transparent = static_cast<std::uint8_t>(store.transparentIndex);
    const std::uint32_t screensPage = static_cast<std::uint32_t>(title.PageCount()) + 2;
    const std::uint32_t help = demo::AddRangeControls(
        title, store, dir, palette, pictures, {demo::ScreensButton(title, dir, palette, transparent, screensPage, pictures)});
    demo::DisplayScreens screens;
    if (!demo::AddDisplayScreens(title, store, dir, palette, transparent, 80, screens) || screens.screen != screensPage) {
        std::fprintf(stderr, "cannot write the screens' pictures into %s\n", dir.c_str());
        return 1;
    }
    const titlewriter::PanelDefRecord rangeStrip = demo::RangeEntry(title, help, dir, palette, pictures);
    if (!pictures) {
        std::fprintf(stderr, "cannot write the range controls' pictures into %s\n", dir.c_str());
        return 1;
    }
    store.templates[0].panels.push_back(rangeStrip);
    store.templates[0].panelIds.push_back(rangeStrip.panelId);
    titlewriter::TitleContextRecord context;
    if (!demo::MediaTitleContext(argv[3], context)) {
        std::fprintf(stderr, "cannot read the glyph table %s\n", argv[3]);
        return 1;
    }
    // The text page, its note and the tab that opens it, in styles of their own.
    demo::TextPages text;
    if (!demo::AddTextPages(title, store, context, dir, palette, text)) {
        std::fprintf(stderr, "cannot write the name box's pictures into %s\n", dir.c_str());
        return 1;
    }
    // First, so that the tab opens before the narration holds the actions behind it.
    store.templates[0].panels.insert(store.templates[0].panels.begin(), text.opener);
    store.templates[0].panelIds.insert(store.templates[0].panelIds.begin(), text.opener.panelId);
    demo::AddTransitionStyles(context);
    demo::AddClicksStyles(context);
    store.WriteTo(title.Definitions());
    context.WriteTo(title.Definitions());

    if (!title.WriteFile(dir + "/qz32.png")) {
        std::fprintf(stderr, "cannot write %s/qz32.png\n", dir.c_str());
        return 1;
    }
    std::ofstream ini(dir + "/qz32.ini", std::ios::trunc);
    ini << "[Directory]\r\nNetWork=1\r\nData=" << dir << "\r\n";
    if (!ini) {
        std::fprintf(stderr, "cannot write %s/qz32.ini\n", dir.c_str());
        return 1;
    }
    return 0;
}
