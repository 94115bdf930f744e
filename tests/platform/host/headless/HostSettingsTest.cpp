/*
 * Checks how the host's settings are worked out from environment variables, and how the parsers
 * for two of those variables treat good and bad text. A case fills a map of variables, hands it
 * over as a lookup function in place of the real environment, and compares the settings that come
 * back. The screen size and refusal suites send a text through the parser directly and then
 * through its variable, so a refused text is also seen to leave the default. The last test writes
 * the settings shared by the process and reads them back.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/core/HostSettings.h"

namespace {

struct Env {
    std::map<std::string, std::string> vars;
    // The returned function keeps a pointer to this Env, so it must not be called after the Env is
    // gone. An unset name gives null, while a variable set to nothing gives an empty string.
    win::EnvironmentLookup Lookup() const {
        return [this](const char* name) -> const char* {
            const auto it = vars.find(name);
            return it == vars.end() ? nullptr : it->second.c_str();
        };
    }
};

// The second argument stands for the program's folder, which home and win.ini fall back to when no
// variable names another place.
win::HostSettings From(const Env& env) { return win::HostSettingsFromEnvironment(env.Lookup(), "/opt/qz32/bin"); }

TEST(HostSettings, DefaultsWithoutAnyVariable) {
    const auto s = From(Env{});
    EXPECT_EQ(s.host, "headless");
    EXPECT_EQ(s.home, "/opt/qz32/bin");
    EXPECT_EQ(s.systemIni, "/opt/qz32/bin/win.ini") << "no HOME: beside the program";
    EXPECT_EQ(s.screenWidth, 640);
    EXPECT_EQ(s.screenHeight, 480);
    EXPECT_TRUE(s.script.empty());
}

struct HostCase {
    std::map<std::string, std::string> vars;
    const char* host;
};

class HostChoice : public ::testing::TestWithParam<HostCase> {};

TEST_P(HostChoice, FollowsTheDisplayUnlessSet) {
    EXPECT_EQ(From(Env{GetParam().vars}).host, GetParam().host);
}

// QZ32_HOST wins over the display variables and is matched without regard to case. An empty
// DISPLAY counts as no display, and the unknown name "vga" ends as headless.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostChoice,
    ::testing::Values(HostCase{{{"DISPLAY", ":0"}}, "sdl"}, HostCase{{{"WAYLAND_DISPLAY", "wayland-0"}}, "sdl"},
                      HostCase{{{"DISPLAY", ""}}, "headless"},
                      HostCase{{{"DISPLAY", ":0"}, {"QZ32_HOST", "headless"}}, "headless"},
                      HostCase{{{"QZ32_HOST", "sdl"}}, "sdl"},
                      HostCase{{{"QZ32_HOST", "vga"}}, "headless"},
                      HostCase{{{"QZ32_HOST", "SDL"}}, "sdl"}));

TEST(HostSettings, PathsFromTheEnvironment) {
    Env env;
    env.vars = {{"QZ32_HOME", "/data/title//"}, {"HOME", "/home/kid"}, {"QZ32_SCRIPT", "/tmp/tour.txt"}};
    auto s = From(env);
    EXPECT_EQ(s.home, "/data/title");
    EXPECT_EQ(s.systemIni, "/home/kid/.config/qz32/win.ini");
    EXPECT_EQ(s.script, "/tmp/tour.txt");

    // The same Env grows step by step, so each check shows which variable wins: XDG_CONFIG_HOME
    // over HOME, then QZ32_SYSTEM_INI over both.
    env.vars["XDG_CONFIG_HOME"] = "/home/kid/cfg/";
    EXPECT_EQ(From(env).systemIni, "/home/kid/cfg/qz32/win.ini");
    env.vars["XDG_CONFIG_HOME"] = "relative/cfg";
    EXPECT_EQ(From(env).systemIni, "/home/kid/.config/qz32/win.ini") << "a relative XDG folder is ignored";
    env.vars["QZ32_SYSTEM_INI"] = "/etc/qz32/win.ini";
    EXPECT_EQ(From(env).systemIni, "/etc/qz32/win.ini");
}

struct ScreenCase {
    const char* text;
    bool ok;
    int w, h;
};

class ScreenSize : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScreenSize, ParsesWidthByHeight) {
    // No valid size is negative, so finding -1 afterwards shows that the parser did not write.
    int w = -1, h = -1;
    EXPECT_EQ(win::ParseScreenSize(GetParam().text, w, h), GetParam().ok);
    if (GetParam().ok) {
        EXPECT_EQ(w, GetParam().w);
        EXPECT_EQ(h, GetParam().h);
    } else {
        EXPECT_EQ(w, -1) << "left alone on failure";
    }
    Env env;
    env.vars["QZ32_SCREEN"] = GetParam().text;
    const auto s = From(env);
    EXPECT_EQ(s.screenWidth, GetParam().ok ? GetParam().w : 640);
    EXPECT_EQ(s.screenHeight, GetParam().ok ? GetParam().h : 480);
}

// The w and h of a refused row are not read, because the test expects 640 by 480 there.
INSTANTIATE_TEST_SUITE_P(Texts, ScreenSize,
                         ::testing::Values(ScreenCase{"800x600", true, 800, 600}, ScreenCase{"1024X768", true, 1024, 768},
                                           ScreenCase{"640x", false, 0, 0}, ScreenCase{"x480", false, 0, 0},
                                           ScreenCase{"0x480", false, 0, 0}, ScreenCase{"640x480x8", false, 0, 0},
                                           ScreenCase{"-640x480", false, 0, 0}, ScreenCase{"99999x480", false, 0, 0},
                                           ScreenCase{"big", false, 0, 0}));

struct RefusalCase {
    const char* text;
    bool ok;
    // One entry for each refusal, in order; empty when the text is not accepted.
    std::vector<unsigned> results;
};

class WaveOutRefusal : public ::testing::TestWithParam<RefusalCase> {};

TEST_P(WaveOutRefusal, ParsesCodeAndCount) {
    std::vector<unsigned> results;
    EXPECT_EQ(win::ParseWaveOutRefusals(GetParam().text, results), GetParam().ok);
    Env env;
    env.vars["QZ32_WAVEOUT_REFUSE"] = GetParam().text;
    EXPECT_EQ(From(env).waveOutRefusals, GetParam().results);
}

// "32x6" means code 32 six times over, and a code without a count stands for one refusal. A zero
// code, a zero count and trailing characters are refused.
INSTANTIATE_TEST_SUITE_P(Texts, WaveOutRefusal,
                         ::testing::Values(RefusalCase{"6", true, {6}}, RefusalCase{"32x6", true, {32, 32, 32, 32, 32, 32}},
                                           RefusalCase{"4X2", true, {4, 4}}, RefusalCase{"0", false, {}},
                                           RefusalCase{"6x0", false, {}}, RefusalCase{"6x", false, {}},
                                           RefusalCase{"6x2y", false, {}}, RefusalCase{"busy", false, {}}));

TEST(HostSettings, SettingThemChangesTheGeneration) {
    const auto before = win::HostSettingsGeneration();
    win::HostSettings s;
    s.home = "/x";
    win::SetHostSettings(s);
    // Only a difference is asked for, so the test depends neither on the starting value nor on the
    // step.
    EXPECT_NE(win::HostSettingsGeneration(), before);
    EXPECT_EQ(win::GetHostSettings().home, "/x");
}

}  // namespace
