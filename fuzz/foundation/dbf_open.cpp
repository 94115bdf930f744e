// Opens arbitrary bytes as a table and walks every record and field. The input is a 16-bit
// little-endian length, that many bytes of data file, and the rest as its memo file.
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"

namespace {

// A scratch directory for the two files, removed when the process ends.
class Scratch {
public:
    // The base path has no extension; the caller adds .DBF and .FPT to it, which keeps the two
    // files side by side under one name.
    Scratch() {
        char pattern[] = "/tmp/fuzz_dbf_open.XXXXXX";
        if (const char* dir = mkdtemp(pattern)) m_dir = dir;
        m_base = (m_dir.empty() ? std::string("/tmp/fuzz_dbf_open") : m_dir) + "/table";
    }
    ~Scratch() {
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }
    const std::string& Base() const { return m_base; }

private:
    // Empty when mkdtemp failed, which tells the destructor that there is no folder of its own to
    // remove.
    std::string m_dir;
    std::string m_base;
};

const std::string& Base() {
    static const Scratch scratch;
    return scratch.Base();
}

// Opening with "wb" empties the file first, so nothing of a longer earlier input remains; a size
// of zero leaves an empty file.
void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
}

// Works on the record the table stands on, so the caller must have positioned it with DbfGoto.
void WalkFields(VQCDbfTable& table) {
    for (int field = 0; field < table.GetFieldCount(); ++field) {
        VQCDbfRecord record(&table);
        if (DbfLoadRecord(&record) != 0) return;
        char text[300];
        int i = 0;
        std::int32_t l = 0;
        double d = 0;
        win::HGLOBAL memo = nullptr;
        DbfGetText(&record, field, text, sizeof text);
        DbfGetInt(&record, field, &i);
        // The record is initialised and loaded again, so the long, double and memo reads start
        // from a fresh load and not from what the text and int reads left.
        DbfInitRecord(&record, &table);
        DbfLoadRecord(&record);
        DbfGetLong(&record, field, &l);
        DbfGetDouble(&record, field, &d);
        DbfGetMemo(&record, field, &memo);
        // The values just read are put into a second record that was never loaded, which runs the
        // writers on a field layout taken from the input.
        VQCDbfRecord other(&table);
        DbfPutText(&other, field, text);
        DbfPutDouble(&other, field, d);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // An input shorter than two bytes has no length prefix: all of it becomes the data file and
    // there is no memo part.
    std::size_t dbfSize = size;
    const std::uint8_t* dbf = data;
    const std::uint8_t* fpt = nullptr;
    std::size_t fptSize = 0;
    if (size >= 2) {
        // The length is cut to what follows it. Of 100 bytes, a length of 32 gives a 32-byte data
        // file and a 66-byte memo file; a length of 256 gives 98 bytes and no memo.
        dbfSize = std::min<std::size_t>(size - 2, static_cast<std::size_t>(data[0] | (data[1] << 8)));
        dbf = data + 2;
        fpt = dbf + dbfSize;
        fptSize = size - 2 - dbfSize;
    }
    const std::string& base = Base();
    WriteFile(base + ".DBF", dbf, dbfSize);
    // The paths are reused by every input, so without memo bytes the file of an earlier input has
    // to be deleted or this table would be opened beside it.
    if (fptSize) WriteFile(base + ".FPT", fpt, fptSize);
    else unlink((base + ".FPT").c_str());

    VQCDbfTable table;
    if (DbfOpen(&table, base.c_str(), 4096) == 0) {
        // Record numbers start at 1. The count comes from the input, so it is capped at 256 to
        // bound the walk.
        const std::uint32_t count = std::min<std::uint32_t>(table.GetRecordCount(), 256);
        for (std::uint32_t n = 1; n <= count; ++n) {
            if (DbfGoto(&table, n) != 0) break;
            WalkFields(table);
        }
        // The first record serves as its own search pattern: it is loaded into the query, then
        // looked for once with counting and case ignored, and once with kDbfFindAll.
        if (table.GetRecordCount() > 0 && table.First() == 0) {
            VQCDbfRecord query(&table);
            VQCDbfRecord result(&table);
            DbfLoadRecord(&query);
            std::uint32_t found = 0;
            DbfFind(&result, &query, kDbfFindCount | kDbfFindNoCase, &found);
            DbfFind(&result, &query, kDbfFindAll, &found);
        }
    }
    DbfClose(&table, false);
    return 0;
}
