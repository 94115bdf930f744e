// Finding a user by id in a 1,000-record users table and appending 1,000 records, beside
// reading the same bytes with plain fread.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"

namespace {

// The search benchmarks fill a table with AppendUsers before their loop and time the queries
// alone; the append benchmark times the filling itself, and the fread one reads back the file a
// filled table left. Each works in its own Scratch folder. Fields are addressed by their
// zero-based place in this string, so 0 is USERID, 1 NAME, 3 AGE and 11 TREKNUM; inserting a field
// shifts the numbers used below.
const char* const kUsers =
    "USERID:N3|NAME:C20|PHOTOID:N2|AGE:C20|ADDRESS1:C20|ADDRESS2:C20|ADDRESS3:C20|SEENROSETTE:N1|"
    "NEWPOST:N1|CERTDATE:C40|MOVIESEEN:N2|TREKNUM:N2|TREKPART:N2|TREKSKILL:N2|WILEDIT1:C20|"
    "WILEDIT2:C20|WILEDIT3:C20|WILEDIT4:C20|WILEDIT5:C20|MAPPINX:N3|MAPPINY:N3";

// A temporary folder that is deleted with its contents. Declare it before any table stored in it,
// so that the table is destroyed first.
class Scratch {
public:
    Scratch() {
        // A writable array, because mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/bench_dbf.XXXXXX";
        if (const char* made = mkdtemp(pattern)) m_dir = made;
    }
    ~Scratch() {
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        if (!m_dir.empty()) std::filesystem::remove_all(m_dir, ec);
    }
    std::string Path(const char* name) const { return m_dir + "/" + name; }

private:
    std::string m_dir;
};

// Ids run from 0 to count - 1. USERID is three digits wide, so 1000 users, ending at 999, is the
// most that fits.
void AppendUsers(VQCDbfTable& table, int count) {
    VQCDbfRecord record(&table);
    for (int id = 0; id < count; ++id) {
        // One record object serves all rows, so it is blanked before each row to keep old field
        // values out.
        DbfBlankRecord(&record);
        DbfPutInt(&record, 0, id);
        DbfPutText(&record, 1, ("User " + std::to_string(id)).c_str());
        DbfPutText(&record, 3, "seven");
        DbfPutInt(&record, 11, 1);
        DbfAppend(&table, &record);
    }
}

void BM_DbfFindUserById(benchmark::State& state) {
    Scratch scratch;
    const std::string name = scratch.Path("users");
    VQCDbfTable table(name.c_str(), kUsers, 4096, 1);
    AppendUsers(table, 1000);
    // The arguments 1, 500 and 999 pick a user near the start, in the middle and at the very end
    // of the table.
    const int wanted = static_cast<int>(state.range(0));
    for (auto _ : state) {
        VQCDbfRecord query(&table);
        VQCDbfRecord result(&table);
        DbfPutInt(&query, 0, wanted);
        const std::uint16_t code = DbfFind(&result, &query, kDbfFindFirst, nullptr);
        if (code != 0) state.SkipWithError("not found");
        benchmark::DoNotOptimize(result.m_rows.data());
    }
}
BENCHMARK(BM_DbfFindUserById)->Arg(1)->Arg(500)->Arg(999);

void BM_DbfFindUserByNameNoCase(benchmark::State& state) {
    Scratch scratch;
    const std::string name = scratch.Path("users");
    VQCDbfTable table(name.c_str(), kUsers, 4096, 1);
    AppendUsers(table, 1000);
    for (auto _ : state) {
        VQCDbfRecord query(&table);
        VQCDbfRecord result(&table);
        // Stored as "User 999", so the match depends on the no-case flag. It is the last record
        // appended.
        DbfPutText(&query, 1, "USER 999");
        const std::uint16_t code = DbfFind(&result, &query, kDbfFindFirst | kDbfFindNoCase, nullptr);
        if (code != 0) state.SkipWithError("not found");
        benchmark::DoNotOptimize(result.m_rows.data());
    }
}
BENCHMARK(BM_DbfFindUserByNameNoCase);

void BM_DbfAppend1000(benchmark::State& state) {
    Scratch scratch;
    const std::string name = scratch.Path("users");
    for (auto _ : state) {
        // The table is created and destroyed inside the loop, so opening and closing count towards
        // the time.
        VQCDbfTable table(name.c_str(), kUsers, 4096, 0);
        AppendUsers(table, 1000);
        benchmark::DoNotOptimize(table.GetRecordCount());
    }
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_DbfAppend1000)->Unit(benchmark::kMillisecond);

// The reference: the same file's bytes through fread with the same buffer size.
void BM_FreadUsersTable(benchmark::State& state) {
    Scratch scratch;
    const std::string name = scratch.Path("users");
    {
        // The inner block destroys the table before the file size is taken, so anything written on
        // closing is included.
        VQCDbfTable table(name.c_str(), kUsers, 4096, 1);
        AppendUsers(table, 1000);
    }
    std::vector<char> bytes(static_cast<std::size_t>(std::filesystem::file_size(name + ".DBF")));
    std::vector<char> buffer(4096);
    for (auto _ : state) {
        std::FILE* f = std::fopen((name + ".DBF").c_str(), "rb");
        // setvbuf must come before the first read, and the buffer must outlive the stream; it is
        // declared outside the loop for that.
        std::setvbuf(f, buffer.data(), _IOFBF, buffer.size());
        const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        benchmark::DoNotOptimize(got);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}
BENCHMARK(BM_FreadUsersTable);

}  // namespace

BENCHMARK_MAIN();
