// Frame RLE and RLE8 decoding, row copies and the dissolve step on plain buffers.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "graphics/VQPixelRoutines.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Feeds short hand-written byte streams to the pixel routines and compares whole output buffers,
// which are prefilled so that an untouched byte can be told from a written one. No window, palette
// or fixture is involved. The malformed cases use buffers of exact size, the transparent row copy
// is checked against a simple bytewise model, and the dissolve tests follow the register state
// from call to call.
Bytes B(std::initializer_list<int> v) {
    Bytes out;
    for (int x : v) out.push_back(static_cast<std::uint8_t>(x));
    return out;
}

std::string S(const Bytes& b) { return std::string(b.begin(), b.end()); }

// A code byte with the high bit set is followed by as many literal bytes as its low seven bits
// say; otherwise it repeats the next byte. So 0x83 copies a, b, c, and 0x04 writes x four times:
// seven bytes in all.
const Bytes kAbcX = B({0x83, 'a', 'b', 'c', 0x04, 'x'});

TEST(FrameRle, LiteralAndRepeatFillTheOutput) {
    Bytes out(7, '-');
    EXPECT_EQ(RleDecode(kAbcX.data(), static_cast<std::int32_t>(kAbcX.size()), 7, out.data()), 1);
    EXPECT_EQ(S(out), "abcxxxx");
}

// Key pixels use up their output positions without being written, whether they come from a repeat
// (the four x) or from literals (each k).
TEST(FrameRle, TransparentKeyKeepsTheDestination) {
    Bytes out(7, '-');
    EXPECT_EQ(RleDecodeTransparent(kAbcX.data(), static_cast<std::int32_t>(kAbcX.size()), 7, out.data(), 'x'), 1);
    EXPECT_EQ(S(out), "abc----");
    const Bytes lit = B({0x84, 'a', 'k', 'b', 'k'});
    Bytes out2(4, '-');
    RleDecodeTransparent(lit.data(), 5, 4, out2.data(), 'k');
    EXPECT_EQ(S(out2), "a-b-");
}

TEST(FrameRle, RowsCarryRepeatsOverThePadBytes) {
    // Counts are in pixels, not bytes. Twelve pixels make two rows of 6, and the two pad bytes
    // after each row bring the output to 16.
    const Bytes codes = B({12, 'x'});
    Bytes out(16, '-');
    EXPECT_EQ(RleDecodeRows(codes.data(), 2, 16, out.data(), 6), 1);
    EXPECT_EQ(S(out), std::string(16, 'x'));
    // Literals skip the pads; a repeat that crosses a row end writes the pads with its value.
    const Bytes mixed = B({0x85, 'a', 'b', 'c', 'd', 'e', 4, 'y'});
    Bytes out2(14, '-');
    // In the width 5 cases two pad bytes follow a row, so row 1 starts at byte 7. The codes end
    // after byte 10 of 14, and running out of input before the output is full returns 0.
    EXPECT_EQ(RleDecodeRows(mixed.data(), static_cast<std::int32_t>(mixed.size()), 14, out2.data(), 5), 0);
    EXPECT_EQ(S(out2), "abcde--yyyy---");
    // The repeat has two pixels left in row 0 (bytes 3 and 4), writes pads 5 and 6 as well, then
    // puts its last two pixels at bytes 7 and 8.
    const Bytes cross = B({0x83, 'a', 'b', 'c', 4, 'y'});
    Bytes out3(14, '-');
    RleDecodeRows(cross.data(), static_cast<std::int32_t>(cross.size()), 14, out3.data(), 5);
    EXPECT_EQ(S(out3), "abcyyyyyy-----");
}

