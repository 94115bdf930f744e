// Table files: the layout the engine writes, schemas, opening broken files, positioning,
// appending and deleting, and the header rewrite.
#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

#include "DbfTestSupport.h"
#include "foundation/DbfCodes.h"
#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"

using dbftest::ReadBytes;
using dbftest::ScratchDir;
using dbftest::WriteBytes;

namespace {

// tm_year counts from 1900 and tm_mon from 0, so 15 March 2024 gives 124, 3, 15, the three date
// bytes in a table header. The day is taken in UTC, so the comparisons below hold only if the
// engine stamps its date in UTC too.
std::vector<std::uint8_t> Today() {
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    return {static_cast<std::uint8_t>(utc.tm_year), static_cast<std::uint8_t>(utc.tm_mon + 1),
            static_cast<std::uint8_t>(utc.tm_mday)};
}

// Appends one record whose first field holds the text.
std::uint16_t AppendText(VQCDbfTable& table, const char* text) {
    VQCDbfRecord record(&table);
    // Blanking comes first, so the fields that are not filled here still hold defined contents.
    // The append test relies on this when it expects " 0" in the second field.
    DbfBlankRecord(&record);
    DbfPutText(&record, 0, text);
    return DbfAppend(&table, &record);
}

// Moves the table to record n and leaves it there, so callers check the current position before
// they use this. A failure comes back as a marker text, which then shows up as a mismatch in the
// caller's comparison.
std::string RecordText(VQCDbfTable& table, std::uint32_t n, int field = 0) {
    if (DbfGoto(&table, n) != dbf::kOk) return "<goto failed>";
    VQCDbfRecord record(&table);
    if (DbfLoadRecord(&record) != dbf::kOk) return "<load failed>";
    return dbftest::TrimmedText(record, field);
}

}  // namespace

TEST(DbfTable, CreateWritesTheHeaderAndDescriptorsByteForByte) {
    ScratchDir dir;
    const std::string name = dir.Path("layout");
    {
        // The inner block destroys the table before the file is read below, so the bytes compared
        // are those left after closing.
        VQCDbfTable table(name.c_str(), "name:C20|AGE:N3|SeenRosette:N1", 4096, 1);
        ASSERT_TRUE(table.IsOK()) << table.GetCode();
        EXPECT_EQ(table.GetRecordCount(), 0u);
        EXPECT_EQ(table.GetCurrentRecord(), 0u);
        // One flag byte in front of the fields, then 20 + 3 + 1 bytes of data, makes 25.
        EXPECT_EQ(table.GetRecordLength(), 25);
    }
    const std::vector<std::uint8_t> today = Today();
    // clang-format off
    const std::vector<std::uint8_t> expected = {
        // header: version, date, record count, header length 129, record length 25, reserved
        0x03, today[0], today[1], today[2], 0x00, 0x00, 0x00, 0x00, 0x81, 0x00, 0x19, 0x00,
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
        0x00, 0x00, 0x00, 0x00,
        // NAME C, offset 1, width 20
        'N', 'A', 'M', 'E', 0, 0, 0, 0, 0, 0, 0, 'C', 0x01, 0x00, 0x00, 0x00, 20, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // AGE N, offset 21, width 3
        'A', 'G', 'E', 0, 0, 0, 0, 0, 0, 0, 0, 'N', 0x15, 0x00, 0x00, 0x00, 3, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        // SEENROSETTE fills the name area without a terminator; offset 24, width 1
        'S', 'E', 'E', 'N', 'R', 'O', 'S', 'E', 'T', 'T', 'E', 'N', 0x18, 0x00, 0x00, 0x00, 1, 0,
        0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0x0D,
    };
    // clang-format on
    EXPECT_EQ(ReadBytes(name + ".DBF"), expected);

    // Mode 1 opens a file that already exists and does not apply the schema passed in. The two
    // fields named here must not appear; the three from the file must.
    VQCDbfTable reopened(name.c_str(), "ignored:C1|x:C1", 4096, 1);
    ASSERT_TRUE(reopened.IsOK());
    ASSERT_EQ(reopened.GetFieldCount(), 3);
    // The name is 11 characters long and has no zero byte after it on disk, so reading must stop
    // at the width of the name area and not run on into the type byte.
    EXPECT_EQ(reopened.m_fields[2].Name(), "SEENROSETTE");
    VQCDbfRecord record(&reopened);
    int index = -1;
    // The lookup ignores case: the stored name is in capitals and the one asked for is not.
    EXPECT_EQ(DbfFieldIndex(&record, "seenrosette", &index), dbf::kOk);
    EXPECT_EQ(index, 2);
}

