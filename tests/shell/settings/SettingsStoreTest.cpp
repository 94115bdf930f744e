/*
 * Exercises VQCSettings over its two stores: registry keys, held in memory by the fixture, and
 * sections of an INI file. In the three-argument constructor, a middle argument of 0 picks the
 * registry and 1 the INI file. The tests mostly write through the store, read back with a default
 * and check both the return value and the value delivered, because the two stores differ in what
 * they count as found. Put goes round the store to fill one registry root directly, which sets up
 * keys that the user's side does not have.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "SettingsFixture.h"
#include "foundation/VQCSettings.h"
#include "platform/resources/ResourceBundle.h"

namespace {

class SettingsStoreTest : public SettingsFixture {
protected:
    static VQCSettings Internet() { return VQCSettings(VQCStringObj("Internet"), 0, VQCStringObj("")); }

    // Writes a value straight into one registry root.
    static void Put(win::HKEY root, const char* path, const char* name, const char* text) {
        win::HKEY key = nullptr;
        // A failed ASSERT leaves only this helper; the calling test carries on and fails at its
        // own checks.
        ASSERT_EQ(win::RegCreateKeyExA(root, path, 0, nullptr, 0, win::KEY_ALL_ACCESS, nullptr, &key, nullptr), 0);
        // The size counts the terminating null, as REG_SZ data should: "machine" is stored as 8
        // bytes.
        win::RegSetValueExA(key, name, 0, win::REG_SZ, reinterpret_cast<const win::BYTE*>(text),
                            static_cast<win::DWORD>(std::strlen(text) + 1));
        win::RegCloseKey(key);
    }
};

TEST_F(SettingsStoreTest, RegistryKeyPathNamesTheMaker) {
    VQCSettings store = Internet();
    EXPECT_EQ(store.IsRegistry(), 1);
    EXPECT_STREQ(store.GetKeyPath().GetText(), "Software\\Orvanta Division\\Internet");
    // The third argument names a subkey below the key path, and the last one picks the root: 1 is
    // the current user, 0 the machine.
    ASSERT_EQ(store.WriteString("Browser", "web", "Proxy", 1), 1);
    win::HKEY key = nullptr;
    EXPECT_EQ(win::RegOpenKeyExA(win::HKEY_CURRENT_USER, "Software\\Orvanta Division\\Internet\\Proxy", 0,
                                 win::KEY_READ, &key),
              0);
    if (key != nullptr) win::RegCloseKey(key);
    VQCString value;
    EXPECT_EQ(store.ReadString("Browser", value, "Proxy", "none"), 1);
    EXPECT_STREQ(value.GetText(), "web");
    // The value was written under Proxy only. Without the subkey it is not found, and the call
    // returns 0 but still fills `value` with the default.
    EXPECT_EQ(store.ReadString("Browser", value, "", "none"), 0);
    EXPECT_STREQ(value.GetText(), "none");
}

TEST_F(SettingsStoreTest, MakerNameIsBuiltInWhenTheStringIsMissing) {
    EXPECT_STREQ(VQGetMakerName().GetText(), "Orvanta Division");
    // An empty bundle takes the place of the installed one, so the name can no longer come from a
    // string resource. The key path must stay the same, or settings saved earlier would no longer
    // be found.
    win::InstallResourceBundle(std::make_shared<win::ResourceBundle>());
    EXPECT_STREQ(VQGetMakerName().GetText(), "Orvanta Division");
    EXPECT_STREQ(Internet().GetKeyPath().GetText(), "Software\\Orvanta Division\\Internet");
}

TEST_F(SettingsStoreTest, ReadOrderUserKeyThenMachineOnlyWhenUserKeyIsAbsent) {
    VQCSettings store = Internet();
    const char* path = "Software\\Orvanta Division\\Internet";
    VQCString value;

    // Only the machine has the key: its value is found.
    Put(win::HKEY_LOCAL_MACHINE, path, "Url", "machine");
    EXPECT_EQ(store.ReadString("Url", value, "", "dflt"), 1);
    EXPECT_STREQ(value.GetText(), "machine");

    // The user's key exists without the value: the default, and 0.
    ASSERT_EQ(store.WriteString("Other", "x", "", 1), 1);
    EXPECT_EQ(store.ReadString("Url", value, "", "dflt"), 0);
    EXPECT_STREQ(value.GetText(), "dflt");

    // Per-user writes are found; machine writes are hidden behind the user's key.
    ASSERT_EQ(store.WriteString("Url", "user", "", 1), 1);
    EXPECT_EQ(store.ReadString("Url", value, "", "dflt"), 1);
    EXPECT_STREQ(value.GetText(), "user");
    // The write itself succeeds, but it goes to the machine's key. The user's key exists by now,
    // so the read below never gets to the 5 and yields -1.
    ASSERT_EQ(store.WriteNumber("Count", 5, "", 0), 1);
    std::int32_t number = 0;
    EXPECT_EQ(store.ReadNumber("Count", number, "", -1), 0);
    EXPECT_EQ(number, -1);
    ASSERT_EQ(store.WriteNumber("Count", 6, "", 1), 1);
    EXPECT_EQ(store.ReadNumber("Count", number, "", -1), 1);
    EXPECT_EQ(number, 6);

    // Neither key: 0 and the default.
    EXPECT_EQ(store.ReadString("Url", value, "Elsewhere", "dflt"), 0);
    EXPECT_STREQ(value.GetText(), "dflt");
}

TEST_F(SettingsStoreTest, RegistryValuesOfAnySizeAndKind) {
    VQCSettings store = Internet();
    const std::string longText(1500, 'q');
    ASSERT_EQ(store.WriteString("Long", longText.c_str(), "", 1), 1);
    VQCString value;
    EXPECT_EQ(store.ReadString("Long", value, "", ""), 1);
    EXPECT_EQ(std::string(value.GetText()), longText);

    // A text is no number: longer than 4 bytes leaves the default.
    std::int32_t number = 0;
    EXPECT_EQ(store.ReadNumber("Long", number, "", 42), 0);
    EXPECT_EQ(number, 42);

    // The number is written unsigned and read signed: the same 32 bits, 0xFFFFFFFF, come back as
    // -1.
    ASSERT_EQ(store.WriteNumber("Big", 0xFFFFFFFFu, "", 1), 1);
    EXPECT_EQ(store.ReadNumber("Big", number, "", 0), 1);
    EXPECT_EQ(number, -1);

    EXPECT_EQ(store.DeleteValue("Big", "", 1), 1);
    EXPECT_EQ(store.ReadNumber("Big", number, "", 3), 0);
    EXPECT_EQ(number, 3);
    store.Flush();
}

TEST_F(SettingsStoreTest, IniModeReadsAndWritesSections) {
    const std::string file = WriteHomeFile("store.ini", "[Net]\nEmpty=\nName=globe\n");
    VQCSettings store(VQCStringObj("Net"), 1, VQCStringObj((HomeDir() + "/store.ini").c_str()));
    EXPECT_EQ(store.IsRegistry(), 0);
    EXPECT_EQ(store.GetKeyPath().GetLength(), 0);

    VQCString value;
    // In INI mode a key with nothing after the equals sign counts as not found: the result is 0
    // and the default is delivered.
    EXPECT_EQ(store.ReadString("Empty", value, "", "dflt"), 0);
    EXPECT_STREQ(value.GetText(), "dflt");
    EXPECT_EQ(store.ReadString("Name", value, "", "dflt"), 1);
    EXPECT_STREQ(value.GetText(), "globe");
    EXPECT_EQ(store.ReadString("Missing", value, "", ""), 0);

    std::int32_t number = 0;
    // Unlike the registry store, INI mode returns 1 for a missing number and delivers the default,
    // so the result cannot tell a caller whether the key was there.
    EXPECT_EQ(store.ReadNumber("Missing", number, "", 12), 1);
    EXPECT_EQ(number, 12);

    // In INI mode the third argument names a section that replaces the store's own, so this lands
    // in [Other] and not in [Net]. The value is above the signed 32-bit maximum, 2147483647, and
    // must be written as unsigned decimal text.
    ASSERT_EQ(store.WriteNumber("Big", 4000000000u, "Other", 1), 1);
    EXPECT_NE(ReadHomeFile("store.ini").find("Big=4000000000"), std::string::npos);
    ASSERT_EQ(store.WriteString("Name", "map", "", 0), 1);
    EXPECT_EQ(store.ReadString("Name", value, "", ""), 1);
    EXPECT_STREQ(value.GetText(), "map");
    // A missing text key returns 1 when the default is not empty, as with "none" here, and 0 when
    // the default is empty, as with "Missing" above.
    EXPECT_EQ(store.ReadString("Big", value, "", "none"), 1);  // not in this section
    EXPECT_STREQ(value.GetText(), "none");

    EXPECT_EQ(store.DeleteValue("Name", "", 0), 1);
    EXPECT_EQ(store.ReadString("Name", value, "", ""), 0);
    store.Flush();
    EXPECT_NE(ReadHomeFile("store.ini").find("[Other]"), std::string::npos);
}

TEST_F(SettingsStoreTest, IniFileChoice) {
    // No file given and no shared file: the title's own INI file.
    WriteHomeFile("qz32.ini", "[Directory]\n");
    EXPECT_STREQ(VQCSettings(VQCStringObj("S"), 1, VQCStringObj("")).GetIniFile().GetText(), "D:\\qz32.ini");
    // The shared INI file that WIN.INI names comes first.
    WriteHomeFile("win.ini", "[mmapp]\nPath=C:\\shared\\mm.ini\n");
    // qz32.ini from the step above is still there, so this shows the shared file winning over it.
    // A registry store, with 0 in the middle, reports an INI file too.
    EXPECT_STREQ(VQCSettings(VQCStringObj("S"), 0, VQCStringObj("")).GetIniFile().GetText(), "C:\\shared\\mm.ini");
    // A file name passed in beats both and is kept as given, with no folder added.
    EXPECT_STREQ(VQCSettings(VQCStringObj("S"), 1, VQCStringObj("x.ini")).GetIniFile().GetText(), "x.ini");
    // The product-name section of the one-argument form.
    EXPECT_STREQ(VQCSettings(static_cast<std::int16_t>(1)).GetSection().GetText(), "Orvanta");
}

}  // namespace
