/*
 * Loads the start-up values from the INI file into one process-wide record, serves them through
 * plain getters and writes the data path back. VQReadSettings fills the record in one pass; until
 * it has run, the getters return the initial values. On reading, the data path is converted to the
 * code page, checked for lost characters, given a drive and trimmed before it is stored.
 * VQWriteDataPath checks and trims, but adds no drive. VQGetDirectoryInt and
 * VQGetDirectoryIntByName bypass the record and ask the INI file on each call.
 */
#include "shell/VQSettings.h"

#include "foundation/VQCMemory.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

#include "foundation/VQCLanguage.h"
#include "foundation/VQMessageIds.h"
#include "platform/files/Files.h"
#include "platform/files/Profile.h"
#include "platform/resources/CodePage1252.h"

namespace {

// Counts the terminating null, so a value is cut after 511 characters.
constexpr win::DWORD kBuffer = 512;

// The member initialisers are the state before the first read, and VQResetSettings goes back to
// them by assigning a fresh object. A new field therefore needs its default here.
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

// Built on first use, so callers don't depend on the order of static initialisation. The getters
// that return references point into this object: their text changes with the next read, write or
// reset.
StartupSettings& Settings() {
    static StartupSettings settings;
    return settings;
}

// LoadString answers 0 when the string is missing; the fallback then keeps the section and key
// names usable.
VQCString Message(std::uint32_t id, const char* fallback) {
    VQCString text;
    if (text.LoadString(id) == 0) text = fallback;
    return text;
}

// Finds the section name and the INI path once, when it is constructed, so that all keys of one
// pass come from the same file.
struct Reader {
    VQCString section = Message(kMsgDirectorySection, "Directory");
    VQCString file;

    Reader() { VQGetIniFilePath(file); }

    int Int(const char* key, int defaultValue) const {
        return static_cast<int>(win::GetPrivateProfileIntA(section, key, defaultValue, file));
    }
    // An absent key and an empty value look the same to the caller: both give an empty string.
    VQCStringObj String(const char* key) const {
        char buffer[kBuffer] = {};
        win::GetPrivateProfileStringA(section, key, "", buffer, kBuffer, file);
        return VQCStringObj(buffer);
    }
};

// True when the text is well-formed UTF-8.
bool IsUtf8(const std::string& text) {
    // Each turn takes a lead byte with its continuation bytes. The bytes C3 A9 count as one
    // character of length 2. A lone E9 at the end announces length 3, runs past the end and makes
    // the answer false, so such text is left as code-page text.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        const std::size_t length = c < 0x80 ? 1 : (c & 0xE0) == 0xC0 ? 2 : (c & 0xF0) == 0xE0 ? 3 : (c & 0xF8) == 0xF0 ? 4 : 0;
        // The end test keeps the loop below inside the text. Leads C0 and C1 are refused because
        // they could only spell ASCII characters in two bytes.
        if (length == 0 || i + length > text.size() || (length == 2 && c < 0xC2)) return false;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += length;
    }
    return true;
}

// A data path without a drive letter is taken on the program directory's drive.
VQCString JoinedDataPath(VQCString data) {
    char drive[win::_MAX_DRIVE + 1] = {};
    win::_splitpath(data.GetText() != nullptr ? data.GetText() : "", drive, nullptr, nullptr, nullptr);
    // With the program on C:, "\DATA" becomes "C:\DATA\", because _makepath closes the directory
    // part with a backslash. Trimming therefore has to come after the join.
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
    return data;
}

}  // namespace

void VQTrimBackslash(VQCString& text) {
    const std::int32_t length = text.GetLength();
    // "C:\DATA\" becomes "C:\DATA", while a lone "\" stays. The length test comes first, so the
    // text is not touched when it is empty.
    if (length >= 2 && text.GetText()[length - 1] == '\\') text = text.UpTo(length - 1);
}

std::optional<std::string> VQCodePageText(const std::string& value) {
    bool wide = false;
    // The loop variable has to be unsigned: as a signed char, no byte could ever reach 0x80. Pure
    // ASCII is the same in both encodings and is returned unchanged below.
    for (unsigned char c : value) wide = wide || c >= 0x80;
    if (!wide || !IsUtf8(value)) return value;
    return win::Utf8ToCp1252(value);
}