TEST(DbfTable, UserSchemasGiveTheirRecordLengths) {
    ScratchDir dir;
    for (const dbftest::UserSchema& s : dbftest::UserSchemas()) {
        const std::string name = dir.Path(s.name);
        VQCDbfTable table(name.c_str(), s.schema, 4096, 1);
        ASSERT_TRUE(table.IsOK()) << s.name;
        EXPECT_EQ(table.GetFieldCount(), s.fields) << s.name;
        EXPECT_EQ(table.GetRecordLength(), s.recordLength) << s.name;
        // A new table is a 32-byte header, 32 bytes for each field and one terminator byte, with
        // no end marker yet. The stickers table with 3 fields therefore takes 129 bytes.
        EXPECT_EQ(ReadBytes(name + ".DBF").size(), 32u * s.fields + 33u) << s.name;
        // None of these schemas has a memo field, so no memo file may appear beside the table.
        EXPECT_FALSE(std::filesystem::exists(name + ".FPT")) << s.name;
    }
}

// A type text as written in a schema, and the type, width and decimals expected in the descriptor
// made from it.
struct TypeCase {
    const char* typeText;
    char type;
    int width;
    int decimals;
};

class DbfSchemaTypes : public testing::TestWithParam<TypeCase> {};

// The cases cover the corrections made to a type text: N5.9 has its decimals cut to the width 5, C
// and c0 get width 1, L9 is forced to 1, and D, M, G and Q7 get fixed widths whatever was written.
// Text after the number is ignored, as in "n3 x".
TEST_P(DbfSchemaTypes, TypeTextGivesTypeWidthAndDecimals) {
    const TypeCase& c = GetParam();
    ScratchDir dir;
    const std::string name = dir.Path("types");
    // The second field is needed because a schema with a single field is refused. Its offset also
    // shows how much room the first one takes.
    const std::string schema = std::string("F:") + c.typeText + "|LAST:C1";
    {
        // Mode 0 builds the file from the schema, and the block closes it so that the second table
        // has to read it back.
        VQCDbfTable table(name.c_str(), schema.c_str(), 4096, 0);
        ASSERT_TRUE(table.IsOK()) << table.GetCode();
    }
    // The layout must survive a reopen: check the descriptor as it is on disk.
    VQCDbfTable table(name.c_str(), schema.c_str(), 4096, 1);
    ASSERT_TRUE(table.IsOK());
    EXPECT_EQ(table.m_fields[0].cType, c.type);
    EXPECT_EQ(table.m_fields[0].bWidth, c.width);
    EXPECT_EQ(table.m_fields[0].bDecimals, c.decimals);
    // Offsets count from the start of the record, where the flag byte sits, so the first field
    // begins at 1. With C20 the next one begins at 21.
    EXPECT_EQ(table.m_fields[1].dwOffset, 1u + c.width);
    // Types M and G are the two that bring a memo file with them; for the other types its absence
    // is checked.
    const bool memo = c.type == 'M' || c.type == 'G';
    EXPECT_EQ(std::filesystem::exists(name + ".FPT"), memo);
    if (memo) {
        EXPECT_EQ(ReadBytes(name + ".FPT").size(), 2024u);
    }
}

INSTANTIATE_TEST_SUITE_P(Types, DbfSchemaTypes,
                         testing::Values(TypeCase{"C20", 'C', 20, 0}, TypeCase{"N10.2", 'N', 10, 2},
                                         TypeCase{"N5.9", 'N', 5, 5}, TypeCase{"C", 'C', 1, 0},
                                         TypeCase{"c0", 'C', 1, 0}, TypeCase{"L9", 'L', 1, 0},
                                         TypeCase{"D", 'D', 8, 0}, TypeCase{"M", 'M', 10, 0},
                                         TypeCase{"G", 'G', 10, 0}, TypeCase{"Q7", 'Q', 10, 0},
                                         TypeCase{"n3 x", 'N', 3, 0}, TypeCase{"C255", 'C', 255, 0}));

