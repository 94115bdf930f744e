/*
 * Builds a version block from text and finds values in it again. BuildVersionBlock checks every
 * line first and lays out bytes only when none failed, so `block` is left alone on an error.
 * QueryVersionBlock has VersionBlockSize check the header, then walks the entries in order,
 * comparing each length with that size before moving on. Writer and reader must agree on the
 * padding, or the walk loses its place.
 */
#include "platform/resources/VersionBlock.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <set>

#include "platform/resources/CodePage1252.h"

namespace win {
namespace {

constexpr std::uint32_t kMagic = 0x42565A51;  // "QZVB"
constexpr std::uint32_t kHeader = 12;
constexpr std::uint32_t kMaxBlock = 1u << 20;

void Put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void Put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int k = 0; k < 4; ++k) out.push_back(static_cast<std::uint8_t>(v >> (8 * k)));
}
// Pads the length of the whole vector, while the reader rounds up each part's length with Align4.
// The two agree because the 12-byte header and 8-byte entry heads keep each part starting at a
// multiple of 4.
void Pad4(std::vector<std::uint8_t>& out) {
    while (out.size() % 4) out.push_back(0);
}
std::uint32_t Get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Get32(const std::uint8_t* p) {
    // The top byte is made unsigned before the shift, since a value of 128 or more shifted by 24
    // does not fit a signed int.
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Rounds up to a multiple of 4: 5 becomes 8, and 8 stays 8.
std::uint32_t Align4(std::uint32_t n) { return (n + 3) & ~3u; }

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The path's components, lower-cased, joined by "\" with one leading "\".
std::string NormalPath(std::string_view path) {
    // Runs of backslashes and a trailing one vanish: "VarFileInfo\\Translation\" becomes
    // "\varfileinfo\translation".
    std::string out;
    std::size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && path[i] == '\\') ++i;
        std::size_t j = i;
        while (j < path.size() && path[j] != '\\') ++j;
        if (j > i) {
            out += '\\';
            out += Lower(path.substr(i, j - i));
        }
        i = j;
    }
    return out;
}

struct Entry {
    std::string path;
    std::uint16_t kind;
    std::vector<std::uint8_t> value;
};

}  // namespace

