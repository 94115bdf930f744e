/*
 * Creates, opens, reads and changes DBF table files and reads memos from the FPT file beside them.
 * A table starts in DbfOpenOrCreate, which either opens the existing file or parses a schema text
 * and creates one; after that, record calls work on the current record, numbered from 1. The
 * functions share the result code in the table: once it is non-zero, positioning, header and
 * record calls return it without touching the file, though an append first clears the no-records
 * code. Append and delete put the rows in place first and then let DbfWriteHeader store the new
 * count, all under the data file's lock.
 */
#include "foundation/VQCDbfTable.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "foundation/DbfCodes.h"
#include "foundation/VQCDbfRecord.h"
#include "platform/files/GlobalMemory.h"

namespace {

constexpr std::uint32_t kHeaderSize = 32;
constexpr std::uint32_t kDescriptorSize = 32;
// Header lengths up to 8191 open as they stand; beyond that only the widest table there is,
// 255 descriptors and the terminator, which creating a table of 255 fields writes.
constexpr std::uint32_t kMaxFreeHeaderLength = 8191;
// One descriptor and the terminator: the shortest header of a table with a field.
constexpr std::uint32_t kMinHeaderLength = kHeaderSize + kDescriptorSize + 1;
// Only the first eight bytes carry values: the next free block and the block size, both
// big-endian. The header is shorter than one 2048-byte block, so block 1, the first free one in a
// new file, starts behind it.
constexpr std::uint32_t kMemoHeaderSize = 2024;
constexpr std::uint32_t kMemoBlockSize = 2048;
// Caps the block size read from a memo file, because OpenMemoFile allocates a buffer of that size.
constexpr std::uint32_t kMaxMemoBlockSize = 1u << 20;
constexpr int kMaxFields = 255;
// 32 + 32 * 255 + 1 = 8193 bytes, which still fits the 16-bit header length.
constexpr std::uint32_t kWidestHeaderLength = kHeaderSize + kDescriptorSize * kMaxFields + 1;
constexpr std::uint8_t kTerminator = 0x0D;
constexpr std::uint8_t kEndMarker = 0x1A;
// Records moved per piece when a delete closes the gap.
constexpr std::uint32_t kMovePieceBytes = 65536;

// The numbers are put together byte by byte, so the result depends neither on the machine's byte
// order nor on alignment. The table header is little-endian, the memo file big-endian.
std::uint16_t GetLE16(const std::uint8_t* p) {
    return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
std::uint32_t GetLE32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint32_t GetBE32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
void PutLE16(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
}
void PutLE32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}
void PutBE32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Records a failure in the table and returns it in one step. A code stored here blocks later calls
// on the table; a code that is returned without Store leaves the table usable.
std::uint16_t Store(VQCDbfTable* table, std::uint16_t code) { return table->m_wCode = code; }

// File position of the start of record n (1-based).
std::uint64_t RecordPosition(const VQCDbfTable* table, std::uint32_t n) {
    // With a 97-byte header and 24-byte records, record 3 starts at 97 + 24 * 2 = 145. The sum is
    // made in 64 bits so that a large count cannot wrap, and n must be at least 1.
    return table->m_wHeaderLength +
           static_cast<std::uint64_t>(table->m_wRecordLength) * (static_cast<std::uint64_t>(n) - 1);
}

// File positions are passed on as 32-bit values, so callers test the 64-bit position here before
// they narrow it. The last position accepted is 2147483647.
bool FitsPosition(std::uint64_t position) { return position <= static_cast<std::uint64_t>(INT32_MAX); }

// Resetting the whole memo also clears the handle, so a second call frees nothing twice.
void FreeMemo(DbfMemo& memo) {
    if (memo.hMemory) win::GlobalFree(memo.hMemory);
    memo = DbfMemo{};
}

void FreeMemos(VQCDbfTable* table) {
    for (DbfFieldDescriptor& field : table->m_fields) FreeMemo(field.memo);
}

std::string Upper(std::string s) {
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char above 127 can have.
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

void CutAtSpace(std::string& s) {
    const std::size_t space = s.find(' ');
    if (space != std::string::npos) s.resize(space);
}

// Leading decimal digits of a text as a number; -1 when it holds none or too many.
long LeadingNumber(const std::string& s) {
    long value = 0;
    std::size_t i = 0;
    for (; i < s.size() && std::isdigit(static_cast<unsigned char>(s[i])); ++i) {
        value = value * 10 + (s[i] - '0');
        // Stops before the value can overflow, however many digits follow. DescribeField then
        // refuses such a width and cuts such a decimal count to 5.
        if (value > 100000) return 100000;
    }
    return i == 0 ? -1 : value;
}

// Fills a descriptor from a schema name and type text; false for a width beyond the format.
bool DescribeField(DbfFieldDescriptor& field, int index, const std::string& name,
                   const std::string* typeText, bool* hasMemo) {
    // The name is cut to 11 characters before it is cut at its first space, so a name that starts
    // with a space ends up empty and gets a generated one.
    std::string upperName = Upper(name.substr(0, 11));
    CutAtSpace(upperName);
    if (upperName.empty()) {
        // Built by appending: GCC 12 warns (-Wrestrict) on a short literal assigned here.
        upperName.clear();
        // The generated name comes from the field's place: index 2 gives "C", index 25 gives "Z"
        // and index 30 gives "F31".
        if (index < 26) {
            upperName += static_cast<char>('A' + index);
        } else {
            upperName += 'F';
            upperName += std::to_string(index + 1);
        }
    }
    // Zeroing first pads short names with NULs. A name of 11 characters fills the descriptor's
    // name bytes completely, so readers must not count on a terminator.
    std::memset(field.szName, 0, sizeof field.szName);
    std::memcpy(field.szName, upperName.data(), std::min<std::size_t>(upperName.size(), 11));
    // A field without a type is text of width 10. The width of 10 also stays for M, G and unknown
    // letters; in a memo field those bytes hold the block number as decimal digits, which
    // DbfReadMemo parses.
    field.cType = 'C';
    field.bWidth = 10;
    field.bDecimals = 0;
    if (!typeText || typeText->empty()) return true;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>((*typeText)[0])));
    field.cType = letter;
    switch (letter) {
    case 'C':
    case 'N': {
        std::string text = Upper(typeText->substr(0, 15));
        CutAtSpace(text);
        long decimals = 0;
        // "N8.2" gives two decimals, then the text is cut to "N8" and the width is 8. With several
        // points the decimals follow the last one and the width ends at the first. For C the point
        // just ends the number, so "C20.5" is 20 wide with no decimals.
        if (letter == 'N') {
            const std::size_t dot = text.rfind('.');
            if (dot != std::string::npos) {
                decimals = std::max(0L, LeadingNumber(text.substr(dot + 1)));
                if (decimals > 5) decimals = 5;
                text.resize(text.find('.'));
            }
        }
        // The text still holds at least its type letter here, so substr(1) is valid even for a
        // bare "C", which then gets width 1.
        long width = LeadingNumber(text.substr(1));
        if (width <= 0) width = 1;
        // The width is stored in one byte. "C300" therefore makes the whole creation fail instead
        // of being cut to a smaller width.
        if (width > 255) return false;
        field.bWidth = static_cast<std::uint8_t>(width);
        field.bDecimals = static_cast<std::uint8_t>(decimals);
        break;
    }
    case 'L': field.bWidth = 1; break;
    case 'D': field.bWidth = 8; break;
    case 'M':
    case 'G': *hasMemo = true; break;
    default: break;
    }
    return true;
}

