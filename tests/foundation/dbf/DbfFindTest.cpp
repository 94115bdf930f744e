// Searching: the four modes over tables of several chunks, case folding, the capacity of a
// search for all matches, and the key/value tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DbfTestSupport.h"
#include "foundation/DbfCodes.h"
#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"

namespace {

// Field positions counted from 0; they must follow the field order of dbftest::UserSchemas()[0].
constexpr int kUserId = 0;
constexpr int kName = 1;
constexpr int kAge = 3;
// 65535 / (262 + 4): records per chunk of the users table.
constexpr std::uint32_t kChunk = 246;

// Gives each test a scratch directory and, through Fill, a users table with predictable content:
// record n holds user n, so record numbers and ids can be compared directly, and names repeat
// every seven records.
class DbfFindTest : public testing::Test {
protected:
    // Users 1..count (at most 999: USERID has three digits); NAME is "Name<id % 7>", AGE "all" for every record.
    void Fill(std::uint32_t count) {
        m_table.reset();  // closed before its file is made again
        m_table = std::make_unique<VQCDbfTable>(m_dir.Path("users").c_str(), dbftest::UserSchemas()[0].schema,
                                                4096, 0);
        ASSERT_TRUE(m_table->IsOK());
        for (std::uint32_t id = 1; id <= count; ++id) {
            VQCDbfRecord record(m_table.get());
            DbfBlankRecord(&record);
            DbfPutInt(&record, kUserId, static_cast<int>(id));
            DbfPutText(&record, kName, ("Name" + std::to_string(id % 7)).c_str());
            DbfPutText(&record, kAge, "all");
            ASSERT_EQ(DbfAppend(m_table.get(), &record), dbf::kOk);
        }
    }

    // Reads the user id straight from the row buffer, which holds several rows after a search for
    // all matches. Row n starts at n * m_wRecordLength, so with 262-byte records row 2 starts at
    // byte 524. The row must have been filled: std::stoi throws on a blank field.
    static int Id(VQCDbfRecord& record, int row) {
        const DbfFieldDescriptor& d = record.m_pTable->m_fields[kUserId];
        const std::string text = dbftest::FieldBytes(record.m_rows.data() + row * record.m_wRecordLength,
                                                     d.dwOffset, d.bWidth);
        return std::stoi(text);
    }

    // Members are destroyed in reverse order, so the table is closed before the directory object
    // goes. Keep this order.
    dbftest::ScratchDir m_dir;
    std::unique_ptr<VQCDbfTable> m_table;
};

}  // namespace

TEST_F(DbfFindTest, FirstFindsAKeyInALaterChunkAndStaysOnIt) {
    Fill(999);
    // The values sit on the chunk borders: 246 is the last record of the first chunk, 247 the
    // first of the second, and 999 the last of the table.
    for (int wanted : {1, static_cast<int>(kChunk), static_cast<int>(kChunk) + 1, 777, 999}) {
        VQCDbfRecord query(m_table.get());
        VQCDbfRecord result(m_table.get());
        DbfPutInt(&query, kUserId, wanted);
        std::uint32_t count = 0;
        ASSERT_EQ(DbfFind(&result, &query, kDbfFindFirst, &count), dbf::kOk) << wanted;
        EXPECT_EQ(count, 1u);
        EXPECT_EQ(Id(result, 0), wanted);
        EXPECT_EQ(m_table->GetCurrentRecord(), static_cast<std::uint32_t>(wanted));
        // The touched list of the result names the fields that served as keys, here only USERID.
        EXPECT_EQ(result.m_wTouchedCount, 1);
        EXPECT_EQ(result.m_touched[0], kUserId);
    }
    VQCDbfRecord query(m_table.get());
    VQCDbfRecord result(m_table.get());
    // Ids start at 1, so 0 matches no record. The null pointer shows that the count is optional in
    // this mode.
    DbfPutInt(&query, kUserId, 0);
    EXPECT_EQ(DbfFind(&result, &query, kDbfFindFirst, nullptr), dbf::kNotFound);
}