TEST(DbfTable, SchemaParsing) {
    int count = 0;
    std::vector<std::string> names;
    std::vector<std::string> types;
    // Empty entries between or after separators are skipped, so four pieces give two fields. Names
    // and type letters come back in capitals.
    EXPECT_EQ(DbfParseSchema("page:c8||accessed:N10|", &count, &names, &types, '|', ':'), dbf::kOk);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(names, (std::vector<std::string>{"PAGE", "ACCESSED"}));
    EXPECT_EQ(types, (std::vector<std::string>{"C8", "N10"}));
    EXPECT_EQ(DbfParseSchema("averyveryverylongname:C123456789012", &count, &names, &types, '|', ':'), dbf::kOk);
    // Name and type text are each cut to 11 characters, which for a name is the full width of its
    // area in the descriptor.
    EXPECT_EQ(names[0], "AVERYVERYVE");
    EXPECT_EQ(types[0], "C1234567890");
    EXPECT_EQ(DbfParseSchema("", &count, &names, &types, '|', ':'), dbf::kBadArgument);
    // A schema made only of separators has no field left once the empty entries are skipped, so it
    // fails like an empty one and resets the count to 0.
    EXPECT_EQ(DbfParseSchema("|||", &count, &names, &types, '|', ':'), dbf::kBadArgument);
    EXPECT_EQ(count, 0);
    DbfFreeSchema(&count, &names, &types);
    EXPECT_TRUE(names.empty());
}

TEST(DbfTable, TheWidestTableOpensAgainAfterItIsCreated) {
    ScratchDir dir;
    const std::string name = dir.Path("wide");
    std::string schema;
    // Builds F1:C2|F2:C2 and so on up to F255:C2, with the separator in front of each entry but
    // the first.
    for (int i = 1; i <= 255; ++i) schema += (i > 1 ? "|F" : "F") + std::to_string(i) + ":C2";
    {
        VQCDbfTable table(name.c_str(), schema.c_str(), 4096, 1);
        ASSERT_TRUE(table.IsOK()) << table.GetCode();
        // This comes to 8193 bytes, the header length that opening still has to accept.
        EXPECT_EQ(table.GetHeaderLength(), 32 + 255 * 32 + 1);
        VQCDbfRecord record(&table);
        DbfBlankRecord(&record);
        // Index 254 is the last field. It starts at offset 1 + 254 * 2 = 509, so a wrong offset
        // anywhere before it would lose this text.
        DbfPutText(&record, 254, "zz");
        ASSERT_EQ(DbfAppend(&table, &record), dbf::kOk);
    }
    // This table is opened without a schema, so its field count can come only from the file.
    VQCDbfTable reopened;
    ASSERT_EQ(DbfOpen(&reopened, name.c_str(), 4096), dbf::kOk);
    EXPECT_EQ(reopened.GetFieldCount(), 255);
    EXPECT_EQ(reopened.GetRecordCount(), 1u);
    EXPECT_EQ(RecordText(reopened, 1, 254), "zz");
}

TEST(DbfTable, SchemasOutsideTheFormatAreRefused) {
    ScratchDir dir;
    // One field is too few to create a table, although a file with one field can be opened. A
    // width of 256 does not fit the single width byte, and an empty schema has no fields.
    for (const char* schema : {"ONLY:C5", "A:C256|B:C1", ""}) {
        VQCDbfTable table(dir.Path("bad").c_str(), schema, 4096, 1);
        EXPECT_EQ(table.GetCode(), dbf::kBadArgument) << schema;
        // A refused schema must leave no file behind. The path is the same in each round, and with
        // mode 1 a leftover file would be opened instead of having the next schema checked.
        EXPECT_FALSE(std::filesystem::exists(dir.Path("bad") + ".DBF")) << schema;
    }
}

TEST(DbfTable, FieldsWithoutNamesAreLettered) {
    ScratchDir dir;
    // A missing or blank name is replaced by a letter for the field's position, A for the first
    // and B for the second. The name "x y" ends at its blank.
    VQCDbfTable table(dir.Path("noname").c_str(), ":C2| :N3|x y:C1", 4096, 1);
    ASSERT_TRUE(table.IsOK());
    EXPECT_EQ(table.m_fields[0].Name(), "A");
    EXPECT_EQ(table.m_fields[1].Name(), "B");
    EXPECT_EQ(table.m_fields[2].Name(), "X");
}

TEST(DbfTable, BuildNameReplacesOrAddsTheExtension) {
    EXPECT_EQ(VQCDbfFile::BuildName("users", "DBF"), "users.DBF");
    EXPECT_EQ(VQCDbfFile::BuildName("users.dbf", "FPT"), "users.FPT");
    // Only a dot after the last separator begins an extension, so the one in DATA.V2 stays. Both
    // the backslash and the slash count as separators.
    EXPECT_EQ(VQCDbfFile::BuildName("C:\\DATA.V2\\users", "DBF"), "C:\\DATA.V2\\users.DBF");
    EXPECT_EQ(VQCDbfFile::BuildName("/tmp/a.b/users", "DBF"), "/tmp/a.b/users.DBF");
    // An overlong name is cut so that the whole result stays at 259 characters.
    EXPECT_EQ(VQCDbfFile::BuildName(std::string(300, 'x').c_str(), "DBF").size(), 259u);
}

