#pragma once

// The server's + and - over dates, timestamps and intervals, on the texts the stand-in stores them as:
// a date or timestamp as OraFormat.h keeps it, a day-to-second interval as "[+-]D HH:MI:SS[.F]" and a
// year-to-month one as "[+-]Y-M". SQL and PL/SQL compute them here alike.

#include "standins/wire/OraErrors.h"
#include "standins/wire/OraFormat.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar, and back.
int64_t daysFromCivil(int64_t year, int month, int day);
void civilFromDays(int64_t days, int *year, int *month, int *day);

struct Temporal
{
    enum Kind : char {
        Number = 'N',
        Date = 'D',
        Timestamp = 'T',
        DaySecond = 'I',
        YearMonth = 'Y',
    } kind = Number;
    double number = 0;     // Number
    DateTimeFields fields; // Date, Timestamp
    int64_t nanos = 0;     // DaySecond
    int64_t months = 0;    // YearMonth
};

// The type's name as ORA-00932 writes it.
const char *temporalTypeName(Temporal::Kind kind);

bool parseDaySecondInterval(std::string_view text, int64_t *nanos);
bool parseYearMonthInterval(std::string_view text, int64_t *months);
// An interval as the server writes the type its arithmetic answers (DAY(9) TO SECOND(9), YEAR(9) TO
// MONTH): "+000000001 02:00:00.000000000", "+000000001-06".
std::string daySecondText(int64_t nanos);
std::string yearMonthText(int64_t months);

// A stored text read as the kind given; false when it is no such value.
bool readTemporal(Temporal::Kind kind, std::string_view text, Temporal *out);

// a op b for op '+' or '-', with the server's result type (a timestamp plus days is a date, a
// difference of timestamps a day-to-second interval) or its error: ORA-00975 for two dates added,
// ORA-30087 for other datetimes added, ORA-01839 for a month step to a day the month lacks, ORA-00932
// for any other pair the operator does not take.
OraError combineTemporal(char op, const Temporal &a, const Temporal &b, Temporal *out);

// The stored text of a result that is no number.
std::string temporalText(const Temporal &value);

} // namespace standin
