// One registry hive: keys (paths compared without regard to ASCII case) holding typed values,
// kept in memory and, for a file-backed hive, written back atomically after every change.
// The file is text: "[Key\Path]" lines, then "name"="text", "name"=dword:0000002a or
// "name"=hex(T):0a,0b lines.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/WinTypes.h"

namespace win {

class RegistryStore {
public:
    struct Value {
        std::string name;   // as first written
        DWORD type = 0;
        std::vector<BYTE> data;
    };
    struct Key {
        std::string path;   // as first written
        std::map<std::string, Value> values;  // by folded name
    };

    // A hive on `file` (empty: in memory only). `readOnly` refuses every change.
    void Configure(std::string file, bool readOnly);
    bool ReadOnly() const { return m_readOnly; }
    const std::string& File() const { return m_file; }

    static std::string Normalize(const std::string& path);  // "a\\b\" -> "a\b"
    static std::string Fold(const std::string& s);

    bool HasKey(const std::string& path);
    // Creates the key and its parents. Returns 0, or ERROR_ACCESS_DENIED / a write error.
    DWORD CreateKey(const std::string& path, bool& created);
    DWORD DeleteKey(const std::string& path);
    const Value* GetValue(const std::string& path, const std::string& name);
    DWORD SetValue(const std::string& path, const std::string& name, DWORD type, std::vector<BYTE> data);
    DWORD DeleteValue(const std::string& path, const std::string& name);
    DWORD Flush();

    // Text form of the hive and its parser (malformed lines are skipped).
    std::string Serialize() const;
    void Parse(const std::string& text);

private:
    void EnsureLoaded();
    DWORD Save();

    std::string m_file;
    bool m_readOnly = false;
    bool m_loaded = false;
    std::map<std::string, Key> m_keys;  // by folded path
};

}  // namespace win
