#include "PagesDemo.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "DemoHelpers.h"
#include "MediaDemo.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace demo {
namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

constexpr std::uint32_t kMapTemplate = 60, kFrameTemplate = 61, kNoteTemplate = 62, kPlacesTemplate = 63;
// The map takes the place of the rooms' stage: a page change that replaces a panel closes the
// pages open over the page, among them the sprite page with the sign.
constexpr std::uint32_t kMapPanelId = kStagePanelId;
constexpr std::uint32_t kFramePanelId = 601, kNotePanelId = 602, kViewPanelId = 603;
constexpr std::int32_t kSignIds = 610;  // in the sprite page's panel, clear of its own objects
constexpr int kMapWidth = 640, kMapHeight = 460;
constexpr std::array<std::int16_t, 4> kBackSign = {8, 8, 72, 48};
constexpr std::array<std::int16_t, 4> kMapSign = {560, 8, 624, 48};  // on the sprite page
// Page words of a page's template: the note is persistent, so that the viewer opened after
// it takes the map's page as its parent.
constexpr std::size_t kPersistentWord = 2;

// The palette without the title's see-through index, which no drawn colour may take.
struct Colours {
    const std::vector<tw::Rgb>& palette;
    std::uint8_t clear;
    std::uint8_t operator()(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return Nearest(palette, {r, g, b}, clear);
    }
};

// The world map at `scale` pixels per map pixel: seas by latitude, five land masses, ice at the
// poles and a grid every 80 map pixels.
tw::Picture DrawMap(const Colours& c, int scale) {
    tw::Picture p(kMapWidth * scale, kMapHeight * scale);
    const std::uint8_t deep = c(0, 51, 153), sea = c(0, 102, 204), shore = c(102, 204, 255);
    const std::uint8_t grass = c(51, 153, 51), hills = c(153, 153, 51), ice = c(243, 243, 243), grid = c(0, 0, 102);
    struct Land {
        double x, y, rx, ry;
    };
    constexpr Land lands[] = {{150, 140, 95, 70}, {210, 320, 55, 90}, {390, 130, 80, 55}, {430, 290, 70, 80},
                              {560, 360, 45, 30}};
    for (int y = 0; y < p.height; ++y) {
        const double my = static_cast<double>(y) / scale;
        for (int x = 0; x < p.width; ++x) {
            const double mx = static_cast<double>(x) / scale;
            std::uint8_t colour = my < 60 || my > 400 ? deep : sea;
            for (const Land& l : lands) {
                const double dx = (mx - l.x) / l.rx, dy = (my - l.y) / l.ry;
                const double d = dx * dx + dy * dy + 0.15 * std::sin(mx / 9.0) * std::cos(my / 7.0);
                if (d < 1.08 && colour != grass && colour != hills) colour = shore;
                if (d < 1.0) colour = d < 0.35 ? hills : grass;
            }
            if (my < 25 || my > 440) colour = ice;
            if (static_cast<int>(mx) % 80 == 0 || static_cast<int>(my) % 80 == 0) colour = grid;
            p.At(x, y) = colour;
        }
    }
    return p;
}

// A wooden window frame with four panes of the see-through colour.
tw::Picture DrawFrame(const Colours& c) {
    tw::Picture p(kFrameWidth, kFrameHeight, c(139, 90, 43));
    p.Fill(12, 12, 96, 71, c.clear);
    p.Fill(104, 12, 188, 71, c.clear);
    p.Fill(12, 79, 96, 138, c.clear);
    p.Fill(104, 79, 188, 138, c.clear);
    p.Fill(0, 0, kFrameWidth, 2, c(204, 153, 102));
    p.Fill(0, 0, 2, kFrameHeight, c(204, 153, 102));
    return p;
}

// A ruled note with a margin and two lines of "writing".
tw::Picture DrawNote(const Colours& c) {
    tw::Picture p(kNoteWidth, kNoteHeight, c(255, 255, 204));
    for (int y = 14; y < kNoteHeight; y += 14) p.Fill(0, y, kNoteWidth, y + 1, c(153, 204, 255));
    p.Fill(24, 0, 25, kNoteHeight, c(255, 0, 0));
    p.Fill(36, 24, 150, 28, c(0, 0, 102));
    p.Fill(36, 52, 120, 56, c(0, 0, 102));
    return p;
}

// A sign of 64 x 40: a raised face with an arrow pointing left (back) or a small globe (to the
// map).
tw::Picture DrawSign(const Colours& c, bool back) {
    tw::Picture p(64, 40, c(255, 255, 160));
    p.Fill(0, 0, 64, 2, c(255, 255, 255));
    p.Fill(0, 0, 2, 40, c(255, 255, 255));
    p.Fill(0, 38, 64, 40, c(128, 96, 0));
    p.Fill(62, 0, 64, 40, c(128, 96, 0));
    if (back) {
        p.Fill(28, 17, 52, 23, c(0, 0, 128));
        for (int i = 0; i < 14; ++i) p.Fill(14 + i, 20 - i, 15 + i, 21 + i, c(0, 0, 128));
        return p;
    }
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 30; ++x) {
            const double dx = x - 14.5, dy = y - 14.5;
            if (dx * dx + dy * dy > 14.5 * 14.5) continue;
            const bool land = std::sin(x / 4.0) + std::cos(y / 3.0) > 0.6;
            p.At(17 + x, 5 + y) = land ? c(51, 153, 51) : c(0, 102, 204);
        }
    return p;
}