TEST_F(DbfFindTest, NextWalksTheMatchesToTheEnd) {
    Fill(600);
    VQCDbfRecord query(m_table.get());
    VQCDbfRecord result(m_table.get());
    DbfPutText(&query, kName, "Name3");
    std::vector<int> found;
    // The first search leaves the table on its match, and each following one goes on after the
    // current record. Moving the table inside the loop would therefore skip or repeat matches.
    std::uint16_t code = DbfFind(&result, &query, kDbfFindFirst, nullptr);
    while (code == dbf::kOk) {
        found.push_back(Id(result, 0));
        code = DbfFind(&result, &query, kDbfFindNext, nullptr);
    }
    std::vector<int> expected;
    for (int id = 1; id <= 600; ++id)
        if (id % 7 == 3) expected.push_back(id);
    // The 600 records span three chunks, and the matches run 3, 10, 17 up to 598, which makes 86.
    // Records 599 and 600 are still scanned after the last match.
    EXPECT_EQ(found, expected);
    // Past the last match the scan reaches the end, or starts there.
    EXPECT_TRUE(code == dbf::kNotFound || code == dbf::kPastEnd) << code;

    // With the table on its last record nothing is left to scan, which is reported differently
    // from a scan that found nothing.
    ASSERT_EQ(m_table->Last(), dbf::kOk);
    EXPECT_EQ(DbfFind(&result, &query, kDbfFindNext, nullptr), dbf::kPastEnd);
}

TEST_F(DbfFindTest, AllCollectsMatchesOfEveryChunkAndReturnsToTheCurrentRecord) {
    Fill(999);
    // The search starts at the current record, not at the top: user 5 also has this name but lies
    // before record 10, so the first match is 12 and the last 999, 142 in all.
    ASSERT_EQ(DbfGoto(m_table.get(), 10), dbf::kOk);
    VQCDbfRecord query(m_table.get());
    VQCDbfRecord result(m_table.get());
    DbfPutText(&query, kName, "Name5");
    std::uint32_t count = 0;
    ASSERT_EQ(DbfFind(&result, &query, kDbfFindAll, &count), dbf::kOk);
    std::vector<int> expected;
    for (int id = 10; id <= 999; ++id)
        if (id % 7 == 5) expected.push_back(id);
    ASSERT_EQ(count, expected.size());
    EXPECT_EQ(result.m_nRowsInUse, static_cast<std::int32_t>(count));
    // The row buffer ends up exactly as large as the number of matches, not as large as the
    // capacity.
    EXPECT_EQ(result.m_nRowsAllocated, static_cast<std::int32_t>(count));
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(Id(result, static_cast<int>(i)), expected[i]);
    EXPECT_EQ(m_table->GetCurrentRecord(), 10u);
}

TEST_F(DbfFindTest, AllStopsAtItsCapacity) {
    // 246 + 5 = 251 records, all of them matching, are five more than one search can return.
    Fill(kChunk + 5);
    VQCDbfRecord query(m_table.get());
    VQCDbfRecord result(m_table.get());
    DbfPutText(&query, kAge, "all");
    ASSERT_EQ(m_table->First(), dbf::kOk);
    std::uint32_t count = 0;
    // A full search is an error code with usable results: the count and the 246 rows collected so
    // far are valid, and the last of them, row 245, is user 246.
    EXPECT_EQ(DbfFind(&result, &query, kDbfFindAll, &count), dbf::kSearchFull);
    EXPECT_EQ(count, kChunk);
    EXPECT_EQ(Id(result, static_cast<int>(kChunk - 1)), static_cast<int>(kChunk));

    // Exactly the capacity is not too many.
    Fill(kChunk);
    // Fill has replaced the table object, and a record keeps a pointer to its table, so the
    // earlier query and result cannot serve here.
    VQCDbfRecord exact(m_table.get());
    VQCDbfRecord q(m_table.get());
    DbfPutText(&q, kAge, "all");
    ASSERT_EQ(m_table->First(), dbf::kOk);
    EXPECT_EQ(DbfFind(&exact, &q, kDbfFindAll, &count), dbf::kOk);
    EXPECT_EQ(count, kChunk);
}

