/*
 * Builds the title's text demo as records: styles, three popup templates (tab, text page, note),
 * their pages and an opener panel without objects. AddTextPages drives the work; the small
 * functions before it turn plain values into filled records, and AddNameEntry writes four pictures
 * and adds a label and an edit box to the text panel. In the finished title control runs along
 * page references: the opener opens the tab, a click on the tab opens the text page, and a click
 * on a paragraph there opens the note. These references are worked out before the pages exist, so
 * the order of the AddPage calls is fixed.
 */
#include "TextDemo.h"

#include <array>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "DemoHelpers.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/ObjectRecords.h"
#include "tools/titlewriter/ScriptAssembler.h"
#include "tools/titlewriter/ScriptRecords.h"

namespace demo {

namespace {

namespace tw = titlewriter;
namespace kw = titlewriter::keyword;

// A page names its template by this id, so the Template and Page calls for one popup must use the
// same constant, and no other template in the store may share it.
constexpr std::uint32_t kTabTemplate = 30, kTextTemplate = 31, kNoteTemplate = 32;
constexpr std::int32_t kOpenerPanelId = 333;
// Character styles: the strip fonts. Paragraph styles: one per way of setting a paragraph.
enum : std::int32_t { kBody = 101, kLarge = 102, kHeading = 103, kName = 104 };
// Paragraph entries name these ids. A new value needs its own ParaStyle row in AddTextPages, which
// ties it to a character style.
enum : std::int32_t { kLeft = 201, kCentre = 202, kRight = 203, kHanging = 204, kTitle = 205, kPlain = 206, kNote = 207, kTab = 208 };

// Sets only the id and the font; the other fields keep the record's defaults.
tw::CharStyleRecord CharStyle(std::int32_t id, const char* face) {
    tw::CharStyleRecord s;
    s.id = id;
    s.face = face;
    return s;
}

// `first` indents the first line and `other` the lines after it: kLeft with 24 and 0 indents only
// its opening line, kHanging with 0 and 28 only the following ones. The record is filled by
// position, so the values must stay in the order of its fields.
tw::ParaStyleRecord ParaStyle(std::int32_t id, std::int32_t charStyle, char alignment, std::int32_t before,
                              std::int32_t after, std::int32_t first, std::int32_t other) {
    return tw::ParaStyleRecord{id, 0, charStyle, alignment, before, after, first, other};
}

struct Paragraph {
    std::int32_t style;
    std::array<std::int16_t, 4> rect;  // left, top, right, bottom in the panel
    const char* text;
};

// A panel of paragraphs that all run `onClick`, with the hand cursor when they do something.
tw::PanelRecord Panel(tw::TitleWriter& title, std::int32_t id, const std::vector<Paragraph>& paragraphs,
                      const std::vector<tw::BindingRecord>& onClick) {
    tw::PanelRecord panel;
    panel.panelId = static_cast<std::uint32_t>(id);
    // Object ids count up from 1 in list order. The text panel's seven paragraphs get 1 to 7,
    // clear of kNameLabelId (20) and kNameBoxId (21), which AddNameEntry puts in the same panel; a
    // list of 20 or more would collide with them.
    std::int32_t objectId = 1;
    for (const Paragraph& p : paragraphs) {
        tw::ObjectBaseRecord base;
        base.id = objectId++;
        base.rect = p.rect;
        base.cursor = title.Str(onClick.empty() ? "Arrow" : "Hand");
        base.bindings = onClick;
        panel.objects.push_back(tw::ParaTextObject(base, p.style, p.text));
    }
    return panel;
}

tw::PanelDefRecord PanelDef(std::int32_t id, int w, int h, std::array<std::uint8_t, 3> colour) {
    tw::PanelDefRecord d;
    d.panelType = kw::ScrollyPanel;
    d.panelId = static_cast<std::uint32_t>(id);
    d.width = static_cast<std::int16_t>(w);
    d.height = static_cast<std::int16_t>(h);
    d.colour = colour;
    return d;
}

tw::TemplateRecord Template(std::uint32_t id, std::int16_t type, const tw::PanelDefRecord& panel) {
    tw::TemplateRecord t;
    t.templateId = id;
    t.pageType = type;
    // Page size and panel id are copied from `panel`, so the popup stays as large as its single
    // panel and both name the same id.
    t.width = panel.width;
    t.height = panel.height;
    t.panels = {panel};
    t.panelIds = {panel.panelId};
    return t;
}

tw::PageRecord Page(tw::TitleWriter& title, std::uint32_t templateId, std::int16_t type, const std::string& folder,
                    const tw::PanelRecord& panel) {
    tw::PageRecord page;
    page.pageType = type;
    page.templateId = templateId;
    // The page's name is its picture folder between backslashes. For the text page, "text" has to
    // match the dir + "/text" that AddNameEntry writes to.
    page.name = title.Str("\\" + folder + "\\");
    page.AddPanel(kw::ScrollyPanel, panel);
    return page;
}

// A field of the name box: white, with a bar of `bar` along its top (`top` rows) and its bottom
// (`bottom` rows); the text starts at the box's left edge, so the field has no side borders.
tw::Picture Field(std::uint8_t back, std::uint8_t bar, int top, int bottom) {
    // The picture starts filled with `bar` and the middle is then painted over. The box is 220 x
    // 28, so `top` 2 and `bottom` 3 leave bar in rows 0 to 1 and 25 to 27 and `back` in rows 2 to
    // 24.
    const int width = kNameBoxRect[2] - kNameBoxRect[0], height = kNameBoxRect[3] - kNameBoxRect[1];
    tw::Picture p(width, height, bar);
    p.Fill(0, top, width, height - bottom, back);
    return p;
}

tw::ObjectBaseRecord NameBase(std::int32_t id, const std::array<int, 4>& r) {
    tw::ObjectBaseRecord base;
    base.id = id;
    // The rectangles are int constants but the record holds 16-bit values; braces refuse that
    // narrowing without the casts.
    base.rect = {static_cast<std::int16_t>(r[0]), static_cast<std::int16_t>(r[1]), static_cast<std::int16_t>(r[2]),
                 static_cast<std::int16_t>(r[3])};
    return base;
}

// The name entry: the label, whose text the panel's opening sets, above the edit box; their
// pictures go into `folder`.
bool AddNameEntry(tw::TitleWriter& title, tw::PanelRecord& panel, const std::string& folder,
                  const std::vector<tw::Rgb>& palette) {
    const std::uint8_t white = Nearest(palette, {255, 255, 255});
    const std::uint8_t gold = Nearest(palette, {255, 204, 0});
    const std::uint8_t grey = Nearest(palette, {128, 128, 128});
    const std::uint8_t silver = Nearest(palette, {192, 192, 192});
    struct Named {
        const char* name;
        tw::Picture picture;
    };
    // The names must equal the strings given to the edit boxes below, without the .dib ending. The
    // box's states differ in bar colour and thickness, and the disabled one also in its
    // background.
    const Named pictures[] = {
        {"namelabel", Field(white, white, 0, 0)},
        {"nameon", Field(white, gold, 2, 3)},
        {"nameoff", Field(white, grey, 1, 2)},
        {"namedis", Field(silver, grey, 1, 1)},
    };
    // The error code keeps a failure from throwing. It is not read here, because a folder that
    // could not be made shows up as a failed WriteFile.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    for (const Named& p : pictures)
        if (!WriteFile(folder + "/" + p.name + ".dib", tw::BmpBytes(p.picture, palette))) return false;

    // The label gets only a normal picture, since it never takes the focus, and no text, which the
    // script below supplies.
    tw::EditBoxRecord label;
    label.base = NameBase(kNameLabelId, kNameLabelRect);
    label.normal = title.Str("namelabel");
    label.charStyle = kName;
    label.alignment = 0;  // left
    tw::EditBoxRecord box;
    box.base = NameBase(kNameBoxId, kNameBoxRect);
    box.focused = title.Str("nameon");
    box.normal = title.Str("nameoff");
    box.disabled = title.Str("namedis");
    box.charStyle = kName;
    panel.objects.push_back(label.Object());
    panel.objects.push_back(box.Object());

    constexpr std::int32_t kTextProperty = 31;
    // The assembler writes its code into setLabel, so Finish has to come before CommandAction
    // takes the procedure. The script names the label by kNameLabelId, the id given to its record
    // above.
    tw::ScriptProcedureRecord setLabel;
    tw::ScriptAssembler code(setLabel);
    code.Assign(tw::Expr(tw::ScriptValueRecord::Object(kNameLabelId, kTextProperty, tw::script::kString)),
                tw::Expr(tw::ScriptValueRecord::String("Your name:")));
    code.Finish();
    panel.bindings.push_back(tw::BindingRecord{kw::on_open, {tw::CommandAction(setLabel)}, {}});
    return true;
}

// One binding with one action: when `event` happens, open `page`. It serves clicks (tab,
// paragraphs) and a panel's opening (the opener) alike.
std::vector<tw::BindingRecord> Opens(std::int16_t event, std::uint32_t page) {
    return {tw::BindingRecord{event, {tw::OpenPageAction(kw::OPENPAGE, static_cast<std::int32_t>(page))}, {}}};
}

}  // namespace

bool AddTextPages(tw::TitleWriter& title, tw::TemplateStoreRecord& store, tw::TitleContextRecord& context,
                  const std::string& dir, const std::vector<tw::Rgb>& palette, TextPages& out) {
    // Paragraph styles refer to character styles by id, and character styles to fonts by name.
    // kName and kLarge share Sans16 but stay separate, so the name entry can change its font
    // without the paragraphs.
    tw::StyleTableRecord& styles = context.styles;
    styles.charStyles.push_back(CharStyle(kBody, "Sans12"));
    styles.charStyles.push_back(CharStyle(kName, "Sans16"));
    styles.charStyles.push_back(CharStyle(kLarge, "Sans16"));
    styles.charStyles.push_back(CharStyle(kHeading, "Sans24"));
    styles.paraStyles.push_back(ParaStyle(kTitle, kHeading, 'C', 6, 4, 0, 0));
    styles.paraStyles.push_back(ParaStyle(kLeft, kBody, 'L', 4, 6, 24, 0));
    styles.paraStyles.push_back(ParaStyle(kCentre, kBody, 'C', 2, 2, 0, 0));
    styles.paraStyles.push_back(ParaStyle(kRight, kBody, 'R', 2, 2, 0, 0));
    styles.paraStyles.push_back(ParaStyle(kHanging, kLarge, 'L', 4, 4, 0, 28));
    styles.paraStyles.push_back(ParaStyle(kPlain, kLarge, 'L', 0, 0, 0, 0));
    styles.paraStyles.push_back(ParaStyle(kNote, kHeading, 'C', 10, 0, 0, 0));
    styles.paraStyles.push_back(ParaStyle(kTab, kLarge, 'C', 8, 0, 0, 0));

    // The tab: a popup without a caption over the rooms, kept open when the rooms are clicked.
    tw::TemplateRecord tab = Template(kTabTemplate, kw::POPUP_PAGE, PanelDef(kTabPanelId, kTabWidth, kTabHeight, {255, 255, 204}));
    tab.position = {{kTabLeft, kTabTop}};
    tab.pageWords[0] = 1;  // never active: the rooms keep the focus (and a close request)
    tab.pageWords[1] = 1;  // kept open
    tab.singleInstance = 1;
    store.templates.push_back(tab);
    // The text page: a popup with a caption bar and its close box, centred on the rooms.
    tw::TemplateRecord text = Template(kTextTemplate, kw::POPUP_PAGE, PanelDef(kTextPanelId, 600, 330, {255, 255, 255}));
    text.value4 = 20;  // caption bar height
    // The area the popup is centred in. The panel is 600 x 330 and the caption adds 20 rows, so
    // the panel's left is (634 - 600) / 2 = 17 and its top (454 - 350) / 2 + 20 = 72. These are
    // kTextPanelLeft and kTextPanelTop, which must change along with this rectangle or the panel's
    // size.
    text.rect = {{0, 0, 634, 454}};
    text.singleInstance = 1;
    store.templates.push_back(text);
    // The note its paragraphs open, in the large font.
    tw::TemplateRecord note = Template(kNoteTemplate, kw::POPUP_PAGE, PanelDef(kNotePanelId, 360, 110, {255, 255, 255}));
    note.value4 = 20;
    note.rect = {{137, 180, 497, 400}};
    note.singleInstance = 1;
    store.templates.push_back(note);

    // Page references follow in the order the pages are added: tab, note, text page.
    const auto first = static_cast<std::uint32_t>(title.PageCount());
    // The tab's click needs the text page's reference two pages early, hence the sums: with 5
    // pages present they are 5, 6 and 7. An AddPage call slipped in before the text page is added
    // would shift the later ones and make clicks open the wrong page.
    const std::uint32_t tabRef = first, noteRef = first + 1, textRef = first + 2;
    title.AddPage(Page(title, kTabTemplate, kw::POPUP_PAGE, "texttab",
                       Panel(title, kTabPanelId, {{kTab, {0, 0, kTabWidth, kTabHeight}, "Text page"}},
                             Opens(kw::on_click, textRef)))
                      .Bytes());
    title.AddPage(Page(title, kNoteTemplate, kw::POPUP_PAGE, "textnote",
                       Panel(title, kNotePanelId,
                             {{kNote, {8, 0, 352, 90}, "You clicked a paragraph: this note is set in Sans24."}}, {}))
                      .Bytes());
    // The rectangles keep within the 600 x 330 panel. From row 250 on, the paragraphs end at x =
    // 330, which leaves the right side from x = 360 to the name entry.
    const std::vector<Paragraph> paragraphs = {
        {kTitle, {20, 0, 580, 40}, "Text"},
        {kLeft, {20, 42, 580, 100},
         "Left aligned, with a first-line indent and space before and after: the children wrote postcards "
         "about the harbour, the lighthouse and the long beach where the seals sleep in the sun."},
        {kCentre, {20, 104, 580, 140}, "Centred: everyone gathered round the map to see where the next trek would go."},
        {kRight, {20, 144, 580, 164}, "Right aligned: sunny spells, later rain."},
        {kHanging, {20, 170, 580, 240},
         "Other lines indented: collect a sticker at every place you visit, then open the sticker book to see "
         "the whole collection."},
        {kPlain, {20, 250, 120, 300}, "Mountain-top"},
        {kPlain, {230, 250, 330, 280}, "Supercalifragilistic words"},
    };
    tw::PanelRecord textPanel = Panel(title, kTextPanelId, paragraphs, Opens(kw::on_click, noteRef));
    // Styles, templates and two pages are already in the caller's records at this point and stay
    // there when this returns false; `out` is still untouched.
    if (!AddNameEntry(title, textPanel, dir + "/text", palette)) return false;
    title.AddPage(Page(title, kTextTemplate, kw::POPUP_PAGE, "text", textPanel).Bytes());

    // The opener: a panel without objects (so without room) whose opening opens the tab.
    tw::PanelRecord opener;
    opener.panelId = kOpenerPanelId;
    opener.bindings = Opens(kw::on_open, tabRef);
    out.opener = PanelDef(kOpenerPanelId, 0, 0, {255, 255, 255});
    // Added after the three pages so that their references hold. Only the panel's data is stored
    // here; the caller gets the definition in `out.opener` and has to put it in the rooms'
    // template for the tab to appear.
    out.opener.pageData = title.AddPage(tw::PanelDataRecord(kw::ScrollyPanel, opener));
    return true;
}

}  // namespace demo
