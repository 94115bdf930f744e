// General RIFF chunk routines over mmio: make a new RIFF file, open one to read, find, read and
// write chunks, ascend and close.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/sound/Mmio.h"

// A new file holding a RIFF chunk of `formType`, with its first sub-chunk `firstChunk` entered
// (riff and first receive them); null when the file cannot be made.
win::HMMIO RiffCreate(const char* path, win::FOURCC formType, win::FOURCC firstChunk, win::MMCKINFO& riff,
                      win::MMCKINFO& first);
// Opens a file to read with an allocated buffer.
win::HMMIO RiffOpenRead(const char* path);
// The chunk `id`: from the current position within `parent`, else from the start of the first
// RIFF chunk. The file then stands at the chunk's data.
bool RiffFindChunk(win::HMMIO file, win::FOURCC id, const win::MMCKINFO* parent, win::MMCKINFO& chunk);
// The data of chunk `id` (found as RiffFindChunk finds it), read into `data`; the file then
// stands after the chunk.
bool RiffReadChunk(win::HMMIO file, win::FOURCC id, const win::MMCKINFO* parent, std::vector<std::uint8_t>& data);
// Writes a whole chunk `id` holding `size` bytes.
bool RiffWriteChunk(win::HMMIO file, win::FOURCC id, const void* data, std::uint32_t size);
bool RiffAscend(win::HMMIO file, win::MMCKINFO& chunk);
void RiffClose(win::HMMIO file);
