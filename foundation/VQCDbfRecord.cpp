/*
 * Holds table rows in memory as fixed-width text and converts their fields to and from numbers,
 * text and memo handles. A field operation passes through Prologue, which finds the field's bytes
 * with DbfFieldInfo; a setter then formats the value into them and lists the field with
 * DbfTouchField. The overloads by name look up the index and call the ones by index, and
 * VQCDbfField wraps those for a single field. A conversion failure is stored in the record's
 * m_wCode and blocks further field reads and writes until that code is reset, as DbfInitRecord and
 * DbfFreeRecord do.
 */
#include "foundation/VQCDbfRecord.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "foundation/DbfCodes.h"

namespace {

constexpr std::size_t kMaxNameLength = 255;
// GetWhole parses at most this many characters of a field, leading blanks included.
constexpr int kMaxParsedDigits = 32;

// A view of one field, owning nothing: data points into the record's row buffer and descriptor
// into the table's field list, so it must not outlive a change to either.
struct FieldRef {
    DbfFieldDescriptor* descriptor = nullptr;
    std::uint8_t* data = nullptr;
    int width = 0;
    int decimals = 0;
    char type = 0;
};

// The checks every field operation starts with: the buffer's own code, then the field.
std::uint16_t Prologue(VQCDbfRecord* record, int index, FieldRef* ref) {
    if (!record) return dbf::kNoTable;
    if (record->m_wCode != dbf::kOk) return record->m_wCode;
    // Lookup errors are only returned. Unlike those passed to Fail, they aren't stored, so a wrong
    // index doesn't block the record.
    return DbfFieldInfo(record, index, &ref->type, &ref->data, &ref->width, &ref->decimals,
                        &ref->descriptor);
}

// Makes the failure sticky: Prologue and ByName return this code from now on without touching the
// row.
std::uint16_t Fail(VQCDbfRecord* record, std::uint16_t code) { return record->m_wCode = code; }

// Text longer than the field is cut and shorter text is padded: in a field of 5, "abcdefg" becomes
// "abcde" and "ab" is followed by three blanks. No terminator is written.
void WriteLeft(const FieldRef& ref, const char* text, std::size_t length) {
    std::memset(ref.data, ' ', static_cast<std::size_t>(ref.width));
    std::memcpy(ref.data, text, std::min(length, static_cast<std::size_t>(ref.width)));
}

// printf of a number the way numeric fields hold it; the text may be wider than the field.
std::string FormatNumber(int width, int decimals, double value) {
    char text[512];
    // The width is only a minimum for printf, which is what lets WriteFitted notice overflow. With
    // width 6 and 2 decimals, 3.14159 gives "  3.14", but 12345.6 gives the eight characters
    // "12345.60".
    if (decimals > 0) std::snprintf(text, sizeof text, "%*.*f", width, decimals, value);
    else std::snprintf(text, sizeof text, "%*.0f", width, value);
    return text;
}

std::string FormatInteger(int width, int decimals, std::int32_t value) {
    // A double holds any 32-bit integer exactly, so nothing is lost: 7 with width 6 and 2 decimals
    // gives "  7.00".
    if (decimals > 0) return FormatNumber(width, decimals, static_cast<double>(value));
    char text[512];
    std::snprintf(text, sizeof text, "%*d", width, value);
    return text;
}

// Writes a formatted value right-aligned; false (field unchanged) when it is too wide.
bool WriteFitted(const FieldRef& ref, const std::string& text) {
    // Checked before the first byte is written, so a refused value leaves the old one in place.
    if (text.size() > static_cast<std::size_t>(ref.width)) return false;
    std::memset(ref.data, ' ', static_cast<std::size_t>(ref.width));
    // Text from the format functions already fills the width; the offset matters for shorter text,
    // such as an 8-character date in a field of 10, which starts at byte 2.
    std::memcpy(ref.data + ref.width - text.size(), text.data(), text.size());
    return true;
}

// Blank means the type's zero value and not just spaces, which is why the setters also come here
// for a zero or an empty text.
void WriteBlank(const FieldRef& ref) {
    switch (ref.type) {
    case 'N': {
        // A zero too wide for the field loses decimals until it fits.
        for (int d = ref.decimals; d >= 0; --d) {
            // With width 3 and 2 decimals, "0.00" is too wide and the next round writes "0.0".
            if (WriteFitted(ref, FormatNumber(ref.width, d, 0.0))) return;
        }
        WriteFitted(ref, "0");
        return;
    }
    case 'L': WriteLeft(ref, "F", 1); return;
    case 'D': WriteLeft(ref, "19000101", 8); return;
    case 'M':
    case 'G': std::memset(ref.data, '0', static_cast<std::size_t>(ref.width)); return;
    default: std::memset(ref.data, ' ', static_cast<std::size_t>(ref.width)); return;
    }
}

// The field's text (at most limit characters) as a terminated string.
std::string FieldText(const FieldRef& ref, int limit) {
    const int n = std::min(ref.width, limit);
    // Fields lie next to each other without terminators; parsing in place could run on into the
    // digits of the next one.
    return std::string(reinterpret_cast<const char*>(ref.data), static_cast<std::size_t>(n));
}

// The lookup's code is dropped, so the caller has to check the record and table first, as
// DbfBlankRecord does. After a failed lookup the view keeps its empty defaults.
FieldRef RefFor(VQCDbfRecord* record, int index) {
    FieldRef ref;
    DbfFieldInfo(record, index, &ref.type, &ref.data, &ref.width, &ref.decimals, &ref.descriptor);
    return ref;
}

template <typename Fn>
std::uint16_t ByName(VQCDbfRecord* record, const char* name, Fn fn) {
    if (!record) return dbf::kNoTable;
    // Tested before the lookup so that an earlier failure of the record takes precedence over an
    // unknown name.
    if (record->m_wCode != dbf::kOk) return record->m_wCode;
    int index = -1;
    const std::uint16_t found = DbfFieldIndex(record, name, &index);
    if (found != dbf::kOk) return found;
    return fn(index);
}

}  // namespace

