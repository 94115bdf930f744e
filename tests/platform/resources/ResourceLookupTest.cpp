/*
 * Checks resources from lookup back to build. The first fixture installs a small bundle and finds
 * its entries through the Windows calls, by number or by name. The manifest fixture parses text
 * lines with a reader that serves files from a map, then looks at the collected resources and
 * errors. The last test runs the real generator program on temporary files, because its exit code
 * and error text are what stop a bad build.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "support/HeadlessTest.h"
#include "platform/resources/ResourceBundle.h"
#include "platform/resources/ResourceSources.h"
#include "platform/resources/Resources.h"

// POSIX leaves this declaration to the program; posix_spawn below needs it to hand the environment
// on.
extern char** environ;

namespace {

using qz32test::HeadlessTest;

std::vector<std::uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Installs a bundle with named and numbered keys in mixed case, so that lookups can differ from
// the stored spelling.
class ResourceLookup : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        auto bundle = std::make_shared<win::ResourceBundle>();
        bundle->AddResource(win::ResourceKey::Name("WINPICS"), win::ResourceKey::Name("Intro"), Bytes("intro-data"));
        bundle->AddResource(win::ResourceKey::Number(2), win::ResourceKey::Number(1908), Bytes("splash"));
        bundle->AddResource(win::ResourceKey::Number(5), win::ResourceKey::Name("PrintDLG"), Bytes("dialog"));
        // An entry with no bytes, to tell an empty resource from a missing one.
        bundle->AddResource(win::ResourceKey::Name("WAVE"), win::ResourceKey::Name("empty"), {});
        win::InstallResourceBundle(bundle);
    }

    // Follows the order a Windows program uses: load, lock, then read as many bytes as
    // SizeofResource tells. The data has no ending null, so the size is needed to build the
    // string.
    static std::string Data(win::HRSRC res) {
        const win::HGLOBAL h = win::LoadResource(nullptr, res);
        const auto* p = static_cast<const char*>(win::LockResource(h));
        return p ? std::string(p, win::SizeofResource(nullptr, res)) : std::string("<null>");
    }
};

// A name or type is given either as text or as a number. The number counts only when the text
// pointer is null, so the 0 beside a text is not used.
struct LookupCase {
    const char* name;      // null: use id
    unsigned id;
    const char* type;      // null: use typeId
    unsigned typeId;
    const char* expected;  // null: not found
};

class ResourceLookupCases : public ResourceLookup, public ::testing::WithParamInterface<LookupCase> {};

TEST_P(ResourceLookupCases, FindsByNumberOrNameInAnyCase) {
    const LookupCase& c = GetParam();
    // MAKEINTRESOURCEA stores the number in the pointer value itself, so such a name must not be
    // read as text.
    const win::LPCSTR name = c.name ? c.name : win::MAKEINTRESOURCEA(c.id);
    const win::LPCSTR type = c.type ? c.type : win::MAKEINTRESOURCEA(c.typeId);
    const win::HRSRC res = win::FindResourceA(win::GetModuleHandleA(nullptr), name, type);
    if (!c.expected) {
        EXPECT_EQ(res, nullptr);
        return;
    }
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(Data(res), c.expected);
}

// "#1908" means the number 1908 and finds the splash, while "1908" is an ordinary name and finds
// nothing. Type and name must match together: 1908 exists under type 2 but not 5, and Intro not
// under WAVE.
INSTANTIATE_TEST_SUITE_P(
    Keys, ResourceLookupCases,
    ::testing::Values(LookupCase{"Intro", 0, "WINPICS", 0, "intro-data"}, LookupCase{"INTRO", 0, "winpics", 0, "intro-data"},
                      LookupCase{"iNtRo", 0, "WinPics", 0, "intro-data"}, LookupCase{nullptr, 1908, nullptr, 2, "splash"},
                      LookupCase{"#1908", 0, nullptr, 2, "splash"}, LookupCase{"#1908", 0, "#2", 0, "splash"},
                      LookupCase{"printdlg", 0, nullptr, 5, "dialog"}, LookupCase{nullptr, 1908, nullptr, 5, nullptr},
                      LookupCase{"Intro", 0, "WAVE", 0, nullptr}, LookupCase{"1908", 0, nullptr, 2, nullptr},
                      LookupCase{nullptr, 1907, nullptr, 2, nullptr}));

TEST_F(ResourceLookup, EmptyResourceLocksToAValidPointer) {
    const win::HRSRC res = win::FindResourceA(nullptr, "EMPTY", "wave");
    ASSERT_NE(res, nullptr);
    EXPECT_EQ(win::SizeofResource(nullptr, res), 0u);
    // A null pointer would look like a failed lock, so even zero bytes need an address.
    EXPECT_NE(win::LockResource(win::LoadResource(nullptr, res)), nullptr);
}

TEST_F(ResourceLookup, NullArgumentsAndOtherModulesFindNothing) {
    char other;
    // Any address that is not the program's handle will do; it is only compared, as a module that
    // holds no resources.
    auto* module = reinterpret_cast<win::HMODULE>(&other);
    EXPECT_EQ(win::FindResourceA(module, "Intro", "WINPICS"), nullptr);
    EXPECT_EQ(win::FindResourceA(nullptr, nullptr, "WINPICS"), nullptr);
    EXPECT_EQ(win::FindResourceA(nullptr, "Intro", nullptr), nullptr);
    EXPECT_EQ(win::LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(win::SizeofResource(nullptr, nullptr), 0u);
    EXPECT_EQ(win::FreeResource(nullptr), win::FALSE);
}

TEST_F(ResourceLookup, GoingBackToTheBuiltInBundleDropsTheTestResources) {
    // Null selects the built-in bundle. The version resource must be found again afterwards, which
    // shows that the lookup still has a bundle and is not just empty.
    win::InstallResourceBundle(nullptr);
    EXPECT_EQ(win::FindResourceA(nullptr, "Intro", "WINPICS"), nullptr);
    EXPECT_NE(win::FindResourceA(nullptr, win::MAKEINTRESOURCEA(1), win::RT_VERSION), nullptr);
}

// Manifests: TYPE NAME FILE lines, with the files read through the reader given.
class Manifest : public ::testing::Test {
protected:
    std::map<std::string, std::vector<std::uint8_t>> files;
    win::ResourceSources sources;

    void Add(const std::string& text) {
        // The reader returns false for a path not in the map, which the manifest reports as a file
        // it cannot read.
        sources.AddManifest("m.txt", text, [this](const std::string& path, std::vector<std::uint8_t>& bytes) {
            const auto it = files.find(path);
            if (it == files.end()) return false;
            bytes = it->second;
            return true;
        });
    }
};

TEST_F(Manifest, ReadsNumbersTypeNamesAndNames) {
    files["cursors/up.cur"] = Bytes("UP");
    files["sounds/click one.wav"] = Bytes("RIFF");
    files["pal.bin"] = Bytes("PAL");
    // The file is the rest of the line, so "sounds/click one.wav" keeps its space. RT_RCDATA
    // stands for type number 10, while WAVE and PALETTE stay names. The line starting with # is
    // skipped.
    Add("# cursors\n1 4000 cursors/up.cur\nWAVE Click sounds/click one.wav\nPALETTE 1907 pal.bin\n"
        "RT_RCDATA Blob pal.bin\n");
    ASSERT_TRUE(sources.Errors().empty()) << sources.Errors().front().ToString();
    win::ResourceBundle bundle;
    sources.InstallInto(bundle);
    EXPECT_NE(bundle.Find(win::ResourceKey::Number(1), win::ResourceKey::Number(4000)), nullptr);
    const win::HRSRC wave = bundle.Find(win::ResourceKey::Name("wave"), win::ResourceKey::Name("CLICK"));
    ASSERT_NE(wave, nullptr);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wave->data), wave->size), "RIFF");
    EXPECT_NE(bundle.Find(win::ResourceKey::Name("PALETTE"), win::ResourceKey::Number(1907)), nullptr);
    EXPECT_NE(bundle.Find(win::ResourceKey::Number(10), win::ResourceKey::Name("blob")), nullptr);
}

TEST_F(Manifest, BitmapFilesLoseTheirFileHeader) {
    // A 14-byte file header, a 40-byte info header and 4 bytes of pixels, 58 in all. Bitmap
    // resources start at the info header, so 44 bytes must remain and the first one must be 40.
    std::vector<std::uint8_t> bmp(14 + 40 + 4, 0);
    bmp[0] = 'B';
    bmp[1] = 'M';
    bmp[14] = 40;  // biSize of the info header that follows
    files["splash.bmp"] = bmp;
    Add("2 1908 splash.bmp\n");
    ASSERT_TRUE(sources.Errors().empty());
    ASSERT_EQ(sources.Resources().size(), 1u);
    EXPECT_EQ(sources.Resources()[0].data.size(), 44u);
    EXPECT_EQ(sources.Resources()[0].data[0], 40);
}

TEST_F(Manifest, BadLinesAreErrorsWithTheirLineNumbers) {
    files["a"] = Bytes("a");
    files["short.bmp"] = Bytes("BMxx");
    Add("1 4000 a\n1 4000\n1 4001 missing\n1 4000 a\n2 7 short.bmp\nwave\n");
    ASSERT_EQ(sources.Errors().size(), 5u);
    EXPECT_EQ(sources.Errors()[0].ToString(), "m.txt:2: expected 'TYPE NAME FILE'");
    EXPECT_EQ(sources.Errors()[1].ToString(), "m.txt:3: cannot read missing");
    EXPECT_EQ(sources.Errors()[2].ToString(), "m.txt:4: resource 1 4000 is already defined at m.txt:1");
    EXPECT_EQ(sources.Errors()[3].line, 5);
    EXPECT_EQ(sources.Errors()[4].line, 6);
}

// The build step itself: a duplicate string id in two files fails it and names both places.
TEST(ResourceBuildStep, DuplicateIdsAcrossFilesFailTheBuild) {
    namespace fs = std::filesystem;
    // The process id keeps test programs that run at the same time out of each other's folder.
    const fs::path root = fs::temp_directory_path() / ("qz32-resgen-" + std::to_string(::getpid()));
    fs::create_directories(root / "strings");
    {
        std::FILE* a = std::fopen((root / "strings/a.txt").c_str(), "w");
        std::FILE* b = std::fopen((root / "strings/b.txt").c_str(), "w");
        ASSERT_TRUE(a && b);
        std::fputs("1\tone\n", a);
        std::fputs("# b\n1\tuno\n", b);
        std::fclose(a);
        std::fclose(b);
    }
    const std::string tool = std::string(QZ32_BINARY_DIR) + "/tools/resgen/qz32_resgen";
    const std::string rootArg = root.string();
    const std::string out = (root / "out.cpp").string();
    const std::string log = (root / "log.txt").string();
    // The argv pointers made from these strings point into them, so the vector must stay unchanged
    // until the program is started.
    std::vector<std::string> args = {tool, "--root", rootArg, "--out", out};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Sends the tool's standard error (descriptor 2) to the log, where the test can read its
    // message.
    posix_spawn_file_actions_addopen(&actions, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself, and 0 when it worked.
    ASSERT_EQ(spawned, 0) << "cannot run " << tool;
    int status = 0;
    waitpid(pid, &status, 0);
    // The exit code is only valid after a normal exit; a tool ended by a signal gives -1. That
    // also differs from 0, so the message checks below are needed to prove the right failure.
    const int rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::string message;
    if (std::FILE* f = std::fopen(log.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, f)) message += line;
        std::fclose(f);
    }
    // The log is already in memory, so the folder can go before the checks, and a failed check
    // leaves no files behind.
    fs::remove_all(root);
    EXPECT_NE(rc, 0);
    // Both places must be named: the second definition as the error, and the first one as where
    // the id came from.
    EXPECT_NE(message.find("b.txt:2: string id 1 is already defined at"), std::string::npos) << message;
    EXPECT_NE(message.find("a.txt:1"), std::string::npos) << message;
}

}  // namespace
