// Tables written by the engine are read by two independent libraries, and tables they write
// are read and changed by the engine.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DbfPython.h"
#include "DbfTestSupport.h"
#include "foundation/DbfCodes.h"
#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"

using dbftest::Lines;
using dbftest::RunTool;

namespace {

// Checks DBF files in both directions between the engine and two other libraries. Tests build a
// table through VQCDbfTable and VQCDbfRecord, then run an outside script whose dump prints a
// FIELDS line, a COUNT line and one line per record, and compare that text with lines built here.
// Other tests let the script make, append to or delete from a file and then read it back through
// the engine. Tables the engine changes are scoped in a block, so that they are destroyed before
// the script opens the same file. Each test is skipped when no suitable Python is found.
struct SchemaField {
    std::string name;
    char type;
    int width;
};

// Cuts the schema at each '|', then takes the name before the colon, the type letter right after
// it and the width from the digits that follow: "NAME:C20" becomes {"NAME", 'C', 20}. An explicit
// width is required, because std::stoi throws when no digits follow the type. An empty schema
// gives no fields.
std::vector<SchemaField> ParseFields(const std::string& schema) {
    std::vector<SchemaField> fields;
    std::size_t start = 0;
    while (start < schema.size()) {
        std::size_t end = schema.find('|', start);
        if (end == std::string::npos) end = schema.size();
        const std::string item = schema.substr(start, end - start);
        const std::size_t colon = item.find(':');
        fields.push_back({item.substr(0, colon), item[colon + 1], std::stoi(item.substr(colon + 2))});
        start = end + 1;
    }
    return fields;
}

// The value of field f of record r, as the engine is given it and as the tools print it.
std::string ValueFor(const SchemaField& field, int r, int f) {
    if (field.type == 'N') {
        // The remainder keeps the number within the field's digits. For r = 2, f = 3 and width 2,
        // limit is 100 and (74 + 33) % 100 gives "7". The limit fits a 32-bit int up to width 9.
        int limit = 1;
        for (int i = 0; i < field.width; ++i) limit *= 10;
        return std::to_string((r * 37 + f * 11) % limit);
    }
    // Record and field numbers are both in the text, so a swapped row or column shows up in the
    // comparison, provided the width leaves room for them.
    return ("r" + std::to_string(r) + "f" + std::to_string(f) + " text").substr(0, static_cast<std::size_t>(field.width));
}

std::vector<std::string> Dump(const char* tool, const std::string& file) {
    const dbftest::ToolResult result = RunTool({"dump", tool, file});
    // EXPECT is used because ASSERT cannot return from a function with a result. After a failure
    // the lines still go back to the caller, whose own comparison then shows what was printed.
    EXPECT_EQ(result.status, 0) << tool << " could not read " << file << "\n" << result.output;
    return Lines(result.output);
}

}  // namespace

