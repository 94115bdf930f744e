// A scratch folder with three volumes (C: fixed, D: CD-ROM "VQOMRAT", N: remote) and a
// private system profile, rebuilt for each test.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/HostSettings.h"
#include "platform/files/Volumes.h"

namespace fs = std::filesystem;

// Volume table and host settings are global, so SetUp installs both afresh for each test. A
// derived SetUp must call this one before it uses m_root or the volumes.
class FilesFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the X characters in place, so the name has to be a writable array.
        char tmpl[] = "/tmp/qz32-files-test-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        m_root = tmpl;
        fs::create_directories(m_root / "c" / "Title" / "Data");
        fs::create_directories(m_root / "d" / "PICS");
        fs::create_directories(m_root / "n" / "share");
        fs::create_directories(m_root / "windows");
        m_oldSettings = win::GetHostSettings();
        win::HostSettings settings = m_oldSettings;
        settings.systemIni = (m_root / "windows" / "win.ini").string();
        win::SetHostSettings(settings);
        std::vector<win::Volume> vols(3);
        vols[0].letter = 'C';
        vols[0].type = 3;
        vols[0].root = (m_root / "c").string();
        vols[0].label = "SYSTEM";
        vols[1].letter = 'D';
        vols[1].type = 5;
        vols[1].root = (m_root / "d").string();
        vols[1].label = "VQOMRAT";
        vols[2].letter = 'N';
        vols[2].type = 4;
        vols[2].root = (m_root / "n").string();
        vols[2].label = "NETDATA";
        vols[2].remoteName = "\\\\server\\share";
        win::VolumeTable::Get().SetVolumes(vols, 'C');
    }
    void TearDown() override {
        win::SetHostSettings(m_oldSettings);
        // With an error_code, file system errors during clean-up are not thrown out of TearDown.
        std::error_code ec;
        fs::remove_all(m_root, ec);
        win::VolumeTable::Get().InvalidateCache();
    }
    // Creates missing parent folders. The temporary stream closes at the end of its statement, so
    // the text is in the file on return.
    static void Write(const fs::path& p, const std::string& text) {
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    // A missing file reads as an empty string, so a test that cares must check existence
    // separately.
    static std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The empty case is separate because appending "" to a path would leave a trailing separator
    // on the volume root.
    fs::path C(const std::string& rel = "") const { return rel.empty() ? m_root / "c" : m_root / "c" / rel; }
    fs::path D(const std::string& rel = "") const { return rel.empty() ? m_root / "d" : m_root / "d" / rel; }
    fs::path m_root;
    win::HostSettings m_oldSettings;
};