// Writes the 32-byte form that DbfOpen reads back: name at 0, type at 11, offset at 12, width at
// 16 and decimals at 17. The remaining bytes stay zero.
void SerializeDescriptor(const DbfFieldDescriptor& field, std::uint8_t* out) {
    std::memset(out, 0, kDescriptorSize);
    std::memcpy(out, field.szName, 11);
    out[11] = static_cast<std::uint8_t>(field.cType);
    PutLE32(out + 12, field.dwOffset);
    out[16] = field.bWidth;
    out[17] = field.bDecimals;
}

// Opens the memo file beside the data file and reads its header; a missing or unusable memo
// file leaves the table without memos.
void OpenMemoFile(VQCDbfTable* table, const char* name) {
    // DbfOpen calls this for each memo field, but the fields share one memo file, so once it is
    // open further calls have nothing to do.
    if (table->m_memo.IsOpen()) return;
    if (table->m_memo.Open(name, "FPT", 2, 2048) != dbf::kOk || !table->m_memo.IsOpen()) {
        table->m_memo.Close(false);
        return;
    }
    std::uint8_t head[kMemoHeaderSize];
    if (table->m_memo.ReadAt(0, head, 1, sizeof head) != dbf::kOk) {
        table->m_memo.Close(false);
        return;
    }
    const std::uint32_t blockSize = GetBE32(head + 4);
    // A block must hold at least the 8 bytes of type and length that start a memo, since
    // DbfReadMemo takes both from the first block it reads.
    if (blockSize < 8 || blockSize > kMaxMemoBlockSize) {
        table->m_memo.Close(false);
        return;
    }
    try {
        // This one-block buffer is shared by all memo reads of the table, so its content lasts
        // only until the next DbfReadMemo.
        table->m_memoBlock.assign(blockSize, 0);
    } catch (const std::bad_alloc&) {
        table->m_memo.Close(false);
        return;
    }
    // Set only after every check has passed. Until then the block size stays 0, which DbfReadMemo
    // takes to mean that there are no memos.
    table->m_dwMemoNextFree = GetBE32(head);
    table->m_dwMemoBlockSize = blockSize;
}

}  // namespace

std::string DbfFieldDescriptor::Name() const {
    // The search is limited to the array, because a name that fills it has no terminator.
    const void* nul = std::memchr(szName, 0, sizeof szName);
    const std::size_t n = nul ? static_cast<const char*>(nul) - szName : sizeof szName;
    return std::string(szName, n);
}

// ---- schema ----

