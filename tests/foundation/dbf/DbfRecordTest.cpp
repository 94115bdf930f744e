// Record buffers and field values: blanks, conversions, names, the touched list and the
// sticky error of a buffer.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <cstring>
#include <memory>
#include <vector>

#include "DbfTestSupport.h"
#include "foundation/DbfCodes.h"
#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"

namespace {

// Checks how a record buffer turns values into fixed-width field bytes and back, and how it
// handles errors. The fixture makes a new empty table for each test, and buffers bound to it take
// puts and gets by field number or name. Expected results are mostly compared with the raw bytes
// of the row, padding included. A put or get that fails leaves its code in the buffer, and later
// operations on that buffer return the code until it is bound again.
enum Field { kName, kAge, kAmt, kOk, kBorn, kNote, kTiny, kBig, kCode };
// The fields must stay in the order of the enum above, whose values are used as field indexes. L,
// D, M and X are given no width; the tests expect 1, 8, 10 and 10 bytes for them.
const char* const kSchema = "NAME:C20|AGE:N3|AMT:N6.1|OK:L|BORN:D|NOTE:M|TINY:N2.2|BIG:N10|CODE:X";

class DbfRecordTest : public testing::Test {
protected:
    void SetUp() override {
        m_table = std::make_unique<VQCDbfTable>(m_dir.Path("fields").c_str(), kSchema, 4096, 1);
        ASSERT_TRUE(m_table->IsOK());
    }

    // Returns the field's bytes exactly as stored, with their padding, so that alignment can be
    // checked too.
    std::string Text(VQCDbfRecord& record, int field) {
        const DbfFieldDescriptor& d = m_table->m_fields[field];
        return dbftest::FieldBytes(record.Row(), d.dwOffset, d.bWidth);
    }

    // Declared before the table so that it is destroyed after it: the directory must outlive the
    // file the table uses.
    dbftest::ScratchDir m_dir;
    std::unique_ptr<VQCDbfTable> m_table;
};

}  // namespace

TEST_F(DbfRecordTest, ANewRowIsSpacesAndABlankRowHoldsTheTypeBlanks) {
    VQCDbfRecord record(m_table.get());
    ASSERT_TRUE(record.IsOK());
    EXPECT_EQ(record.m_nRowsInUse, 1);
    // The row is compared over the whole record length, so the deletion flag in byte 0 is covered
    // as well as the fields.
    EXPECT_EQ(std::string(record.m_rows.begin(), record.m_rows.end()), std::string(m_table->GetRecordLength(), ' '));

    // A value is put first so that the blanking has both a number to reset and a touched field to
    // forget.
    DbfPutInt(&record, kAge, 5);
    ASSERT_EQ(DbfBlankRecord(&record), dbf::kOk);
    EXPECT_EQ(record.m_wTouchedCount, 0);
    EXPECT_EQ(record.m_rows[0], ' ');
    EXPECT_EQ(Text(record, kName), std::string(20, ' '));
    EXPECT_EQ(Text(record, kAge), "  0");
    EXPECT_EQ(Text(record, kAmt), "   0.0");
    EXPECT_EQ(Text(record, kOk), "F");
    EXPECT_EQ(Text(record, kBorn), "19000101");
    EXPECT_EQ(Text(record, kNote), "0000000000");
    EXPECT_EQ(Text(record, kTiny), " 0");  // "0.00" would not fit
    EXPECT_EQ(Text(record, kCode), std::string(10, ' '));
}

namespace {

struct PutCase {
    const char* what;
    int field;
    // Selects the put function under test. Int and Long both take their value from i, Double from
    // d and Text from text.
    enum { Int, Long, Double, Text } kind;
    int i;
    double d;
    const char* text;
    std::uint16_t code;
    const char* expected;  // the field afterwards (unchanged text on failure)
};

}  // namespace

