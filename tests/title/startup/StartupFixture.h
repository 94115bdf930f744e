// The program's own start-up on a title the test writes: the application object wired as the
// program's entry wires it, the data on the test's folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/VQCLanguage.h"
#include "foundation/VQFoundationHooks.h"
#include "shell/VQFileAccess.h"
#include "shell/VQWindowClasses.h"
#include "shell/main/VQSetUpLibraries.h"
#include "support/HeadlessTest.h"
#include "title/VQCTitleApplication.h"
#include "tools/titlewriter/TitleWriter.h"

class TitleStartup : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        ASSERT_TRUE(titlewriter::WriteMinimalTitle(HomeDir() + "/qz32.png"));
        WriteIni("");
    }
    void TearDown() override {
        VQShutdownTitle();
        VQUnregisterWindowClasses();
        VQResetLanguage();
        VQGetFileAccessHooks() = VQFileAccessHooks{};
        VQGetFoundationHooks() = VQFoundationHooks{};
        HeadlessTest::TearDown();
    }
    void WriteIni(const std::string& extraLines) {
        WriteHomeFile("qz32.ini", "[Directory]\r\nNetWork=1\r\nData=" + HomeDir() + "\r\n" + extraLines);
    }
    VQCStartupInfo Info() {
        m_Cmd = "/START=3";
        return VQCStartupInfo{nullptr, nullptr, m_Cmd.data()};
    }
    std::string m_Cmd;
};

