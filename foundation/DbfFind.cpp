// Searching a table with a query record, and the key/value tables built on it.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <new>

#include "foundation/DbfCodes.h"
#include "foundation/VQCDbfRecord.h"

namespace {

// Target size of the read buffer in DbfFind; a longer row still gets a buffer of one row.
constexpr std::uint32_t kChunkBytes = 65535;

// The unsigned parameter matters: toupper is undefined for negative values other than EOF, which a
// signed char above 127 would give.
std::uint8_t Fold(std::uint8_t c) { return static_cast<std::uint8_t>(std::toupper(c)); }

// Every key must match. CollectKeys made each key exactly as wide as its field, so neither
// comparison runs into the next field.
bool RowMatches(const std::uint8_t* row, const VQCDbfTable* table, const std::vector<DbfSearchKey>& keys,
                bool noCase) {
    for (const DbfSearchKey& key : keys) {
        const DbfFieldDescriptor& field = table->m_fields[key.wField];
        const std::uint8_t* bytes = row + field.dwOffset;
        const auto* wanted = reinterpret_cast<const std::uint8_t*>(key.bytes.data());
        if (noCase) {
            for (std::size_t i = 0; i < key.bytes.size(); ++i) {
                if (Fold(bytes[i]) != Fold(wanted[i])) return false;
            }
        } else if (std::memcmp(bytes, wanted, key.bytes.size()) != 0) {
            return false;
        }
    }
    return true;
}

// The query's touched fields, looked up by name in the result's table (memo fields left out).
std::uint16_t CollectKeys(VQCDbfRecord* result, VQCDbfRecord* query) {
    // Cleared before the checks, so a refused query leaves no keys from an earlier search.
    result->m_keys.clear();
    result->m_wTouchedCount = 0;
    if (!query || !query->m_pTable || query->m_rows.empty()) return dbf::kBadArgument;
    const VQCDbfTable* queryTable = query->m_pTable;
    const VQCDbfTable* table = result->m_pTable;
    for (std::uint16_t t = 0; t < query->m_wTouchedCount; ++t) {
        const std::uint16_t q = query->m_touched[t];
        if (q >= queryTable->m_fields.size()) continue;
        const DbfFieldDescriptor& queryField = queryTable->m_fields[q];
        // A field reaching past the end of the query's row buffer is skipped rather than read out
        // of bounds.
        if (queryField.dwOffset + queryField.bWidth > query->m_rows.size()) continue;
        const std::string name = queryField.Name();
        for (std::size_t i = 0; i < table->m_fields.size(); ++i) {
            const DbfFieldDescriptor& field = table->m_fields[i];
            if (field.Name() != name) continue;
            if (field.IsMemo()) break;
            DbfSearchKey key;
            key.wField = static_cast<std::uint16_t>(i);
            // Compared over the searched field's width; a narrower query field counts as padded.
            key.bytes.assign(reinterpret_cast<const char*>(query->m_rows.data() + queryField.dwOffset),
                             std::min<std::size_t>(queryField.bWidth, field.bWidth));
            // With a field of 8 bytes, a 5-byte "Smith" gets three blanks, while a 12-byte query
            // field was cut to its first 8 bytes above.
            key.bytes.resize(field.bWidth, ' ');
            result->m_keys.push_back(std::move(key));
            // Only the touched list is capped; keys beyond the cap still take part in the
            // comparison.
            if (result->m_wTouchedCount < VQCDbfRecord::kMaxTouched)
                result->m_touched[result->m_wTouchedCount++] = static_cast<std::uint16_t>(i);
            break;
        }
    }
    // Fields that were dropped do not fail the search, they just no longer narrow it. It is
    // refused only when no key is left, since an empty key list would match every row.
    return result->m_keys.empty() ? dbf::kBadArgument : dbf::kOk;
}

}  // namespace