TEST_F(DbfRecordTest, PuttingValues) {
    // A value is refused when its printed form is wider than the field: 1000 needs four places in
    // AGE, and -2000000000 needs eleven in BIG. Decimals are cut to what the field has. 2.25
    // becomes 2.2 in AMT, since it lies exactly halfway and goes to the even digit, while 7.9
    // loses its fraction in AGE and gives 7. Text that is too long is cut without an error.
    const std::vector<PutCase> cases = {
        {"int 0 blanks a numeric field", kAge, PutCase::Int, 0, 0, nullptr, 0, "  0"},
        {"int right-aligned", kAge, PutCase::Int, 42, 0, nullptr, 0, " 42"},
        {"negative int", kAge, PutCase::Int, -5, 0, nullptr, 0, " -5"},
        {"int too wide", kAge, PutCase::Int, 1000, 0, nullptr, dbf::kOutOfRange, "abc"},
        {"int into L", kOk, PutCase::Int, 7, 0, nullptr, 0, "T"},
        {"int 0 into L", kOk, PutCase::Int, 0, 0, nullptr, 0, "F"},
        {"int with decimals", kAmt, PutCase::Int, 12, 0, nullptr, 0, "  12.0"},
        {"int into C prints a number", kCode, PutCase::Int, 12, 0, nullptr, 0, "        12"},
        {"int into D prints a number", kBorn, PutCase::Int, 5, 0, nullptr, 0, "       5"},
        {"long date", kBorn, PutCase::Long, (1999 << 16) | (12 << 8) | 31, 0, nullptr, 0, "19991231"},
        {"long too wide", kBig, PutCase::Long, -2000000000, 0, nullptr, dbf::kOutOfRange, "abc"},
        {"long fits", kBig, PutCase::Long, 2000000000, 0, nullptr, 0, "2000000000"},
        {"text into N", kAmt, PutCase::Text, 0, 0, "12.5", 0, "  12.5"},
        {"text rounds to the decimals", kAmt, PutCase::Text, 0, 0, "3.14159", 0, "   3.1"},
        {"empty text blanks C", kName, PutCase::Text, 0, 0, "", 0, "                    "},
        {"missing text blanks N", kAge, PutCase::Text, 0, 0, nullptr, 0, "  0"},
        {"text cut to the width", kName, PutCase::Text, 0, 0, "A name much longer than twenty", 0,
         "A name much longer t"},
        {"text is not a number", kAge, PutCase::Text, 0, 0, "abc", 0, "  0"},
        {"number out of range", kAge, PutCase::Text, 0, 0, "1e400", dbf::kOutOfRange, "abc"},
        {"text into L", kOk, PutCase::Text, 0, 0, "x", 0, "x"},
        {"double with decimals", kAmt, PutCase::Double, 0, 2.25, nullptr, 0, "   2.2"},
        {"double integer part", kAge, PutCase::Double, 0, 7.9, nullptr, 0, "  7"},
        {"double integer part of a small negative", kAge, PutCase::Double, 0, -0.5, nullptr, 0, "  0"},
        {"double too wide", kAmt, PutCase::Double, 0, 1e10, nullptr, dbf::kOutOfRange, "abc"},
        {"double not finite", kAge, PutCase::Double, 0, NAN, nullptr, dbf::kOutOfRange, "abc"},
        {"double into L", kOk, PutCase::Double, 0, 2.5, nullptr, 0, "T"},
    };
    for (const PutCase& c : cases) {
        // Each case needs its own buffer, since a failure kept from one case would make the next
        // one fail too.
        VQCDbfRecord record(m_table.get());
        DbfPutText(&record, c.field, "abc");  // what a failure must leave alone
        const std::uint16_t code = c.kind == PutCase::Int      ? DbfPutInt(&record, c.field, c.i)
                                   : c.kind == PutCase::Long   ? DbfPutLong(&record, c.field, c.i)
                                   : c.kind == PutCase::Double ? DbfPutDouble(&record, c.field, c.d)
                                                               : DbfPutText(&record, c.field, c.text);
        EXPECT_EQ(code, c.code) << c.what;
        EXPECT_EQ(record.GetCode(), c.code) << c.what << ": a failure is kept by the buffer";
        std::string expected = c.expected;
        if (c.code != 0) {
            // "abc" as DbfPutText left it: numbers blank for non-numbers, text otherwise.
            VQCDbfRecord reference(m_table.get());
            // The same seed text is put into an untouched buffer to learn what it looks like in
            // this field. In AGE, for example, "abc" is stored as "  0", so the word "abc" in the
            // table cannot be compared directly.
            DbfPutText(&reference, c.field, "abc");
            expected = Text(reference, c.field);
        }
        EXPECT_EQ(Text(record, c.field), expected) << c.what;
    }
}

