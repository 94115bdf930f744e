/*
 * Builds a help page with a scrolling text, a map page with a locator, and the strip whose button
 * opens the help page. AddRangeControls has to run first: it appends both templates and both page
 * records, draws the pictures and returns the help page's number, which RangeEntry then needs for
 * its button. All colours go through Painter to palette indices. The records name pictures without
 * folder or extension, so each name must agree with a path given to the write calls. A failed
 * write clears `ok` but stops nothing, and both functions carry on to their return value.
 */
#include "RangeDemo.h"

#include "DemoHelpers.h"

#include <array>
#include <filesystem>

#include "tools/titlewriter/ControlActions.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace demo {

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

// Template ids in the store handed in, clear of the 60 to 63 that the pages part uses; its own
// kMapTemplate is a separate constant in another unnamed namespace.
constexpr std::uint32_t kHelpTemplate = 20;
constexpr std::uint32_t kMapTemplate = 21;
constexpr std::int32_t kHelpPanel = 1;
// The same value as kHelpPanel does no harm, since the two panels belong to different templates
// and pages.
constexpr std::int32_t kOverviewPanel = 1;
constexpr std::int32_t kEntryPanel = 500;
constexpr int kLine = 17;  // the help text's line height

// The palette index nearest to a colour.
class Painter {
public:
    // Only a reference is kept, so the palette has to outlive the painter.
    explicit Painter(const std::vector<tw::Rgb>& palette) : m_Palette(palette) {}
    // The channels are cut to eight bits, so callers must stay within 0 to 255.
    std::uint8_t operator()(int r, int g, int b) const {
        return Nearest(m_Palette, {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b)});
    }

private:
    const std::vector<tw::Rgb>& m_Palette;
};

// Makes the picture's folder first, as the page folders may not exist yet. The error code only
// keeps create_directories from throwing; the result is that of WriteFile alone.
bool WritePicture(const std::filesystem::path& path, const tw::Picture& picture, const std::vector<tw::Rgb>& palette) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return WriteFile(path.string(), tw::BmpBytes(picture, palette));
}

// A page of help text: a heading band, then lines of 17 pixels with words of varying length.
tw::Picture HelpPage(const Painter& c, int height, int seed, std::array<int, 3> heading) {
    tw::Picture p(320, height, c(255, 255, 240));
    p.Fill(0, 0, 320, 34, c(heading[0], heading[1], heading[2]));
    p.Fill(12, 10, 200, 24, c(255, 255, 255));
    const std::uint8_t ink = c(40, 40, 60);
    // The seed fixes the whole layout, so every run draws the same page, and two seeds give two
    // different texts.
    unsigned state = static_cast<unsigned>(seed);
    // The text starts 4 pixels below the 34 pixel band, and only whole lines are drawn: a height
    // of 560 gives 30 line places, the last at 531, and 420 gives 22.
    for (int top = 34 + 4; top + kLine <= height; top += kLine) {
        const int line = (top - 38) / kLine;
        if (line % 7 == 6) continue;  // a paragraph break
        int x = 12;
        while (x < 300) {
            // A linear congruential step that relies on unsigned wrap-around. The higher bits are
            // used for the word, giving widths from 10 to 49.
            state = state * 1103515245u + 12345u;
            const int word = 10 + static_cast<int>((state >> 16) % 40);
            // A word that would pass 308 ends the line, which keeps the marks at 312 to 318 clear
            // of text.
            if (x + word > 308) break;
            p.Fill(x, top + 5, x + word, top + 11, ink);
            x += word + 6;
        }
    }
    // Line numbers down the margin show where the text stands.
    for (int top = 38; top + kLine <= height; top += kLine * 5) p.Fill(312, top + 3, 318, top + 13, c(200, 60, 60));
    return p;
}

