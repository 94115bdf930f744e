// The inner loops of imaging on raw 8-bit buffers: frame-RLE and RLE8 decoders, row copies
// with and without a transparent key, and one step of the dissolve transition. They allocate
// nothing and report nothing; every decoder is bounded by its source and output lengths.
#pragma once

#include <cstdint>

#include "platform/gdi/GdiTypes.h"

// Frame RLE: a code c with bit 7 set copies the next (c & 0x7F) bytes; otherwise the next
// byte is written c times. Decoding stops at the end of the output, at the end of the source
// or at a zero count. The answer is 1 when the codes filled the output exactly, else 0.
std::int16_t RleDecode(const std::uint8_t* source, std::int32_t sourceLength, std::int32_t outLength,
                       std::uint8_t* dest);
// The same into rows of rowWidth pixels each followed by 2 pad bytes (counted in outLength).
// Repeats may fill the pad bytes with their value; literals leave them alone.
std::int16_t RleDecodeRows(const std::uint8_t* source, std::int32_t sourceLength, std::int32_t outLength,
                           std::uint8_t* dest, std::uint16_t rowWidth);
// Output bytes equal to key are not written: the destination keeps its byte there.
std::int16_t RleDecodeTransparent(const std::uint8_t* source, std::int32_t sourceLength, std::int32_t outLength,
                                  std::uint8_t* dest, std::uint8_t key);
std::int16_t RleDecodeRowsTransparent(const std::uint8_t* source, std::int32_t sourceLength,
                                      std::int32_t outLength, std::uint8_t* dest, std::uint16_t rowWidth,
                                      std::uint8_t key);

// BI_RLE8 data into the bits of an 8-bit DIB of `size` bytes (rows of (biWidth + 3) & ~3).
// Rows are filled from the bottom of the picture; with topDown the bottom row is the last in
// memory. Pixels that fall outside the picture are dropped. 1 when an end-of-bitmap code ended
// the data, else 0.
std::int16_t Rle8Expand(const win::BITMAPINFOHEADER* header, std::uint8_t* dest, const std::uint8_t* source,
                        std::int32_t size, std::int16_t topDown, std::int32_t sourceLength);

// Copies `rows` rows of `width` bytes; with flip the destination starts at its last row and
// moves up. The caller keeps both blocks inside their buffers.
void CopyRows(std::uint8_t* dest, std::int32_t destStride, const std::uint8_t* source, std::int32_t sourceStride,
              std::int32_t width, std::int32_t rows, std::int16_t flip);
// The same, leaving destination bytes alone where the source holds key.
void CopyRowsTransparent(std::uint8_t* dest, std::int32_t destStride, const std::uint8_t* source,
                         std::int32_t sourceStride, std::int32_t width, std::int32_t rows, std::int16_t flip,
                         std::uint8_t key);

// A rectangle of one 8-bit DIB copied into another (device rectangles; headers with negative
// heights for top-down bitmaps). The smaller width and height of the two rectangles are
// copied, clipped to both bitmaps. mode 0 copies, mode 1 leaves key bytes undrawn. 0 for a
// null pointer or a bitmap that is not 8-bit, else 1 (also when nothing was in range).
std::int16_t CopyDibRect(std::uint8_t* destBits, const win::BITMAPINFOHEADER* destHeader, const win::RECT& destRect,
                         const std::uint8_t* srcBits, const win::BITMAPINFOHEADER* srcHeader,
                         const win::RECT& srcRect, std::int16_t mode, std::uint8_t key);

// Each pixel of a device rectangle of an 8-bit DIB (clipped to the bitmap) becomes the low
// byte of table[pixel]. 0 for a null pointer or a bitmap that is not 8-bit.
std::int16_t RemapDibRect(std::uint8_t* bits, const win::BITMAPINFOHEADER* header, const win::RECT& rect,
                          const std::int16_t* table);

// One step of the dissolve: a Galois shift register over pixel positions. Each position at
// most lastPosition copies source[position] to dest[position] until `count` pixels were
// copied or the register returns to 1. Answers the register for the next step.
std::uint32_t DissolveStep(const std::uint8_t* source, std::uint8_t* dest, std::uint32_t lastPosition,
                           std::uint32_t state, std::uint32_t taps, std::int32_t count, std::int32_t width);