std::uint16_t DbfParseSchema(const char* text, int* count, std::vector<std::string>* names,
                             std::vector<std::string>* types, char itemSeparator,
                             char nameSeparator) {
    // With '|' and ':' the text "name:c20|age:n3" gives the names NAME and AGE, the types C20 and
    // N3, and a count of 2. The outputs are cleared first, so a failed call does not leave the
    // results of an earlier one behind.
    if (count) *count = 0;
    if (names) names->clear();
    if (types) types->clear();
    if (!text || !*text || !names) return dbf::kBadArgument;
    const std::string upper = Upper(text);
    try {
        std::size_t start = 0;
        // After the last item start is one past the size, which ends the loop. A text that ends in
        // a separator gives one more round with start equal to the size; substr allows that and
        // returns an empty item.
        while (start <= upper.size()) {
            std::size_t end = upper.find(itemSeparator, start);
            if (end == std::string::npos) end = upper.size();
            const std::string item = upper.substr(start, end - start);
            start = end + 1;
            // Empty items are dropped without using up a place, so "A||B" yields two fields.
            if (item.empty()) continue;
            std::string name = item;
            std::string type;
            if (nameSeparator != 0) {
                const std::size_t sep = item.find(nameSeparator);
                if (sep != std::string::npos) {
                    name = item.substr(0, sep);
                    type = item.substr(sep + 1);
                }
            }
            names->push_back(name.substr(0, 11));
            // A type is stored even when it is empty, which keeps types[i] in step with names[i].
            // Without a name separator the list stays empty, and DbfCreate then uses its default
            // type.
            if (types && nameSeparator != 0) types->push_back(type.substr(0, 11));
        }
    } catch (const std::bad_alloc&) {
        DbfFreeSchema(count, names, types);
        return dbf::kNoMemory;
    }
    // A text made only of separators gets this far without a name and is refused like an empty
    // one.
    if (names->empty()) return dbf::kBadArgument;
    if (count) *count = static_cast<int>(names->size());
    return dbf::kOk;
}

void DbfFreeSchema(int* count, std::vector<std::string>* names, std::vector<std::string>* types) {
    if (count) *count = 0;
    // Swapping with an empty temporary gives the memory back, where clear() would keep the
    // capacity.
    if (names) std::vector<std::string>().swap(*names);
    if (types) std::vector<std::string>().swap(*types);
}

// ---- open, create, close ----

void DbfReset(VQCDbfTable* table) {
    // Must run before the fields are cleared: the memo handles are found through the descriptors,
    // and an empty list would leave nothing to free. The data file and the result code are not
    // touched here, as DbfClose, DbfOpen and DbfCreate deal with them themselves.
    FreeMemos(table);
    table->m_fields.clear();
    table->m_memoBlock.clear();
    table->m_memo.Close(false);
    table->m_dwMemoBlockSize = 0;
    table->m_dwMemoNextFree = 0;
    table->m_dwRecordCount = 0;
    table->m_dwCurrent = 0;
    table->m_wHeaderLength = 0;
    table->m_wRecordLength = 0;
    table->m_wFieldCount = 0;
}

std::uint16_t DbfOpenOrCreate(VQCDbfTable* table, const char* name, const char* schema,
                              int bufferSize, int mode) {
    // In mode 1 an existing table is opened as it is and the schema is not even parsed, so its
    // fields may differ from those the schema names. Other modes go straight on to the schema and
    // DbfCreate.
    if (mode == 1) {
        const std::uint16_t exists = DbfFileExists(name, "DBF");
        if (exists == dbf::kOk) return DbfOpen(table, name, bufferSize);
        // Only a missing file is created: any other failure could hide a table that exists.
        if (exists != dbf::kFileNotFound) {
            DbfReset(table);
            return Store(table, exists);
        }
    }
    int count = 0;
    std::vector<std::string> names;
    std::vector<std::string> types;
    const std::uint16_t parsed = DbfParseSchema(schema, &count, &names, &types, '|', ':');
    if (parsed != dbf::kOk) {
        DbfReset(table);
        return Store(table, parsed);
    }
    const std::uint16_t code = DbfCreate(table, name, count, names, types, mode, bufferSize);
    DbfFreeSchema(&count, &names, &types);
    return code;
}