// ---- opening broken files ----

namespace {

// A valid two-field table with two records, as bytes.
std::vector<std::uint8_t> ValidImage() {
    // The finished image is 110 bytes: 97 of header, two records of 6 and the end marker. The
    // damage cases below depend on these positions.
    std::vector<std::uint8_t> b(32, 0);
    b[0] = 3;
    b[1] = 100;
    b[2] = 1;
    b[3] = 1;
    b[4] = 2;
    b[8] = 97;  // 32 + 2 * 32 + 1
    b[10] = 6;  // 1 + 3 + 2
    // Fills in only name, type and width. The offset bytes stay zero, so opening such a file must
    // not depend on stored offsets.
    auto descriptor = [&](const char* name, char type, int width) {
        std::vector<std::uint8_t> d(32, 0);
        std::memcpy(d.data(), name, std::strlen(name));
        d[11] = static_cast<std::uint8_t>(type);
        d[16] = static_cast<std::uint8_t>(width);
        b.insert(b.end(), d.begin(), d.end());
    };
    descriptor("KEY", 'C', 3);
    descriptor("NUM", 'N', 2);
    b.push_back(0x0D);
    // Each row is a blank flag byte, three bytes of KEY and two of NUM. Copying exactly 6 bytes
    // leaves out the string's closing zero.
    for (const char* row : {" abc 1", " xyz42"}) b.insert(b.end(), row, row + 6);
    b.push_back(0x1A);
    return b;
}

// One way to spoil the valid image, with the code that opening must then return. The description
// is printed when a check fails.
struct BrokenCase {
    const char* what;
    std::function<void(std::vector<std::uint8_t>&)> damage;
    std::uint16_t code;
    int fields;  // when the open succeeds
};

}  // namespace

TEST(DbfTable, OpeningBrokenHeaders) {
    // Sizes must be compared without wrapping. Three records need 97 + 3 * 6 = 115 bytes, more
    // than the 110 present. A count of 0xFFFFFFFF times 6 plus 97 would wrap to 91 in 32 bits and
    // seem to fit.
    const std::vector<BrokenCase> cases = {
        {"valid", [](auto&) {}, dbf::kOk, 2},
        {"header length 0", [](auto& b) { b[8] = 0; b[9] = 0; }, dbf::kBadHeader, 0},
        {"header length 8192", [](auto& b) { b[8] = 0x00; b[9] = 0x20; }, dbf::kBadHeader, 0},
        {"header length 8194", [](auto& b) { b[8] = 0x02; b[9] = 0x20; }, dbf::kBadHeader, 0},
        {"header length 1", [](auto& b) { b[8] = 1; }, dbf::kBadHeader, 0},
        {"header length 31", [](auto& b) { b[8] = 31; }, dbf::kBadHeader, 0},
        {"header length 64", [](auto& b) { b[8] = 64; }, dbf::kBadHeader, 0},
        {"header longer than the file", [](auto& b) { b[8] = 0xF0; b[9] = 0x1F; }, dbf::kBadHeader, 0},
        {"shorter than a header", [](auto& b) { b.erase(b.begin() + 20, b.end()); }, dbf::kBadHeader, 0},
        {"empty file", [](auto& b) { b.clear(); }, dbf::kBadHeader, 0},
        {"no field", [](auto& b) { b[32] = 0x0D; }, dbf::kBadHeader, 0},
        {"record length disagrees", [](auto& b) { b[10] = 7; }, dbf::kBadHeader, 0},
        {"record count past the end", [](auto& b) { b[4] = 3; }, dbf::kBadHeader, 0},
        {"record count 0xFFFFFFFF", [](auto& b) { b[4] = b[5] = b[6] = b[7] = 0xFF; }, dbf::kBadHeader, 0},
        {"records cut short", [](auto& b) { b.erase(b.end() - 3, b.end()); }, dbf::kBadHeader, 0},
        {"one field is enough", [](auto& b) {
             // One descriptor makes the header 32 + 32 + 1 = 65 bytes and the record 1 + 3 = 4.
             // The count is set to 0 because the rows are cut off along with the rest.
             b[8] = 65; b[10] = 4; b[4] = 0; b[64] = 0x0D;
             b.erase(b.begin() + 65, b.end());
         }, dbf::kOk, 1},
        // The second descriptor is only half inside the header: it does not count.
        {"partial last descriptor", [](auto& b) { b[8] = 80; b[10] = 4; b[4] = 0; }, dbf::kOk, 1},
        {"no terminator: fields end with the descriptors", [](auto& b) { b[96] = 'X'; }, dbf::kOk, 2},
        {"version byte is not tested", [](auto& b) { b[0] = 0x83; }, dbf::kOk, 2},
    };
    ScratchDir dir;
    for (const BrokenCase& c : cases) {
        // Each case starts from a new image, so damage does not add up from one case to the next.
        std::vector<std::uint8_t> image = ValidImage();
        c.damage(image);
        const std::string name = dir.Path("broken");
        WriteBytes(name + ".DBF", image);
        VQCDbfTable table;
        EXPECT_EQ(DbfOpen(&table, name.c_str(), 4096), c.code) << c.what;
        // The code returned by the open is also kept in the table, where later calls find it.
        EXPECT_EQ(table.GetCode(), c.code) << c.what;
        if (c.code == dbf::kOk) {
            EXPECT_EQ(table.GetFieldCount(), c.fields) << c.what;
        } else {
            // Nothing is written back to a file that was refused.
            DbfClose(&table, false);
            // The file is read after the close, so anything the close had written would show up
            // here.
            EXPECT_EQ(ReadBytes(name + ".DBF"), image) << c.what;
        }
    }
}

