/*
 * Turns date and time texts into DateTimeFields and back, both for the fixed stored form and for
 * texts described by a format model. A format is broken once into elements, which a small
 * per-thread cache keeps; parsing walks the elements, while formatting first tries a ready-made
 * text template and falls back to walking the elements when the template can't hold the values.
 * Both parsers work on a local copy of the fields, check it with dateFieldsError and assign the
 * caller's output only on success. The small digit readers and writers at the top serve both
 * forms.
 */
#include "standins/wire/OraFormat.h"

#include <cctype>
#include <cstring>
#include <vector>

namespace standin {

namespace {

// Takes at most maxDigits digits from pos on and leaves pos after the last one taken, so
// run-together numbers split by width: "0530" read twice with 2 gives 5 and 30. Signs and blanks
// are not skipped. `out` is written even when no digit is found, and is then 0; callers here ask
// for 4 digits at most, so v can't overflow.
bool readInt(std::string_view s, size_t &pos, int maxDigits, int &out)
{
    size_t start = pos;
    int v = 0;
    while (pos < s.size() && pos - start < static_cast<size_t>(maxDigits) &&
           isdigit(static_cast<unsigned char>(s[pos])))
        v = v * 10 + (s[pos++] - '0');
    out = v;
    return pos > start;
}

// Only the text is folded to upper case, so `word` must already be in capitals or it can never
// match a letter.
bool startsWithNoCase(std::string_view s, size_t pos, const char *word)
{
    size_t n = strlen(word);
    if (pos + n > s.size())
        return false;
    for (size_t i = 0; i < n; ++i) {
        char c = s[pos + i];
        if ((c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c) != word[i])
            return false;
    }
    return true;
}

// Writes v with at least `width` characters, zero-padded after a minus sign (as printf's %0*d), and
// answers the end: the formats run once per fetched value, where printf would be most of the cost.
char *putNumber(char *p, long long v, int width)
{
    // Shortcut for the common two-digit field; it gives the same characters as the general path
    // below.
    if (width == 2 && v >= 0 && v < 100) {
        p[0] = static_cast<char>('0' + v / 10);
        p[1] = static_cast<char>('0' + v % 10);
        return p + 2;
    }
    char digits[24];
    int n = 0;
    // Negating in unsigned arithmetic keeps the most negative value defined, where -v would
    // overflow.
    unsigned long long a =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        digits[n++] = static_cast<char>('0' + a % 10);
        a /= 10;
    } while (a != 0);
    // The minus sign counts towards the width: -5 at width 4 becomes "-005". A number longer than
    // the width is written whole, since the pad count is then not positive.
    if (v < 0) {
        *p++ = '-';
        --width;
    }
    for (int pad = width - n; pad > 0; --pad)
        *p++ = '0';
    // The digits were gathered lowest first, so they are copied out backwards.
    while (n > 0)
        *p++ = digits[--n];
    return p;
}

char *putZone(char *p, int minutes)
{
    // The sign is split off first because / and % on a negative value would give two negative
    // parts: -330 becomes '-', then 5 and 30, hence "-05:30".
    int a = minutes < 0 ? -minutes : minutes;
    *p++ = minutes < 0 ? '-' : '+';
    p = putNumber(p, a / 60, 2);
    *p++ = ':';
    return putNumber(p, a % 60, 2);
}

inline bool validFields(const DateTimeFields &f)
{
    return dateFieldsError(f) == 0;
}

} // namespace

