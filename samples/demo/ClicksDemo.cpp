// The clicks part of the demo: a room with a window that flashes and chimes when it is clicked
// (a Hotspot with highlight mode 1), two framed pictures that name one picture, a door sign (a
// Button) that changes to the hall, and a cupboard sign that is disabled and shows its disabled
// picture; a paragraph greys the second picture (BLEND), a sign goes back to the rooms' page.
// The hall has a sign back to the room and three paragraphs: a note that a ClosePage closes
// after a Wait, a slide that changes back to the hall by itself after a Wait of three seconds,
// and "Quit". The room, the hall and the slide are base pages (CHANGEPAGE between them); the
// rooms' page has the sign into the room. Their pictures and the chime are made here, the
// pictures in the title's palette.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ClicksDemo.h"

#include <filesystem>
#include <string>

#include "DemoHelpers.h"
#include "tools/titlewriter/ControlActions.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/SoundWriter.h"
#include "tools/titlewriter/MediaActions.h"
#include "tools/titlewriter/ObjectRecords.h"

namespace {

namespace kw = titlewriter::keyword;
using titlewriter::Picture;

// What the part needs of the title under construction.
class DemoTitle {
public:
    static constexpr int kSoundRate = 22050;

    DemoTitle(titlewriter::TitleWriter& title, const std::string& dir, const std::vector<titlewriter::Rgb>& palette,
              std::uint8_t transparentIndex)
        : m_Title(title), m_Dir(dir), m_Palette(palette), m_Transparent(transparentIndex) {}

    std::uint32_t Str(const std::string& text) { return m_Title.Str(text); }
    std::uint32_t AddPage(const titlewriter::PageRecord& page) { return m_Title.AddPage(page.Bytes()); }
    std::uint32_t PageCount() const { return static_cast<std::uint32_t>(m_Title.PageCount()); }
    std::uint8_t Transparent() const { return m_Transparent; }
    std::uint8_t Nearest(std::uint8_t r, std::uint8_t g, std::uint8_t b) const {
        return demo::Nearest(m_Palette, {r, g, b}, m_Transparent);
    }
    bool WritePicture(const std::string& relative, const Picture& picture, const std::string& format) {
        return Write(relative, titlewriter::BmpBytes(picture, m_Palette, format == "rle"));
    }
    bool WriteSound(const std::string& relative, const std::vector<double>& samples) {
        return Write(relative, titlewriter::WavBytes(samples, kSoundRate));
    }

private:
    bool Write(const std::string& relative, const std::vector<std::uint8_t>& bytes) {
        const std::filesystem::path path = std::filesystem::path(m_Dir) / relative;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        return demo::WriteFile(path.string(), bytes);
    }