TEST_F(DbfRecordTest, GettingValues) {
    VQCDbfRecord record(m_table.get());
    struct GetCase {
        int field;
        const char* stored;
        int asInt;
        double asDouble;
    };
    // In a logical field only "F" reads as 0 in these cases; "T" and even a space read as 1.
    // Numbers may have spaces on either side, and blanks or letters in a numeric field read as 0
    // without an error.
    const std::vector<GetCase> cases = {
        {kAge, " 42", 42, 42.0},  {kAge, "-7 ", -7, -7.0},   {kAge, "   ", 0, 0.0},
        {kAge, "abc", 0, 0.0},    {kAmt, "  12.5", 12, 12.5}, {kOk, "F", 0, 0.0},
        {kOk, "T", 1, 0.0},       {kOk, " ", 1, 0.0},        {kBorn, "19991231", 19991231, 19991231.0},
    };
    for (const GetCase& c : cases) {
        const DbfFieldDescriptor& d = m_table->m_fields[c.field];
        // The bytes are written straight into the row, past the put functions, so that forms they
        // would not produce can be read. Each stored text must be as long as its field.
        std::memcpy(record.Row() + d.dwOffset, c.stored, d.bWidth);
        // Starting from -1, which no case expects, shows whether the call really wrote a result.
        int i = -1;
        EXPECT_EQ(DbfGetInt(&record, c.field, &i), dbf::kOk) << c.stored;
        EXPECT_EQ(i, c.asInt) << c.stored;
        std::int32_t l = -1;
        EXPECT_EQ(DbfGetLong(&record, c.field, &l), dbf::kOk) << c.stored;
        EXPECT_EQ(l, c.asInt) << c.stored;
        // Logical fields are not read as doubles here, so the asDouble given in their cases is not
        // used.
        if (c.field != kOk) {
            double v = -1;
            EXPECT_EQ(DbfGetDouble(&record, c.field, &v), dbf::kOk) << c.stored;
            EXPECT_DOUBLE_EQ(v, c.asDouble) << c.stored;
        }
    }
    // Ten digits beyond the 32-bit range.
    std::memcpy(record.Row() + m_table->m_fields[kBig].dwOffset, "9999999999", 10);
    int big = -1;
    // 9999999999 fits the ten places of BIG but is above 2147483647, the largest 32-bit value. The
    // next check shows that a failed get is kept by the buffer just like a failed put.
    EXPECT_EQ(DbfGetInt(&record, kBig, &big), dbf::kOutOfRange);
    EXPECT_EQ(record.GetCode(), dbf::kOutOfRange);
}

TEST_F(DbfRecordTest, GetTextHonoursTheRealBufferSize) {
    VQCDbfRecord record(m_table.get());
    DbfPutText(&record, kName, "Abcdefgh");
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    // The size counts the terminator, so 4 leaves room for three characters. The terminator lands
    // at index 3 and index 4 must keep its '#'.
    ASSERT_EQ(DbfGetText(&record, kName, buffer, 4), dbf::kOk);
    EXPECT_STREQ(buffer, "Abc");
    EXPECT_EQ(buffer[4], '#') << "nothing written past the size given";
    ASSERT_EQ(DbfGetText(&record, kName, buffer, 1), dbf::kOk);
    EXPECT_STREQ(buffer, "");
    // With size 0 there is no room even for the terminator, so the call reports an error, while
    // size 1 succeeds with an empty string.
    EXPECT_EQ(DbfGetText(&record, kName, buffer, 0), dbf::kEmptyBuffer);
    char whole[32];
    ASSERT_EQ(DbfGetText(&record, "name", whole, sizeof whole), dbf::kOk);
    // The text comes back with its padding: eight letters and twelve spaces fill the 20 places.
    // Callers who want it trimmed must do that themselves.
    EXPECT_EQ(std::string(whole), "Abcdefgh            ");
}