std::uint16_t DbfCreate(VQCDbfTable* table, const char* name, int count,
                        const std::vector<std::string>& names,
                        const std::vector<std::string>& types, int mode, int bufferSize) {
    DbfReset(table);
    // A table needs 2 to 255 fields and a name entry for each, though that entry may be empty. The
    // type list may be shorter; fields past its end become text of width 10.
    if (count < 2 || count > kMaxFields || names.size() < static_cast<std::size_t>(count))
        return Store(table, dbf::kBadArgument);
    // DbfOpenOrCreate has already made this check, but a direct caller in mode 1 must also get the
    // existing table opened.
    if (mode == 1 && DbfFileExists(name, "DBF") == dbf::kOk) return DbfOpen(table, name, bufferSize);
    if (!name || !*name) return Store(table, dbf::kBadArgument);

    // The descriptors are built in a local list, so a schema that proves unusable is refused
    // before either file is opened.
    std::vector<DbfFieldDescriptor> fields;
    try {
        fields.resize(static_cast<std::size_t>(count));
    } catch (const std::bad_alloc&) {
        return Store(table, dbf::kNoMemory);
    }
    bool hasMemo = false;
    // Starts at 1 because byte 0 of each row comes before the first field. Widths 20 and 3 give
    // offsets 1 and 21 and a record length of 24. Even 255 fields of width 255 make 65026, which
    // fits the 16-bit member.
    std::uint32_t recordLength = 1;
    for (int i = 0; i < count; ++i) {
        const std::string* type = static_cast<std::size_t>(i) < types.size() ? &types[i] : nullptr;
        if (!DescribeField(fields[i], i, names[i], type, &hasMemo)) return Store(table, dbf::kBadArgument);
        fields[i].dwOffset = recordLength;
        recordLength += fields[i].bWidth;
    }

    if (table->m_data.Open(name, "DBF", 1, 4096) != dbf::kOk) return Store(table, table->m_data.GetCode());
    if (table->m_data.IsReadOnly()) {
        table->m_data.Close(false);
        return Store(table, dbf::kAccessDenied);
    }
    if (hasMemo) {
        if (table->m_memo.Open(name, "FPT", 1, 2048) != dbf::kOk) return Store(table, table->m_memo.GetCode());
        std::uint8_t head[kMemoHeaderSize] = {};
        // Block 0 is taken by this header, so the first memo can go into block 1.
        PutBE32(head, 1);
        PutBE32(head + 4, kMemoBlockSize);
        if (table->m_memo.WriteAt(0, head, 1, sizeof head) != dbf::kOk ||
            table->m_memo.Flush() != dbf::kOk)
            return Store(table, table->m_memo.GetCode());
        table->m_dwMemoNextFree = 1;
        table->m_dwMemoBlockSize = kMemoBlockSize;
    }

    table->m_fields = std::move(fields);
    table->m_wFieldCount = static_cast<std::uint16_t>(count);
    // Three fields give 32 * 3 + 32 + 1 = 129: the fixed header, the descriptors and the
    // terminator byte.
    table->m_wHeaderLength = static_cast<std::uint16_t>(kHeaderSize * count + kHeaderSize + 1);
    table->m_wRecordLength = static_cast<std::uint16_t>(recordLength);
    table->m_dwRecordCount = 0;
    table->m_dwCurrent = 0;

    std::vector<std::uint8_t> descriptors(kDescriptorSize * count + 1);
    for (int i = 0; i < count; ++i)
        SerializeDescriptor(table->m_fields[i], descriptors.data() + kDescriptorSize * i);
    descriptors.back() = kTerminator;

    if (table->m_data.Reopen(2) != dbf::kOk) return Store(table, table->m_data.GetCode());
    // The code must be cleared first, since DbfWriteHeader returns at once on one left from an
    // earlier failure.
    table->m_wCode = dbf::kOk;
    if (DbfWriteHeader(table) != dbf::kOk) return table->m_wCode;
    if (table->m_data.WriteAt(kHeaderSize, descriptors.data(), 1, descriptors.size()) != dbf::kOk ||
        table->m_data.Flush() != dbf::kOk)
        return Store(table, dbf::kBadHeader);
    return Store(table, dbf::kOk);
}

std::uint16_t DbfOpen(VQCDbfTable* table, const char* name, int bufferSize) {
    DbfReset(table);
    if (!name || !*name) return Store(table, dbf::kBadArgument);
    if (table->m_data.Open(name, "DBF", 2, bufferSize) != dbf::kOk) return Store(table, table->m_data.GetCode());

    std::uint8_t header[kHeaderSize];
    if (table->m_data.ReadAt(0, header, 1, sizeof header) != dbf::kOk) return Store(table, dbf::kBadHeader);
    const std::uint32_t headerLength = GetLE16(header + 8);
    // The length is checked before it sizes the buffer below; the lower bound also keeps the
    // subtraction of the fixed header from wrapping.
    if (headerLength < kMinHeaderLength || (headerLength > kMaxFreeHeaderLength && headerLength != kWidestHeaderLength))
        return Store(table, dbf::kBadHeader);
    const std::uint32_t recordCount = GetLE32(header + 4);
    const std::uint32_t storedRecordLength = GetLE16(header + 10);

    std::vector<std::uint8_t> raw;
    try {
        raw.resize(headerLength - kHeaderSize);
    } catch (const std::bad_alloc&) {
        return Store(table, dbf::kBadHeader);
    }
    if (table->m_data.ReadAt(kHeaderSize, raw.data(), 1, raw.size()) != dbf::kOk) return Store(table, dbf::kBadHeader);

    // Only whole descriptors count; a partial one before the header's end is ignored.
    const std::size_t whole = std::min<std::size_t>(raw.size() / kDescriptorSize, kMaxFields);
    std::vector<DbfFieldDescriptor> fields;
    std::uint32_t recordLength = 1;
    for (std::size_t i = 0; i < whole; ++i) {
        const std::uint8_t* d = raw.data() + kDescriptorSize * i;
        // A zero byte or the terminator ends the list early, so a header with spare room behind
        // its descriptors still opens. For a 97-byte header, 65 bytes follow the fixed part: two
        // descriptors and the terminator.
        if (d[0] == 0x00 || d[0] == kTerminator) break;
        DbfFieldDescriptor field;
        std::memcpy(field.szName, d, 11);
        field.cType = static_cast<char>(d[11]);
        field.bWidth = d[16];
        field.bDecimals = d[17];
        // Offsets are worked out from the widths and the offset stored in the descriptor is not
        // read, so fields lie back to back and inside the record.
        field.dwOffset = recordLength;
        recordLength += field.bWidth;
        fields.push_back(field);
    }
    if (fields.empty()) return Store(table, dbf::kBadHeader);
    // The records are trusted only when the header agrees with the descriptors and the file.
    if (storedRecordLength != recordLength) return Store(table, dbf::kBadHeader);
    std::uint32_t fileLength = 0;
    if (table->m_data.Length(&fileLength) != dbf::kOk) return Store(table, dbf::kBadHeader);
    // Ten records of 24 bytes behind a 97-byte header need 337 bytes. The product is 64-bit, so a
    // huge count cannot wrap round and pass. A longer file is accepted, as an end marker may
    // follow the records.
    const std::uint64_t needed = headerLength + static_cast<std::uint64_t>(recordLength) * recordCount;
    if (needed > fileLength) return Store(table, dbf::kBadHeader);

    // The table is filled only after all checks have passed; until here a failure leaves the
    // members as DbfReset set them.
    std::memcpy(table->m_date, header, 4);
    table->m_dwRecordCount = recordCount;
    table->m_wHeaderLength = static_cast<std::uint16_t>(headerLength);
    table->m_wRecordLength = static_cast<std::uint16_t>(recordLength);
    table->m_wFieldCount = static_cast<std::uint16_t>(fields.size());
    table->m_fields = std::move(fields);

    for (DbfFieldDescriptor& field : table->m_fields) {
        if (!field.IsMemo()) continue;
        FreeMemo(field.memo);
        OpenMemoFile(table, name);
    }
    // DbfGoto refuses to work while a code is set, so this comes first. An empty table opens
    // without error and with current record 0.
    table->m_wCode = dbf::kOk;
    if (table->m_dwRecordCount > 0) return DbfGoto(table, 1);
    return dbf::kOk;
}

