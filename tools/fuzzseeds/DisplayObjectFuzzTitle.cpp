/*
 * Builds a small title and the object records that go with it for fuzzing display objects.
 * DisplayObjectFuzzTitle pools the object strings, then defines one template with one panel and
 * one page that shows a backdrop bitmap. GroupPartners makes a collage, an edit box, a scroll bar
 * and two buttons under fixed ids, and ObjectBytes turns such a record into plain bytes. Bitmaps
 * are named by pool reference through ObjectStringRef, which depends on the order in which the
 * strings were pooled.
 */
#include "tools/fuzzseeds/DisplayObjectFuzzTitle.h"

#include "tools/titlewriter/ByteWriter.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/TitleRecords.h"

namespace fuzzseeds {

namespace kw = titlewriter::keyword;

// References count from 1, so the third string gives 3, and 0 is left to mean that the text is not
// in the list.
std::uint32_t ObjectStringRef(std::string_view text) {
    for (std::size_t i = 0; i < kObjectStrings.size(); ++i)
        if (kObjectStrings[i] == text) return static_cast<std::uint32_t>(i + 1);
    return 0;
}

titlewriter::TitleWriter DisplayObjectFuzzTitle() {
    titlewriter::TitleWriter title;
    // The object strings go in before the first Str call, so that their places in the pool follow
    // the order ObjectStringRef counts in.
    for (std::string_view text : kObjectStrings) title.AddPoolEntry(text);

    titlewriter::TemplateStoreRecord store;
    store.titleString1 = title.Str("Display-object fuzz title");
    store.startPages = {0};
    titlewriter::TemplateRecord base;
    base.pageType = kw::BASE_PAGE;
    base.templateId = 1;
    titlewriter::PanelDefRecord panel;
    panel.panelType = kw::ScrollyPanel;
    // The panel definition, the template's id list and the page's panel record below all use this
    // one id, which ties them together.
    panel.panelId = kFuzzPanelId;
    panel.width = 640;
    panel.height = 460;
    base.panels.push_back(panel);
    base.panelIds = {kFuzzPanelId};
    store.templates.push_back(base);
    store.WriteTo(title.Definitions());

    titlewriter::ObjectBaseRecord backdrop;
    backdrop.id = 1;
    backdrop.rect = {0, 0, 64, 48};
    backdrop.zOrder = -1;
    titlewriter::PanelRecord objects;
    objects.panelId = kFuzzPanelId;
    objects.objects.push_back(titlewriter::BitmapObject(backdrop, ObjectStringRef("back")));
    titlewriter::PageRecord page;
    page.pageType = kw::BASE_PAGE;
    page.templateId = 1;
    page.name = title.Str("\\fuzz\\");
    page.AddPanel(kw::ScrollyPanel, objects);
    title.AddPage(page.Bytes());
    // The title is returned before Build, so a caller can still add to it.
    return title;
}

std::vector<std::uint8_t> ObjectBytes(const titlewriter::ObjectRecord& object) {
    titlewriter::ByteWriter w;
    // A record without a base yields its fields alone.
    if (object.hasBase) object.base.WriteTo(w);
    w.Bytes(object.fields);
    return w.Take();
}

std::vector<std::uint8_t> FuzzListRecord(std::int16_t count, std::int16_t extent, std::int16_t pattern) {
    titlewriter::ByteWriter w;
    w.I16(count).I16(extent).I16(pattern);
    return w.Take();
}

namespace {

titlewriter::ObjectBaseRecord PartnerBase(std::int32_t id, std::array<std::int16_t, 4> rect) {
    titlewriter::ObjectBaseRecord base;
    base.id = id;
    base.rect = rect;
    return base;
}

}  // namespace

std::vector<titlewriter::ObjectRecord> GroupPartners() {
    titlewriter::CollageRecord collage;
    collage.base = PartnerBase(kPartnerCollage, {100, 100, 300, 200});
    collage.background = {255, 255, 255};
    collage.source = std::string(kFuzzListSource);
    collage.sourceRecord = FuzzListRecord(40, 10, 3);
    titlewriter::EditBoxRecord box;
    box.base = PartnerBase(kPartnerEditBox, {100, 210, 300, 225});
    box.normal = ObjectStringRef("up4x4");
    box.charStyle = 1;
    titlewriter::ScrollBarRecord bar;
    bar.range.id = kPartnerScrollBar;
    bar.range.rect = {300, 100, 304, 200};
    bar.range.maximum = 10;
    // The last four parts are 0, the same value ObjectStringRef gives for an unknown name.
    bar.parts = {ObjectStringRef("up4x4"), ObjectStringRef("down4x4"), ObjectStringRef("up4x4"),
                 ObjectStringRef("off6x3"), 0, 0, 0, 0};
    bar.sounds = false;
    std::vector<titlewriter::ObjectRecord> partners = {collage.Object(), box.Object(), bar.Object()};
    for (std::int32_t id : {kPartnerButton1, kPartnerButton2}) {
        titlewriter::CollageButtonRecord button;
        // The buttons are 10 wide, and the second is shifted by 20 for each step between the two
        // ids: consecutive ids put them at 100 to 110 and 120 to 130.
        button.button.base = PartnerBase(id, {static_cast<std::int16_t>(100 + (id - kPartnerButton1) * 20), 230,
                                              static_cast<std::int16_t>(110 + (id - kPartnerButton1) * 20), 240});
        button.button.up = ObjectStringRef("up4x4");
        button.button.down = ObjectStringRef("down4x4");
        // Using the id as the choose code gives the buttons different codes as long as their ids
        // differ.
        button.chooseCode = id;
        partners.push_back(button.Object());
    }
    return partners;
}

}  // namespace fuzzseeds