TEST(DbfInterop, TheUserTablesWrittenByTheEngineReadTheSameInBothLibraries) {
    DBF_REQUIRE_PYTHON();
    dbftest::ScratchDir dir;
    for (const dbftest::UserSchema& schema : dbftest::UserSchemas()) {
        const std::vector<SchemaField> fields = ParseFields(schema.schema);
        const std::string name = dir.Path(schema.name);
        std::vector<std::vector<std::string>> rows;
        {
            // The table lives only in this block. The tools further down are separate processes
            // and must not read the file while the engine still has it open.
            VQCDbfTable table(name.c_str(), schema.schema, 4096, 1);
            ASSERT_TRUE(table.IsOK());
            for (int r = 1; r <= 3; ++r) {
                // A fresh buffer for each row starts with no kept error and no touched fields from
                // the row before.
                VQCDbfRecord record(&table);
                DbfBlankRecord(&record);
                std::vector<std::string> row;
                for (int f = 0; f < static_cast<int>(fields.size()); ++f) {
                    row.push_back(ValueFor(fields[f], r, f));
                    ASSERT_EQ(DbfPutText(&record, f, row.back().c_str()), dbf::kOk) << fields[f].name;
                }
                ASSERT_EQ(DbfAppend(&table, &record), dbf::kOk);
                rows.push_back(row);
            }
            // Update record 2 in place, then delete record 1.
            ASSERT_EQ(DbfGoto(&table, 2), dbf::kOk);
            VQCDbfRecord record(&table);
            ASSERT_EQ(DbfLoadRecord(&record), dbf::kOk);
            // This needs every user schema to have a second field that can hold "42", whether it
            // is text or a number.
            ASSERT_EQ(DbfPutText(&record, 1, "42"), dbf::kOk);
            ASSERT_EQ(table.Update(&record), dbf::kOk);
            // The expected rows follow each change made to the table. Record 2 is rows[1], since
            // records count from 1 and the vector from 0.
            rows[1][1] = "42";
            ASSERT_EQ(DbfGoto(&table, 1), dbf::kOk);
            ASSERT_EQ(DbfDelete(&table), dbf::kOk);
            // The engine's delete takes the row out of the file instead of flagging it, so records
            // 2 and 3 remain, in that order.
            rows.erase(rows.begin());
        }
        std::vector<std::string> expected;
        // The closing ":0" of each field is its number of decimals. ParseFields does not keep
        // decimals, so a user schema that had some would not match here.
        std::string spec = "FIELDS";
        for (const SchemaField& f : fields)
            spec += " " + f.name + ":" + f.type + ":" + std::to_string(f.width) + ":0";
        expected.push_back(spec);
        expected.push_back("COUNT 2");
        for (const auto& row : rows) {
            std::string line = "R ";
            // The separator goes before every value but the first, so a row {"74", "42"} becomes
            // "R 74|42".
            for (std::size_t i = 0; i < row.size(); ++i) line += (i ? "|" : "") + row[i];
            expected.push_back(line);
        }
        // Both libraries are held to the same expected lines, so they must agree with each other
        // as well as with the engine.
        EXPECT_EQ(Dump("dbfread", name + ".DBF"), expected) << schema.name;
        EXPECT_EQ(Dump("dbf", name + ".DBF"), expected) << schema.name;
    }
}

TEST(DbfInterop, DatesLogicalsAndDecimalsWrittenByTheEngine) {
    DBF_REQUIRE_PYTHON();
    dbftest::ScratchDir dir;
    const std::string name = dir.Path("mixed");
    {
        VQCDbfTable table(name.c_str(), "NAME:C20|AGE:N3|BORN:D|OK:L|AMT:N8.2", 4096, 1);
        ASSERT_TRUE(table.IsOK());
        struct Row {
            const char* name;
            int age;
            // A date is packed as year, month and day: the year from bit 16 up, the month in bits
            // 8 to 15 and the day in the low byte. 4 March 2015 is (2015 << 16) | (3 << 8) | 4.
            std::int32_t born;
            int ok;
            double amt;
        };
        // The rows cover an ordinary record, one with zero in every field but the name, and one
        // with negative numbers. The zero date is expected in the file as 19000101.
        for (const Row& r : {Row{"Anna", 7, (2015 << 16) | (3 << 8) | 4, 1, 12.5}, Row{"Bob", 0, 0, 0, 0.0},
                             Row{"Cleo", -12, (1999 << 16) | (12 << 8) | 31, 1, -3.75}}) {
            VQCDbfRecord record(&table);
            ASSERT_EQ(DbfBlankRecord(&record), dbf::kOk);
            DbfPutText(&record, 0, r.name);
            DbfPutInt(&record, 1, r.age);
            DbfPutLong(&record, 2, r.born);
            DbfPutInt(&record, 3, r.ok);
            DbfPutDouble(&record, 4, r.amt);
            // The results of the five puts are not checked one by one, because the buffer keeps a
            // failure and this single check catches it.
            ASSERT_TRUE(record.IsOK());
            ASSERT_EQ(DbfAppend(&table, &record), dbf::kOk);
        }
    }
    // Entry 0 is the field line and entry 1 the count, so record n is at index n + 1. The test
    // reuses these entries below.
    const std::vector<std::string> three = {
        "FIELDS NAME:C:20:0 AGE:N:3:0 BORN:D:8:0 OK:L:1:0 AMT:N:8:2", "COUNT 3",
        "R Anna|7|20150304|T|12.50", "R Bob|0|19000101|F|0.00", "R Cleo|-12|19991231|T|-3.75",
    };
    EXPECT_EQ(Dump("dbfread", name + ".DBF"), three);
    EXPECT_EQ(Dump("dbf", name + ".DBF"), three);
    // After an append the file ends with the end marker byte 0x1A. The size check below shows that
    // a delete leaves none.
    EXPECT_EQ(dbftest::ReadBytes(name + ".DBF").back(), 0x1A);

    {
        VQCDbfTable table(name.c_str(), "", 4096, 1);
        ASSERT_EQ(table.GetRecordCount(), 3u);
        ASSERT_EQ(DbfGoto(&table, 2), dbf::kOk);
        ASSERT_EQ(DbfDelete(&table), dbf::kOk);
    }
    const std::vector<std::uint8_t> bytes = dbftest::ReadBytes(name + ".DBF");
    // The header is 32 bytes, plus 32 for each of the five fields, plus one terminator. A row is
    // one flag byte and 20 + 3 + 8 + 1 + 8 bytes of fields, which makes 41. With two rows left
    // that is 275 bytes.
    EXPECT_EQ(bytes.size(), 32u * 5 + 33 + 2u * 41) << "a delete leaves no end marker";
    const std::vector<std::string> two = {three[0], "COUNT 2", three[2], three[4]};
    EXPECT_EQ(Dump("dbfread", name + ".DBF"), two);
    EXPECT_EQ(Dump("dbf", name + ".DBF"), two);
}

