// A program directory on drive D: (the test's home folder), a fixed drive C: below it, the
// system profile in the home folder and an in-memory registry, fresh for each test.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/VQCLanguage.h"
#include "platform/files/Registry.h"
#include "platform/files/Volumes.h"
#include "shell/VQSettings.h"
#include "support/HeadlessTest.h"

class SettingsFixture : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        std::filesystem::create_directories(HomeDir() + "/c");
        std::vector<win::Volume> volumes(2);
        volumes[0].letter = 'C';
        volumes[0].root = HomeDir() + "/c";
        volumes[1].letter = 'D';
        volumes[1].root = HomeDir();
        win::VolumeTable::Get().SetVolumes(volumes, 'C');
        win::UseInMemoryRegistry();
        VQResetSettings();
    }
    void TearDown() override {
        VQResetSettings();
        VQResetLanguage();
        win::VolumeTable::Get().InvalidateCache();
        HeadlessTest::TearDown();
    }
    // A file below drive C: ("inst/qz32.ini").
    std::string WriteC(const std::string& relative, const std::string& text) {
        return WriteHomeFile("c/" + relative, text);
    }
};