// The month must be 1 to 12, as it indexes the table unchecked; dateFieldsError tests it before
// calling. By the century rule 1900 has 28 days in February and 2000 has 29.
int daysInMonth(int year, int month)
{
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The first failing test decides the code, and the order matters: the month is proved before
// daysInMonth uses it. Day 32 gives 1847, while 31 April passes that test and gives 1839. The
// year, nanos and zone are not looked at.
int dateFieldsError(const DateTimeFields &f)
{
    if (f.month < 1 || f.month > 12)
        return 1843;
    if (f.day < 1 || f.day > 31)
        return 1847;
    if (f.day > daysInMonth(f.year, f.month))
        return 1839;
    if (f.hour < 0 || f.hour > 23)
        return 1850;
    if (f.minute < 0 || f.minute > 59)
        return 1851;
    if (f.second < 0 || f.second > 59)
        return 1852;
    return 0;
}

bool parseZone(std::string_view text, int &minutes)
{
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
        return false;
    // The sign is kept apart and applied to the total, so "-05:30" gives -(5 * 60 + 30) = -330,
    // and "-00:30" still comes out negative.
    int sign = text[pos++] == '-' ? -1 : 1;
    int h = 0, m = 0;
    if (!readInt(text, pos, 2, h))
        return false;
    if (pos < text.size() && text[pos] == ':')
        ++pos;
    // The result is ignored on purpose of the short form: with no digits left m becomes 0, so
    // "-08" means -480.
    readInt(text, pos, 2, m);
    // `minutes` is set before the range test, so a caller must go by the answer and not by the
    // value.
    minutes = sign * (h * 60 + m);
    return h <= 14 && m < 60;
}

namespace {

// "YYYY-MM-DD HH:MM:SS" at the start, as the server keeps every date: read at fixed places. Each place
// is checked in turn and the fields computed from the bytes themselves: the date of every fetched row
// comes this way.
bool readCanonicalDateTime(std::string_view text, DateTimeFields &f)
{
    static constexpr uint8_t kDigitAt[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    // The length test must come first, as the fixed places below reach up to index 18.
    if (text.size() < 19)
        return false;
    const char *t = text.data();
    if (t[4] != '-' || t[7] != '-' || (t[10] != ' ' && t[10] != 'T') || t[13] != ':' || t[16] != ':')
        return false;
    // One comparison covers both ends of the digit range: a character below '0' wraps to a large
    // unsigned value and so also exceeds 9. f is not touched until these checks have passed, so
    // the slower reader can start from the default fields.
    for (uint8_t at : kDigitAt)
        if (static_cast<unsigned char>(t[at] - '0') > 9)
            return false;
    auto pair = [t](size_t at) { return (t[at] - '0') * 10 + (t[at + 1] - '0'); };
    f.year = pair(0) * 100 + pair(2);
    f.month = pair(5);
    f.day = pair(8);
    f.hour = pair(11);
    f.minute = pair(14);
    f.second = pair(17);
    return true;
}

} // namespace

// Tries the fixed form first, then a looser one that takes one-digit parts and a missing or
// partial time, as in "2024-1-5" or "2024-01-05 10:30". Time parts not read stay 0.
bool parseStoredDateTime(std::string_view text, DateTimeFields &out)
{
    DateTimeFields f;
    size_t pos = 0;
    bool seconds = false;
    if (readCanonicalDateTime(text, f)) {
        pos = 19;
        seconds = true;
    } else {
        if (!readInt(text, pos, 4, f.year) || pos >= text.size() || text[pos++] != '-')
            return false;
        if (!readInt(text, pos, 2, f.month) || pos >= text.size() || text[pos++] != '-')
            return false;
        if (!readInt(text, pos, 2, f.day))
            return false;
        if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
            ++pos;
            // The chain stops at the first part that is missing, and the comma operator steps over
            // a colon only once it has been seen. `seconds` is true only after a full time, which
            // is what allows a fraction to follow.
            seconds = readInt(text, pos, 2, f.hour) && pos < text.size() && text[pos] == ':' &&
                      (++pos, readInt(text, pos, 2, f.minute)) && pos < text.size() && text[pos] == ':' &&
                      (++pos, readInt(text, pos, 2, f.second));
        }
    }
    if (seconds && pos < text.size() && text[pos] == '.') {
        ++pos;
        // The first digit counts 100000000 nanoseconds, so ".25" gives 250000000. After nine
        // digits the scale has reached 0, and further digits are consumed without adding anything.
        uint32_t scale = 100000000;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            f.nanos += static_cast<uint32_t>(text[pos++] - '0') * scale;
            scale /= 10;
        }
    }
    if (pos < text.size() && parseZone(text.substr(pos), f.zoneMinutes))
        f.hasZone = true;
    if (!validFields(f))
        return false;
    out = f;
    return true;
}

std::string storedDateTime(const DateTimeFields &f, bool withFraction, bool withZone)
{
    // Room for the longest output: six 32-bit numbers of up to 11 characters, their marks, the
    // fraction and the zone stay below 128.
    char buf[128];
    char *p = putNumber(buf, f.year, 4);
    const int parts[] = {f.month, f.day, f.hour, f.minute, f.second};
    // marks[i] goes before parts[i]: '-' before month and day, a blank before the hour, ':' before
    // minute and second. The two arrays must stay in step.
    const char marks[] = "-- ::";
    for (size_t i = 0; i < 5; ++i) {
        *p++ = marks[i];
        p = putNumber(p, parts[i], 2);
    }
    if (withFraction) {
        *p++ = '.';
        p = putNumber(p, f.nanos, 9);
    }
    if (withZone) {
        *p++ = ' ';
        p = putZone(p, f.zoneMinutes);
    }
    return std::string(buf, p);
}

