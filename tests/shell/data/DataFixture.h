// A scripted volume table below the test's folder and the title's settings read from a
// "qz32.ini" written for each test:
//   C: fixed disk "System" (folder c), D: fixed disk with the program directory (the home
//   folder), E: CD-ROM "VQOMRAT" (folder cd), F: CD-ROM "OTHERDISC" (folder cd2),
//   N: remote drive "NETDATA" connected to \\server\share (folder net).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/VQCLanguage.h"
#include "foundation/VQFoundationHooks.h"
#include "platform/dialogs/DialogScript.h"
#include "platform/dialogs/Dialogs.h"
#include "platform/files/Volumes.h"
#include "shell/VQDataLocation.h"
#include "shell/VQFileAccess.h"
#include "shell/VQSettings.h"
#include "support/HeadlessTest.h"

// A version file: each string as a 16-bit big-endian length and its bytes.
inline std::string VersionBytes(const std::vector<std::string>& strings) {
    std::string out;
    for (const std::string& s : strings) {
        out.push_back(static_cast<char>(s.size() >> 8));
        out.push_back(static_cast<char>(s.size()));
        out += s;
    }
    return out;
}

class DataFixture : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        for (const char* folder : {"c", "cd", "cd2", "net"}) std::filesystem::create_directories(HomeDir() + "/" + folder);
        std::vector<win::Volume> v(5);
        v[0] = Volume('C', 3, "c", "System");
        v[1] = Volume('D', 3, "", "Home");
        v[2] = Volume('E', 5, "cd", "VQOMRAT");
        v[3] = Volume('F', 5, "cd2", "OTHERDISC");
        v[4] = Volume('N', 4, "net", "NETDATA");
        v[4].remoteName = "\\\\server\\share";
        win::VolumeTable::Get().SetVolumes(v, 'C');
        VQResetSettings();
        VQGetFileAccessHooks() = VQFileAccessHooks{};
        VQGetFileAccessHooks().EndProcess = [](int) {};
        VQInstallDataLocationHooks();
        win::ClearDialogAnswers();
        win::ClearShownDialogs();
    }
    void TearDown() override {
        VQGetFileAccessHooks() = VQFileAccessHooks{};
        VQResetSettings();
        VQResetLanguage();
        win::VolumeTable::Get().InvalidateCache();
        HeadlessTest::TearDown();
    }

    win::Volume Volume(char letter, unsigned type, const std::string& folder, const std::string& label) const {
        win::Volume v;
        v.letter = letter;
        v.type = type;
        v.root = folder.empty() ? HomeDir() : HomeDir() + "/" + folder;
        v.label = label;
        return v;
    }

    // Writes the settings file and reads it as start-up does.
    void Settings(const std::string& directorySection) {
        WriteHomeFile("qz32.ini", "[Directory]\n" + directorySection);
        VQReadSettings();
    }

    static void Answer(const std::string& dialogAndActions) {
        ASSERT_TRUE(win::QueueDialogAnswer(dialogAndActions)) << dialogAndActions;
    }

    // The names of the dialogs shown so far, in order.
    static std::vector<std::string> DialogNames() {
        std::vector<std::string> names;
        for (const auto& d : win::ShownDialogs()) names.push_back(d.name);
        return names;
    }
    static std::string ControlText(const win::DialogRecord& record, int id) {
        for (const auto& t : record.texts)
            if (t.first == id) return t.second;
        return "<none>";
    }
    // The texts of the boxes shown so far, each cut to its "[id]" prefix when it has one.
    std::vector<std::string> BoxIds() const {
        std::vector<std::string> ids;
        for (const auto& b : Boxes()) ids.push_back(b.text.substr(0, b.text.find(']') + 1));
        return ids;
    }
};
