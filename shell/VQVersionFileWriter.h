// Writing version files: a record in the file form the reader takes, and the creation of the
// data disc's "VQMMDAT.VER" or a page's version file once the user agrees.
#pragma once

#include <cstdint>

#include "foundation/VQMessageIds.h"
#include "shell/VQCVersionFile.h"

// Writes the seven strings (product code, version, info 1, info 2, country, line 1, line 2);
// 1 when all were written.
std::int16_t VQWriteVersionFile(const char* path, const VQCVersionFile& record);

// Asks message `questionId` (Yes/No, with the path); on Yes writes a record of the product code
// (message 1205), the program's version code and the country (message 1206). 0 when the user
// declines, a message is missing or the file cannot be written.
std::int16_t VQCreateVersionFile(const char* path, std::uint32_t questionId);
// "VQMMDAT.VER" in the data path, asked with message 1220.
std::int16_t VQCreateDataVersionFile();
