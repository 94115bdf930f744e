/*
 * Turns string files, manifests and version text into tables of strings and resources, and copies
 * those into a ResourceBundle. A bad line is recorded with its file and line number and left out
 * while reading goes on, so one run can report many mistakes; version text is taken whole or not
 * at all. Tables and errors build up over calls, so duplicates are caught across files and the
 * first definition stays. InstallInto does not look at the errors, so a caller who wants all or
 * nothing must check Errors() first.
 */
#include "platform/resources/ResourceSources.h"

#include <charconv>

#include "platform/resources/CodePage1252.h"
#include "platform/resources/VersionBlock.h"

namespace win {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// Accepts plain decimal digits only, with no sign or blanks, and the whole text must be used up:
// "12a" fails because parsing stops at the "a". "70000" parses but exceeds a maximum of 65535. On
// false, `value` may still have been changed.
bool ParseNumber(std::string_view s, unsigned max, unsigned& value) {
    if (s.empty()) return false;
    const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && p == s.data() + s.size() && value <= max;
}

bool IsComment(std::string_view line) {
    const std::string_view t = Trim(line);
    return t.empty() || t[0] == '#';
}

// Numbers are tried first, so "2" and "RT_BITMAP" in the type column give the same key and count
// as duplicates. The RT_ names match in exact case only; in the name column they are ordinary
// names.
ResourceKey ParseKey(std::string_view token, bool allowTypeNames) {
    static const std::pair<const char*, WORD> kTypes[] = {
        {"RT_CURSOR", 1}, {"RT_BITMAP", 2}, {"RT_ICON", 3}, {"RT_MENU", 4}, {"RT_DIALOG", 5},
        {"RT_STRING", 6}, {"RT_RCDATA", 10}, {"RT_GROUP_CURSOR", 12}, {"RT_VERSION", 16},
    };
    unsigned n = 0;
    if (ParseNumber(token, 0xFFFF, n)) return ResourceKey::Number(static_cast<WORD>(n));
    if (allowTypeNames) {
        for (const auto& [name, id] : kTypes) {
            if (token == name) return ResourceKey::Number(id);
        }
    }
    return ResourceKey::Name(token);
}

}  // namespace

std::string SourceError::ToString() const { return file + ":" + std::to_string(line) + ": " + message; }

std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    // A final newline adds no empty line: "a\nb\n" gives two lines, and empty text gives none. The
    // views point into `text`, which must outlive them.
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string_view::npos) nl = text.size();
        std::string_view line = text.substr(pos, nl - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        pos = nl + 1;
    }
    return lines;
}

void ResourceSources::AddStringFile(const std::string& file, std::string_view text) {
    int lineNo = 0;
    for (std::string_view line : SplitLines(text)) {
        ++lineNo;
        if (IsComment(line)) continue;
        const std::size_t tab = line.find('\t');
        unsigned id = 0;
        if (tab == std::string_view::npos || !ParseNumber(Trim(line.substr(0, tab)), 0xFFFF, id)) {
            m_errors.push_back({file, lineNo, "expected 'ID<TAB>text' with a decimal id up to 65535"});
            continue;
        }
        // Only the id is trimmed. Blanks around the text, and any further tabs, belong to the
        // string.
        const std::string_view raw = line.substr(tab + 1);
        std::string unescaped;
        bool ok = true;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '\\') {
                unescaped += raw[i];
                continue;
            }
            // A backslash at the end of the line yields NUL here, which matches no escape and is
            // reported like an unknown one.
            const char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
            if (next == 'n') {
                unescaped += '\n';
            } else if (next == 't') {
                unescaped += '\t';
            } else if (next == '\\') {
                unescaped += '\\';
            } else {
                m_errors.push_back({file, lineNo, "unknown escape (only \\n, \\t and \\\\)"});
                ok = false;
                break;
            }
            // Steps over the escape letter; the loop's own increment steps over the backslash.
            ++i;
        }
        if (!ok) continue;
        if (unescaped.empty()) {
            m_errors.push_back({file, lineNo, "empty text for id " + std::to_string(id)});
            continue;
        }
        std::size_t bad = 0;
        auto converted = Utf8ToCp1252(unescaped, &bad);
        if (!converted) {
            m_errors.push_back({file, lineNo, "text is not UTF-8 of characters in code page 1252"});
            continue;
        }
        // The duplicate check comes last, so a line rejected above does not claim its id.
        const auto origin = m_stringOrigin.find(id);
        if (origin != m_stringOrigin.end()) {
            m_errors.push_back({file, lineNo,
                                "string id " + std::to_string(id) + " is already defined at " + origin->second.first +
                                    ":" + std::to_string(origin->second.second)});
            continue;
        }
        m_stringOrigin[id] = {file, lineNo};
        m_strings[id] = std::move(*converted);
    }
}

