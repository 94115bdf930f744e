/*
 * Builds the page transition demo: a menu page with one link per entry of kTransitionEntries, and
 * behind each link a page with a picture and a link back. AddTransitions writes the pictures, adds
 * one template shared by all these pages, then the menu and the picture pages in entry order, and
 * hands back the button that leads in from the rooms. Links hold page references computed from the
 * page count, so the order of the AddPage calls matters. AddTransitionStyles supplies the styles
 * that the pages' texts name by id.
 */
#include "TransitionsDemo.h"

#include <filesystem>
#include <system_error>

#include "DemoHelpers.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace demo {

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

// The menu and the picture pages share this template and panel id; a page's panel record must
// carry the id that the template lists.
constexpr std::uint32_t kTemplateId = 10;
constexpr std::uint32_t kPanelId = 500;
constexpr std::int32_t kLinkIds = 390;  // in the counter's panel, clear of its own objects
constexpr std::int32_t kHeadingChars = 20, kEntryChars = 21;
constexpr int kPictures = 4;
constexpr std::int32_t kNoTransition = 0, kDissolve = 2;

// The button to the menu, 60 x 40: a raised face with an arrow pointing right.
tw::Picture ArrowButton(const std::vector<tw::Rgb>& palette) {
    const std::uint8_t face = Nearest(palette, {192, 192, 192}), light = Nearest(palette, {255, 255, 255});
    const std::uint8_t shade = Nearest(palette, {128, 128, 128}), ink = Nearest(palette, {0, 0, 128});
    tw::Picture p(60, 40, face);
    p.Fill(0, 0, 60, 2, light);
    p.Fill(0, 0, 2, 40, light);
    p.Fill(0, 38, 60, 40, shade);
    p.Fill(58, 0, 60, 40, shade);
    p.Fill(12, 17, 34, 23, ink);
    // The arrow head, one column per step: column 34 covers rows 8 to 31 and column 45 only rows
    // 19 and 20, centred on the shaft's rows 17 to 22.
    for (int i = 0; i < 12; ++i) p.Fill(34 + i, 8 + i, 35 + i, 32 - i, ink);
    return p;
}

// Four scenes, 640 x 400: sky and ground with a sun or a moon, each in its own colours.
tw::Picture Scene(int n, const std::vector<tw::Rgb>& palette) {
    struct Colours {
        tw::Rgb sky, far, ground, disc;
    };
    const Colours scenes[kPictures] = {
        {{96, 160, 255}, {40, 120, 40}, {0, 160, 0}, {255, 255, 0}},     // meadow
        {{255, 160, 64}, {200, 120, 40}, {230, 200, 120}, {255, 64, 0}}, // desert
        {{0, 0, 96}, {0, 64, 128}, {0, 96, 160}, {255, 255, 255}},       // night sea
        {{160, 200, 255}, {255, 255, 255}, {200, 220, 255}, {255, 192, 0}} // snow
    };
    // Only the colours wrap round. The disc and the band below use `n` itself, so callers must
    // keep it from 0 to 3.
    const Colours& c = scenes[n % kPictures];
    tw::Picture p(640, 400, Nearest(palette, c.sky));
    p.Fill(0, 220, 640, 300, Nearest(palette, c.far));
    // Eight blocks 60 wide with gaps of 20 make an uneven skyline; their tops repeat as rows 200,
    // 208, 216.
    for (int x = 0; x < 640; x += 80) p.Fill(x, 200 + (x / 80 % 3) * 8, x + 60, 220, Nearest(palette, c.far));
    p.Fill(0, 300, 640, 400, Nearest(palette, c.ground));
    // The disc has radius 40 and moves right with each scene. Scene 3 has its centre at x = 500
    // and reaches 540; a scene 4 would reach 660, beyond the 640 wide picture.
    const int cx = 140 + 120 * n, cy = 90;
    for (int y = -40; y <= 40; ++y)
        for (int x = -40; x <= 40; ++x)
            if (x * x + y * y <= 1600) p.At(cx + x, cy + y) = Nearest(palette, c.disc);
    // A band of the scene's number, so that two pictures never look alike.
    for (int i = 0; i <= n; ++i) p.Fill(20 + i * 30, 360, 40 + i * 30, 380, Nearest(palette, {0, 0, 0}));
    return p;
}

}  // namespace

