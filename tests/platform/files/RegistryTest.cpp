/*
 * Tests the registry calls over a store that is held in memory or kept in two text files, one for
 * the user's root and one for the machine's. The helpers go through the public calls: one creates
 * a key and writes a string, the other reads with the user's key before the machine's. The fixture
 * puts a memory store in place around each test, and the persistence test then switches to files
 * and reloads them to prove what reached the disk. The last test feeds malformed text straight to
 * the store's parser.
 */
#include "FilesFixture.h"

#include <cstring>

#include "platform/files/Files.h"
#include "platform/files/Registry.h"
#include "platform/files/RegistryStore.h"

using namespace win;

namespace {

const char* kKey = "Software\\Maker\\Internet";

// Creates the key or opens an existing one, writes one string and closes the handle even when the
// write fails. The first error met is returned, so a refused create shows up as the result.
LONG WriteString(HKEY root, const char* sub, const char* name, const std::string& value) {
    HKEY k = nullptr;
    DWORD disp = 0;
    LONG rc = RegCreateKeyExA(root, sub, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &k, &disp);
    if (rc != ERROR_SUCCESS) return rc;
    // The size counts the terminator, because readers below treat the stored bytes as a C string.
    rc = RegSetValueExA(k, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()), static_cast<DWORD>(value.size() + 1));
    RegCloseKey(k);
    return rc;
}

// The settings store's read order: the current user's key when it exists, else the machine's.
std::string ReadInOrder(const char* sub, const char* name, const std::string& def) {
    HKEY k = nullptr;
    // The machine's key is tried just when the user's key cannot be opened. A user's key that
    // lacks the value therefore hides the machine's value, and the default is returned.
    if (RegOpenKeyExA(HKEY_CURRENT_USER, sub, 0, KEY_READ, &k) != ERROR_SUCCESS &&
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, sub, 0, KEY_READ, &k) != ERROR_SUCCESS)
        return def;
    std::string out = def;
    // Deliberately tiny: strings over three characters take the route with a second read, while
    // "U" fits at once.
    char small[4];
    DWORD size = sizeof small, type = 0;
    LONG rc = RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(small), &size);
    if (rc == ERROR_SUCCESS) {
        out.assign(small);
    } else if (rc == static_cast<LONG>(ERROR_MORE_DATA)) {
        // The failed call has put the full size in size, terminator included: 19 bytes for
        // "C:\BROWSER\WEB.EXE".
        std::vector<char> big(size);
        if (RegQueryValueExA(k, name, nullptr, &type, reinterpret_cast<BYTE*>(big.data()), &size) == ERROR_SUCCESS)
            out.assign(big.data());
    }
    RegCloseKey(k);
    return out;
}

}  // namespace

class RegistryTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        // Tests count on starting with no keys, for instance when they expect a key to be reported
        // as newly created.
        UseInMemoryRegistry();
    }
    void TearDown() override {
        // Lets go of the files a test may have set under m_root before the base class tears down.
        UseInMemoryRegistry();
        FilesFixture::TearDown();
    }
};

TEST_F(RegistryTest, ReadOrderUserKeyFirstThenMachine) {
    ASSERT_EQ(WriteString(HKEY_LOCAL_MACHINE, kKey, "Browser", "C:\\BROWSER\\WEB.EXE"), ERROR_SUCCESS);
    EXPECT_EQ(ReadInOrder(kKey, "Browser", "none"), "C:\\BROWSER\\WEB.EXE");  // re-read at full size
    ASSERT_EQ(WriteString(HKEY_CURRENT_USER, kKey, "Other", "x"), ERROR_SUCCESS);
    // The user's key now exists without the value: the machine's value is not looked at.
    EXPECT_EQ(ReadInOrder(kKey, "Browser", "none"), "none");
    // Differs in case from the name read below; key names and value names are both matched without
    // regard to case.
    ASSERT_EQ(WriteString(HKEY_CURRENT_USER, kKey, "browser", "U"), ERROR_SUCCESS);
    EXPECT_EQ(ReadInOrder("software\\MAKER\\internet", "BROWSER", "none"), "U");
}

