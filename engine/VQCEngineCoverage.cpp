// The page coverage log: how often each page is loaded, counted by page name in two key
// tables beside the executable. Only a switch turns it on; while it is off every entry returns
// at once.
#include <string>

#include "engine/VQCEngine.h"
#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"

namespace {

// OpenCoverageLog clears this again when either table cannot be opened, so the later entries
// return early instead of working on a missing table.
std::int16_t g_CoverageLogging = 0;

constexpr int kTableBuffer = 4096;
constexpr int kOpenExisting = 1;

// The name is appended with no separator between, so the program path has to end with one already.
std::string InProgramDir(const char* name) {
    const VQCStringObj dir = VQGetProgramPath();
    return std::string(dir.GetText() != nullptr ? dir.GetText() : "") + name;
}

// A key field's text without the blanks that pad it.
std::string KeyText(VQCDbfField field) {
    const char* data = field.Data();
    // A null field pointer gives an empty text: the field's length counts only when there is data
    // behind it.
    std::string text(data != nullptr ? data : "", data != nullptr ? static_cast<std::size_t>(field.Length()) : 0);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\0')) text.pop_back();
    return text;
}

}  // namespace

void SetCoverageLogging(std::int16_t value) { g_CoverageLogging = value; }
std::int16_t IsCoverageLogging() { return g_CoverageLogging; }

// Both tables open or neither stays: a failure of either one drops both and switches logging off.
void VQCEngine::OpenCoverageLog() {
    if (g_CoverageLogging == 0) return;
    m_Coverage = std::make_unique<VQCDbfKeyTable>();
    m_Offsets = std::make_unique<VQCDbfKeyTable>();
    if (DbfOpenOrCreate(m_Coverage.get(), InProgramDir("Coverage").c_str(), "PAGE:C8|ACCESSED:N10", kTableBuffer,
                        kOpenExisting) != 0) {
        g_CoverageLogging = 0;
        m_Coverage.reset();
        m_Offsets.reset();
        return;
    }
    if (DbfOpenOrCreate(m_Offsets.get(), InProgramDir("Offsets").c_str(), "PAGE:C8|OFFSET:N10", kTableBuffer,
                        kOpenExisting) != 0) {
        g_CoverageLogging = 0;
        m_Coverage.reset();
        m_Offsets.reset();
    }
}

void VQCEngine::CloseCoverageLog() {
    if (g_CoverageLogging == 0) return;
    m_Coverage.reset();
    m_Offsets.reset();
}

// Works back from a reference to a name: the reference gives an offset, the first Offsets row
// holding that offset gives the page name, and that name's count in Coverage goes up by 1. An
// offset with no row counts nothing.
void VQCEngine::LogPageLoad(std::int32_t reference) {
    if (g_CoverageLogging == 0 || !m_Coverage || !m_Offsets) return;
    if (reference < 0 || reference >= GetPageCount()) return;
    const auto offset = static_cast<std::int32_t>(GetPageOffset(reference));
    const std::uint32_t rows = m_Offsets->GetRecordCount();
    // Record numbers start at 1, so the last row is number rows itself.
    for (std::uint32_t row = 1; row <= rows; ++row) {
        if (DbfGoto(m_Offsets.get(), row) != 0) return;
        VQCDbfRecord record(m_Offsets.get());
        if (DbfLoadRecord(&record) != 0) return;
        if (record.Field(1).GetLong() != offset) continue;
        DbfAddValue(m_Coverage.get(), KeyText(record.Field(0)).c_str(), 1);
        return;
    }
}

// Stores the name and offset pair that LogPageLoad later searches by offset.
void VQCEngine::SetPageOffset(const char* name, std::int32_t offset) {
    if (g_CoverageLogging == 0 || !m_Offsets || name == nullptr) return;
    DbfSetValue(m_Offsets.get(), name, offset);
}
