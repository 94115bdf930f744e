// Record buffers of a table: rows copied from the table, the fields set since the buffer was
// blanked or loaded, and the field value conversions; a buffer is also the query and the result
// of a search. Like the table functions, these return 16-bit result codes (DbfCodes.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/VQCDbfTable.h"
#include "platform/core/WinTypes.h"

class VQCDbfRecord;

// A field of a record buffer, handed around by value; does nothing once its code is non-zero.
class VQCDbfField {
public:
    VQCDbfField(VQCDbfRecord* record, std::int32_t index, std::uint16_t code)
        : m_nIndex(index), m_pRecord(record), m_wCode(code) {}

    std::uint16_t SetText(const char* text);
    std::uint16_t SetInt(int value);
    std::uint16_t SetLong(std::int32_t value);
    std::uint16_t SetDouble(double value);
    int GetInt();
    std::int16_t GetShort();
    std::int32_t GetLong();
    double GetDouble();
    win::HGLOBAL GetMemo();
    // The width, 0 in error.
    int Length();
    // The field's bytes in the first row, not terminated (null in error).
    const char* Data();
    const char* GetText() { return Data(); }

    std::uint16_t GetCode() const { return m_wCode; }
    std::int32_t GetIndex() const { return m_nIndex; }

    std::int32_t m_nIndex;
    VQCDbfRecord* m_pRecord;
    std::uint16_t m_wCode;
};

// One key of a search: a field of the searched table and the query's bytes for it.
struct DbfSearchKey {
    std::uint16_t wField = 0;
    std::string bytes;  // the field's width
};

class VQCDbfRecord {
public:
    static constexpr int kMaxTouched = 16;

    explicit VQCDbfRecord(VQCDbfTable* table);
    VQCDbfRecord(const VQCDbfRecord& other);
    VQCDbfRecord& operator=(const VQCDbfRecord&) = delete;
    ~VQCDbfRecord();

    VQCDbfField Field(int index);
    VQCDbfField Field(const char* name);
    bool IsOK() const { return m_wCode == 0; }
    std::uint16_t GetCode() const { return m_wCode; }
    // The first row (null when the buffer has none).
    std::uint8_t* Row() { return m_rows.empty() ? nullptr : m_rows.data(); }

    VQCDbfTable* m_pTable = nullptr;
    std::uint16_t m_wRecordLength = 0;
    std::vector<std::uint8_t> m_rows;
    std::int32_t m_nRowsInUse = 0;
    std::int32_t m_nRowsAllocated = 0;
    std::uint16_t m_wCode = 0;
    std::uint16_t m_touched[kMaxTouched] = {};
    std::uint16_t m_wTouchedCount = 0;
    std::vector<DbfSearchKey> m_keys;
    std::uint16_t m_wNoCase = 0;
    std::uint16_t m_wFlag10 = 0;
};

// ---- record buffers ----
std::uint16_t DbfInitRecord(VQCDbfRecord* record, VQCDbfTable* table);
void DbfFreeRecord(VQCDbfRecord* record);
std::uint16_t DbfBlankRecord(VQCDbfRecord* record);
// Reads the buffer's rows from the current record of the table (null: the buffer's own).
std::uint16_t DbfLoadRecord(VQCDbfRecord* record, VQCDbfTable* table = nullptr);
std::uint16_t DbfCopyRecord(VQCDbfRecord* record, const VQCDbfRecord* other);
std::uint16_t DbfTouchField(VQCDbfRecord* record, int index);
std::uint16_t DbfFieldInfo(VQCDbfRecord* record, int index, char* type, std::uint8_t** data,
                           int* width, int* decimals, DbfFieldDescriptor** descriptor);
// Finds a field by name (case-insensitive, ends at the first space); with rest given, the name
// also ends at a backslash or "/" and rest receives what follows it.
std::uint16_t DbfFieldIndex(VQCDbfRecord* record, const char* name, int* index,
                            const char** rest = nullptr);

// ---- field values, by index and by name ----
std::uint16_t DbfBlankField(VQCDbfRecord* record, int index);
std::uint16_t DbfPutText(VQCDbfRecord* record, int index, const char* text);
std::uint16_t DbfPutInt(VQCDbfRecord* record, int index, int value);
std::uint16_t DbfPutLong(VQCDbfRecord* record, int index, std::int32_t value);
std::uint16_t DbfPutDouble(VQCDbfRecord* record, int index, double value);
// Copies at most size - 1 bytes of the field and a terminating NUL into the buffer. Callers pass
// the buffer's real size (sizeof buffer), not one less: nothing is written past size bytes.
std::uint16_t DbfGetText(VQCDbfRecord* record, int index, char* buffer, std::size_t size);
std::uint16_t DbfGetInt(VQCDbfRecord* record, int index, int* value);
std::uint16_t DbfGetLong(VQCDbfRecord* record, int index, std::int32_t* value);
std::uint16_t DbfGetDouble(VQCDbfRecord* record, int index, double* value);
// The memo of an M or G field; the block stays owned by the table.
std::uint16_t DbfGetMemo(VQCDbfRecord* record, int index, win::HGLOBAL* memory);
std::uint16_t DbfPutMemo(VQCDbfRecord* record, int index, win::HGLOBAL memory);

std::uint16_t DbfBlankField(VQCDbfRecord* record, const char* name);
std::uint16_t DbfPutText(VQCDbfRecord* record, const char* name, const char* text);
std::uint16_t DbfPutInt(VQCDbfRecord* record, const char* name, int value);
std::uint16_t DbfPutLong(VQCDbfRecord* record, const char* name, std::int32_t value);
std::uint16_t DbfPutDouble(VQCDbfRecord* record, const char* name, double value);
std::uint16_t DbfGetText(VQCDbfRecord* record, const char* name, char* buffer, std::size_t size);
std::uint16_t DbfGetInt(VQCDbfRecord* record, const char* name, int* value);
std::uint16_t DbfGetLong(VQCDbfRecord* record, const char* name, std::int32_t* value);
std::uint16_t DbfGetDouble(VQCDbfRecord* record, const char* name, double* value);
std::uint16_t DbfGetMemo(VQCDbfRecord* record, const char* name, win::HGLOBAL* memory);
std::uint16_t DbfPutMemo(VQCDbfRecord* record, const char* name, win::HGLOBAL memory);

// ---- search ----
constexpr int kDbfFindFirst = 0;
constexpr int kDbfFindNext = 1;
constexpr int kDbfFindAll = 2;
constexpr int kDbfFindCount = 4;
constexpr int kDbfFindNoCase = 0x100;

// Searches the result's table for rows whose bytes equal the query's touched fields.
std::uint16_t DbfFind(VQCDbfRecord* result, VQCDbfRecord* query, int flags, std::uint32_t* count);
// The same with a query text "NAME=VALUE|NAME=VALUE"; the result is stored in the buffer.
std::uint16_t DbfFindText(VQCDbfRecord* result, const char* query, int flags);

// ---- key/value tables ----
std::uint16_t DbfSetValue(VQCDbfKeyTable* table, const char* key, std::int32_t value);
std::uint16_t DbfAddValue(VQCDbfKeyTable* table, const char* key, std::int32_t amount);
std::uint16_t DbfGetValue(VQCDbfKeyTable* table, const char* key, std::int32_t* value);
