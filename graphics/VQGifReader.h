// The program's own GIF reader: the first image of a file or archive member, its colour
// indices stored unchanged in an 8-bit top-down section with the current palette. The
// file's own colour tables are read past; the interlace flag is not applied.
#pragma once

#include <cstdint>
#include <memory>

#include "graphics/VQCByteSource.h"
#include "graphics/VQCDib.h"
#include "platform/core/WinTypes.h"

class VQCMungeStream;

// Status values of the reader.
constexpr std::int16_t kGifOk = 0;
constexpr std::int16_t kGifShortRead = 1;  // a read came up short, or an extension was cut short
constexpr std::int16_t kGifNotGif = 2;     // the signature is not "GIF"

// Mode 0 reads the open file into memory (the caller keeps and closes the handle) and falls
// back to mode 1 when it cannot; mode 1 reads a file stream opened by name.
VQCDib ReadGifFile(win::HFILE file, const char* name, std::int16_t* statusOut, std::int16_t mode);
// Mode 0 reads the member into memory and falls back to mode 1, which reads it through the
// stream itself. A null stream gives a null picture.
VQCDib ReadGifStream(VQCMungeStream* stream, std::int16_t mode);
// The decoder; the source is deleted before it returns.
VQCDib DecodeGif(std::unique_ptr<VQCByteSource> source, std::int16_t* statusOut);

// The image data (code size byte, then the LZW sub-blocks) at the source's position, decoded
// into at most `height` rows of `width` pixels, `stride` bytes apart. 0 when the data ended
// (also when it ended early or was corrupt: the rows decoded so far stay); the negative value
// of a failed first read; -20 for an initial code size outside 2 to 9.
int VQGifDecodeImageData(VQCByteSource& source, std::uint8_t* rows, std::int32_t stride, std::int32_t width,
                         std::int32_t height);
