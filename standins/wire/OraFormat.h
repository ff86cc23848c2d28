#pragma once

// Date and time texts shared by the stand-in library and server: the stored form kept in SQLite
// ("YYYY-MM-DD HH:MM:SS[.fffffffff][ +HH:MM]") and the Oracle format models the program uses
// (YYYY, MM, DD, HH24, HH, MI, SS, FF, FF1-FF9, TZR, TZH, TZM and literal punctuation).

#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

struct DateTimeFields
{
    int year = 0;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    uint32_t nanos = 0;
    bool hasZone = false;
    int zoneMinutes = 0; // offset east of UTC
};

bool parseStoredDateTime(std::string_view text, DateTimeFields &out);
std::string storedDateTime(const DateTimeFields &f, bool withFraction, bool withZone);

bool parseWithFormat(std::string_view text, std::string_view format, DateTimeFields &out);
// The same, answering the server's error: 1861 for a text that does not match the format, else that of
// dateFieldsError; 0 when out holds the date.
int parseWithFormatError(std::string_view text, std::string_view format, DateTimeFields &out);
// The days of the month (1-12) in the year, leap years counted.
int daysInMonth(int year, int month);
// The error of fields that are no date: a month (1843), a day of no month (1847) or not of this one
// (1839), an hour (1850), minute (1851) or second (1852) out of range; 0 for a date.
int dateFieldsError(const DateTimeFields &f);
// fsprec: digits written for a bare FF (0 gives 6).
std::string formatWithFormat(const DateTimeFields &f, std::string_view format, int fsprec);
// The same into `out`, which has room for formattedLengthBound(format) bytes (no terminator); answers
// the length. Fetches format every date value this way, without a string per value.
size_t formatWithFormatInto(const DateTimeFields &f, std::string_view format, int fsprec, char *out);
inline size_t formattedLengthBound(std::string_view format)
{
    // No element writes more than a signed 32-bit number and a few marks, and each takes a character.
    return format.size() * 24;
}

// A zone text "+HH:MM", "+HHMM" or "-HH"; false when it is not one.
bool parseZone(std::string_view text, int &minutes);

} // namespace standin
