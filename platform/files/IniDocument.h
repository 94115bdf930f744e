// An INI file held as its lines, with Windows profile semantics for lookups and edits:
// sections and keys compared without regard to ASCII case, the first section and the first key
// of a name win, values trimmed (and one pair of enclosing quotes removed), lines starting with
// ';' are comments, key lines before the first section are ignored. Edits change only the lines
// concerned, so comments, other keys and the line-ending style stay as they were.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace win {

class IniDocument {
public:
    IniDocument() = default;
    static IniDocument Parse(std::string_view text);
    std::string Serialize() const;

    std::optional<std::string> Get(std::string_view section, std::string_view key) const;
    bool HasSection(std::string_view section) const;
    // Section names in file order, each name once (first spelling).
    std::vector<std::string> SectionNames() const;
    // Keys and values of the first section of that name, first occurrence of each key only.
    std::optional<std::vector<std::pair<std::string, std::string>>> Entries(std::string_view section) const;

    // Set (replacing the first occurrence, else adding at the end of the section, else adding
    // the section at the end). False, with nothing changed, when a name or value could not be
    // written back as one line: a line break anywhere, '=' in a key or ']' in a section name,
    // or an empty key.
    bool Set(std::string_view section, std::string_view key, std::string_view value);
    // Removes every occurrence of the key in the first section of that name.
    bool DeleteKey(std::string_view section, std::string_view key);
    // Removes every section of that name with all its lines.
    bool DeleteSection(std::string_view section);

    static bool NameEquals(std::string_view a, std::string_view b);
    static std::string_view Trim(std::string_view s);

private:
    enum class Kind { Other, Section, Key, Comment };
    struct Parsed {
        Kind kind = Kind::Other;
        std::string_view name;   // section name or key
        std::string_view value;  // key value (trimmed, unquoted)
    };
    static Parsed Classify(std::string_view line);
    // Index of the header line of the first section with that name, or -1.
    long FindSection(std::string_view section) const;
    // One past the last line of the section that starts at header `h`.
    std::size_t SectionEnd(std::size_t h) const;

    std::vector<std::string> m_lines;
    std::string m_eol = "\r\n";
    bool m_finalEol = true;
};

}  // namespace win
