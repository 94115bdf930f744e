#include "tools/fuzzseeds/DisplayObjectFuzzTitle.h"

#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/TitleRecords.h"

namespace fuzzseeds {

namespace kw = titlewriter::keyword;

std::uint32_t ObjectStringRef(std::string_view text) {
    for (std::size_t i = 0; i < kObjectStrings.size(); ++i)
        if (kObjectStrings[i] == text) return static_cast<std::uint32_t>(i + 1);
    return 0;
}

titlewriter::TitleWriter DisplayObjectFuzzTitle() {
    titlewriter::TitleWriter title;
    for (std::string_view text : kObjectStrings) title.AddPoolEntry(text);

    titlewriter::TemplateStoreRecord store;
    store.titleString1 = title.Str("Display-object fuzz title");
    store.startPages = {0};
    titlewriter::TemplateRecord base;
    base.pageType = kw::BASE_PAGE;
    base.templateId = 1;
    titlewriter::PanelDefRecord panel;
    panel.panelType = kw::ScrollyPanel;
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
    return title;
}

}  // namespace fuzzseeds
