#include "shell/VQSettings.h"

#include "foundation/VQCMemory.h"

#include <cstring>

#include "foundation/VQCLanguage.h"
#include "foundation/VQMessageIds.h"
#include "platform/files/Files.h"
#include "platform/files/Profile.h"

namespace {

constexpr win::DWORD kBuffer = 512;

struct StartupSettings {
    std::int16_t netWork = 0;
    VQCStringObj country;
    VQCStringObj dataPath;
    std::int16_t munge = 0;
    std::int16_t mungedSprites = 0;
    std::int16_t canMunge = 0;
    VQCStringObj mungeListPath;
    std::int16_t displayHotspot = 0;
    std::int16_t forceScreenPaint = 0;
    std::int32_t minimumkRAM = kDefaultMinimumkRAM;
    VQCStringObj volumeLabel;
    std::function<void(const char*)> observer;
};

StartupSettings& Settings() {
    static StartupSettings settings;
    return settings;
}

VQCString Message(std::uint32_t id, const char* fallback) {
    VQCString text;
    if (text.LoadString(id) == 0) text = fallback;
    return text;
}

struct Reader {
    VQCString section = Message(kMsgDirectorySection, "Directory");
    VQCString file;

    Reader() { VQGetIniFilePath(file); }

    int Int(const char* key, int defaultValue) const {
        return static_cast<int>(win::GetPrivateProfileIntA(section, key, defaultValue, file));
    }
    VQCStringObj String(const char* key) const {
        char buffer[kBuffer] = {};
        win::GetPrivateProfileStringA(section, key, "", buffer, kBuffer, file);
        return VQCStringObj(buffer);
    }
};

}  // namespace

void VQTrimBackslash(VQCString& text) {
    const std::int32_t length = text.GetLength();
    if (length >= 2 && text.GetText()[length - 1] == '\\') text = text.UpTo(length - 1);
}

void VQReadSettings() {
    StartupSettings& s = Settings();
    const Reader r;
    s.netWork = static_cast<std::int16_t>(r.Int("NetWork", 0));
    s.country = r.String("Country");
    VQSetCountrySetting(s.country.GetText());

    const VQCString dataKey = Message(kMsgDataKey, "Data");
    VQCString data = r.String(dataKey);
    char drive[win::_MAX_DRIVE + 1] = {};
    win::_splitpath(data.GetText() != nullptr ? data.GetText() : "", drive, nullptr, nullptr, nullptr);
    if (drive[0] == '\0') {
        char programDrive[win::_MAX_DRIVE + 1] = {};
        const VQCStringObj programDir = VQGetProgramDirectory();
        win::_splitpath(programDir.GetText() != nullptr ? programDir.GetText() : "", programDrive, nullptr, nullptr,
                        nullptr);
        char joined[win::_MAX_PATH + 1] = {};
        win::_makepath(joined, programDrive, data.GetText() != nullptr ? data.GetText() : "", nullptr, nullptr);
        data = joined;
    }
    VQTrimBackslash(data);
    s.dataPath = data;

    s.munge = static_cast<std::int16_t>(r.Int("Munge", 0));
    s.mungedSprites = static_cast<std::int16_t>(r.Int("MungedSprites", 0));
    s.canMunge = static_cast<std::int16_t>(r.Int("CanMunge", 0));
    if (s.canMunge != 0) s.mungeListPath = r.String("MungeListPath");
    s.displayHotspot = static_cast<std::int16_t>(r.Int("Display Hotspot", 0));
    s.forceScreenPaint = static_cast<std::int16_t>(r.Int("Force Screen Paint", 0));
    s.minimumkRAM = static_cast<std::int32_t>(r.Int("MinimumkRAM", kDefaultMinimumkRAM));
    SetMinimumkRAM(s.minimumkRAM);  // the memory guard reads it from there
    s.volumeLabel = r.String("VolumeLabel");
}

void VQWriteDataPath(const char* path) {
    StartupSettings& s = Settings();
    VQCString trimmed(path != nullptr ? path : "");
    VQTrimBackslash(trimmed);
    s.dataPath = trimmed;
    VQCString file;
    VQGetIniFilePath(file);
    win::WritePrivateProfileStringA(Message(kMsgDirectorySection, "Directory"), Message(kMsgDataKey, "Data"),
                                    s.dataPath.GetText() != nullptr ? s.dataPath.GetText() : "", file);
    if (s.observer) s.observer(s.dataPath.GetText() != nullptr ? s.dataPath.GetText() : "");
}

void VQSetDataPathObserver(std::function<void(const char*)> observer) { Settings().observer = std::move(observer); }

int VQGetDirectoryInt(std::uint32_t keyMessageId, int defaultValue) {
    VQCString key;
    key.LoadString(keyMessageId);
    return VQGetDirectoryIntByName(key.GetText() != nullptr ? key.GetText() : "", defaultValue);
}

int VQGetDirectoryIntByName(const char* key, int defaultValue) {
    VQCString file;
    VQGetIniFilePath(file);
    return static_cast<int>(win::GetPrivateProfileIntA(Message(kMsgDirectorySection, "Directory"), key, defaultValue, file));
}

std::int16_t GetNetWork() { return Settings().netWork; }
const VQCStringObj& GetDataPath() { return Settings().dataPath; }
std::int16_t GetMunge() { return Settings().munge; }
std::int16_t GetMungedSprites() { return Settings().mungedSprites; }
std::int16_t GetCanMunge() { return Settings().canMunge; }
const VQCStringObj& GetMungeListPath() { return Settings().mungeListPath; }
const VQCStringObj& GetVolumeLabel() { return Settings().volumeLabel; }
const VQCStringObj& GetCountry() { return Settings().country; }
std::int16_t GetDisplayHotspot() { return Settings().displayHotspot; }
std::int16_t GetForceScreenPaint() { return Settings().forceScreenPaint; }

void VQResetSettings() {
    auto observer = std::move(Settings().observer);
    Settings() = StartupSettings{};
    Settings().observer = std::move(observer);
    VQSetCountrySetting("");
}
