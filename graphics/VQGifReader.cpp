/*
 * Turns the first image of a GIF byte source into an 8-bit picture section. ReadGifFile and
 * ReadGifStream choose a memory or a streaming source and hand its ownership to DecodeGif, which
 * checks the header, passes over extensions and colour tables, creates the section and calls
 * VQGifDecodeImageData. There GifCodeReader cuts the sub-blocks into codes, the GifTables arrays
 * expand a code into pixels in reverse order, and GifRowWriter turns them round into rows. The
 * stages share one source position, so a block has to be consumed in full before the next one is
 * looked for.
 */
#include "graphics/VQGifReader.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "foundation/VQCErrors.h"
#include "graphics/VQPictureSection.h"

namespace {

// Equal to 1 << kMaxCodeWidth, so a code of the greatest width cannot index outside the tables;
// change both together.
constexpr int kMaxCodes = 4096;
constexpr int kMaxCodeWidth = 12;

std::uint16_t LittleWord(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

// LZW codes, least significant bit first, gathered from the data sub-blocks.
class GifCodeReader {
public:
    explicit GifCodeReader(VQCByteSource& source) : m_Source(source) {}

    // Applies from the next code on. Bits already gathered stay, so the width may change in the
    // middle of a byte; width 9 gives the mask 0x1FF.
    void SetWidth(int width) {
        m_Width = width;
        m_Mask = (1u << width) - 1;
    }
    int Width() const { return m_Width; }

    // The next code, or a negative value when the data ran out. A sub-block of length 0
    // ends the data.
    int Next() {
        // New bytes go in above the bits still waiting. With widths up to 12, at most 11 bits wait
        // when a byte is added, so m_Bits never holds more than 19. At width 9 the bytes 0x34 0x01
        // give the code 0x134 and leave 7 bits for the next call.
        while (m_BitCount < m_Width) {
            if (m_Left == 0) {
                const int n = m_Source.GetByte();
                // The terminator's 0 becomes -1, so the decoder needs just one test, c < 0, for
                // the end of the data and for a failed read.
                if (n <= 0) return n < 0 ? n : -1;
                const std::int32_t got = m_Source.ReadCount(m_Block, n);
                // A cut-short sub-block delivers what it had, then zeros.
                if (got < n) std::memset(m_Block + std::max(got, 0), 0, static_cast<std::size_t>(n - std::max(got, 0)));
                m_Pos = 0;
                m_Left = n;
            }
            m_Bits |= static_cast<std::uint32_t>(m_Block[m_Pos++]) << m_BitCount;
            m_BitCount += 8;
            --m_Left;
        }
        const int code = static_cast<int>(m_Bits & m_Mask);
        m_Bits >>= m_Width;
        m_BitCount -= m_Width;
        return code;
    }

private:
    VQCByteSource& m_Source;
    std::uint8_t m_Block[256] = {};
    int m_Pos = 0;
    int m_Left = 0;
    std::uint32_t m_Bits = 0;
    int m_BitCount = 0;
    int m_Width = 0;
    std::uint32_t m_Mask = 0;
};

// Decoded pixels gathered a line at a time and copied to the rows; nothing is written past
// the last row.
class GifRowWriter {
public:
    GifRowWriter(std::uint8_t* line, std::uint8_t* rows, std::int32_t stride, std::int32_t width, std::int32_t height)
        : m_Line(line), m_Row(rows), m_Stride(stride), m_Width(width), m_RowsLeft(height) {}

    bool Full() const { return m_RowsLeft <= 0; }

    // Pops the stack (from sp down to stack) into the line.
    void Pop(const std::uint8_t* stack, const std::uint8_t*& sp) {
        // The stack holds a string last pixel first, so reading it downwards restores the order.
        // Each round takes no more than the line has room for: with width 10, 8 pixels filled and
        // 5 waiting, 2 complete the line and 3 begin the next.
        while (sp > stack && m_RowsLeft > 0) {
            const std::int32_t n = std::min<std::int32_t>(static_cast<std::int32_t>(sp - stack), m_Width - m_Fill);
            std::uint8_t* out = m_Line + m_Fill;
            for (std::int32_t i = 0; i < n; ++i) out[i] = *--sp;
            m_Fill += n;
            if (m_Fill == m_Width) FlushLine();
        }
        // Pixels left over when the rows ran out are dropped here, so the stack is empty for the
        // next code either way.
        sp = stack;
    }

    void Put(std::uint8_t pixel) {
        // After the final flush m_Row still points at the last row, so without this test a further
        // line would overwrite it.
        if (m_RowsLeft <= 0) return;
        m_Line[m_Fill++] = pixel;
        if (m_Fill == m_Width) FlushLine();
    }

    // A partly filled last line goes out as well.
    void Finish() {
        if (m_Fill > 0 && m_RowsLeft > 0) {
            std::memcpy(m_Row, m_Line, static_cast<std::size_t>(m_Fill));
            m_Fill = 0;
        }
    }

private:
    void FlushLine() {
        std::memcpy(m_Row, m_Line, static_cast<std::size_t>(m_Width));
        m_Fill = 0;
        if (--m_RowsLeft > 0) m_Row += m_Stride;
    }

    std::uint8_t* m_Line;
    std::uint8_t* m_Row;
    std::int32_t m_Stride;
    std::int32_t m_Width;
    std::int32_t m_RowsLeft;
    std::int32_t m_Fill = 0;
};

// The LZW dictionary and the expansion stack. An entry is its last pixel (suffix) and the code of
// the string before it (prefix). The extra stack byte leaves room for the repeated first pixel
// that goes on before a chain.
struct GifTables {
    std::uint8_t stack[kMaxCodes + 1];
    std::uint8_t suffix[kMaxCodes];
    std::uint16_t prefix[kMaxCodes];
};

// Sub-blocks up to the terminator are passed over.
std::int16_t SkipSubBlocks(VQCByteSource& source) {
    for (;;) {
        const int n = source.GetByte();
        if (n < 0) return kGifShortRead;
        if (n == 0) return kGifOk;
        source.Seek(n, 1);
    }
}

// Entered just after the 0x21 byte. The fixed counts include the size byte (1 + 12 for plain text,
// 1 + 11 for application), which leaves the source at the first sub-block length, where
// SkipSubBlocks has to start.
std::int16_t ReadExtension(VQCByteSource& source) {
    std::uint8_t buffer[16];
    const int label = source.GetByte();
    switch (label) {
    case 0x01:  // plain text
        if (source.ReadCount(buffer, 13) != 13) return kGifShortRead;
        return SkipSubBlocks(source);
    case 0xF9:  // graphic control: size, four data bytes, terminator
        // The terminator is among these six bytes, so SkipSubBlocks must not follow: it would take
        // the next block's first byte for a length.
        return source.ReadCount(buffer, 6) == 6 ? kGifOk : kGifShortRead;
    case 0xFF:  // application
        if (source.ReadCount(buffer, 12) != 12) return kGifShortRead;
        return SkipSubBlocks(source);
    default:  // comment and unknown labels
        if (label < 0) return kGifShortRead;
        return SkipSubBlocks(source);
    }
}

// Reads past a colour table of 2^(bits + 1) entries.
bool SkipColourTable(VQCByteSource& source, int bits) {
    std::uint8_t table[768];
    // Callers pass the whole flags byte and the mask keeps its low three bits. 0xF7 gives 7, hence
    // 3 * 256 = 768 bytes, the largest size and exactly the buffer's.
    const std::int32_t size = 3 * (1 << ((bits & 7) + 1));
    return source.ReadCount(table, size) == size;
}

}  // namespace

int VQGifDecodeImageData(VQCByteSource& source, std::uint8_t* rows, std::int32_t stride, std::int32_t width,
                         std::int32_t height) {
    const int size = source.GetByte();
    if (size < 0) return size;
    if (size < 2 || size > 9) return -20;
    if (!rows || width <= 0 || height <= 0 || stride < width) return 0;

    std::unique_ptr<GifTables> tables(new (std::nothrow) GifTables());
    std::unique_ptr<std::uint8_t[]> line(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(width) + 1]);
    if (!tables || !line) {
        OhNoItsAnError(kMsgLowMemory);
        return 0;
    }
    std::uint8_t* const stack = tables->stack;
    std::uint8_t* const suffix = tables->suffix;
    std::uint16_t* const prefix = tables->prefix;

