#include "standins/server/ScalarFunctions.h"

#include "standins/server/Divisions.h"
#include "standins/server/NumberOperands.h"
#include "standins/server/plsql/Value.h"
#include "standins/wire/NumberText.h"
#include "standins/wire/OraErrors.h"
#include "standins/wire/OraFormat.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace standin {

namespace {

bool anyNull(int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return true;
    return false;
}

std::string textOf(sqlite3_value *v)
{
    if (sqlite3_value_type(v) == SQLITE_FLOAT)
        return numberText(sqlite3_value_double(v));
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(v));
    return text ? text : "";
}

void fail(sqlite3_context *ctx, const OraError &e)
{
    sqlite3_result_error(ctx, e.text.c_str(), -1);
}

// A number argument: texts convert as TO_NUMBER reads them, else ORA-01722.
bool numberOf(sqlite3_context *ctx, sqlite3_value *v, double *out)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        *out = sqlite3_value_double(v);
        return true;
    }
    if (plsql::Failure f = plsql::toNumber(plsql::Value::str(textOf(v)), out, 1722)) {
        sqlite3_result_error(ctx, f.text.c_str(), -1);
        return false;
    }
    return true;
}

void resultNumber(sqlite3_context *ctx, double d)
{
    if (d == std::trunc(d) && std::fabs(d) < 9007199254740992.0)
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(d));
    else
        sqlite3_result_double(ctx, d);
}

// '' is NULL on the server.
void resultText(sqlite3_context *ctx, const std::string &s)
{
    if (s.empty())
        sqlite3_result_null(ctx);
    else
        sqlite3_result_text(ctx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
}

// The byte offsets where a UTF-8 text's characters start, and its length at the end.
std::vector<size_t> characterStarts(const std::string &s)
{
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80)
            starts.push_back(i);
    starts.push_back(s.size());
    return starts;
}

std::vector<std::string> characters(const std::string &s)
{
    const std::vector<size_t> at = characterStarts(s);
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < at.size(); ++i)
        out.push_back(s.substr(at[i], at[i + 1] - at[i]));
    return out;
}

// A value scaled by 10^digits lands near an integer more often than binary fractions admit: 0.29 * 100
// is 28.999999999999996. Such a near miss counts as the integer, as decimal arithmetic would have it.
double scaledOf(double value, double digits)
{
    const double scaled = std::fabs(value) * std::pow(10.0, digits);
    const double nearest = std::round(scaled);
    return std::fabs(scaled - nearest) <= 1e-9 * std::max(1.0, scaled) ? nearest : scaled;
}

double roundNumber(double value, double digits, bool truncate)
{
    double scaled = scaledOf(value, std::trunc(digits));
    const double half = std::floor(scaled) + 0.5;
    if (!truncate && std::fabs(scaled - half) <= 1e-9 * std::max(1.0, scaled))
        scaled = half; // a half, as decimal arithmetic has it: rounded away from zero below
    scaled = truncate ? std::floor(scaled) : std::floor(scaled + 0.5);
    return std::copysign(scaled / std::pow(10.0, std::trunc(digits)), value);
}

bool dateOf(sqlite3_context *ctx, sqlite3_value *v, DateTimeFields *f)
{
    if (sqlite3_value_type(v) == SQLITE_TEXT && parseStoredDateTime(textOf(v), *f))
        return true;
    fail(ctx, oraError(1861));
    return false;
}

void resultDate(sqlite3_context *ctx, const DateTimeFields &f)
{
    resultText(ctx, storedDateTime(f, false, false));
}

// LPAD and RPAD (the user data says which): the text cut or padded to n characters.
void fnPad(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    double n = 0;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!numberOf(ctx, argv[1], &n))
        return;
    const bool left = sqlite3_user_data(ctx) != nullptr;
    const std::vector<std::string> text = characters(textOf(argv[0]));
    const std::vector<std::string> pad = characters(argc > 2 ? textOf(argv[2]) : std::string(" "));
    const size_t width = n < 1 ? 0 : static_cast<size_t>(std::min(n, 32767.0));
    if (width == 0 || pad.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string fill, body;
    for (size_t i = 0; i < std::min(width, text.size()); ++i)
        body += text[i];
    for (size_t i = 0; text.size() + i < width; ++i)
        fill += pad[i % pad.size()];
    resultText(ctx, left ? fill + body : body + fill);
}

