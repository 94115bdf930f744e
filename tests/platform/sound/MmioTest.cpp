// RIFF reading through mmio handles: chunk search, nesting, ascent, reads and seeks over
// memory and files, and malformed sizes refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "SoundFixture.h"
#include "platform/sound/Mmio.h"
#include "platform/sound/WaveFormat.h"

using namespace win;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the value lowest byte first, as RIFF stores its sizes: 100 becomes 64 00 00 00 in hex.
void Put32(Bytes& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters; the NUL of the literal stays out, so a tag must have at least
// four.
void PutTag(Bytes& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Builds header, body and padding. The size field normally holds the body length without the pad
// byte: 3 bytes of body give size 3 but take 8 + 3 + 1 = 12 bytes. Passing a size changes the
// header field alone, and pad = false leaves out the pad byte; both serve to make malformed files.
Bytes Chunk(const char* id, const Bytes& body, std::optional<std::uint32_t> size = {}, bool pad = true) {
    Bytes b;
    PutTag(b, id);
    Put32(b, size.value_or(static_cast<std::uint32_t>(body.size())));
    b.insert(b.end(), body.begin(), body.end());
    if (pad && body.size() % 2) b.push_back(0);
    return b;
}

// A RIFF or LIST chunk, whose body starts with the type tag. The tag counts towards the size, so a
// form without children has size 4.
Bytes Form(const char* id, const char* type, const Bytes& children, std::optional<std::uint32_t> size = {}) {
    Bytes body;
    PutTag(body, type);
    body.insert(body.end(), children.begin(), children.end());
    return Chunk(id, body, size);
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Rising byte values starting at first, so a read from the wrong offset shows up as wrong
// contents. Filled(3, 1) is 1, 2, 3.
Bytes Filled(std::size_t n, std::uint8_t first) {
    Bytes b(n);
    for (std::size_t i = 0; i < n; ++i) b[i] = static_cast<std::uint8_t>(first + i);
    return b;
}

// Opens the bytes as a memory file. pchBuffer takes a writable pointer, hence the non-const
// reference. The callers keep the vector alive and unchanged in size until they close the handle.
HMMIO OpenMemory(Bytes& bytes) {
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = reinterpret_cast<HPSTR>(bytes.data());
    info.cchBuffer = static_cast<LONG>(bytes.size());
    return mmioOpen(nullptr, &info, MMIO_READ);
}

constexpr FOURCC kWave = mmioFOURCC('W', 'A', 'V', 'E');
constexpr FOURCC kFmt = mmioFOURCC('f', 'm', 't', ' ');
constexpr FOURCC kData = mmioFOURCC('d', 'a', 't', 'a');
constexpr FOURCC kInfo = mmioFOURCC('I', 'N', 'F', 'O');

// RIFF WAVE: "junk" (3 bytes, padded), "fmt " (16), LIST INFO { "INAM" (5) }, "data" (6).
Bytes SampleFile() {
    // Offsets the tests rely on: "junk" at 12, "fmt " at 24 with its data at 32, LIST at 48 with
    // its data at 56, "data" at 74 with its data at 82. The file is 88 bytes long.
    return Form("RIFF", "WAVE",
                Cat({Chunk("junk", Filled(3, 1)), Chunk("fmt ", Filled(16, 0x20)),
                     Form("LIST", "INFO", Chunk("INAM", Filled(5, 0x40))), Chunk("data", Filled(6, 0x60))}));
}

class MmioTest : public soundtest::SoundTest {};

// Walks the sample file from the form to the end of the data. The memory test and the file test
// share it, so both kinds of handle must give the same positions and bytes. The handle has to be
// at the start of a SampleFile.
void ExpectReadsSampleFile(HMMIO mmio) {
    MMCKINFO riff{};
    riff.fccType = kWave;
    ASSERT_EQ(mmioDescend(mmio, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    EXPECT_EQ(riff.ckid, FOURCC_RIFF);
    EXPECT_EQ(riff.fccType, kWave);
    EXPECT_EQ(riff.dwDataOffset, 8u);
    // The data offset is 8, but descending into a form also passes the type tag, so the position
    // is 8 + 4 = 12 and the next read meets the first child header.
    EXPECT_EQ(mmioSeek(mmio, 0, SEEK_CUR), 12);

    MMCKINFO chunk{};
    chunk.ckid = kFmt;
    ASSERT_EQ(mmioDescend(mmio, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(chunk.cksize, 16u);
    EXPECT_EQ(chunk.dwDataOffset, 12u + 12u + 8u);  // past "junk" and its pad byte
    Bytes fmt(16);
    ASSERT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(fmt.data()), 16), 16);
    EXPECT_EQ(fmt, Filled(16, 0x20));
    ASSERT_EQ(mmioAscend(mmio, &chunk, 0), MMSYSERR_NOERROR);
    // 32 + 16 = 48, where the LIST header begins. The size is even, so there is no pad byte to
    // skip.
    EXPECT_EQ(mmioSeek(mmio, 0, SEEK_CUR), static_cast<LONG>(chunk.dwDataOffset + 16));

    chunk.ckid = kData;
    // The search starts at the LIST chunk and steps over it as a whole to reach "data" at 74.
    ASSERT_EQ(mmioDescend(mmio, &chunk, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(chunk.cksize, 6u);
    Bytes data(10, 0xEE);
    // A read that asks for more than is left returns the bytes it got, not an error; at the end it
    // returns 0.
    EXPECT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(data.data()), 10), 6);  // the file ends there
    EXPECT_EQ(Bytes(data.begin(), data.begin() + 6), Filled(6, 0x60));
    EXPECT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(data.data()), 10), 0);
}

TEST_F(MmioTest, FindsTheFormAndItsChunksInMemory) {
    Bytes file = SampleFile();
    HMMIO mmio = OpenMemory(file);
    ASSERT_NE(mmio, nullptr);
    ExpectReadsSampleFile(mmio);
    EXPECT_EQ(mmioClose(mmio, 0), MMSYSERR_NOERROR);
    // A closed handle is no longer known, so a second close is refused.
    EXPECT_EQ(mmioClose(mmio, 0), MMSYSERR_INVALHANDLE);
}

TEST_F(MmioTest, ReadsFilesTheSameWay) {
    Bytes file = SampleFile();
    // The process id keeps test processes running at the same time from sharing a file.
    const auto path = std::filesystem::temp_directory_path() / ("qz32-mmio-" + std::to_string(::getpid()) + ".wav");
    {
        // The inner scope closes the stream, so the bytes are on file before mmioOpen reads them.
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    }
    MMIOINFO info{};
    info.cchBuffer = 65536;
    std::string name = path.string();
    // Here the library allocates the buffer of cchBuffer bytes itself; no pchBuffer is given.
    HMMIO mmio = mmioOpen(name.data(), &info, MMIO_READ | MMIO_ALLOCBUF);
    ASSERT_NE(mmio, nullptr) << info.wErrorRet;
    EXPECT_EQ(info.wErrorRet, 0u);
    ExpectReadsSampleFile(mmio);
    EXPECT_EQ(mmioSeek(mmio, 0, SEEK_END), static_cast<LONG>(file.size()));
    EXPECT_EQ(mmioClose(mmio, 0), MMSYSERR_NOERROR);
    std::filesystem::remove(path);

    std::string missing = name + ".missing";
    MMIOINFO failed{};
    EXPECT_EQ(mmioOpen(missing.data(), &failed, MMIO_READ), nullptr);
    EXPECT_EQ(failed.wErrorRet, MMIOERR_FILENOTFOUND);
}

TEST_F(MmioTest, ListsNestAndBoundTheirSearch) {
    Bytes file = SampleFile();
    HMMIO mmio = OpenMemory(file);
    ASSERT_NE(mmio, nullptr);
    MMCKINFO riff{};
    riff.fccType = kWave;
    ASSERT_EQ(mmioDescend(mmio, &riff, nullptr, MMIO_FINDRIFF), MMSYSERR_NOERROR);
    MMCKINFO list{};
    list.fccType = kInfo;
    ASSERT_EQ(mmioDescend(mmio, &list, &riff, MMIO_FINDLIST), MMSYSERR_NOERROR);
    EXPECT_EQ(list.ckid, FOURCC_LIST);
    // The type tag, the header of "INAM", and its 5 bytes with the pad byte.
    EXPECT_EQ(list.cksize, 4u + 8u + 6u);

    // Remembers position 60, just after the list's type tag, to search the list a second time.
    const LONG inside = mmioSeek(mmio, 0, SEEK_CUR);
    MMCKINFO sub{};
    ASSERT_EQ(mmioDescend(mmio, &sub, &list, 0), MMSYSERR_NOERROR);  // whatever comes first
    EXPECT_EQ(sub.ckid, mmioFOURCC('I', 'N', 'A', 'M'));
    EXPECT_EQ(sub.cksize, 5u);
    ASSERT_EQ(mmioAscend(mmio, &sub, 0), MMSYSERR_NOERROR);  // and its pad byte
    // 56 + 18 = 74: leaving the last child lands exactly on the end of the list.
    EXPECT_EQ(mmioSeek(mmio, 0, SEEK_CUR), static_cast<LONG>(list.dwDataOffset + list.cksize));

    // "data" lies after the list: not found within it.
    mmioSeek(mmio, inside, SEEK_SET);
    MMCKINFO data{};
    data.ckid = kData;
    // The list ends at 74, just where the "data" header begins, so the search must stop there
    // although the file goes on.
    EXPECT_EQ(mmioDescend(mmio, &data, &list, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
    // Leaving the list puts the position at 74, from where the same search under the form
    // succeeds.
    ASSERT_EQ(mmioAscend(mmio, &list, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioDescend(mmio, &data, &riff, MMIO_FINDCHUNK), MMSYSERR_NOERROR);

    // Another form type is not there; a position before the parent finds nothing.
    mmioSeek(mmio, 0, SEEK_SET);
    MMCKINFO avi{};
    avi.fccType = mmioFOURCC('A', 'V', 'I', ' ');
    EXPECT_EQ(mmioDescend(mmio, &avi, nullptr, MMIO_FINDRIFF), MMIOERR_CHUNKNOTFOUND);
    mmioSeek(mmio, 0, SEEK_SET);
    EXPECT_EQ(mmioDescend(mmio, &data, &list, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
    mmioClose(mmio, 0);
}

// A file with a wrong size somewhere. INVALIDFILE stands for a size that contradicts the file or
// the parent, CHUNKNOTFOUND for a search that simply ran out of chunks.
struct MalformedCase {
    const char* name;
    Bytes file;
    MMRESULT expected;  // of the first step that fails while looking for "data"
};

class MmioMalformed : public ::testing::TestWithParam<MalformedCase> {};

TEST_P(MmioMalformed, IsRefusedWithoutReadingPastTheEnd) {
    // An exact-size copy: any read past it is caught by the address sanitizer.
    Bytes file = GetParam().file;
    // Opening does not look at the contents: even the empty file gives a handle, and the faults
    // come out when descending.
    HMMIO mmio = OpenMemory(file);
    ASSERT_NE(mmio, nullptr);
    MMCKINFO riff{};
    riff.fccType = kWave;
    MMRESULT result = mmioDescend(mmio, &riff, nullptr, MMIO_FINDRIFF);
    // The second step needs the record filled by the first as its parent, so it runs only after a
    // success.
    if (result == MMSYSERR_NOERROR) {
        MMCKINFO data{};
        data.ckid = kData;
        result = mmioDescend(mmio, &data, &riff, MMIO_FINDCHUNK);
    }
    EXPECT_EQ(result, GetParam().expected);
    mmioClose(mmio, 0);
}

// 0xFFFFFFFF added to offset 8 would wrap to 7 in 32 bits and look harmless. chunk_past_its_parent
// has 40 more bytes after the form, so the claimed 20 bytes fit the file but not the form.
// header_cut_by_parent leaves a bare tag, too short for a header, which ends the search. In
// odd_chunk_without_pad_at_end the form ends at 21 and skipping the absent pad byte would reach
// 22. The short LIST is refused although the search is for "data".
INSTANTIATE_TEST_SUITE_P(
    Files, MmioMalformed,
    ::testing::Values(
        MalformedCase{"riff_size_past_end", Form("RIFF", "WAVE", Chunk("data", Filled(4, 0)), 100), MMIOERR_INVALIDFILE},
        MalformedCase{"riff_size_huge", Form("RIFF", "WAVE", Chunk("data", Filled(4, 0)), 0xFFFFFFFF), MMIOERR_INVALIDFILE},
        MalformedCase{"riff_too_small_for_type", Chunk("RIFF", Bytes{'W', 'A'}), MMIOERR_INVALIDFILE},
        MalformedCase{"shorter_than_a_header", Bytes{'R', 'I', 'F', 'F', 4}, MMIOERR_CHUNKNOTFOUND},
        MalformedCase{"empty", Bytes{}, MMIOERR_CHUNKNOTFOUND},
        MalformedCase{"not_riff", Chunk("RIFX", Filled(8, 0)), MMIOERR_CHUNKNOTFOUND},
        MalformedCase{"chunk_past_its_parent",
                      Cat({Form("RIFF", "WAVE", Chunk("fmt ", Filled(4, 0), 20)), Filled(40, 0)}),
                      MMIOERR_INVALIDFILE},
        MalformedCase{"chunk_past_the_file", Form("RIFF", "WAVE", Chunk("data", Filled(4, 0), 9)), MMIOERR_INVALIDFILE},
        MalformedCase{"header_cut_by_parent", Form("RIFF", "WAVE", Cat({Chunk("fmt ", Filled(2, 0)), Bytes{'d', 'a', 't', 'a'}})),
                      MMIOERR_CHUNKNOTFOUND},
        MalformedCase{"odd_chunk_without_pad_at_end",
                      Cat({Bytes{'R', 'I', 'F', 'F', 13, 0, 0, 0, 'W', 'A', 'V', 'E'}, Chunk("junk", Filled(1, 0), {}, false)}),
                      MMIOERR_CHUNKNOTFOUND},
        MalformedCase{"list_too_small_for_type", Form("RIFF", "WAVE", Chunk("LIST", Bytes{'I', 'N'})), MMIOERR_INVALIDFILE}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MmioTest, SeeksStayInsideTheFile) {
    // Each byte equals its offset, so the value read tells the position.
    Bytes file = Filled(20, 0);
    HMMIO mmio = OpenMemory(file);
    ASSERT_NE(mmio, nullptr);
    EXPECT_EQ(mmioSeek(mmio, 5, SEEK_SET), 5);
    EXPECT_EQ(mmioSeek(mmio, 3, SEEK_CUR), 8);
    EXPECT_EQ(mmioSeek(mmio, -2, SEEK_END), 18);
    EXPECT_EQ(mmioSeek(mmio, 0, SEEK_END), 20);
    // Position 20, the end itself, is allowed; 21 is not.
    EXPECT_EQ(mmioSeek(mmio, 21, SEEK_SET), -1);
    EXPECT_EQ(mmioSeek(mmio, -1, SEEK_SET), -1);
    // 7 is none of the three seek origins.
    EXPECT_EQ(mmioSeek(mmio, 0, 7), -1);
    EXPECT_EQ(mmioSeek(mmio, 0, SEEK_CUR), 20);  // failed seeks leave the position
    mmioSeek(mmio, 18, SEEK_SET);
    std::uint8_t buffer[8] = {};
    // From 18 to the end at 20 there are 2 bytes, the first of value 18.
    EXPECT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(buffer), 8), 2);
    EXPECT_EQ(buffer[0], 18);
    // A negative count or a null buffer is an error, -1, while a count of 0 is a valid read of
    // nothing.
    EXPECT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(buffer), -1), -1);
    EXPECT_EQ(mmioRead(mmio, nullptr, 4), -1);
    EXPECT_EQ(mmioRead(mmio, reinterpret_cast<HPSTR>(buffer), 0), 0);

    // A forged chunk record cannot move the position past the end.
    MMCKINFO forged{};
    forged.dwDataOffset = 10;
    // 10 + 0xFFFFFFF0 is 0xFFFFFFFA, which would be -6 as a signed 32-bit position. The ascent
    // stops at the end of the file, 20, and still reports success.
    forged.cksize = 0xFFFFFFF0u;
    EXPECT_EQ(mmioAscend(mmio, &forged, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioSeek(mmio, 0, SEEK_CUR), 20);
    // As a parent the same record is refused, because its claimed end lies outside the file.
    EXPECT_EQ(mmioDescend(mmio, &forged, &forged, 0), MMIOERR_INVALIDFILE);
    mmioClose(mmio, 0);
}

TEST_F(MmioTest, BadHandlesAndOpensAreRefused) {
    // A non-null value that no open returned; the calls must recognise it as unknown without using
    // it as a pointer.
    const auto bogus = reinterpret_cast<HMMIO>(std::uintptr_t{0x1000});
    char buffer[4];
    MMCKINFO chunk{};
    EXPECT_EQ(mmioRead(bogus, buffer, 4), -1);
    EXPECT_EQ(mmioSeek(bogus, 0, SEEK_SET), -1);
    EXPECT_EQ(mmioDescend(bogus, &chunk, nullptr, 0), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mmioAscend(bogus, &chunk, 0), MMSYSERR_INVALHANDLE);
    EXPECT_EQ(mmioClose(nullptr, 0), MMSYSERR_INVALHANDLE);

    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    // A length without a memory block is not enough to open.
    info.cchBuffer = 10;
    EXPECT_EQ(mmioOpen(nullptr, &info, MMIO_READ), nullptr);  // no block
    EXPECT_NE(info.wErrorRet, 0u);
    Bytes file = SampleFile();
    // The block is now valid, so the next two refusals are due to the flags.
    info.pchBuffer = reinterpret_cast<HPSTR>(file.data());
    info.cchBuffer = static_cast<LONG>(file.size());
    EXPECT_EQ(mmioOpen(nullptr, &info, MMIO_READWRITE), nullptr);  // read-only
    EXPECT_EQ(mmioOpen(nullptr, &info, MMIO_CREATE), nullptr);
    // With the flags back to plain reading, the procedure pointer is the one thing left to refuse.
    info.pIOProc = [](LPSTR, UINT, LPARAM, LPARAM) -> LRESULT { return 0; };
    EXPECT_EQ(mmioOpen(nullptr, &info, MMIO_READ), nullptr);  // no custom procedures
    EXPECT_EQ(mmioOpen(nullptr, nullptr, MMIO_READ), nullptr);

    // OpenMemory fills a record of its own, so the procedure set above has no effect here.
    HMMIO mmio = OpenMemory(file);
    ASSERT_NE(mmio, nullptr);
    // With a good handle and no chunk record the error is about the parameter, not the handle.
    EXPECT_EQ(mmioDescend(mmio, nullptr, nullptr, 0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(mmioAscend(mmio, nullptr, 0), MMSYSERR_INVALPARAM);
    mmioClose(mmio, 0);
}

// Parse gets the record and the number of bytes available, and must refuse a record that needs
// more than that.
TEST(WaveFormatBounds, ExtraBytesMustLieInsideTheRecord) {
    const auto probe = soundtest::ProbeAdpcmFormat();
    sound::WaveFormatInfo info;
    EXPECT_EQ(sound::WaveFormatInfo::Parse(&probe, sizeof(probe), info), MMSYSERR_NOERROR);
    EXPECT_EQ(info.samplesPerBlock, 76u);
    // Fatal, because index 5 is read next.
    ASSERT_EQ(info.coefs.size(), 7u);
    EXPECT_EQ(info.coefs[5].coef1, 460);
    EXPECT_EQ(info.coefs[5].coef2, -208);
    // One byte less cuts into the extra data that the record declares.
    EXPECT_EQ(sound::WaveFormatInfo::Parse(&probe, sizeof(probe) - 1, info), static_cast<MMRESULT>(WAVERR_BADFORMAT));
    // cbSize occupies bytes 16 and 17, so 17 bytes hold just half of it.
    EXPECT_EQ(sound::WaveFormatInfo::Parse(&probe, 17, info), static_cast<MMRESULT>(WAVERR_BADFORMAT));
    const auto pcm = soundtest::PcmFormat(1, 22050, 16);
    EXPECT_EQ(sound::WaveFormatInfo::Parse(&pcm, 16, info), MMSYSERR_NOERROR);  // PCM needs no cbSize
    EXPECT_EQ(sound::WaveFormatInfo::Parse(&pcm, 15, info), static_cast<MMRESULT>(WAVERR_BADFORMAT));
    EXPECT_EQ(sound::WaveFormatInfo::Parse(nullptr, 50, info), MMSYSERR_INVALPARAM);
}

}  // namespace