TEST(DbfTable, OpeningAMissingFileReportsIt) {
    ScratchDir dir;
    VQCDbfTable table;
    EXPECT_EQ(DbfOpen(&table, dir.Path("missing").c_str(), 4096), dbf::kFileNotFound);
    // The same table object is used again after a failed open. POSIX reports a missing directory
    // with the same error as a missing file, so either code is accepted.
    const std::uint16_t deep = DbfOpen(&table, dir.Path("no/such/dir/t").c_str(), 4096);
    EXPECT_TRUE(deep == dbf::kPathNotFound || deep == dbf::kFileNotFound) << deep;
    EXPECT_FALSE(table.IsOK());
    // The name and its extension are passed separately, and the answer is a result code, not a
    // truth value.
    EXPECT_EQ(DbfFileExists(dir.Path("missing").c_str(), "DBF"), dbf::kFileNotFound);
}

TEST(DbfTable, AnExistingTableIsNeverRecreated) {
    ScratchDir dir;
    const std::string name = dir.Path("keep");
    {
        VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
        AppendText(table, "one");
    }
    // A table that cannot be read as a table keeps its bytes: it is refused, not replaced.
    std::vector<std::uint8_t> bytes = ReadBytes(name + ".DBF");
    // The header length is 97, which fits in its low byte, so clearing this one byte makes it 0.
    bytes[8] = 0;
    WriteBytes(name + ".DBF", bytes);
    VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
    EXPECT_EQ(table.GetCode(), dbf::kBadHeader);
    EXPECT_EQ(ReadBytes(name + ".DBF"), bytes);
}

TEST(DbfTable, ModeZeroRecreatesTheTable) {
    ScratchDir dir;
    const std::string name = dir.Path("fresh");
    {
        VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
        AppendText(table, "one");
    }
    // With mode 0 the existing file is replaced, so the record added above is gone. Mode 1 would
    // have kept it.
    VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 0);
    ASSERT_TRUE(table.IsOK());
    EXPECT_EQ(table.GetRecordCount(), 0u);
}

// ---- positioning ----