void fnNvl2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, sqlite3_value_type(argv[0]) == SQLITE_NULL ? argv[2] : argv[1]);
}

// GREATEST and LEAST (the user data says which): the first argument's kind decides whether they
// compare as numbers or as texts.
void fnGreatest(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (argc == 0) {
        fail(ctx, oraError(938));
        return;
    }
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool greatest = sqlite3_user_data(ctx) != nullptr;
    const int first = sqlite3_value_type(argv[0]);
    if (first == SQLITE_INTEGER || first == SQLITE_FLOAT) {
        double best = 0;
        for (int i = 0; i < argc; ++i) {
            double d = 0;
            if (!numberOf(ctx, argv[i], &d))
                return;
            if (i == 0 || (greatest ? d > best : d < best))
                best = d;
        }
        resultNumber(ctx, best);
        return;
    }
    std::string best = textOf(argv[0]);
    for (int i = 1; i < argc; ++i) {
        const std::string s = textOf(argv[i]);
        if (greatest ? s > best : s < best)
            best = s;
    }
    resultText(ctx, best);
}

// TO_NUMBER(text [, format]): a format's group separators are dropped; the rest must be a number.
void fnToNumber(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string text = textOf(argv[0]);
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL) {
        const std::string format = textOf(argv[1]);
        if (format.find_first_of(",G") != std::string::npos)
            text.erase(std::remove(text.begin(), text.end(), ','), text.end());
        if (format.find('$') != std::string::npos)
            text.erase(std::remove(text.begin(), text.end(), '$'), text.end());
    }
    double d = 0;
    if (plsql::Failure f = plsql::toNumber(plsql::Value::str(text), &d, 1722)) {
        sqlite3_result_error(ctx, f.text.c_str(), -1);
        return;
    }
    resultNumber(ctx, d);
}

// INSTR(text, part [, position [, occurrence]]) in characters; a negative position counts from the
// end and searches backwards.
void fnInstr(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    double position = 1, occurrence = 1;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if ((argc > 2 && !numberOf(ctx, argv[2], &position)) ||
        (argc > 3 && !numberOf(ctx, argv[3], &occurrence)))
        return;
    if (std::trunc(occurrence) < 1) {
        fail(ctx, oraError(1428, {numberText(occurrence)}));
        return;
    }
    const std::string text = textOf(argv[0]), part = textOf(argv[1]);
    const std::vector<size_t> at = characterStarts(text);
    const long long count = static_cast<long long>(at.size()) - 1;
    long long start = static_cast<long long>(std::trunc(position));
    long long left = static_cast<long long>(std::trunc(occurrence));
    if (start == 0) {
        sqlite3_result_int(ctx, 0);
        return;
    }
    const bool backwards = start < 0;
    for (long long i = backwards ? count + start : start - 1; i >= 0 && i < count; i += backwards ? -1 : 1)
        if (text.compare(at[static_cast<size_t>(i)], part.size(), part) == 0 && --left == 0) {
            sqlite3_result_int64(ctx, i + 1);
            return;
        }
    sqlite3_result_int(ctx, 0);
}

// REPLACE(text, part [, by]): a NULL part leaves the text as it is, a NULL or missing replacement
// removes the part.
void fnReplace(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string text = textOf(argv[0]);
    const std::string part = textOf(argv[1]);
    const std::string by = argc > 2 ? textOf(argv[2]) : std::string();
    if (!part.empty())
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + by.size()))
            text.replace(at, part.size(), by);
    resultText(ctx, text);
}

