/*
 * Checks opening, searching, reading and seeking in archive files, good and damaged. A test builds
 * the bytes with BuildArchive, the fixture's Open writes them to a file and hands back an archive
 * on it, and members are then reached through ids, 0 meaning not found. The path source that turns
 * full paths into member names is global state, so the fixture clears it before and after each of
 * its tests. The damaged cases patch or cut one good archive of two members at fixed offsets and
 * expect it to open, report damage and keep reads inside the member.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ArchiveBuilder.h"
#include "foundation/VQCMungeArchive.h"
#include "platform/files/Volumes.h"
#include "support/HeadlessTest.h"

namespace {

using archivetest::BuildArchive;
using archivetest::Member;

class ArchiveTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // The home folder serves as drive C, so the file written by WriteHomeFile can be opened as
        // C:\qz.mng.
        win::VolumeTable::Get().SetVolumes({HomeDrive()}, 'C');
        VQSetMungeDataPathSource(nullptr);
    }
    void TearDown() override {
        VQSetMungeDataPathSource(nullptr);
        HeadlessTest::TearDown();
    }
    // Writes the bytes as C:\qz.mng and opens it.
    std::unique_ptr<VQCMungeArchive> Open(const std::string& bytes) {
        WriteHomeFile("qz.mng", bytes);
        return std::make_unique<VQCMungeArchive>("C:\\qz.mng");
    }
    // The chunk must not exceed the 64-byte buffer. The default of 7 splits longer members over
    // several calls: 19 bytes arrive as 7, 7 and 5, and the 0 that follows ends the loop.
    static std::string ReadAll(VQCMungeArchive& archive, std::int32_t id, std::int32_t chunk = 7) {
        std::string out;
        char buffer[64];
        for (;;) {
            const std::int32_t got = archive.Read(id, buffer, chunk);
            if (got <= 0) break;
            out.append(buffer, static_cast<std::size_t>(got));
        }
        return out;
    }
};

// The names mix cases, include one that is a prefix of another ("a" and "aB") and are out of
// order, since BuildArchive sorts them. The explicit length 19 keeps the leading zero byte in the
// string, and the last member has no data.
const std::vector<Member> kMembers = {
    {"PLACES\\PARIS.BMP", "paris picture bytes"},
    {"places\\rome.gif", "GIF89a rome"},
    {"ANI\\WAVE.ANI", std::string("\0\1\2\3 wave animation", 19)},
    {"a", "x"},
    {"aB", "second"},
    {"empty.bin", ""},
};

TEST_F(ArchiveTest, FindsAndReadsEveryMemberByNameInAnyCase) {
    auto archive = Open(BuildArchive(kMembers));
    ASSERT_EQ(archive->IsValid(), 1);
    EXPECT_EQ(archive->GetDirectory().GetCount(), static_cast<std::int32_t>(kMembers.size()));
    for (const Member& m : kMembers) {
        for (const std::string& asked : {m.name, archivetest::Lower(m.name)}) {
            SCOPED_TRACE(asked);
            const std::int32_t id = archive->Open(asked.c_str());
            ASSERT_NE(id, 0);
            EXPECT_EQ(ReadAll(*archive, id), m.data);
            archive->Close(id);
        }
    }
    EXPECT_EQ(archive->Open("places\\london.bmp"), 0);
    EXPECT_EQ(archive->Open("PLACES"), 0);
    EXPECT_EQ(archive->Open(""), 0);
    EXPECT_EQ(archive->GetOpenCount(), 0);
    EXPECT_EQ(archive->GetDirectory().GetTotalSize(), 19 + 11 + 19 + 1 + 6 + 0);
}

TEST_F(ArchiveTest, BinarySearchFindsEachOfManyMembers) {
    std::vector<Member> many;
    // 7919 and 1000 share no factor, so the 57 remainders all differ. They run out of order (0,
    // 919, 838, ...), and being below 1000 they leave "name1000" free for the failed search.
    for (int i = 0; i < 57; ++i) many.push_back({"Dir\\Name" + std::to_string(i * 7919 % 1000), std::to_string(i)});
    auto archive = Open(BuildArchive(many));
    ASSERT_EQ(archive->IsValid(), 1);
    for (const Member& m : many) {
        VQCMungeEntry* entry = archive->GetDirectory().Find(archivetest::Lower(m.name).c_str());
        ASSERT_NE(entry, nullptr) << m.name;
        EXPECT_STREQ(entry->m_Name.GetText(), m.name.c_str());
        EXPECT_EQ(entry->m_Size, m.data.size());
    }
    EXPECT_EQ(archive->GetDirectory().Find("dir\\name1000"), nullptr);
    EXPECT_EQ(archive->GetDirectory().Find("dir\\nam"), nullptr);
}

TEST_F(ArchiveTest, NamesUnderTheDataPathBecomeMemberNames) {
    VQSetMungeDataPathSource([] { return VQCStringObj("C:\\TITLE\\DATA"); });
    auto archive = Open(BuildArchive(kMembers));
    const std::int32_t id = archive->Open("c:\\title\\data\\places\\paris.bmp");
    ASSERT_NE(id, 0);
    EXPECT_EQ(ReadAll(*archive, id), "paris picture bytes");
    EXPECT_NE(archive->Open("places\\paris.bmp"), 0) << "a relative name is used as it is";
}

struct RelativeCase {
    const char* name;
    const char* expected;
};

class RelativeNames : public ::testing::TestWithParam<RelativeCase> {};

// This suite does not use ArchiveTest, so it has to clear the global path source itself.
TEST_P(RelativeNames, DropTheDataPathAndOneBackslash) {
    VQSetMungeDataPathSource([] { return VQCStringObj("D:\\Data"); });
    EXPECT_STREQ(MakeDataRelativeName(GetParam().name).GetText(), GetParam().expected);
    VQSetMungeDataPathSource(nullptr);
}

// The data path counts only as whole folder names: D:\Database starts with the same letters but
// stays as it is, and so does a path on another drive.
INSTANTIATE_TEST_SUITE_P(Archive, RelativeNames,
                         ::testing::Values(RelativeCase{"D:\\Data\\pics\\a.bmp", "pics\\a.bmp"},
                                           RelativeCase{"d:\\DATA\\a.bmp", "a.bmp"},
                                           RelativeCase{"D:\\Data", ""},
                                           RelativeCase{"D:\\Database\\a.bmp", "D:\\Database\\a.bmp"},
                                           RelativeCase{"C:\\Data\\a.bmp", "C:\\Data\\a.bmp"},
                                           RelativeCase{"pics\\a.bmp", "pics\\a.bmp"},
                                           RelativeCase{"D:", "D:"}));

TEST_F(ArchiveTest, ReadsPastTheEndAreCutAndSeeksStayInsideTheMember) {
    const std::string data(40, 'q');
    // "apad" sorts before "m", so its 10 bytes push the data of "m" to offset 10, and "z" follows
    // directly behind, where a read too long would show.
    auto archive = Open(BuildArchive({{"apad", "0123456789"}, {"m", data}, {"z", "after"}}));
    const std::int32_t id = archive->Open("M");
    ASSERT_NE(id, 0);
    VQCMungeStream* stream = archive->Find(id);
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->DataSize(), 40u);
    EXPECT_EQ(stream->DataOffset(), 10u);

    EXPECT_EQ(archive->Seek(id, 30, 0), 30);
    char buffer[100] = {};
    // From 30 only 10 of the 40 bytes are left. The short read delivers them, leaves the position
    // at 40 and clears the ok state.
    EXPECT_EQ(archive->Read(id, buffer, 100), 10);
    EXPECT_EQ(std::string(buffer, 10), std::string(10, 'q'));
    EXPECT_EQ(stream->IsOk(), 0);
    EXPECT_EQ(stream->GetPosition(), 40);
    EXPECT_EQ(archive->Read(id, buffer, 5), 0) << "nothing of the next member leaks in";

    // The end itself is a valid position and a good seek sets the ok state again; 41 and -1 are
    // refused and leave the position at 40.
    EXPECT_EQ(archive->Seek(id, 40, 0), 40);
    EXPECT_EQ(stream->IsOk(), 1);
    EXPECT_EQ(archive->Seek(id, 41, 0), -1);
    EXPECT_EQ(archive->Seek(id, -1, 0), -1);
    EXPECT_EQ(stream->GetPosition(), 40);

    EXPECT_EQ(archive->Seek(id, 0, 0), 0);
    EXPECT_EQ(archive->Read(id, buffer, 40), 40);
    EXPECT_EQ(stream->IsOk(), 1);
    EXPECT_EQ(stream->Source(), 0u);
}

TEST_F(ArchiveTest, InterleavedReadsOfTwoMembersShareTheFile) {
    auto archive = Open(BuildArchive({{"one", "abcdefghij"}, {"two", "0123456789"}}));
    const std::int32_t a = archive->Open("one");
    const std::int32_t b = archive->Open("two");
    std::string got;
    char c[3];
    // Each member keeps its own position, so a read of one must not depend on where the other left
    // the file.
    for (int i = 0; i < 5; ++i) {
        ASSERT_EQ(archive->Read(a, c, 2), 2);
        got.append(c, 2);
        ASSERT_EQ(archive->Read(b, c, 2), 2);
        got.append(c, 2);
    }
    EXPECT_EQ(got, "ab01cd23ef45gh67ij89");
}

TEST_F(ArchiveTest, MemberIdsKeepGrowingAndClosedIdsAreGone) {
    auto archive = Open(BuildArchive(kMembers));
    const std::int32_t first = archive->Open("a");
    ASSERT_NE(first, 0);
    archive->Close(first);
    EXPECT_EQ(archive->Find(first), nullptr);
    char c;
    EXPECT_EQ(archive->Read(first, &c, 1), 0);
    EXPECT_EQ(archive->Seek(first, 0, 0), -1);
    const std::int32_t second = archive->Open("a");
    EXPECT_GT(second, first);
    EXPECT_EQ(archive->Open("missing"), 0);
    const std::int32_t third = archive->Open("ab");
    EXPECT_EQ(third, second + 1) << "a failed open takes no id";
    archive->Close(12345);  // no such member: nothing happens
    EXPECT_EQ(archive->GetOpenCount(), 2);
}

TEST_F(ArchiveTest, DirectStreamsOfTheLoaderAndTheArchiveEndingFirst) {
    auto archive = Open(BuildArchive(kMembers));
    auto missing = std::make_unique<VQCMungeFileStream>("nothing.bmp", archive.get());
    EXPECT_EQ(missing->IsOk(), 0);
    char buffer[8];
    EXPECT_EQ(missing->Read(buffer, 8), 0);
    auto direct = std::make_unique<VQCMungeFileStream>("AB", archive.get());
    ASSERT_EQ(direct->IsOk(), 1);
    // A stream made directly enters itself in the archive and can be found by id, but the caller
    // still owns it.
    EXPECT_EQ(archive->Find(direct->GetId()), direct.get());
    EXPECT_EQ(direct->Read(buffer, 6), 6);
    EXPECT_EQ(std::string(buffer, 6), "second");
    const std::int32_t owned = archive->Open("a");
    ASSERT_NE(owned, 0);
    archive.reset();  // closes its own member; the loader's stream is left without an archive
    EXPECT_EQ(direct->Seek(0, 0), -1);
    EXPECT_EQ(direct->Read(buffer, 6), 0);
}

TEST_F(ArchiveTest, AnEmptyDirectoryIsValidAndFindsNothing) {
    // With no members the file is a count of 0 followed by the directory offset 0, eight bytes in
    // all.
    auto archive = Open(BuildArchive({}));
    EXPECT_EQ(archive->IsValid(), 1);
    EXPECT_EQ(archive->Open("a"), 0);
    EXPECT_EQ(archive->GetDirectory().Find("a"), nullptr);
}

TEST_F(ArchiveTest, AMissingFileIsNotValid) {
    VQCMungeArchive archive("C:\\nowhere\\qz.mng");
    EXPECT_EQ(archive.IsValid(), 0);
    EXPECT_EQ(archive.GetFile(), win::HFILE_ERROR);
    EXPECT_NE(archive.m_OpenError, 0);
    EXPECT_EQ(archive.Open("a"), 0);
}

// Byte surgery on a good archive of two members ("aa" = 4 bytes, "bb" = 3 bytes).
struct BrokenCase {
    const char* name;
    std::string (*make)(std::string good);
};

std::string SetBe32(std::string s, std::size_t at, std::uint32_t v) {
    std::string b;
    archivetest::Put32(b, v);
    s.replace(at, 4, b);
    return s;
}

constexpr std::size_t kDirOffset = 7;              // after the members' 7 bytes
constexpr std::size_t kFirstEntry = kDirOffset + 4;  // after the count
// Name length, a two-letter name, then two times, size and data offset at 4 bytes each. The sum of
// 20 holds for two-letter names only.
constexpr std::size_t kEntryBytes = 2 + 2 + 16;

// The good file is 55 bytes: the count at 7, entries at 11 and 31, the trailer at 51. In the first
// entry the size is at 23 and the data offset at 27. Cutting one byte makes the last four 04 00 00
// 00, an offset far past the end; size - 6 gives 49, where the count would run into the trailer.
const BrokenCase kBroken[] = {
    {"TruncatedByOneByte", [](std::string s) { return s.substr(0, s.size() - 1); }},
    {"TruncatedDirectory", [](std::string s) { return s.substr(0, kFirstEntry + kEntryBytes + 3) + s.substr(s.size() - 4); }},
    {"ShorterThanAnOffset", [](std::string) { return std::string("\0\0\0", 3); }},
    {"Empty", [](std::string) { return std::string(); }},
    {"DirectoryOffsetPastTheEnd", [](std::string s) { return SetBe32(s, s.size() - 4, 0x00FFFFFFu); }},
    {"DirectoryOffsetIntoTheTrailer", [](std::string s) { return SetBe32(s, s.size() - 4, static_cast<std::uint32_t>(s.size() - 6)); }},
    {"CountPastTheEnd", [](std::string s) { return SetBe32(s, kDirOffset, 3); }},
    {"HugeCount", [](std::string s) { return SetBe32(s, kDirOffset, 0xFFFFFFFFu); }},
    {"NegativeNameLength", [](std::string s) { s[kFirstEntry] = '\xFF'; return s; }},
    {"NameRunsOutOfTheDirectory", [](std::string s) { s[kFirstEntry] = 0x7F; return s; }},
    {"MemberDataPastTheEnd", [](std::string s) { return SetBe32(s, kFirstEntry + 4 + 12, 0x7FFFFFF0u); }},
    {"MemberSizePastTheEnd", [](std::string s) { return SetBe32(s, kFirstEntry + 4 + 8, 1000); }},
    {"MemberSizeWrapsAround", [](std::string s) { return SetBe32(s, kFirstEntry + 4 + 8, 0xFFFFFFFFu); }},
};

TEST_F(ArchiveTest, AMemberBeforeADamagedEntryIsStillFound) {
    std::string bytes = BuildArchive({{"aa", "1234"}, {"bb", "567"}});
    // This is the size field of the second entry, at 11 + 20 + 4 + 8 = 43; the first entry stays
    // intact.
    bytes = SetBe32(bytes, kFirstEntry + kEntryBytes + 4 + 8, 1000);  // "bb" runs past the end
    auto archive = Open(bytes);
    ASSERT_EQ(archive->IsDamaged(), 1);
    const std::int32_t id = archive->Open("aa");
    ASSERT_NE(id, 0);
    char buffer[8] = {};
    EXPECT_EQ(archive->Read(id, buffer, 8), 4);
    EXPECT_EQ(std::string(buffer, 4), "1234");
    EXPECT_EQ(archive->Open("bb"), 0);
}

class BrokenArchive : public ArchiveTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenArchive, OpensAsDamagedWithoutReadingOutsideTheFile) {
    const std::string good = BuildArchive({{"aa", "1234"}, {"bb", "567"}});
    ASSERT_EQ(Open(good)->IsDamaged(), 0) << "the starting point is a good archive";
    // The good archive was a temporary and is gone by now, so the same file can be written again.
    auto archive = Open(GetParam().make(good));
    EXPECT_EQ(archive->IsValid(), 1) << "the file opened: start-up goes on without the lost members";
    EXPECT_EQ(archive->IsDamaged(), 1);
    // The damage may or may not cost "bb", so both outcomes are accepted; if it opens, no more
    // than its 3 bytes may come back.
    const std::int32_t id = archive->Open("bb");
    if (id != 0) {
        // Whatever stayed of the directory only reads bytes of the file.
        char buffer[16];
        EXPECT_LE(archive->Read(id, buffer, 16), 3);
    }
}

// gtest accepts only letters, digits and underscores in these names, which the entries of kBroken
// keep to.
INSTANTIATE_TEST_SUITE_P(Archive, BrokenArchive, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
