// The file layer, memo files and tables that can only be read.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "DbfTestSupport.h"
#include "foundation/DbfCodes.h"
#include "foundation/VQCDbfFile.h"
#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"
#include "platform/files/GlobalMemory.h"

using dbftest::ReadBytes;
using dbftest::ScratchDir;
using dbftest::WriteBytes;

// With a null name the stream lives in memory, and its length is the requested size kept within
// bounds: 100 is raised to 4096 and, below, 40000 is cut to 32768.
TEST(DbfFile, AMemoryStreamHasTheBufferSize) {
    VQCDbfFile file;
    ASSERT_EQ(file.Open(nullptr, "DBF", 2, 100), dbf::kOk);
    std::uint32_t length = 0;
    EXPECT_EQ(file.Length(&length), dbf::kOk);
    EXPECT_EQ(length, 4096u);
    const char data[] = "abcdef";
    ASSERT_EQ(file.WriteAt(10, data, 1, 6), dbf::kOk);
    char back[6] = {};
    ASSERT_EQ(file.ReadAt(10, back, 1, 6), dbf::kOk);
    EXPECT_EQ(std::string(back, 6), "abcdef");
    // 4094 + 6 = 4100 passes the end of the 4096-byte block. Writing there still reports success,
    // so a caller cannot learn from the code that nothing was stored; reading the same range does
    // fail.
    EXPECT_EQ(file.WriteAt(4094, data, 1, 6), dbf::kOk) << "a write beyond the block is ignored";
    EXPECT_EQ(file.ReadAt(4094, back, 1, 6), dbf::kOtherError);
    EXPECT_EQ(file.ReadAt(5000, back, 1, 1), dbf::kOtherError);
    EXPECT_EQ(file.Open(nullptr, "DBF", 0, 40000), dbf::kOk);
    EXPECT_EQ(file.Length(&length), dbf::kOk);
    EXPECT_EQ(length, 32768u);
}

// Walks one file through its life: mode 7 is refused, mode 0 needs an existing file, mode 1
// creates it, and Reopen with mode 2 keeps its content. The steps depend on each other, since each
// works on the bytes the one before left behind.
TEST(DbfFile, OpenModesAndFailures) {
    ScratchDir dir;
    VQCDbfFile file;
    EXPECT_EQ(file.Open(dir.Path("x").c_str(), "DBF", 7, 0), dbf::kBadArgument);
    EXPECT_EQ(file.Open(dir.Path("x").c_str(), "DBF", 0, 0), dbf::kFileNotFound);
    EXPECT_FALSE(file.IsOpen());
    ASSERT_EQ(file.Open(dir.Path("x").c_str(), "DBF", 1, 0), dbf::kOk);
    EXPECT_FALSE(file.IsReadOnly());
    ASSERT_EQ(file.Write("12345", 1, 5), dbf::kOk);
    std::uint32_t length = 0;
    EXPECT_EQ(file.Length(&length), dbf::kOk);
    EXPECT_EQ(length, 5u);
    ASSERT_EQ(file.Reopen(2), dbf::kOk);
    char c = 0;
    // Offset 4 is the last of the five bytes, so this read leaves the position at the end. The
    // plain Read that follows depends on it to come up short.
    ASSERT_EQ(file.ReadAt(4, &c, 1, 1), dbf::kOk);
    EXPECT_EQ(c, '5');
    EXPECT_EQ(file.Read(&c, 1, 1), dbf::kPastEnd) << "a short read at the end of the file";
    ASSERT_EQ(file.Truncate(2), dbf::kOk);
    EXPECT_EQ(file.Length(&length), dbf::kOk);
    EXPECT_EQ(length, 2u);
    // Passing true deletes the file as well as closing it, which the next check confirms.
    EXPECT_EQ(file.Close(true), dbf::kOk);
    EXPECT_FALSE(std::filesystem::exists(dir.Path("x.DBF")));
    EXPECT_EQ(DbfFileExists("", "DBF"), dbf::kBadArgument);
}