// TRUNC(number [, digits]) or TRUNC(date [, format]); ROUND(number [, digits]) halves away from zero.
void fnRoundOrTrunc(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const bool truncate = sqlite3_user_data(ctx) != nullptr;
    DateTimeFields f;
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && parseStoredDateTime(textOf(argv[0]), f)) {
        std::string unit = argc > 1 ? textOf(argv[1]) : std::string("DD");
        std::transform(unit.begin(), unit.end(), unit.begin(), ::toupper);
        if (!truncate && argc > 1) {
            fail(ctx, oraError(1899));
            return;
        }
        if (!truncate && f.hour >= 12) {
            // ROUND(date): noon and later is the next day.
            DateTimeFields next = f;
            next.hour = 0;
            const int days = daysInMonth(next.year, next.month);
            if (++next.day > days) {
                next.day = 1;
                if (++next.month > 12) {
                    next.month = 1;
                    ++next.year;
                }
            }
            f = next;
        }
        f.nanos = 0;
        f.second = 0;
        if (unit == "MI")
            return resultDate(ctx, f);
        f.minute = 0;
        if (unit == "HH" || unit == "HH12" || unit == "HH24")
            return resultDate(ctx, f);
        f.hour = 0;
        if (unit == "DD" || unit == "DDD" || unit == "J")
            return resultDate(ctx, f);
        f.day = 1;
        if (unit == "MM" || unit == "MON" || unit == "MONTH" || unit == "RM")
            return resultDate(ctx, f);
        if (unit == "Q") {
            f.month = (f.month - 1) / 3 * 3 + 1;
            return resultDate(ctx, f);
        }
        f.month = 1;
        if (unit == "YYYY" || unit == "YEAR" || unit == "SYYYY" || unit == "YYY" || unit == "YY" ||
            unit == "Y" || unit == "RRRR" || unit == "RR")
            return resultDate(ctx, f);
        fail(ctx, oraError(1899));
        return;
    }
    double value = 0, digits = 0;
    if (!numberOf(ctx, argv[0], &value) || (argc > 1 && !numberOf(ctx, argv[1], &digits)))
        return;
    resultNumber(ctx, roundNumber(value, digits, truncate));
}

// MOD(m, n): m - n * TRUNC(m / n), and m itself for n = 0.
void fnMod(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    double m = 0, n = 0;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (numberOf(ctx, argv[0], &m) && numberOf(ctx, argv[1], &n))
        resultNumber(ctx, n == 0 ? m : m - n * std::trunc(m / n));
}

// REMAINDER(m, n): m - n * N, N the integer nearest m / n (an even one for a half); a zero n is refused,
// where MOD answers m.
void fnRemainder(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    double m = 0, n = 0;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!numberOf(ctx, argv[0], &m) || !numberOf(ctx, argv[1], &n))
        return;
    if (n == 0) {
        fail(ctx, oraError(1476));
        return;
    }
    resultNumber(ctx, std::remainder(m, n));
}

