// A child process appends, updates and deletes records until it is killed at a random moment;
// whatever it left must open, in the engine and in an independent library, every record the
// header counts must be on disk, and every change the child reported done must be there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <map>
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

// What the child tells the parent, one write() each, so a note is on record only once the
// step before it returned: a lower-case kind as an operation starts, the upper-case one when
// it returned done.
struct Note {
    char kind;  // a/A append, u/U update, d/D delete
    std::int32_t id;
    std::int32_t text;  // updates: the number in the new PAD text
};

std::string UpdateText(std::int32_t n) { return "updated " + std::to_string(n); }

void Tell(int fd, char kind, std::int32_t id, std::int32_t text = 0) {
    const Note note{kind, id, text};
    if (::write(fd, &note, sizeof note) != static_cast<ssize_t>(sizeof note)) _exit(3);
}

std::int32_t IdOf(VQCDbfTable& table, std::uint32_t n) {
    if (DbfGoto(&table, n) != dbf::kOk) _exit(3);
    VQCDbfRecord record(&table);
    if (DbfLoadRecord(&record) != dbf::kOk) _exit(3);
    VQCDbfField field = record.Field(0);
    return static_cast<std::int32_t>(field.GetInt());
}

// The child's endless work; it only ends by being killed (or on a failure, exit status 3).
[[noreturn]] void Churn(const std::string& name, const std::string& log, int round) {
    const int fd = ::open(log.c_str(), O_WRONLY | O_APPEND);
    if (fd < 0) _exit(3);
    std::mt19937 random(static_cast<unsigned>(round) * 7919u + 1u);
    VQCDbfTable table(name.c_str(), kSchema, 4096, 1);
    if (!table.IsOK()) _exit(3);
    for (int i = 0;; ++i) {
        const std::uint32_t count = table.GetRecordCount();
        const unsigned pick = random() % 6;
        if (count > 0 && (pick < 2 || count >= kMaxRecords)) {
            const std::uint32_t n = 1 + random() % count;
            const std::int32_t id = IdOf(table, n);
            Tell(fd, 'd', id);
            if (DbfGoto(&table, n) != dbf::kOk || DbfDelete(&table) != dbf::kOk) _exit(3);
            Tell(fd, 'D', id);
        } else if (count > 0 && pick == 2) {
            const std::uint32_t n = 1 + random() % count;
            const std::int32_t id = IdOf(table, n);
            Tell(fd, 'u', id, i);
            VQCDbfRecord record(&table);
            if (DbfLoadRecord(&record) != dbf::kOk) _exit(3);
            DbfPutText(&record, 2, UpdateText(i).c_str());
            if (table.Update(&record) != dbf::kOk) _exit(3);
            Tell(fd, 'U', id, i);
        } else {
            const int id = round * 1000000 + i;
            Tell(fd, 'a', id);
            VQCDbfRecord record(&table);
            DbfBlankRecord(&record);
            DbfPutInt(&record, 0, id);
            DbfPutText(&record, 1, TagFor(id).c_str());
            DbfPutText(&record, 2, std::string(60, static_cast<char>('a' + i % 26)).c_str());
            if (DbfAppend(&table, &record) != dbf::kOk) _exit(3);
            Tell(fd, 'A', id);
        }
    }
}

struct Row {
    std::int32_t id;
    std::string pad;
};

// The table opens, the file holds every record it counts, and each is one the child wrote;
// `rows` gets the records in order.
std::string CheckTable(const std::string& name, std::vector<Row>& rows) {
    rows.clear();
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
        const std::int32_t value = static_cast<std::int32_t>(id.GetInt());
        char tag[16];
        DbfGetText(&record, 1, tag, sizeof tag);
        if (id.GetCode() != dbf::kOk || tag[0] != 'T') return "record " + std::to_string(n) + " is not the writer's";
        rows.push_back(Row{value, dbftest::TrimmedText(record, 2)});
    }
    return "";
}