TEST(DbfTable, GotoAndSkipCodes) {
    ScratchDir dir;
    VQCDbfTable empty(dir.Path("empty").c_str(), "KEY:C3|NUM:N2", 4096, 1);
    EXPECT_EQ(empty.First(), dbf::kNoRecords);
    // Moving in an empty table is a failure that the table keeps, unlike running off either end of
    // a table that has records.
    EXPECT_EQ(empty.GetCode(), dbf::kNoRecords);

    VQCDbfTable one(dir.Path("one").c_str(), "KEY:C3|NUM:N2", 4096, 1);
    AppendText(one, "a");
    ASSERT_EQ(one.First(), dbf::kOk);
    EXPECT_EQ(one.Next(), dbf::kPastEnd);
    EXPECT_EQ(DbfSkip(&one, -1), dbf::kBeforeStart);
    EXPECT_EQ(one.GetCurrentRecord(), 1u);
    EXPECT_TRUE(one.IsOK());  // the move codes are not kept

    // A starting record and a step, then the code the skip returns, the position afterwards, and
    // whether the table keeps the code as its own.
    struct SkipCase {
        std::uint32_t from;
        std::int32_t by;
        std::uint16_t code;
        std::uint32_t at;
        bool sticks;
    };
    // In a table of five, a step to record 6 is past the end and a step to 0 is before the start;
    // both leave the position alone and are forgotten. From 3, a step of -4 aims at -1, which is
    // out of range and is kept.
    const std::vector<SkipCase> cases = {
        {1, 1, dbf::kOk, 2, false},          {1, 4, dbf::kOk, 5, false},
        {5, 1, dbf::kPastEnd, 5, false},     {3, 3, dbf::kPastEnd, 3, false},
        {1, -1, dbf::kBeforeStart, 1, false}, {3, -3, dbf::kBeforeStart, 3, false},
        {3, -2, dbf::kOk, 1, false},         {3, -4, dbf::kOutOfRange, 3, true},
        {2, 0, dbf::kOk, 2, false},
    };
    for (const SkipCase& c : cases) {
        // Mode 0 gives each case a new table of five records. This matters because a code that
        // sticks would make the following cases fail.
        VQCDbfTable five(dir.Path("five").c_str(), "KEY:C3|NUM:N2", 4096, 0);
        for (const char* t : {"a", "b", "c", "d", "e"}) AppendText(five, t);
        ASSERT_EQ(DbfGoto(&five, c.from), dbf::kOk);
        EXPECT_EQ(DbfSkip(&five, c.by), c.code) << c.from << " by " << c.by;
        EXPECT_EQ(five.GetCurrentRecord(), c.at) << c.from << " by " << c.by;
        EXPECT_EQ(five.GetCode(), c.sticks ? c.code : dbf::kOk) << c.from << " by " << c.by;
    }

    VQCDbfTable three(dir.Path("three").c_str(), "KEY:C3|NUM:N2", 4096, 0);
    for (const char* t : {"a", "b", "c"}) AppendText(three, t);
    EXPECT_EQ(three.Last(), dbf::kOk);
    EXPECT_EQ(three.GetCurrentRecord(), 3u);
    // Records are numbered from 1. A direct move to 0 is an error that stays, whereas a skip that
    // lands on 0 only reports the start.
    EXPECT_EQ(DbfGoto(&three, 0), dbf::kOutOfRange);
    // The failure sticks: every operation answers it until the table is closed.
    EXPECT_EQ(three.First(), dbf::kOutOfRange);
    EXPECT_EQ(AppendText(three, "d"), dbf::kOutOfRange);
    EXPECT_EQ(DbfDelete(&three), dbf::kOutOfRange);
    EXPECT_EQ(three.GetRecordCount(), 3u);
}

// ---- append and delete ----

TEST(DbfTable, AppendWritesTheRecordTheMarkerAndTheCount) {
    ScratchDir dir;
    const std::string name = dir.Path("append");
    VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
    for (std::uint32_t n = 1; n <= 3; ++n) {
        const std::string key = "k" + std::to_string(n);
        ASSERT_EQ(AppendText(table, key.c_str()), dbf::kOk);
        EXPECT_EQ(table.GetRecordCount(), n);
        EXPECT_EQ(table.GetCurrentRecord(), n);
        // The file is read through a separate stream, so buffered writes have to reach it first.
        table.m_data.Flush();
        const std::vector<std::uint8_t> bytes = ReadBytes(name + ".DBF");
        // The size grows by 6 for each record and not by 7, because a new record overwrites the
        // old end marker and writes a new one behind itself. Two records give 97 + 12 + 1 = 110
        // bytes.
        ASSERT_EQ(bytes.size(), 97u + 6u * n + 1u);
        EXPECT_EQ(dbftest::LE32(bytes, 4), n);
        EXPECT_EQ(bytes.back(), 0x1A);
        // Record n starts at 97 + 6 * (n - 1), so record 2 takes bytes 103 to 108.
        const std::string row(bytes.begin() + 97 + 6 * (n - 1), bytes.begin() + 97 + 6 * n);
        // The parts are the blank flag, the key padded to three characters, and the untouched
        // number field, which is blanked to a zero aligned to the right.
        EXPECT_EQ(row, " " + key + " " + " 0");
    }
}