TEST_F(DbfFindTest, CountLeavesTheTableAndTheRowsAlone) {
    Fill(999);
    ASSERT_EQ(DbfGoto(m_table.get(), 1), dbf::kOk);
    VQCDbfRecord query(m_table.get());
    VQCDbfRecord result(m_table.get());
    DbfPutText(&result, kName, "untouched");
    const std::vector<std::uint8_t> before = result.m_rows;
    DbfGoto(m_table.get(), 300);
    DbfPutText(&query, kAge, "all");
    std::uint32_t count = 0;
    EXPECT_EQ(DbfFind(&result, &query, kDbfFindCount, &count), dbf::kOk);
    // Counting also starts at the current record and includes it: 300 to 999 is 700 records.
    EXPECT_EQ(count, 700u);
    EXPECT_EQ(m_table->GetCurrentRecord(), 300u);
    EXPECT_EQ(result.m_rows, before);
    // The count is the only output of this mode, so here the pointer is required.
    EXPECT_EQ(DbfFind(&result, &query, kDbfFindCount, nullptr), dbf::kBadArgument);
}

TEST_F(DbfFindTest, SeveralKeysMustAllMatch) {
    Fill(100);
    VQCDbfRecord query(m_table.get());
    VQCDbfRecord result(m_table.get());
    DbfPutText(&query, kName, "Name2");
    // 51 = 7 * 7 + 2, so user 51 is a "Name2" and both keys agree. User 52 is a "Name3", so
    // changing only the id below leaves no match.
    DbfPutInt(&query, kUserId, 51);
    std::uint32_t count = 0;
    ASSERT_EQ(m_table->First(), dbf::kOk);
    ASSERT_EQ(DbfFind(&result, &query, kDbfFindAll | 0x10, &count), dbf::kOk);
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(Id(result, 0), 51);
    DbfPutInt(&query, kUserId, 52);
    ASSERT_EQ(m_table->First(), dbf::kOk);
    EXPECT_EQ(DbfFind(&result, &query, kDbfFindFirst, &count), dbf::kNotFound);
}

TEST_F(DbfFindTest, CaseFoldingComparesTheWholeWidth) {
    m_table = std::make_unique<VQCDbfTable>(m_dir.Path("names").c_str(), "ID:N3|NAME:C20", 4096, 0);
    for (const char* name : {"BOBBY", "BOB", "bob"}) {
        VQCDbfRecord record(m_table.get());
        DbfBlankRecord(&record);
        DbfPutText(&record, 1, name);
        // The record count grows with each append, so the ids become 1 for BOBBY, 2 for BOB and 3
        // for bob.
        DbfPutInt(&record, 0, 1 + static_cast<int>(m_table->GetRecordCount()));
        ASSERT_EQ(DbfAppend(m_table.get(), &record), dbf::kOk);
    }
    VQCDbfRecord query(m_table.get());
    VQCDbfRecord result(m_table.get());
    // The key is compared with its padding blanks: after "Bob" comes a blank where BOBBY has its
    // second B. Ignoring case leaves BOB and bob; with case counting, neither equals "Bob".
    DbfPutText(&query, 1, "Bob");
    std::uint32_t count = 0;
    ASSERT_EQ(DbfFind(&result, &query, kDbfFindFirst | kDbfFindNoCase, &count), dbf::kOk);
    EXPECT_EQ(Id(result, 0), 2) << "BOBBY begins with the name but is longer";
    EXPECT_EQ(result.m_wNoCase, 1);
    ASSERT_EQ(m_table->First(), dbf::kOk);
    EXPECT_EQ(DbfFind(&result, &query, kDbfFindCount | kDbfFindNoCase, &count), dbf::kOk);
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(m_table->First(), dbf::kOk);
    EXPECT_EQ(DbfFind(&result, &query, kDbfFindFirst, &count), dbf::kNotFound) << "exact case by default";
}

