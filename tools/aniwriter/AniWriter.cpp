/*
 * Builds animation files in memory, with every number written low byte first. Build writes the
 * file header and the sound format, then lead-in blocks and frames as chunks that share one header
 * layout, sound before image. A frame's pixels pass through EncodeImage, which widens each row and
 * hands it to EncodeRun. FlatAnimation fills a complete AniFile, using PcmFormat for its format
 * bytes, and leaves the call to Build to its caller.
 */
#include "tools/aniwriter/AniWriter.h"

namespace aniwriter {
namespace {

void U16(std::vector<std::uint8_t>& out, std::uint32_t v) {
    out.push_back(static_cast<std::uint8_t>(v & 0xFF));
    out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

void U32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    U16(out, v & 0xFFFF);
    U16(out, v >> 16);
}

void Append(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// Writes 28 bytes, the last six of them zero. Lead-in blocks pass a null frame, which gives four
// zero edges.
void ChunkHeader(std::vector<std::uint8_t>& out, std::uint16_t type, std::uint32_t soundBytes, const Frame* frame,
                 std::uint32_t unpacked, std::uint32_t stored) {
    U16(out, type);
    U32(out, soundBytes);
    const std::int16_t edges[4] = {frame ? frame->left : std::int16_t{0}, frame ? frame->top : std::int16_t{0},
                                   frame ? frame->right : std::int16_t{0}, frame ? frame->bottom : std::int16_t{0}};
    for (std::int16_t e : edges) U16(out, static_cast<std::uint16_t>(e));
    U32(out, unpacked);
    U32(out, stored);
    out.insert(out.end(), 6, 0);
}

}  // namespace

// Both kinds of count stop at 127, since bit 7 tells literals from runs. The bytes 7 7 7 7 7 1 2
// become 05 07 82 01 02.
std::vector<std::uint8_t> EncodeRun(const std::uint8_t* bytes, std::size_t count) {
    std::vector<std::uint8_t> out;
    std::size_t i = 0;
    while (i < count) {
        std::size_t run = 1;
        while (i + run < count && run < 127 && bytes[i + run] == bytes[i]) ++run;
        if (run >= 3) {
            out.push_back(static_cast<std::uint8_t>(run));
            out.push_back(bytes[i]);
            i += run;
            continue;
        }
        // Literals up to the next run of three.
        std::size_t n = 0;
        while (i + n < count && n < 127) {
            const std::size_t k = i + n;
            // This cannot break at n = 0, because a run of three starting at i was already taken
            // above. So n is at least 1 and the outer loop moves on.
            if (k + 2 < count && bytes[k] == bytes[k + 1] && bytes[k] == bytes[k + 2]) break;
            ++n;
        }
        out.push_back(static_cast<std::uint8_t>(0x80 | n));
        out.insert(out.end(), bytes + i, bytes + i + n);
        i += n;
    }
    return out;
}

std::vector<std::uint8_t> EncodeImage(const std::uint8_t* pixels, int width, int height) {
    std::vector<std::uint8_t> out;
    if (width <= 0 || height <= 0) return out;
    const int even = (width + 1) & ~1;
    std::vector<std::uint8_t> row(static_cast<std::size_t>(even));
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* src = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        // Only an odd width needs the repeat: width 3 gives an even width of 4, and the fourth
        // byte copies the third.
        for (int x = 0; x < even; ++x) row[static_cast<std::size_t>(x)] = src[x < width ? x : width - 1];
        Append(out, EncodeRun(row.data(), row.size()));
    }
    return out;
}

std::vector<std::uint8_t> PcmFormat(int channels, std::uint32_t rate, int bits) {
    std::vector<std::uint8_t> out;
    // Bytes per sample across the channels: 2 channels of 16 bits give 4, so a rate of 22050 gives
    // 88200 bytes a second.
    const std::uint32_t align = static_cast<std::uint32_t>(channels * bits / 8);
    U16(out, 1);
    U16(out, static_cast<std::uint32_t>(channels));
    U32(out, rate);
    U32(out, rate * align);
    U16(out, align);
    U16(out, static_cast<std::uint32_t>(bits));
    U16(out, 0);
    return out;
}

std::vector<std::uint8_t> AniFile::Build() const {
    std::vector<std::uint8_t> out;
    U16(out, version);
    // An override changes only the number written; the frames that follow are still written in
    // full.
    U32(out, frameCountOverride.value_or(static_cast<std::uint32_t>(frames.size())));
    U16(out, a);
    U16(out, b);
    U32(out, formatSizeOverride.value_or(static_cast<std::uint32_t>(format.size())));
    Append(out, format);
    for (const auto& block : leadIn) {
        ChunkHeader(out, 1, static_cast<std::uint32_t>(block.size()), nullptr, 0, 0);
        Append(out, block);
    }
    for (const Frame& f : frames) {
        const int w = f.right - f.left;
        const int h = f.bottom - f.top;
        std::vector<std::uint8_t> coded;
        // Stored bytes take precedence over pixels and go out as they are, without being coded.
        if (f.storedBytes) coded = *f.storedBytes;
        else if (!f.pixels.empty()) coded = EncodeImage(f.pixels.data(), w, h);
        // The size counts the widened rows, so a 5 x 3 image gives 6 * 3 = 18. A negative height
        // counts as 0.
        const std::uint32_t unpacked =
            f.unpackedSize.value_or(f.pixels.empty() && !f.storedBytes
                                        ? 0u
                                        : static_cast<std::uint32_t>(((w + 1) & ~1) * (h > 0 ? h : 0)));
        const std::uint32_t stored = f.storedSize.value_or(static_cast<std::uint32_t>(coded.size()));
        ChunkHeader(out, f.type.value_or(1), static_cast<std::uint32_t>(f.sound.size()), &f, unpacked, stored);
        Append(out, f.sound);
        // An unpacked size of 0 leaves the image bytes out, even when the header's stored size
        // counts them.
        if (unpacked != 0) Append(out, coded);
    }
    return out;
}

AniFile FlatAnimation(int frames, int left, int top, int width, int height) {
    // At one byte a sample, 11025 Hz gives 1102.5 bytes in 100 ms, rounded up here.
    constexpr std::size_t kBlock = 1103;  // 100 ms
    AniFile ani;
    ani.format = PcmFormat(1, 11025, 8);
    // The product 1 x 2 has to match the two lead-in blocks assigned below, as Build does not
    // compare them. Their 0x80 bytes are silence in unsigned 8-bit sound.
    ani.a = 1;
    ani.b = 2;
    ani.leadIn.assign(2, std::vector<std::uint8_t>(kBlock, 0x80));
    for (int i = 0; i < frames; ++i) {
        Frame f;
        f.left = static_cast<std::int16_t>(left);
        f.top = static_cast<std::int16_t>(top);
        f.right = static_cast<std::int16_t>(left + width);
        f.bottom = static_cast<std::int16_t>(top + height);
        // The index fits a byte up to frame 10, which gets 240; frame 11 would get 260, which
        // wraps to 4.
        f.pixels.assign(static_cast<std::size_t>(width * height), static_cast<std::uint8_t>(40 + 20 * i));
        f.sound.assign(kBlock, static_cast<std::uint8_t>(0x80 + i));
        ani.frames.push_back(f);
    }
    return ani;
}

}  // namespace aniwriter