TEST(FrameRle, TransparentRowsLandWhereSkippingPutsThem) {
    // 3 + 6 + 2 = 11 pixels: two full rows of 5 and one pixel more. With two pads after each full
    // row that is exactly 15 bytes, hence the result 1. The key repeat leaves the pads it crosses
    // untouched, unlike an opaque one.
    const Bytes codes = B({0x83, 'a', 'k', 'c', 6, 'k', 0x82, 'd', 'e'});
    Bytes out(15, '-');
    EXPECT_EQ(RleDecodeRowsTransparent(codes.data(), static_cast<std::int32_t>(codes.size()), 15, out.data(), 5, 'k'), 1);
    // Pixels 3-8 are key (two of them before the first pads); pixel 9 ends row 1, pixel 10
    // starts row 2 after its pads.
    EXPECT_EQ(S(out), "a-c--------d--e");
}

// One damaged or short stream for all three decoders. The expected output applies to RleDecode
// alone.
struct BadFrame {
    const char* name;
    Bytes codes;
    std::int32_t outLength;
    std::string expect;  // the output afterwards ('-' untouched)
};

class FrameRleMalformed : public ::testing::TestWithParam<BadFrame> {};

TEST_P(FrameRleMalformed, StopsInsideTheBuffersAndReportsIt) {
    const BadFrame& c = GetParam();
    // The buffer is exactly outLength: ASan catches any write past it.
    std::vector<std::uint8_t> out(static_cast<std::size_t>(c.outLength), '-');
    const std::vector<std::uint8_t> source(c.codes);  // exact size as well
    EXPECT_EQ(RleDecode(source.data(), static_cast<std::int32_t>(source.size()), c.outLength, out.data()), 0);
    EXPECT_EQ(S(out), c.expect);
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(c.outLength), '-');
    // With rows of 3 the pads take up output as well, so the bytes differ from c.expect and only
    // the result is checked.
    EXPECT_EQ(RleDecodeRows(source.data(), static_cast<std::int32_t>(source.size()), c.outLength, rows.data(), 3), 0);
    std::vector<std::uint8_t> keyed(static_cast<std::size_t>(c.outLength), '-');
    // No case contains q, so the key hides nothing and the codes themselves must cause the
    // failure.
    EXPECT_EQ(RleDecodeRowsTransparent(source.data(), static_cast<std::int32_t>(source.size()), c.outLength,
                                       keyed.data(), 3, 'q'),
              0);
}

// A zero count stops decoding, so the valid code after it is not used. Runs that are too long are
// cut at the buffer: 100 r into 5 bytes fills all five and still returns 0, so a full buffer alone
// does not mean success. Codes that lack data keep what was decoded before the input ended.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameRleMalformed,
    ::testing::Values(BadFrame{"ZeroRepeat", B({0x81, 'a', 0, 'z', 3, 'b'}), 6, "a-----"},
                      BadFrame{"ZeroLiteral", B({2, 'a', 0x80, 3, 'b'}), 6, "aa----"},
                      BadFrame{"RepeatPastTheEnd", B({100, 'r'}), 5, "rrrrr"},
                      BadFrame{"LiteralPastTheEnd", B({0x86, '1', '2', '3', '4', '5', '6'}), 4, "1234"},
                      BadFrame{"LiteralShortOfData", B({0x85, 'a', 'b'}), 6, "ab----"},
                      BadFrame{"RepeatWithoutValue", B({0x81, 'a', 5}), 4, "a---"},
                      BadFrame{"SourceEndsEarly", B({2, 'a'}), 6, "aa----"}),
    [](const ::testing::TestParamInfo<BadFrame>& i) { return std::string(i.param.name); });

// A row of width 0 has no place for a pixel, so the decoder has to give up before its first write.
TEST(FrameRle, ZeroRowWidthDecodesNothing) {
    Bytes out(4, '-');
    EXPECT_EQ(RleDecodeRows(kAbcX.data(), 6, 4, out.data(), 0), 0);
    EXPECT_EQ(S(out), "----");
}

// The height is positive in these tests; the orientation of the output is passed to Rle8Expand
// separately.
win::BITMAPINFOHEADER Header(int width, int height) {
    win::BITMAPINFOHEADER h;
    h.biSize = 40;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = 8;
    h.biCompression = win::BI_RLE8;
    return h;
}

