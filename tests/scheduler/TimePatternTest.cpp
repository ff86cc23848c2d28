// Time patterns of scheduled jobs against the minutes they name, and the weekday of a locale's week.
#include "scheduler/TimePattern.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using scheduler::ScheduleTime;
using scheduler::TimePatternMatches;

// The minutes 0-59 of 10:xx on Monday 14 December 2026 (a week begun on Monday) that the pattern names.
std::set<int> minutesOf(const std::string &pattern)
{
    std::set<int> out;
    for (int m = 0; m < 60; ++m)
        if (TimePatternMatches(pattern, ScheduleTime{m, 10, 14, 12, 0}))
            out.insert(m);
    return out;
}

std::set<int> allMinutes()
{
    std::set<int> all;
    for (int m = 0; m < 60; ++m)
        all.insert(m);
    return all;
}

TEST(TimePattern, MinuteFieldsNameTheseMinutes)
{
    const struct
    {
        const char *pattern;
        std::set<int> minutes;
    } rows[] = {
        {"*/15 * * * *", {0, 15, 30, 45}},
        {"5,10-20/5 * * * *", {5, 10, 15, 20}},
        {"05 * * * *", {5}},
        {"20-10 * * * *", {}},
        {"70 * * * *", {}},
        {"*,30 * * * *", {0, 30}},
        {"-5 * * * *", {0, 1, 2, 3, 4, 5}},
        {"7 * * * * extra fields", {7}},
        {"*/0 * * * *", {}},
        {"1-5/0 * * * *", {}},
        {"*/-5 * * * *", {}},
        {"0-2000000000 * * * *", allMinutes()},
        {"0-2000000000/1000000000 * * * *", {0}},
        {"99999999999999999999 * * * *", {}},
        {"-99999999999999999999-99999999999999999999 * * * *", allMinutes()},
        {"* * * *", {}},
        {"", {}},
        {"*  * * * *", {}}, // two blanks: an empty hour field, which reads as 0
        {"* * * * *", allMinutes()},
        {"58-61/2 * * * *", {58}},
        {" 3 * * * *", {}}, // a leading blank: an empty minute field (0), then the hour 3
        {"3x,abc * * * *", {0, 3}},
        // "*/" opens a step only at an item's start, and is read before any minus sign.
        {"*/20-40 * * * *", {0, 20, 40}},
        {"1*/20 * * * *", {1}},
    };
    for (const auto &row : rows)
        EXPECT_EQ(minutesOf(row.pattern), row.minutes) << row.pattern;
}

TEST(TimePattern, WorkdaysFollowTheLocalesWeek)
{
    // 13 to 19 December 2026: Sunday to Saturday; Qt numbers Monday 1 ... Sunday 7.
    const int dayOfWeek[7] = {7, 1, 2, 3, 4, 5, 6};
    const struct
    {
        const char *name;
        int firstDay;
        std::set<int> days; // of December at 09:00
    } weeks[] = {
        {"week from Sunday: Monday to Friday", 7, {14, 15, 16, 17, 18}},
        {"week from Monday: Tuesday to Saturday", 1, {15, 16, 17, 18, 19}},
    };
    for (const auto &week : weeks) {
        std::set<int> due;
        for (int i = 0; i < 7; ++i) {
            const int day = 13 + i;
            const ScheduleTime at{0, 9, day, 12, scheduler::WeekdayPosition(dayOfWeek[i], week.firstDay)};
            if (TimePatternMatches("0 9 * * 1-5", at))
                due.insert(day);
            EXPECT_FALSE(TimePatternMatches("0 9 * * 1-5", ScheduleTime{1, 9, day, 12, at.weekday}));
            EXPECT_FALSE(TimePatternMatches("0 9 * * 1-5", ScheduleTime{0, 10, day, 12, at.weekday}));
        }
        EXPECT_EQ(due, week.days) << week.name;
    }
}

TEST(TimePattern, DayOfMonthAndWeekdayMustBothMatch)
{
    const struct
    {
        ScheduleTime at;
        bool due;
    } rows[] = {
        {{30, 2, 1, 3, 0}, true},   // the first of a month on the first day of the week
        {{30, 2, 1, 3, 1}, false},  // the first, another weekday
        {{30, 2, 8, 3, 0}, false},  // the first day of the week, not the first
        {{30, 3, 1, 3, 0}, false},  // another hour
        {{31, 2, 1, 12, 0}, false}, // another minute
    };
    for (const auto &row : rows)
        EXPECT_EQ(TimePatternMatches("30 2 1 * 0", row.at), row.due)
            << row.at.minute << " " << row.at.hour << " " << row.at.day << " " << row.at.weekday;
}

} // namespace