// The right operand of a division (the rewriter hands each one here, with a copy of the dividend where
// it can): zero is refused, a text converts as TO_NUMBER reads it, and the rest comes back real, so
// that 7/2 is 3.5. A NULL dividend divides to NULL, by zero too.
void fnDivisor(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    double n = 0;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL ||
        (argc > 1 && sqlite3_value_type(argv[1]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!numberOf(ctx, argv[0], &n))
        return;
    if (n == 0) {
        fail(ctx, oraError(1476));
        return;
    }
    sqlite3_result_double(ctx, n);
}

// A text in arithmetic, compared with a number or cast to one (the rewriter hands each such text here):
// it converts as TO_NUMBER reads it, else ORA-01722; numbers pass as they are.
void fnNumberOperand(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL || type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    double d = 0;
    if (numberOf(ctx, argv[0], &d))
        resultNumber(ctx, d);
}

// korvane_fractions(stored timestamp, precision): the fraction of a second rounded to the column's
// digits, as the server stores it; a carry goes on into the seconds and up to the year.
void fnFractions(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    DateTimeFields f;
    const std::string text = textOf(argv[0]);
    if (sqlite3_value_type(argv[0]) != SQLITE_TEXT || !parseStoredDateTime(text, f)) {
        sqlite3_result_value(ctx, argv[0]);
        return;
    }
    const int digits = std::clamp(sqlite3_value_int(argv[1]), 0, 9);
    uint32_t unit = 1;
    for (int i = digits; i < 9; ++i)
        unit *= 10;
    uint64_t nanos = (uint64_t(f.nanos) + unit / 2) / unit * unit;
    if (nanos >= 1000000000u) {
        nanos -= 1000000000u;
        if (++f.second == 60 && (f.second = 0, ++f.minute == 60) && (f.minute = 0, ++f.hour == 24)) {
            f.hour = 0;
            if (++f.day > daysInMonth(f.year, f.month) && (f.day = 1, ++f.month > 12)) {
                f.month = 1;
                ++f.year;
            }
        }
    }
    f.nanos = static_cast<uint32_t>(nanos);
    resultText(ctx, storedDateTime(f, true, f.hasZone));
}

// SQRT, LN and LOG refuse an argument outside their domain with ORA-01428, where SQLite answers NULL.
enum class Domain { Sqrt, Ln, Log };
void fnMath(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    double x = 0, base = 0;
    if (!numberOf(ctx, argv[argc - 1], &x) || (argc > 1 && !numberOf(ctx, argv[0], &base)))
        return;
    const Domain domain = *static_cast<const Domain *>(sqlite3_user_data(ctx));
    const auto outOfRange = [&](double value) { fail(ctx, oraError(1428, {numberText(value)})); };
    switch (domain) {
    case Domain::Sqrt:
        if (x < 0)
            return outOfRange(x);
        return sqlite3_result_double(ctx, std::sqrt(x));
    case Domain::Ln:
        if (x <= 0)
            return outOfRange(x);
        return sqlite3_result_double(ctx, std::log(x));
    case Domain::Log:
        if (base <= 0 || base == 1)
            return outOfRange(base);
        if (x <= 0)
            return outOfRange(x);
        return sqlite3_result_double(ctx, std::log(x) / std::log(base));
    }
}

// ASCII(text): the first character's bytes as one number, the way CHR takes it.
void fnAscii(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const std::vector<std::string> chars = characters(textOf(argv[0]));
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || chars.empty()) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_int64 code = 0;
    for (char c : chars[0])
        code = code * 256 + static_cast<unsigned char>(c);
    sqlite3_result_int64(ctx, code);
}

// TRANSLATE(text, from, to): each character of `from` becomes the one at its place in `to`, or goes
// when `to` is shorter.
void fnTranslate(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::vector<std::string> from = characters(textOf(argv[1])), to = characters(textOf(argv[2]));
    std::string out;
    for (const std::string &c : characters(textOf(argv[0]))) {
        const auto it = std::find(from.begin(), from.end(), c);
        if (it == from.end())
            out += c;
        else if (static_cast<size_t>(it - from.begin()) < to.size())
            out += to[static_cast<size_t>(it - from.begin())];
    }
    resultText(ctx, out);
}

// CONCAT(a, b): NULL counts as an empty text.
void fnConcat(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    resultText(ctx, (sqlite3_value_type(argv[0]) == SQLITE_NULL ? std::string() : textOf(argv[0])) +
                        (sqlite3_value_type(argv[1]) == SQLITE_NULL ? std::string() : textOf(argv[1])));
}

// BFILENAME(directory, file): the locator of a file, kept as "DIRECTORY/file" as a BFILE column holds
// it; the file need not exist until it is opened.
void fnBfilename(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    resultText(ctx, textOf(argv[0]) + "/" + textOf(argv[1]));
}

