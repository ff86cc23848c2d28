#include "standins/server/plsql/SuppliedScheduler.h"

#include "standins/wire/DatetimeArithmetic.h"
#include "standins/wire/OraFormat.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>

namespace plsql::scheduler {

namespace {

std::string trimmed(const std::string &s)
{
    const size_t from = s.find_first_not_of(" \t\r\n"), to = s.find_last_not_of(" \t\r\n");
    return from == std::string::npos ? "" : s.substr(from, to - from + 1);
}

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

Failure unbuilt()
{
    return {3001, "ORA-03001: unimplemented feature"};
}

Failure invalid(const std::string &what)
{
    return {27412, "ORA-27412: repeat interval or calendar contains invalid identifier: " + what};
}

// Monday 0 .. Sunday 6 (1970-01-01 was a Thursday).
int weekday(int64_t day)
{
    return static_cast<int>(((day % 7) + 7 + 3) % 7);
}

struct Calendar
{
    std::string frequency;
    int interval = 1;
    std::set<int> months, monthDays, weekdays, hours, minutes, seconds;
};

// A list of numbers in [low, high] (month and day names where `names` has them); false when one is not.
bool numbers(const std::string &list, int low, int high, const std::map<std::string, int> &names,
             bool negatives, std::set<int> *out)
{
    size_t start = 0;
    while (start <= list.size()) {
        const size_t cut = list.find(',', start);
        const std::string item =
            upper(trimmed(list.substr(start, cut == std::string::npos ? cut : cut - start)));
        auto named = names.find(item);
        int n = 0;
        if (named != names.end()) {
            n = named->second;
        } else {
            size_t used = 0;
            try {
                n = std::stoi(item, &used);
            } catch (...) {
                return false;
            }
            const bool inRange = (n >= low && n <= high) || (negatives && n <= -low && n >= -high);
            if (used != item.size() || !inRange)
                return false;
        }
        out->insert(n);
        if (cut == std::string::npos)
            break;
        start = cut + 1;
    }
    return !out->empty();
}

Failure parse(const std::string &text, Calendar *c)
{
    static const std::map<std::string, int> none;
    static const std::map<std::string, int> monthNames = {{"JAN", 1}, {"FEB", 2},  {"MAR", 3},  {"APR", 4},
                                                          {"MAY", 5}, {"JUN", 6},  {"JUL", 7},  {"AUG", 8},
                                                          {"SEP", 9}, {"OCT", 10}, {"NOV", 11}, {"DEC", 12}};
    static const std::map<std::string, int> dayNames = {{"MON", 0}, {"TUE", 1}, {"WED", 2}, {"THU", 3},
                                                        {"FRI", 4}, {"SAT", 5}, {"SUN", 6}};
    static const std::set<std::string> frequencies = {"YEARLY", "MONTHLY", "WEEKLY", "DAILY"};
    static const std::set<std::string> subDaily = {"HOURLY", "MINUTELY", "SECONDLY"};
    size_t start = 0;
    while (start < text.size()) {
        const size_t cut = text.find(';', start);
        const std::string clause = trimmed(text.substr(start, cut == std::string::npos ? cut : cut - start));
        start = cut == std::string::npos ? text.size() : cut + 1;
        if (clause.empty())
            continue;
        const size_t eq = clause.find('=');
        if (eq == std::string::npos)
            return invalid(clause);
        const std::string key = upper(trimmed(clause.substr(0, eq))),
                          value = upper(trimmed(clause.substr(eq + 1)));
        bool ok = true;
        if (key == "FREQ") {
            if (subDaily.count(value))
                return unbuilt();
            ok = frequencies.count(value) > 0;
            c->frequency = value;
        } else if (key == "INTERVAL") {
            std::set<int> n;
            ok = numbers(value, 1, 999, none, false, &n) && n.size() == 1;
            c->interval = ok ? *n.begin() : 1;
        } else if (key == "BYMONTH") {
            ok = numbers(value, 1, 12, monthNames, false, &c->months);
        } else if (key == "BYMONTHDAY") {
            ok = numbers(value, 1, 31, none, true, &c->monthDays);
        } else if (key == "BYDAY") {
            // Days of the week only: an ordinal (1MON, -1FRI) is not built.
            for (char ch : value)
                if (isdigit(static_cast<unsigned char>(ch)))
                    return unbuilt();
            ok = numbers(value, 0, 6, dayNames, false, &c->weekdays);
        } else if (key == "BYHOUR") {
            ok = numbers(value, 0, 23, none, false, &c->hours);
        } else if (key == "BYMINUTE") {
            ok = numbers(value, 0, 59, none, false, &c->minutes);
        } else if (key == "BYSECOND") {
            ok = numbers(value, 0, 59, none, false, &c->seconds);
        } else if (key == "BYYEARDAY" || key == "BYWEEKNO" || key == "BYSETPOS" || key == "INCLUDE" ||
                   key == "EXCLUDE" || key == "INTERSECT" || key == "BYDATE" || key == "PERIODS" ||
                   key == "BYPERIOD") {
            return unbuilt();
        } else {
            return invalid(key);
        }
        if (!ok)
            return invalid(value);
    }
    if (c->frequency.empty())
        return {27414, "ORA-27414: invalid BY value type for the specified frequency"};
    return {};
}

bool dayMatches(const Calendar &c, int64_t day, int64_t startDay, const standin::DateTimeFields &start)
{
    int y = 0, m = 0, d = 0;
    standin::civilFromDays(day, &y, &m, &d);
    const int lastDay = standin::daysInMonth(y, m);
    const auto monthDayListed = [&] { return c.monthDays.count(d) || c.monthDays.count(d - lastDay - 1); };
    const int wd = weekday(day);
    if (c.frequency == "DAILY") {
        if ((day - startDay) % c.interval)
            return false;
    } else if (c.frequency == "WEEKLY") {
        const int64_t week = (day - weekday(day)) / 7, startWeek = (startDay - weekday(startDay)) / 7;
        if ((week - startWeek) % c.interval)
            return false;
        if (c.weekdays.empty() ? wd != weekday(startDay) : !c.weekdays.count(wd))
            return false;
    } else if (c.frequency == "MONTHLY") {
        if (((y - start.year) * 12 + (m - start.month)) % c.interval)
            return false;
        if (c.weekdays.empty() && c.monthDays.empty() && d != start.day)
            return false;
    } else {
        if ((y - start.year) % c.interval)
            return false;
        const bool dayRule = !c.weekdays.empty() || !c.monthDays.empty();
        if (c.months.empty() && !dayRule && m != start.month)
            return false;
        if (!dayRule && d != start.day)
            return false;
    }
    if (!c.months.empty() && !c.months.count(m))
        return false;
    if (!c.monthDays.empty() && !monthDayListed())
        return false;
    if (c.frequency != "WEEKLY" && !c.weekdays.empty() && !c.weekdays.count(wd))
        return false;
    return true;
}

} // namespace

Failure evaluateCalendarString(std::vector<Value> &args, Value *)
{
    if (args.size() != 4)
        return {6550, "PLS-00306: wrong number or types of arguments in call to 'EVALUATE_CALENDAR_STRING'"};
    Calendar c;
    if (Failure f = parse(asText(args[0]), &c))
        return f;
    standin::DateTimeFields start, after;
    if (args[1].kind != Value::Text || !standin::parseStoredDateTime(args[1].text, start))
        return valueError("invalid argument");
    const bool afterGiven = args[2].kind == Value::Text && standin::parseStoredDateTime(args[2].text, after);
    const auto secondsOf = [](const standin::DateTimeFields &f) {
        return standin::daysFromCivil(f.year, f.month, f.day) * 86400 + f.hour * 3600 + f.minute * 60 +
               f.second;
    };
    const int64_t startSeconds = secondsOf(start);
    // The next date is after return_date_after, and not before the start (which it may be).
    const int64_t from = afterGiven ? std::max(secondsOf(after) + 1, startSeconds) : startSeconds;
    const std::set<int> hours = c.hours.empty() ? std::set<int>{start.hour} : c.hours;
    const std::set<int> minutes = c.minutes.empty() ? std::set<int>{start.minute} : c.minutes;
    const std::set<int> seconds = c.seconds.empty() ? std::set<int>{start.second} : c.seconds;
    const int64_t startDay = standin::daysFromCivil(start.year, start.month, start.day);
    const int64_t firstDay = std::max(startDay, from / 86400 - (from % 86400 < 0));
    for (int64_t day = firstDay; day < firstDay + 366 * 100; ++day) {
        if (!dayMatches(c, day, startDay, start))
            continue;
        for (int h : hours)
            for (int m : minutes)
                for (int s : seconds) {
                    const int64_t at = day * 86400 + h * 3600 + m * 60 + s;
                    if (at < from)
                        continue;
                    standin::DateTimeFields next;
                    standin::civilFromDays(day, &next.year, &next.month, &next.day);
                    next.hour = h;
                    next.minute = m;
                    next.second = s;
                    args[3] = Value::str(standin::storedDateTime(next, false, false));
                    return {};
                }
    }
    return {27419, "ORA-27419: unable to determine valid execution date from repeat interval"};
}

} // namespace plsql::scheduler