TEST(DbfFile, SystemErrorsMapToTableCodes) {
    // Pairs of system error number and table code. Several numbers can share a code: 1006, 0, 7
    // and 999999 all give 9626, so that code alone does not tell which system error occurred.
    const std::vector<std::pair<std::uint32_t, std::uint16_t>> samples = {
        {21, 9501}, {267, 9502}, {170, 9503}, {80, 9504},  {2, 9505},    {276, 9506}, {148, 9510},
        {108, 9511}, {1005, 9512}, {147, 9514}, {994, 9521}, {111, 9531}, {254, 9533}, {8, 9540},
        {112, 9541}, {113, 9570}, {38, 9601},  {131, 9602}, {174, 9606},  {123, 9608}, {5, 9619},
        {29, 9624},  {1006, 9626}, {1001, 9627}, {0, 9626}, {7, 9626},    {999999, 9626},
    };
    for (const auto& [system, code] : samples) EXPECT_EQ(DbfMapSystemError(system), code) << system;
}

// ---- memos ----

namespace {

// Stores a number with its most significant byte first, growing the buffer with zeros when it is
// too short. For example, 2048 (0x800) becomes 00 00 08 00.
void PutBE32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    if (b.size() < at + 4) b.resize(at + 4, 0);
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

// Writes one memo at block * 2048: four bytes of type, four of length, then the data. The length
// is written as given and not taken from the data, so a test can make a memo claim more than it
// holds. Only the last block may be written short, because the buffer grows just as far as the
// data needs.
void PutMemoBlock(std::vector<std::uint8_t>& fpt, std::uint32_t block, std::uint32_t type, std::uint32_t length,
                  const std::string& data) {
    const std::size_t at = block * 2048u;
    PutBE32(fpt, at, type);
    PutBE32(fpt, at + 4, length);
    if (fpt.size() < at + 8 + data.size()) fpt.resize(at + 8 + data.size(), 0);
    std::memcpy(fpt.data() + at + 8, data.data(), data.size());
}

// Copies the bytes out while the memory is locked, so the string stays valid after the unlock. The
// caller gives the size because memos may contain zero bytes and the allocation may be larger than
// the memo.
std::string MemoBytes(win::HGLOBAL memory, std::size_t size) {
    const char* p = static_cast<const char*>(win::GlobalLock(memory));
    std::string s(p, size);
    win::GlobalUnlock(memory);
    return s;
}

}  // namespace

