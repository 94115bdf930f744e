/*
 * Builds RIFF WAVE images in memory byte by byte, and reads samples back through the mmio calls.
 * PcmWave makes the samples, PcmFormatBytes works out the derived format fields, and RiffImage
 * wraps both as chunks. The remaining functions run sox through the shell and load files from the
 * host.
 */
#include "support/WaveImages.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/sound/Mmio.h"

namespace qz32test {
namespace {

void Put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
    // Low byte first, as RIFF requires: 0x1234 becomes 34 12.
    v.push_back(static_cast<std::uint8_t>(x & 0xFF));
    v.push_back(static_cast<std::uint8_t>((x >> 8) & 0xFF));
}
void Put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

}  // namespace

std::vector<std::uint8_t> RiffImage(const std::string& form, const std::vector<Chunk>& chunks) {
    std::vector<std::uint8_t> body(form.begin(), form.end());
    for (const Chunk& c : chunks) {
        body.insert(body.end(), c.id.begin(), c.id.end());
        // An override changes only the size written in the header; the data bytes stay the same,
        // so a test can make a chunk that claims the wrong length.
        Put32(body, c.sizeOverride.value_or(static_cast<std::uint32_t>(c.data.size())));
        body.insert(body.end(), c.data.begin(), c.data.end());
        // RIFF chunks start on even offsets. The pad byte is left out of the chunk's own size but
        // counts in the outer one: 3 data bytes take 4 + 4 + 3 + 1 = 12 bytes.
        if (c.data.size() & 1) body.push_back(0);
    }
    std::vector<std::uint8_t> out{'R', 'I', 'F', 'F'};
    // The outer size covers the form and the chunks, not the 8 bytes of "RIFF" and the size
    // itself.
    Put32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

std::vector<std::uint8_t> FormatBytes(std::uint16_t tag, int channels, std::uint32_t rate, std::uint32_t avg,
                                      std::uint16_t align, std::uint16_t bits, std::uint16_t cbSize) {
    // The fields add up to 18 bytes, including the trailing cbSize, which is written for PCM as
    // well.
    std::vector<std::uint8_t> f;
    Put16(f, tag);
    Put16(f, static_cast<std::uint32_t>(channels));
    Put32(f, rate);
    Put32(f, avg);
    Put16(f, align);
    Put16(f, bits);
    Put16(f, cbSize);
    return f;
}

std::vector<std::uint8_t> PcmFormatBytes(int channels, std::uint32_t rate, int bits) {
    // Bytes per frame: 2 channels of 16 bits give 4, so a rate of 22050 gives 88200 bytes per
    // second.
    const auto align = static_cast<std::uint16_t>(channels * bits / 8);
    return FormatBytes(1, channels, rate, rate * align, align, static_cast<std::uint16_t>(bits));
}

std::vector<std::uint8_t> PcmWave(int channels, std::uint32_t rate, int bits, std::uint32_t frames, int first) {
    std::vector<std::uint8_t> data;
    for (std::uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            // The remainder keeps 8-bit samples between 16 and 215, so they never overflow a byte.
            // In 16-bit stereo from 100, the first frame is 100, 101 and the next 101, 102.
            if (bits == 8) data.push_back(static_cast<std::uint8_t>(0x10 + (i + static_cast<std::uint32_t>(c)) % 200));
            else Put16(data, static_cast<std::uint16_t>(first + static_cast<int>(i % 20000) + c));
        }
    return RiffImage("WAVE", {{"fmt ", PcmFormatBytes(channels, rate, bits), {}}, {"data", data, {}}});
}

bool HaveSox() { return std::system("command -v sox >/dev/null 2>&1") == 0; }

bool Sox(const std::string& arguments) {
    // The shell splits the arguments, so a path with spaces needs its own quotes.
    const std::string command = "sox " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

std::vector<std::uint8_t> ReadHostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::int16_t> Samples16(const std::vector<std::uint8_t>& image) {
    // MMIOINFO takes a writable buffer, so the image is copied; the copy must live until
    // mmioClose.
    std::vector<std::uint8_t> copy = image;
    win::MMIOINFO info{};
    info.fccIOProc = win::FOURCC_MEM;
    info.pchBuffer = reinterpret_cast<char*>(copy.data());
    info.cchBuffer = static_cast<win::LONG>(copy.size());
    std::vector<std::int16_t> out;
    win::HMMIO m = win::mmioOpen(nullptr, &info, win::MMIO_READ);
    if (m == nullptr) return out;
    win::MMCKINFO riff{};
    riff.fccType = win::mmioFOURCC('W', 'A', 'V', 'E');
    win::MMCKINFO data{};
    data.ckid = win::mmioFOURCC('d', 'a', 't', 'a');
    // The data chunk is searched for inside the WAVE form, so the form must be entered first. If
    // either step fails, the result is empty.
    if (win::mmioDescend(m, &riff, nullptr, win::MMIO_FINDRIFF) == 0 &&
        win::mmioDescend(m, &data, &riff, win::MMIO_FINDCHUNK) == 0) {
        // Two bytes make a sample, so an odd last byte is dropped.
        out.resize(data.cksize / 2);
        win::mmioRead(m, reinterpret_cast<char*>(out.data()), static_cast<win::LONG>(out.size() * 2));
    }
    win::mmioClose(m, 0);
    return out;
}

}  // namespace qz32test
