/*
 * Checks how dates and times are formatted from the [intl] section of a win.ini profile. Each test
 * writes a profile and loads it, then most format a fixed moment through the Date or Time helper
 * and compare the text, while two look at the loaded settings directly. Those settings are global
 * state, so the fixture resets them before and after every test. Date pictures run from a
 * parameter table, where each case supplies one profile entry, the flags and the expected text.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "support/HeadlessTest.h"
#include "foundation/VQIntlSettings.h"

namespace {

// Takes calendar values and shifts them to what std::tm holds: year 2000 is stored as 100 and
// month 7 as 6. The weekday is not worked out from the date, so the caller must pass the matching
// one, counted from Sunday as 0.
std::tm At(int year, int month, int day, int weekday, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_wday = weekday;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

const std::tm kJuly4 = At(2000, 7, 4, 2, 15, 7, 9);

class IntlSettingsTest : public qz32test::HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        VQResetIntlSettings();
    }
    void TearDown() override {
        VQResetIntlSettings();
        HeadlessTest::TearDown();
    }
    // Writes the [intl] section of the system profile and loads it.
    void Load(const std::string& lines) {
        WriteHomeFile("win.ini", "[intl]\n" + lines);
        LoadIntlSettings();
    }
    static std::string Date(int flags, const std::tm& when = kJuly4) {
        VQCString out;
        FormatDate(out, flags, when);
        // The text pointer can be null, and building a std::string from null is undefined, so null
        // becomes an empty string.
        return out.GetText() != nullptr ? out.GetText() : "";
    }
    static std::string Time(int flags, const std::tm& when = kJuly4) {
        VQCString out;
        FormatTime(out, flags, when);
        return out.GetText() != nullptr ? out.GetText() : "";
    }
};

TEST_F(IntlSettingsTest, TimeWithTheDefaultsAndTheLeadingZeroSetting) {
    Load("");
    EXPECT_EQ(Time(0), "03:07:09 PM");
    EXPECT_EQ(Time(kTime24Hour | kTimeNoSeconds), "15:07");
    // Hours 0 and 12 both print as 12 on the twelve-hour clock, and the suffix alone tells them
    // apart.
    EXPECT_EQ(Time(0, At(2000, 7, 4, 2, 0, 5, 0)), "12:05:00 AM");
    EXPECT_EQ(Time(0, At(2000, 7, 4, 2, 12, 0, 0)), "12:00:00 PM");
    Load("iTLzero=0\n");
    EXPECT_EQ(Time(0), "3:07:09 PM");
}

TEST_F(IntlSettingsTest, TimeFromTheSettings) {
    Load("iTime=1\nsTime=.\ns1159=vm\ns2359=nm\n");
    EXPECT_EQ(Time(0), "15.07.09");
    EXPECT_EQ(Time(kTimeNoSeconds), "15.07");
    // Keys left out go back to their defaults.
    Load("s1159=vorm\ns2359=nach\n");
    EXPECT_EQ(Time(0, At(2000, 7, 4, 2, 9, 30, 0)), "09:30:00 vorm");
    EXPECT_EQ(Time(0), "03:07:09 nach");
}

TEST_F(IntlSettingsTest, LongDateWithTheDefaults) {
    Load("");
    EXPECT_EQ(Date(0), "Tue, July 04, 2000");
    EXPECT_EQ(Date(kDateNoDayName), "July 04, 2000");
}

struct PictureCase {
    const char* picture;
    int flags;
    std::tm when;
    const char* expected;
};

class DatePictureTest : public IntlSettingsTest, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(DatePictureTest, FormatsThePicture) {
    const PictureCase& c = GetParam();
    // The flag picks the key as well as the format, so the picture is loaded under the setting
    // that this format reads.
    const char* key = (c.flags & kDateShort) != 0 ? "sShortDate" : "sLongDate";
    Load(std::string(key) + "=" + c.picture + "\n");
    EXPECT_EQ(Date(c.flags, c.when), c.expected) << c.picture;
}

// Text in single quotes is copied without its quotes. A two-digit year is padded in the short
// form, where 2005 gives 05, but not in the long form, where 2009 gives 9.
const PictureCase kPictures[] = {
    {"MM/dd/yy", kDateShort, kJuly4, "07/04/00"},
    {"dd.MM.yyyy", kDateShort, kJuly4, "04.07.2000"},
    {"d/M/yy", kDateShort, kJuly4, "4/7/00"},
    {"M-d-yyyy", kDateShort, kJuly4, "7-4-2000"},
    // Year-first pictures keep the picture's order, zero-padded.
    {"yyyy-MM-dd", kDateShort, kJuly4, "2000-07-04"},
    {"yy/MM/dd", kDateShort, At(2005, 3, 9, 3, 0, 0, 0), "05/03/09"},
    {"yy/M/d", kDateShort, At(2005, 3, 9, 3, 0, 0, 0), "05/3/9"},
    {"dddd, d. MMMM yyyy", 0, kJuly4, "Tuesday, 4. July 2000"},
    {"dddd, d. MMMM yyyy", kDateNoDayName, kJuly4, "4. July 2000"},
    {"ddd d MMM yyyy", 0, kJuly4, "Tue 4 Jul 2000"},
    {"MMMM d', 'yyyy", 0, At(2026, 12, 17, 4, 0, 0, 0), "December 17, 2026"},
    {"yyyy'年'M'月'd'日'", 0, kJuly4, "2000年7月4日"},
    {"dd/MM/yy", 0, At(2009, 1, 2, 5, 0, 0, 0), "02/01/9"},
    // A picture without a date element falls back to the default long picture.
    {"'no date'.", 0, kJuly4, "Tue, July 04, 2000"},
};

INSTANTIATE_TEST_SUITE_P(Pictures, DatePictureTest, ::testing::ValuesIn(kPictures));

TEST_F(IntlSettingsTest, NamesLoadOnceFromTheStringTable) {
    Load("");
    const VQIntlSettings& s = VQGetIntlSettings();
    // Days count from Sunday and months from January, both from 0, which matches tm_wday and
    // tm_mon.
    EXPECT_STREQ(s.m_DayNames[0], "Sunday");
    EXPECT_STREQ(s.m_ShortDayNames[6], "Sat");
    EXPECT_STREQ(s.m_MonthNames[11], "December");
    EXPECT_STREQ(s.m_ShortMonthNames[0], "Jan");
}

TEST_F(IntlSettingsTest, OverlongSettingsAreCut) {
    Load("s1159=MORNING\nsShortDate=dd.MM.yyyy.dd.MM.yyyy\n");
    const VQIntlSettings& s = VQGetIntlSettings();
    // Four of the seven letters of MORNING are kept, and below, 11 of the picture's 21 characters.
    EXPECT_STREQ(s.m_Morning, "MORN");
    EXPECT_EQ(std::string(s.m_ShortDate).size(), 11u);
}

}  // namespace