TEST(DbfMemo, ReadingMemosFromTheMemoFile) {
    ScratchDir dir;
    const std::string name = dir.Path("memos");
    {
        // The table is closed at the end of this scope, before its memo file is replaced by hand.
        // The NOTE field holds a block number as text, so these six records point at blocks 1 to
        // 4, at none, and at 9; their order matches the case table below.
        VQCDbfTable table(name.c_str(), "NOTE:M|ID:N3", 4096, 1);
        ASSERT_TRUE(table.IsOK());
        for (const char* block : {"1", "2", "3", "4", "", "  9"}) {
            VQCDbfRecord record(&table);
            DbfBlankRecord(&record);
            if (*block) DbfPutText(&record, 0, block);
            ASSERT_EQ(DbfAppend(&table, &record), dbf::kOk);
        }
    }
    std::vector<std::uint8_t> fpt = ReadBytes(name + ".FPT");
    // The new memo file is shorter than one 2048-byte block, so block 1 starts beyond its end and
    // PutMemoBlock fills the gap with zeros.
    ASSERT_EQ(fpt.size(), 2024u);
    EXPECT_EQ(fpt[3], 1);             // next free block
    EXPECT_EQ(fpt[6], 0x08);          // block size 2048
    PutMemoBlock(fpt, 1, 1, 5, "hello");
    // The twelfth byte is the literal's own terminating zero: 2 + 2 + 7 characters + 1. Reading it
    // back gives 10 bytes, because the two in front of D0 CF are dropped.
    PutMemoBlock(fpt, 2, 2, 12, std::string("xx\xD0\xCFobject!", 12));
    PutMemoBlock(fpt, 3, 3, 4, "what");
    PutMemoBlock(fpt, 4, 1, 100000, "cut short");  // claims more than the file holds
    WriteBytes(name + ".FPT", fpt);

    VQCDbfTable table(name.c_str(), "", 4096, 1);
    ASSERT_TRUE(table.IsOK());
    EXPECT_EQ(table.m_dwMemoBlockSize, 2048u);
    struct MemoCase {
        std::uint32_t record;
        std::uint16_t read;  // DbfReadMemo
        std::string bytes;
    };
    // A type 1 memo comes back with its eight header bytes in front, so "hello" yields 8 + 5 = 13
    // bytes. The explicit string lengths are needed because these values contain zero bytes, at
    // which a plain literal would end.
    const std::vector<MemoCase> cases = {
        {1, dbf::kOk, std::string("\0\0\0\1\0\0\0\5hello", 13)},
        {2, dbf::kOk, std::string("\xD0\xCFobject!", 10)},
        {3, dbf::kBadArgument, ""},
        {4, dbf::kNoMemo, ""},
        {5, dbf::kBadArgument, ""},  // blank: block 0
        {6, dbf::kNoMemo, ""},       // past the end of the memo file
    };
    for (const MemoCase& c : cases) {
        ASSERT_EQ(DbfGoto(&table, c.record), dbf::kOk);
        // Each case takes a new buffer, since a failed memo read leaves its code in the record and
        // would colour the next case.
        VQCDbfRecord record(&table);
        ASSERT_EQ(DbfLoadRecord(&record), dbf::kOk);
        EXPECT_EQ(DbfReadMemo(&table, &table.m_fields[0], record.Row()), c.read) << c.record;
        win::HGLOBAL memory = nullptr;
        // DbfReadMemo tells a bad argument from a missing memo, but DbfGetMemo reports both as
        // kNoMemo. A caller that needs the difference has to use the former.
        const std::uint16_t got = DbfGetMemo(&record, 0, &memory);
        if (c.read == dbf::kOk) {
            ASSERT_EQ(got, dbf::kOk) << c.record;
            ASSERT_NE(memory, nullptr);
            EXPECT_EQ(table.m_fields[0].memo.dwSize, c.bytes.size());
            // The allocation may be rounded up, so only dwSize gives the exact length of the memo.
            EXPECT_GE(win::GlobalSize(memory), c.bytes.size());
            EXPECT_EQ(MemoBytes(memory, c.bytes.size()), c.bytes) << c.record;
        } else {
            EXPECT_EQ(got, dbf::kNoMemo) << c.record;
            EXPECT_EQ(record.GetCode(), dbf::kNoMemo) << "kept by the buffer";
            EXPECT_EQ(memory, nullptr);
        }
        EXPECT_TRUE(table.IsOK()) << "a bad memo is not the table's failure";
    }
    VQCDbfRecord record(&table);
    win::HGLOBAL memory = nullptr;
    // Field 1 exists but is numeric; asking for its memo is answered as if there were no such
    // field.
    EXPECT_EQ(DbfGetMemo(&record, 1, &memory), dbf::kNoSuchField);
    EXPECT_EQ(DbfPutMemo(&record, 0, nullptr), dbf::kOk);
    EXPECT_EQ(record.Field(1).GetMemo(), nullptr);
}

TEST(DbfMemo, AMissingOrBrokenMemoFileIsNoMemo) {
    ScratchDir dir;
    const std::string name = dir.Path("nomemo");
    {
        VQCDbfTable table(name.c_str(), "NOTE:M|ID:N3", 4096, 1);
        VQCDbfRecord record(&table);
        DbfBlankRecord(&record);
        DbfPutText(&record, 0, "1");
        ASSERT_EQ(DbfAppend(&table, &record), dbf::kOk);
    }
    for (const char* damage : {"missing", "block size 0"}) {
        if (std::string(damage) == "missing") {
            std::filesystem::remove(name + ".FPT");
        } else {
            // Block 1 holds a well-formed memo, so the failure comes from the header and not from
            // the memo. A block size of 0 gives no usable position for any block.
            std::vector<std::uint8_t> fpt(2024, 0);
            PutMemoBlock(fpt, 1, 1, 5, "hello");
            fpt[4] = fpt[5] = fpt[6] = fpt[7] = 0;
            WriteBytes(name + ".FPT", fpt);
        }
        VQCDbfTable table(name.c_str(), "", 4096, 1);
        ASSERT_TRUE(table.IsOK()) << damage;
        VQCDbfRecord record(&table);
        ASSERT_EQ(DbfLoadRecord(&record), dbf::kOk);
        win::HGLOBAL memory = nullptr;
        EXPECT_EQ(DbfGetMemo(&record, 0, &memory), dbf::kNoMemo) << damage;
    }
}