    titlewriter::TitleWriter& m_Title;
    std::string m_Dir;
    const std::vector<titlewriter::Rgb>& m_Palette;
    std::uint8_t m_Transparent;
};

// The room, the hall and the slide fill the main window's client area.
constexpr int kWidth = 634, kHeight = 454;
// The note: a popup with a caption bar (a value of 21 makes a bar of 20) over the hall.
constexpr int kNoteWidth = 300, kNoteHeight = 60;
constexpr std::int16_t kCaption = 21;
// The labels' styles.
constexpr std::int32_t kLabelChars = 60, kLabelStyle = 61;
constexpr std::int32_t kNoTransition = 0;
constexpr std::int32_t kWaitSeconds = 2, kSlideSeconds = 3;

// Wall, skirting and floorboards, with a window onto a sky with a sun and hills.
Picture DrawRoom(const DemoTitle& demo) {
    Picture p(kWidth, kHeight, demo.Nearest(255, 204, 153));
    const std::uint8_t stripe = demo.Nearest(255, 153, 102);
    for (int x = 0; x < kWidth; x += 40) p.Fill(x, 0, x + 12, 330, stripe);
    p.Fill(0, 330, kWidth, 344, demo.Nearest(102, 51, 0));
    const std::uint8_t board = demo.Nearest(153, 102, 51);
    const std::uint8_t seam = demo.Nearest(102, 51, 0);
    p.Fill(0, 344, kWidth, kHeight, board);
    for (int y = 344; y < kHeight; y += 23) p.Fill(0, y, kWidth, y + 2, seam);
    // The window (the hotspot lies on its panes).
    p.Fill(404, 44, 576, 196, demo.Nearest(255, 255, 255));
    p.Fill(412, 52, 568, 188, demo.Nearest(102, 204, 255));
    for (int y = 52; y < 188; ++y)
        for (int x = 412; x < 568; ++x) {
            const double dx = x - 530, dy = y - 84;
            if (dx * dx + dy * dy < 15 * 15) p.At(x, y) = demo.Nearest(255, 255, 0);
            if (y > 150 + 14 * std::sin((x - 412) / 18.0)) p.At(x, y) = demo.Nearest(51, 153, 51);
        }
    p.Fill(486, 52, 494, 188, demo.Nearest(255, 255, 255));
    p.Fill(412, 116, 568, 124, demo.Nearest(255, 255, 255));
    return p;
}

// The hall: a plain blue wall over a tiled floor.
Picture DrawHall(const DemoTitle& demo) {
    Picture p(kWidth, kHeight, demo.Nearest(153, 204, 255));
    p.Fill(0, 330, kWidth, 344, demo.Nearest(0, 51, 102));
    for (int y = 344; y < kHeight; y += 29)
        for (int x = 0; x < kWidth; x += 29)
            p.Fill(x, y, x + 29, y + 29, ((x + y) / 29) % 2 != 0 ? demo.Nearest(204, 204, 204) : demo.Nearest(51, 51, 51));
    return p;
}

// The slide: a night sky with a moon and stars over dark hills.
Picture DrawSlide(const DemoTitle& demo) {
    Picture p(kWidth, kHeight, demo.Nearest(0, 0, 102));
    const std::uint8_t star = demo.Nearest(255, 255, 255);
    for (int i = 0; i < 60; ++i) {
        const int x = (i * 97) % kWidth, y = (i * 53) % 280;
        p.Fill(x, y, x + 2, y + 2, star);
    }
    const std::uint8_t moon = demo.Nearest(255, 255, 153);
    for (int y = 40; y < 120; ++y)
        for (int x = 440; x < 520; ++x) {
            const double dx = x - 480, dy = y - 80;
            if (dx * dx + dy * dy < 36 * 36) p.At(x, y) = moon;
        }
    const std::uint8_t hill = demo.Nearest(0, 51, 0);
    for (int x = 0; x < kWidth; ++x) {
        const int top = 300 + static_cast<int>(30 * std::sin(x / 60.0));
        p.Fill(x, top, x + 1, kHeight, hill);
    }
    return p;
}

// A framed picture of a boat, 72 by 56; the room shows it twice.
Picture DrawFramed(const DemoTitle& demo) {
    Picture p(72, 56, demo.Nearest(153, 102, 0));
    p.Fill(6, 6, 66, 50, demo.Nearest(204, 255, 255));
    p.Fill(6, 36, 66, 50, demo.Nearest(0, 102, 204));
    p.Fill(20, 30, 52, 36, demo.Nearest(153, 51, 0));
    p.Fill(35, 12, 37, 30, demo.Nearest(51, 51, 51));
    for (int y = 13; y < 29; ++y) p.Fill(37, y, 37 + (y - 12) * 12 / 16, y + 1, demo.Nearest(255, 255, 255));
    return p;
}

// A sign of 96 by 40 with an arrow pointing right (or left), its corners see-through; `face`
// is the colour of its board.
Picture DrawSign(const DemoTitle& demo, bool right, std::uint8_t face, std::uint8_t edge, std::uint8_t arrow) {
    const std::uint8_t clear = demo.Transparent();
    Picture p(96, 40, face);
    p.Fill(0, 0, 96, 3, edge);
    p.Fill(0, 37, 96, 40, edge);
    p.Fill(0, 0, 3, 40, edge);
    p.Fill(93, 0, 96, 40, edge);
    for (int i = 0; i < 4; ++i) {
        p.Fill(0, i, 4 - i, i + 1, clear);
        p.Fill(92 + i, i, 96, i + 1, clear);
        p.Fill(0, 39 - i, 4 - i, 40 - i, clear);
        p.Fill(92 + i, 39 - i, 96, 40 - i, clear);
    }
    for (int y = 10; y < 30; ++y) {
        const int half = 10 - std::abs(y - 20);
        if (right) {
            p.Fill(20, y, 60, y + 1, std::abs(y - 20) <= 3 ? arrow : face);
            p.Fill(60, y, 60 + 2 * half, y + 1, arrow);
        } else {
            p.Fill(36, y, 76, y + 1, std::abs(y - 20) <= 3 ? arrow : face);
            p.Fill(36 - 2 * half, y, 36, y + 1, arrow);
        }
    }
    return p;
}

// A chime of `seconds`: two bell partials that die away.
std::vector<double> Chime(double seconds) {
    const int n = static_cast<int>(seconds * DemoTitle::kSoundRate);
    std::vector<double> out(static_cast<std::size_t>(n));
    const double pi = 3.14159265358979323846;
    for (int i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / DemoTitle::kSoundRate;
        const double ring = 0.6 * std::sin(2 * pi * 880 * t) + 0.3 * std::sin(2 * pi * 2217 * t) * std::exp(-6 * t);
        out[static_cast<std::size_t>(i)] = ring * std::exp(-4 * t) * std::min(1.0, t * 200);
    }
    return out;
}

titlewriter::ObjectBaseRecord Base(DemoTitle& demo, std::int32_t id, int left, int top, int width, int height,
                                   std::int32_t z = 0) {
    titlewriter::ObjectBaseRecord base;
    base.id = id;
    base.rect = {static_cast<std::int16_t>(left), static_cast<std::int16_t>(top), static_cast<std::int16_t>(left + width),
                 static_cast<std::int16_t>(top + height)};
    base.cursor = demo.Str("Arrow");
    base.zOrder = z;
    return base;
}

titlewriter::ObjectRecord Bitmap(DemoTitle& demo, std::int32_t id, int left, int top, int width, int height,
                                 const std::string& picture) {
    return titlewriter::BitmapObject(Base(demo, id, left, top, width, height), demo.Str(picture));
}

// A sign of 96 by 40 whose press changes to `pageRef`; with `disabled` a picture for the
// disabled state and no action (it starts disabled).
titlewriter::ObjectRecord Sign(DemoTitle& demo, std::int32_t id, int left, int top, const std::string& name,
                               std::int32_t pageRef, bool disabled = false) {
    titlewriter::ButtonRecord b;
    b.base = Base(demo, id, left, top, 96, 40, 10);
    b.base.cursor = demo.Str("Hand");
    if (!disabled)
        b.base.bindings = {titlewriter::BindingRecord{
            kw::on_click, {titlewriter::OpenPageAction(kw::CHANGEPAGE, pageRef, kNoTransition)}, {}}};
    b.up = demo.Str(name + "up");
    b.down = demo.Str(name + "down");
    if (disabled) {
        b.disabled = demo.Str(name + "off");
        b.initialState = 1;
    }
    b.transparent = 1;
    return b.Object();
}

// A paragraph whose click runs `actions`.
void AddLabel(DemoTitle& demo, std::vector<titlewriter::ObjectRecord>& objects, std::int32_t id, int left, int top,
              int width, const std::string& text, std::vector<titlewriter::ActionRecord> actions) {
    titlewriter::ObjectBaseRecord base = Base(demo, id, left, top, width, 24, 8);
    base.cursor = demo.Str("Hand");
    base.bindings = {titlewriter::BindingRecord{kw::on_click, std::move(actions), {}}};
    objects.push_back(titlewriter::ParaTextObject(base, kLabelStyle, text, 0));
}

// A template of one panel; popups get a caption bar and a place, base pages fill the client area.
titlewriter::TemplateRecord Template(std::uint32_t id, std::int16_t pageType, int width, int height,
                                     std::pair<std::int16_t, std::int16_t> position = {0, 0}) {
    titlewriter::PanelDefRecord d;
    d.panelType = kw::ScrollyPanel;
    d.panelId = 1;
    d.width = static_cast<std::int16_t>(width);
    d.height = static_cast<std::int16_t>(height);
    d.colour = {255, 255, 255};
    titlewriter::TemplateRecord t;
    t.templateId = id;
    t.pageType = pageType;
    if (pageType == kw::POPUP_PAGE) {
        t.width = static_cast<std::int16_t>(width);
        t.height = static_cast<std::int16_t>(height);
        t.position = position;
        t.value4 = static_cast<std::uint32_t>(kCaption);  // caption bar height
        t.singleInstance = 1;
    }
    t.panels = {d};
    t.panelIds = {1};
    return t;
}

titlewriter::PageRecord Page(DemoTitle& demo, std::int16_t pageType, std::uint32_t templateId, const std::string& folder,
                             std::vector<titlewriter::ObjectRecord> objects) {
    titlewriter::PageRecord page;
    page.pageType = pageType;
    page.templateId = templateId;
    page.name = demo.Str("\\" + folder + "\\");
    titlewriter::PanelRecord panel;
    panel.panelId = 1;
    panel.objects = std::move(objects);
    page.AddPanel(kw::ScrollyPanel, panel);
    return page;
}

}  // namespace