std::uint16_t DbfFind(VQCDbfRecord* result, VQCDbfRecord* query, int flags, std::uint32_t* count) {
    if (count) *count = 0;
    if (!result) return dbf::kNoTable;
    // An error already stored in the result is handed back without searching.
    if (result->m_wCode != dbf::kOk) return result->m_wCode;
    VQCDbfTable* table = result->m_pTable;
    // A table code of kNoRecords is let through here so that the next check can report it as such,
    // not as kNoTable.
    if (!table || (table->m_wCode != dbf::kOk && table->m_wCode != dbf::kNoRecords) || result->m_rows.empty())
        return dbf::kNoTable;
    if (table->m_wCode == dbf::kNoRecords || table->m_dwRecordCount == 0 || table->m_dwCurrent == 0)
        return dbf::kNoRecords;
    if (result->m_wRecordLength != table->m_wRecordLength) return dbf::kLengthMismatch;
    // Count and find-all go back to this record. First and next do not: the table stays on the row
    // they found, which find-next continues from and KeyValue relies on.
    const std::uint32_t remembered = table->m_dwCurrent;
    const int mode = flags & 0x0F;
    if (mode != kDbfFindFirst && mode != kDbfFindNext && mode != kDbfFindAll && mode != kDbfFindCount)
        return dbf::kBadArgument;
    if (mode == kDbfFindCount && !count) return dbf::kBadArgument;

    const bool noCase = (flags & kDbfFindNoCase) != 0;
    result->m_wNoCase = noCase ? 1 : 0;
    result->m_wFlag10 = static_cast<std::uint16_t>(flags & 0x10);
    if (const std::uint16_t code = CollectKeys(result, query)) return code;
    std::vector<DbfSearchKey> keys = std::move(result->m_keys);
    result->m_keys.clear();

    std::uint16_t code = dbf::kOk;
    // Find-all and count have no branch here: they scan from the current record to the end, not
    // from record 1.
    if (mode == kDbfFindFirst) code = DbfGoto(table, 1);
    else if (mode == kDbfFindNext) code = DbfSkip(table, 1);
    if (code != dbf::kOk) return code;

    const std::uint16_t length = table->m_wRecordLength;
    // Also the most matches find-all can return. With 100-byte rows it is 65535 / 104 = 630.
    const std::uint32_t chunk = std::max<std::uint32_t>(1, kChunkBytes / (length + 4u));
    std::vector<std::uint8_t> rows;
    std::vector<std::uint32_t> matches;
    try {
        rows.resize(static_cast<std::size_t>(chunk) * length);
        matches.reserve(chunk);
    } catch (const std::bad_alloc&) {
        return dbf::kNoMemory;
    }

    std::uint32_t total = 0;  // matches counted by mode 4
    bool full = false;
    bool done = false;
    while (!done) {
        const std::uint32_t start = table->m_dwCurrent;
        // Record numbers start at 1, hence the + 1. With 1000 records and a chunk of 630, the
        // passes read 1 to 630 and then 631 to 1000, which is 370 rows.
        const std::uint32_t n = std::min(chunk, table->m_dwRecordCount - start + 1);
        code = DbfReadRecords(table, rows.data(), n, length);
        if (code != dbf::kOk) return code;
        for (std::uint32_t i = 0; i < n && !done; ++i) {
            if (!RowMatches(rows.data() + static_cast<std::size_t>(i) * length, table, keys, noCase)) continue;
            if (mode == kDbfFindCount) {
                ++total;
            } else if (mode == kDbfFindAll && matches.size() >= chunk) {
                // Set only by a match beyond the cap, so exactly 630 matches in the example still
                // end as kOk.
                full = true;
                done = true;
            } else {
                matches.push_back(start + i);
                if (mode == kDbfFindFirst || mode == kDbfFindNext) done = true;
            }
        }
        if (done) break;
        const std::uint16_t skip = DbfSkip(table, static_cast<std::int32_t>(n));
        // Running off the end is the normal way out of a full scan, not an error.
        if (skip == dbf::kPastEnd) break;
        if (skip != dbf::kOk) return skip;
    }

    if (mode == kDbfFindCount) {
        *count = total;
        DbfGoto(table, remembered);
        return total ? dbf::kOk : dbf::kNotFound;
    }
    if (matches.empty()) {
        if (mode == kDbfFindAll) DbfGoto(table, remembered);
        return dbf::kNotFound;
    }
    try {
        result->m_rows.assign(matches.size() * length, ' ');
    } catch (const std::bad_alloc&) {
        result->m_nRowsInUse = result->m_nRowsAllocated = 0;
        return dbf::kNoMemory;
    }
    result->m_nRowsInUse = result->m_nRowsAllocated = static_cast<std::int32_t>(matches.size());
    for (std::size_t i = 0; i < matches.size(); ++i) {
        // The scan kept only record numbers, so each match is read again into its own row of the
        // result. This also leaves the table on the last match.
        code = DbfGoto(table, matches[i]);
        if (code == dbf::kOk) code = DbfReadRecords(table, result->m_rows.data() + i * length, 1, length);
        if (code != dbf::kOk) return code;
    }
    if (count) *count = static_cast<std::uint32_t>(matches.size());
    // Returns before the position is restored: a full search stays on the last match copied, and
    // the rows and count are valid.
    if (full) return dbf::kSearchFull;
    if (mode == kDbfFindAll) DbfGoto(table, remembered);
    return dbf::kOk;
}

