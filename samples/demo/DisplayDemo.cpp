/*
 * Draws the pictures of a wall screen, a small card popup and a flying kite, and adds the three
 * pages, their templates and the button that opens the first. ScreensButton and AddDisplayScreens
 * each turn the palette into the same set of named colours, so the pictures share one look and one
 * transparent index. AddDisplayScreens writes its pictures first, then pushes the templates, takes
 * the page numbers from the current page count and appends the pages in that order. The button can
 * be made before its page exists: the caller predicts the number and compares it with out.screen.
 */
#include "DisplayDemo.h"

#include <filesystem>

#include "DemoHelpers.h"
#include "TransitionsDemo.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace demo {

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

constexpr std::int32_t kRunningState = 0x1 | 0x2 | 0x10 | 0x40;  // Enabled, Active, Visible, Forward
constexpr std::int32_t kSpriteTransparent = 0x1, kSpriteInteractive = 0x80;
constexpr std::uint32_t kAutoPlay = 0x20;

// The right and bottom edges lie outside the rectangle, so a plain difference gives the size:
// kScreensPageRect is 634 by 314. The cast is there because the subtraction is done in int.
std::int16_t Width(const std::array<std::int16_t, 4>& r) { return static_cast<std::int16_t>(r[2] - r[0]); }
std::int16_t Height(const std::array<std::int16_t, 4>& r) { return static_cast<std::int16_t>(r[3] - r[1]); }

// MakeColours fills this by position, so the order here and in its list must change together. The
// members share one type, so a swapped pair would still compile and show only as wrong colours.
// `clear` is the transparent index itself, not a match for some colour.
struct Colours {
    std::uint8_t clear, wall, skirting, frame, sill, face, light, shade, ink, bulb, lit, ray, card, cardEdge, kite,
        kiteDark, string, bow;
};

Colours MakeColours(const std::vector<tw::Rgb>& palette, std::uint8_t clear) {
    // Avoiding `clear` keeps painted parts opaque: otherwise a colour whose nearest entry is the
    // transparent one would punch a hole in the picture.
    const auto c = [&](tw::Rgb rgb) { return Nearest(palette, rgb, clear); };
    return Colours{clear,
                   c({236, 222, 196}),
                   c({150, 110, 80}),
                   c({120, 80, 50}),
                   c({200, 170, 130}),
                   c({230, 230, 200}),
                   c({255, 255, 255}),
                   c({60, 60, 60}),
                   c({40, 40, 60}),
                   c({170, 170, 170}),
                   c({255, 230, 60}),
                   c({255, 160, 0}),
                   c({255, 250, 190}),
                   c({200, 150, 40}),
                   c({220, 40, 40}),
                   c({130, 20, 20}),
                   c({60, 60, 60}),
                   c({40, 90, 200})};
}

// The screen's backdrop: a wall with a skirting board, and a framed window whose panes are the
// transparent colour (the hole the help page shows through).
tw::Picture Wall(const Colours& c) {
    // The picture is as large as the page, so the hole's coordinates, which are the screen's own,
    // serve for drawing unchanged.
    const int w = Width(kScreensPageRect), h = Height(kScreensPageRect);
    tw::Picture p(w, h, c.wall);
    p.Fill(0, h - 30, w, h, c.skirting);
    const auto& r = kScreensHoleRect;
    // Later fills cover earlier ones: the frame goes down as a solid block, 8 pixels larger than
    // the hole on each side, the clear fill cuts the panes out of it, and the mullion is laid back
    // over them. The hole's middle is column (40 + 250) / 2 = 145, so the mullion takes columns
    // 142 to 147.
    p.Fill(r[0] - 8, r[1] - 8, r[2] + 8, r[3] + 8, c.frame);
    p.Fill(r[0], r[1], r[2], r[3], c.clear);
    p.Fill((r[0] + r[2]) / 2 - 3, r[1], (r[0] + r[2]) / 2 + 3, r[3], c.frame);  // the mullion
    p.Fill(r[0] - 14, r[3] + 8, r[2] + 14, r[3] + 16, c.sill);
    return p;
}

