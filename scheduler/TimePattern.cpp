/*
 * Decides whether a minute of local time fits a five-field pattern, keeping no state between
 * calls. The pattern is cut at spaces into fields, a field at commas into items, and an item is
 * read as a step, a range or a number. The pieces are views into the caller's text, not copies.
 * The five fields must all match, day of month and weekday alike.
 */
#include "scheduler/TimePattern.h"

#include <cstdint>
#include <limits>

namespace scheduler {
namespace {

struct FieldBounds
{
    int64_t first;
    int64_t last;
};

// Minute, hour, day of month, month, weekday.
constexpr FieldBounds kFields[5] = {{0, 59}, {0, 23}, {1, 31}, {1, 12}, {0, 6}};

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The integer at the start of text, as a text-to-integer conversion reads it, saturated.
int64_t numberOf(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isSpace(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying, so value * 10 + digit cannot overflow: after
        // 922337203685477580 a 7 still fits, while an 8 saturates.
        if (value > (kMax - digit) / 10) {
            value = kMax;
            while (i < text.size() && text[i] >= '0' && text[i] <= '9')
                ++i;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

// The part of text before the first `separator`, and the rest after it (empty when there is none).
std::string_view head(std::string_view text, char separator, std::string_view *rest = nullptr)
{
    const size_t at = text.find(separator);
    if (rest)
        *rest = at == std::string_view::npos ? std::string_view() : text.substr(at + 1);
    return text.substr(0, at);
}

bool inSteps(int64_t value, int64_t first, int64_t last, int64_t step)
{
    // The step is tested first because a step of zero would divide by zero below.
    if (step <= 0 || value < first || value > last)
        return false;
    // value - first cannot overflow: both lie within [first, last] and first <= value.
    return (static_cast<uint64_t>(value) - static_cast<uint64_t>(first)) % static_cast<uint64_t>(step) == 0;
}

bool itemMatches(std::string_view item, int64_t value, const FieldBounds &bounds)
{
    if (item.substr(0, 2) == "*/") {
        std::string_view after;
        head(item, '/', &after);
        return inSteps(value, bounds.first, bounds.last, numberOf(head(after, '/')));
    }
    if (item.find('-') != std::string_view::npos) {
        std::string_view rest;
        const int64_t first = numberOf(head(item, '-', &rest));
        // 1-10/3 splits into first 1, last 10 and step 3, so 1, 4, 7 and 10 match.
        std::string_view step;
        const std::string_view last = head(head(rest, '-'), '/', &step);
        return inSteps(value, first, numberOf(last), step.empty() ? 1 : numberOf(head(step, '/')));
    }
    return numberOf(item) == value;
}

bool fieldMatches(std::string_view field, int64_t value, const FieldBounds &bounds)
{
    if (field == "*")
        return true;
    for (;;) {
        std::string_view rest;
        const std::string_view item = head(field, ',', &rest);
        if (itemMatches(item, value, bounds))
            return true;
        // An item as long as the field had no comma after it, so it was the last. A trailing comma
        // leaves an empty item, which reads as 0: "5," matches 5 and 0.
        if (item.size() == field.size())
            return false;
        field = rest;
    }
}

} // namespace

bool TimePatternMatches(std::string_view pattern, const ScheduleTime &time)
{
    const int values[5] = {time.minute, time.hour, time.day, time.month, time.weekday};
    std::string_view fields[5];
    size_t count = 0;
    // Two spaces in a row make an empty field, which reads as 0 and shifts the later ones.
    for (size_t from = 0; count < 5; ++count) {
        const size_t at = pattern.find(' ', from);
        fields[count] =
            pattern.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from);
        if (at == std::string_view::npos) {
            // The break skips the loop's own increment, so the last field is counted here.
            ++count;
            break;
        }
        from = at + 1;
    }
    if (count < 5)
        return false;
    for (size_t i = 0; i < 5; ++i)
        if (!fieldMatches(fields[i], values[i], kFields[i]))
            return false;
    return true;
}

} // namespace scheduler
