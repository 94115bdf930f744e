// Arbitrary bytes as a page record and as a panel data record: the engine starts on a title
// of fixed templates whose page data holds the input twice over, opens the input as a page,
// then a child page whose template builds a panel from the input, and lets both paint and
// open, on the headless host. Display objects are read with the engine's base block.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/VQCDisplayObject.h"
#include "engine/VQCEngine.h"
#include "engine/VQCTypeRegistry.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "shell/VQCApplication.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

namespace {

namespace kw = titlewriter::keyword;

class Setup {
public:
    Setup() : m_Home("fuzz_pagedata"), m_File(m_Home.Dir() + "/qz32.png") {
        for (VQCTypeId type : {VQObj::Bitmap, VQObj::Hotspot, VQObj::Collage})
            VQCTypeRegistry::SetDisplayObjectClass(type, []() -> VQCDisplayObject* { return new VQCDisplayObject; });
        VQCStartupInfo info{nullptr, nullptr, nullptr};
        VQRegisterWindowClasses(info);
        VQWriteDataPath(m_Home.Dir().c_str());
    }
    const std::string& File() const { return m_File; }

private:
    EngineFuzzHome m_Home;
    std::string m_File;
};

const Setup& Once() {
    static const Setup setup;
    return setup;
}

titlewriter::PanelDefRecord Def(std::int16_t type, std::uint32_t id, std::int16_t w, std::int16_t h) {
    titlewriter::PanelDefRecord d;
    d.panelType = type;
    d.panelId = id;
    d.width = w;
    d.height = h;
    return d;
}

// Page data: 0 the start page, 1 the input, 2 a child page whose template takes its panel 2
// from the panel data record at 1. The input may name the base, child or popup template.
std::vector<std::uint8_t> Title(const std::uint8_t* data, std::size_t size) {
    titlewriter::TitleWriter title;
    titlewriter::TemplateStoreRecord store;
    store.startPages = {0};
    titlewriter::TemplateRecord base;
    base.pageType = kw::BASE_PAGE;
    base.templateId = 1;
    base.panels = {Def(kw::ScrollyPanel, 1, 640, 460), Def(kw::TransparentPanel, 2, 100, 100)};
    titlewriter::TemplateRecord child;
    child.pageType = kw::CHILD_PAGE;
    child.templateId = 2;
    child.width = child.height = 0;
    titlewriter::PanelDefRecord shared = Def(kw::ScrollyPanel, 2, 0, 0);
    shared.pageData = 1;
    child.panels = {Def(kw::ScrollyPanel, 1, 50, 50), shared};
    titlewriter::TemplateRecord popup = child;
    popup.pageType = kw::POPUP_PAGE;
    popup.templateId = 3;
    popup.value4 = 20;
    popup.flagWord = 8;
    popup.panels = {Def(kw::ScrollyPanel, 1, 50, 50)};
    store.templates = {base, child, popup};
    store.WriteTo(title.Definitions());
    titlewriter::PageRecord start;
    start.pageType = kw::BASE_PAGE;
    start.templateId = 1;
    start.name = title.Str("\\start\\");
    title.AddPage(start.Bytes());
    title.AddPage(std::vector<std::uint8_t>(data, data + size));
    titlewriter::PageRecord holder;
    holder.pageType = kw::CHILD_PAGE;
    holder.templateId = 2;
    holder.name = title.Str("\\child\\");
    title.AddPage(holder.Bytes());
    return title.Build();
}

void Pump() {
    win::MSG msg{};
    for (int i = 0; i < 200 && win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE); ++i) {
        win::TranslateMessage(&msg);
        win::DispatchMessageA(&msg);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = Once().File();
    if (!titlewriter::WriteBytes(file, Title(data, size))) return 0;
    auto engine = std::make_unique<VQCTitleEngine>();
    VQSetEngine(engine.get());
    engine->SetCompiledData(1);
    engine->SetTitleContext(new VQCTitleServices);
    if (engine->Start() != 0) {
        win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
        Pump();
        for (std::int32_t page : {1, 2}) {
            engine->BeginBusy();
            engine->OpenPage(page, 0, 1);
            Pump();
        }
    }
    VQSetEngine(nullptr);
    engine.reset();
    Pump();
    return 0;
}