// ADD_MONTHS(date, n): a last day of a month, or a day the new month lacks, gives its last day.
void fnAddMonths(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    DateTimeFields f;
    double n = 0;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!dateOf(ctx, argv[0], &f) || !numberOf(ctx, argv[1], &n))
        return;
    const bool lastDay = f.day == daysInMonth(f.year, f.month);
    const long long months = f.year * 12LL + (f.month - 1) + static_cast<long long>(std::trunc(n));
    f.year = static_cast<int>(months / 12);
    f.month = static_cast<int>(months % 12) + 1;
    const int days = daysInMonth(f.year, f.month);
    f.day = lastDay ? days : std::min(f.day, days);
    resultDate(ctx, f);
}

void fnLastDay(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    DateTimeFields f;
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!dateOf(ctx, argv[0], &f))
        return;
    f.day = daysInMonth(f.year, f.month);
    resultDate(ctx, f);
}

// MONTHS_BETWEEN(a, b): whole months when the days match or both are last days, else a month counts
// 31 days.
void fnMonthsBetween(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    DateTimeFields a, b;
    if (anyNull(argc, argv)) {
        sqlite3_result_null(ctx);
        return;
    }
    if (!dateOf(ctx, argv[0], &a) || !dateOf(ctx, argv[1], &b))
        return;
    double months = (a.year - b.year) * 12.0 + (a.month - b.month);
    const bool bothLast = a.day == daysInMonth(a.year, a.month) && b.day == daysInMonth(b.year, b.month);
    if (a.day != b.day && !bothLast) {
        const double seconds = (a.day - b.day) * 86400.0 + (a.hour - b.hour) * 3600.0 +
                               (a.minute - b.minute) * 60.0 + (a.second - b.second);
        months += seconds / (31 * 86400.0);
    }
    resultNumber(ctx, months);
}

} // namespace

bool numberWithFormat(double value, std::string format, std::string *out)
{
    std::transform(format.begin(), format.end(), format.begin(), ::toupper);
    const bool fm = format.rfind("FM", 0) == 0;
    if (fm)
        format.erase(0, 2);
    enum { Leading, LeadingS, TrailingS, TrailingMI } sign = Leading;
    if (format.size() > 2 && format.compare(format.size() - 2, 2, "MI") == 0) {
        sign = TrailingMI;
        format.resize(format.size() - 2);
    } else if (!format.empty() && format.back() == 'S') {
        sign = TrailingS;
        format.pop_back();
    } else if (!format.empty() && format.front() == 'S') {
        sign = LeadingS;
        format.erase(0, 1);
    }
    const bool dollar = format.find('$') != std::string::npos;
    format.erase(std::remove(format.begin(), format.end(), '$'), format.end());
    const size_t point = format.find_first_of(".D");
    const std::string whole = format.substr(0, point);
    const std::string fraction = point == std::string::npos ? std::string() : format.substr(point + 1);
    if (whole.find_first_not_of("90,G") != std::string::npos ||
        fraction.find_first_not_of("90") != std::string::npos || format.empty())
        return false;
    const int digits = static_cast<int>(fraction.size());
    const double rounded = std::fabs(roundNumber(value, digits, false));
    char buffer[400];
    std::snprintf(buffer, sizeof buffer, "%.*f", digits, rounded);
    std::string wholeDigits = buffer, fractionDigits;
    if (const size_t dot = wholeDigits.find('.'); dot != std::string::npos) {
        fractionDigits = wholeDigits.substr(dot + 1);
        wholeDigits.resize(dot);
    }
    if (wholeDigits == "0" && point != std::string::npos)
        wholeDigits.clear();
    const size_t positions = static_cast<size_t>(
        std::count_if(whole.begin(), whole.end(), [](char c) { return c == '9' || c == '0'; }));
    const size_t width = format.size() + (dollar ? 1 : 0) + (sign == Leading || sign == TrailingMI ? 1 : 0) +
                         (sign == LeadingS || sign == TrailingS ? 1 : 0);
    if (wholeDigits.size() > positions) {
        *out = std::string(width, '#');
        return true;
    }
    // The whole part from the right: a digit where there is one, a zero from the format's first 0 on,
    // else a space; a group separator only between digits.
    const size_t firstZero = std::min(whole.find('0'), whole.size());
    std::string body;
    size_t left = wholeDigits.size();
    for (size_t i = whole.size(); i-- > 0;) {
        const char c = whole[i];
        if (c == '9' || c == '0')
            body.insert(body.begin(), left > 0 ? wholeDigits[--left] : i >= firstZero ? '0' : ' ');
        else
            body.insert(body.begin(), left > 0 || i > firstZero ? ',' : ' ');
    }
    if (point != std::string::npos) {
        std::string tail = fractionDigits;
        if (fm)
            while (!tail.empty() && tail.back() == '0' && fraction[tail.size() - 1] == '9')
                tail.pop_back();
        body += "." + tail;
    }
    if (wholeDigits.empty() && point == std::string::npos)
        body.back() = '0';
    const size_t first = std::min(body.find_first_not_of(' '), body.size());
    if (dollar)
        body.insert(first, "$");
    const bool negative = value < 0 && rounded != 0;
    if (sign == Leading)
        body.insert(first, negative ? "-" : "");
    else if (sign == LeadingS)
        body.insert(first, negative ? "-" : "+");
    else
        body += sign == TrailingS ? (negative ? "-" : "+") : (negative ? "-" : " ");
    if (body.size() < width)
        body.insert(0, width - body.size(), ' ');
    if (fm) {
        body.erase(0, body.find_first_not_of(' '));
        body.erase(body.find_last_not_of(' ') + 1);
    }
    *out = body;
    return true;
}