TEST(DbfTable, DeleteMovesTheLaterRecordsUpAndCutsTheFile) {
    // How many records to create, which one to delete, and the texts that must remain in order.
    struct DeleteCase {
        std::uint32_t count;
        std::uint32_t remove;
        std::vector<std::string> left;
    };
    const std::vector<DeleteCase> cases = {
        {3, 2, {"a", "c"}},
        {3, 3, {"a", "b"}},
        {3, 1, {"b", "c"}},
        {1, 1, {}},
    };
    ScratchDir dir;
    for (const DeleteCase& c : cases) {
        const std::string name = dir.Path("delete");
        VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 0);
        for (std::uint32_t i = 0; i < c.count; ++i) AppendText(table, std::string(1, char('a' + i)).c_str());
        ASSERT_EQ(DbfGoto(&table, c.remove), dbf::kOk);
        ASSERT_EQ(DbfDelete(&table), dbf::kOk);
        EXPECT_EQ(table.GetRecordCount(), c.left.size());
        // After a delete the table stands on its new last record, not on the one that moved into
        // the gap. Deleting record 1 of 3 leaves it on 2, and deleting the only record leaves it
        // on 0.
        EXPECT_EQ(table.GetCurrentRecord(), c.left.size());
        table.m_data.Flush();
        const std::vector<std::uint8_t> bytes = ReadBytes(name + ".DBF");
        EXPECT_EQ(bytes.size(), 97u + 6u * c.left.size()) << "no end marker after a delete";
        EXPECT_EQ(dbftest::LE32(bytes, 4), c.left.size());
        // This loop comes last because reading the records back changes the current position
        // checked above.
        for (std::size_t i = 0; i < c.left.size(); ++i)
            EXPECT_EQ(RecordText(table, static_cast<std::uint32_t>(i + 1)), c.left[i]);
    }
}

TEST(DbfTable, DeleteAcrossManyPiecesKeepsEveryOtherRecord) {
    ScratchDir dir;
    // 262-byte records: 600 of them need several pieces to move.
    VQCDbfTable table(dir.Path("users").c_str(), dbftest::UserSchemas()[0].schema, 4096, 1);
    for (int i = 1; i <= 600; ++i) {
        VQCDbfRecord record(&table);
        DbfBlankRecord(&record);
        // Each record carries its own number, so one that is lost, repeated or moved wrongly can
        // be told from its contents.
        DbfPutInt(&record, 0, i);
        ASSERT_EQ(DbfAppend(&table, &record), dbf::kOk);
    }
    // Deleting near the front leaves 595 records, or 155,890 bytes, to be moved up.
    ASSERT_EQ(DbfGoto(&table, 5), dbf::kOk);
    ASSERT_EQ(DbfDelete(&table), dbf::kOk);
    ASSERT_EQ(table.GetRecordCount(), 599u);
    for (std::uint32_t n = 1; n <= 599; ++n) {
        ASSERT_EQ(DbfGoto(&table, n), dbf::kOk);
        VQCDbfRecord record(&table);
        DbfLoadRecord(&record);
        // Records 1 to 4 stay where they were, and from 5 on each place holds the following
        // number: record 5 holds 6 and record 599 holds 600.
        EXPECT_EQ(record.Field(0).GetInt(), static_cast<int>(n < 5 ? n : n + 1)) << n;
    }
}

TEST(DbfTable, DeleteAndWriteNeedACurrentRecord) {
    ScratchDir dir;
    const std::string name = dir.Path("guard");
    VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
    VQCDbfRecord record(&table);
    const std::vector<std::uint8_t> before = ReadBytes(name + ".DBF");
    // These refusals are not kept by the table, which is why the appends further down still work
    // on it.
    EXPECT_EQ(DbfDelete(&table), dbf::kNoRecords);
    EXPECT_EQ(DbfWrite(&table, &record), dbf::kNoRecords);
    EXPECT_EQ(table.GetRecordCount(), 0u);
    EXPECT_EQ(ReadBytes(name + ".DBF"), before);

    AppendText(table, "a");
    AppendText(table, "b");
    table.m_data.Flush();
    const std::vector<std::uint8_t> two = ReadBytes(name + ".DBF");
    for (std::uint32_t bad : {0u, 3u, 100u}) {
        // The position is set directly because DbfGoto would refuse these values and its error
        // would stick. With two records, 0 and 3 are the nearest values outside the valid range.
        table.m_dwCurrent = bad;
        EXPECT_EQ(DbfDelete(&table), dbf::kOutOfRange) << bad;
        EXPECT_EQ(DbfWrite(&table, &record), dbf::kOutOfRange) << bad;
        EXPECT_EQ(table.GetRecordCount(), 2u);
        table.m_data.Flush();
        EXPECT_EQ(ReadBytes(name + ".DBF"), two) << bad;
    }
    // A buffer holding more rows than the table has left is refused too.
    ASSERT_EQ(DbfGoto(&table, 2), dbf::kOk);
    // The buffer is enlarged to two rows of 6 bytes before the row counts are raised, so the
    // counts never claim more than it holds. Writing two rows from record 2 would need a record 3.
    record.m_rows.resize(2u * record.m_wRecordLength, ' ');
    record.m_nRowsInUse = record.m_nRowsAllocated = 2;
    EXPECT_EQ(DbfWrite(&table, &record), dbf::kOutOfRange);
    EXPECT_TRUE(table.IsOK());
}