// ---- record buffers ----

VQCDbfRecord::VQCDbfRecord(VQCDbfTable* table) { DbfInitRecord(this, table); }

VQCDbfRecord::VQCDbfRecord(const VQCDbfRecord& other) {
    // Creates a row buffer of the right length first, because DbfCopyRecord refuses records of
    // different lengths. The other record's m_wCode isn't taken over.
    DbfInitRecord(this, other.m_pTable);
    if (m_wCode == dbf::kOk) DbfCopyRecord(this, &other);
}

VQCDbfRecord::~VQCDbfRecord() { DbfFreeRecord(this); }

std::uint16_t DbfInitRecord(VQCDbfRecord* record, VQCDbfTable* table) {
    // Lets a record in use be initialized again: old rows, search keys and any sticky code are
    // dropped first.
    DbfFreeRecord(record);
    record->m_pTable = table;
    if (!table) return record->m_wCode = dbf::kNoTable;
    record->m_wRecordLength = table->m_wRecordLength;
    // A table without records is accepted, since a row can be prepared before the first one
    // exists. Any other table error leaves the record without a row buffer, and field access then
    // fails in DbfFieldInfo.
    if (table->m_wCode != dbf::kOk && table->m_wCode != dbf::kNoRecords) return dbf::kOk;
    if (table->m_wRecordLength == 0) return record->m_wCode = dbf::kNoRecords;
    try {
        record->m_rows.assign(table->m_wRecordLength, ' ');
    } catch (const std::bad_alloc&) {
        return record->m_wCode = dbf::kNoMemory;
    }
    record->m_nRowsInUse = 1;
    record->m_nRowsAllocated = 1;
    return dbf::kOk;
}

void DbfFreeRecord(VQCDbfRecord* record) {
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    std::vector<std::uint8_t>().swap(record->m_rows);
    std::vector<DbfSearchKey>().swap(record->m_keys);
    record->m_pTable = nullptr;
    record->m_wRecordLength = 0;
    record->m_nRowsInUse = 0;
    record->m_nRowsAllocated = 0;
    // This also lifts the sticky code, but the record has no table or rows until it is initialized
    // again.
    record->m_wCode = dbf::kOk;
    record->m_wTouchedCount = 0;
    record->m_wNoCase = 0;
    record->m_wFlag10 = 0;
}