// A desk lamp, dark or lit (60 x 70).
tw::Picture Lamp(const Colours& c, bool lit) {
    tw::Picture p(60, 70, c.wall);
    p.Fill(14, 62, 46, 68, c.ink);   // foot
    p.Fill(28, 34, 32, 62, c.ink);   // stem
    p.Fill(10, 24, 50, 34, c.ink);   // shade
    // The sloping top of the shade widens by a pixel on each side every second row: row 8 spans
    // columns 22 to 37 and row 23 spans 15 to 44, just inside the block that starts at row 24.
    for (int y = 8; y < 24; ++y) p.Fill(22 - (y - 8) / 2, y, 38 + (y - 8) / 2, y + 1, c.ink);
    const std::uint8_t bulb = lit ? c.lit : c.bulb;
    p.Fill(24, 34, 36, 42, bulb);
    if (lit) {
        // The glow is larger than the bulb and covers it. Foot and shade are the same in both
        // pictures, so changing the file from one to the other looks like the light alone going
        // on.
        p.Fill(20, 34, 40, 46, c.lit);
        p.Fill(2, 42, 14, 45, c.ray);
        p.Fill(46, 42, 58, 45, c.ray);
        p.Fill(6, 52, 16, 55, c.ray);
        p.Fill(44, 52, 54, 55, c.ray);
        p.Fill(28, 48, 32, 58, c.ray);
    }
    return p;
}

// A diamond kite with a bow on its tail, on `background` (`w` x `h`, the kite at its top left).
tw::Picture Kite(const Colours& c, std::uint8_t background, int w, int h) {
    tw::Picture p(w, h, background);
    const int kw2 = w / 2, kh = h * 7 / 10;
    for (int y = 0; y < kh; ++y) {
        const int top = kh * 2 / 5;
        // The diamond is widest two fifths of the way down and closes at both ends. At 80 by 100,
        // kw2 is 40, kh 70 and top 28: row 14 has half 20, row 28 the full 40 and row 69 has 40 *
        // 1 / 42 = 0. Dividing by `top` happens only where y < top, so it is not zero there.
        const int half = y < top ? kw2 * y / top : kw2 * (kh - y) / (kh - top);
        p.Fill(kw2 - half, y, kw2 + half, y + 1, y < top ? c.kite : c.kiteDark);
    }
    p.Fill(kw2 - 1, kh, kw2 + 1, h, c.string);
    p.Fill(kw2 - 8, h - 10, kw2 + 8, h - 4, c.bow);
    return p;
}

// The button face of the help page's buttons, with a screen and a popup over it.
tw::Picture ScreensFace(const Colours& c, bool pressed) {
    tw::Picture p(80, 40, pressed ? c.sill : c.face);
    // Swapping the light and dark edges makes the pressed face look sunk. The picture's 80 by 40
    // is the size of kScreensButtonRect, so a change to one needs the other.
    const std::uint8_t top = pressed ? c.shade : c.light, bottom = pressed ? c.light : c.shade;
    p.Fill(0, 0, 80, 2, top);
    p.Fill(0, 0, 2, 40, top);
    p.Fill(0, 38, 80, 40, bottom);
    p.Fill(78, 0, 80, 40, bottom);
    p.Fill(22, 8, 54, 30, c.ink);
    p.Fill(24, 10, 52, 28, c.wall);
    p.Fill(28, 13, 38, 22, c.frame);
    p.Fill(40, 18, 58, 32, c.ink);
    p.Fill(42, 20, 56, 30, c.card);
    return p;
}

// The popup's card, with clear corners.
tw::Picture Card(const Colours& c) {
    const int w = Width(kScreenPopupRect), h = Height(kScreenPopupRect);
    tw::Picture p(w, h, c.cardEdge);
    p.Fill(3, 3, w - 3, h - 3, c.card);
    // Cuts the corners in steps: row i loses 6 - i pixels at either end, 6 in the outermost row
    // and 1 in row 5, mirrored at the bottom. This has to follow the fills above, which would
    // paint the corners again.
    for (int i = 0; i < 6; ++i) {
        const int n = 6 - i;
        p.Fill(0, i, n, i + 1, c.clear);
        p.Fill(w - n, i, w, i + 1, c.clear);
        p.Fill(0, h - 1 - i, n, h - i, c.clear);
        p.Fill(w - n, h - 1 - i, w, h - i, c.clear);
    }
    return p;
}