std::uint16_t DbfClose(VQCDbfTable* table, bool remove) {
    // The code on entry decides the rest and is what the caller gets back. With an error set, the
    // header is not written and the file is not removed, even when remove is true.
    const std::uint16_t code = table->m_wCode;
    if (code == dbf::kOk) {
        table->m_data.Lock();
        DbfWriteHeader(table);
        table->m_data.Unlock();
        table->m_data.Close(remove);
    } else {
        table->m_data.Close(false);
    }
    DbfReset(table);
    return code;
}

// ---- positioning ----

std::uint16_t DbfGoto(VQCDbfTable* table, std::uint32_t record) {
    if (table->m_wCode != dbf::kOk) return table->m_wCode;
    // This code is stored, so it also stops later calls on the table until DbfAppend clears it.
    if (table->m_dwRecordCount == 0) return Store(table, dbf::kNoRecords);
    // The number is not clamped to the nearest record, and the error stays in the table.
    if (record == 0 || record > table->m_dwRecordCount) return Store(table, dbf::kOutOfRange);
    const std::uint64_t position = RecordPosition(table, record);
    if (!FitsPosition(position)) return Store(table, dbf::kOutOfRange);
    if (table->m_data.Seek(static_cast<std::uint32_t>(position)) != dbf::kOk)
        return Store(table, table->m_data.GetCode());
    table->m_dwCurrent = record;
    return Store(table, dbf::kOk);
}

std::uint16_t DbfSkip(VQCDbfTable* table, std::int32_t count) {
    if (table->m_wCode != dbf::kOk || count == 0) return table->m_wCode;
    // Signed 64-bit values allow the most negative count to be negated and the sum to be formed
    // without overflow.
    const std::int64_t current = table->m_dwCurrent;
    const std::int64_t total = table->m_dwRecordCount;
    // The start and end codes are returned without being stored, so a loop over Next can run into
    // the end and the table still works afterwards. The position does not change: from record 3 of
    // 5, a skip of 2 reaches 5, while a skip of 3 returns kPastEnd and stays on 3.
    if (total == 1) return count < 0 ? dbf::kBeforeStart : dbf::kPastEnd;
    if (count < 0) {
        if (current == 1 || -static_cast<std::int64_t>(count) == current) return dbf::kBeforeStart;
    } else if (current == total || current + count > total) {
        return dbf::kPastEnd;
    }
    const std::int64_t target = current + count;
    return DbfGoto(table, target < 1 ? 0u : static_cast<std::uint32_t>(target));
}

std::uint16_t VQCDbfTable::First() { return DbfGoto(this, 1); }
std::uint16_t VQCDbfTable::Next() { return DbfSkip(this, 1); }
// In an empty table this passes 0, but DbfGoto tests for an empty table first, so the result is
// kNoRecords and not kOutOfRange.
std::uint16_t VQCDbfTable::Last() { return DbfGoto(this, m_dwRecordCount); }
std::uint16_t VQCDbfTable::Append(VQCDbfRecord* record) { return DbfAppend(this, record); }
std::uint16_t VQCDbfTable::Update(VQCDbfRecord* record) { return DbfWrite(this, record); }

// ---- header ----

