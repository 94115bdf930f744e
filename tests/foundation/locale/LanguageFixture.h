// Puts the language state into a known language for each test and back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "foundation/VQCLanguage.h"

class LanguageFixture : public ::testing::Test {
protected:
    void TearDown() override { VQResetLanguage(); }

    // As start-up does it: the translation, the set-up with an optional country, the tables.
    static void UseLanguage(std::uint16_t languageId, std::uint16_t codePage, const char* country = "") {
        VQResetLanguage();
        VQSetTranslation(languageId, codePage);
        VQSetCountrySetting(country);
        VQSetupLanguage();
        VQApplyLanguageTables();
    }
};

inline int Sign(int v) { return v < 0 ? -1 : v > 0 ? 1 : 0; }