bool BuildVersionBlock(std::string_view text, std::vector<std::uint8_t>& block, std::vector<VersionBlockError>& errors) {
    const std::size_t errorsBefore = errors.size();
    std::vector<std::uint16_t> translation;
    std::vector<std::pair<std::string, std::string>> strings;
    std::set<std::string> seen;
    int lineNo = 0;
    std::size_t pos = 0;
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view raw = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
        // One past the end stops the loop after the last line. Text ending in a newline gives one
        // more empty line, which is skipped as blank.
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        ++lineNo;
        const std::string_view line = Trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            errors.push_back({lineNo, "expected 'key = value'"});
            continue;
        }
        const std::string_view key = Trim(line.substr(0, eq));
        std::string_view value = Trim(line.substr(eq + 1));
        // A backslash in a key would add a component to its path.
        if (key.empty() || key.find_first_of(" \t\\") != std::string_view::npos) {
            errors.push_back({lineNo, "bad key"});
            continue;
        }
        // Keys are compared in lower case because lookups ignore case, so "Comments" and
        // "comments" could not be told apart later.
        if (!seen.insert(Lower(key)).second) {
            errors.push_back({lineNo, "duplicate key " + std::string(key)});
            continue;
        }
        if (Lower(key) == "translation") {
            std::size_t i = 0;
            bool ok = true;
            while (i < value.size()) {
                while (i < value.size() && (value[i] == ' ' || value[i] == '\t')) ++i;
                if (i >= value.size()) break;
                std::size_t j = i;
                while (j < value.size() && value[j] != ' ' && value[j] != '\t') ++j;
                unsigned word = 0;
                const auto [p, ec] = std::from_chars(value.data() + i, value.data() + j, word, 16);
                // Base 16 parsing takes no "0x" prefix: "0x0809" stops at the "x" and fails. The
                // loop still runs on, and `ok` rejects the whole list afterwards.
                if (ec != std::errc() || p != value.data() + j || word > 0xFFFF) ok = false;
                translation.push_back(static_cast<std::uint16_t>(word));
                i = j;
            }
            if (!ok || translation.empty() || translation.size() % 2) {
                errors.push_back({lineNo, "Translation needs pairs of hexadecimal language and code page"});
                translation.clear();
            }
            continue;
        }
        // Quotes let a value keep blanks at its ends. The length test stops a single quote mark
        // from being taken as both the opening and the closing one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        std::size_t bad = 0;
        const auto converted = Utf8ToCp1252(value, &bad);
        if (!converted) {
            errors.push_back({lineNo, "value is not UTF-8 text of code page 1252 (byte " + std::to_string(bad) + ")"});
            continue;
        }
        strings.emplace_back(std::string(key), *converted);
    }
    // Reported only when nothing else failed, because a malformed Translation line has its own
    // error and also leaves the list empty.
    if (translation.empty() && errors.size() == errorsBefore) errors.push_back({1, "no Translation"});
    // The caller's list may hold earlier errors, so the count is compared with the one at the
    // start.
    if (errors.size() != errorsBefore) return false;

    std::vector<Entry> entries;
    Entry tr{"\\VarFileInfo\\Translation", 0, {}};
    for (std::uint16_t w : translation) Put16(tr.value, w);
    entries.push_back(std::move(tr));
    char block8[9];
    // Strings are filed under the first pair only: 0809 04E4 gives "080904E4", eight digits plus
    // the NUL. The checks above guarantee at least two words.
    std::snprintf(block8, sizeof block8, "%04X%04X", translation[0], translation[1]);
    for (auto& [key, value] : strings) {
        Entry e{std::string("\\StringFileInfo\\") + block8 + "\\" + key, 1, {}};
        e.value.assign(value.begin(), value.end());
        // The NUL counts in the stored length, so "1.0" has length 4.
        e.value.push_back(0);
        entries.push_back(std::move(e));
    }

    block.clear();
    Put32(block, kMagic);
    // Holds the place of the total size, which is filled in at bytes 4 to 7 once all entries are
    // written.
    Put32(block, 0);
    Put32(block, static_cast<std::uint32_t>(entries.size()));
    for (const Entry& e : entries) {
        Put16(block, static_cast<std::uint16_t>(e.path.size()));
        Put16(block, e.kind);
        Put32(block, static_cast<std::uint32_t>(e.value.size()));
        block.insert(block.end(), e.path.begin(), e.path.end());
        Pad4(block);
        block.insert(block.end(), e.value.begin(), e.value.end());
        Pad4(block);
    }
    const auto size = static_cast<std::uint32_t>(block.size());
    for (int k = 0; k < 4; ++k) block[4 + k] = static_cast<std::uint8_t>(size >> (8 * k));
    return true;
}

std::uint32_t VersionBlockSize(const void* block, std::size_t available) {
    if (!block || available < kHeader) return 0;
    const auto* p = static_cast<const std::uint8_t*>(block);
    if (Get32(p) != kMagic) return 0;
    const std::uint32_t size = Get32(p + 4);
    // The claimed size may be smaller than `available`, but not larger; the rest of the code works
    // with the claimed size.
    if (size < kHeader || size > kMaxBlock || size > available) return 0;
    return size;
}

bool QueryVersionBlock(std::span<const std::uint8_t> block, std::string_view subBlock, const void** value,
                       std::uint32_t* length) {
    const std::uint32_t size = VersionBlockSize(block.data(), block.size());
    if (!size) return false;
    const std::uint8_t* p = block.data();
    const std::uint32_t count = Get32(p + 8);
    const std::string wanted = NormalPath(subBlock);
    std::uint32_t at = kHeader;
    for (std::uint32_t i = 0; i < count; ++i) {
        // `at` never exceeds `size` here, so the subtraction cannot wrap. A count larger than the
        // entries present ends here when fewer than 8 bytes are left.
        if (size - at < 8) return false;
        const std::uint32_t pathLen = Get16(p + at);
        const std::uint32_t kind = Get16(p + at + 2);
        const std::uint32_t valueLen = Get32(p + at + 4);
        at += 8;
        if (pathLen > size - at) return false;
        const std::string_view path(reinterpret_cast<const char*>(p + at), pathLen);
        at += Align4(pathLen);
        // The padded path can reach past the end even when the path itself fits, so `at` is tested
        // before it is subtracted.
        if (at > size || valueLen > size - at) return false;
        if (NormalPath(path) == wanted) {
            // A text must end inside the block, so callers can read it as a C string.
            if (kind == 1 && (valueLen == 0 || p[at + valueLen - 1] != 0)) return false;
            if (value) *value = p + at;
            if (length) *length = valueLen;
            return true;
        }
        at += Align4(valueLen);
        if (at > size) return false;
    }
    return false;
}

}  // namespace win