std::uint16_t DbfWriteHeader(VQCDbfTable* table) {
    if (table->m_wCode != dbf::kOk) return table->m_wCode;
    // A closed or read-only table counts as success here, with nothing written. This lets DbfClose
    // call it for any table without an error.
    if (!table->m_data.IsOpen() || table->m_data.IsReadOnly()) return table->m_wCode;
    std::uint8_t header[kHeaderSize];
    // The old header is read first so that the bytes from 12 on, which are not set below, survive.
    // In a new file the read fails and they become zero.
    if (table->m_data.ReadAt(0, header, 1, sizeof header) != dbf::kOk) std::memset(header, 0, sizeof header);

    std::time_t now = std::time(nullptr);
    if (now < 0) now = static_cast<std::time_t>(INT32_MAX);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // The year is kept as years since 1900, so 2024 is stored as 124, limited to what one byte
    // holds. The month from gmtime_r counts from 0, hence the + 1.
    std::uint8_t today[3] = {static_cast<std::uint8_t>(std::clamp(utc.tm_year, 0, 255)),
                             static_cast<std::uint8_t>(utc.tm_mon + 1),
                             static_cast<std::uint8_t>(utc.tm_mday)};
    // Compares year, month and day in that order. A stored date later than today is kept, so a
    // clock that runs behind does not move the table's date back.
    const bool heldLater = std::lexicographical_compare(today, today + 3, table->m_date + 1, table->m_date + 4);
    if (!heldLater) std::memcpy(table->m_date + 1, today, 3);
    table->m_date[0] = 3;

    std::memcpy(header, table->m_date, 4);
    PutLE32(header + 4, table->m_dwRecordCount);
    PutLE16(header + 8, table->m_wHeaderLength);
    PutLE16(header + 10, table->m_wRecordLength);
    if (table->m_data.WriteAt(0, header, 1, sizeof header) != dbf::kOk) return Store(table, dbf::kBadHeader);
    return Store(table, dbf::kOk);
}

// ---- records ----

namespace {

// Checks a record buffer against the table it is written to; 0 when it can be written.
std::uint16_t CheckRecord(const VQCDbfTable* table, const VQCDbfRecord* record) {
    // Callers return these codes without storing them, so an unsuitable buffer does not block the
    // table. The equal record length matters because the table's length decides how many bytes are
    // taken from the buffer.
    if (!record) return dbf::kBadArgument;
    if (record->m_wCode != dbf::kOk) return record->m_wCode;
    if (record->m_rows.empty()) return dbf::kNoTable;
    if (record->m_wRecordLength != table->m_wRecordLength) return dbf::kLengthMismatch;
    return dbf::kOk;
}

}  // namespace

std::uint16_t DbfAppend(VQCDbfTable* table, VQCDbfRecord* record) {
    // An empty table may carry this code from DbfGoto or DbfReadRecords, and appending is just
    // what ends that state.
    if (table->m_wCode == dbf::kNoRecords) table->m_wCode = dbf::kOk;
    if (table->m_wCode != dbf::kOk) return table->m_wCode;
    if (const std::uint16_t bad = CheckRecord(table, record)) return bad;
    if (table->m_data.Lock() != dbf::kOk) return Store(table, dbf::kWriteFailed);

    std::uint16_t result = dbf::kOk;
    // The new row starts where the counted records end, so it overwrites the old end marker. Only
    // the buffer's first row is appended, however many it holds.
    const std::uint64_t position = RecordPosition(table, table->m_dwRecordCount + 1);
    // The record and the end marker reach the file before the header counts the record.
    if (!FitsPosition(position + table->m_wRecordLength) ||
        table->m_data.WriteAt(static_cast<std::uint32_t>(position), record->m_rows.data(), 1,
                              table->m_wRecordLength) != dbf::kOk ||
        table->m_data.Write(&kEndMarker, 1, 1) != dbf::kOk) {
        result = Store(table, dbf::kWriteFailed);
    } else {
        // The count must be raised before DbfWriteHeader, which stores it in the file. The new row
        // also becomes the current record, and the seek below returns to its start.
        table->m_dwRecordCount += 1;
        table->m_dwCurrent = table->m_dwRecordCount;
        result = DbfWriteHeader(table);
        if (result == dbf::kOk && table->m_data.Seek(static_cast<std::uint32_t>(position)) != dbf::kOk)
            result = Store(table, table->m_data.GetCode());
    }
    // Every path after a successful Lock comes through here, so a failed write also gives the lock
    // back.
    table->m_data.Unlock();
    return result;
}

std::uint16_t DbfWrite(VQCDbfTable* table, VQCDbfRecord* record) {
    if (table->m_wCode != dbf::kOk) return table->m_wCode;
    if (const std::uint16_t bad = CheckRecord(table, record)) return bad;
    if (table->m_dwRecordCount == 0) return dbf::kNoRecords;
    // A buffer with no row count set still writes one row.
    const std::uint64_t rows = record->m_nRowsInUse > 0 ? static_cast<std::uint64_t>(record->m_nRowsInUse) : 1;
    // The rows must all exist already, as this call never lengthens the table. From record 4 of 5,
    // two rows fit (3 + 2 = 5), but three do not.
    if (table->m_dwCurrent == 0 || table->m_dwCurrent > table->m_dwRecordCount ||
        table->m_dwCurrent - 1 + rows > table->m_dwRecordCount)
        return dbf::kOutOfRange;
    const std::uint64_t position = RecordPosition(table, table->m_dwCurrent);
    if (!FitsPosition(position)) return dbf::kOutOfRange;
    table->m_data.Lock();
    if (table->m_data.WriteAt(static_cast<std::uint32_t>(position), record->m_rows.data(),
                              table->m_wRecordLength, static_cast<std::size_t>(rows)) != dbf::kOk) {
        const std::uint16_t failed = table->m_data.GetCode();
        table->m_data.Unlock();
        return Store(table, failed);
    }
    // The count has not changed; the header is written again for its date. The seek after it goes
    // back to the first row written, which remains the current record.
    std::uint16_t result = DbfWriteHeader(table);
    if (result == dbf::kOk && table->m_data.Seek(static_cast<std::uint32_t>(position)) != dbf::kOk)
        result = Store(table, table->m_data.GetCode());
    table->m_data.Unlock();
    return result;
}

