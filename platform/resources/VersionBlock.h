// The version block of the program's module: the translation list and the version strings.
// Built at build time from "key = value" text, read back by VerQueryValueA.
//
// Layout (little-endian): u32 magic, u32 total size, u32 entry count, then per entry u16 path
// length, u16 kind (0 binary, 1 text), u32 value length, the path, the value (texts end with a
// NUL), each padded to 4 bytes. Paths are "\VarFileInfo\Translation" and
// "\StringFileInfo\LLLLCCCC\Key".
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace win {

struct VersionBlockError {
    int line = 0;
    std::string message;
};

// Builds a block from version text in UTF-8: "Translation = 0809 04E4 [...]" (language and
// code page in hexadecimal, pairs) and any number of "Key = value" strings, stored under the
// first translation in code page 1252. Blank lines and lines starting with "#" are skipped.
// False, with the errors, when the text is malformed.
bool BuildVersionBlock(std::string_view text, std::vector<std::uint8_t>& block, std::vector<VersionBlockError>& errors);

// Finds `subBlock` (components matched without regard to case). `value` points into `block`;
// `length` is in bytes for binary values and in characters with the terminating NUL for texts.
bool QueryVersionBlock(std::span<const std::uint8_t> block, std::string_view subBlock, const void** value,
                       std::uint32_t* length);

// The total size a block claims, after checking its header; 0 for no valid block.
std::uint32_t VersionBlockSize(const void* block, std::size_t available);

}  // namespace win
