#include "standins/wire/DatetimeArithmetic.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace standin {

int64_t daysFromCivil(int64_t y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    return era * 146097 + yoe * 365 + yoe / 4 - yoe / 100 + doy - 719468;
}

void civilFromDays(int64_t z, int *y, int *m, int *d)
{
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    *y = static_cast<int>(yoe + era * 400 + (*m <= 2));
}

const char *temporalTypeName(Temporal::Kind kind)
{
    switch (kind) {
    case Temporal::Date:
        return "DATE";
    case Temporal::Timestamp:
        return "TIMESTAMP";
    case Temporal::DaySecond:
        return "INTERVAL DAY TO SECOND";
    case Temporal::YearMonth:
        return "INTERVAL YEAR TO MONTH";
    case Temporal::Number:
        break;
    }
    return "NUMBER";
}

namespace {

constexpr int64_t kNanosPerSecond = 1000000000;
constexpr int64_t kSecondsPerDay = 86400;

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

// The sign of an interval text, taken off it.
bool takeSign(std::string_view &s)
{
    const bool negative = !s.empty() && s.front() == '-';
    if (!s.empty() && (s.front() == '-' || s.front() == '+'))
        s.remove_prefix(1);
    return negative;
}

// Seconds since 1970 of the fields, read in UTC when they carry a zone.
int64_t secondsOf(const DateTimeFields &f)
{
    return daysFromCivil(f.year, f.month, f.day) * kSecondsPerDay + f.hour * 3600 + f.minute * 60 + f.second -
           (f.hasZone ? f.zoneMinutes * 60 : 0);
}

// The fields of seconds since 1970 and nanoseconds, written in the zone of `like`.
DateTimeFields fieldsOf(int64_t seconds, int64_t nanos, const DateTimeFields &like)
{
    DateTimeFields f = like;
    seconds += like.hasZone ? like.zoneMinutes * 60 : 0;
    int64_t day = seconds / kSecondsPerDay, rest = seconds % kSecondsPerDay;
    if (rest < 0) {
        rest += kSecondsPerDay;
        --day;
    }
    civilFromDays(day, &f.year, &f.month, &f.day);
    f.hour = static_cast<int>(rest / 3600);
    f.minute = static_cast<int>(rest / 60 % 60);
    f.second = static_cast<int>(rest % 60);
    f.nanos = static_cast<uint32_t>(nanos);
    return f;
}

bool datetime(const Temporal &v)
{
    return v.kind == Temporal::Date || v.kind == Temporal::Timestamp;
}

bool interval(const Temporal &v)
{
    return v.kind == Temporal::DaySecond || v.kind == Temporal::YearMonth;
}

OraError inconsistent(Temporal::Kind expected, Temporal::Kind got)
{
    return oraError(932, {temporalTypeName(expected), temporalTypeName(got)});
}

// A date or timestamp moved by nanoseconds; a date keeps whole seconds.
Temporal moved(const Temporal &at, Temporal::Kind kind, int64_t nanos)
{
    int64_t total =
        secondsOf(at.fields) * kNanosPerSecond + (kind == Temporal::Date ? 0 : at.fields.nanos) + nanos;
    int64_t seconds = total / kNanosPerSecond, rest = total % kNanosPerSecond;
    if (rest < 0) {
        rest += kNanosPerSecond;
        --seconds;
    }
    Temporal out;
    out.kind = kind;
    out.fields = fieldsOf(seconds, kind == Temporal::Date ? 0 : rest, at.fields);
    if (kind == Temporal::Date)
        out.fields.hasZone = false;
    return out;
}

OraError stepMonths(const Temporal &at, int64_t months, Temporal *out)
{
    *out = at;
    const int64_t index = static_cast<int64_t>(at.fields.year) * 12 + (at.fields.month - 1) + months;
    out->fields.year = static_cast<int>(index >= 0 ? index / 12 : (index - 11) / 12);
    out->fields.month = static_cast<int>(index - static_cast<int64_t>(out->fields.year) * 12) + 1;
    if (out->fields.day > daysInMonth(out->fields.year, out->fields.month))
        return oraError(1839);
    return {};
}

// datetime op other, the datetime on the left.
OraError fromDatetime(char op, const Temporal &a, const Temporal &b, Temporal *out)
{
    switch (b.kind) {
    case Temporal::Number: {
        const double days = op == '-' ? -b.number : b.number;
        *out = moved(a, Temporal::Date, std::llround(days * kSecondsPerDay) * kNanosPerSecond);
        return {};
    }
    case Temporal::DaySecond:
        *out = moved(a, a.kind, op == '-' ? -b.nanos : b.nanos);
        return {};
    case Temporal::YearMonth:
        return stepMonths(a, op == '-' ? -b.months : b.months, out);
    case Temporal::Date:
    case Temporal::Timestamp:
        break;
    }
    if (op == '+')
        return oraError(a.kind == Temporal::Date && b.kind == Temporal::Date ? 975 : 30087);
    const int64_t seconds = secondsOf(a.fields) - secondsOf(b.fields);
    if (a.kind == Temporal::Date && b.kind == Temporal::Date) {
        out->kind = Temporal::Number;
        out->number = static_cast<double>(seconds) / kSecondsPerDay;
        return {};
    }
    const auto fraction = [](const Temporal &v) {
        return v.kind == Temporal::Timestamp ? static_cast<int64_t>(v.fields.nanos) : 0;
    };
    out->kind = Temporal::DaySecond;
    out->nanos = seconds * kNanosPerSecond + fraction(a) - fraction(b);
    return {};
}

} // namespace