tw::Picture Arrow(const Painter& c, bool down, bool pressed) {
    tw::Picture p(16, 16, pressed ? c(120, 120, 160) : c(200, 200, 220));
    p.Fill(0, 0, 16, 1, c(255, 255, 255));
    p.Fill(0, 15, 16, 16, c(80, 80, 100));
    const std::uint8_t ink = pressed ? c(255, 255, 255) : c(30, 30, 80);
    for (int row = 0; row < 6; ++row) {
        // Row 0 is the tip, two pixels wide, and row 5 the base, twelve wide. Pointing down, the
        // tip lies at y 10 and the base at y 5; pointing up, the tip is at 5 and the base at 10.
        const int y = down ? 10 - row : 5 + row;
        p.Fill(7 - row, y, 9 + row, y + 1, ink);
    }
    return p;
}

tw::Picture Thumb(const Painter& c, bool dragged) {
    tw::Picture p(16, 24, dragged ? c(60, 100, 200) : c(90, 130, 220));
    p.Fill(0, 0, 16, 1, c(255, 255, 255));
    p.Fill(0, 23, 16, 24, c(20, 40, 100));
    for (int y = 8; y <= 14; y += 3) p.Fill(4, y, 12, y + 1, c(230, 230, 255));
    return p;
}

tw::Picture Track(const Painter& c, bool pressed) {
    tw::Picture p(16, 8, pressed ? c(150, 150, 180) : c(225, 225, 235));
    p.Fill(7, 0, 9, 4, pressed ? c(110, 110, 140) : c(190, 190, 210));
    return p;
}

// The pressed face swaps the light and dark edges so that it looks sunken. The width is fixed at
// 80, which the button rectangles match; `height` must match theirs too, 40 on the help page and
// 20 in the entry strip.
tw::Picture ButtonFace(const Painter& c, std::array<int, 3> face, bool pressed, int height = 40) {
    tw::Picture p(80, height, c(face[0], face[1], face[2]));
    const std::uint8_t light = c(255, 255, 255), shade = c(60, 60, 60);
    p.Fill(0, 0, 80, 2, pressed ? shade : light);
    p.Fill(0, 0, 2, height, pressed ? shade : light);
    p.Fill(0, height - 2, 80, height, pressed ? light : shade);
    p.Fill(78, 0, 80, height, pressed ? light : shade);
    return p;
}

// A "?" for the help button, a small globe for the map button.
void QuestionMark(tw::Picture& p, std::uint8_t ink) {
    p.Fill(35, 3, 45, 5, ink);
    p.Fill(43, 3, 45, 10, ink);
    p.Fill(39, 9, 45, 11, ink);
    p.Fill(39, 9, 41, 13, ink);
    p.Fill(39, 15, 41, 17, ink);
}

// A disc of radius 14 (196 is 14 squared) about the centre of an 80 x 40 face. The remainder keeps
// the sign of its left operand, so negative sums all count as land: on the middle row dx -5 is
// land, 5 is sea, and 9 is land again.
void Globe(tw::Picture& p, std::uint8_t sea, std::uint8_t land) {
    for (int y = 6; y < 34; ++y)
        for (int x = 26; x < 54; ++x) {
            const int dx = x - 40, dy = y - 20;
            if (dx * dx + dy * dy < 196) p.At(x, y) = (dx + dy / 2) % 9 < 4 && dx > -8 ? land : sea;
        }
}

// Two pages, the front one with lines, for the second-page button.
void Pages(tw::Picture& p, std::uint8_t paper, std::uint8_t ink) {
    // Each sheet is an ink rectangle with paper one pixel inside it, which leaves an outline. The
    // back sheet goes first because the front one overlaps it.
    p.Fill(30, 6, 52, 32, ink);
    p.Fill(31, 7, 51, 31, paper);
    p.Fill(26, 10, 48, 36, ink);
    p.Fill(27, 11, 47, 35, paper);
    for (int y = 15; y < 33; y += 4) p.Fill(30, y, 44, y + 1, ink);
}

