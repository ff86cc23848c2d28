// Date and time texts of the stand-in library: what OCIDateToText and OCIDateTimeToText answer.

#include "standins/wire/OraFormat.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>

namespace {

standin::DateTimeFields fields(int year, int month, int day, int hour, int minute, int second, uint32_t nanos,
                               int zoneMinutes = 0)
{
    return standin::DateTimeFields{year, month, day, hour, minute, second, nanos, true, zoneMinutes};
}

} // namespace

TEST(StandinFormat, FormatsEveryElementWithItsWidth)
{
    struct Case
    {
        standin::DateTimeFields value;
        const char *format;
        int fsprec;
        const char *text;
    };
    const Case cases[] = {
        {fields(2021, 2, 3, 4, 5, 6, 250000000), "YYYY-MM-DD HH24:MI:SS", 0, "2021-02-03 04:05:06"},
        {fields(2021, 2, 3, 4, 5, 6, 250000000), "YYYY-MM-DD HH24:MI:SS.FF", 9,
         "2021-02-03 04:05:06.250000000"},
        // A bare FF takes the precision asked for, or 6; FF1 to FF9 their own.
        {fields(2021, 2, 3, 4, 5, 6, 250000000), "SS.FF", 0, "06.250000"},
        {fields(2021, 2, 3, 4, 5, 6, 123456789), "SS.FF3", 9, "06.123"},
        {fields(2021, 2, 3, 4, 5, 6, 5), "FF9", 0, "000000005"},
        // Small years keep four digits; the zone is signed hours and minutes.
        {fields(5, 12, 31, 23, 59, 59, 0), "YYYY-MM-DD HH:MI:SS", 0, "0005-12-31 23:59:59"},
        {fields(2020, 1, 1, 10, 0, 0, 0, -330), "HH24:MI TZR", 0, "10:00 -05:30"},
        {fields(2020, 1, 1, 10, 0, 0, 0, 60), "yyyy tzr", 0, "2020 +01:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(standin::formatWithFormat(c.value, c.format, c.fsprec), c.text) << c.format;
}

// A fetch formats the values of several date and timestamp columns row after row, and binds parse with
// yet other formats in between: each value keeps its own format's text, however the formats alternate.
TEST(StandinFormat, AlternatingFormatsEachKeepTheirElements)
{
    const standin::DateTimeFields value = fields(2021, 2, 3, 4, 5, 6, 250000000, 90);
    const struct
    {
        const char *format;
        const char *text;
    } columns[] = {
        {"YYYY-MM-DD HH24:MI:SS", "2021-02-03 04:05:06"},
        {"YYYY-MM-DD HH24:MI:SS.FF", "2021-02-03 04:05:06.250000"},
        {"HH24:MI TZR", "04:05 +01:30"},
        {"DD.MM.YYYY", "03.02.2021"},
        {"SS.FF0", "06.2500000"}, // FF then the literal 0
        {"MI", "05"},
    };
    for (int row = 0; row < 3; ++row) {
        for (const auto &c : columns) {
            EXPECT_EQ(standin::formatWithFormat(value, c.format, 0), c.text) << c.format << " row " << row;
            standin::DateTimeFields parsed;
            ASSERT_TRUE(standin::parseWithFormat("2020-01-01 10:00:00", "YYYY-MM-DD HH24:MI:SS", parsed));
            EXPECT_EQ(parsed.hour, 10);
        }
    }
}

// Fields too wide for their element are written whole, as printf's zero padding writes them, and the
// next in-range value of the same format is laid out as before.
TEST(StandinFormat, FieldsWiderThanTheirElementAreWrittenWhole)
{
    const char *format = "YYYY-MM-DD HH24:MI:SS TZR";
    const struct
    {
        standin::DateTimeFields value;
        const char *text;
    } cases[] = {
        {fields(2021, 2, 3, 4, 5, 6, 0, 90), "2021-02-03 04:05:06 +01:30"},
        {fields(12345, 2, 3, 4, 5, 6, 0, 0), "12345-02-03 04:05:06 +00:00"},
        {fields(-44, 3, 15, 12, 0, 0, 0, 0), "-044-03-15 12:00:00 +00:00"},
        {fields(2021, 2, 3, 4, 5, 6, 0, -6000), "2021-02-03 04:05:06 -100:00"},
        {fields(2021, 2, 3, 4, 5, 6, 0, -90), "2021-02-03 04:05:06 -01:30"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(standin::formatWithFormat(c.value, format, 0), c.text);
}

// A bare FF takes the precision of each call, however they alternate on one format.
TEST(StandinFormat, BareFractionFollowsThePrecisionOfEachCall)
{
    const standin::DateTimeFields value = fields(2021, 2, 3, 4, 5, 6, 123456789);
    const struct
    {
        int fsprec;
        const char *text;
    } calls[] = {{3, "06.123"}, {9, "06.123456789"}, {0, "06.123456"}, {3, "06.123"}, {1, "06.1"}};
    for (const auto &c : calls) {
        EXPECT_EQ(standin::formatWithFormat(value, "SS.FF", c.fsprec), c.text) << c.fsprec;
        EXPECT_EQ(standin::formatWithFormat(value, "SS.FF2", c.fsprec), "06.12") << c.fsprec;
    }
}

// The into-buffer form writes the same text and says how long it is.
TEST(StandinFormat, IntoBufferWritesTheSameText)
{
    const standin::DateTimeFields value = fields(2021, 2, 3, 4, 5, 6, 250000000, 330);
    for (const char *format : {"YYYY-MM-DD HH24:MI:SS.FF", "DD.MM.YYYY", "HH24:MI TZR", "", "FF0"}) {
        std::string out(standin::formattedLengthBound(format) + 1, '#');
        const size_t n = standin::formatWithFormatInto(value, format, 6, out.data());
        ASSERT_LE(n, standin::formattedLengthBound(format)) << format;
        EXPECT_EQ(out.substr(0, n), standin::formatWithFormat(value, format, 6)) << format;
        EXPECT_EQ(out[standin::formattedLengthBound(format)], '#') << format;
    }
}

// The stored forms the server keeps and the shorter ones a table may hold read to the same fields.
TEST(StandinFormat, StoredDateTimesReadEveryForm)
{
    const struct
    {
        const char *text;
        bool valid;
        standin::DateTimeFields value;
    } cases[] = {
        {"2021-02-03 04:05:06", true, fields(2021, 2, 3, 4, 5, 6, 0)},
        {"2021-02-03T04:05:06.25", true, fields(2021, 2, 3, 4, 5, 6, 250000000)},
        {"2021-02-03 04:05:06.123456789 +05:30", true, fields(2021, 2, 3, 4, 5, 6, 123456789, 330)},
        {"2021-02-03 04:05:06 -01:00", true, fields(2021, 2, 3, 4, 5, 6, 0, -60)},
        {"2021-2-3 4:5:6", true, fields(2021, 2, 3, 4, 5, 6, 0)},
        {"2021-02-03", true, fields(2021, 2, 3, 0, 0, 0, 0)},
        {"2021-02-03 04:05", true, fields(2021, 2, 3, 4, 5, 0, 0)},
        {"2021-02-03 04:05.5", true, fields(2021, 2, 3, 4, 5, 0, 0)}, // no seconds, no fraction
        {"2021-13-03 04:05:06", false, {}},
        {"2021-02-03 24:05:06", false, {}},
        {"2021/02/03 04:05:06", false, {}},
        {"", false, {}},
    };
    for (const auto &c : cases) {
        standin::DateTimeFields f;
        ASSERT_EQ(standin::parseStoredDateTime(c.text, f), c.valid) << c.text;
        if (!c.valid)
            continue;
        EXPECT_EQ(std::tie(f.year, f.month, f.day, f.hour, f.minute, f.second, f.nanos),
                  std::tie(c.value.year, c.value.month, c.value.day, c.value.hour, c.value.minute,
                           c.value.second, c.value.nanos))
            << c.text;
        const bool zone = strchr(c.text, '+') || strstr(c.text, " -");
        EXPECT_EQ(f.hasZone, zone) << c.text;
        if (zone) {
            EXPECT_EQ(f.zoneMinutes, c.value.zoneMinutes) << c.text;
        }
    }
}

// A stored value written back reads to the same fields, with its fraction and zone.
TEST(StandinFormat, StoredDateTimeWritesWhatItReads)
{
    standin::DateTimeFields f = fields(987, 12, 31, 23, 59, 58, 1005, -545);
    EXPECT_EQ(standin::storedDateTime(f, true, true), "0987-12-31 23:59:58.000001005 -09:05");
    EXPECT_EQ(standin::storedDateTime(f, false, false), "0987-12-31 23:59:58");
    standin::DateTimeFields back;
    ASSERT_TRUE(standin::parseStoredDateTime(standin::storedDateTime(f, true, true), back));
    EXPECT_EQ(std::tie(back.year, back.nanos, back.zoneMinutes), std::tie(f.year, f.nanos, f.zoneMinutes));
}
