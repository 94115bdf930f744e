/*
 * Each call picks its store by m_Registry, set at construction. Registry calls build a key path
 * with SubKey, open a handle, use it and close it, while INI calls pass the section and file name
 * straight to the system's profile functions. The constructors must settle the section before the
 * key path, which is made from it. Reads put the default into the out value first, so a failed
 * read leaves the default there.
 */
#include "foundation/VQCSettings.h"

#include <cstdio>
#include <algorithm>
#include <vector>

#include "platform/files/Files.h"

#include "foundation/VQMessageIds.h"
#include "platform/files/Profile.h"
#include "platform/files/Registry.h"

namespace {

// Must match string 8000 of the string table.
constexpr const char* kBuiltInMakerName = "Orvanta Division";
// Size of the first registry try, which can grow, and the fixed limit for INI text: 499 characters
// and the terminator.
constexpr win::DWORD kReadBuffer = 500;

// To the profile writer a null value means deleting the key, so a string without text must go in
// as an empty one.
const char* Text(const VQCStringBase& s) { return s.GetText() != nullptr ? s.GetText() : ""; }

win::HKEY Root(std::int16_t perUser) { return perUser != 0 ? win::HKEY_CURRENT_USER : win::HKEY_LOCAL_MACHINE; }

// Opens the key below the current user, else (only when that key is missing) below the machine.
win::HKEY OpenForRead(const char* path) {
    // A value missing from an opened user key is not looked for in the machine's key. The caller
    // closes the handle.
    win::HKEY key = nullptr;
    if (win::RegOpenKeyExA(win::HKEY_CURRENT_USER, path, 0, win::KEY_READ, &key) == win::ERROR_SUCCESS) return key;
    if (win::RegOpenKeyExA(win::HKEY_LOCAL_MACHINE, path, 0, win::KEY_READ, &key) == win::ERROR_SUCCESS) return key;
    return nullptr;
}

// Creates the key when it is missing, with any parents it needs, so a first write needs no set-up.
// Null when the system refuses; the caller closes the handle.
win::HKEY OpenForWrite(const char* path, std::int16_t perUser) {
    win::HKEY key = nullptr;
    win::DWORD disposition = 0;
    if (win::RegCreateKeyExA(Root(perUser), path, 0, nullptr, win::REG_OPTION_NON_VOLATILE, win::KEY_ALL_ACCESS,
                             nullptr, &key, &disposition) != win::ERROR_SUCCESS) {
        return nullptr;
    }
    return key;
}

}  // namespace

VQCStringObj VQGetMakerName() {
    VQCStringObj name;
    // A string that loads but is empty counts as missing too, since the name becomes a level of
    // the registry path.
    if (name.LoadString(kMsgMakerName) == 0 || name.IsEmpty() != 0) name = kBuiltInMakerName;
    return name;
}

VQCSettings::VQCSettings(const VQCStringObj& section, std::int16_t iniFlag, const VQCStringObj& fileName)
    : m_Section(section) {
    Init(iniFlag, fileName);
}

VQCSettings::VQCSettings(int sectionId, std::int16_t iniFlag, const VQCStringObj& fileName) {
    m_Section.LoadString(static_cast<std::uint32_t>(sectionId));
    Init(iniFlag, fileName);
}

VQCSettings::VQCSettings(std::int16_t iniFlag) {
    if (m_Section.LoadString(kMsgProductName) == 0 || m_Section.IsEmpty() != 0) m_Section = "Default";
    VQGetIniFilePath(m_IniFile);
    m_Registry = iniFlag == 0 ? 1 : 0;
    if (m_Registry != 0) m_KeyPath = VQCString("Software\\") + VQGetMakerName() + "\\" + m_Section;
}

void VQCSettings::Init(std::int16_t iniFlag, const VQCStringObj& fileName) {
    // The file is worked out in registry mode too, so GetIniFile has an answer in either mode.
    if (fileName.IsEmpty() == 0) {
        m_IniFile = fileName;
    } else if (GetSharedIniPath(m_IniFile) == 0) {
        VQGetIniFilePath(m_IniFile);
    }
    m_Registry = iniFlag == 0 ? 1 : 0;
    if (m_Registry != 0) {
        m_KeyPath = VQCString("Software\\") + VQGetMakerName() + "\\" + m_Section;
    } else {
        m_KeyPath = "";
    }
}

// With key path Software\M\App, sub-section View gives Software\M\App\View. INI mode does not
// nest: there IniSection lets View replace App.
VQCStringObj VQCSettings::SubKey(const VQCStringBase& subSection) const {
    if (subSection.IsEmpty() != 0) return m_KeyPath;
    return VQCString(m_KeyPath) + "\\" + subSection;
}

const char* VQCSettings::IniSection(const VQCStringBase& subSection) const {
    return subSection.IsEmpty() != 0 ? Text(m_Section) : Text(subSection);
}

std::int16_t VQCSettings::WriteString(const VQCStringBase& key, const VQCStringBase& value,
                                      const VQCStringBase& subSection, std::int16_t perUser) {
    if (m_Registry != 0) {
        // The temporary path string lives until this statement ends, long enough for the call that
        // uses its text.
        win::HKEY handle = OpenForWrite(Text(SubKey(subSection)), perUser);
        if (handle == nullptr) return 0;
        const char* text = Text(value);
        // REG_SZ data includes its terminator: abc is stored as 4 bytes.
        const auto size = static_cast<win::DWORD>(value.GetLength() + 1);
        const win::LONG rc = win::RegSetValueExA(handle, Text(key), 0, win::REG_SZ,
                                                 reinterpret_cast<const win::BYTE*>(text), size);
        win::RegCloseKey(handle);
        return rc == win::ERROR_SUCCESS ? 1 : 0;
    }
    return win::WritePrivateProfileStringA(IniSection(subSection), Text(key), Text(value), Text(m_IniFile)) ? 1 : 0;
}

