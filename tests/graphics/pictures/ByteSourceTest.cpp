// The byte sources under the GIF reader: bounds of the memory source and the file stream.
#include <gtest/gtest.h>

#include "PictureFixture.h"
#include "graphics/VQCByteSource.h"
#include "platform/files/Files.h"

namespace pictest {
namespace {

class ByteSourceTest : public PictureTest {
protected:
    // Each call overwrites the same bytes.bin in the test's directory, so a test that needs two
    // different files at once cannot get both from here.
    std::string MakeFile(const std::vector<std::uint8_t>& bytes) {
        const std::string path = Path("bytes.bin");
        WriteBytes(path, bytes);
        return path;
    }
};

// Both kinds answer the same for the same data.
template <class Source>
void ExpectReadsAndSeeks(Source& source) {
    std::uint8_t buffer[8] = {};
    EXPECT_EQ(source.GetByte(), 10);
    EXPECT_EQ(source.ReadCount(buffer, 3), 3);
    EXPECT_EQ(buffer[0], 11);
    EXPECT_EQ(buffer[2], 13);
    // The second argument picks the origin: 0 is the start, 1 the current position, 2 the end. The
    // result is the new absolute offset, here 6 - 2 = 4.
    EXPECT_EQ(source.Seek(-2, 2), 4);
    EXPECT_EQ(source.ReadCount(buffer, 8), 2);  // only what is left
    EXPECT_EQ(buffer[1], 15);
    EXPECT_LT(source.GetByte(), 0);  // at the end
    EXPECT_EQ(source.Seek(1, 0), 1);
    // Relative to offset 1 set just before, so 1 + 2 = 3, where the byte 13 lies.
    EXPECT_EQ(source.Seek(2, 1), 3);
    EXPECT_EQ(source.GetByte(), 13);
}

TEST_F(ByteSourceTest, MemoryAndFileSourcesReadAndSeekAlike) {
    const std::string path = MakeFile({10, 11, 12, 13, 14, 15});
    VQCMemoryByteSource memory;
    ASSERT_EQ(memory.Open(path.c_str()), 1);
    EXPECT_EQ(memory.GetSize(), 6);
    ExpectReadsAndSeeks(memory);
    VQCFileByteSource file;
    ASSERT_EQ(file.Open(path.c_str()), 1);
    ExpectReadsAndSeeks(file);
}

TEST_F(ByteSourceTest, MemorySeeksStayInsideTheData) {
    VQCMemoryByteSource memory;
    ASSERT_EQ(memory.Open(MakeFile({1, 2, 3, 4}).c_str()), 1);
    // Targets past either end are clamped rather than refused: the result is the size, 4, and
    // later 0 for targets before the start.
    EXPECT_EQ(memory.Seek(1000, 1), 4);
    EXPECT_EQ(memory.GetByte(), -1);
    // The nines are markers; a read at the end must leave the caller's buffer untouched.
    std::uint8_t buffer[4] = {9, 9, 9, 9};
    EXPECT_EQ(memory.ReadCount(buffer, 4), 0);
    EXPECT_EQ(buffer[0], 9);
    EXPECT_EQ(memory.Seek(-1000, 1), 0);
    EXPECT_EQ(memory.GetByte(), 1);
    EXPECT_EQ(memory.Seek(-1000, 2), 0);
    EXPECT_EQ(memory.Seek(0x7FFFFFFF, 0), 4);
    // The position is already 4 here, so a plain 32-bit signed addition would overflow; the source
    // still has to answer 4.
    EXPECT_EQ(memory.Seek(0x7FFFFFFF, 1), 4);
}

TEST_F(ByteSourceTest, MissingFilesDoNotOpen) {
    VQCMemoryByteSource memory;
    EXPECT_EQ(memory.Open(Path("missing.gif").c_str()), 0);
    EXPECT_EQ(memory.GetByte(), -1);
    // -1 tells a source without data apart from a valid seek to offset 0.
    EXPECT_EQ(memory.Seek(0, 0), -1);
    VQCFileByteSource file;
    EXPECT_EQ(file.Open(Path("missing.gif").c_str()), 0);
    EXPECT_EQ(file.GetByte(), -1);
}

TEST_F(ByteSourceTest, LoadingAnOpenFileClosesItOnlyWhenAsked) {
    const std::string path = MakeFile({5, 6, 7});
    win::OFSTRUCT of{};
    const win::HFILE kept = win::OpenFile(path.c_str(), &of, win::OF_READ);
    VQCMemoryByteSource memory;
    // The second argument says whether the source closes the handle after loading: 0 leaves it to
    // the caller, 1 closes it.
    ASSERT_EQ(memory.LoadFromFile(kept, 0), 1);
    EXPECT_EQ(memory.GetByte(), 5);
    // Still open: it can be read again from the start.
    win::_llseek(kept, 0, 0);
    std::uint8_t byte = 0;
    EXPECT_EQ(win::_lread(kept, &byte, 1), 1u);
    EXPECT_EQ(byte, 5);
    const win::HFILE closed = win::OpenFile(path.c_str(), &of, win::OF_READ);
    VQCMemoryByteSource other;
    ASSERT_EQ(other.LoadFromFile(closed, 1), 1);
    // A failed _lread returns HFILE_ERROR as an unsigned value, which shows that the handle is
    // gone.
    EXPECT_EQ(win::_lread(closed, &byte, 1), static_cast<win::UINT>(win::HFILE_ERROR));
    win::_lclose(kept);
}

}  // namespace
}  // namespace pictest