TEST(DbfInterop, ATableWrittenByTheLibraryIsReadAndChangedByTheEngine) {
    DBF_REQUIRE_PYTHON();
    dbftest::ScratchDir dir;
    const std::string name = dir.Path("made");
    ASSERT_EQ(RunTool({"make", name + ".dbf"}).status, 0);
    // The library names the file in lower case; the engine's own extension is upper case.
    std::filesystem::rename(name + ".dbf", name + ".DBF");
    {
        VQCDbfTable table(name.c_str(), "", 4096, 1);
        ASSERT_TRUE(table.IsOK()) << table.GetCode();
        // The count includes the record the library has marked as deleted.
        ASSERT_EQ(table.GetRecordCount(), 4u);
        ASSERT_EQ(table.GetFieldCount(), 5);
        VQCDbfRecord record(&table);
        // No move comes before this load: a table just opened stands on its first record.
        ASSERT_EQ(DbfLoadRecord(&record), dbf::kOk);
        EXPECT_EQ(record.m_rows[0], ' ');
        EXPECT_EQ(dbftest::TrimmedText(record, 0), "Anna");
        EXPECT_EQ(record.Field("age").GetInt(), 7);
        // Reading gives the date as the decimal number yyyymmdd, while DbfPutLong takes the packed
        // form. A value read this way cannot be put back unchanged.
        EXPECT_EQ(record.Field("born").GetLong(), 20150304);
        EXPECT_EQ(record.Field("ok").GetInt(), 1);
        EXPECT_DOUBLE_EQ(record.Field("amt").GetDouble(), 12.5);
        // The library marks deletions with "*": the engine keeps the flag in the row.
        ASSERT_EQ(table.Next(), dbf::kOk);
        ASSERT_EQ(DbfLoadRecord(&record), dbf::kOk);
        EXPECT_EQ(record.m_rows[0], '*');
        EXPECT_EQ(dbftest::TrimmedText(record, 0), "Bob");
        ASSERT_EQ(table.Next(), dbf::kOk);
        ASSERT_EQ(DbfLoadRecord(&record), dbf::kOk);
        EXPECT_EQ(dbftest::TrimmedText(record, 2), "") << "a missing date is blanks";
        // A blank date reads as 0, which keeps it apart from the 19000101 that the engine stores
        // for a blank or zero date.
        EXPECT_EQ(record.Field("born").GetLong(), 0);
        EXPECT_DOUBLE_EQ(record.Field("amt").GetDouble(), -3.75);

        // Change record 3, append one, delete record 1.
        ASSERT_EQ(DbfPutInt(&record, 1, 12), dbf::kOk);
        // The table still stands on record 3 and the buffer still holds it, so the update writes
        // the new age over that row.
        ASSERT_EQ(table.Update(&record), dbf::kOk);
        // The new row gets its own buffer, so nothing from record 3 can be carried into it.
        VQCDbfRecord added(&table);
        DbfBlankRecord(&added);
        DbfPutText(&added, "name", "Eve");
        DbfPutInt(&added, "age", 5);
        DbfPutLong(&added, "born", (2020 << 16) | (2 << 8) | 29);
        DbfPutInt(&added, "ok", 1);
        DbfPutDouble(&added, "amt", 1.5);
        ASSERT_EQ(DbfAppend(&table, &added), dbf::kOk);
        // The table has to be moved back to record 1 first, because DbfDelete takes no record
        // number and works on the current one.
        ASSERT_EQ(table.First(), dbf::kOk);
        ASSERT_EQ(DbfDelete(&table), dbf::kOk);
    }
    // Four records plus one appended minus one removed leaves four. Bob is still counted, as he is
    // only flagged, and the dump is expected to list his "D" line after the "R" lines.
    const std::vector<std::string> expected = {
        "FIELDS NAME:C:20:0 AGE:N:3:0 BORN:D:8:0 OK:L:1:0 AMT:N:8:2", "COUNT 4",
        "R Cleo|12|None|T|-3.75",   "R Dan|123|19990102|F|99999.99",
        "R Eve|5|20200229|T|1.50",  "D Bob|9|20131231|F|0.25",
    };
    EXPECT_EQ(Dump("dbfread", name + ".DBF"), expected);
    EXPECT_EQ(Dump("dbf", name + ".DBF"), expected);

    // The library appends to the file the engine shortened, and the engine reads it back.
    ASSERT_EQ(RunTool({"append", name + ".DBF", "NAME=Finn", "AGE=8", "BORN=20010911", "OK=F", "AMT=2.5"}).status, 0);
    VQCDbfTable table(name.c_str(), "", 4096, 1);
    ASSERT_TRUE(table.IsOK());
    ASSERT_EQ(table.GetRecordCount(), 5u);
    // Finn is looked for at the end: an append by the library must land after the rows the engine
    // left, and the engine must find it there.
    ASSERT_EQ(table.Last(), dbf::kOk);
    VQCDbfRecord last(&table);
    ASSERT_EQ(DbfLoadRecord(&last), dbf::kOk);
    EXPECT_EQ(dbftest::TrimmedText(last, 0), "Finn");
    EXPECT_EQ(last.Field(2).GetLong(), 20010911);
    EXPECT_EQ(last.Field(3).GetInt(), 0);
    EXPECT_DOUBLE_EQ(last.Field(4).GetDouble(), 2.5);
}

