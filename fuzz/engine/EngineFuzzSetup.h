// What the fuzz targets that run the engine share: a temporary program folder of the process
// as the headless host's home, boxes that give up at once, the keyword tables numbered and
// the engine's media classes registered.
// The folder goes with the object.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/VQCTypeRegistry.h"
#include "engine/VQMediaClasses.h"
#include "foundation/VQCErrors.h"
#include "foundation/VQCLanguage.h"
#include "platform/core/Host.h"
#include "platform/core/HostSettings.h"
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