bool VQIsKeptPath(const char* path) { return path != nullptr && std::strpbrk(path, "?*") == nullptr; }

// Stores the values without calling the data path observer, which only VQWriteDataPath does.
void VQReadSettings() {
    StartupSettings& s = Settings();
    const Reader r;
    s.netWork = static_cast<std::int16_t>(r.Int("NetWork", 0));
    s.country = r.String("Country");
    VQSetCountrySetting(s.country.GetText());

    const VQCString dataKey = Message(kMsgDataKey, "Data");
    const VQCStringObj raw = r.String(dataKey);
    const std::optional<std::string> text = VQCodePageText(raw.GetText() != nullptr ? raw.GetText() : "");
    // Two cases lead to the else branch: no text, when a UTF-8 character has no place in the code
    // page, and a "?" or "*" in the value itself.
    if (text && VQIsKeptPath(text->c_str())) {
        s.dataPath = JoinedDataPath(VQCString(text->c_str()));
    } else {
        // Not a path the program can name: it is not used, and the data path counts as not set.
        std::fprintf(stderr,
                     "qz32: the data path \"%s\" in %s has characters the program's code page (1252) cannot hold; "
                     "it is not used\n",
                     raw.GetText() != nullptr ? raw.GetText() : "", r.file.GetText() != nullptr ? r.file.GetText() : "");
        s.dataPath = "";
    }

    s.munge = static_cast<std::int16_t>(r.Int("Munge", 0));
    s.mungedSprites = static_cast<std::int16_t>(r.Int("MungedSprites", 0));
    s.canMunge = static_cast<std::int16_t>(r.Int("CanMunge", 0));
    // Read only when CanMunge is non-zero; otherwise the field keeps what it held, which is empty
    // on a first read.
    if (s.canMunge != 0) s.mungeListPath = r.String("MungeListPath");
    s.displayHotspot = static_cast<std::int16_t>(r.Int("Display Hotspot", 0));
    s.forceScreenPaint = static_cast<std::int16_t>(r.Int("Force Screen Paint", 0));
    s.minimumkRAM = static_cast<std::int32_t>(r.Int("MinimumkRAM", kDefaultMinimumkRAM));
    SetMinimumkRAM(s.minimumkRAM);  // the memory guard reads it from there
    s.volumeLabel = r.String("VolumeLabel");
}

// True means that the path is in force for this run, not that it reached the INI file: a failed
// write is reported and the path is kept.
bool VQWriteDataPath(const char* path) {
    if (!VQIsKeptPath(path)) {
        std::fprintf(stderr, "qz32: the data path \"%s\" has characters the program's code page (1252) cannot hold; "
                             "it is not saved\n", path != nullptr ? path : "");
        return false;
    }
    StartupSettings& s = Settings();
    VQCString trimmed(path);
    VQTrimBackslash(trimmed);
    s.dataPath = trimmed;
    VQCString file;
    VQGetIniFilePath(file);
    // Taken after the assignment, since it points into the stored string. The file and the
    // observer thus get the trimmed text.
    const char* text = s.dataPath.GetText() != nullptr ? s.dataPath.GetText() : "";
    if (!win::WritePrivateProfileStringA(Message(kMsgDirectorySection, "Directory"), Message(kMsgDataKey, "Data"), text,
                                         file))
        std::fprintf(stderr, "qz32: cannot save Data=%s in %s; the data path holds for this run only\n", text,
                     file.GetText() != nullptr ? file.GetText() : "");
    // By now GetDataPath already returns the new path, so the observer may ask for it. Calling an
    // empty std::function would throw, hence the test.
    if (s.observer) s.observer(text);
    return true;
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

// The observer is a registration and not a setting, so it is carried across the reset. The country
// has to be cleared separately because VQReadSettings also handed it to the language set-up,
// outside the record.
void VQResetSettings() {
    auto observer = std::move(Settings().observer);
    Settings() = StartupSettings{};
    Settings().observer = std::move(observer);
    VQSetCountrySetting("");
}
