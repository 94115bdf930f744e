/*
 * Splits INI text into lines, answers lookups by classifying those lines again on each call, and
 * joins them back on output. No index is kept, so an edit only has to change the line list and the
 * next lookup sees it. Lookups and edits find their section through one header search and treat
 * the lines up to the next header as its body. Line endings are held apart from the lines and put
 * back by Serialize.
 */
#include "platform/files/IniDocument.h"

namespace win {

namespace {

// Folds only A to Z, so the result does not depend on the locale and bytes outside ASCII must
// match exactly.
char FoldAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool HasLineBreak(std::string_view s) {
    return s.find('\n') != std::string_view::npos || s.find('\r') != std::string_view::npos;
}

}  // namespace

// The result is a view into the argument, so it is valid only as long as the caller's text is.
std::string_view IniDocument::Trim(std::string_view s) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

bool IniDocument::NameEquals(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (FoldAscii(a[i]) != FoldAscii(b[i])) return false;
    return true;
}

IniDocument IniDocument::Parse(std::string_view text) {
    IniDocument doc;
    std::size_t crlf = text.find("\r\n");
    std::size_t lf = text.find('\n');
    // The first line break decides the style for the whole document. In "a\r\nb\n" the first '\n'
    // is at 2 and "\r\n" at 1, so 1 + 1 == 2 selects CRLF. Text without any '\n' keeps the CRLF
    // default.
    if (lf != std::string_view::npos) doc.m_eol = (crlf != std::string_view::npos && crlf + 1 == lf) ? "\r\n" : "\n";
    // Remembers whether the last line was terminated, because "a" and "a\n" both parse to the
    // single line "a" and Serialize must tell them apart.
    doc.m_finalEol = text.empty() || text.back() == '\n';
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::string_view line = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        doc.m_lines.emplace_back(line);
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return doc;
}

std::string IniDocument::Serialize() const {
    std::string out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i];
        if (i + 1 < m_lines.size() || m_finalEol) out += m_eol;
    }
    return out;
}

// The returned name and value are views into line, so they must be copied before that line is
// changed or erased. Blank lines and lines without '=' come back as Other.
IniDocument::Parsed IniDocument::Classify(std::string_view line) {
    Parsed p;
    std::string_view t = Trim(line);
    if (t.empty()) return p;
    if (t.front() == '[') {
        std::string_view inner = t.substr(1);
        std::size_t close = inner.find(']');
        // Text after the first ']' is ignored, so "[Fonts] x" names "Fonts". Without a ']' the
        // rest of the line is the name.
        if (close != std::string_view::npos) inner = inner.substr(0, close);
        p.kind = Kind::Section;
        p.name = Trim(inner);
        return p;
    }
    if (t.front() == ';') {
        p.kind = Kind::Comment;
        return p;
    }
    std::size_t eq = t.find('=');
    if (eq == std::string_view::npos) return p;
    p.kind = Kind::Key;
    p.name = Trim(t.substr(0, eq));
    std::string_view v = Trim(t.substr(eq + 1));
    // Trimming comes before unquoting, so spaces inside the quotes survive: key = " a " yields a
    // value with both spaces. The size test keeps a lone quote character from counting as a pair.
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
        v = v.substr(1, v.size() - 2);
    p.value = v;
    return p;
}

long IniDocument::FindSection(std::string_view section) const {
    section = Trim(section);
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        Parsed p = Classify(m_lines[i]);
        if (p.kind == Kind::Section && NameEquals(p.name, section)) return static_cast<long>(i);
    }
    return -1;
}

// Returns the line count when no further header follows, so the section then runs to the end of
// the document.
std::size_t IniDocument::SectionEnd(std::size_t h) const {
    std::size_t i = h + 1;
    while (i < m_lines.size() && Classify(m_lines[i]).kind != Kind::Section) ++i;
    return i;
}

std::optional<std::string> IniDocument::Get(std::string_view section, std::string_view key) const {
    long h = FindSection(section);
    if (h < 0) return std::nullopt;
    std::string_view k = Trim(key);
    std::size_t end = SectionEnd(static_cast<std::size_t>(h));
    for (std::size_t i = static_cast<std::size_t>(h) + 1; i < end; ++i) {
        Parsed p = Classify(m_lines[i]);
        if (p.kind == Kind::Key && NameEquals(p.name, k)) return std::string(p.value);
    }
    // A missing section and a missing key give the same answer; HasSection tells them apart.
    return std::nullopt;
}

