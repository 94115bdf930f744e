/*
 * Assembles a title file in memory from a string pool, a definition block and a list of page
 * records, then writes it to disk. Callers first collect references from Str and AddPage and fill
 * the block through Definitions; Build then works out the section offsets from the finished sizes.
 * Build is const and leaves the collected state alone, so a title can be extended and built again.
 */
#include "tools/titlewriter/TitleWriter.h"

#include <fstream>

#include "tools/titlewriter/Keywords.h"
#include "tools/titlewriter/TitleRecords.h"

namespace titlewriter {

void VersionRecord::WriteTo(ByteWriter& w) const {
    for (const std::string* s : {&product, &version, &info1, &info2, &country, &line1, &line2}) w.Str16(*s);
}

std::vector<std::uint8_t> VersionRecord::Bytes() const {
    ByteWriter w;
    WriteTo(w);
    return w.Take();
}

std::uint32_t TitleWriter::Str(std::string_view text) {
    if (text.empty()) return 0;
    auto it = m_Index.find(std::string(text));
    if (it != m_Index.end()) return it->second;
    return AddPoolEntry(text);
}

std::uint32_t TitleWriter::AddPoolEntry(std::string_view text) {
    m_Pool.emplace_back(text);
    // Taking the size after the append gives index + 1, so the first entry is 1 and 0 stays free
    // for the empty text.
    auto ref = static_cast<std::uint32_t>(m_Pool.size());
    // emplace does nothing when the text is already indexed, so after a forced duplicate Str still
    // returns the first entry's reference.
    m_Index.emplace(std::string(text), ref);
    return ref;
}

std::uint32_t TitleWriter::AddPage(std::vector<std::uint8_t> record) {
    m_Pages.push_back(std::move(record));
    return static_cast<std::uint32_t>(m_Pages.size() - 1);
}

std::vector<std::uint8_t> TitleWriter::Build() const {
    ByteWriter pool;
    pool.U32(overrides.poolCount.value_or(static_cast<std::uint32_t>(m_Pool.size())));
    for (const auto& s : m_Pool) pool.Str16(s);

    ByteWriter table;
    table.U32(overrides.pageCount.value_or(static_cast<std::uint32_t>(m_Pages.size())));
    // Offsets count from the start of the page data, not of the file: pages of 10 and 6 bytes get
    // 0 and 10.
    std::uint32_t offset = 0;
    for (const auto& p : m_Pages) {
        table.U32(offset);
        offset += static_cast<std::uint32_t>(p.size());
    }

    ByteWriter out;
    version.WriteTo(out);
    const std::size_t head = out.Size();
    // The 12 bytes are the three 32-bit words written below. With a head of 20, a pool of 30,
    // definitions of 100 and one page (an 8-byte table), p is 32, t is 162 and d is 170. Overrides
    // replace only the written words; the sections stay where they are.
    const auto p = static_cast<std::uint32_t>(head + 12);
    const auto s = static_cast<std::uint32_t>(pool.Size());
    const auto t = static_cast<std::uint32_t>(p + s + m_Definitions.Size());
    const auto d = static_cast<std::uint32_t>(t + table.Size());
    out.U32(overrides.pageDataOffset.value_or(d));
    out.U32(overrides.poolSize.value_or(s));
    out.U32(overrides.tableOffset.value_or(t));
    out.Bytes(pool.Data());
    out.Bytes(m_Definitions.Data());
    out.Bytes(table.Data());
    for (const auto& page : m_Pages) out.Bytes(page);
    return out.Take();
}

bool TitleWriter::WriteFile(const std::string& path) const { return WriteBytes(path, Build()); }

bool WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    // Binary mode keeps the platform from translating newline bytes inside the records.
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(f);
}

TitleWriter MakeMinimalTitle() {
    TitleWriter title;
    TemplateStoreRecord store;
    store.titleString1 = title.Str("Minimal title");
    // Page 0 is named before it exists, so the AddPage call below must be the first one on this
    // title.
    store.startPages = {0};
    TemplateRecord base;
    base.pageType = keyword::BASE_PAGE;
    base.templateId = 1;
    store.templates.push_back(base);
    store.WriteTo(title.Definitions());
    PageRecord page;
    page.pageType = keyword::BASE_PAGE;
    page.templateId = 1;
    page.name = title.Str("\\start\\");
    title.AddPage(page.Bytes());
    return title;
}

bool WriteMinimalTitle(const std::string& path) { return MakeMinimalTitle().WriteFile(path); }

}  // namespace titlewriter