// The map: sea, islands and a grid, 1200 x 840; the overview is the same at one seventh and a half.
std::uint8_t MapAt(const Painter& c, double x, double y) {
    struct Island {
        double x, y, r;
    } islands[] = {{260, 220, 150}, {700, 180, 120}, {980, 420, 160}, {420, 600, 170}, {850, 720, 90}};
    for (const Island& i : islands) {
        const double dx = x - i.x, dy = y - i.y;
        const double d = (dx * dx + dy * dy) / (i.r * i.r);
        if (d < 0.3) return c(150, 140, 60);
        if (d < 1.0) return c(60, 160, 70);
        if (d < 1.15) return c(230, 220, 150);
    }
    // Tested after the islands, so the grid shows on the sea only, as lines two map pixels wide.
    if (static_cast<int>(x) % 150 < 2 || static_cast<int>(y) % 150 < 2) return c(20, 60, 140);
    return y < 100 || y > 760 ? c(20, 80, 170) : c(40, 110, 200);
}

// Takes one sample for each pixel, without averaging. At scale 7.5 the grid survives because 150 /
// 7.5 is exactly 20, so every 20th column and row of the overview falls on a line; another scale
// could miss some of them.
tw::Picture Map(const Painter& c, int width, int height, double scale) {
    tw::Picture p(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.At(x, y) = MapAt(c, x * scale, y * scale);
    return p;
}

tw::ObjectBaseRecord BaseWithCursor(tw::TitleWriter& title, std::int32_t id, std::array<std::int16_t, 4> rect,
                          const char* cursor) {
    tw::ObjectBaseRecord base;
    base.id = id;
    base.rect = rect;
    base.cursor = title.Str(cursor);
    return base;
}

// `picture` is a stem: "map" makes the button use mapup and mapdown, so both files must be
// written.
tw::ObjectRecord OpenButton(tw::TitleWriter& title, std::int32_t id, std::array<std::int16_t, 4> rect,
                            const std::string& picture, std::uint32_t page) {
    tw::ButtonRecord button;
    button.base = BaseWithCursor(title, id, rect, "Hand");
    button.base.bindings = {tw::BindingRecord{kw::on_click, {tw::OpenPageAction(kw::OPENPAGE, static_cast<std::int32_t>(page))}, {}}};
    button.up = title.Str(picture + "up");
    button.down = title.Str(picture + "down");
    return button.Object();
}

// A button that shows the help text's second page: SendMessageInt 1 to the text on `page`.
tw::ObjectRecord SecondPageButton(tw::TitleWriter& title, std::int32_t id, std::array<std::int16_t, 4> rect,
                                  std::uint32_t page) {
    tw::ButtonRecord button;
    button.base = BaseWithCursor(title, id, rect, "Hand");
    // The message finds the text by page, panel and object id together, so it depends on the text
    // staying in kHelpPanel under kHelpTextId.
    button.base.bindings = {tw::BindingRecord{
        kw::on_click, {tw::SendMessageIntAction(kw::SendMessageInt, static_cast<std::int32_t>(page), kHelpPanel, kHelpTextId, 1)}, {}}};
    button.up = title.Str("pageup");
    button.down = title.Str("pagedown");
    return button.Object();
}

// Positions and sizes are narrowed to 16 bits, so they must not exceed 32767.
tw::PanelDefRecord PanelDef(std::int32_t id, int x, int y, int w, int h, std::array<std::uint8_t, 3> colour) {
    tw::PanelDefRecord d;
    d.panelType = kw::ScrollyPanel;
    d.panelId = static_cast<std::uint32_t>(id);
    d.x = static_cast<std::int16_t>(x);
    d.y = static_cast<std::int16_t>(y);
    d.width = static_cast<std::int16_t>(w);
    d.height = static_cast<std::int16_t>(h);
    d.colour = colour;
    return d;
}

// A child page of 640 x 320 below the first page's backdrop.
tw::TemplateRecord ChildTemplate(std::uint32_t id, std::vector<tw::PanelDefRecord> panels) {
    tw::TemplateRecord t;
    t.templateId = id;
    t.pageType = kw::CHILD_PAGE;
    t.width = 640;
    t.height = 320;
    t.position = {{0, 140}};
    // The ids are read before the panels are moved away; after the move the vector could no longer
    // be relied on.
    for (const tw::PanelDefRecord& p : panels) t.panelIds.push_back(p.panelId);
    t.panels = std::move(panels);
    return t;
}

}  // namespace

