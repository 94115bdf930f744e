// Writes a title data file: version record, string pool, definition block, page-data offset
// table and page records, all big-endian. Tests build the exact fixture they need with it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "tools/titlewriter/ByteWriter.h"

namespace titlewriter {

// The seven strings that open a title data file and make up a version file.
struct VersionRecord {
    std::string product = "QZ";
    std::string version = "10";
    std::string info1;
    std::string info2;
    std::string country = "UK";
    std::string line1;
    std::string line2;

    void WriteTo(ByteWriter& w) const;
    std::vector<std::uint8_t> Bytes() const;
};

class TitleWriter {
public:
    VersionRecord version;

    // A string reference for `text`: 0 for the empty text, else pool entry index + 1. Equal
    // texts share one entry.
    std::uint32_t Str(std::string_view text);
    // Appends a pool entry even when an equal one exists; returns its reference.
    std::uint32_t AddPoolEntry(std::string_view text);
    std::size_t PoolCount() const { return m_Pool.size(); }

    // The definition block: template store followed by the title context's data.
    ByteWriter& Definitions() { return m_Definitions; }

    // Appends a page record; returns its page reference (0-based index in the offset table).
    std::uint32_t AddPage(std::vector<std::uint8_t> record);
    std::size_t PageCount() const { return m_Pages.size(); }

    // Fields that tests may override to build malformed files.
    struct Overrides {
        std::optional<std::uint32_t> pageDataOffset;  // D
        std::optional<std::uint32_t> poolSize;        // S
        std::optional<std::uint32_t> tableOffset;     // T
        std::optional<std::uint32_t> poolCount;       // N
        std::optional<std::uint32_t> pageCount;       // M
    } overrides;

    std::vector<std::uint8_t> Build() const;
    // Writes the file; false when it cannot be written.
    bool WriteFile(const std::string& path) const;

private:
    std::vector<std::string> m_Pool;
    std::unordered_map<std::string, std::uint32_t> m_Index;
    ByteWriter m_Definitions;
    std::vector<std::vector<std::uint8_t>> m_Pages;
};

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);

// The smallest title the engine starts: one base-page template (id 1) without panels, one
// page of it named "\\start\\", which is the only start page.
TitleWriter MakeMinimalTitle();
bool WriteMinimalTitle(const std::string& path);

}  // namespace titlewriter