tw::PanelDefRecord PanelDef(std::int16_t type, std::uint32_t id, int w, int h) {
    tw::PanelDefRecord d;
    d.panelType = type;
    d.panelId = id;
    d.width = static_cast<std::int16_t>(w);
    d.height = static_cast<std::int16_t>(h);
    d.colour = {0, 102, 204};
    return d;
}

tw::TemplateRecord Template(std::uint32_t id, std::int16_t pageType, std::int16_t panelType, std::uint32_t panelId,
                            int w, int h) {
    tw::TemplateRecord t;
    t.templateId = id;
    t.pageType = pageType;
    t.width = static_cast<std::int16_t>(w);
    t.height = static_cast<std::int16_t>(h);
    t.panels = {PanelDef(panelType, panelId, w, h)};
    t.panelIds = {panelId};
    return t;
}

// A page of the part: its one panel, with a picture of the page's folder under `objects`.
tw::PageRecord Page(tw::TitleWriter& title, std::uint32_t templateId, std::int16_t pageType, std::int16_t panelType,
                    std::uint32_t panelId, const std::string& picture, std::vector<tw::ObjectRecord> objects = {},
                    std::vector<tw::BindingRecord> bindings = {}) {
    tw::PanelRecord panel;
    panel.panelId = panelId;
    panel.objects.push_back(tw::BitmapObject(Base(1, {0, 0, 0, 0}, 0), title.Str(picture)));
    panel.objects.insert(panel.objects.end(), objects.begin(), objects.end());
    panel.bindings = std::move(bindings);
    tw::PageRecord page;
    page.pageType = pageType;
    page.templateId = templateId;
    page.name = title.Str("\\pages\\");
    page.AddPanel(panelType, panel);
    return page;
}

}  // namespace

bool AddPagesPart(tw::TitleWriter& title, tw::TemplateStoreRecord& store, std::uint32_t bedroomRef,
                  const std::string& dir, const std::vector<tw::Rgb>& palette, PagesPart& out) {
    const Colours colours{palette, static_cast<std::uint8_t>(store.transparentIndex)};
    const std::string folder = dir + "/pages";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    std::filesystem::create_directories(dir + "/sprites", error);
    // The map in both kinds of 8-bit bitmap, the frame in PNG.
    if (!WriteFile(folder + "/map.dib", tw::BmpBytes(DrawMap(colours, 1), palette)) ||
        !WriteFile(folder + "/mapbig.dib", tw::BmpBytes(DrawMap(colours, kViewerScale), palette, true)) ||
        !WriteFile(folder + "/frame.png", tw::PngBytes(DrawFrame(colours), palette)) ||
        !WriteFile(folder + "/note.dib", tw::BmpBytes(DrawNote(colours), palette, true)) ||
        !WriteFile(folder + "/back.dib", tw::BmpBytes(DrawSign(colours, true), palette)) ||
        !WriteFile(dir + "/sprites/tomap.dib", tw::BmpBytes(DrawSign(colours, false), palette)))
        return false;

    store.templates.push_back(Template(kMapTemplate, kw::BASE_PAGE, kw::ScrollyPanel, kMapPanelId, kMapWidth, kMapHeight));
    tw::TemplateRecord frame =
        Template(kFrameTemplate, kw::CHILD_PAGE, kw::TransparentPanel, kFramePanelId, kFrameWidth, kFrameHeight);
    frame.position = {{kFrameLeft, kFrameTop}};
    store.templates.push_back(frame);
    tw::TemplateRecord note = Template(kNoteTemplate, kw::POPUP_PAGE, kw::ScrollyPanel, kNotePanelId, kNoteWidth, kNoteHeight);
    note.value4 = kNoteCaption;
    note.flagWord = kNoteShadow;
    note.rect = {{kNoteArea[0], kNoteArea[1], kNoteArea[2], kNoteArea[3]}};
    note.pageWords[kPersistentWord] = 1;
    store.templates.push_back(note);
    tw::TemplateRecord places =
        Template(kPlacesTemplate, kw::PLACES_PAGE, kw::ScrollyPanel, kViewPanelId, kViewerWidth, kViewerHeight);
    places.position = {{kViewerLeft, kViewerTop}};
    store.templates.push_back(places);

    // The pages over the map, in the order the map opens them: the viewer last, as the top page
    // that a press drags.
    const std::uint32_t frameRef =
        title.AddPage(Page(title, kFrameTemplate, kw::CHILD_PAGE, kw::TransparentPanel, kFramePanelId, "frame").Bytes());
    const std::uint32_t noteRef =
        title.AddPage(Page(title, kNoteTemplate, kw::POPUP_PAGE, kw::ScrollyPanel, kNotePanelId, "note").Bytes());
    const std::uint32_t placesRef =
        title.AddPage(Page(title, kPlacesTemplate, kw::PLACES_PAGE, kw::ScrollyPanel, kViewPanelId, "mapbig").Bytes());
    std::vector<tw::ActionRecord> opens;
    for (const std::uint32_t ref : {frameRef, noteRef, placesRef})
        opens.push_back(tw::OpenPageAction(kw::OPENPAGE, static_cast<std::int32_t>(ref)));
    out.map = title.AddPage(Page(title, kMapTemplate, kw::BASE_PAGE, kw::ScrollyPanel, kMapPanelId, "map",
                                 Sign(title, 2, kBackSign, "back", ChangePage(bedroomRef, 0)),
                                 {tw::BindingRecord{kw::on_open, opens, {}}})
                                .Bytes());
    out.sign = Sign(title, kSignIds, kMapSign, "tomap", ChangePage(out.map, 0));
    return true;
}

}  // namespace demo