std::vector<Note> ReadNotes(const std::string& log) {
    const std::vector<std::uint8_t> bytes = dbftest::ReadBytes(log);
    std::vector<Note> notes(bytes.size() / sizeof(Note));
    if (!notes.empty()) std::memcpy(notes.data(), bytes.data(), notes.size() * sizeof(Note));
    return notes;
}

// Every change the child reported done is in `rows`, which held `before` when it started.
// The one step it had begun but not reported may or may not have happened: its record is
// not checked, and a delete cut short may leave a record it was moving in two slots.
std::string CheckReported(const std::vector<Row>& before, const std::vector<Note>& notes, const std::vector<Row>& rows) {
    std::map<std::int32_t, int> expected;
    for (const Row& r : before) ++expected[r.id];
    std::map<std::int32_t, std::string> updated;
    const Note* open = nullptr;
    for (const Note& n : notes) {
        if (n.kind == 'a' || n.kind == 'u' || n.kind == 'd') {
            open = &n;
            continue;
        }
        open = nullptr;
        if (n.kind == 'A') ++expected[n.id];
        // Of two copies that a delete cut short left, either may be the one deleted: after a
        // delete the record's text is not known.
        if (n.kind == 'D') {
            --expected[n.id];
            updated.erase(n.id);
        }
        if (n.kind == 'U') updated[n.id] = UpdateText(n.text);
    }
    std::map<std::int32_t, int> found;
    for (const Row& r : rows) ++found[r.id];
    const bool moving = open != nullptr && open->kind == 'd';
    for (const auto& [id, count] : expected) {
        if (open != nullptr && id == open->id) continue;
        const int have = found.count(id) ? found.at(id) : 0;
        if (have < count || (!moving && have > count))
            return "record " + std::to_string(id) + " is on disk " + std::to_string(have) + " times, reported " +
                   std::to_string(count);
    }
    for (const auto& [id, text] : updated) {
        if (open != nullptr && id == open->id) continue;
        bool seen = false;
        for (const Row& r : rows) seen = seen || (r.id == id && r.pad == text);
        if (!seen) return "the update of record " + std::to_string(id) + " to '" + text + "' is not on disk";
    }
    return "";
}

}  // namespace

TEST(DbfDurability, AKilledWriterLeavesATableThatOpensWithEveryReportedChange) {
    dbftest::ScratchDir dir;
    const std::string name = dir.Path("churn");
    const std::string log = dir.Path("notes.log");
    {
        VQCDbfTable table(name.c_str(), kSchema, 4096, 1);
        ASSERT_TRUE(table.IsOK());
    }
    std::mt19937 random(20240601u);
    std::vector<std::string> snapshots;
    std::vector<Row> rows;
    std::size_t mostRecords = 0;
    std::size_t reported = 0;
    constexpr int kRounds = 30;
    for (int round = 1; round <= kRounds; ++round) {
        const std::vector<Row> before = rows;
        // Emptied here, not by the child: a child killed before it gets to the log must not
        // leave the last round's notes to be counted again.
        std::ofstream(log, std::ios::binary | std::ios::trunc).close();
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) Churn(name, log, round);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 30000));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself in round " << round
                                         << " with status " << WEXITSTATUS(status);

        ASSERT_EQ(CheckTable(name, rows), "") << "round " << round;
        const std::vector<Note> notes = ReadNotes(log);
        reported += notes.size();
        ASSERT_EQ(CheckReported(before, notes, rows), "") << "round " << round;
        mostRecords = std::max(mostRecords, rows.size());
        const std::string snapshot = dir.Path("snap" + std::to_string(round) + ".dbf");
        std::filesystem::copy_file(name + ".DBF", snapshot);
        snapshots.push_back(snapshot);
    }
    EXPECT_GT(mostRecords, 0u) << "the writer never got to work";
    EXPECT_GT(reported, 0u);

    if (!dbftest::PythonWithTableLibraries()) GTEST_SKIP() << "python3 with dbfread is not installed";
    std::vector<std::string> args = {"check"};
    args.insert(args.end(), snapshots.begin(), snapshots.end());
    const dbftest::ToolResult checked = dbftest::RunTool(args);
    EXPECT_EQ(checked.status, 0) << checked.output;
}
