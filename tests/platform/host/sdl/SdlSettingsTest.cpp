/*
 * Checks that the window scale and the fullscreen switch are read from two environment variables,
 * and that unusable text falls back to scale 1 and windowed. The lookup function is passed in, so
 * a map takes the place of the real environment and the tests neither read nor change it.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "platform/host/sdl/SdlSettings.h"

using namespace win;

namespace {

struct SettingsCase {
    const char* scale;       // null: not set
    const char* fullscreen;  // null: not set
    int wantScale;
    bool wantFullscreen;
};

class SdlSettingsTable : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SdlSettingsTable, ComeFromTheEnvironmentWithDefaultsForBadValues) {
    const SettingsCase& c = GetParam();
    std::map<std::string, const char*> env;
    if (c.scale) env["QZ32_SCALE"] = c.scale;
    if (c.fullscreen) env["QZ32_FULLSCREEN"] = c.fullscreen;
    // An absent name gives a null pointer, as getenv does, so an unset variable can be told from
    // one with bad text.
    const SdlSettings s = SdlSettingsFromEnvironment([&](const char* name) -> const char* {
        auto it = env.find(name);
        return it == env.end() ? nullptr : it->second;
    });
    EXPECT_EQ(s.scale, c.wantScale);
    EXPECT_EQ(s.fullscreen, c.wantFullscreen);
}

// Scales 1 to 3 count, with an optional x in either case. Other numbers are not clamped: "4" gives
// 1, not 3, and "22" is not read as 2. The last row shows that both settings work together.
INSTANTIATE_TEST_SUITE_P(
    Table, SdlSettingsTable,
    ::testing::Values(SettingsCase{nullptr, nullptr, 1, false}, SettingsCase{"1", nullptr, 1, false},
                      SettingsCase{"2", nullptr, 2, false}, SettingsCase{"3", nullptr, 3, false},
                      SettingsCase{"2x", nullptr, 2, false}, SettingsCase{"3X", nullptr, 3, false},
                      SettingsCase{"0", nullptr, 1, false}, SettingsCase{"4", nullptr, 1, false},
                      SettingsCase{"-2", nullptr, 1, false}, SettingsCase{"22", nullptr, 1, false},
                      SettingsCase{"big", nullptr, 1, false}, SettingsCase{"", nullptr, 1, false},
                      SettingsCase{nullptr, "1", 1, true}, SettingsCase{nullptr, "yes", 1, true},
                      SettingsCase{nullptr, "TRUE", 1, true}, SettingsCase{nullptr, "on", 1, true},
                      SettingsCase{nullptr, "0", 1, false}, SettingsCase{nullptr, "no", 1, false},
                      SettingsCase{nullptr, "maybe", 1, false}, SettingsCase{"2", "1", 2, true}));

}  // namespace
