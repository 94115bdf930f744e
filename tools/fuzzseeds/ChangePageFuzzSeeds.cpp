#include "tools/fuzzseeds/ChangePageFuzzSeeds.h"

#include <climits>
#include <filesystem>
#include <utility>
#include <vector>

#include "tools/titlewriter/ByteWriter.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace fuzzseeds {

namespace kw = titlewriter::keyword;
namespace tw = titlewriter;

tw::ActionRecord ChangePageAction(std::int32_t pageRef, std::int32_t transition) {
    tw::ByteWriter w;
    w.I32(pageRef).I32(transition);
    return tw::ActionRecord{kw::CHANGEPAGE, w.Take()};
}

namespace {

constexpr std::uint32_t kPanelId = 1;

// One page of the base template, without objects: its panel runs `onOpen` when it opens and
// the page runs `onClick` on a click.
std::vector<std::uint8_t> Page(tw::TitleWriter& title, const char* name, std::vector<tw::BindingRecord> onOpen,
                               std::vector<tw::ActionRecord> onClick) {
    tw::PanelRecord panel;
    panel.panelId = kPanelId;
    panel.bindings = std::move(onOpen);
    tw::PageRecord page;
    if (!onClick.empty()) page.bindings = {tw::BindingRecord{kw::on_click, std::move(onClick), {}}};
    page.pageType = kw::BASE_PAGE;
    page.templateId = 1;
    page.name = title.Str(name);
    page.AddPanel(kw::ScrollyPanel, panel);
    return page.Bytes();
}

// A title of one base template and `pages`, the first of them the start page; the title's own
// bindings run `titleActions` when it opens.
std::vector<std::uint8_t> Title(std::vector<std::vector<std::uint8_t>> (*pages)(tw::TitleWriter&),
                                std::vector<tw::ActionRecord> titleActions = {}) {
    tw::TitleWriter title;
    tw::TemplateStoreRecord store;
    store.titleString1 = title.Str("Page change fuzz title");
    store.startPages = {0};
    tw::TemplateRecord base;
    base.pageType = kw::BASE_PAGE;
    base.templateId = 1;
    tw::PanelDefRecord panel;
    panel.panelType = kw::ScrollyPanel;
    panel.panelId = kPanelId;
    panel.width = 320;
    panel.height = 200;
    base.panels.push_back(panel);
    base.panelIds = {kPanelId};
    store.templates.push_back(base);
    if (!titleActions.empty()) store.bindings = {tw::BindingRecord{kw::on_open, std::move(titleActions), {}}};
    for (std::vector<std::uint8_t>& page : pages(title)) title.AddPage(std::move(page));
    store.WriteTo(title.Definitions());
    return title.Build();
}

tw::BindingRecord OnOpen(std::vector<tw::ActionRecord> actions) {
    return tw::BindingRecord{kw::on_open, std::move(actions), {}};
}

// References before the first page, past the last and far past it, and one that is right.
std::vector<std::vector<std::uint8_t>> BadReferences(tw::TitleWriter& title) {
    return {Page(title, "\\one\\",
                 {OnOpen({ChangePageAction(-1, 0), ChangePageAction(2, 1), ChangePageAction(999, 2),
                          ChangePageAction(INT_MAX, 3), ChangePageAction(INT_MIN, -1), ChangePageAction(1, 0)})},
                 {ChangePageAction(0, 4), ChangePageAction(-7, 6)}),
            Page(title, "\\two\\", {}, {ChangePageAction(0, 5)})};
}

// Indices before the table, just past it and far past it, the sound-only entries, and the
// same page.
std::vector<std::vector<std::uint8_t>> BadIndices(tw::TitleWriter& title) {
    return {Page(title, "\\one\\",
                 {OnOpen({ChangePageAction(1, -5), ChangePageAction(1, 12), ChangePageAction(1, 1000),
                          ChangePageAction(1, INT_MIN), ChangePageAction(1, INT_MAX), ChangePageAction(0, 7)})},
                 {ChangePageAction(1, 8), ChangePageAction(1, 11), ChangePageAction(0, 12)}),
            Page(title, "\\two\\", {OnOpen({ChangePageAction(0, 6), ChangePageAction(0, 9)})},
                 {ChangePageAction(1, 10)})};
}

// Two pages that change to each other as soon as they open.
std::vector<std::vector<std::uint8_t>> Loop(tw::TitleWriter& title) {
    return {Page(title, "\\one\\", {OnOpen({ChangePageAction(1, 2)})}, {ChangePageAction(1, 3)}),
            Page(title, "\\two\\", {OnOpen({ChangePageAction(0, 4)})}, {ChangePageAction(0, 5)})};
}

// A record of one field where two belong, a record without fields, and a binding that counts
// more actions than it holds.
std::vector<std::vector<std::uint8_t>> Short(tw::TitleWriter& title) {
    tw::ByteWriter half;
    half.I32(1);
    tw::BindingRecord overCounted = OnOpen({ChangePageAction(1, 2)});
    overCounted.countOverride = 5;
    return {Page(title, "\\one\\", {overCounted}, {tw::ActionRecord{kw::CHANGEPAGE, half.Take()}}),
            Page(title, "\\two\\", {OnOpen({tw::ActionRecord{kw::CHANGEPAGE, {}}})}, {})};
}

}  // namespace

bool WriteChangePageSeeds(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::pair<const char*, std::vector<std::uint8_t>> seeds[] = {
        {"changepage_bad_references", Title(BadReferences)},
        {"changepage_bad_indices", Title(BadIndices)},
        {"changepage_loop", Title(Loop, {ChangePageAction(1, 6), ChangePageAction(3, 40)})},
        {"changepage_short", Title(Short)},
    };
    for (const auto& [name, bytes] : seeds)
        if (!tw::WriteBytes((std::filesystem::path(dir) / (std::string(name) + ".bin")).string(), bytes)) return false;
    return true;
}

}  // namespace fuzzseeds