TEST(Rle8, RowsFromTheBottomInEitherOrientation) {
    // Three 5s, end of line, two 7s, end of bitmap. RLE8 starts with the bottom row, which is
    // first in bottom-up memory and last in top-down memory.
    const Bytes codes = B({3, 5, 0, 0, 2, 7, 0, 1});
    const auto h = Header(4, 2);
    Bytes up(8, 0);
    EXPECT_EQ(Rle8Expand(&h, up.data(), codes.data(), 8, 0, static_cast<std::int32_t>(codes.size())), 1);
    EXPECT_EQ(up, B({5, 5, 5, 0, 7, 7, 0, 0}));
    Bytes down(8, 0);
    EXPECT_EQ(Rle8Expand(&h, down.data(), codes.data(), 8, 1, static_cast<std::int32_t>(codes.size())), 1);
    EXPECT_EQ(down, B({7, 7, 0, 0, 5, 5, 5, 0}));
}

TEST(Rle8, DeltaAndAbsoluteRunsWithPadding) {
    // 6 wide (stride 8), 3 rows: absolute run of 3 (odd, padded), delta (2, 1), run of 2.
    const Bytes codes = B({0, 3, 1, 2, 3, 0, 0, 2, 2, 1, 2, 9, 0, 1});
    const auto h = Header(6, 3);
    Bytes out(24, 0);
    EXPECT_EQ(Rle8Expand(&h, out.data(), codes.data(), 24, 0, static_cast<std::int32_t>(codes.size())), 1);
    const Bytes want = B({1, 2, 3, 0, 0, 0, 0, 0,  //
                          0, 0, 0, 0, 0, 9, 0, 0,  // x = 3 + 2 on row 1; x = 6 is outside
                          0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(out, want);
}

// Holds no expected picture: the test looks only at the bytes that must not change.
struct BadRle8 {
    const char* name;
    Bytes codes;
};

class Rle8Malformed : public ::testing::TestWithParam<BadRle8> {};

// The result of Rle8Expand is not checked here; what counts is that writes stay inside the picture
// and reads inside the source copy. Both orientations run because a row number maps to memory
// differently in each.
TEST_P(Rle8Malformed, DropsWritesOutsideThePicture) {
    const auto h = Header(5, 3);  // stride 8, 24 bytes
    for (std::int16_t topDown : {0, 1}) {
        // 0xEE occurs in none of the streams, so any pad byte that was written shows up.
        std::vector<std::uint8_t> out(24, 0xEE);
        const std::vector<std::uint8_t> src(GetParam().codes);
        Rle8Expand(&h, out.data(), src.data(), 24, topDown, static_cast<std::int32_t>(src.size()));
        // Pad columns 5-7 are outside the picture and keep their bytes.
        for (int row = 0; row < 3; ++row)
            for (int x = 5; x < 8; ++x) EXPECT_EQ(out[static_cast<std::size_t>(row * 8 + x)], 0xEE) << row << "," << x;
    }
}

// The cases leave the 5 by 3 picture in different ways. DeltaPastTop jumps to row 200 and then
// draws nine pixels, ManyRows draws on row 5 after five line ends, AbsolutePastRow announces 200
// bytes but brings three, and TruncatedDelta ends before its second offset.
INSTANTIATE_TEST_SUITE_P(
    Cases, Rle8Malformed,
    ::testing::Values(BadRle8{"RunPastRowEnd", B({255, 4, 0, 1})},
                      BadRle8{"DeltaPastTop", B({0, 2, 1, 200, 9, 9, 0, 1})},
                      BadRle8{"DeltaPastRight", B({0, 2, 250, 0, 3, 3, 0, 0, 3, 3})},
                      BadRle8{"AbsolutePastRow", B({0, 200, 1, 2, 3})},
                      BadRle8{"TruncatedDelta", B({0, 2, 1})},
                      BadRle8{"ManyRows", B({0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 6, 0, 1})}),
    [](const ::testing::TestParamInfo<BadRle8>& i) { return std::string(i.param.name); });

// Rows are placed from the bottom of what fits, not of the ten rows in the header: the 1s go to
// the last of the two rows, the 2s above them, and the 3s are dropped. The result is still 1.
TEST(Rle8, OutputSmallerThanThePictureBoundsTheRows) {
    const auto h = Header(4, 10);
    const Bytes codes = B({4, 1, 0, 0, 4, 2, 0, 0, 4, 3, 0, 1});
    std::vector<std::uint8_t> out(8, 0);  // only 2 rows of room
    EXPECT_EQ(Rle8Expand(&h, out.data(), codes.data(), 8, 1, static_cast<std::int32_t>(codes.size())), 1);
    EXPECT_EQ(out, B({2, 2, 2, 2, 1, 1, 1, 1}));
}

TEST(RowCopies, FlipPutsTheFirstRowLast) {
    // Rows of three pixels with a stride of 4. The 9s are padding and must not reach the
    // destination, whose own pad bytes stay 0.
    const Bytes src = B({1, 2, 3, 9, 4, 5, 6, 9});
    Bytes dst(8, 0);
    CopyRows(dst.data(), 4, src.data(), 4, 3, 2, 1);
    EXPECT_EQ(dst, B({4, 5, 6, 0, 1, 2, 3, 0}));
    Bytes same(8, 0);
    CopyRows(same.data(), 4, src.data(), 4, 3, 2, 0);
    EXPECT_EQ(same, B({1, 2, 3, 0, 4, 5, 6, 0}));
}

TEST(RowCopies, TransparentKeyInWordsAndTail) {
    // 11 bytes: two groups of four and a tail of three, key scattered through all of them.
    const Bytes src = B({1, 7, 2, 3, 4, 5, 6, 8, 7, 7, 9});
    Bytes dst(11, 0);
    CopyRowsTransparent(dst.data(), 11, src.data(), 11, 11, 1, 0, 7);
    EXPECT_EQ(dst, B({1, 0, 2, 3, 4, 5, 6, 8, 0, 0, 9}));
    // A width of 0 must leave the destination alone.
    Bytes none(11, 0);
    CopyRowsTransparent(none.data(), 11, src.data(), 11, 0, 1, 0, 7);
    EXPECT_EQ(none, Bytes(11, 0));
}

// Widths up to a few words, around 64-byte blocks and a whole screen row; rows padded to
// DIB strides, with and without the flip; the key at both ends of every row.
TEST(RowCopies, TransparentMatchesABytewiseCopyForEveryWidthAndKey) {
    // The fixed seed gives the same bytes on every run, so a failure can be repeated. The top byte
    // is used because the low bits of such a generator repeat after short periods.
    std::uint32_t seed = 99;
    auto next = [&] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<std::uint8_t>(seed >> 24);
    };
    std::vector<int> widths;
    for (int width = 1; width <= 40; ++width) widths.push_back(width);
    for (int width : {63, 64, 65, 127, 128, 129, 191, 640}) widths.push_back(width);
    constexpr int kRows = 3;
    for (int width : widths) {
        // The keys cover both extremes and the two sides of the sign bit, 127 and 128.
        for (int key : {0, 1, 127, 128, 200, 255}) {
            for (std::int16_t flip : {0, 1}) {
                const int stride = (width + 3) & ~3;
                // Few distinct values, so that keys, near-keys (one bit off) and runs all occur.
                Bytes src(static_cast<std::size_t>(stride) * kRows), dst(src.size()), want;
                for (auto& b : src) {
                    const int pick = next() % 4;
                    // Near-keys differ from the key in the lowest or the highest bit only, which
                    // would expose a test on whole words that mistakes a neighbour for the key.
                    b = static_cast<std::uint8_t>(pick == 0 ? key : pick == 1 ? key ^ 1 : pick == 2 ? key ^ 0x80 : next());
                }
                for (int r = 0; r < kRows; ++r) {
                    src[static_cast<std::size_t>(r * stride)] = static_cast<std::uint8_t>(key);
                    src[static_cast<std::size_t>(r * stride + width - 1)] = static_cast<std::uint8_t>(key);
                }
                for (auto& b : dst) b = next();
                // The model starts from the destination's random bytes, pads included, so a stray
                // write to a key pixel or a pad also fails the comparison.
                want = dst;
                for (int r = 0; r < kRows; ++r) {
                    // With the flip, source row 0 lands on row 2, and row 1 stays in place.
                    const int to = flip ? kRows - 1 - r : r;
                    for (int x = 0; x < width; ++x) {
                        const std::uint8_t v = src[static_cast<std::size_t>(r * stride + x)];
                        if (v != key) want[static_cast<std::size_t>(to * stride + x)] = v;
                    }
                }
                CopyRowsTransparent(dst.data(), stride, src.data(), stride, width, kRows, flip,
                                    static_cast<std::uint8_t>(key));
                ASSERT_EQ(dst, want) << "width " << width << " key " << key << " flip " << flip;
            }
        }
    }
}

// The register shifts right and, when the bit shifted out is 1, is combined with the taps by
// exclusive or: 1 becomes 0 ^ 6 = 6, then 6 becomes 3, and 3 becomes 1 ^ 6 = 7. Seven steps run
// through every nonzero three-bit value and come back to 1.
TEST(Dissolve, ThreeBitRegisterVisitsEveryPositionOnce) {
    Bytes src(8);
    for (int i = 0; i < 8; ++i) src[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(100 + i);
    std::vector<std::uint32_t> order;
    std::uint32_t state = 1;
    Bytes dst(8, 0);
    for (int step = 0; step < 7; ++step) {
        Bytes before = dst;
        // The returned state has to be passed into the next call; that is how the pass continues
        // where it stopped.
        state = DissolveStep(src.data(), dst.data(), 7, state, 0x6, 1, 4);
        order.push_back(state);
        // The source has no zeros and the destination starts as zeros, so a position visited twice
        // would show as no change.
        int changed = 0;
        for (int i = 0; i < 8; ++i) changed += before[static_cast<std::size_t>(i)] != dst[static_cast<std::size_t>(i)];
        EXPECT_EQ(changed, 1);
    }
    EXPECT_EQ(order, (std::vector<std::uint32_t>{6, 3, 7, 5, 4, 2, 1}));
    EXPECT_EQ(dst[0], 0);  // position 0 is never visited
    for (int i = 1; i < 8; ++i) EXPECT_EQ(dst[static_cast<std::size_t>(i)], src[static_cast<std::size_t>(i)]);
}

TEST(Dissolve, LastPositionLimitsAndDegenerateTapsEnd) {
    // A 12-bit maximal register over a 3000-pixel picture: all of 1..2999 in one pass.
    const std::uint32_t last = 2999;
    Bytes src(4096, 9), dst(4096, 0);
    // The step limit is far above the 4095 nonzero states of 12 bits, so the pass ends by coming
    // back to its start value 1. States above 2999 are passed over without copying.
    const std::uint32_t end = DissolveStep(src.data(), dst.data(), last, 1, 0xE08, 100000, 60);
    EXPECT_EQ(end, 1u);
    std::size_t copied = 0;
    for (std::size_t i = 0; i < dst.size(); ++i) copied += dst[i] == 9;
    EXPECT_EQ(copied, last);
    EXPECT_EQ(dst[3000], 0);
    // A zero register, or one that dies for want of taps, ends instead of spinning.
    Bytes d2(64, 0);
    // Shifting and combining never leave zero, so a zero state has nowhere to go.
    EXPECT_EQ(DissolveStep(src.data(), d2.data(), 63, 0, 0x6, 5, 8), 0u);
    // Without taps, 1 shifts out to 0. The count of 0 does not prevent that step, as the result
    // shows.
    EXPECT_EQ(DissolveStep(src.data(), d2.data(), 63, 1, 0, 0, 8), 0u);
    EXPECT_EQ(d2, Bytes(64, 0));
}

}  // namespace