namespace {

// A format model read once into its elements; the formatting and parsing of values then only walk them.
struct FormatElement
{
    // Year to Second double as indexes into kNumberFields, so they must stay first and in the
    // table's order; a kind added among them needs its entry there.
    enum Kind : uint8_t { Year, Hour, Month, Minute, Day, Second, Fraction, Zone, MonthName, Literal } kind;
    char c; // Literal: the character; Fraction: the digit written after FF, or 0
};

// The field each number element shows, in the order of its kind (Year to Second), and its digits.
constexpr int DateTimeFields::*kNumberFields[] = {&DateTimeFields::year,  &DateTimeFields::hour,
                                                  &DateTimeFields::month, &DateTimeFields::minute,
                                                  &DateTimeFields::day,   &DateTimeFields::second};
// In capitals, as startsWithNoCase requires, and three letters long, as both the reader and the
// writer step by 3.
const char *const kMonthNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                   "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};

constexpr int numberDigits(FormatElement::Kind kind)
{
    return kind == FormatElement::Year ? 4 : 2;
}

// The first word that matches wins, and what matches none becomes one literal character.
// "YYYY-MM-DD" gives five elements: Year, '-', Month, '-', Day. An empty format gives an empty
// list.
std::vector<FormatElement> compileFormat(std::string_view format)
{
    // Longer words first: HH24 before HH.
    static const struct
    {
        const char *word;
        FormatElement::Kind kind;
    } words[] = {{"MON", FormatElement::MonthName}, {"YYYY", FormatElement::Year},
                 {"HH24", FormatElement::Hour},     {"HH", FormatElement::Hour},
                 {"MM", FormatElement::Month},      {"MI", FormatElement::Minute},
                 {"DD", FormatElement::Day},        {"SS", FormatElement::Second},
                 {"FF", FormatElement::Fraction},   {"TZR", FormatElement::Zone}};
    std::vector<FormatElement> elements;
    size_t p = 0;
    while (p < format.size()) {
        bool matched = false;
        for (const auto &w : words) {
            if (!startsWithNoCase(format, p, w.word))
                continue;
            p += strlen(w.word);
            char digit = 0;
            // A digit straight after FF belongs to the element; kept as a character, it tells FF0
            // ('0') from a bare FF (0).
            if (w.kind == FormatElement::Fraction && p < format.size() &&
                isdigit(static_cast<unsigned char>(format[p])))
                digit = format[p++];
            elements.push_back({w.kind, digit});
            matched = true;
            break;
        }
        if (!matched)
            elements.push_back({FormatElement::Literal, format[p++]});
    }
    return elements;
}

// Where every element of a format writes a fixed number of characters, its text is a template with the
// literals in place and slots for the numbers: a value is then a copy and a few digit pairs.
struct FormatLayout
{
    struct Slot
    {
        // `at` is the slot's offset in the template text and `width` the characters it covers
        // there.
        FormatElement::Kind kind;
        uint8_t width;
        uint16_t at;
    };
    // laidOut says that a layout was attempted, usable that it succeeded; a format that can't be
    // laid out is thus not retried for each value.
    bool laidOut = false;
    bool usable = false;
    int fsprec = -1; // the precision a bare FF was laid out with, -1 when it has none
    std::string text;
    std::vector<Slot> slots;
};

// The digits a fraction element writes.
int fractionDigits(const FormatElement &e, int fsprec)
{
    // A precision of 0 or less means 6, an explicit FF1 to FF9 overrides it, and the cap of 9
    // matches the nine digits that nanos holds.
    int digits = fsprec > 0 ? fsprec : 6;
    if (e.c >= '1' && e.c <= '9')
        digits = e.c - '0';
    return digits > 9 ? 9 : digits;
}

void layOut(const std::vector<FormatElement> &elements, int fsprec, FormatLayout &layout)
{
    layout = FormatLayout{};
    layout.laidOut = true;
    layout.usable = true;
    for (const FormatElement &e : elements) {
        uint8_t width = static_cast<uint8_t>(numberDigits(e.kind));
        switch (e.kind) {
        case FormatElement::Fraction:
            width = static_cast<uint8_t>(fractionDigits(e, fsprec));
            // Only a bare FF or FF0 depends on the caller's precision; recording it lets
            // formatWithFormatInto notice a change and lay out again.
            if (e.c < '1' || e.c > '9')
                layout.fsprec = fsprec;
            break;
        case FormatElement::Zone:
            width = 6;
            break;
        case FormatElement::MonthName:
            // The element writer puts out nothing for a month outside 1 to 12, so a month name has
            // no fixed width.
            layout.usable = false;
            return;
        case FormatElement::Literal:
            layout.text += e.c;
            continue;
        default:
            break;
        }
        // Slot offsets are 16 bits wide, so a longer template is left to the element writer.
        if (layout.text.size() + width > UINT16_MAX) {
            layout.usable = false;
            return;
        }
        layout.slots.push_back({e.kind, width, static_cast<uint16_t>(layout.text.size())});
        layout.text.append(width, '0');
        // Places the colon of "+HH:MM" now, three characters from the end; putInLayout then fills
        // only the sign and the two pairs around it.
        if (e.kind == FormatElement::Zone)
            layout.text[layout.text.size() - 3] = ':';
        // The 0 of FF0 lies outside the slot, so filling the fraction leaves it in place.
        if (e.kind == FormatElement::Fraction && e.c == '0')
            layout.text += '0';
    }
}

struct CompiledFormat
{
    // An owned copy, because the caller's view may not outlive the call.
    std::string format;
    std::vector<FormatElement> elements;
    FormatLayout layout;
};

// The formats used last on this thread: a fetch formats every value of its date and timestamp
// columns with a few formats, one after another.
CompiledFormat &compiledFormat(std::string_view format)
{
    // Four entries are replaced in turn on misses; a hit does not renew an entry. Being per thread
    // they need no lock, but a returned reference holds its format only until later misses come
    // round to the same entry.
    thread_local CompiledFormat recent[4];
    thread_local size_t next = 0;
    for (CompiledFormat &c : recent)
        if (!c.elements.empty() && c.format == format)
            return c;
    CompiledFormat &c = recent[next];
    next = (next + 1) % 4;
    c.format = format;
    c.elements = compileFormat(format);
    // Drops the layout of the format that held this entry before, so that the next formatting call
    // builds a new one.
    c.layout = FormatLayout{};
    return c;
}

const std::vector<FormatElement> &formatElements(std::string_view format)
{
    return compiledFormat(format).elements;
}

// v must be 0 to 99; putInLayout checks its fields for that before calling.
inline void putPair(char *p, int v)
{
    p[0] = static_cast<char>('0' + v / 10);
    p[1] = static_cast<char>('0' + v % 10);
}

// The text of a fixed layout; false when a field needs more room than its slot (the general writer
// then pads and signs it as printf would).
bool putInLayout(const FormatLayout &layout, const DateTimeFields &f, char *out)
{
    auto pair = [](int v) { return v >= 0 && v < 100; };
    // These tests come before the first write, so `out` is untouched on false. The zone limit
    // keeps the hours to two digits: 5999 / 60 is 99.
    if (f.year < 0 || f.year > 9999 || !pair(f.month) || !pair(f.day) || !pair(f.hour) || !pair(f.minute) ||
        !pair(f.second) || f.nanos > 999999999 || f.zoneMinutes <= -6000 || f.zoneMinutes >= 6000)
        return false;
    memcpy(out, layout.text.data(), layout.text.size());
    for (const FormatLayout::Slot &slot : layout.slots) {
        char *p = out + slot.at;
        switch (slot.kind) {
        case FormatElement::Year:
            putPair(p, f.year / 100);
            putPair(p + 2, f.year % 100);
            break;
        case FormatElement::Hour:
        case FormatElement::Month:
        case FormatElement::Minute:
        case FormatElement::Day:
        case FormatElement::Second:
            putPair(p, f.*kNumberFields[slot.kind]);
            break;
        case FormatElement::Fraction: {
            // The nine digits are filled from the right, leading zeros included, and the first
            // slot.width of them are copied. The fraction is cut, not rounded: 123456789 at width
            // 3 gives "123".
            char digits[9];
            uint32_t n = f.nanos;
            for (int i = 8; i >= 0; --i, n /= 10)
                digits[i] = static_cast<char>('0' + n % 10);
            memcpy(p, digits, slot.width);
            break;
        }
        case FormatElement::Zone: {
            const int a = f.zoneMinutes < 0 ? -f.zoneMinutes : f.zoneMinutes;
            p[0] = f.zoneMinutes < 0 ? '-' : '+';
            putPair(p + 1, a / 60);
            putPair(p + 4, a % 60);
            break;
        }
        case FormatElement::MonthName:
        case FormatElement::Literal:
            break;
        }
    }
    return true;
}

} // namespace

