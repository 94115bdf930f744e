// The program folder of the benchmarks that run the engine on a title the title writer makes:
// a temporary home as drive C with the data folder "C:\data", the objects' classes, the script
// system and the window classes; pictures written into the data folder in the title palette.
// The folder goes with the object.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/VQCScriptScopes.h"
#include "fuzz/engine/EngineFuzzSetup.h"
#include "objects/VQObjectsRegistration.h"
#include "shell/VQCApplication.h"
#include "shell/VQSettings.h"
#include "shell/VQWindowClasses.h"
#include "sprites/VQScriptSystem.h"
#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/PictureWriter.h"
#include "tools/titlewriter/TitleRecords.h"
#include "tools/titlewriter/TitleWriter.h"

class BenchEngineHome {
public:
    explicit BenchEngineHome(const char* name) : m_Home(name) {
        VQCScriptScopeList::Get();
        win::Volume c;
        c.letter = 'C';
        c.type = 3;
        c.root = m_Home.Dir();
        win::VolumeTable::Get().SetVolumes({c}, 'C');
        VQRegisterObjectClasses();
        VQInstallScriptSystem();
        VQCStartupInfo info{nullptr, nullptr, nullptr};
        VQRegisterWindowClasses(info);
        std::filesystem::create_directories(m_Home.Dir() + "/data");
        VQWriteDataPath("C:\\data");
        m_Palette = titlewriter::ReadPaletteFile(std::string(QZ32_SOURCE_DIR) + "/resources/palette/1907.pal");
    }

    const std::string& Dir() const { return m_Home.Dir(); }
    // Writes `picture` as the DIB `relative` below the data folder (its folders made).
    void WritePicture(const std::string& relative, const titlewriter::Picture& picture) const {
        const std::filesystem::path path = std::filesystem::path(m_Home.Dir()) / "data" / relative;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        const std::vector<std::uint8_t> bytes = titlewriter::BmpBytes(picture, m_Palette);
        std::FILE* f = std::fopen(path.string().c_str(), "wb");
        if (f == nullptr) return;
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

private:
    EngineFuzzHome m_Home;
    std::vector<titlewriter::Rgb> m_Palette;
};

// The template store of a title named `name` whose one base template (id 1) and screen are
// `width` x `height`, with one panel of `panelType` (id 1) as large; page 0 starts.
inline titlewriter::TemplateStoreRecord BenchOnePanelStore(titlewriter::TitleWriter& title, const char* name,
                                                           std::int16_t panelType, std::int16_t width,
                                                           std::int16_t height) {
    titlewriter::TemplateStoreRecord store;
    store.titleString1 = title.Str(name);
    store.width = width;
    store.height = height;
    store.startPages = {0};
    titlewriter::TemplateRecord page;
    page.pageType = titlewriter::keyword::BASE_PAGE;
    page.templateId = 1;
    page.width = width;
    page.height = height;
    titlewriter::PanelDefRecord def;
    def.panelType = panelType;
    def.panelId = 1;
    def.width = width;
    def.height = height;
    page.panels = {def};
    page.panelIds = {1};
    store.templates = {page};
    return store;
}