std::uint16_t DbfReadRecords(VQCDbfTable* table, void* buffer, std::uint32_t count,
                             std::uint16_t recordLength) {
    if (table->m_wCode != dbf::kOk) return table->m_wCode;
    if (table->m_dwRecordCount == 0) return Store(table, dbf::kNoRecords);
    // The caller states its record length, and the buffer must hold count times that many bytes;
    // this function cannot check the size. A mismatch or a bad range is returned without being
    // stored, and reading does not change the current record.
    if (recordLength != table->m_wRecordLength) return dbf::kLengthMismatch;
    if (count == 0) return dbf::kOk;
    if (table->m_dwCurrent == 0 ||
        static_cast<std::uint64_t>(table->m_dwCurrent) - 1 + count > table->m_dwRecordCount)
        return dbf::kOutOfRange;
    const std::uint64_t position = RecordPosition(table, table->m_dwCurrent);
    if (!FitsPosition(position)) return dbf::kOutOfRange;
    if (table->m_data.ReadAt(static_cast<std::uint32_t>(position), buffer, recordLength, count) != dbf::kOk)
        return Store(table, table->m_data.GetCode());
    return Store(table, dbf::kOk);
}

std::uint16_t DbfReadRows(VQCDbfTable* table, VQCDbfRecord* record) {
    if (!record || record->m_rows.empty()) return dbf::kNoTable;
    const std::uint32_t rows = record->m_nRowsInUse > 0 ? static_cast<std::uint32_t>(record->m_nRowsInUse) : 1;
    // Makes sure the buffer really holds the rows it claims before DbfReadRecords fills it.
    if (static_cast<std::uint64_t>(rows) * record->m_wRecordLength > record->m_rows.size())
        return dbf::kLengthMismatch;
    return DbfReadRecords(table, record->m_rows.data(), rows, record->m_wRecordLength);
}

std::uint16_t DbfDelete(VQCDbfTable* table) {
    if (table->m_wCode != dbf::kOk) return table->m_wCode;
    // Deleting closes the gap in the file instead of marking the row: when record 2 of 5 goes,
    // records 3, 4 and 5 become 2, 3 and 4. Record numbers kept by callers are no longer valid
    // after that.
    const std::uint32_t count = table->m_dwRecordCount;
    const std::uint32_t current = table->m_dwCurrent;
    if (count == 0) return dbf::kNoRecords;
    if (current == 0 || current > count) return dbf::kOutOfRange;
    // This is the end of the records, so one test covers every lower position used in the move
    // below.
    if (!FitsPosition(RecordPosition(table, count + 1))) return dbf::kOutOfRange;
    // A read-only table is never shortened: its header could not follow.
    if (table->m_data.IsReadOnly()) return Store(table, dbf::kWriteFailed);
    if (table->m_data.Lock() != dbf::kOk) return Store(table, dbf::kWriteFailed);

    const std::uint32_t length = table->m_wRecordLength;
    // The last record has nothing behind it, so lowering the count and truncating are enough.
    if (current < count) {
        // With 24-byte records a piece holds 65536 / 24 = 2730 of them. The length cannot be 0 in
        // an open table, as byte 0 of the row always counts.
        const std::uint32_t perPiece = std::max<std::uint32_t>(1, kMovePieceBytes / length);
        std::vector<std::uint8_t> piece;
        try {
            piece.resize(static_cast<std::size_t>(std::min(perPiece, count - current)) * length);
        } catch (const std::bad_alloc&) {
            table->m_data.Unlock();
            return dbf::kNoMemory;
        }
        // Records move up front to back, so an interrupted move only ever duplicates one.
        for (std::uint32_t from = current + 1; from <= count;) {
            // The last piece may be shorter. Each piece is read completely before it is written
            // one record lower, so the overlap of the two ranges does no harm.
            const std::uint32_t n = std::min(perPiece, count - from + 1);
            if (table->m_data.ReadAt(static_cast<std::uint32_t>(RecordPosition(table, from)), piece.data(),
                                     length, n) != dbf::kOk ||
                table->m_data.WriteAt(static_cast<std::uint32_t>(RecordPosition(table, from - 1)),
                                      piece.data(), length, n) != dbf::kOk) {
                table->m_data.Unlock();
                // The rows are partly moved at this point, so the error is stored and further work
                // on the table stops. The count in the file is still the old one.
                return Store(table, dbf::kWriteFailed);
            }
            from += n;
        }
    }

    table->m_dwRecordCount = count - 1;
    // The current record becomes the last one, not the one that moved into the gap: after deleting
    // 2 of 5 it is 4. It is 0 when the table is now empty.
    table->m_dwCurrent = table->m_dwRecordCount;
    std::uint16_t result = DbfWriteHeader(table);
    if (result != dbf::kOk) {
        // The old count stays on disk: the file keeps every record it counts.
        table->m_data.Unlock();
        return result;
    }
    const std::uint64_t end = RecordPosition(table, table->m_dwRecordCount + 1);
    // For four remaining 24-byte records behind a 97-byte header, end is 193 and last is 169. In
    // an empty table both are the end of the header, which avoids asking for the position of
    // record 0.
    const std::uint64_t last = table->m_dwRecordCount ? RecordPosition(table, table->m_dwRecordCount) : end;
    // The end marker follows the moved records only once the header no longer counts the
    // record it overwrites; the truncation removes it again.
    if (current < count && table->m_data.WriteAt(static_cast<std::uint32_t>(end), &kEndMarker, 1, 1) != dbf::kOk) {
        table->m_data.Unlock();
        return Store(table, dbf::kWriteFailed);
    }
    if (table->m_data.Seek(static_cast<std::uint32_t>(last)) != dbf::kOk ||
        table->m_data.Truncate(static_cast<std::uint32_t>(end)) != dbf::kOk)
        result = Store(table, table->m_data.GetCode());
    table->m_data.Unlock();
    return result;
}