TEST(DbfTable, UpdateRewritesTheCurrentRecordInPlace) {
    ScratchDir dir;
    VQCDbfTable table(dir.Path("update").c_str(), "KEY:C3|NUM:N2", 4096, 1);
    for (const char* t : {"a", "b", "c"}) AppendText(table, t);
    ASSERT_EQ(DbfGoto(&table, 2), dbf::kOk);
    VQCDbfRecord record(&table);
    // Loading first fills the buffer with the stored record, so the update below changes the
    // number and writes the key back as it was.
    ASSERT_EQ(DbfLoadRecord(&record), dbf::kOk);
    DbfPutInt(&record, 1, 42);
    ASSERT_EQ(table.Update(&record), dbf::kOk);
    EXPECT_EQ(table.GetRecordCount(), 3u);
    EXPECT_EQ(RecordText(table, 2, 1), "42");
    EXPECT_EQ(RecordText(table, 2, 0), "b");
    EXPECT_EQ(RecordText(table, 3, 0), "c");
}

TEST(DbfTable, RecordsOfAnotherLayoutAreRefused) {
    ScratchDir dir;
    VQCDbfTable narrow(dir.Path("narrow").c_str(), "KEY:C3|NUM:N2", 4096, 1);
    VQCDbfTable wide(dir.Path("wide").c_str(), "KEY:C30|NUM:N2", 4096, 1);
    VQCDbfRecord record(&wide);
    DbfBlankRecord(&record);
    // Both tables have two fields, but their records are 33 and 6 bytes long. Appending one to the
    // other would shift the records that follow, so the length has to match.
    EXPECT_EQ(DbfAppend(&narrow, &record), dbf::kLengthMismatch);
    EXPECT_EQ(narrow.GetRecordCount(), 0u);
}

// ---- header rewrite ----

TEST(DbfTable, AHeldDateLaterThanTodayIsKept) {
    ScratchDir dir;
    const std::string name = dir.Path("future");
    {
        VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
    }
    std::vector<std::uint8_t> bytes = ReadBytes(name + ".DBF");
    bytes[1] = 250;  // 2150
    bytes[2] = 6;
    bytes[3] = 30;
    bytes[20] = 0xAB;  // reserved bytes are left as they are
    WriteBytes(name + ".DBF", bytes);
    {
        VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
        // The append causes the header to be rewritten. The count must change while the later date
        // and the reserved byte stay.
        ASSERT_EQ(AppendText(table, "x"), dbf::kOk);
    }
    bytes = ReadBytes(name + ".DBF");
    EXPECT_EQ(bytes[1], 250);
    EXPECT_EQ(bytes[2], 6);
    EXPECT_EQ(bytes[3], 30);
    EXPECT_EQ(bytes[20], 0xAB);
    EXPECT_EQ(dbftest::LE32(bytes, 4), 1u);

    // An old date is replaced by today's.
    bytes[1] = 80;
    WriteBytes(name + ".DBF", bytes);
    {
        VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
        ASSERT_EQ(AppendText(table, "y"), dbf::kOk);
    }
    bytes = ReadBytes(name + ".DBF");
    const std::vector<std::uint8_t> today = Today();
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 1, bytes.begin() + 4), today);
    EXPECT_EQ(dbftest::LE32(bytes, 4), 2u);
}

TEST(DbfTable, CloseWithRemoveDeletesTheFile) {
    ScratchDir dir;
    const std::string name = dir.Path("gone");
    VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
    AppendText(table, "x");
    // Passing true deletes the file as part of closing; the refused files above are closed with
    // false and stay on disk.
    EXPECT_EQ(DbfClose(&table, true), dbf::kOk);
    EXPECT_FALSE(std::filesystem::exists(name + ".DBF"));
    // The closed table object is emptied as well and no longer reports the record and fields it
    // had.
    EXPECT_EQ(table.GetRecordCount(), 0u);
    EXPECT_EQ(table.GetFieldCount(), 0);
}

TEST(DbfTable, ErrorTexts) {
    EXPECT_EQ(DbfErrorText(0), "OK");
    // Codes that have no text of their own share one fallback text, and 0 reads as success.
    EXPECT_EQ(DbfErrorText(9589), "Unknown Error");
    EXPECT_EQ(DbfErrorText(9506), "Unknown Error");
}