std::uint16_t DbfBlankRecord(VQCDbfRecord* record) {
    if (!record) return dbf::kNoTable;
    if (record->m_wCode != dbf::kOk) return record->m_wCode;
    VQCDbfTable* table = record->m_pTable;
    if (!table || table->m_wCode != dbf::kOk || record->m_rows.empty()) return dbf::kNoTable;
    // The row must have been made for the table's present layout, or the field offsets would not
    // match it.
    if (record->m_wRecordLength != table->m_wRecordLength) return dbf::kLengthMismatch;
    // The first byte lies ahead of the fields; in the dBASE format it is the deletion mark, and a
    // blank means the row isn't deleted.
    record->m_rows[0] = ' ';
    for (int i = 0; i < table->m_wFieldCount; ++i) WriteBlank(RefFor(record, i));
    // WriteBlank was called directly and listed nothing, so clearing the count makes the row start
    // with no touched fields.
    record->m_wTouchedCount = 0;
    return dbf::kOk;
}

std::uint16_t DbfLoadRecord(VQCDbfRecord* record, VQCDbfTable* table) {
    if (!record) return dbf::kNoTable;
    if (record->m_wCode != dbf::kOk) return record->m_wCode;
    // A null table means the one the record belongs to.
    VQCDbfTable* source = table ? table : record->m_pTable;
    if (!source || source->m_wCode != dbf::kOk || record->m_rows.empty()) return dbf::kNoTable;
    if (source->m_dwRecordCount == 0) return dbf::kNoRecords;
    const std::uint16_t code = DbfReadRows(source, record);
    if (code != dbf::kOk) return code;
    record->m_wTouchedCount = 0;
    const int fields = record->m_pTable ? record->m_pTable->m_wFieldCount : 0;
    // After a load the fields of the record's own table are all listed as touched, as far as the
    // list has room. The count was reset above, so no duplicates arise.
    for (int i = 0; i < fields && i < VQCDbfRecord::kMaxTouched; ++i)
        record->m_touched[record->m_wTouchedCount++] = static_cast<std::uint16_t>(i);
    return dbf::kOk;
}

std::uint16_t DbfCopyRecord(VQCDbfRecord* record, const VQCDbfRecord* other) {
    if (!record || !other) return dbf::kBadArgument;
    if (record == other) return dbf::kOk;
    // Only the lengths are compared; the record then takes over the other one's table along with
    // its rows.
    if (record->m_wRecordLength != other->m_wRecordLength) return dbf::kLengthMismatch;
    try {
        // Copied first, because it is the step that can run out of memory: table, counts and
        // touched list change only once it has succeeded.
        record->m_rows = other->m_rows;
    } catch (const std::bad_alloc&) {
        return dbf::kNoMemory;
    }
    record->m_pTable = other->m_pTable;
    record->m_nRowsInUse = other->m_nRowsInUse;
    record->m_nRowsAllocated = other->m_nRowsAllocated;
    std::copy(std::begin(other->m_touched), std::end(other->m_touched), std::begin(record->m_touched));
    record->m_wTouchedCount = other->m_wTouchedCount;
    // The record's own m_wCode, search keys and m_wNoCase stay as they were.
    return dbf::kOk;
}

// Keeps the list free of duplicates and in order of first change. It returns kOk even for an index
// out of range or a full list, so setters can end with this call.
std::uint16_t DbfTouchField(VQCDbfRecord* record, int index) {
    if (!record || index < 0) return dbf::kOk;
    if (record->m_pTable && index >= record->m_pTable->m_wFieldCount) return dbf::kOk;
    const std::uint16_t field = static_cast<std::uint16_t>(index);
    for (std::uint16_t i = 0; i < record->m_wTouchedCount; ++i) {
        if (record->m_touched[i] == field) return dbf::kOk;
    }
    if (record->m_wTouchedCount < VQCDbfRecord::kMaxTouched) record->m_touched[record->m_wTouchedCount++] = field;
    return dbf::kOk;
}

