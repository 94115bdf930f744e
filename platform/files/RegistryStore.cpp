/*
 * Holds one registry hive in memory and mirrors it to a text file. The file is parsed on first
 * access, and each successful change writes the complete hive again before returning. Keys and
 * values are found by lower-cased names, while the spelling first used is kept for the file.
 * Serialize and Parse are counterparts, so a change to the line format has to be made in both.
 * Without a file name the same code works purely in memory. Configure must come first, and calling
 * it again throws away what was loaded.
 */
#include "platform/files/RegistryStore.h"

#include <cstdio>
#include <cstring>

#include "platform/files/AtomicFile.h"
#include "platform/files/Files.h"
#include "platform/files/Registry.h"

namespace win {

namespace {

// Puts a backslash before quotes and backslashes, so a"b\c becomes a\"b\\c; ReadQuoted undoes it
// by taking whatever follows a backslash literally.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out;
}

// Reads a quoted text starting at `pos` (at the opening quote); advances past the closing one.
bool ReadQuoted(const std::string& line, std::size_t& pos, std::string& out) {
    if (pos >= line.size() || line[pos] != '"') return false;
    out.clear();
    for (++pos; pos < line.size(); ++pos) {
        char c = line[pos];
        if (c == '\\' && pos + 1 < line.size()) {
            out += line[++pos];
        } else if (c == '"') {
            ++pos;
            return true;
        } else {
            out += c;
        }
    }
    // The closing quote never came. `out` may hold part of the text by now, and Parse skips such a
    // line.
    return false;
}

// Tells whether the quoted form can carry the data. Parse puts back exactly one final NUL, so data
// without one, or with a NUL inside, would come back changed, and a line break would split the
// line. A lone NUL, the empty string, passes.
bool PrintableText(const std::vector<BYTE>& d) {
    if (d.empty() || d.back() != 0) return false;
    for (std::size_t i = 0; i + 1 < d.size(); ++i)
        if (d[i] == 0 || d[i] == '\r' || d[i] == '\n') return false;
    return true;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

void RegistryStore::Configure(std::string file, bool readOnly) {
    m_file = std::move(file);
    m_readOnly = readOnly;
    // Loading is put off until the store is used, so configuring doesn't touch the file.
    m_loaded = false;
    m_keys.clear();
}

// Folds ASCII letters only; other bytes stay as they are, so accented letters still differ by
// case.
std::string RegistryStore::Fold(const std::string& s) {
    std::string out = s;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string RegistryStore::Normalize(const std::string& path) {
    std::string out, cur;
    // The loop runs one step past the end so that the last segment is added too. Empty segments
    // vanish: "\Software\\App\" becomes "Software\App".
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '\\') {
            if (!cur.empty()) out += (out.empty() ? "" : "\\") + cur;
            cur.clear();
        } else {
            cur += path[i];
        }
    }
    return out;
}

void RegistryStore::EnsureLoaded() {
    if (m_loaded) return;
    // Set whether or not the read works, so a missing file means an empty store and isn't tried
    // again until Configure.
    m_loaded = true;
    m_keys.clear();
    std::string text;
    if (!m_file.empty() && ReadWholeFile(m_file, text, 16u << 20)) Parse(text);
}

DWORD RegistryStore::Save() {
    if (m_file.empty()) return 0;
    return AtomicWriteFile(m_file, Serialize(), true);
}

bool RegistryStore::HasKey(const std::string& path) {
    EnsureLoaded();
    std::string p = Normalize(path);
    // The root has no entry in m_keys but counts as present. Value calls look for an entry, so on
    // the root they find none.
    return p.empty() || m_keys.count(Fold(p)) != 0;
}

DWORD RegistryStore::CreateKey(const std::string& path, bool& created) {
    EnsureLoaded();
    created = false;
    std::string p = Normalize(path);
    // Comes before the read-only check, so that existing keys can be opened in a store that
    // refuses changes.
    if (p.empty() || m_keys.count(Fold(p))) return 0;
    if (m_readOnly) return ERROR_ACCESS_DENIED;
    std::size_t pos = 0;
    // Adds each missing ancestor from the top down: "A\B\C" checks "A", then "A\B", then "A\B\C".
    // Existing levels keep their spelling and values.
    for (;;) {
        std::size_t sep = p.find('\\', pos);
        std::string prefix = sep == std::string::npos ? p : p.substr(0, sep);
        std::string f = Fold(prefix);
        if (!m_keys.count(f)) m_keys[f] = Key{prefix, {}};
        if (sep == std::string::npos) break;
        pos = sep + 1;
    }
    created = true;
    return Save();
}

DWORD RegistryStore::DeleteKey(const std::string& path) {
    EnsureLoaded();
    std::string f = Fold(Normalize(path));
    if (f.empty() || !m_keys.count(f)) return ERROR_FILE_NOT_FOUND;
    if (m_readOnly) return ERROR_ACCESS_DENIED;
    auto next = m_keys.upper_bound(f);
    if (next != m_keys.end() && next->first.compare(0, f.size() + 1, f + "\\") == 0) return ERROR_ACCESS_DENIED;
    m_keys.erase(f);
    return Save();
}

// The pointer refers to data inside the store, so copy what is needed before the value is changed
// or deleted, or the store is reconfigured.
const RegistryStore::Value* RegistryStore::GetValue(const std::string& path, const std::string& name) {
    EnsureLoaded();
    auto k = m_keys.find(Fold(Normalize(path)));
    if (k == m_keys.end()) return nullptr;
    auto v = k->second.values.find(Fold(name));
    return v == k->second.values.end() ? nullptr : &v->second;
}

DWORD RegistryStore::SetValue(const std::string& path, const std::string& name, DWORD type, std::vector<BYTE> data) {
    EnsureLoaded();
    // Tested before the lookup, so a read-only store answers ERROR_ACCESS_DENIED even for a
    // missing key; DeleteValue looks first and answers ERROR_FILE_NOT_FOUND.
    if (m_readOnly) return ERROR_ACCESS_DENIED;
    auto k = m_keys.find(Fold(Normalize(path)));
    if (k == m_keys.end()) return ERROR_FILE_NOT_FOUND;
    Value& v = k->second.values[Fold(name)];
    // The first spelling of a name is kept when the value is set again with different case.
    if (v.name.empty()) v.name = name;
    v.type = type;
    v.data = std::move(data);
    return Save();
}

DWORD RegistryStore::DeleteValue(const std::string& path, const std::string& name) {
    EnsureLoaded();
    auto k = m_keys.find(Fold(Normalize(path)));
    if (k == m_keys.end()) return ERROR_FILE_NOT_FOUND;
    if (!k->second.values.count(Fold(name))) return ERROR_FILE_NOT_FOUND;
    if (m_readOnly) return ERROR_ACCESS_DENIED;
    k->second.values.erase(Fold(name));
    return Save();
}

DWORD RegistryStore::Flush() {
    EnsureLoaded();
    // A read-only store has nothing to write and reports success; otherwise the file is written
    // even if nothing changed.
    return m_readOnly ? 0 : Save();
}

std::string RegistryStore::Serialize() const {
    std::string out = "; registry hive\n";
    for (const auto& [folded, key] : m_keys) {
        out += "\n[" + key.path + "]\n";
        for (const auto& [fn, v] : key.values) {
            out += '"';
            out += Escape(v.name);
            out += "\"=";
            // Text that the quoted form can't carry falls through to the hex form, which keeps the
            // type and every byte.
            if (v.type == REG_SZ && PrintableText(v.data)) {
                out += '"';
                out += Escape(std::string(v.data.begin(), v.data.end() - 1));
                out += '"';
            } else if (v.type == REG_DWORD && v.data.size() == 4) {
                // The bytes are least significant first, whatever the host's order: 01 02 00 00 is
                // written as dword:00000201.
                DWORD d = static_cast<DWORD>(v.data[0]) | (static_cast<DWORD>(v.data[1]) << 8) |
                          (static_cast<DWORD>(v.data[2]) << 16) | (static_cast<DWORD>(v.data[3]) << 24);
                char buf[16];
                std::snprintf(buf, sizeof buf, "dword:%08x", d);
                out += buf;
            } else {
                char buf[24];
                // Type 3 with the bytes 0a and ff becomes hex(3):0a,ff. No data leaves nothing
                // after the colon, which Parse reads back as an empty value.
                std::snprintf(buf, sizeof buf, "hex(%x):", v.type);
                out += buf;
                for (std::size_t i = 0; i < v.data.size(); ++i) {
                    std::snprintf(buf, sizeof buf, i ? ",%02x" : "%02x", v.data[i]);
                    out += buf;
                }
            }
            out += "\n";
        }
    }
    return out;
}

void RegistryStore::Parse(const std::string& text) {
    m_loaded = true;
    m_keys.clear();
    Key* current = nullptr;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string line = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        pos = end == std::string::npos ? text.size() : end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == ';') continue;
        if (line[0] == '[') {
            // The last bracket closes the path, so a key name may contain "]" itself. Without a
            // closing bracket the rest of the line is taken.
            std::size_t close = line.rfind(']');
            std::string path = Normalize(line.substr(1, close == std::string::npos || close == 0 ? std::string::npos : close - 1));
            // Cleared first, so that values below a section with an empty path are dropped instead
            // of landing in the previous key.
            current = nullptr;
            if (path.empty()) continue;
            // Parents exist whenever a child does.
            std::size_t p = 0;
            for (;;) {
                std::size_t sep = path.find('\\', p);
                std::string prefix = sep == std::string::npos ? path : path.substr(0, sep);
                if (!m_keys.count(Fold(prefix))) m_keys[Fold(prefix)] = Key{prefix, {}};
                if (sep == std::string::npos) break;
                p = sep + 1;
            }
            current = &m_keys[Fold(path)];
            continue;
        }
        // Values ahead of the first usable section belong to no key. Lines skipped here or below
        // aren't kept, so the next save drops them from the file.
        if (!current) continue;
        std::size_t p = 0;
        std::string name;
        if (!ReadQuoted(line, p, name) || p >= line.size() || line[p] != '=') continue;
        ++p;
        Value v;
        v.name = name;
        std::string rest = line.substr(p);
        if (!rest.empty() && rest[0] == '"') {
            std::size_t q = 0;
            std::string s;
            if (!ReadQuoted(rest, q, s)) continue;
            v.type = REG_SZ;
            v.data.assign(s.begin(), s.end());
            v.data.push_back(0);
        } else if (rest.compare(0, 6, "dword:") == 0 && rest.size() == 14) {
            DWORD d = 0;
            bool ok = true;
            for (std::size_t i = 6; i < 14; ++i) {
                int h = HexDigit(rest[i]);
                ok = ok && h >= 0;
                // A bad digit counts as 0 just to finish the loop; `ok` then rejects the whole
                // line.
                d = (d << 4) | static_cast<DWORD>(h < 0 ? 0 : h);
            }
            if (!ok) continue;
            v.type = REG_DWORD;
            v.data = {static_cast<BYTE>(d), static_cast<BYTE>(d >> 8), static_cast<BYTE>(d >> 16), static_cast<BYTE>(d >> 24)};
        } else if (rest.compare(0, 4, "hex(") == 0) {
            std::size_t close = rest.find("):");
            // The type needs one to eight digits starting at index 4, so the closing mark lies
            // between 5 and 12. More digits wouldn't fit in 32 bits.
            if (close == std::string::npos || close < 5 || close > 12) continue;
            DWORD t = 0;
            bool ok = true;
            for (std::size_t i = 4; i < close; ++i) {
                int h = HexDigit(rest[i]);
                ok = ok && h >= 0;
                t = (t << 4) | static_cast<DWORD>(h < 0 ? 0 : h);
            }
            std::string bytes = rest.substr(close + 2);
            // Each step takes two digits and a comma; the comma may be absent after the last byte.
            // One bad pair rejects the whole value instead of shortening it.
            for (std::size_t i = 0; ok && i < bytes.size(); i += 3) {
                int hi = HexDigit(bytes[i]);
                int lo = i + 1 < bytes.size() ? HexDigit(bytes[i + 1]) : -1;
                ok = hi >= 0 && lo >= 0 && (i + 2 >= bytes.size() || bytes[i + 2] == ',');
                if (ok) v.data.push_back(static_cast<BYTE>(hi * 16 + lo));
            }
            if (!ok) continue;
            v.type = t;
        } else {
            continue;
        }
        std::string f = Fold(v.name);
        // If a name occurs twice in a key, ignoring case, the first one wins.
        if (!current->values.count(f)) current->values[f] = std::move(v);
    }
}

}  // namespace win