TEST_F(DbfFindTest, SearchArguments) {
    Fill(3);
    VQCDbfRecord query(m_table.get());
    VQCDbfRecord result(m_table.get());
    EXPECT_EQ(DbfFind(&result, &query, kDbfFindFirst, nullptr), dbf::kBadArgument) << "no key";
    EXPECT_EQ(DbfFind(&result, nullptr, kDbfFindFirst, nullptr), dbf::kBadArgument);
    DbfPutInt(&query, kUserId, 1);
    EXPECT_EQ(DbfFind(&result, &query, 3, nullptr), dbf::kBadArgument) << "no such mode";

    // Keys come by name: a query on another table with the same field finds the row.
    dbftest::ScratchDir dir;
    VQCDbfTable other(dir.Path("other").c_str(), "NOTE:M|USERID:N3", 4096, 1);
    VQCDbfRecord foreign(&other);
    // USERID is field 1 in this table but field 0 in the searched one, so matching keys by
    // position would pick the wrong field.
    DbfPutInt(&foreign, 1, 2);
    DbfBlankField(&foreign, 0);  // NOTE: a name the searched table lacks
    // The same result record serves again although the calls above returned kBadArgument: those
    // refusals do not block a later search.
    ASSERT_EQ(DbfFind(&result, &foreign, kDbfFindFirst, nullptr), dbf::kOk);
    EXPECT_EQ(Id(result, 0), 2);
    EXPECT_EQ(result.m_wTouchedCount, 1);

    // Memo fields are never keys, even where the searched table has them.
    VQCDbfTable memos(dir.Path("memos").c_str(), "NOTE:M|ID:N3", 4096, 1);
    VQCDbfRecord memoRow(&memos);
    DbfBlankRecord(&memoRow);
    DbfPutInt(&memoRow, 1, 4);
    ASSERT_EQ(DbfAppend(&memos, &memoRow), dbf::kOk);
    VQCDbfRecord memoQuery(&memos);
    DbfPutText(&memoQuery, 0, "not a block");
    DbfPutInt(&memoQuery, 1, 4);
    VQCDbfRecord memoResult(&memos);
    EXPECT_EQ(DbfFind(&memoResult, &memoQuery, kDbfFindFirst, nullptr), dbf::kOk);
    EXPECT_EQ(memoResult.m_wTouchedCount, 1);
    EXPECT_EQ(memoResult.m_touched[0], 1);
    VQCDbfRecord memoOnly(&memos);
    DbfPutText(&memoOnly, 0, "0000000000");
    // Once the memo field is set aside no key remains, so this is the same error as a query
    // without keys.
    EXPECT_EQ(DbfFind(&memoResult, &memoOnly, kDbfFindFirst, nullptr), dbf::kBadArgument);

    VQCDbfRecord stopped(m_table.get());
    // 100000 does not fit the three digits of USERID. The record keeps that failure, and the
    // search returns it instead of running.
    DbfPutInt(&stopped, kUserId, 100000);
    EXPECT_EQ(DbfFind(&stopped, &query, kDbfFindFirst, nullptr), dbf::kOutOfRange);

    dbftest::ScratchDir emptyDir;
    VQCDbfTable empty(emptyDir.Path("empty").c_str(), "A:C3|B:C3", 4096, 1);
    VQCDbfRecord q(&empty);
    VQCDbfRecord r(&empty);
    DbfPutText(&q, 0, "x");
    // The query itself is valid; the code tells an empty table from one that was searched without
    // success.
    EXPECT_EQ(DbfFind(&r, &q, kDbfFindFirst, nullptr), dbf::kNoRecords);
}