void installScalarFunctions(sqlite3 *db)
{
    static int yes = 1;
    static Domain sqrt = Domain::Sqrt, ln = Domain::Ln, log = Domain::Log;
    const struct
    {
        const char *name;
        int fewest, most; // arguments
        void (*function)(sqlite3_context *, int, sqlite3_value **);
        void *data;
    } functions[] = {
        {"lpad", 2, 3, fnPad, &yes},
        {"rpad", 2, 3, fnPad, nullptr},
        {"nvl2", 3, 3, fnNvl2, nullptr},
        {"greatest", -1, -1, fnGreatest, &yes},
        {"least", -1, -1, fnGreatest, nullptr},
        {"to_number", 1, 2, fnToNumber, nullptr},
        {"instr", 2, 4, fnInstr, nullptr},
        {"replace", 2, 3, fnReplace, nullptr},
        {"trunc", 1, 2, fnRoundOrTrunc, &yes},
        {"round", 1, 2, fnRoundOrTrunc, nullptr},
        {"mod", 2, 2, fnMod, nullptr},
        {"remainder", 2, 2, fnRemainder, nullptr},
        {kDivisorFunction, 1, 2, fnDivisor, nullptr},
        {kNumberOperandFunction, 1, 1, fnNumberOperand, nullptr},
        {kFractionsFunction, 2, 2, fnFractions, nullptr},
        {"sqrt", 1, 1, fnMath, &sqrt},
        {"ln", 1, 1, fnMath, &ln},
        {"log", 2, 2, fnMath, &log},
        {"ascii", 1, 1, fnAscii, nullptr},
        {"translate", 3, 3, fnTranslate, nullptr},
        {"concat", 2, 2, fnConcat, nullptr},
        {"bfilename", 2, 2, fnBfilename, nullptr},
        {"add_months", 2, 2, fnAddMonths, nullptr},
        {"last_day", 1, 1, fnLastDay, nullptr},
        {"months_between", 2, 2, fnMonthsBetween, nullptr},
    };
    // One registration per count of arguments, so that another count answers ORA-00909.
    for (const auto &f : functions)
        for (int n = f.fewest; n <= f.most; ++n)
            sqlite3_create_function(db, f.name, n, SQLITE_UTF8 | SQLITE_DETERMINISTIC, f.data, f.function,
                                    nullptr, nullptr);
}

} // namespace standin
