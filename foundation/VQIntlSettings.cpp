/*
 * Keeps one shared settings record, fills it from the profile and the string table, and formats a
 * std::tm into date and time text with it. LoadIntlSettings has to run before the names are
 * needed: until then the day and month names are empty, while separators and pictures already hold
 * their defaults. A long date picture is parsed into elements that are put out in one of three
 * fixed orders; a short one is only searched for its letters. The overloads without a time read
 * the local clock and pass it on.
 */
#include "foundation/VQIntlSettings.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/VQMessageIds.h"
#include "platform/files/Profile.h"
#include "platform/resources/Module.h"
#include "platform/resources/Resources.h"

namespace {

constexpr const char* kSection = "intl";
constexpr const char* kDefaultLongDate = "ddd', 'MMMM' 'dd', 'yyyy";

VQIntlSettings& Settings() {
    static VQIntlSettings settings;
    return settings;
}

// The target's present content is the fallback for a missing key, so it must hold the default
// before the call. A longer value is cut to N - 1 characters: the five-byte morning text keeps
// four.
template <std::size_t N>
void ReadText(const char* key, char (&target)[N]) {
    char buffer[64] = {};
    win::GetProfileStringA(kSection, key, target, buffer, sizeof buffer);
    std::snprintf(target, N, "%s", buffer);
}

void ReadChar(const char* key, char& target) {
    // The current character, made into a one-letter string, is the fallback. Only the first
    // character of the value read is used.
    const char fallback[2] = {target, '\0'};
    char buffer[8] = {};
    win::GetProfileStringA(kSection, key, fallback, buffer, sizeof buffer);
    // An empty value keeps the default: a missing separator would end the text early.
    if (buffer[0] != '\0') target = buffer[0];
}

template <std::size_t N>
void LoadName(unsigned id, char (&target)[N]) {
    win::LoadStringA(win::GetModuleHandleA(nullptr), id, target, static_cast<int>(N));
}

// ---- long date pictures ----

enum class Kind { DayName, Month, Day, Year };

struct Element {
    Kind kind;
    int width;           // run length of the picture letters
    std::string after;   // the text that follows it up to the next element
};

// Splits a picture into runs of d, M or y, each with the text that follows it. The default picture
// gives a day name of width 3 followed by ", ", a month of width 4 followed by a blank, a day of
// width 2 followed by ", " and a year of width 4 followed by nothing.
std::vector<Element> ParseLongPicture(const char* picture) {
    std::vector<Element> elements;
    std::string leading;  // text before the first element is not shown
    auto text = [&]() -> std::string& { return elements.empty() ? leading : elements.back().after; };
    for (std::size_t i = 0; picture[i] != '\0';) {
        const char c = picture[i];
        if (c == '\'') {
            // Quoted text is copied as it stands, so a d, M or y inside it starts no element. A
            // quote that is never closed runs to the end of the picture.
            ++i;
            while (picture[i] != '\0' && picture[i] != '\'') text() += picture[i++];
            if (picture[i] == '\'') ++i;
            continue;
        }
        if (c == 'd' || c == 'M' || c == 'y') {
            int run = 0;
            while (picture[i] == c) {
                ++run;
                ++i;
            }
            Kind kind = c == 'M' ? Kind::Month : c == 'y' ? Kind::Year : Kind::Day;
            // Only the very first element can be a day name. A later run of d, however long, is
            // the day of the month, so FormatLongDate need look for the name at index 0 alone.
            if (c == 'd' && elements.empty() && run >= 3) kind = Kind::DayName;
            elements.push_back(Element{kind, run, {}});
            continue;
        }
        text() += c;
        ++i;
    }
    return elements;
}

std::string FormatElement(const Element& e, const std::tm& when, const VQIntlSettings& s) {
    char buffer[32] = {};
    // Values outside the name arrays fall back to entry 0, which keeps the indexing below in
    // bounds.
    const int month = when.tm_mon >= 0 && when.tm_mon < 12 ? when.tm_mon : 0;
    const int weekday = when.tm_wday >= 0 && when.tm_wday < 7 ? when.tm_wday : 0;
    const int year = when.tm_year + 1900;
    switch (e.kind) {
    case Kind::DayName:
        return e.width >= 4 ? s.m_DayNames[weekday] : s.m_ShortDayNames[weekday];
    case Kind::Month:
        if (e.width >= 4) return s.m_MonthNames[month];
        if (e.width == 3) return s.m_ShortMonthNames[month];
        std::snprintf(buffer, sizeof buffer, e.width == 2 ? "%02d" : "%d", month + 1);
        return buffer;
    case Kind::Day:
        std::snprintf(buffer, sizeof buffer, e.width >= 2 ? "%02d" : "%d", when.tm_mday);
        return buffer;
    case Kind::Year:
        if (e.width >= 3) {
            std::snprintf(buffer, sizeof buffer, "%d", year);
        } else {
            // The second modulo keeps the result in 0 to 99 for a negative year as well: -5 % 100
            // is -5, and (-5 + 100) % 100 is 95.
            std::snprintf(buffer, sizeof buffer, "%d", ((year % 100) + 100) % 100);
        }
        return buffer;
    }
    return {};
}

// Picks the first element of each kind, chooses the order from the element that leads after the
// day name, and joins the parts, each with its own trailing text.
std::string FormatLongDate(const char* picture, int flags, const std::tm& when, const VQIntlSettings& s) {
    std::vector<Element> elements = ParseLongPicture(picture);
    std::size_t first = 0;
    if (!elements.empty() && elements[0].kind == Kind::DayName) first = 1;
    if (first >= elements.size()) {
        // A picture with nothing besides a day name is replaced by the default one. The comparison
        // ends the recursion if the default itself were to land here.
        if (std::strcmp(picture, kDefaultLongDate) == 0) return {};
        return FormatLongDate(kDefaultLongDate, flags, when, s);
    }
    // Indexed by the Kind value. The first element of a kind wins and repeats are dropped; the
    // pointers stay valid because the vector no longer changes.
    const Element* byKind[4] = {};
    for (std::size_t i = first; i < elements.size(); ++i) {
        const auto k = static_cast<std::size_t>(elements[i].kind);
        if (byKind[k] == nullptr) byKind[k] = &elements[i];
    }
    // Only the leading element decides the order. "dd MMMM yyyy" gives day, month, year, but "yyyy
    // dd MM" still comes out as year, month, day, with each part taking its following text along.
    Kind order[3] = {Kind::Month, Kind::Day, Kind::Year};
    if (elements[first].kind == Kind::Day) {
        order[0] = Kind::Day;
        order[1] = Kind::Month;
    } else if (elements[first].kind == Kind::Year) {
        order[0] = Kind::Year;
        order[1] = Kind::Month;
        order[2] = Kind::Day;
    }
    std::string result;
    // The text after the day name goes with it, so with kDateNoDayName the default picture starts
    // directly at the month and not at a stray ", ".
    if (first == 1 && (flags & kDateNoDayName) == 0) {
        result += FormatElement(elements[0], when, s);
        result += elements[0].after;
    }
    for (Kind k : order) {
        const Element* e = byKind[static_cast<std::size_t>(k)];
        if (e == nullptr) continue;
        result += FormatElement(*e, when, s);
        result += e->after;
    }
    return result;
}

// The short form: each part's width from the picture, every part zero-padded, the parts in the
// order the picture gives them.
std::string FormatShortDate(const char* picture, const std::tm& when) {
    const std::string p = picture;
    const bool twoDigitDay = p.find("dd") != std::string::npos;
    const bool twoDigitMonth = p.find("MM") != std::string::npos;
    const bool fullYear = p.find("yyy") != std::string::npos;
    char separator = '/';
    const std::size_t lastM = p.rfind('M');
    // The character after the last M serves for both gaps: "d.M.yyyy" gives '.', so 5 March 2001
    // becomes "5.3.2001".
    if (lastM != std::string::npos && lastM + 1 < p.size()) separator = p[lastM + 1];

    // The offset of the part's first letter in the picture is the sort key. A missing letter gives
    // npos, the largest value, and so sorts behind the parts that were found.
    struct Part {
        std::size_t at;
        std::string text;
    };
    char buffer[16];
    const int year = when.tm_year + 1900;
    std::vector<Part> parts;
    std::snprintf(buffer, sizeof buffer, twoDigitMonth ? "%02d" : "%d", when.tm_mon + 1);
    parts.push_back({p.find('M'), buffer});
    std::snprintf(buffer, sizeof buffer, twoDigitDay ? "%02d" : "%d", when.tm_mday);
    parts.push_back({p.find('d'), buffer});
    if (fullYear) {
        std::snprintf(buffer, sizeof buffer, "%04d", year);
    } else {
        std::snprintf(buffer, sizeof buffer, "%02d", ((year % 100) + 100) % 100);
    }
    parts.push_back({p.find('y'), buffer});
    // A part the picture lacks keeps its place of month, day, year after the others.
    std::stable_sort(parts.begin(), parts.end(), [](const Part& a, const Part& b) { return a.at < b.at; });
    std::string result;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (i > 0) result += separator;
        result += parts[i].text;
    }
    return result;
}