// Builds a query record on the result's own table from the name and value pairs in the text, then
// runs DbfFind. The first value that cannot be put stops the loop and the search is not run. The
// outcome is also stored in the result.
std::uint16_t DbfFindText(VQCDbfRecord* result, const char* text, int flags) {
    if (!result) return dbf::kNoTable;
    int count = 0;
    std::vector<std::string> names;
    std::vector<std::string> values;
    std::uint16_t code = DbfParseSchema(text, &count, &names, &values, '|', '=');
    if (code != dbf::kOk) return result->m_wCode = code;
    VQCDbfRecord query(result->m_pTable);
    for (int i = 0; i < count && code == dbf::kOk; ++i) {
        code = DbfPutText(&query, names[i].c_str(), values[i].c_str());
    }
    if (code == dbf::kOk) code = DbfFind(result, &query, flags, nullptr);
    DbfFreeSchema(&count, &names, &values);
    return result->m_wCode = code;
}

namespace {

enum class KeyUse { Set, Add, Get };

// Field 0 holds the key and field 1 the number. A key that is not found is appended first, so even
// a Get adds a row. With 5 stored, Add 3 writes 8, Set 3 writes 3 and Get writes 5 back.
std::uint16_t KeyValue(VQCDbfKeyTable* table, const char* key, std::int32_t value, KeyUse use,
                       std::int32_t* out) {
    if (!table) return dbf::kNoTable;
    if (!key || !*key) return table->m_wCode = dbf::kBadArgument;
    VQCDbfRecord query(table);
    VQCDbfRecord result(table);
    DbfPutText(&query, 0, key);
    // Find-first searches from record 1, so the table's current position does not affect which row
    // is used.
    const int flags = kDbfFindFirst | (table->m_wExactCase ? 0 : kDbfFindNoCase);
    if (table->m_dwRecordCount == 0 || DbfFind(&result, &query, flags, nullptr) != dbf::kOk) {
        DbfPutText(&result, 0, key);
        DbfPutText(&result, 1, nullptr);
        if (DbfAppend(table, &result) != dbf::kOk) return table->m_wCode;
    }
    std::int32_t present = 0;
    // Set skips the read, as the old number plays no part in what it stores.
    if (use != KeyUse::Set) DbfGetLong(&result, 1, &present);
    if (out) *out = present;
    const std::int32_t stored = use == KeyUse::Set ? value : use == KeyUse::Add ? present + value : present;
    if (const std::uint16_t code = DbfPutLong(&result, 1, stored)) return code;
    DbfWrite(table, &result);
    return table->m_wCode;
}

}  // namespace

std::uint16_t DbfSetValue(VQCDbfKeyTable* table, const char* key, std::int32_t value) {
    return KeyValue(table, key, value, KeyUse::Set, nullptr);
}

std::uint16_t DbfAddValue(VQCDbfKeyTable* table, const char* key, std::int32_t amount) {
    return KeyValue(table, key, amount, KeyUse::Add, nullptr);
}

std::uint16_t DbfGetValue(VQCDbfKeyTable* table, const char* key, std::int32_t* value) {
    // Zeroed first, so the caller has a defined number even when KeyValue returns early.
    if (value) *value = 0;
    return KeyValue(table, key, 0, KeyUse::Get, value);
}