// ---- read-only tables ----

namespace {

// Runs the checks in a child that cannot write the file: as root, under an unprivileged user,
// since root may write any file. The child reports failed checks through a pipe.
std::string InReadOnlyChild(const std::function<std::string()>& checks) {
    // The child works on a copy of the parent's memory, so a failed expectation there would not
    // reach the parent's test result. The checks therefore return text, which travels back through
    // this pipe.
    int fds[2];
    if (pipe(fds) != 0) return "no pipe";
    const pid_t child = fork();
    if (child < 0) return "no fork";
    if (child == 0) {
        close(fds[0]);
        // The group goes first: once the user id is no longer 0, the process may not change its
        // group any more.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(2);
        const std::string problems = checks();
        if (!problems.empty() && write(fds[1], problems.data(), problems.size()) < 0) _exit(3);
        // _exit skips the exit handlers and stdio buffers copied from the parent, which would
        // otherwise run or be written twice.
        _exit(problems.empty() ? 0 : 1);
    }
    // The parent must drop its own write end, or the read loop would wait for ever for an end of
    // file.
    close(fds[1]);
    std::string report;
    char buffer[512];
    ssize_t n = 0;
    while ((n = read(fds[0], buffer, sizeof buffer)) > 0) report.append(buffer, static_cast<std::size_t>(n));
    close(fds[0]);
    int status = 0;
    // Waiting comes after reading: a report larger than the pipe's capacity would block the child
    // in write while the parent waited for it to finish.
    waitpid(child, &status, 0);
    if (!WIFEXITED(status)) return "the child did not finish";
    if (WEXITSTATUS(status) == 2) return "could not drop privileges";
    return report;
}

}  // namespace

TEST(DbfTable, AReadOnlyFileIsReadButNeverWritten) {
    ScratchDir dir;
    const std::string name = dir.Path("locked");
    {
        VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
        for (const char* key : {"one", "two"}) {
            VQCDbfRecord record(&table);
            DbfBlankRecord(&record);
            DbfPutText(&record, 0, key);
            ASSERT_EQ(DbfAppend(&table, &record), dbf::kOk);
        }
    }
    // The child may run as another user, who needs search permission on the directory to reach the
    // table at all.
    chmod(dir.Root().c_str(), 0755);
    chmod((name + ".DBF").c_str(), 0444);
    const std::vector<std::uint8_t> before = ReadBytes(name + ".DBF");

    const std::string problems = InReadOnlyChild([&]() -> std::string {
        std::string p;
        auto check = [&](bool ok, const char* what) {
            if (!ok) p += std::string(what) + "\n";
        };
        {
            VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
            check(table.IsOK(), "opens");
            check(table.m_data.IsReadOnly(), "read-only");
            check(table.GetRecordCount() == 2, "count");
            check(DbfGoto(&table, 2) == dbf::kOk, "goto");
            VQCDbfRecord record(&table);
            check(DbfLoadRecord(&record) == dbf::kOk, "load");
            check(dbftest::TrimmedText(record, 0) == "two", "reads the record");
            check(DbfAppend(&table, &record) == dbf::kWriteFailed, "append refused");
            check(table.GetRecordCount() == 2, "count after the append");
        }
        {
            // Each refused operation gets a freshly opened table, because a failure stays with the
            // table object and could be mistaken for the result of the next step.
            VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
            check(DbfDelete(&table) == dbf::kWriteFailed, "delete refused");
            check(table.GetRecordCount() == 2, "count after the delete");
        }
        {
            VQCDbfTable table(name.c_str(), "KEY:C3|NUM:N2", 4096, 1);
            VQCDbfRecord record(&table);
            DbfLoadRecord(&record);
            check(table.Update(&record) != dbf::kOk, "update refused");
            check(!table.IsOK(), "the refusal is kept");
        }
        return p;
    });
    EXPECT_EQ(problems, "");
    // The tables were closed inside the child at the ends of their scopes, so this comparison also
    // covers anything that closing might write.
    EXPECT_EQ(ReadBytes(name + ".DBF"), before) << "nothing was written, not even the header";
}