TEST_F(DbfRecordTest, AFailedValueStopsTheBuffer) {
    VQCDbfRecord record(m_table.get());
    DbfPutText(&record, kName, "kept");
    // 5000 needs four places and AGE has three, which sets the error that the rest of the test
    // relies on.
    ASSERT_EQ(DbfPutInt(&record, kAge, 5000), dbf::kOutOfRange);
    // A field reference made now still reports 0: it checks the table, not the buffer.
    VQCDbfField field = record.Field(kName);
    EXPECT_EQ(field.GetCode(), dbf::kOk);
    // The first operation through the reference meets the buffer's kept code and takes it over, so
    // the reference reports it from then on.
    EXPECT_EQ(field.SetText("other"), dbf::kOutOfRange);
    EXPECT_EQ(field.GetCode(), dbf::kOutOfRange);
    EXPECT_EQ(field.Data(), nullptr);
    EXPECT_EQ(field.Length(), 0);
    EXPECT_EQ(DbfPutText(&record, kName, "other"), dbf::kOutOfRange);
    EXPECT_EQ(DbfBlankRecord(&record), dbf::kOutOfRange);
    EXPECT_EQ(DbfLoadRecord(&record), dbf::kOutOfRange);
    EXPECT_EQ(DbfAppend(m_table.get(), &record), dbf::kOutOfRange);
    // The append was refused before anything reached the table, so no record was added.
    EXPECT_EQ(m_table->GetRecordCount(), 0u);
    EXPECT_TRUE(m_table->IsOK()) << "the buffer's failure is not the table's";
    EXPECT_EQ(Text(record, kName).substr(0, 4), "kept");
    // Binding again starts over.
    DbfInitRecord(&record, m_table.get());
    EXPECT_EQ(DbfPutInt(&record, kAge, 5), dbf::kOk);
}

TEST_F(DbfRecordTest, FieldNames) {
    VQCDbfRecord record(m_table.get());
    int index = -1;
    // Names are matched without regard to case and end at the first space, so what follows the
    // space is ignored.
    EXPECT_EQ(DbfFieldIndex(&record, "age ", &index), dbf::kOk);
    EXPECT_EQ(index, kAge);
    EXPECT_EQ(DbfFieldIndex(&record, "born trailing words", &index), dbf::kOk);
    EXPECT_EQ(index, kBorn);
    const char* rest = nullptr;
    // A backslash ends the name as well, and rest then points just behind it. The later slash is
    // left as part of the rest.
    EXPECT_EQ(DbfFieldIndex(&record, "note\\sub/part", &index, &rest), dbf::kOk);
    EXPECT_EQ(index, kNote);
    EXPECT_STREQ(rest, "sub/part");
    // The whole name has to match: "AG" does not find AGE. An empty name or one of 256 characters
    // is refused as a bad argument instead.
    EXPECT_EQ(DbfFieldIndex(&record, "AG", &index), dbf::kNoSuchName);
    EXPECT_EQ(DbfFieldIndex(&record, "", &index), dbf::kBadArgument);
    EXPECT_EQ(DbfFieldIndex(&record, std::string(256, 'A').c_str(), &index), dbf::kBadArgument);
    EXPECT_EQ(DbfPutInt(&record, "nosuch", 1), dbf::kNoSuchName);
    EXPECT_TRUE(record.IsOK()) << "a name no field has leaves the buffer's code";
    // Asking for a field reference reports an unknown name as kNoSuchField, the same code as an
    // index out of range, while the functions above return kNoSuchName.
    EXPECT_EQ(record.Field("nosuch").GetCode(), dbf::kNoSuchField);
    EXPECT_EQ(record.Field(99).GetCode(), dbf::kNoSuchField);
    EXPECT_EQ(record.Field(-1).GetCode(), dbf::kNoSuchField);
    EXPECT_EQ(record.Field("amt").SetDouble(1.5), dbf::kOk);
    EXPECT_EQ(Text(record, kAmt), "   1.5");
    EXPECT_DOUBLE_EQ(record.Field(kAmt).GetDouble(), 1.5);
    EXPECT_EQ(record.Field(kAmt).GetShort(), 1);
    EXPECT_EQ(record.Field(kName).Length(), 20);
}