std::uint32_t AddRangeControls(tw::TitleWriter& title, tw::TemplateStoreRecord& store, const std::string& dir,
                               const std::vector<tw::Rgb>& palette, bool& ok, const std::vector<tw::ObjectRecord>& signs) {
    const Painter c(palette);
    // The picture is written before `ok` is looked at, so one failure does not skip the rest. `ok`
    // is never set to true here, so the caller has to start it as true.
    auto write = [&](const std::string& relative, const tw::Picture& picture) {
        ok = WritePicture(std::filesystem::path(dir) / relative, picture, palette) && ok;
    };

    // The help page: the text, its bar, the second-page button and the map button.
    store.templates.push_back(ChildTemplate(kHelpTemplate, {PanelDef(kHelpPanel, 0, 0, 640, 320, {230, 230, 240})}));
    // The map page follows the help page in the page data.
    const auto helpPage = static_cast<std::uint32_t>(title.PageCount());
    // The help page's button needs the map page's number before that page is added. With 5 pages
    // present the help page becomes 5 and the map page 6, so nothing else may be added between the
    // two AddPage calls below.
    const std::uint32_t mapPage = helpPage + 1;

    tw::TechHelpRecord help;
    help.range.id = kHelpTextId;
    // The area is 320 wide, as the help pictures are, and 280 high, so 280 pixels of the first
    // page and 140 of the second lie outside it at first.
    help.range.rect = {40, 20, 360, 300};
    help.range.cursor = title.Str("Arrow");
    help.pages = {title.Str("help1"), title.Str("help2")};
    help.scrollBarId = kHelpBarId;
    tw::ScrollBarRecord bar;
    bar.range.id = kHelpBarId;
    // Spans the same rows as the text and is 16 wide, the width of the arrow, thumb and track
    // pictures.
    bar.range.rect = {362, 20, 378, 300};
    bar.range.cursor = title.Str("Hand");
    // The four parts at rest come first, then their pressed or dragged forms in the same order.
    bar.parts = {title.Str("up"), title.Str("down"), title.Str("thumb"), title.Str("track"),
                 title.Str("uppress"), title.Str("downpress"), title.Str("thumbdrag"), title.Str("trackpress")};
    bar.firstTiming = 300;
    bar.secondTiming = 100;
    bar.lineStep = 1;
    bar.accelerationLimit = 4;
    bar.pageStep = 1;
    tw::PanelRecord helpPanel;
    helpPanel.panelId = kHelpPanel;
    helpPanel.objects = {bar.Object(), help.Object(), SecondPageButton(title, 51, {440, 180, 520, 220}, helpPage),
                         OpenButton(title, 50, {440, 240, 520, 280}, "map", mapPage)};
    // The caller's signs share this panel with the text, the bar and buttons 50 and 51, and their
    // pictures belong in the rangehelp folder.
    helpPanel.objects.insert(helpPanel.objects.end(), signs.begin(), signs.end());
    tw::PageRecord helpRecord;
    helpRecord.pageType = kw::CHILD_PAGE;
    helpRecord.templateId = kHelpTemplate;
    helpRecord.name = title.Str("\\rangehelp\\");
    helpRecord.AddPanel(kw::ScrollyPanel, helpPanel);
    title.AddPage(helpRecord.Bytes());

    // The map page: the view first, so that it has its content when the locator looks for it.
    // It opens from the help page, over it, and its two panels cover it.
    tw::TemplateRecord mapTemplate = ChildTemplate(kMapTemplate, {PanelDef(kMapViewPanel, 0, 0, 440, 320, {0, 0, 0}),
                                                                  PanelDef(kOverviewPanel, 440, 0, 200, 320, {230, 230, 240})});
    // Replaces the offset of 140 that ChildTemplate sets for the help page.
    mapTemplate.position = {{0, 0}};
    store.templates.push_back(mapTemplate);
    tw::PanelRecord view;
    view.panelId = kMapViewPanel;
    // The picture is far larger than its 440 x 320 panel, which leaves the locator something to
    // move over.
    view.objects = {tw::BitmapObject(BaseWithCursor(title, 1, {0, 0, 1200, 840}, "Arrow"), title.Str("world"))};
    tw::LocatorRecord locator;
    // The rectangle is 160 x 112, the exact size of the overview picture, and 7.5 times that is
    // the 1200 x 840 of the world picture. The three sizes have to change together.
    locator.base = BaseWithCursor(title, kLocatorId, {20, 20, 180, 132}, "Hand");
    locator.picture = title.Str("overview");
    locator.panelId = kMapViewPanel;
    tw::PanelRecord overview;
    overview.panelId = kOverviewPanel;
    overview.objects = {locator.Object()};
    tw::PageRecord mapRecord;
    mapRecord.pageType = kw::CHILD_PAGE;
    mapRecord.templateId = kMapTemplate;
    mapRecord.name = title.Str("\\rangemap\\");
    mapRecord.AddPanel(kw::ScrollyPanel, view);
    mapRecord.AddPanel(kw::ScrollyPanel, overview);
    title.AddPage(mapRecord.Bytes());

    write("rangehelp/help1.dib", HelpPage(c, 560, 7, {40, 90, 170}));
    write("rangehelp/help2.dib", HelpPage(c, 420, 11, {170, 60, 40}));
    write("rangehelp/up.dib", Arrow(c, false, false));
    write("rangehelp/down.dib", Arrow(c, true, false));
    write("rangehelp/uppress.dib", Arrow(c, false, true));
    write("rangehelp/downpress.dib", Arrow(c, true, true));
    write("rangehelp/thumb.dib", Thumb(c, false));
    write("rangehelp/thumbdrag.dib", Thumb(c, true));
    write("rangehelp/track.dib", Track(c, false));
    write("rangehelp/trackpress.dib", Track(c, true));
    // Both states carry the same globe at the same place; only the face and its edges differ.
    tw::Picture mapUp = ButtonFace(c, {230, 230, 200}, false), mapDown = ButtonFace(c, {200, 200, 170}, true);
    Globe(mapUp, c(40, 110, 200), c(60, 160, 70));
    Globe(mapDown, c(40, 110, 200), c(60, 160, 70));
    tw::Picture pageUp = ButtonFace(c, {230, 230, 200}, false), pageDown = ButtonFace(c, {200, 200, 170}, true);
    Pages(pageUp, c(255, 255, 240), c(40, 40, 60));
    Pages(pageDown, c(255, 255, 240), c(40, 40, 60));
    write("rangehelp/pageup.dib", pageUp);
    write("rangehelp/pagedown.dib", pageDown);
    write("rangehelp/mapup.dib", mapUp);
    write("rangehelp/mapdown.dib", mapDown);
    write("rangemap/world.dib", Map(c, 1200, 840, 1.0));
    write("rangemap/overview.dib", Map(c, 160, 112, 7.5));

    return helpPage;
}