std::uint16_t DbfFieldInfo(VQCDbfRecord* record, int index, char* type, std::uint8_t** data,
                           int* width, int* decimals, DbfFieldDescriptor** descriptor) {
    // The out pointers may each be null, and none is written unless every check passes.
    if (!record || !record->m_pTable) return dbf::kNoTable;
    VQCDbfTable* table = record->m_pTable;
    if (table->m_wCode != dbf::kOk && table->m_wCode != dbf::kNoRecords) return table->m_wCode;
    // Both counts are tested because m_wFieldCount and the size of m_fields are separate values,
    // and indexing past the vector would be undefined.
    if (index < 0 || index >= table->m_wFieldCount || static_cast<std::size_t>(index) >= table->m_fields.size())
        return dbf::kNoSuchField;
    DbfFieldDescriptor& field = table->m_fields[static_cast<std::size_t>(index)];
    // A buffer made for another layout of the table must not be read through this one.
    if (record->m_rows.empty()) return dbf::kNoTable;
    // The second test catches a field that runs past the row: offset 20 and width 10 need 30
    // bytes, so a length of 25 is refused.
    if (record->m_wRecordLength != table->m_wRecordLength ||
        field.dwOffset + field.bWidth > record->m_wRecordLength)
        return dbf::kLengthMismatch;
    if (type) *type = field.cType;
    // The address is in the first row of the buffer and holds only until m_rows is replaced or
    // freed.
    if (data) *data = record->m_rows.data() + field.dwOffset;
    if (width) *width = field.bWidth;
    if (decimals) *decimals = field.bDecimals;
    if (descriptor) *descriptor = &field;
    return dbf::kOk;
}

std::uint16_t DbfFieldIndex(VQCDbfRecord* record, const char* name, int* index, const char** rest) {
    if (index) *index = -1;
    if (rest) *rest = nullptr;
    if (!name || !*name) return dbf::kBadArgument;
    const std::size_t length = std::strlen(name);
    if (length > kMaxNameLength) return dbf::kBadArgument;
    if (!record || !record->m_pTable) return dbf::kNoTable;
    std::string wanted(name, length);
    // Only a caller that passes rest gets a path split: "orders/total" looks up "ORDERS" and
    // leaves rest at "total", inside the caller's own string. Otherwise a separator stays part of
    // the name.
    if (rest) {
        const std::size_t sep = wanted.find_first_of("\\/");
        if (sep != std::string::npos) {
            *rest = name + sep + 1;
            wanted.resize(sep);
        }
    }
    // The name ends at its first space, so padded names match too: "name  " is looked up as
    // "NAME".
    const std::size_t space = wanted.find(' ');
    if (space != std::string::npos) wanted.resize(space);
    for (char& c : wanted) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const VQCDbfTable* table = record->m_pTable;
    for (std::size_t i = 0; i < table->m_fields.size() && i < table->m_wFieldCount; ++i) {
        // Only the wanted name was put in upper case, so the comparison expects upper case from
        // Name(). The first match wins.
        if (table->m_fields[i].Name() == wanted) {
            if (index) *index = static_cast<int>(i);
            return dbf::kOk;
        }
    }
    return dbf::kNoSuchName;
}

// ---- field values ----

std::uint16_t DbfBlankField(VQCDbfRecord* record, int index) {
    FieldRef ref;
    if (const std::uint16_t code = Prologue(record, index, &ref)) return code;
    WriteBlank(ref);
    return DbfTouchField(record, index);
}

std::uint16_t DbfPutDouble(VQCDbfRecord* record, int index, double value) {
    FieldRef ref;
    if (const std::uint16_t code = Prologue(record, index, &ref)) return code;
    // Negative zero also compares equal here and takes the blank form.
    if (value == 0.0) {
        WriteBlank(ref);
        return DbfTouchField(record, index);
    }
    if (ref.type == 'L') {
        WriteLeft(ref, "T", 1);
        return DbfTouchField(record, index);
    }
    // Printing NaN or an infinity would put letters into the field.
    if (!std::isfinite(value)) return Fail(record, dbf::kOutOfRange);
    // "%.0f" rounds, so the fraction is cut beforehand: 2.7 is stored as 2 and not 3.
    double shown = ref.decimals > 0 ? value : std::trunc(value);
    if (shown == 0.0) shown = 0.0;  // no "-0"
    if (!WriteFitted(ref, FormatNumber(ref.width, ref.decimals, shown))) return Fail(record, dbf::kOutOfRange);
    return DbfTouchField(record, index);
}