TEST_F(DbfRecordTest, TouchedFields) {
    VQCDbfRecord record(m_table.get());
    DbfPutInt(&record, kAge, 1);
    DbfPutInt(&record, kAge, 2);
    DbfPutText(&record, kName, "x");
    // Two puts into AGE count once, and the list keeps the order in which fields were first
    // touched, not their order in the table.
    ASSERT_EQ(record.m_wTouchedCount, 2);
    EXPECT_EQ(record.m_touched[0], kAge);
    EXPECT_EQ(record.m_touched[1], kName);
    // A failed put touches nothing.
    DbfInitRecord(&record, m_table.get());
    DbfPutInt(&record, kAge, 5000);
    EXPECT_EQ(record.m_wTouchedCount, 0);

    // Loading touches at most 16 fields.
    dbftest::ScratchDir dir;
    // The fixture's table has only nine fields, too few to fill the list, so a wider user table is
    // used here.
    VQCDbfTable users(dir.Path("users").c_str(), dbftest::UserSchemas()[0].schema, 4096, 1);
    VQCDbfRecord row(&users);
    DbfBlankRecord(&row);
    ASSERT_EQ(DbfAppend(&users, &row), dbf::kOk);
    ASSERT_EQ(DbfLoadRecord(&row), dbf::kOk);
    EXPECT_EQ(row.m_wTouchedCount, 16);
    // Touching more fields once the list is full changes nothing, and the count stays at 16.
    for (int i = 0; i < 21; ++i) DbfTouchField(&row, i);
    EXPECT_EQ(row.m_wTouchedCount, 16);
}

TEST_F(DbfRecordTest, BuffersOnTablesThatCannotServe) {
    // An empty table serves field operations, but blanking needs a table without any code.
    VQCDbfRecord fresh(m_table.get());
    // Moving in an empty table leaves kNoRecords as the table's code, which is the state the next
    // calls are tested in.
    EXPECT_EQ(m_table->First(), dbf::kNoRecords);
    EXPECT_EQ(DbfBlankRecord(&fresh), dbf::kNoTable);
    // The refused blanking was not kept by the buffer, otherwise this put would have failed as
    // well.
    EXPECT_EQ(DbfPutInt(&fresh, kAge, 3), dbf::kOk);
    VQCDbfRecord later(m_table.get());
    EXPECT_TRUE(later.IsOK());
    EXPECT_EQ(DbfLoadRecord(&later), dbf::kNoTable);

    // A table in another error gives no row, and its code to every field operation.
    VQCDbfTable broken;
    // The open has to fail here, as the table's code is what the buffer bound to it must report
    // below.
    EXPECT_EQ(DbfOpen(&broken, m_dir.Path("missing").c_str(), 4096), dbf::kFileNotFound);
    VQCDbfRecord record(&broken);
    EXPECT_TRUE(record.m_rows.empty());
    EXPECT_EQ(DbfPutInt(&record, 0, 1), dbf::kFileNotFound);
    EXPECT_EQ(record.Field(0).GetCode(), dbf::kFileNotFound);

    // Binding to no table is allowed and gives the buffer kNoTable, which later calls return.
    VQCDbfRecord unbound(nullptr);
    EXPECT_EQ(unbound.GetCode(), dbf::kNoTable);
    EXPECT_EQ(DbfFieldInfo(&unbound, 0, nullptr, nullptr, nullptr, nullptr, nullptr), dbf::kNoTable);
}

TEST_F(DbfRecordTest, CopiesTakeTheRowsAndTheTouchedList) {
    VQCDbfRecord record(m_table.get());
    DbfPutText(&record, kName, "copy me");
    DbfPutInt(&record, kAge, 9);
    VQCDbfRecord copy(record);
    EXPECT_EQ(copy.m_pTable, m_table.get());
    // The copy is compared by its contents. Both buffers stay bound to the same table, and the
    // touched list comes along with its two fields.
    EXPECT_EQ(copy.m_rows, record.m_rows);
    EXPECT_EQ(copy.m_wTouchedCount, 2);

    dbftest::ScratchDir dir;
    VQCDbfTable other(dir.Path("other").c_str(), "X:C3|Y:C3", 4096, 1);
    VQCDbfRecord narrow(&other);
    // Rows are copied only between buffers of equal row length. Here the target row has one flag
    // byte and 3 + 3 bytes of fields, far shorter than the source.
    EXPECT_EQ(DbfCopyRecord(&narrow, &record), dbf::kLengthMismatch);
}