// Adds the strip's data as a bare panel record, not as a page with a template, and ties it to the
// returned definition through pageData. The caller has to place that definition in a template.
tw::PanelDefRecord RangeEntry(tw::TitleWriter& title, std::uint32_t helpPage, const std::string& dir,
                              const std::vector<tw::Rgb>& palette, bool& ok) {
    const Painter c(palette);
    // At 20 high the faces fill the strip, and the question mark, which ends at row 17, still fits
    // above the bottom edge.
    tw::Picture up = ButtonFace(c, {250, 220, 120}, false, 20), down = ButtonFace(c, {220, 190, 90}, true, 20);
    QuestionMark(up, c(40, 40, 120));
    QuestionMark(down, c(40, 40, 120));
    // These go into `dir` itself and not into rangehelp, since the strip does not belong to the
    // help page.
    ok = WritePicture(std::filesystem::path(dir) / "helpup.dib", up, palette) && ok;
    ok = WritePicture(std::filesystem::path(dir) / "helpdown.dib", down, palette) && ok;
    tw::PanelRecord strip;
    strip.panelId = kEntryPanel;
    strip.objects = {OpenButton(title, 61, {480, 0, 560, 20}, "help", helpPage)};
    tw::PanelDefRecord definition = PanelDef(kEntryPanel, 0, 416, 640, 20, {0, 0, 128});
    definition.pageData = title.AddPage(tw::PanelDataRecord(kw::ScrollyPanel, strip));
    return definition;
}

}  // namespace demo
