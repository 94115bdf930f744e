/*
 * Checks the binary input and output streams and the data source that reads from a resource, a
 * file or an archive. One big-endian sample record is read through memory, a file, a region inside
 * a file and an open handle, and one shared check compares the values. The output stream must then
 * produce nearly the same bytes. Other tests pin down what short, damaged or missing input leaves
 * in the caller's variables and whether the next value is still read from the right place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "foundation/VQCColour.h"
#include "foundation/VQCDataSource.h"
#include "foundation/VQCInStream.h"
#include "foundation/VQCOutStream.h"
#include "foundation/VQCRect.h"
#include "foundation/VQCString.h"
#include "foundation/VQFoundationHooks.h"
#include "platform/files/Files.h"
#include "platform/files/Volumes.h"
#include "platform/resources/ResourceBundle.h"
#include "support/HeadlessTest.h"
#include "DriveC.h"

namespace {

// One record of every primitive, as the title data holds it.
const std::vector<std::uint8_t> kRecord = {
    0x12, 0x34,                                      // u16 0x1234
    0xFF, 0xFE,                                      // i16 -2
    0x00, 0x00, 0x00, 0x01,                          // i32 1
    0xFF, 0xFF, 0xFF, 0xFE,                          // i32 -2 / u32 0xFFFFFFFE
    0x3F, 0xF0, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // double 1.0
    0x00, 0x03, 'A', 'B', 'C',                       // string ABC
    0xFF, 0xFF,                                      // string of length -1: empty
    0x00, 0x0A, 0x00, 0x14, 0x00, 0x1E, 0x00, 0x28,  // rect 10,20,30,40
    0xFF, 0xFB, 0x00, 0x07,                          // point -5,7
    0x01, 0x02, 0x03, 0x04,                          // size 258,772
    0xF2, 0x08, 0x85,                                // colour
};

// Reads the values in the order of kRecord, so the stream must stand at the record's start. Both
// strings begin as "old" so that one left untouched would show. The last check, on Tell, holds
// only if every read took exactly its own bytes, and for a region it also proves that positions
// count from the region's start.
void CheckRecord(VQCInStream& s) {
    std::uint16_t u16 = 0;
    std::int16_t i16 = 0;
    std::int32_t i32 = 0;
    std::uint32_t u32 = 0;
    double d = 0;
    VQCStringObj str("old"), empty("old");
    VQCRect rc;
    VQCPoint pt;
    VQCSize sz;
    VQCColour col;
    s >> u16 >> i16 >> i32 >> u32 >> d >> str >> empty >> rc >> pt >> sz >> col;
    EXPECT_FALSE(s.fail());
    EXPECT_EQ(u16, 0x1234);
    EXPECT_EQ(i16, -2);
    EXPECT_EQ(i32, 1);
    EXPECT_EQ(u32, 0xFFFFFFFEu);
    EXPECT_EQ(d, 1.0);
    EXPECT_STREQ(str.GetText(), "ABC");
    EXPECT_EQ(empty.GetLength(), 0);
    EXPECT_EQ(rc, VQCRect(10, 20, 30, 40));
    EXPECT_EQ(pt, VQCPoint(-5, 7));
    // Two big-endian halves: 0x0102 is 258 and 0x0304 is 772.
    EXPECT_EQ(sz, VQCSize(258, 772));
    EXPECT_EQ(col, VQCColour(242, 8, 133));
    EXPECT_EQ(s.Tell(), static_cast<std::int32_t>(kRecord.size()));
}

// Gives the stream tests a drive C backed by the test's home folder, so that a file written with
// WriteHomeFile can be opened under a C: path.
class StreamFixture : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        UseFolderAsDriveC(HomeDir());
    }
    void TearDown() override {
        // The hooks are shared by the whole program, and the archive test stores lambdas that
        // refer to its local variables. Resetting them keeps a later test from calling into
        // variables that are gone.
        VQGetFoundationHooks() = VQFoundationHooks{};
        HeadlessTest::TearDown();
    }
    std::string Bytes(const std::vector<std::uint8_t>& v) { return std::string(v.begin(), v.end()); }
};

}  // namespace

TEST_F(StreamFixture, EveryPrimitiveFromMemory) {
    VQCInStream s(kRecord.data(), static_cast<std::int32_t>(kRecord.size()));
    ASSERT_TRUE(s.IsOpen());
    CheckRecord(s);
}

TEST_F(StreamFixture, EveryPrimitiveFromFile) {
    WriteHomeFile("DATA.BIN", Bytes(kRecord));
    VQCInStream s(0, "C:\\data.bin");  // names match without regard to case
    ASSERT_TRUE(s.IsOpen());
    CheckRecord(s);
}

TEST_F(StreamFixture, EveryPrimitiveFromFileRegionAtOffset) {
    // Filler in front of the record: a read that ignored the region's offset would deliver 0x55
    // bytes.
    std::string file(1000, '\x55');
    file += Bytes(kRecord);
    WriteHomeFile("REGION.BIN", file);
    VQCInStream s(1000, "C:\\REGION.BIN");
    // Position 0 of the stream is byte 1000 of the file.
    s.Seek(0);
    CheckRecord(s);
    s.Seek(10);
    EXPECT_EQ(s.Tell(), 10);
    double d = 0;
    // The double starts after 2 + 2 + 4 + 4 = 12 bytes.
    s.Seek(12);
    s >> d;
    EXPECT_EQ(d, 1.0);
}

TEST_F(StreamFixture, EveryPrimitiveFromOpenHandle) {
    std::string file(100, '\0');
    file += Bytes(kRecord);
    WriteHomeFile("HANDLE.BIN", file);
    win::OFSTRUCT of{};
    win::HFILE h = win::OpenFile("C:\\HANDLE.BIN", &of, win::OF_READ);
    ASSERT_NE(h, win::HFILE_ERROR);
    {
        // The stream borrows the handle. Its block ends before the test closes the handle itself,
        // so the stream never outlives it.
        VQCInStream s(h, 100);
        s.Seek(0);
        CheckRecord(s);
    }
    win::_lclose(h);
}

TEST_F(StreamFixture, MissingFileIsNotOpenAndFails) {
    VQCInStream s(0, "C:\\NOPE.BIN");
    EXPECT_FALSE(s.IsOpen());
    std::int32_t v = 7;
    s >> v;
    EXPECT_TRUE(s.fail());
    // With no file open the variable keeps its value, whereas a short read from memory sets it to
    // 0.
    EXPECT_EQ(v, 7);
}

TEST_F(StreamFixture, MemoryReadsPastTheEndFailAndDeliverZeros) {
    const std::uint8_t three[] = {0xAB, 0xCD, 0xEF};
    VQCInStream s(three, 3);
    std::int32_t v = -1;
    s >> v;  // only three bytes there
    EXPECT_TRUE(s.fail());
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(v, 0);
    std::int16_t w = -1;
    s >> w;
    // Reads after the failure go on delivering 0, so a caller that checks late does not work with
    // leftovers.
    EXPECT_EQ(w, 0);

    VQCInStream r(three, 3);
    std::uint8_t buf[5] = {9, 9, 9, 9, 9};
    // A raw read hands over the three bytes that exist and fills the other two with zeros.
    r.Read(buf, 5);
    EXPECT_TRUE(r.fail());
    EXPECT_EQ(buf[2], 0xEF);
    EXPECT_EQ(buf[3], 0);
    EXPECT_EQ(buf[4], 0);

    VQCInStream k(three, 3);
    k.Seek(4);  // past the end
    EXPECT_TRUE(k.fail());
    std::uint8_t b = 1;
    EXPECT_FALSE(k.Get(b));
    EXPECT_EQ(b, 0);
}

TEST_F(StreamFixture, FileReadPastEndLeavesUnreadBytes) {
    WriteHomeFile("SHORT.BIN", std::string("\x01\x02", 2));
    VQCInStream s(0, "C:\\SHORT.BIN");
    // Four different bytes, so the result shows which of them were replaced. File reads do not
    // zero the missing part as memory reads do.
    std::int32_t v = 0x11223344;
    s >> v;
    EXPECT_TRUE(s.eof());
    EXPECT_EQ(v, 0x01023344);  // the two bytes that came replace the top of the value
}

TEST_F(StreamFixture, LongStringKeeps511AndStaysAligned) {
    // The length prefix is big-endian: 0x0258 is 600.
    std::vector<std::uint8_t> data = {0x02, 0x58};  // 600 bytes
    for (int i = 0; i < 600; ++i) data.push_back(static_cast<std::uint8_t>('a' + i % 26));
    data.push_back(0x00);
    data.push_back(0x2A);
    VQCInStream s(data.data(), static_cast<std::int32_t>(data.size()));
    VQCStringObj str;
    std::int16_t after = 0;
    s >> str >> after;
    // The text is cut to 511 bytes, but the other 89 are skipped too, so the next read finds
    // 0x002A, which is 42.
    EXPECT_EQ(str.GetLength(), 511);
    EXPECT_EQ(after, 42);
}

TEST_F(StreamFixture, StringWithZeroBytesStaysAligned) {
    // The prefix of 4 decides how many bytes are consumed, although the text ends at the first
    // zero byte. Stopping at that zero would make the next number start at 'b'.
    const std::uint8_t data[] = {0x00, 0x04, 'a', 0x00, 'b', 'c', 0x00, 0x05};
    VQCInStream s(data, sizeof data);
    VQCStringObj str;
    std::int16_t after = 0;
    s >> str >> after;
    EXPECT_STREQ(str.GetText(), "a");
    EXPECT_EQ(after, 5);
}

TEST_F(StreamFixture, CountsThatTheStreamCannotHoldFail) {
    const std::uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x01};
    VQCInStream s(huge, sizeof huge);
    std::uint32_t count = 5;
    // The count is checked against the bytes left, at 4 bytes an item. A count that cannot fit
    // comes back as 0, so a caller that sizes a buffer or a loop by it does nothing.
    EXPECT_FALSE(s.ReadCount(count, 4));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(s.fail());

    const std::uint8_t fits[] = {0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x09};
    VQCInStream t(fits, sizeof fits);
    // One item of 4 bytes exactly fills the rest and is accepted.
    EXPECT_TRUE(t.ReadCount(count, 4));
    EXPECT_EQ(count, 1u);
}

TEST_F(StreamFixture, LongReadsExactlyFourBytes) {
    const std::uint8_t data[] = {0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x01};
    VQCInStream s(data, sizeof data);
    // A long has 8 bytes on some platforms. The file format has 4, so reading by the size of the
    // type would swallow the next value, and the sign must be extended to give -1.
    long v = 0;
    std::int16_t next = 0;
    s >> v >> next;
    EXPECT_EQ(v, -1L);
    EXPECT_EQ(next, 1);
}

TEST_F(StreamFixture, ShapeMaskRecordRunsAreLittleEndian) {
    // The header is eight big-endian 16-bit values, with the width third and the run count
    // seventh. The runs after it are 32-bit and little-endian: 78 56 34 12 reads as 0x12345678.
    const std::uint8_t data[] = {0, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 2, 0, 2, 0, 1,  // header, 2 runs
                                 0x78, 0x56, 0x34, 0x12, 0x01, 0x00, 0x00, 0x00, 0xAA};
    VQCInStream s(data, sizeof data);
    VQCShapeMaskRecord m;
    s >> m;
    EXPECT_EQ(m.width, 3);
    EXPECT_EQ(m.runCount, 2);
    ASSERT_EQ(m.runs.size(), 2u);
    EXPECT_EQ(m.runs[0], 0x12345678u);
    EXPECT_EQ(m.runs[1], 1u);
    std::uint8_t tail = 0;
    EXPECT_TRUE(s.Get(tail));
    // The marker follows 16 header bytes and 2 * 4 run bytes, so it is found only if the record
    // took exactly 24.
    EXPECT_EQ(tail, 0xAA);

    // More runs than bytes: skipped, no runs kept.
    const std::uint8_t bad[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0, 0, 1, 2};
    VQCInStream b(bad, sizeof bad);
    VQCShapeMaskRecord n;
    b >> n;
    EXPECT_EQ(n.runCount, 0);
    EXPECT_TRUE(n.runs.empty());
}

TEST_F(StreamFixture, OutStreamWritesWhatInStreamReads) {
    {
        // The block ends the writer before the same file is opened for reading.
        VQCOutStream out("C:\\OUT.BIN");
        ASSERT_TRUE(out.is_open());
        EXPECT_STREQ(out.FileName().GetText(), "C:\\OUT.BIN");
        out << static_cast<std::uint16_t>(0x1234) << static_cast<std::int16_t>(-2) << static_cast<std::int32_t>(1)
            << static_cast<std::uint32_t>(0xFFFFFFFE) << 1.0 << VQCStringObj("ABC") << VQCStringObj() << VQCRect(10, 20, 30, 40)
            << VQCPoint(-5, 7) << VQCSize(258, 772) << VQCColour(242, 8, 133);
    }
    VQCInStream s(0, "C:\\OUT.BIN");
    std::vector<std::uint8_t> got(kRecord.size() + 1, 0);
    s.Read(got.data(), static_cast<std::int32_t>(kRecord.size()));
    got.resize(kRecord.size());
    std::vector<std::uint8_t> expected = kRecord;
    // The second string's length stands at 2 + 2 + 4 + 4 + 8 + 2 + 3 = 25. The sample has -1
    // there; both forms read back as an empty string.
    expected[25] = expected[26] = 0;  // an empty string is written with length 0
    EXPECT_EQ(got, expected);
}

TEST_F(StreamFixture, ResourceDataSource) {
    auto bundle = std::make_shared<win::ResourceBundle>();
    const std::uint8_t ten[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // The source is opened below as "TenBytes", so resource names match without regard to case.
    bundle->AddResource(win::ResourceKey::Name("WINPICS"), win::ResourceKey::Name("TENBYTES"), ten);
    win::InstallResourceBundle(bundle);

    VQCDataSource src("TenBytes", VQCDataSource::kResource);
    ASSERT_EQ(src.IsOpen(), 1);
    std::uint8_t buf[11] = {};
    EXPECT_EQ(src.Read(buf, 10), 1);
    EXPECT_EQ(buf[9], 9);
    EXPECT_EQ(src.Seek(0), 1);
    // A known filling makes a partial copy visible: a read of 11 from 10 bytes must fail as a
    // whole.
    std::memset(buf, 0xEE, sizeof buf);
    EXPECT_EQ(src.Read(buf, 11), 0);
    EXPECT_EQ(buf[0], 0xEE);  // nothing copied
    // Valid positions are 0 to 9; the end itself is refused.
    EXPECT_EQ(src.Seek(10), 0);
    EXPECT_EQ(src.Read(buf, 1), 0);  // reads fail until a seek succeeds
    EXPECT_EQ(src.Seek(9), 1);
    EXPECT_EQ(src.Read(buf, 1), 1);
    EXPECT_EQ(buf[0], 9);
    src.Close();
    EXPECT_EQ(src.IsOpen(), 0);
    EXPECT_EQ(src.Read(buf, 1), 0);

    VQCDataSource missing("NONE", VQCDataSource::kResource);
    EXPECT_EQ(missing.IsOpen(), 0);
}

TEST_F(StreamFixture, FileDataSource) {
    WriteHomeFile("SRC.BIN", "0123456789");
    VQCDataSource src("C:\\SRC.BIN", VQCDataSource::kFile);
    ASSERT_EQ(src.IsOpen(), 1);
    char buf[8] = {};
    EXPECT_EQ(src.Seek(4), 1);
    EXPECT_EQ(src.Read(buf, 3), 1);
    EXPECT_EQ(std::string(buf, 3), "456");
    // Seek to 4 and a read of 3 leave the position at 7, and a request that cannot be met in full
    // returns 0.
    EXPECT_EQ(src.Read(buf, 5), 0);  // only three bytes left
    VQCDataSource missing("C:\\NOPE.BIN", VQCDataSource::kFile);
    EXPECT_EQ(missing.IsOpen(), 0);
}

TEST_F(StreamFixture, ArchiveDataSourceGoesThroughHooks) {
    std::string member = "archived bytes";
    std::size_t pos = 0;
    int closed = 0;
    auto& hooks = VQGetFoundationHooks();
    // An id of 0 means the archive has no such member, and the source then counts as not open.
    hooks.ArchiveOpen = [](const char* name) { return std::strcmp(name, "MEMBER.ANI") == 0 ? 7 : 0; };
    // The hook returns how many bytes it delivered, which may be fewer than asked; the source
    // turns a short count into a failed read.
    hooks.ArchiveRead = [&](std::int32_t id, void* buffer, std::int32_t n) {
        EXPECT_EQ(id, 7);
        const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n), member.size() - pos);
        std::memcpy(buffer, member.data() + pos, take);
        pos += take;
        return static_cast<std::int32_t>(take);
    };
    hooks.ArchiveSeek = [&](std::int32_t, std::int32_t p) -> std::int16_t {
        if (p < 0 || static_cast<std::size_t>(p) > member.size()) return 0;
        pos = static_cast<std::size_t>(p);
        return 1;
    };
    hooks.ArchiveClose = [&](std::int32_t id) { closed = id; };
    {
        VQCDataSource src("MEMBER.ANI", VQCDataSource::kArchive);
        ASSERT_EQ(src.IsOpen(), 1);
        char buf[8] = {};
        // "bytes" starts at 9 and the member is 14 long, so the read of 5 ends exactly at its end
        // and the next one gets nothing.
        EXPECT_EQ(src.Seek(9), 1);
        EXPECT_EQ(src.Read(buf, 5), 1);
        EXPECT_EQ(std::string(buf, 5), "bytes");
        EXPECT_EQ(src.Read(buf, 1), 0);
    }
    // The source's destructor closed the member, with the id that ArchiveOpen returned.
    EXPECT_EQ(closed, 7);
    VQCDataSource none("OTHER", VQCDataSource::kArchive);
    EXPECT_EQ(none.IsOpen(), 0);
}