bool AddTransitions(tw::TitleWriter& title, tw::TemplateStoreRecord& store, std::uint32_t bedroomRef,
                    const std::string& dir, const std::vector<tw::Rgb>& palette, TransitionPages& out) {
    // Pictures of a page's own panels lie in the page's folder.
    std::error_code error;
    std::filesystem::create_directories(dir + "/scenes", error);
    for (int n = 0; n < kPictures; ++n)
        if (!WriteFile(dir + "/scenes/scene" + std::to_string(n) + ".dib", tw::BmpBytes(Scene(n, palette), palette)))
            return false;

    tw::TemplateRecord menu;
    menu.pageType = kw::BASE_PAGE;
    menu.templateId = kTemplateId;
    tw::PanelDefRecord sheet;
    sheet.panelType = kw::ScrollyPanel;
    sheet.panelId = kPanelId;
    sheet.colour = {255, 255, 255};
    sheet.width = 640;
    // A picture takes the upper 400 rows of the sheet, which leaves 60 below it.
    sheet.height = 460;
    menu.panels.push_back(sheet);
    menu.panelIds = {kPanelId};
    store.templates.push_back(menu);

    // The menu comes first, the picture pages after it, one per entry.
    const auto& entries = kTransitionEntries;
    // Read before the first AddPage call here, so it is the reference the menu page will get.
    const auto menuRef = static_cast<std::uint32_t>(title.PageCount());
    auto pictureRef = [&](std::size_t i) { return menuRef + 1 + static_cast<std::uint32_t>(i); };

    tw::PanelRecord list;
    list.panelId = kPanelId;
    std::int32_t id = 1;
    list.objects.push_back(tw::ParaTextObject(Base(id++, {0, 24, 640, 60}, 1), kTransitionHeadingStyle, "Page transitions", 0));
    // The menu's links point at pages that are added only further down, each with the transition
    // its label names.
    for (std::size_t i = 0; i < entries.size(); ++i)
        AddLink(title, list, id, entries[i].rect, kTransitionEntryStyle, entries[i].label,
                ChangePage(pictureRef(i), entries[i].index));
    AddLink(title, list, id, kBackToBedroomRect, kTransitionEntryStyle, "Back to the bedroom", ChangePage(bedroomRef, kNoTransition));
    // The reference after the last picture page. That page is not added here: the caller must add
    // the animations page as the very next one. With the menu at 10 and 6 entries, the pictures
    // are 11 to 16 and the animations 17.
    const std::uint32_t animationsRef = pictureRef(entries.size());
    AddLink(title, list, id, kToAnimationsRect, kTransitionEntryStyle, "Animations", ChangePage(animationsRef, kDissolve));
    tw::PageRecord menuPage;
    menuPage.pageType = kw::BASE_PAGE;
    menuPage.templateId = kTemplateId;
    menuPage.name = title.Str("\\menu\\");
    menuPage.AddPanel(kw::ScrollyPanel, list);
    title.AddPage(menuPage.Bytes());

    // One page per entry, in the order pictureRef assumes. The four scenes repeat, so entry 5
    // shows scene1. The link back uses the entry's own transition again, so it can be watched in
    // both directions.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        tw::PanelRecord picture;
        picture.panelId = kPanelId;
        std::int32_t pid = 1;
        picture.objects.push_back(tw::BitmapObject(Base(pid++, {0, 0, 640, 400}, 1),
                                                   title.Str("scene" + std::to_string(i % kPictures))));
        AddLink(title, picture, pid, kBackToMenuRect, kTransitionEntryStyle, std::string(entries[i].label) + ": back to the menu",
                ChangePage(menuRef, entries[i].index));
        tw::PageRecord page;
        page.pageType = kw::BASE_PAGE;
        page.templateId = kTemplateId;
        page.name = title.Str("\\scenes\\");
        page.AddPanel(kw::ScrollyPanel, picture);
        title.AddPage(page.Bytes());
    }

    // The rooms lead to the menu from an arrow button of the counter's panel.
    if (!WriteFile(dir + "/tomenu.dib", tw::BmpBytes(ArrowButton(palette), palette))) return false;
    // `out` is filled only here, after the last step that can fail. The caller places the link's
    // objects in the counter's panel and uses `animations` to check or link the page it adds next.
    out.link = Sign(title, kLinkIds, kToMenuInPanel, "tomenu", ChangePage(menuRef, kDissolve));
    out.menu = menuRef;
    out.animations = animationsRef;
    return true;
}

// Appends to the style table that other parts of the title also fill, so the ids must differ from
// theirs; the text demo uses 101 to 104 for characters and 201 to 208 for paragraphs.
void AddTransitionStyles(tw::TitleContextRecord& context) {
    tw::CharStyleRecord heading;
    heading.id = kHeadingChars;
    heading.face = "Sans24";
    heading.normalText = {0, 0, 128};
    tw::CharStyleRecord entry;
    entry.id = kEntryChars;
    entry.face = "Sans16";
    entry.normalText = {0, 0, 0};
    context.styles.charStyles.insert(context.styles.charStyles.end(), {heading, entry});
    tw::ParaStyleRecord h, e;
    h.id = kTransitionHeadingStyle;
    h.charStyle = kHeadingChars;
    h.alignment = 'C';
    // The entry style sets no alignment and keeps the record's default, while the heading is
    // centred.
    e.id = kTransitionEntryStyle;
    e.charStyle = kEntryChars;
    context.styles.paraStyles.insert(context.styles.paraStyles.end(), {h, e});
}

}  // namespace demo