// The kite popup's backdrop: clear but for the kite's string, which runs down to its bottom.
tw::Picture KiteString(const Colours& c) {
    const int w = Width(kKitePopupRect), h = Height(kKitePopupRect);
    tw::Picture p(w, h, c.clear);
    // The string starts below the middle of the kite's rectangle, at column 100 of row 120, where
    // the string in the kite's own picture ends, and drifts towards the middle of the popup. In
    // the last row, 299, x is 100 + 179 * 15 / 180 = 114. If the kite reached the popup's bottom,
    // the loop would draw nothing, and y0 would never meet a zero divisor.
    const int x0 = (kKiteRect[0] + kKiteRect[2]) / 2, y0 = kKiteRect[3];
    for (int y = y0; y < h; ++y) {
        const int x = x0 + (y - y0) * (w / 2 - x0) / (h - y0);
        p.Fill(x, y, x + 2, y + 1, c.string);
    }
    return p;
}

// Z order 2 puts the hotspot over the pictures and texts of the screen, which use 0 and 1. Callers
// choose how it treats an open popup through `type`; the rest is the same for both.
tw::HotspotRecord HandHotspot(tw::TitleWriter& title, std::int16_t type, std::int32_t id,
                              const std::array<std::int16_t, 4>& rect, const tw::ActionRecord& action) {
    tw::HotspotRecord spot;
    spot.type = type;
    spot.base = Base(id, rect, 2);
    spot.base.cursor = title.Str("hand");
    spot.base.bindings = {tw::BindingRecord{kw::on_click, {action}, {}}};
    return spot;
}

// The template holds one panel as large as the popup itself. Its panel type and id are given again
// when the page is appended, so the two places have to agree. Only the left and top of `rect` go
// into the position.
tw::TemplateRecord PopupTemplate(std::uint32_t id, std::int16_t panelType, std::int32_t panelId,
                                 const std::array<std::int16_t, 4>& rect) {
    tw::PanelDefRecord d;
    d.panelType = panelType;
    d.panelId = static_cast<std::uint32_t>(panelId);
    d.width = Width(rect);
    d.height = Height(rect);
    tw::TemplateRecord t;
    t.pageType = kw::POPUP_PAGE;
    t.templateId = id;
    t.width = d.width;
    t.height = d.height;
    t.position = {{rect[0], rect[1]}};
    t.singleInstance = 1;
    t.panels = {d};
    t.panelIds = {d.panelId};
    return t;
}

// Appends a popup page of template `templateId` named `name` with its one panel.
template <typename Panel>
void AddPopupPage(tw::TitleWriter& title, std::uint32_t templateId, const char* name, std::int16_t panelType,
                  const Panel& panel) {
    // `Panel` is a template parameter because the screen and the card are DisplayPanelRecords and
    // the kite's panel is a plain PanelRecord. The page is turned into bytes here, so the panel
    // must be complete before the call; later changes to it do not reach the title.
    tw::PageRecord page;
    page.pageType = kw::POPUP_PAGE;
    page.templateId = templateId;
    page.name = title.Str(name);
    page.AddPanel(panelType, panel);
    title.AddPage(page.Bytes());
}

bool Write(const std::filesystem::path& path, const tw::Picture& picture, const std::vector<tw::Rgb>& palette) {
    std::error_code ignored;
    // An error from making the folder is dropped on purpose of the line below: without the folder
    // the write fails and returns false.
    std::filesystem::create_directories(path.parent_path(), ignored);
    return WriteFile(path.string(), tw::BmpBytes(picture, palette));
}

}  // namespace