TEST(DbfInterop, TheLibraryChangesAUsersTableTheEngineWrote) {
    DBF_REQUIRE_PYTHON();
    dbftest::ScratchDir dir;
    const std::string name = dir.Path("users");
    // The rest of the test relies on the field positions of this first schema: 0 is USERID, 1 is
    // NAME, 9 is CERTDATE and 19 is MAPPINX.
    const char* schema = dbftest::UserSchemas()[0].schema;
    {
        VQCDbfTable table(name.c_str(), schema, 4096, 1);
        for (int id : {1, 2}) {
            VQCDbfRecord record(&table);
            DbfBlankRecord(&record);
            DbfPutInt(&record, 0, id);
            DbfPutText(&record, 1, id == 1 ? "Ada" : "Ben");
            ASSERT_EQ(DbfAppend(&table, &record), dbf::kOk);
        }
    }
    ASSERT_EQ(RunTool({"append", name + ".DBF", "USERID=3", "NAME=Zed", "MAPPINX=120", "CERTDATE=1 May 1996"}).status, 0);
    // The library's delete only marks the row. That is why the engine still counts three records
    // below and finds '*' in the first one.
    ASSERT_EQ(RunTool({"delete", name + ".DBF", "1"}).status, 0);

    VQCDbfTable table(name.c_str(), schema, 4096, 1);
    ASSERT_TRUE(table.IsOK());
    ASSERT_EQ(table.GetRecordCount(), 3u);
    VQCDbfRecord first(&table);
    ASSERT_EQ(DbfLoadRecord(&first), dbf::kOk);
    EXPECT_EQ(first.m_rows[0], '*');
    VQCDbfRecord query(&table);
    VQCDbfRecord result(&table);
    // Only field 1 is set in the query, and in another letter case than the stored "Zed", so a
    // match depends on kDbfFindNoCase.
    DbfPutText(&query, 1, "ZED");
    ASSERT_EQ(DbfFind(&result, &query, kDbfFindFirst | kDbfFindNoCase, nullptr), dbf::kOk);
    EXPECT_EQ(result.Field(0).GetInt(), 3);
    EXPECT_EQ(result.Field(19).GetInt(), 120);
    EXPECT_EQ(dbftest::TrimmedText(result, 9), "1 May 1996");
    // A successful find also moves the table, which now stands on the record it found.
    EXPECT_EQ(table.GetCurrentRecord(), 3u);
}
