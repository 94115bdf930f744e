// Named string and number values kept in a section of an INI file or in the registry below
// "Software\<maker>\<section>". One object names one place; each call may narrow it by a
// sub-section (INI: another section of the same file; registry: a sub-key). Every call opens,
// uses and closes what it needs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/VQCString.h"

class VQCSettings {
public:
    // `iniFlag` 0 selects registry mode; any other value INI mode. The INI file is `fileName`,
    // else the shared INI file that WIN.INI names, else the title's own INI file.
    VQCSettings(const VQCStringObj& section, std::int16_t iniFlag, const VQCStringObj& fileName);
    // The section is the text of string `sectionId`.
    VQCSettings(int sectionId, std::int16_t iniFlag, const VQCStringObj& fileName);
    // The section is the product name (string 1200), or "Default"; the title's own INI file.
    explicit VQCSettings(std::int16_t iniFlag);
    VQCSettings(const VQCSettings& other) = default;
    VQCSettings& operator=(const VQCSettings& other) = default;
    ~VQCSettings() = default;

    // All return 1 for success, 0 for failure. An empty sub-section means the store's own.
    std::int16_t WriteString(const VQCStringBase& key, const VQCStringBase& value, const VQCStringBase& subSection,
                             std::int16_t perUser);
    std::int16_t WriteNumber(const VQCStringBase& key, std::uint32_t value, const VQCStringBase& subSection,
                             std::int16_t perUser);
    // The out value is the default first; registry: the current user's key, else (only when
    // that key does not exist) the machine's.
    std::int16_t ReadString(const VQCStringBase& key, VQCString& value, const VQCStringBase& subSection,
                            const VQCStringBase& defaultValue);
    std::int16_t ReadNumber(const VQCStringBase& key, std::int32_t& value, const VQCStringBase& subSection,
                            std::int32_t defaultValue);
    std::int16_t DeleteValue(const VQCStringBase& key, const VQCStringBase& subSection, std::int16_t perUser);
    void Flush();

    const VQCStringObj& GetIniFile() const { return m_IniFile; }
    const VQCStringObj& GetSection() const { return m_Section; }
    std::int16_t IsRegistry() const { return m_Registry; }
    const VQCStringObj& GetKeyPath() const { return m_KeyPath; }

private:
    void Init(std::int16_t iniFlag, const VQCStringObj& fileName);
    VQCStringObj SubKey(const VQCStringBase& subSection) const;
    const char* IniSection(const VQCStringBase& subSection) const;

    VQCStringObj m_IniFile;
    VQCStringObj m_Section;
    std::int16_t m_Registry = 0;
    VQCStringObj m_KeyPath;
};

// The maker's name (string 8000, else the same text built in).
VQCStringObj VQGetMakerName();
// The file named by the key "path" of the WIN.INI section named by string 3013 ("mmapp");
// 0 when that string does not load or the value is empty.
std::int16_t GetSharedIniPath(VQCString& path);
// The title's INI file, looked for anew on every call: the program directory when the shared
// INI file has Developer = 1, the installed directory it names, the program directory, else
// the bare file name.
void VQGetIniFilePath(VQCString& path);
// The same, and the places looked in, in order (the found file is the last of them).
void VQGetIniFilePath(VQCString& path, std::vector<std::string>& searched);
// The program directory (drive and directory of the executable) with its trailing backslash.
VQCStringObj VQGetProgramDirectory();
// The longest name the program gives a file of its directory: a DOS name, 8 + 1 + 3 characters.
constexpr std::size_t kVQLongestFileName = 12;
// The program directory in full, however long (VQGetProgramDirectory cuts it at the path limit).
std::string VQGetFullProgramDirectory();
// True when every file of the program directory has a path the program can hold (MAX_PATH - 1
// characters); a longer directory would be cut short and misread.
bool VQProgramDirectoryFits();