tw::ObjectRecord ScreensButton(tw::TitleWriter& title, const std::string& dir, const std::vector<tw::Rgb>& palette,
                               std::uint8_t transparentIndex, std::uint32_t screenPage, bool& ok) {
    const Colours c = MakeColours(palette, transparentIndex);
    // Write stands to the left of `&& ok` so that it runs even after an earlier failure. `ok` can
    // fall to false here but is never raised again.
    ok = Write(std::filesystem::path(dir) / "rangehelp" / "screensup.dib", ScreensFace(c, false), palette) && ok;
    ok = Write(std::filesystem::path(dir) / "rangehelp" / "screensdown.dib", ScreensFace(c, true), palette) && ok;
    tw::ButtonRecord button;
    button.base = Base(52, kScreensButtonRect, 0);
    button.base.cursor = title.Str("Hand");
    button.base.bindings = {
        tw::BindingRecord{kw::on_click, {tw::OpenPageAction(kw::OPENPAGE, static_cast<std::int32_t>(screenPage))}, {}}};
    button.up = title.Str("screensup");
    button.down = title.Str("screensdown");
    return button.Object();
}

// All seven pictures are written before `title`, `store` or `out` is touched, so a false return
// leaves those three as they were, though some files may already be on disk.
bool AddDisplayScreens(tw::TitleWriter& title, tw::TemplateStoreRecord& store, const std::string& dir,
                       const std::vector<tw::Rgb>& palette, std::uint8_t transparentIndex, std::uint32_t templateId,
                       DisplayScreens& out) {
    const Colours c = MakeColours(palette, transparentIndex);
    const std::filesystem::path root(dir);
    const int kiteW = Width(kKiteRect), kiteH = Height(kKiteRect);
    bool ok = Write(root / "screens" / "wall.dib", Wall(c), palette);
    ok = Write(root / "screens" / "lampoff.dib", Lamp(c, false), palette) && ok;
    ok = Write(root / "screens" / "lampon.dib", Lamp(c, true), palette) && ok;
    // One drawing serves twice: here on the wall's colour, as a sign that is part of the screen,
    // and below on the clear colour, at the size of kKiteRect, as the sprite.
    ok = Write(root / "screens" / "kitesign.dib", Kite(c, c.wall, 60, 70), palette) && ok;
    ok = Write(root / "screenpopup" / "card.dib", Card(c), palette) && ok;
    ok = Write(root / "kite" / "string.dib", KiteString(c), palette) && ok;
    ok = Write(root / "kite" / "kite0001.dib", Kite(c, c.clear, kiteW, kiteH), palette) && ok;
    if (!ok) return false;

    // The screen lies over the help page, as a popup of it, so that the pages it opens are its
    // own child pages.
    store.templates.push_back(PopupTemplate(templateId, kw::Display, kScreenPanelId, kScreensPageRect));
    store.templates.push_back(PopupTemplate(templateId + 1, kw::Display, kScreenPopupPanelId, kScreenPopupRect));
    store.templates.push_back(PopupTemplate(templateId + 2, kw::TransSpritePanel, kKitePanelId, kKitePopupRect));
    // A page's number is the count of pages before it, so with 20 pages so far these become 20, 21
    // and 22. The screen's link and sign need the last two before those pages exist. The numbers
    // hold only while the AddPopupPage calls below keep this order and no other page is added
    // between them.
    out.screen = static_cast<std::uint32_t>(title.PageCount());
    out.popup = out.screen + 1;
    out.kite = out.screen + 2;

    // The screen: the wall first (its window is the hole), a link to the popup, the lamp and
    // the kite sign.
    tw::DisplayPanelRecord screen;
    screen.panel.panelId = kScreenPanelId;
    screen.text = "Screens";
    std::vector<tw::ObjectRecord>& objects = screen.panel.objects;
    objects.push_back(tw::BitmapObject(Base(1, {0, 0, Width(kScreensPageRect), Height(kScreensPageRect)}, 0), title.Str("wall")));
    objects.push_back(tw::ParaTextObject(Base(2, {300, 12, 620, 48}, 1), kTransitionHeadingStyle, "Screens", 0));
    // kLampRect is the whole clickable row, picture and label together. The bitmap takes its left
    // 60 by 70, the size Lamp draws: {300, 100, 360, 170}. The kite sign is split the same way.
    const std::array<std::int16_t, 4> lamp = {kLampRect[0], kLampRect[1], static_cast<std::int16_t>(kLampRect[0] + 60),
                                              static_cast<std::int16_t>(kLampRect[1] + 70)};
    const std::array<std::int16_t, 4> kiteSign = {kKiteSignRect[0], kKiteSignRect[1],
                                                  static_cast<std::int16_t>(kKiteSignRect[0] + 60),
                                                  static_cast<std::int16_t>(kKiteSignRect[1] + 70)};
    objects.push_back(tw::BitmapObject(Base(kLampId, lamp, 1), title.Str("lampoff")));
    objects.push_back(tw::BitmapObject(Base(4, kiteSign, 1), title.Str("kitesign")));
    const auto label = [](const std::array<std::int16_t, 4>& r) {
        return std::array<std::int16_t, 4>{static_cast<std::int16_t>(r[0] + 70), static_cast<std::int16_t>(r[1] + 20),
                                           r[2], static_cast<std::int16_t>(r[1] + 48)};
    };
    objects.push_back(tw::ParaTextObject(Base(5, label(kLampRect), 1), kTransitionEntryStyle, "Switch on the lamp", 0));
    objects.push_back(tw::ParaTextObject(Base(6, label(kKiteSignRect), 1), kTransitionEntryStyle, "Fly the kite", 0));
    // Ids 1 to 6 are taken above. AddLink gets `id` by reference, so the hotspots after it go on
    // from where it stopped.
    std::int32_t id = 7;
    AddLink(title, screen.panel, id, kPopupLinkRect, kTransitionEntryStyle, "Open the popup",
            tw::OpenPageAction(kw::OPENPAGE, static_cast<std::int32_t>(out.popup)));
    // The lamp stays below an open popup's rule; the kite sign closes the popup first.
    objects.push_back(HandHotspot(title, kw::NoCloseHotspot, id++, kLampRect, SetFileAction(kLampId, "lampon")).Object());
    objects.push_back(HandHotspot(title, kw::NavBarHotspot, id++, kKiteSignRect,
                                  tw::OpenPageAction(kw::OPENPAGE, static_cast<std::int32_t>(out.kite)))
                          .Object());
    AddPopupPage(title, templateId, "\\screens\\", kw::Display, screen);

    // The popup: a card with clear corners and a line of text.
    tw::DisplayPanelRecord card;
    card.panel.panelId = kScreenPopupPanelId;
    card.panel.objects.push_back(
        tw::BitmapObject(Base(1, {0, 0, Width(kScreenPopupRect), Height(kScreenPopupRect)}, 0), title.Str("card")));
    card.panel.objects.push_back(tw::ParaTextObject(Base(2, {12, 14, 228, 42}, 1), kTransitionEntryStyle, "A popup", 0));
    card.panel.objects.push_back(
        tw::ParaTextObject(Base(3, {12, 52, 228, 80}, 1), kTransitionEntryStyle, "Click beside it", 0));
    AddPopupPage(title, templateId + 1, "\\screenpopup\\", kw::Display, card);

    // The kite: a see-through sprite panel whose backdrop is only the kite's string.
    tw::PanelRecord sky;
    sky.panelId = kKitePanelId;
    sky.objects.push_back(
        tw::BitmapObject(Base(1, {0, 0, Width(kKitePopupRect), Height(kKitePopupRect)}, 0), title.Str("string")));
    tw::SpriteRecord kite;
    // The rectangle stays empty; the kite's place is given by startPosition, in the popup's
    // coordinates.
    kite.base = Base(kKiteSpriteId, {0, 0, 0, 0}, 1);
    kite.base.flags = kAutoPlay;
    kite.frameCount = 1;
    // The single frame is the file kite0001.dib written above, so the base name and that file name
    // must change together.
    kite.baseName = "kite";
    kite.startPosition = {kKiteRect[0], kKiteRect[1]};
    kite.stateFlags = kRunningState;
    kite.spriteFlags = kSpriteTransparent | kSpriteInteractive;
    sky.objects.push_back(kite.Object());
    AddPopupPage(title, templateId + 2, "\\kite\\", kw::TransSpritePanel, sky);
    return true;
}

}  // namespace demo