void ResourceSources::AddManifest(const std::string& file, std::string_view text, const FileReader& reader) {
    int lineNo = 0;
    for (std::string_view line : SplitLines(text)) {
        ++lineNo;
        if (IsComment(line)) continue;
        std::string_view rest = Trim(line);
        std::string_view tokens[2];
        bool ok = true;
        // Cuts off the first two words; whatever remains is the path, which may contain blanks:
        // "RT_BITMAP 5 art/my file.bmp" reads "art/my file.bmp".
        for (auto& token : tokens) {
            const std::size_t end = rest.find_first_of(" \t");
            if (end == std::string_view::npos) {
                ok = false;
                break;
            }
            token = rest.substr(0, end);
            rest = Trim(rest.substr(end));
        }
        if (!ok || rest.empty()) {
            m_errors.push_back({file, lineNo, "expected 'TYPE NAME FILE'"});
            continue;
        }
        SourceResource res;
        res.type = ParseKey(tokens[0], true);
        res.name = ParseKey(tokens[1], false);
        res.file = file;
        res.line = lineNo;
        const std::string path(rest);
        // An empty std::function tests false, so a missing reader is reported as an unreadable
        // file instead of throwing when called.
        if (!reader || !reader(path, res.data)) {
            m_errors.push_back({file, lineNo, "cannot read " + path});
            continue;
        }
        // The file header takes 14 bytes and the info header after it 40, so 53 bytes are refused
        // and 54 accepted. Only the file header is removed. Data without the "BM" mark is stored
        // as it was read.
        if (res.type == ResourceKey::Number(2) && res.data.size() >= 2 && res.data[0] == 'B' && res.data[1] == 'M') {
            if (res.data.size() < 14 + 40) {
                m_errors.push_back({file, lineNo, path + " is too short for a bitmap"});
                continue;
            }
            res.data.erase(res.data.begin(), res.data.begin() + 14);
        }
        AddResource(std::move(res));
    }
}

void ResourceSources::AddVersionFile(const std::string& file, std::string_view text) {
    SourceResource res;
    res.type = ResourceKey::Number(16);
    res.name = ResourceKey::Number(1);
    res.file = file;
    // The block comes from the whole file, so a duplicate is reported at its first line.
    res.line = 1;
    std::vector<VersionBlockError> errors;
    if (!BuildVersionBlock(text, res.data, errors)) {
        for (const auto& e : errors) m_errors.push_back({file, e.line, e.message});
        return;
    }
    AddResource(std::move(res));
}

// The first declaration stays and the later one becomes an error, unlike
// ResourceBundle::AddResource, where the later one replaces it.
void ResourceSources::AddResource(SourceResource resource) {
    for (const auto& other : m_resources) {
        if (other.type == resource.type && other.name == resource.name) {
            m_errors.push_back({resource.file, resource.line,
                                "resource " + resource.type.ToString() + " " + resource.name.ToString() +
                                    " is already defined at " + other.file + ":" + std::to_string(other.line)});
            return;
        }
    }
    m_resources.push_back(std::move(resource));
}

void ResourceSources::InstallInto(ResourceBundle& bundle) const {
    for (const auto& [id, text] : m_strings) bundle.AddString(id, text);
    for (const auto& res : m_resources) bundle.AddResource(res.type, res.name, res.data);
}

}  // namespace win