TEST_F(RegistryTest, ValuesSizesAndDeletes) {
    HKEY k = nullptr;
    DWORD disp = 0;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp), ERROR_SUCCESS);
    EXPECT_EQ(disp, REG_CREATED_NEW_KEY);
    DWORD one = 1;
    EXPECT_EQ(RegSetValueExA(k, "NoLaunch", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 4), ERROR_SUCCESS);
    // A DWORD value must be exactly four bytes long; two are refused.
    EXPECT_EQ(RegSetValueExA(k, "Bad", 0, REG_DWORD, reinterpret_cast<BYTE*>(&one), 2), static_cast<LONG>(ERROR_INVALID_PARAMETER));
    DWORD type = 0, value = 0, size = sizeof value;
    EXPECT_EQ(RegQueryValueExA(k, "nolaunch", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(value, 1u);
    // With a null data pointer the call just reports the size, so starting from 0 is no error.
    size = 0;
    EXPECT_EQ(RegQueryValueExA(k, "NoLaunch", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    EXPECT_EQ(RegDeleteValueA(k, "NoLaunch"), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(k, "NoLaunch", nullptr, nullptr, nullptr, &size), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegDeleteValueA(k, "NoLaunch"), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    EXPECT_EQ(RegCloseKey(k), static_cast<LONG>(ERROR_INVALID_HANDLE));
    // The variable still holds the old number after closing, and later calls must recognise it as
    // stale.
    EXPECT_EQ(RegQueryValueExA(k, "NoLaunch", nullptr, nullptr, nullptr, &size), static_cast<LONG>(ERROR_INVALID_HANDLE));
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, &disp), ERROR_SUCCESS);
    // Deleting the last value left the key itself in place.
    EXPECT_EQ(disp, REG_OPENED_EXISTING_KEY);
    RegCloseKey(k);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
    // A failed open clears the handle, so the value left from the earlier open cannot be used by
    // mistake.
    EXPECT_EQ(k, nullptr);
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, "Software\\Maker"), static_cast<LONG>(ERROR_ACCESS_DENIED));  // has a sub-key
    // Keys go from the leaf upwards: the parent was refused above while this one existed.
    EXPECT_EQ(RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey), ERROR_SUCCESS);
    EXPECT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &k), static_cast<LONG>(ERROR_FILE_NOT_FOUND));
}