std::int16_t VQCSettings::WriteNumber(const VQCStringBase& key, std::uint32_t value, const VQCStringBase& subSection,
                                      std::int16_t perUser) {
    if (m_Registry != 0) {
        win::HKEY handle = OpenForWrite(Text(SubKey(subSection)), perUser);
        if (handle == nullptr) return 0;
        const win::DWORD number = value;
        const win::LONG rc = win::RegSetValueExA(handle, Text(key), 0, win::REG_DWORD,
                                                 reinterpret_cast<const win::BYTE*>(&number), sizeof number);
        win::RegCloseKey(handle);
        return rc == win::ERROR_SUCCESS ? 1 : 0;
    }
    // The largest 32-bit value, 4294967295, takes 10 digits and a terminator, so 16 bytes suffice.
    char text[16];
    std::snprintf(text, sizeof text, "%lu", static_cast<unsigned long>(value));
    return win::WritePrivateProfileStringA(IniSection(subSection), Text(key), text, Text(m_IniFile)) ? 1 : 0;
}

std::int16_t VQCSettings::ReadString(const VQCStringBase& key, VQCString& value, const VQCStringBase& subSection,
                                     const VQCStringBase& defaultValue) {
    value = defaultValue;
    if (m_Registry != 0) {
        win::HKEY handle = OpenForRead(Text(SubKey(subSection)));
        if (handle == nullptr) return 0;
        std::vector<char> buffer(kReadBuffer + 1, '\0');
        win::DWORD type = 0;
        win::DWORD size = kReadBuffer;
        win::LONG rc = win::RegQueryValueExA(handle, Text(key), nullptr, &type,
                                             reinterpret_cast<win::BYTE*>(buffer.data()), &size);
        // The failed call left the needed byte count in size, and the second try uses it. A value
        // that grew in between fails again and the default stands.
        if (rc == win::ERROR_MORE_DATA) {
            buffer.assign(static_cast<std::size_t>(size) + 1, '\0');
            rc = win::RegQueryValueExA(handle, Text(key), nullptr, &type,
                                       reinterpret_cast<win::BYTE*>(buffer.data()), &size);
        }
        win::RegCloseKey(handle);
        if (rc != win::ERROR_SUCCESS) return 0;
        // The value need not carry its terminator: never read past what was stored.
        const std::size_t stored = std::min<std::size_t>(size, buffer.size() - 1);
        // Three stored bytes abc without a terminator get one at index 3; if one was stored, the
        // text already ends there.
        buffer[stored] = '\0';
        value = buffer.data();
        return 1;
    }
    char buffer[kReadBuffer] = {};
    win::GetPrivateProfileStringA(IniSection(subSection), Text(key), Text(defaultValue), buffer, kReadBuffer,
                                  Text(m_IniFile));
    // An empty result counts as not found, even when the key exists with no text. A missing key
    // with a non-empty default yields that default and returns 1.
    if (buffer[0] == '\0') return 0;
    value = buffer;
    return 1;
}

std::int16_t VQCSettings::ReadNumber(const VQCStringBase& key, std::int32_t& value, const VQCStringBase& subSection,
                                     std::int32_t defaultValue) {
    value = defaultValue;
    if (m_Registry != 0) {
        win::HKEY handle = OpenForRead(Text(SubKey(subSection)));
        if (handle == nullptr) return 0;
        // A separate variable keeps a failed query from disturbing the default already in value.
        win::DWORD number = 0;
        win::DWORD type = 0;
        win::DWORD size = sizeof number;
        const win::LONG rc = win::RegQueryValueExA(handle, Text(key), nullptr, &type,
                                                   reinterpret_cast<win::BYTE*>(&number), &size);
        win::RegCloseKey(handle);
        // Only a whole 32-bit value is taken.
        if (rc != win::ERROR_SUCCESS || size != sizeof number) return 0;
        // WriteNumber takes unsigned values, so a stored 4294967295 reads back as -1.
        value = static_cast<std::int32_t>(number);
        return 1;
    }
    // The profile call gives the default for a missing key, so INI mode returns 1 whether or not
    // the key exists.
    value = static_cast<std::int32_t>(
        win::GetPrivateProfileIntA(IniSection(subSection), Text(key), defaultValue, Text(m_IniFile)));
    return 1;
}

std::int16_t VQCSettings::DeleteValue(const VQCStringBase& key, const VQCStringBase& subSection,
                                      std::int16_t perUser) {
    if (m_Registry != 0) {
        win::HKEY handle = OpenForWrite(Text(SubKey(subSection)), perUser);
        if (handle == nullptr) return 0;
        const win::LONG rc = win::RegDeleteValueA(handle, Text(key));
        win::RegCloseKey(handle);
        return rc == win::ERROR_SUCCESS ? 1 : 0;
    }
    // A null value tells the profile function to remove the key.
    return win::WritePrivateProfileStringA(IniSection(subSection), Text(key), nullptr, Text(m_IniFile)) ? 1 : 0;
}

void VQCSettings::Flush() {
    if (m_Registry != 0) {
        win::RegFlushKey(win::HKEY_LOCAL_MACHINE);
        win::RegFlushKey(win::HKEY_CURRENT_USER);
        return;
    }
    // Three nulls ask the system to write out its cached copy of the INI file instead of changing
    // a key.
    win::WritePrivateProfileStringA(nullptr, nullptr, nullptr, Text(m_IniFile));
}