namespace demo {

bool AddClicksRoom(titlewriter::TitleWriter& title, const std::string& dir, const std::vector<titlewriter::Rgb>& palette,
                   std::uint8_t transparentIndex, std::uint32_t templateId, ClicksRoom& out) {
    DemoTitle demo(title, dir, palette, transparentIndex);
    const std::uint32_t kRoom = templateId, kHall = templateId + 1, kNote = templateId + 2;
    out.templates = {Template(kRoom, kw::BASE_PAGE, kWidth, kHeight), Template(kHall, kw::BASE_PAGE, kWidth, kHeight),
                     Template(kNote, kw::POPUP_PAGE, kNoteWidth, kNoteHeight, {167, 200})};

    // The pages in this order: room, hall, note, slide.
    const auto room = static_cast<std::int32_t>(demo.PageCount());
    const std::int32_t hall = room + 1, note = room + 2, slide = room + 3;
    titlewriter::HotspotRecord window;
    window.base = Base(demo, 4, 412, 52, 156, 136, 5);
    window.base.cursor = demo.Str("Hand");
    window.highlightMode = 1;
    // The chime plays while the window stays highlighted.
    titlewriter::WaveFields chime;
    chime.name = demo.Str("\\room\\chime");
    window.base.bindings = {titlewriter::BindingRecord{kw::on_click, {titlewriter::WaveAction(kw::PLAYWAVE, chime)}, {}}};
    std::vector<titlewriter::ObjectRecord> inRoom = {
        Bitmap(demo, 1, 0, 0, kWidth, kHeight, "room"), Bitmap(demo, 2, 96, 120, 72, 56, "boat"),
        Bitmap(demo, 3, 216, 120, 72, 56, "boat"), window.Object(),
        Sign(demo, 5, 500, 270, "door", hall), Sign(demo, 6, 60, 270, "cupboard", 0, true),
        Sign(demo, 7, 20, 400, "back", static_cast<std::int32_t>(out.backRef))};
    // Greys the second picture where it stands.
    AddLabel(demo, inRoom, 10, 176, 184, 152, "Grey the boat", {titlewriter::BlendAction(0, 0, 72, 56, 0, 3)});
    demo.AddPage(Page(demo, kw::BASE_PAGE, kRoom, "room", std::move(inRoom)));

    std::vector<titlewriter::ObjectRecord> inHall = {Bitmap(demo, 1, 0, 0, kWidth, kHeight, "hall"),
                                                     Sign(demo, 2, 40, 270, "toroom", room)};
    AddLabel(demo, inHall, 10, 197, 60, 240, "A note for two seconds",
             {titlewriter::OpenPageAction(kw::OPENPAGE, note), titlewriter::WaitAction(kWaitSeconds),
              titlewriter::ClosePageAction(note)});
    AddLabel(demo, inHall, 12, 197, 110, 240, "Slideshow",
             {titlewriter::OpenPageAction(kw::CHANGEPAGE, slide, kNoTransition)});
    AddLabel(demo, inHall, 14, 197, 160, 240, "Quit", {titlewriter::QuitAction()});
    demo.AddPage(Page(demo, kw::BASE_PAGE, kHall, "hall", std::move(inHall)));

    std::vector<titlewriter::ObjectRecord> inNote;
    inNote.push_back(titlewriter::ParaTextObject(Base(demo, 1, 0, 8, kNoteWidth, 24, 1), kLabelStyle,
                                                 "This note closes by itself.", 0));
    demo.AddPage(Page(demo, kw::POPUP_PAGE, kNote, "hall", std::move(inNote)));

    // A slideshow step: the slide changes back to the hall by itself.
    titlewriter::PageRecord slidePage = Page(demo, kw::BASE_PAGE, kHall, "slide",
                                             {Bitmap(demo, 1, 0, 0, kWidth, kHeight, "slide")});
    slidePage.bindings = {titlewriter::BindingRecord{
        kw::on_open,
        {titlewriter::WaitAction(kSlideSeconds), titlewriter::OpenPageAction(kw::CHANGEPAGE, hall, kNoTransition)},
        {}}};
    demo.AddPage(slidePage);
    out.entry = Sign(demo, 100, out.entryLeft, out.entryTop, "room", room);

    const std::uint8_t wood = demo.Nearest(153, 102, 51), dark = demo.Nearest(102, 51, 0);
    const std::uint8_t white = demo.Nearest(255, 255, 255), green = demo.Nearest(0, 153, 0);
    const std::uint8_t grey = demo.Nearest(153, 153, 153), mid = demo.Nearest(102, 102, 102);
    const std::uint8_t blue = demo.Nearest(0, 102, 204);
    bool ok = demo.WriteSound("room/chime.wav", Chime(0.8));
    ok = demo.WritePicture("room/room.dib", DrawRoom(demo), "rle") && ok;
    ok = demo.WritePicture("room/boat.dib", DrawFramed(demo), "bmp") && ok;
    ok = demo.WritePicture("room/doorup.dib", DrawSign(demo, true, green, dark, white), "bmp") && ok;
    ok = demo.WritePicture("room/doordown.dib", DrawSign(demo, true, dark, green, white), "bmp") && ok;
    ok = demo.WritePicture("room/cupboardup.dib", DrawSign(demo, false, wood, dark, white), "bmp") && ok;
    ok = demo.WritePicture("room/cupboarddown.dib", DrawSign(demo, false, dark, wood, white), "bmp") && ok;
    ok = demo.WritePicture("room/cupboardoff.dib", DrawSign(demo, false, grey, mid, grey), "bmp") && ok;
    ok = demo.WritePicture("room/backup.dib", DrawSign(demo, false, blue, dark, white), "bmp") && ok;
    ok = demo.WritePicture("room/backdown.dib", DrawSign(demo, false, dark, blue, white), "bmp") && ok;
    ok = demo.WritePicture("hall/hall.dib", DrawHall(demo), "rle") && ok;
    ok = demo.WritePicture("hall/toroomup.dib", DrawSign(demo, false, green, dark, white), "bmp") && ok;
    ok = demo.WritePicture("hall/toroomdown.dib", DrawSign(demo, false, dark, green, white), "bmp") && ok;
    ok = demo.WritePicture("slide/slide.dib", DrawSlide(demo), "rle") && ok;
    // The entry sign lies on a panel of the rooms' template, whose pictures are in the data folder.
    ok = demo.WritePicture("roomup.dib", DrawSign(demo, true, wood, dark, white), "bmp") && ok;
    ok = demo.WritePicture("roomdown.dib", DrawSign(demo, true, dark, wood, white), "bmp") && ok;
    return ok;
}

void AddClicksStyles(titlewriter::TitleContextRecord& context) {
    titlewriter::CharStyleRecord chars;
    chars.id = kLabelChars;
    chars.face = "Sans16";
    titlewriter::ParaStyleRecord para;
    para.id = kLabelStyle;
    para.charStyle = kLabelChars;
    para.alignment = 'C';
    para.spaceBefore = 2;
    context.styles.charStyles.push_back(chars);
    context.styles.paraStyles.push_back(para);
}

}  // namespace demo
