#pragma once

// Date and time texts shared by the stand-in library and server: the stored form kept in SQLite
// ("YYYY-MM-DD HH:MM:SS[.fffffffff][ +HH:MM]") and the Oracle format models the program uses
// (YYYY, MM, DD, HH24, HH, MI, SS, FF, FF1-FF9, TZR, TZH, TZM and literal punctuation).

#include <cstdint>
#include <string>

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

bool parseStoredDateTime(const std::string &text, DateTimeFields &out);
std::string storedDateTime(const DateTimeFields &f, bool withFraction, bool withZone);

bool parseWithFormat(const std::string &text, const std::string &format, DateTimeFields &out);
// fsprec: digits written for a bare FF (0 gives 6).
std::string formatWithFormat(const DateTimeFields &f, const std::string &format, int fsprec);

// A zone text "+HH:MM", "+HHMM" or "-HH"; false when it is not one.
bool parseZone(const std::string &text, int &minutes);

} // namespace standin
