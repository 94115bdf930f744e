// A child process appends, updates and deletes records until it is killed at a random moment;
// whatever it left must open, in the engine and in an independent library, and every record
// the header counts must be on disk.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "DbfPython.h"
#include "DbfTestSupport.h"
#include "foundation/DbfCodes.h"
#include "foundation/VQCDbfRecord.h"
#include "foundation/VQCDbfTable.h"

namespace {

const char* const kSchema = "ID:N8|TAG:C12|PAD:C60";
constexpr std::uint32_t kMaxRecords = 1500;

std::string TagFor(int id) { return "T" + std::to_string(id); }

// The child's endless work; it only ends by being killed (or on a failure, exit status 3).
[[noreturn]] void Churn(const std::string& name, int round) {
    std::mt19937 random(static_cast<unsigned>(round) * 7919u + 1u);
    VQCDbfTable table(name.c_str(), kSchema, 4096, 1);
    if (!table.IsOK()) _exit(3);
    for (int i = 0;; ++i) {
        const std::uint32_t count = table.GetRecordCount();
        const unsigned pick = random() % 6;
        if (count > 0 && (pick < 2 || count >= kMaxRecords)) {
            if (DbfGoto(&table, 1 + random() % count) != dbf::kOk || DbfDelete(&table) != dbf::kOk) _exit(3);
        } else if (count > 0 && pick == 2) {
            if (DbfGoto(&table, 1 + random() % count) != dbf::kOk) _exit(3);
            VQCDbfRecord record(&table);
            if (DbfLoadRecord(&record) != dbf::kOk) _exit(3);
            DbfPutText(&record, 2, ("updated " + std::to_string(i)).c_str());
            if (table.Update(&record) != dbf::kOk) _exit(3);
        } else {
            const int id = round * 1000000 + i;
            VQCDbfRecord record(&table);
            DbfBlankRecord(&record);
            DbfPutInt(&record, 0, id);
            DbfPutText(&record, 1, TagFor(id).c_str());
            DbfPutText(&record, 2, std::string(60, static_cast<char>('a' + i % 26)).c_str());
            if (DbfAppend(&table, &record) != dbf::kOk) _exit(3);
        }
    }
}

// The table opens, the file holds every record it counts, and each is one the child wrote.
std::string CheckTable(const std::string& name) {
    VQCDbfTable table(name.c_str(), kSchema, 4096, 1);
    if (!table.IsOK()) return "open failed with " + std::to_string(table.GetCode());
    const std::vector<std::uint8_t> bytes = dbftest::ReadBytes(name + ".DBF");
    const std::uint64_t needed =
        table.GetHeaderLength() + static_cast<std::uint64_t>(table.GetRecordLength()) * table.GetRecordCount();
    if (needed > bytes.size()) return "the header counts records past the end of the file";
    for (std::uint32_t n = 1; n <= table.GetRecordCount(); ++n) {
        if (DbfGoto(&table, n) != dbf::kOk) return "goto " + std::to_string(n);
        VQCDbfRecord record(&table);
        if (DbfLoadRecord(&record) != dbf::kOk) return "load " + std::to_string(n);
        if (record.m_rows[0] != ' ') return "record " + std::to_string(n) + " has a deletion flag";
        // An in-place move or update cut short can mix two whole records' bytes in one slot;
        // both are the writer's, so the fields still hold its kinds of values.
        VQCDbfField id = record.Field(0);
        id.GetInt();
        char tag[16];
        DbfGetText(&record, 1, tag, sizeof tag);
        if (id.GetCode() != dbf::kOk || tag[0] != 'T') return "record " + std::to_string(n) + " is not the writer's";
    }
    return "";
}

}  // namespace

TEST(DbfDurability, AKilledWriterLeavesATableThatOpens) {
    dbftest::ScratchDir dir;
    const std::string name = dir.Path("churn");
    {
        VQCDbfTable table(name.c_str(), kSchema, 4096, 1);
        ASSERT_TRUE(table.IsOK());
    }
    std::mt19937 random(20240601u);
    std::vector<std::string> snapshots;
    std::uint32_t mostRecords = 0;
    constexpr int kRounds = 30;
    for (int round = 1; round <= kRounds; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) Churn(name, round);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round
                                         << " with status " << WEXITSTATUS(status);

        const std::string problem = CheckTable(name);
        ASSERT_EQ(problem, "") << "round " << round;
        {
            VQCDbfTable table(name.c_str(), kSchema, 4096, 1);
            mostRecords = std::max(mostRecords, table.GetRecordCount());
        }
        const std::string snapshot = dir.Path("snap" + std::to_string(round) + ".dbf");
        std::filesystem::copy_file(name + ".DBF", snapshot);
        snapshots.push_back(snapshot);
    }
    EXPECT_GT(mostRecords, 0u) << "the writer never got to work";

    if (!dbftest::PythonWithTableLibraries()) GTEST_SKIP() << "python3 with dbfread is not installed";
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), snapshots.begin(), snapshots.end());
    const dbftest::ToolResult checked = dbftest::RunTool(args);
    EXPECT_EQ(checked.status, 0) << checked.output;
}
