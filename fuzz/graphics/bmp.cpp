// Fuzz target: arbitrary bytes as a .bmp file (kind sniffing, the file reader and the
// conversion) and as a packed DIB handed straight to the conversion.
#include "PictureFuzzSetup.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "graphics/VQPictureLoad.h"
#include "platform/files/Files.h"
#include "platform/files/GlobalMemory.h"
#include "platform/gdi/Gdi.h"

namespace {

void Convert(win::HGLOBAL block) {
    VQCDib dib = VQCDib::FromPackedDib(block, nullptr);
    if (!dib.IsNull()) win::DeleteObject(dib.GetHandle());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    PictureFuzzSetup();
    // The input as a packed DIB in a block of exactly its size.
    if (size > 0) {
        if (win::HGLOBAL block = win::GlobalAlloc(win::GHND, size)) {
            std::memcpy(win::GlobalLock(block), data, size);
            win::GlobalUnlock(block);
            Convert(block);
            win::GlobalFree(block);
        }
    }
    // The input with a file header in front, as a file.
    const std::uint8_t header[14] = {'B', 'M'};
    const std::string path = PictureFuzzFile(".bmp", header, sizeof header, data, size);
    if (path.empty()) return 0;
    win::HFILE file = win::HFILE_ERROR;
    if (GetImageFileType(path.c_str(), &file) == kImageBmp) {
        std::int16_t status = 0;
        if (win::HGLOBAL block = ReadBmpFile(file, path.c_str(), &status)) {
            Convert(block);
            win::GlobalFree(block);
        }
    }
    if (file != win::HFILE_ERROR) win::_lclose(file);
    std::remove(path.c_str());
    return 0;
}