std::tm Now() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

}  // namespace

void LoadIntlSettings() {
    VQIntlSettings& s = Settings();
    // Every key starts from its default; the names are kept once loaded.
    const VQIntlSettings defaults;
    // The reads below fall back on the current values, so these must be reset first. Otherwise a
    // key removed since the last load would keep its old value.
    s.m_Time24 = defaults.m_Time24;
    s.m_HourLeadingZero = defaults.m_HourLeadingZero;
    s.m_DateSeparator = defaults.m_DateSeparator;
    s.m_TimeSeparator = defaults.m_TimeSeparator;
    std::memcpy(s.m_Morning, defaults.m_Morning, sizeof s.m_Morning);
    std::memcpy(s.m_Afternoon, defaults.m_Afternoon, sizeof s.m_Afternoon);
    std::memcpy(s.m_ShortDate, defaults.m_ShortDate, sizeof s.m_ShortDate);
    std::memcpy(s.m_LongDate, defaults.m_LongDate, sizeof s.m_LongDate);
    s.m_Time24 = static_cast<int>(win::GetProfileIntA(kSection, "iTime", 0));
    s.m_HourLeadingZero = static_cast<int>(win::GetProfileIntA(kSection, "iTLzero", 1));
    ReadChar("sDate", s.m_DateSeparator);
    ReadChar("sTime", s.m_TimeSeparator);
    ReadText("s1159", s.m_Morning);
    ReadText("s2359", s.m_Afternoon);
    ReadText("sShortDate", s.m_ShortDate);
    ReadText("sLongDate", s.m_LongDate);
    // The first day name stands for the whole set: while it is empty, all four name tables are
    // loaded again.
    if (s.m_DayNames[0][0] == '\0') {
        for (unsigned i = 0; i < 7; ++i) {
            // The ids run on from the base, so the last day name is 13024 + 6 = 13030. The index
            // is later matched with tm_wday, which counts from Sunday as 0, so the strings must be
            // in that order.
            LoadName(kMsgDayNames + i, s.m_DayNames[i]);
            LoadName(kMsgShortDayNames + i, s.m_ShortDayNames[i]);
        }
        for (unsigned i = 0; i < 12; ++i) {
            LoadName(kMsgMonthNames + i, s.m_MonthNames[i]);
            LoadName(kMsgShortMonthNames + i, s.m_ShortMonthNames[i]);
        }
    }
}

