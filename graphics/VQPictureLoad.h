// Picture files and members: the kind of a picture from its first bytes, the .bmp readers
// that give a packed DIB in a movable block, the check that a packed DIB can be trusted, and
// the loader of pictures from the archive. The conversion of a packed DIB into a section and
// the bitmap resources are VQCDib::FromPackedDib and VQCDib::LoadResource.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "foundation/VQMessageIds.h"
#include "graphics/VQCDib.h"
#include "platform/core/WinTypes.h"

class VQCMungeArchive;
class VQCMungeStream;

// Picture kinds.
constexpr std::int16_t kImageUnknown = -1;
constexpr std::int16_t kImageBmp = 0;
constexpr std::int16_t kImageGif = 1;
constexpr std::int16_t kImagePng = 2;

// Status values of the file readers.
constexpr std::int16_t kImageCannotOpen = 1;
constexpr std::int16_t kImageUnreadable = 2;

// Message ids of the picture loaders.

// The kind of the first bytes of a picture (up to 8 of them).
std::int16_t VQImageTypeOf(const std::uint8_t* bytes, std::size_t count);
// Opens the file (fileOut is HFILE_ERROR when it could not be opened, and the kind is then
// -1), reads its first bytes and seeks back to the start; the file stays open for the caller.
std::int16_t GetImageFileType(const char* name, win::HFILE* fileOut);
// Exactly 8 bytes through the stream (fewer give -1); the stream is sought back to its start.
std::int16_t GetImageStreamType(VQCMungeStream* stream);

// The packed DIB of an open .bmp file (everything after its 14-byte file header) in a movable
// block, returned unlocked; the caller frees it. Null with message 1003 and status 2 when the
// file is not a .bmp that can be trusted.
win::HGLOBAL ReadBmpFile(win::HFILE file, const char* name, std::int16_t* statusOut);
// The same from the current position of an archive member; null when it fails.
win::HGLOBAL ReadBmpStream(VQCMungeStream* stream);

// Whether a packed DIB can be converted without reading outside its `size` bytes: a header
// of at least 40 bytes, one plane, a width above 0 and a height other than 0 within the sizes
// a picture may have (VQPictureSizeAllowed), 8 bits a pixel, no compression or RLE8 (bottom-up), and the colour table and the rows
// (or the RLE8 data) inside the block.
bool VQIsTrustedPackedDib(const void* data, std::size_t size);

// A BMP or GIF picture from the archive member of that name, in the current palette; null
// when there is no archive, no such member, or another kind of picture.
VQCDib LoadImageFromData(const char* name);
// The engine's archive, which LoadImageFromData reads (none while unset).
void VQSetPictureArchive(std::function<VQCMungeArchive*()> archive);