bool parseDaySecondInterval(std::string_view text, int64_t *nanos)
{
    std::string_view s = trimmed(text);
    const bool negative = takeSign(s);
    const std::string copy(s);
    long long days = 0;
    int hours = 0, minutes = 0, seconds = 0, used = 0;
    if (std::sscanf(copy.c_str(), "%lld %d:%d:%d%n", &days, &hours, &minutes, &seconds, &used) != 4 ||
        days < 0 || hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59)
        return false;
    int64_t fraction = 0;
    size_t at = static_cast<size_t>(used);
    if (at < copy.size() && copy[at] == '.') {
        int64_t scale = kNanosPerSecond;
        for (++at; at < copy.size() && isdigit(static_cast<unsigned char>(copy[at])); ++at)
            if (scale > 1) {
                scale /= 10;
                fraction += (copy[at] - '0') * scale;
            }
    }
    if (at != copy.size())
        return false;
    const int64_t total =
        ((days * kSecondsPerDay) + hours * 3600 + minutes * 60 + seconds) * kNanosPerSecond + fraction;
    *nanos = negative ? -total : total;
    return true;
}

bool parseYearMonthInterval(std::string_view text, int64_t *months)
{
    std::string_view s = trimmed(text);
    const bool negative = takeSign(s);
    const std::string copy(s);
    long long years = 0;
    int month = 0, used = 0;
    if (std::sscanf(copy.c_str(), "%lld-%d%n", &years, &month, &used) != 2 ||
        static_cast<size_t>(used) != copy.size() || years < 0 || month < 0 || month > 11)
        return false;
    *months = (negative ? -1 : 1) * (years * 12 + month);
    return true;
}

std::string daySecondText(int64_t nanos)
{
    const bool negative = nanos < 0;
    const uint64_t n = negative ? static_cast<uint64_t>(-nanos) : static_cast<uint64_t>(nanos);
    const uint64_t seconds = n / kNanosPerSecond;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%c%09llu %02llu:%02llu:%02llu.%09llu", negative ? '-' : '+',
                  static_cast<unsigned long long>(seconds / kSecondsPerDay),
                  static_cast<unsigned long long>(seconds / 3600 % 24),
                  static_cast<unsigned long long>(seconds / 60 % 60),
                  static_cast<unsigned long long>(seconds % 60),
                  static_cast<unsigned long long>(n % kNanosPerSecond));
    return buf;
}

std::string yearMonthText(int64_t months)
{
    const bool negative = months < 0;
    const uint64_t n = negative ? static_cast<uint64_t>(-months) : static_cast<uint64_t>(months);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%c%09llu-%02llu", negative ? '-' : '+',
                  static_cast<unsigned long long>(n / 12), static_cast<unsigned long long>(n % 12));
    return buf;
}

bool readTemporal(Temporal::Kind kind, std::string_view text, Temporal *out)
{
    out->kind = kind;
    switch (kind) {
    case Temporal::Date:
    case Temporal::Timestamp:
        return parseStoredDateTime(text, out->fields);
    case Temporal::DaySecond:
        return parseDaySecondInterval(text, &out->nanos);
    case Temporal::YearMonth:
        return parseYearMonthInterval(text, &out->months);
    case Temporal::Number:
        break;
    }
    const std::string copy(trimmed(text));
    char *end = nullptr;
    out->number = std::strtod(copy.c_str(), &end);
    return !copy.empty() && *end == 0;
}

OraError combineTemporal(char op, const Temporal &a, const Temporal &b, Temporal *out)
{
    if (a.kind == Temporal::Number && b.kind == Temporal::Number) {
        out->kind = Temporal::Number;
        out->number = op == '-' ? a.number - b.number : a.number + b.number;
        return {};
    }
    if (datetime(a))
        return fromDatetime(op, a, b, out);
    if (datetime(b)) {
        // A number or interval plus a datetime is the datetime plus it; nothing is taken from one.
        if (op == '+')
            return fromDatetime(op, b, a, out);
        return inconsistent(a.kind == Temporal::Number ? Temporal::Number : a.kind, b.kind);
    }
    if (interval(a) && a.kind == b.kind) {
        *out = a;
        if (a.kind == Temporal::DaySecond)
            out->nanos = op == '-' ? a.nanos - b.nanos : a.nanos + b.nanos;
        else
            out->months = op == '-' ? a.months - b.months : a.months + b.months;
        return {};
    }
    return interval(a) ? inconsistent(a.kind, b.kind) : inconsistent(b.kind, a.kind);
}

std::string temporalText(const Temporal &value)
{
    switch (value.kind) {
    case Temporal::Date:
        return storedDateTime(value.fields, false, false);
    case Temporal::Timestamp:
        return storedDateTime(value.fields, true, value.fields.hasZone);
    case Temporal::DaySecond:
        return daySecondText(value.nanos);
    case Temporal::YearMonth:
        return yearMonthText(value.months);
    case Temporal::Number:
        break;
    }
    return {};
}

} // namespace standin