TEST_F(DbfFindTest, FindText) {
    Fill(20);
    VQCDbfRecord result(m_table.get());
    // The text holds field=value pairs separated by a bar, and both must match: 12 = 7 + 5, so
    // user 12 is "Name5". Field names are given here in lower case, and the flag lets the value
    // differ in case too.
    EXPECT_EQ(DbfFindText(&result, "userid=12|name=name5", kDbfFindFirst | kDbfFindNoCase), dbf::kOk);
    EXPECT_EQ(Id(result, 0), 12);
    VQCDbfRecord other(m_table.get());
    EXPECT_EQ(DbfFindText(&other, "", kDbfFindFirst), dbf::kBadArgument);
    // The error is kept in the record as well as returned, so it can still be asked for later.
    EXPECT_EQ(other.GetCode(), dbf::kBadArgument);
}

TEST(DbfKeyTable, SetAddAndGetValues) {
    dbftest::ScratchDir dir;
    VQCDbfKeyTable table;
    // A key table that has not been opened already carries an error code, so it cannot pass for a
    // usable one.
    EXPECT_EQ(table.GetCode(), dbf::kNoRecords);
    ASSERT_EQ(DbfOpenOrCreate(&table, dir.Path("visits").c_str(), "PAGE:C8|ACCESSED:N10", 4096, 1), dbf::kOk);
    EXPECT_EQ(DbfSetValue(&table, "home", 5), dbf::kOk);
    // The first value was 5, so the sum is 8. Adding to a key that does not exist yet, as with
    // "map" below, counts from 0.
    EXPECT_EQ(DbfAddValue(&table, "home", 3), dbf::kOk);
    EXPECT_EQ(DbfAddValue(&table, "map", 2), dbf::kOk);
    EXPECT_EQ(DbfSetValue(&table, "HOME", 1), dbf::kOk) << "another key while case counts";
    EXPECT_EQ(table.GetRecordCount(), 3u);
    std::int32_t value = 0;
    EXPECT_EQ(DbfGetValue(&table, "home", &value), dbf::kOk);
    EXPECT_EQ(value, 8);
    EXPECT_EQ(DbfGetValue(&table, "map", &value), dbf::kOk);
    EXPECT_EQ(value, 2);
    // From here on lookups ignore case, so "MAP" finds the existing "map" and the count stays at 3
    // instead of growing by a new key.
    table.m_wExactCase = 0;
    EXPECT_EQ(DbfGetValue(&table, "MAP", &value), dbf::kOk);
    EXPECT_EQ(value, 2);
    EXPECT_EQ(table.GetRecordCount(), 3u);
    // Reading is not free of side effects: an unknown key gets a record with the value 0, so a
    // lookup can fail where the table cannot be written.
    EXPECT_EQ(DbfGetValue(&table, "new", &value), dbf::kOk);
    EXPECT_EQ(value, 0);
    EXPECT_EQ(table.GetRecordCount(), 4u) << "a missing key is appended";
    // An empty key is refused before anything is stored, which is why the reopened table below
    // still has 4 records.
    EXPECT_EQ(DbfSetValue(&table, "", 1), dbf::kBadArgument);
    EXPECT_EQ(table.GetCode(), dbf::kBadArgument);
    DbfClose(&table, false);

    // What was stored survives a reopen.
    VQCDbfKeyTable again;
    ASSERT_EQ(DbfOpenOrCreate(&again, dir.Path("visits").c_str(), "PAGE:C8|ACCESSED:N10", 4096, 1), dbf::kOk);
    EXPECT_EQ(again.GetRecordCount(), 4u);
    // This is a new object, so case counts again and "home" gives 8, not the 1 stored under
    // "HOME".
    EXPECT_EQ(DbfGetValue(&again, "home", &value), dbf::kOk);
    EXPECT_EQ(value, 8);
}