    // The two codes after the literals are reserved. For size 2 the literals are 0 to 3, clear is
    // 4, end is 5 and the first entry made is 6, so codes start one bit wider than size.
    const int clear = 1 << size;
    const int end = clear + 1;
    const int firstFree = clear + 2;
    int nextFree = firstFree;
    int limit = 1 << (size + 1);
    int oldCode = 0;
    std::uint8_t firstChar = 0;
    for (int i = 0; i < clear; ++i) {
        suffix[i] = static_cast<std::uint8_t>(i);
        prefix[i] = 0;
    }

    GifCodeReader reader(source);
    reader.SetWidth(size + 1);
    GifRowWriter writer(line.get(), rows, stride, width, height);
    const std::uint8_t* sp = stack;

    for (;;) {
        int c = reader.Next();
        // This way out skips Finish, so the pixels of an incomplete line are not written; Finish
        // runs only after an end code.
        if (c < 0) return 0;  // the data ran out: the rows so far stay
        if (c == end) break;
        if (c == clear) {
            reader.SetWidth(size + 1);
            nextFree = firstFree;
            limit = 1 << (size + 1);
            // Repeated clears count as one. The code after them has no predecessor, so it makes no
            // entry and is written directly; anything but a literal is taken as 0, since the table
            // has just been emptied.
            do {
                c = reader.Next();
            } while (c == clear);
            if (c < 0) return 0;
            if (c == end) break;
            if (c >= nextFree) c = 0;
            oldCode = c;
            firstChar = static_cast<std::uint8_t>(c);
            writer.Put(firstChar);
        } else {
            int code = c;
            std::uint8_t* top = stack;
            // A code not yet in the table means the previous string plus its own first pixel. For
            // size 2, the codes 4, 1, 6 put out pixel 1, then find 6 equal to nextFree: firstChar
            // 1 is pushed, the old code 1 follows, and entry 6 becomes the string 1 1.
            if (code >= nextFree) {
                *top++ = firstChar;
                code = oldCode;
            }
            // Follows the prefixes down to a literal. Each prefix is lower than its own entry, so
            // the walk ends and cannot overrun the stack.
            while (code >= firstFree) {
                *top++ = suffix[code];
                code = prefix[code];
            }
            *top++ = static_cast<std::uint8_t>(code);
            // The new entry is the previous string plus the first pixel of this one, which is
            // known only after the walk above. Once all 4096 codes are used, entries stay as they
            // are until a clear.
            if (nextFree < limit) {
                firstChar = static_cast<std::uint8_t>(code);
                suffix[nextFree] = firstChar;
                prefix[nextFree] = static_cast<std::uint16_t>(oldCode);
                ++nextFree;
                // A code beyond the table stands for the entry just made, so that no
                // prefix ever points at an entry not yet defined.
                oldCode = std::min(c, nextFree - 1);
            }
            // The width grows as soon as the last code of the current width is assigned. For size
            // 2, making entry 7 brings nextFree to 8, so limit goes from 8 to 16 and the next code
            // is read with 4 bits.
            if (nextFree >= limit && reader.Width() < kMaxCodeWidth) {
                limit <<= 1;
                reader.SetWidth(reader.Width() + 1);
            }
            sp = top;
            writer.Pop(stack, sp);
        }
        if (writer.Full()) return 0;
    }
    writer.Finish();
    return 0;
}