bool parseWithFormat(std::string_view text, std::string_view format, DateTimeFields &out)
{
    return parseWithFormatError(text, format, out) == 0;
}

int parseWithFormatError(std::string_view text, std::string_view format, DateTimeFields &out)
{
    const int kMismatch = 1861;
    // Fields the format doesn't name keep their defaults, so a time-only format yields year 0,
    // month 1, day 1.
    DateTimeFields f;
    size_t t = 0;
    for (const FormatElement &e : formatElements(format)) {
        switch (e.kind) {
        case FormatElement::Year:
        case FormatElement::Hour:
        case FormatElement::Month:
        case FormatElement::Minute:
        case FormatElement::Day:
        case FormatElement::Second:
            // The digit count is a maximum: "2024-1-5" fits YYYY-MM-DD, and "20240105" still
            // splits properly under YYYYMMDD.
            if (!readInt(text, t, numberDigits(e.kind), f.*kNumberFields[e.kind]))
                return kMismatch;
            break;
        case FormatElement::Fraction: {
            // Takes as many digits as the text has, whatever digit follows FF in the format;
            // having none is no mismatch.
            uint32_t scale = 100000000;
            while (t < text.size() && isdigit(static_cast<unsigned char>(text[t]))) {
                f.nanos += static_cast<uint32_t>(text[t++] - '0') * scale;
                scale /= 10;
            }
            break;
        }
        case FormatElement::Zone: {
            // The zone runs to the next blank, so a blank in front of it must be consumed by a
            // literal in the format.
            size_t end = t;
            while (end < text.size() && text[end] != ' ')
                ++end;
            if (!parseZone(text.substr(t, end - t), f.zoneMinutes))
                return kMismatch;
            f.hasZone = true;
            t = end;
            break;
        }
        case FormatElement::MonthName: {
            // The English abbreviation, in any case (NLS_DATE_LANGUAGE AMERICAN).
            int month = 0;
            for (int m = 0; m < 12 && t + 3 <= text.size(); ++m)
                if (startsWithNoCase(text, t, kMonthNames[m]))
                    month = m + 1;
            if (!month)
                return kMismatch;
            f.month = month;
            t += 3;
            break;
        }
        case FormatElement::Literal:
            // Literal punctuation must match; blanks in the text are lenient.
            if (t < text.size() && text[t] == e.c)
                ++t;
            else if (e.c != ' ')
                return kMismatch;
            break;
        }
    }
    // Trailing blanks are passed over, but anything else left in the text is a mismatch.
    while (t < text.size() && text[t] == ' ')
        ++t;
    if (t != text.size())
        return kMismatch;
    if (const int code = dateFieldsError(f))
        return code;
    out = f;
    return 0;
}