std::uint16_t DbfPutText(VQCDbfRecord* record, int index, const char* text) {
    FieldRef ref;
    if (const std::uint16_t code = Prologue(record, index, &ref)) return code;
    if (!text || !*text) {
        WriteBlank(ref);
        return DbfTouchField(record, index);
    }
    if (ref.type == 'N') {
        errno = 0;
        // Parsing stops at the first character that doesn't fit: "12abc" stores 12, and text
        // without a number gives 0 and so a blank field.
        const double value = std::strtod(text, nullptr);
        // ERANGE is also set for values too small to represent; only overflow, which returns
        // HUGE_VAL, is refused.
        if (errno == ERANGE && std::fabs(value) == HUGE_VAL) return Fail(record, dbf::kOutOfRange);
        return DbfPutDouble(record, index, value);
    }
    // The other types take the text unchecked, left-aligned and cut at the field's width.
    WriteLeft(ref, text, std::strlen(text));
    return DbfTouchField(record, index);
}

namespace {

// Shared by DbfPutInt and DbfPutLong, which differ only in packedDate. Zero gives the type's
// blank, and any other value makes a logical field "T".
std::uint16_t PutWhole(VQCDbfRecord* record, int index, std::int32_t value, bool packedDate) {
    FieldRef ref;
    if (const std::uint16_t code = Prologue(record, index, &ref)) return code;
    if (value == 0) {
        WriteBlank(ref);
        return DbfTouchField(record, index);
    }
    if (ref.type == 'L') {
        WriteLeft(ref, "T", 1);
        return DbfTouchField(record, index);
    }
    std::string text;
    if (packedDate && ref.type == 'D') {
        char date[64];
        // The year is in the upper 16 bits, with month and day in one byte each: 132645647 is 2024
        // * 65536 + 3 * 256 + 15 and becomes "20240315".
        std::snprintf(date, sizeof date, "%04d%02d%02d", value >> 16, (value >> 8) & 0xFF, value & 0xFF);
        text = date;
    } else {
        text = FormatInteger(ref.width, ref.decimals, value);
    }
    // A date needs eight characters, so a narrower field fails here just like a number that is too
    // wide.
    if (!WriteFitted(ref, text)) return Fail(record, dbf::kOutOfRange);
    return DbfTouchField(record, index);
}

std::uint16_t GetWhole(VQCDbfRecord* record, int index, std::int32_t* value) {
    if (value) *value = 0;
    FieldRef ref;
    if (const std::uint16_t code = Prologue(record, index, &ref)) return code;
    std::int32_t result = 0;
    if (ref.type == 'L') {
        // Only a leading 'F' counts as false; any other character, a blank included, reads as 1.
        result = (ref.width > 0 && ref.data[0] == 'F') ? 0 : 1;
    } else {
        const std::string text = FieldText(ref, kMaxParsedDigits);
        errno = 0;
        // Leading blanks are skipped and parsing stops at the first non-digit, so "  12.75" gives
        // 12 and an all-blank field gives 0. A date comes back as its plain digits, 20240315, and
        // not in the packed form DbfPutLong accepts.
        const long long parsed = std::strtoll(text.c_str(), nullptr, 10);
        // Parsing in 64 bits makes values such as 3000000000 detectable. Failing here is sticky,
        // so even a read can block the record.
        if (errno == ERANGE || parsed > INT32_MAX || parsed < INT32_MIN) return Fail(record, dbf::kOutOfRange);
        result = static_cast<std::int32_t>(parsed);
    }
    if (value) *value = result;
    return dbf::kOk;
}

}  // namespace

std::uint16_t DbfPutInt(VQCDbfRecord* record, int index, int value) {
    return PutWhole(record, index, value, false);
}

std::uint16_t DbfPutLong(VQCDbfRecord* record, int index, std::int32_t value) {
    return PutWhole(record, index, value, true);
}

