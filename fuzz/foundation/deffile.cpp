// Fuzz target: the definition-file reader over arbitrary bytes, read as a caller reads a
// list of fields (field, comma, field ..., line end), with skipped lines mixed in.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "foundation/VQCTextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string path = "/tmp/qz32-fuzz-deffile-" + std::to_string(getpid()) + ".txt";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return 0;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);

    VQCTextFile file(path.c_str());
    VQCStringObj field;
    int steps = 0;
    while (!file.AtEnd() && steps++ < 100000) {
        if (file.LineNumber() % 5 == 4) {
            SkipLine(file);
            ReadEndOfLine(file);
            continue;
        }
        ReadQuotedString(file, field);
        if (!ReadComma(file, 1) && !ReadEndOfLine(file)) {
            // Neither a comma nor a line end: pass over one byte so the loop moves on.
            char c = 0;
            if (!file.Get(c)) break;
        }
    }
    std::remove(path.c_str());
    return 0;
}