TEST_F(RegistryTest, ReadOnlyMachineStoreRefusesWrites) {
    UseInMemoryRegistry(true);
    // The refusal comes from creating the key, and it applies to the machine's root alone.
    EXPECT_EQ(WriteString(HKEY_LOCAL_MACHINE, kKey, "Browser", "x"), static_cast<LONG>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(WriteString(HKEY_CURRENT_USER, kKey, "Browser", "x"), ERROR_SUCCESS);
}

TEST_F(RegistryTest, PersistsAcrossReloadsAndKeepsOddValues) {
    fs::path user = m_root / "cfg" / "user.reg", machine = m_root / "cfg" / "machine.reg";
    SetRegistryFiles(user.string(), machine.string());
    // Quotes and backslashes have a meaning in the file's text form, so they must be escaped on
    // writing and restored on reading.
    ASSERT_EQ(WriteString(HKEY_LOCAL_MACHINE, kKey, "Browser", "C:\\Program \"Files\"\\web.exe"), ERROR_SUCCESS);
    HKEY k = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr), ERROR_SUCCESS);
    // A line break and a zero in the middle catch storage that treats binary data as text or stops
    // at the terminator.
    const BYTE odd[] = {'a', '\n', 0, 'b'};
    DWORD n = 42;
    EXPECT_EQ(RegSetValueExA(k, "Odd", 0, REG_BINARY, odd, sizeof odd), ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExA(k, "UseAOL", 0, REG_DWORD, reinterpret_cast<BYTE*>(&n), 4), ERROR_SUCCESS);
    // Nine characters and the terminator. The line break inside must not split the entry in a file
    // that is read line by line.
    EXPECT_EQ(RegSetValueExA(k, "Line", 0, REG_SZ, reinterpret_cast<const BYTE*>("two\nlines"), 10), ERROR_SUCCESS);
    RegCloseKey(k);
    EXPECT_TRUE(fs::exists(user));
    EXPECT_TRUE(fs::exists(machine));

    // From here on the values come from the files, not from what the calls above left in memory.
    ReloadRegistry();
    EXPECT_EQ(ReadInOrder("Software\\Maker\\Internet", "Line", ""), "two\nlines");
    HKEY m = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, KEY_READ, &m), ERROR_SUCCESS);
    char buf[64];
    DWORD size = sizeof buf;
    ASSERT_EQ(RegQueryValueExA(m, "Browser", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_STREQ(buf, "C:\\Program \"Files\"\\web.exe");
    RegCloseKey(m);
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k), ERROR_SUCCESS);
    BYTE back[8];
    size = sizeof back;
    DWORD type = 0;
    ASSERT_EQ(RegQueryValueExA(k, "Odd", nullptr, &type, back, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_BINARY);
    // The buffer has 8 bytes; the size comes back as the 4 that were stored.
    EXPECT_EQ(size, sizeof odd);
    EXPECT_EQ(std::memcmp(back, odd, sizeof odd), 0);
    DWORD v = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueExA(k, "UseAOL", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_SUCCESS);
    EXPECT_EQ(v, 42u);
    RegCloseKey(k);
    // No temporary files are left beside the stores.
    int files = 0;
    for (auto& e : fs::directory_iterator(m_root / "cfg")) files += e.is_regular_file();
    // One file for each root.
    EXPECT_EQ(files, 2);
}

TEST(RegistryStore, MalformedFilesAreReadAsFarAsTheyMakeSense) {
    RegistryStore s;
    s.Configure("", false);
    s.Parse(
        "[A\\B]\n"
        "\"ok\"=\"text\"\n"
        "\"n\"=dword:0000002a\n"
        "\"badnum\"=dword:zz\n"
        "\"short\"=dword:12\n"
        "\"hex\"=hex(3):01,02,ff\n"
        "\"badhex\"=hex(3):0g\n"
        "\"unterminated=\"x\n"
        "orphan line\n"
        "[]\n"
        "\"lost\"=\"x\"\n"
        "[C\n"
        "\"c\"=\"y\"\n");
    EXPECT_TRUE(s.HasKey("a"));
    // The header "[A\B]" creates the parent "A" along with the key itself.
    EXPECT_TRUE(s.HasKey("A\\b"));
    ASSERT_NE(s.GetValue("a\\b", "OK"), nullptr);
    // The digits are hexadecimal, 2a being 42, and the bytes are stored with the lowest first.
    EXPECT_EQ(s.GetValue("a\\b", "n")->data, (std::vector<BYTE>{42, 0, 0, 0}));
    EXPECT_EQ(s.GetValue("a\\b", "hex")->data, (std::vector<BYTE>{1, 2, 255}));
    EXPECT_EQ(s.GetValue("a\\b", "badnum"), nullptr);
    // A dword needs its eight digits; "12" is dropped rather than padded.
    EXPECT_EQ(s.GetValue("a\\b", "short"), nullptr);
    // One bad digit drops the whole value, not just the byte.
    EXPECT_EQ(s.GetValue("a\\b", "badhex"), nullptr);
    // After an empty header, entries must not fall back into the key that was open before.
    EXPECT_EQ(s.GetValue("a\\b", "lost"), nullptr);
    // A header without its bracket is read to the end of the line.
    ASSERT_NE(s.GetValue("C", "c"), nullptr);
    RegistryStore again;
    again.Parse(s.Serialize());
    // What was kept must survive a round trip unchanged, so writing, reading and writing again
    // gives the same text.
    EXPECT_EQ(again.Serialize(), s.Serialize());
}