size_t formatWithFormatInto(const DateTimeFields &f, std::string_view format, int fsprec, char *out)
{
    CompiledFormat &compiled = compiledFormat(format);
    FormatLayout &layout = compiled.layout;
    // A layout without a precision-dependent fraction has fsprec -1 and serves for any precision.
    if (!layout.laidOut || (layout.fsprec >= 0 && layout.fsprec != fsprec))
        layOut(compiled.elements, fsprec, layout);
    if (layout.usable && putInLayout(layout, f, out))
        return layout.text.size();
    char *p = out;
    for (const FormatElement &e : compiled.elements) {
        switch (e.kind) {
        case FormatElement::Year:
        case FormatElement::Hour:
        case FormatElement::Month:
        case FormatElement::Minute:
        case FormatElement::Day:
        case FormatElement::Second:
            p = putNumber(p, f.*kNumberFields[e.kind], numberDigits(e.kind));
            break;
        case FormatElement::Fraction: {
            // FF1 to FF9 give the digits; after a bare FF (or FF0, whose 0 is written as it stands) the
            // precision asked for, else 6.
            const int digits = fractionDigits(e, fsprec);
            char *at = p;
            // Writes nine digits and then moves the end back to the wanted count. The surplus is
            // overwritten by the next element or lies past the answered length, so `out` needs the
            // full room of formattedLengthBound, not just that of the final text.
            putNumber(p, f.nanos, 9);
            p = at + digits;
            if (e.c == '0')
                *p++ = '0';
            break;
        }
        case FormatElement::Zone:
            p = putZone(p, f.zoneMinutes);
            break;
        case FormatElement::MonthName:
            if (f.month >= 1 && f.month <= 12) {
                memcpy(p, kMonthNames[f.month - 1], 3);
                p += 3;
            }
            break;
        case FormatElement::Literal:
            *p++ = e.c;
            break;
        }
    }
    return static_cast<size_t>(p - out);
}

std::string formatWithFormat(const DateTimeFields &f, std::string_view format, int fsprec)
{
    // Allocates the upper bound first, then shrinks to the length actually written.
    std::string s(formattedLengthBound(format), '\0');
    s.resize(formatWithFormatInto(f, format, fsprec, s.data()));
    return s;
}

} // namespace standin