std::uint16_t DbfGetText(VQCDbfRecord* record, int index, char* buffer, std::size_t size) {
    FieldRef ref;
    if (const std::uint16_t code = Prologue(record, index, &ref)) return code;
    if (size == 0 || !buffer) return dbf::kEmptyBuffer;
    // One byte is reserved for the terminator. A smaller buffer cuts the text without an error:
    // width 10 and size 5 give four characters. Padding blanks are kept.
    const std::size_t n = std::min(static_cast<std::size_t>(ref.width), size - 1);
    std::memcpy(buffer, ref.data, n);
    buffer[n] = '\0';
    return dbf::kOk;
}

std::uint16_t DbfGetInt(VQCDbfRecord* record, int index, int* value) {
    std::int32_t v = 0;
    const std::uint16_t code = GetWhole(record, index, &v);
    if (value) *value = v;
    return code;
}

std::uint16_t DbfGetLong(VQCDbfRecord* record, int index, std::int32_t* value) {
    return GetWhole(record, index, value);
}

std::uint16_t DbfGetDouble(VQCDbfRecord* record, int index, double* value) {
    if (value) *value = 0.0;
    FieldRef ref;
    if (const std::uint16_t code = Prologue(record, index, &ref)) return code;
    const std::string text = FieldText(ref, ref.width);
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    // As in DbfPutText, overflow is an error, while a value too small to represent is passed on.
    if (errno == ERANGE && std::fabs(parsed) == HUGE_VAL) return Fail(record, dbf::kOutOfRange);
    if (value) *value = parsed;
    return dbf::kOk;
}

std::uint16_t DbfGetMemo(VQCDbfRecord* record, int index, win::HGLOBAL* memory) {
    if (memory) *memory = nullptr;
    FieldRef ref;
    if (const std::uint16_t code = Prologue(record, index, &ref)) return code;
    // A wrong field type is only returned; a memo that can't be read, below, also marks the record
    // as failed.
    if (!ref.descriptor->IsMemo()) return dbf::kNoSuchField;
    if (DbfReadMemo(record->m_pTable, ref.descriptor, record->m_rows.data()) != dbf::kOk ||
        !ref.descriptor->memo.hMemory)
        return Fail(record, dbf::kNoMemo);
    // This is the handle held by the table's field descriptor and not a copy made for the caller.
    if (memory) *memory = ref.descriptor->memo.hMemory;
    return dbf::kOk;
}

std::uint16_t DbfPutMemo(VQCDbfRecord*, int, win::HGLOBAL) { return dbf::kOk; }

// In this group the lambda's int argument selects the overload by index, which runs the full
// checks again.
std::uint16_t DbfBlankField(VQCDbfRecord* record, const char* name) {
    return ByName(record, name, [&](int i) { return DbfBlankField(record, i); });
}
std::uint16_t DbfPutText(VQCDbfRecord* record, const char* name, const char* text) {
    return ByName(record, name, [&](int i) { return DbfPutText(record, i, text); });
}
std::uint16_t DbfPutInt(VQCDbfRecord* record, const char* name, int value) {
    return ByName(record, name, [&](int i) { return DbfPutInt(record, i, value); });
}
std::uint16_t DbfPutLong(VQCDbfRecord* record, const char* name, std::int32_t value) {
    return ByName(record, name, [&](int i) { return DbfPutLong(record, i, value); });
}
std::uint16_t DbfPutDouble(VQCDbfRecord* record, const char* name, double value) {
    return ByName(record, name, [&](int i) { return DbfPutDouble(record, i, value); });
}
std::uint16_t DbfGetText(VQCDbfRecord* record, const char* name, char* buffer, std::size_t size) {
    return ByName(record, name, [&](int i) { return DbfGetText(record, i, buffer, size); });
}
std::uint16_t DbfGetInt(VQCDbfRecord* record, const char* name, int* value) {
    return ByName(record, name, [&](int i) { return DbfGetInt(record, i, value); });
}
std::uint16_t DbfGetLong(VQCDbfRecord* record, const char* name, std::int32_t* value) {
    return ByName(record, name, [&](int i) { return DbfGetLong(record, i, value); });
}
std::uint16_t DbfGetDouble(VQCDbfRecord* record, const char* name, double* value) {
    return ByName(record, name, [&](int i) { return DbfGetDouble(record, i, value); });
}
std::uint16_t DbfGetMemo(VQCDbfRecord* record, const char* name, win::HGLOBAL* memory) {
    return ByName(record, name, [&](int i) { return DbfGetMemo(record, i, memory); });
}
std::uint16_t DbfPutMemo(VQCDbfRecord* record, const char* name, win::HGLOBAL memory) {
    return ByName(record, name, [&](int i) { return DbfPutMemo(record, i, memory); });
}