// ---- memos ----

std::uint16_t DbfReadMemo(VQCDbfTable* table, DbfFieldDescriptor* field, const std::uint8_t* row) {
    if (!field || !row) return dbf::kBadArgument;
    std::uint64_t block = 0;
    const std::uint8_t* text = row + field->dwOffset;
    // Reads the block number from the field's digits, skipping blanks in front: "        12" gives
    // 12. The first other character ends it.
    for (std::uint8_t i = 0; i < field->bWidth; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            block = block * 10 + (text[i] - '0');
            // Checked after each digit, so a wide field full of digits cannot overflow the 64-bit
            // value.
            if (block > UINT32_MAX) return dbf::kNoMemo;
        } else if (text[i] != ' ' || block != 0) {
            break;
        }
    }
    // A blank field or block 0, which is the memo file's header, has its own code; kNoMemo stands
    // for a number whose memo cannot be read.
    if (block == 0) return dbf::kBadArgument;
    if (!table->m_memo.IsOpen() || table->m_dwMemoBlockSize == 0) return dbf::kNoMemo;

    // Block 3 of 2048 bytes starts at 6144. At least the 8 bytes of type and length must lie
    // inside the file from there on.
    const std::uint64_t start = block * table->m_dwMemoBlockSize;
    std::uint32_t fileLength = 0;
    if (!FitsPosition(start) || table->m_memo.Length(&fileLength) != dbf::kOk || start + 8 > fileLength)
        return dbf::kNoMemo;
    const std::uint32_t available = static_cast<std::uint32_t>(fileLength - start);
    // The last block of the file may be shorter than the block size, so the read is cut to what is
    // there. It is still at least 8 bytes, enough for the two numbers below.
    const std::uint32_t first = std::min(available, table->m_dwMemoBlockSize);
    if (table->m_memo.Seek(static_cast<std::uint32_t>(start)) != dbf::kOk)
        return Store(table, table->m_memo.GetCode());
    if (table->m_memo.Read(table->m_memoBlock.data(), 1, first) != dbf::kOk) return dbf::kNoMemo;

    const std::uint32_t type = GetBE32(table->m_memoBlock.data());
    const std::uint32_t length = GetBE32(table->m_memoBlock.data() + 4);
    // The memo must lie wholly inside the file.
    if (length > available - 8) return dbf::kNoMemo;
    // The stored length leaves out the 8 leading bytes. As it is at most available - 8, the sum
    // cannot overflow.
    const std::uint32_t end = 8 + length;
    std::uint32_t from = 0;
    // Type 2 is copied from the byte pair D0 CF onwards, which must appear in the first block;
    // with the pair at 40 and a length of 1000, 968 bytes are copied. Type 1 is copied from its
    // start with the 8 leading bytes, so 100 bytes of text give a size of 108.
    if (type == 2) {
        from = UINT32_MAX;
        for (std::uint32_t i = 8; i + 1 < first && i + 1 < end; ++i) {
            if (table->m_memoBlock[i] == 0xD0 && table->m_memoBlock[i + 1] == 0xCF) {
                from = i;
                break;
            }
        }
        if (from == UINT32_MAX) return dbf::kBadArgument;
    } else if (type != 1) {
        return dbf::kBadArgument;
    }
    const std::uint32_t size = end - from;
    win::HGLOBAL memory = win::GlobalAlloc(win::GMEM_MOVEABLE, size ? size : 1);
    if (!memory) return dbf::kNoMemory;
    void* data = win::GlobalLock(memory);
    // The whole memo is read again straight into the new block, since the shared buffer holds only
    // its first part. A failed lock counts as a failed read, and the block is then freed.
    const bool read = data && table->m_memo.ReadAt(static_cast<std::uint32_t>(start + from), data, 1, size) == dbf::kOk;
    if (data) win::GlobalUnlock(memory);
    if (!read) {
        win::GlobalFree(memory);
        return dbf::kNoMemo;
    }
    // The old memo is released only once the new one is complete, so a failed read leaves it in
    // place. After this, a handle taken from the field earlier is no longer valid.
    FreeMemo(field->memo);
    field->memo.hMemory = memory;
    field->memo.dwType = type;
    field->memo.dwSize = size;
    return dbf::kOk;
}

// ---- the table object ----

VQCDbfTable::VQCDbfTable(const char* name, const char* schema, int bufferSize, int mode) {
    // A constructor cannot return the result, so callers have to look at the table's code before
    // they use it.
    DbfOpenOrCreate(this, name, schema, bufferSize, mode);
}

VQCDbfTable::VQCDbfTable() = default;

VQCDbfTable::~VQCDbfTable() {
    // Closing writes the header once more if the table has no error, never deletes the file, and
    // frees the memos the fields still hold.
    DbfClose(this, false);
    m_memo.Close(false);
    m_data.Close(false);
}