const VQIntlSettings& VQGetIntlSettings() { return Settings(); }

// Emptying the names also makes the next LoadIntlSettings fetch them again.
void VQResetIntlSettings() { Settings() = VQIntlSettings{}; }

void FormatDate(VQCString& out, int flags, const std::tm& when) {
    const VQIntlSettings& s = Settings();
    const std::string text = (flags & kDateShort) != 0 ? FormatShortDate(s.m_ShortDate, when)
                                                       : FormatLongDate(s.m_LongDate, flags, when, s);
    out = text.c_str();
}

// Appends hour, minutes, seconds and half-day text in turn, with n as the write position. With the
// default settings 00:05:09 gives "12:05:09 AM", and 15:07 with kTimeNoSeconds gives "03:07 PM".
void FormatTime(VQCString& out, int flags, const std::tm& when) {
    const VQIntlSettings& s = Settings();
    // The flag can force the 24-hour clock but cannot force the 12-hour one.
    const bool clock24 = (flags & kTime24Hour) != 0 || s.m_Time24 == 1;
    int hour = when.tm_hour;
    if (!clock24) {
        // Both midnight (0) and noon (12) leave remainder 0 and are shown as 12.
        hour %= 12;
        if (hour == 0) hour = 12;
    }
    char buffer[48];
    int n = std::snprintf(buffer, sizeof buffer, s.m_HourLeadingZero == 1 ? "%02d" : "%d", hour);
    n += std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), "%c%02d", s.m_TimeSeparator,
                       when.tm_min);
    if ((flags & kTimeNoSeconds) == 0) {
        n += std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), "%c%02d", s.m_TimeSeparator,
                           when.tm_sec);
    }
    if (!clock24) {
        // Tests the original hour, since the reduced one no longer tells morning from afternoon.
        std::snprintf(buffer + n, sizeof buffer - static_cast<std::size_t>(n), " %s",
                      when.tm_hour < 12 ? s.m_Morning : s.m_Afternoon);
    }
    out = buffer;
}

void FormatDate(VQCString& out, int flags) { FormatDate(out, flags, Now()); }

void FormatTime(VQCString& out, int flags) { FormatTime(out, flags, Now()); }
