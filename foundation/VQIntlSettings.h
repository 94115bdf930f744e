// The system's international date and time settings (WIN.INI section "intl") with the day and
// month names of the string table, and the date and time texts formatted from them.
#pragma once

#include <cstdint>
#include <ctime>

#include "foundation/VQCString.h"

// The values loaded by LoadIntlSettings; the defaults stand for missing keys.
struct VQIntlSettings {
    int m_Time24 = 0;         // iTime: 1 for a 24-hour clock
    int m_HourLeadingZero = 1; // iTLzero
    char m_DateSeparator = '/';
    char m_TimeSeparator = ':';
    char m_Morning[5] = "AM";
    char m_Afternoon[5] = "PM";
    char m_ShortDate[12] = "MM/dd/yy";
    char m_LongDate[35] = "ddd', 'MMMM' 'dd', 'yyyy";
    char m_DayNames[7][13] = {};
    char m_ShortDayNames[7][5] = {};
    char m_MonthNames[12][13] = {};
    char m_ShortMonthNames[12][5] = {};
};

// Reads the "intl" settings and, while the day names are still empty, the names.
void LoadIntlSettings();
const VQIntlSettings& VQGetIntlSettings();
// Back to the defaults with no names (for tests).
void VQResetIntlSettings();

// Flags of FormatDate and FormatTime.
constexpr int kDateShort = 1;    // the short form
constexpr int kDateNoDayName = 2; // long form without the leading day name
constexpr int kTime24Hour = 1;   // force the 24-hour clock
constexpr int kTimeNoSeconds = 4;

// The current local date or time.
void FormatDate(VQCString& out, int flags);
void FormatTime(VQCString& out, int flags);
// The same for a given local time.
void FormatDate(VQCString& out, int flags, const std::tm& when);
void FormatTime(VQCString& out, int flags, const std::tm& when);
