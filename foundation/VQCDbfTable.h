// A dBase III table: a data file ("DBF") and, for tables with memo fields, a memo file ("FPT").
// The operations are plain functions over the table that return 16-bit result codes (see
// DbfCodes.h); a failed operation leaves its code in the table, and every later operation
// returns it until the table is closed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/VQCDbfFile.h"
#include "platform/core/WinTypes.h"

class VQCDbfRecord;

// The memo last read for a field: a movable global block owned by the table.
struct DbfMemo {
    win::HGLOBAL hMemory = nullptr;
    std::uint32_t dwType = 0;
    std::uint32_t dwSize = 0;
};

// One field descriptor as kept in memory; the offset is the computed one.
struct DbfFieldDescriptor {
    char szName[11] = {};  // NUL-padded; eleven characters fill it without a terminator
    char cType = 'C';
    std::uint32_t dwOffset = 0;
    std::uint8_t bWidth = 0;
    std::uint8_t bDecimals = 0;
    DbfMemo memo;

    // The name up to its first NUL, at most 11 characters.
    std::string Name() const;
    bool IsMemo() const { return cType == 'M' || cType == 'G'; }
};

class VQCDbfTable {
public:
    // Opens the table, or creates it from the schema ("NAME:C20|AGE:N3") when mode is not 1 or
    // the file is missing.
    VQCDbfTable(const char* name, const char* schema, int bufferSize, int mode);
    // A closed table (code 9605), opened later with DbfOpenOrCreate.
    VQCDbfTable();
    VQCDbfTable(const VQCDbfTable&) = delete;
    VQCDbfTable& operator=(const VQCDbfTable&) = delete;
    ~VQCDbfTable();

    bool IsOK() const { return m_wCode == 0; }
    std::uint16_t GetCode() const { return m_wCode; }
    std::uint32_t GetRecordCount() const { return m_dwRecordCount; }
    std::uint32_t GetCurrentRecord() const { return m_dwCurrent; }
    std::uint16_t GetFieldCount() const { return m_wFieldCount; }
    std::uint16_t GetRecordLength() const { return m_wRecordLength; }
    std::uint16_t GetHeaderLength() const { return m_wHeaderLength; }

    std::uint16_t First();
    std::uint16_t Next();
    std::uint16_t Last();
    std::uint16_t Append(VQCDbfRecord* record);
    std::uint16_t Update(VQCDbfRecord* record);

    std::uint16_t m_wCode = 9605;
    VQCDbfFile m_data;
    VQCDbfFile m_memo;
    std::vector<std::uint8_t> m_memoBlock;
    std::uint32_t m_dwMemoBlockSize = 0;
    std::uint32_t m_dwMemoNextFree = 0;
    std::uint8_t m_date[4] = {};  // version, year - 1900, month, day
    std::uint32_t m_dwCurrent = 0;
    std::uint32_t m_dwRecordCount = 0;
    std::uint16_t m_wHeaderLength = 0;
    std::uint16_t m_wRecordLength = 0;
    std::uint16_t m_wFieldCount = 0;
    std::vector<DbfFieldDescriptor> m_fields;
};

// A two-field key/value table (key in field 0, a number in field 1).
class VQCDbfKeyTable : public VQCDbfTable {
public:
    VQCDbfKeyTable() = default;
    std::uint16_t m_wExactCase = 1;
};

// Schema texts: items separated by itemSeparator, each a name and a type text separated by
// nameSeparator (0: names only). Upper-cased; names and types cut to 11 characters.
std::uint16_t DbfParseSchema(const char* text, int* count, std::vector<std::string>* names,
                             std::vector<std::string>* types, char itemSeparator,
                             char nameSeparator);
void DbfFreeSchema(int* count, std::vector<std::string>* names, std::vector<std::string>* types);

std::uint16_t DbfOpenOrCreate(VQCDbfTable* table, const char* name, const char* schema,
                              int bufferSize, int mode);
std::uint16_t DbfCreate(VQCDbfTable* table, const char* name, int count,
                        const std::vector<std::string>& names,
                        const std::vector<std::string>& types, int mode, int bufferSize);
std::uint16_t DbfOpen(VQCDbfTable* table, const char* name, int bufferSize);
std::uint16_t DbfClose(VQCDbfTable* table, bool remove);
void DbfReset(VQCDbfTable* table);

std::uint16_t DbfGoto(VQCDbfTable* table, std::uint32_t record);
std::uint16_t DbfSkip(VQCDbfTable* table, std::int32_t count);
std::uint16_t DbfAppend(VQCDbfTable* table, VQCDbfRecord* record);
std::uint16_t DbfWrite(VQCDbfTable* table, VQCDbfRecord* record);
std::uint16_t DbfReadRows(VQCDbfTable* table, VQCDbfRecord* record);
std::uint16_t DbfReadRecords(VQCDbfTable* table, void* buffer, std::uint32_t count,
                             std::uint16_t recordLength);
std::uint16_t DbfDelete(VQCDbfTable* table);
std::uint16_t DbfWriteHeader(VQCDbfTable* table);
// Reads the memo the memo field of a row points to into the field's descriptor.
std::uint16_t DbfReadMemo(VQCDbfTable* table, DbfFieldDescriptor* field, const std::uint8_t* row);
