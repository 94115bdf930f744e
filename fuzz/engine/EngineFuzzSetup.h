// What the fuzz targets that run the engine share: a temporary program folder of the process
// as the headless host's home, boxes that give up at once, the keyword tables numbered and
// the engine's media classes registered.
// The folder goes with the object.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/VQCEngine.h"
#include "engine/VQCTypeRegistry.h"
#include "engine/VQMediaClasses.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCLanguage.h"
#include "platform/core/Host.h"
#include "platform/core/HostSettings.h"
#include "platform/core/MessageQueue.h"
#include "platform/core/Window.h"
#include "platform/gdi/Screenshot.h"
#include "platform/files/Volumes.h"
#include "platform/host/headless/HeadlessHost.h"

class EngineFuzzHome {
public:
    explicit EngineFuzzHome(const char* name) {
        std::string pattern = "/tmp/" + std::string(name) + ".XXXXXX";
        if (const char* dir = mkdtemp(pattern.data())) m_Dir = dir;
        win::HostSettings settings;
        settings.host = "headless";
        settings.home = m_Dir;
        settings.systemIni = m_Dir + "/win.ini";
        win::SetHostSettings(settings);
        win::HeadlessHost::Options options;
        options.closeAtEnd = false;
        options.unansweredBoxLimit = 0;  // every box gives up at once
        win::SetHost(std::make_unique<win::HeadlessHost>(options));
        win::VolumeTable::Get().Reload();
        VQSetMainStarted(1);
        VQSetupLanguageFromVersionBlock();
        VQCTypeRegistry::Init();
        VQRegisterMediaClasses();
    }
    ~EngineFuzzHome() {
        std::error_code ec;
        if (!m_Dir.empty()) std::filesystem::remove_all(m_Dir, ec);
    }
    EngineFuzzHome(const EngineFuzzHome&) = delete;
    EngineFuzzHome& operator=(const EngineFuzzHome&) = delete;

    const std::string& Dir() const { return m_Dir; }

private:
    std::string m_Dir;
};

// Serves what waits in the queue, at most 1000 messages.
inline void PumpEngineMessages() {
    win::MSG msg{};
    for (int i = 0; i < 1000 && win::PeekMessageA(&msg, nullptr, 0, 0, win::PM_REMOVE); ++i) {
        win::TranslateMessage(&msg);
        win::DispatchMessageA(&msg);
    }
}

// The engine (compiled data, `context` or else a plain title context, which the engine owns)
// started on the home folder's title, its main window shown and its first page open; null when
// the start fails.
inline std::unique_ptr<VQCEngine> StartShownEngine(VQCTitleServices* context = nullptr) {
    auto engine = std::make_unique<VQCTitleEngine>();
    VQSetEngine(engine.get());
    engine->SetCompiledData(1);
    engine->SetTitleContext(context != nullptr ? context : new VQCTitleServices);
    if (engine->Start() == 0) {
        VQSetEngine(nullptr);
        return nullptr;
    }
    win::ShowWindow(VQGetMainWindow(), win::SW_SHOWNORMAL);
    win::UpdateWindow(VQGetMainWindow());
    PumpEngineMessages();
    return engine;
}

// A palette picture (its indices are kept as they stand) with diagonal bands of every index.
inline void WriteBandedPicture(const std::string& path, int width, int height) {
    win::IndexedPicture picture;
    picture.width = width;
    picture.height = height;
    for (int i = 0; i < 256; ++i) {
        const auto v = static_cast<win::BYTE>(i);
        picture.palette.push_back(win::PALETTEENTRY{v, v, v, 0});
    }
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.pixels.push_back(static_cast<std::uint8_t>((x + 7 * y) % 256));
    win::WriteIndexedPng(path, picture);
}