// ---- the classes ----

VQCDbfField VQCDbfRecord::Field(int index) {
    // The lookup's code travels with the field object: after a bad index its setters do nothing
    // and its getters return zero or null.
    return VQCDbfField(this, index, DbfFieldInfo(this, index, nullptr, nullptr, nullptr, nullptr, nullptr));
}

VQCDbfField VQCDbfRecord::Field(const char* name) {
    int index = -1;
    // Whatever made the lookup fail, the field object reports kNoSuchField.
    if (DbfFieldIndex(this, name, &index) != dbf::kOk) return VQCDbfField(this, -1, dbf::kNoSuchField);
    return Field(index);
}

// The first failure stays in the field object; later calls skip the work and return the same code.
std::uint16_t VQCDbfField::SetText(const char* text) {
    if (m_wCode == dbf::kOk) m_wCode = DbfPutText(m_pRecord, m_nIndex, text);
    return m_wCode;
}
std::uint16_t VQCDbfField::SetInt(int value) {
    if (m_wCode == dbf::kOk) m_wCode = DbfPutInt(m_pRecord, m_nIndex, value);
    return m_wCode;
}
std::uint16_t VQCDbfField::SetLong(std::int32_t value) {
    if (m_wCode == dbf::kOk) m_wCode = DbfPutLong(m_pRecord, m_nIndex, value);
    return m_wCode;
}
std::uint16_t VQCDbfField::SetDouble(double value) {
    if (m_wCode == dbf::kOk) m_wCode = DbfPutDouble(m_pRecord, m_nIndex, value);
    return m_wCode;
}

int VQCDbfField::GetInt() {
    int value = 0;
    if (m_wCode == dbf::kOk) m_wCode = DbfGetInt(m_pRecord, m_nIndex, &value);
    // An error also reads as 0, so only the field's code tells it from a stored zero.
    return m_wCode == dbf::kOk ? value : 0;
}
// Keeps only the low 16 bits: 70000 comes back as 4464.
std::int16_t VQCDbfField::GetShort() { return static_cast<std::int16_t>(GetInt()); }
std::int32_t VQCDbfField::GetLong() {
    std::int32_t value = 0;
    if (m_wCode == dbf::kOk) m_wCode = DbfGetLong(m_pRecord, m_nIndex, &value);
    return m_wCode == dbf::kOk ? value : 0;
}
double VQCDbfField::GetDouble() {
    double value = 0.0;
    if (m_wCode == dbf::kOk) m_wCode = DbfGetDouble(m_pRecord, m_nIndex, &value);
    return m_wCode == dbf::kOk ? value : 0.0;
}
win::HGLOBAL VQCDbfField::GetMemo() {
    win::HGLOBAL memory = nullptr;
    if (m_wCode == dbf::kOk) m_wCode = DbfGetMemo(m_pRecord, m_nIndex, &memory);
    return m_wCode == dbf::kOk ? memory : nullptr;
}
// This is the defined width, not the length of the text in it. A failed lookup gives 0 and leaves
// m_wCode unchanged.
int VQCDbfField::Length() {
    int width = 0;
    if (m_wCode != dbf::kOk) return 0;
    if (DbfFieldInfo(m_pRecord, m_nIndex, nullptr, nullptr, &width, nullptr, nullptr) != dbf::kOk) return 0;
    return width;
}
// Points straight into the row without a terminator, so it has to be used together with Length()
// and not kept once the rows are replaced.
const char* VQCDbfField::Data() {
    std::uint8_t* data = nullptr;
    if (m_wCode != dbf::kOk) return nullptr;
    if (DbfFieldInfo(m_pRecord, m_nIndex, nullptr, &data, nullptr, nullptr, nullptr) != dbf::kOk) return nullptr;
    return reinterpret_cast<const char*>(data);
}
