// Date and time texts of the stand-in library: what OCIDateToText and OCIDateTimeToText answer.

#include "standins/wire/OraFormat.h"

#include <gtest/gtest.h>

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