bool IniDocument::HasSection(std::string_view section) const { return FindSection(section) >= 0; }

std::vector<std::string> IniDocument::SectionNames() const {
    std::vector<std::string> names;
    for (const std::string& line : m_lines) {
        Parsed p = Classify(line);
        if (p.kind != Kind::Section) continue;
        bool seen = false;
        for (const std::string& n : names) seen = seen || NameEquals(n, p.name);
        if (!seen) names.emplace_back(p.name);
    }
    return names;
}

std::optional<std::vector<std::pair<std::string, std::string>>> IniDocument::Entries(std::string_view section) const {
    long h = FindSection(section);
    // No value means there is no such section, while a section without keys gives an empty list.
    if (h < 0) return std::nullopt;
    std::vector<std::pair<std::string, std::string>> entries;
    std::size_t end = SectionEnd(static_cast<std::size_t>(h));
    for (std::size_t i = static_cast<std::size_t>(h) + 1; i < end; ++i) {
        Parsed p = Classify(m_lines[i]);
        if (p.kind != Kind::Key) continue;
        bool seen = false;
        for (const auto& e : entries) seen = seen || NameEquals(e.first, p.name);
        if (!seen) entries.emplace_back(std::string(p.name), std::string(p.value));
    }
    return entries;
}

bool IniDocument::Set(std::string_view section, std::string_view key, std::string_view value) {
    std::string_view k = Trim(key);
    std::string_view s = Trim(section);
    // Line breaks are looked for in the untrimmed arguments, since Trim would hide one at either
    // end. A key starting with '[' or ';' is refused because Classify would read the line back as
    // a header or comment. The empty test comes first so that front() has a character to read.
    if (k.empty() || HasLineBreak(key) || HasLineBreak(value) || HasLineBreak(section) ||
        k.find('=') != std::string_view::npos || s.find(']') != std::string_view::npos ||
        k.front() == '[' || k.front() == ';')
        return false;
    std::string line = std::string(k) + "=" + std::string(value);
    long h = FindSection(s);
    if (h < 0) {
        // A blank line sets the new section off from the text before it, unless the document is
        // empty or already ends in a blank line.
        if (!m_lines.empty() && !Trim(m_lines.back()).empty()) m_lines.emplace_back();
        std::string header = "[";
        header += s;
        header += ']';
        m_lines.push_back(std::move(header));
        m_lines.push_back(line);
        m_finalEol = true;
        return true;
    }
    std::size_t hs = static_cast<std::size_t>(h);
    std::size_t end = SectionEnd(hs);
    std::size_t insertAt = hs + 1;
    for (std::size_t i = hs + 1; i < end; ++i) {
        Parsed p = Classify(m_lines[i]);
        if (p.kind == Kind::Key && NameEquals(p.name, k)) {
            // Keep the key as the file spells it.
            m_lines[i] = std::string(p.name) + "=" + std::string(value);
            return true;
        }
        if (!Trim(m_lines[i]).empty()) insertAt = i + 1;
    }
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(insertAt), line);
    // True when the new line became the last one, which is then written with a line ending.
    if (insertAt == m_lines.size() - 1) m_finalEol = true;
    return true;
}

bool IniDocument::DeleteKey(std::string_view section, std::string_view key) {
    long h = FindSection(section);
    if (h < 0) return false;
    std::string_view k = Trim(key);
    bool removed = false;
    std::size_t i = static_cast<std::size_t>(h) + 1;
    while (i < m_lines.size()) {
        Parsed p = Classify(m_lines[i]);
        if (p.kind == Kind::Section) break;
        if (p.kind == Kind::Key && NameEquals(p.name, k)) {
            // Erasing moves the next line into position i, so i stays put. For the same reason the
            // end is found by watching for a header rather than computed beforehand.
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(i));
            removed = true;
        } else {
            ++i;
        }
    }
    return removed;
}

bool IniDocument::DeleteSection(std::string_view section) {
    bool removed = false;
    long h;
    // Each pass erases at least the header it found, so the loop ends once no section of that name
    // is left.
    while ((h = FindSection(section)) >= 0) {
        std::size_t hs = static_cast<std::size_t>(h);
        std::size_t end = SectionEnd(hs);
        m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(hs), m_lines.begin() + static_cast<std::ptrdiff_t>(end));
        removed = true;
    }
    return removed;
}

}  // namespace win