VQCDib DecodeGif(std::unique_ptr<VQCByteSource> source, std::int16_t* statusOut) {
    std::int16_t local = 0;
    std::int16_t& status = statusOut ? *statusOut : local;
    status = kGifOk;
    if (!source) return VQCDib();
    VQCByteSource& src = *source;
    src.Seek(0, 0);

    std::uint8_t header[13];
    if (src.ReadCount(header, 13) < 13) {
        status = kGifShortRead;
        return VQCDib();
    }
    if (std::memcmp(header, "GIF", 3) != 0) {
        status = kGifNotGif;
        return VQCDib();
    }
    if ((header[10] & 0x80) && !SkipColourTable(src, header[10])) {
        status = kGifShortRead;
        return VQCDib();
    }

    for (;;) {
        const int block = src.GetByte();
        // A 0 byte or a failed read ends the search with a null picture while status stays kGifOk,
        // so callers have to test the picture as well as the status. Other unknown bytes are
        // stepped over.
        if (block < 1) return VQCDib();
        if (block == 0x21) {
            status = ReadExtension(src);
            if (status != kGifOk) return VQCDib();
        } else if (block == 0x2C) {
            std::uint8_t descriptor[9];
            if (src.ReadCount(descriptor, 9) != 9) {
                status = kGifShortRead;
                return VQCDib();
            }
            const int width = LittleWord(descriptor + 4);
            const int height = LittleWord(descriptor + 6);
            if ((descriptor[8] & 0x80) && !SkipColourTable(src, descriptor[8])) {
                status = kGifShortRead;
                return VQCDib();
            }
            // The size is checked before it is narrowed to 16 bits below. The height is negated to
            // ask for a top-down section, matching the order in which the decoder writes rows.
            if (!VQPictureSizeAllowed(width, height)) return VQCDib();
            std::uint8_t* bits = nullptr;
            VQCDib dib = VQCreatePictureSection(static_cast<std::int16_t>(width),
                                                static_cast<std::int16_t>(-height), &bits);
            if (dib.IsNull()) return VQCDib();
            const std::int32_t stride = (width + 3) & ~3;
            // Only a negative result discards the section; data that ends early returns 0 and the
            // partial picture is kept.
            if (VQGifDecodeImageData(src, bits, stride, width, height) < 0) {
                VQDeletePictureSection(dib);
                return VQCDib();
            }
            return dib;
        }
    }
}

VQCDib ReadGifFile(win::HFILE file, const char* name, std::int16_t* statusOut, std::int16_t mode) {
    if (mode == 0) {
        auto memory = std::make_unique<VQCMemoryByteSource>();
        if (memory->LoadFromFile(file, 0)) return DecodeGif(std::move(memory), statusOut);
    }
    auto stream = std::make_unique<VQCFileByteSource>();
    if (!stream->Open(name)) {
        if (statusOut) *statusOut = kGifShortRead;
        return VQCDib();
    }
    return DecodeGif(std::move(stream), statusOut);
}

VQCDib ReadGifStream(VQCMungeStream* stream, std::int16_t mode) {
    if (!stream) return VQCDib();
    std::int16_t status = 0;
    if (mode == 0) {
        auto memory = std::make_unique<VQCMemoryByteSource>();
        // DecodeGif seeks to the start before reading, so the fallback below does not depend on
        // where a failed load left the stream. The status is not passed on to the caller.
        if (memory->LoadFromStream(stream)) return DecodeGif(std::move(memory), &status);
    }
    auto source = std::make_unique<VQCStreamByteSource>();
    source->SetStream(stream);
    return DecodeGif(std::move(source), &status);
}
