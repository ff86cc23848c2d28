#include "standins/wire/OraFormat.h"

#include <cctype>
#include <cstdio>
#include <cstring>
#include <vector>

namespace standin {

namespace {

bool readInt(const std::string &s, size_t &pos, int maxDigits, int &out)
{
    size_t start = pos;
    int v = 0;
    while (pos < s.size() && pos - start < static_cast<size_t>(maxDigits) &&
           isdigit(static_cast<unsigned char>(s[pos])))
        v = v * 10 + (s[pos++] - '0');
    out = v;
    return pos > start;
}

bool startsWithNoCase(const std::string &s, size_t pos, const char *word)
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

// Appends v with at least `width` characters, zero-padded after a minus sign (as printf's %0*d): the
// formats run once per fetched value, where printf would be most of the cost.
void appendNumber(std::string &s, long long v, int width)
{
    char digits[24];
    int n = 0;
    unsigned long long a =
        v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    do {
        digits[n++] = static_cast<char>('0' + a % 10);
        a /= 10;
    } while (a != 0);
    if (v < 0) {
        s += '-';
        --width;
    }
    for (int pad = width - n; pad > 0; --pad)
        s += '0';
    while (n > 0)
        s += digits[--n];
}

void appendZone(std::string &s, int minutes)
{
    int a = minutes < 0 ? -minutes : minutes;
    s += minutes < 0 ? '-' : '+';
    appendNumber(s, a / 60, 2);
    s += ':';
    appendNumber(s, a % 60, 2);
}

std::string zoneText(int minutes)
{
    std::string s;
    appendZone(s, minutes);
    return s;
}

bool validFields(const DateTimeFields &f)
{
    return f.month >= 1 && f.month <= 12 && f.day >= 1 && f.day <= 31 && f.hour >= 0 && f.hour <= 23 &&
           f.minute >= 0 && f.minute <= 59 && f.second >= 0 && f.second <= 59;
}

} // namespace

bool parseZone(const std::string &text, int &minutes)
{
    size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    if (pos >= text.size() || (text[pos] != '+' && text[pos] != '-'))
        return false;
    int sign = text[pos++] == '-' ? -1 : 1;
    int h = 0, m = 0;
    if (!readInt(text, pos, 2, h))
        return false;
    if (pos < text.size() && text[pos] == ':')
        ++pos;
    readInt(text, pos, 2, m);
    minutes = sign * (h * 60 + m);
    return h <= 14 && m < 60;
}

bool parseStoredDateTime(const std::string &text, DateTimeFields &out)
{
    DateTimeFields f;
    size_t pos = 0;
    if (!readInt(text, pos, 4, f.year) || pos >= text.size() || text[pos++] != '-')
        return false;
    if (!readInt(text, pos, 2, f.month) || pos >= text.size() || text[pos++] != '-')
        return false;
    if (!readInt(text, pos, 2, f.day))
        return false;
    if (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T')) {
        ++pos;
        if (readInt(text, pos, 2, f.hour)) {
            if (pos < text.size() && text[pos] == ':' && (++pos, readInt(text, pos, 2, f.minute))) {
                if (pos < text.size() && text[pos] == ':' && (++pos, readInt(text, pos, 2, f.second))) {
                    if (pos < text.size() && text[pos] == '.') {
                        ++pos;
                        uint32_t scale = 100000000;
                        while (pos < text.size() && isdigit(static_cast<unsigned char>(text[pos]))) {
                            f.nanos += static_cast<uint32_t>(text[pos++] - '0') * scale;
                            scale /= 10;
                        }
                    }
                }
            }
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
    char buf[64];
    snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", f.year, f.month, f.day, f.hour, f.minute,
             f.second);
    std::string s = buf;
    if (withFraction) {
        snprintf(buf, sizeof buf, ".%09u", f.nanos);
        s += buf;
    }
    if (withZone)
        s += " " + zoneText(f.zoneMinutes);
    return s;
}

namespace {

// A format model read once into its elements; the formatting and parsing of values then only walk them.
struct FormatElement
{
    enum Kind : uint8_t { Year, Hour, Month, Minute, Day, Second, Fraction, Zone, Literal } kind;
    char c; // Literal: the character; Fraction: the digit written after FF, or 0
};

std::vector<FormatElement> compileFormat(const std::string &format)
{
    // Longer words first: HH24 before HH.
    static const struct
    {
        const char *word;
        FormatElement::Kind kind;
    } words[] = {
        {"YYYY", FormatElement::Year}, {"HH24", FormatElement::Hour},   {"HH", FormatElement::Hour},
        {"MM", FormatElement::Month},  {"MI", FormatElement::Minute},   {"DD", FormatElement::Day},
        {"SS", FormatElement::Second}, {"FF", FormatElement::Fraction}, {"TZR", FormatElement::Zone}};
    std::vector<FormatElement> elements;
    size_t p = 0;
    while (p < format.size()) {
        bool matched = false;
        for (const auto &w : words) {
            if (!startsWithNoCase(format, p, w.word))
                continue;
            p += strlen(w.word);
            char digit = 0;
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

// The elements of the formats used last on this thread: a fetch formats every value of its date and
// timestamp columns with a few formats, one after another.
const std::vector<FormatElement> &formatElements(const std::string &format)
{
    struct Compiled
    {
        std::string format;
        std::vector<FormatElement> elements;
    };
    thread_local Compiled recent[4];
    thread_local size_t next = 0;
    for (const Compiled &c : recent)
        if (!c.elements.empty() && c.format == format)
            return c.elements;
    Compiled &c = recent[next];
    next = (next + 1) % 4;
    c.format = format;
    c.elements = compileFormat(format);
    return c.elements;
}

} // namespace

bool parseWithFormat(const std::string &text, const std::string &format, DateTimeFields &out)
{
    DateTimeFields f;
    size_t t = 0;
    for (const FormatElement &e : formatElements(format)) {
        switch (e.kind) {
        case FormatElement::Year:
            if (!readInt(text, t, 4, f.year))
                return false;
            break;
        case FormatElement::Hour:
            if (!readInt(text, t, 2, f.hour))
                return false;
            break;
        case FormatElement::Month:
            if (!readInt(text, t, 2, f.month))
                return false;
            break;
        case FormatElement::Minute:
            if (!readInt(text, t, 2, f.minute))
                return false;
            break;
        case FormatElement::Day:
            if (!readInt(text, t, 2, f.day))
                return false;
            break;
        case FormatElement::Second:
            if (!readInt(text, t, 2, f.second))
                return false;
            break;
        case FormatElement::Fraction: {
            uint32_t scale = 100000000;
            while (t < text.size() && isdigit(static_cast<unsigned char>(text[t]))) {
                f.nanos += static_cast<uint32_t>(text[t++] - '0') * scale;
                scale /= 10;
            }
            break;
        }
        case FormatElement::Zone: {
            size_t end = t;
            while (end < text.size() && text[end] != ' ')
                ++end;
            if (!parseZone(text.substr(t, end - t), f.zoneMinutes))
                return false;
            f.hasZone = true;
            t = end;
            break;
        }
        case FormatElement::Literal:
            // Literal punctuation must match; blanks in the text are lenient.
            if (t < text.size() && text[t] == e.c)
                ++t;
            else if (e.c != ' ')
                return false;
            break;
        }
    }
    while (t < text.size() && text[t] == ' ')
        ++t;
    if (t != text.size() || !validFields(f))
        return false;
    out = f;
    return true;
}

std::string formatWithFormat(const DateTimeFields &f, const std::string &format, int fsprec)
{
    std::string s;
    s.reserve(format.size() + 8);
    for (const FormatElement &e : formatElements(format)) {
        switch (e.kind) {
        case FormatElement::Year:
            appendNumber(s, f.year, 4);
            break;
        case FormatElement::Hour:
            appendNumber(s, f.hour, 2);
            break;
        case FormatElement::Month:
            appendNumber(s, f.month, 2);
            break;
        case FormatElement::Minute:
            appendNumber(s, f.minute, 2);
            break;
        case FormatElement::Day:
            appendNumber(s, f.day, 2);
            break;
        case FormatElement::Second:
            appendNumber(s, f.second, 2);
            break;
        case FormatElement::Fraction: {
            // FF1 to FF9 give the digits; after a bare FF (or FF0, whose 0 is written as it stands) the
            // precision asked for, else 6.
            int digits = fsprec > 0 ? fsprec : 6;
            if (e.c >= '1' && e.c <= '9')
                digits = e.c - '0';
            if (digits > 9)
                digits = 9;
            const size_t at = s.size();
            appendNumber(s, f.nanos, 9);
            s.resize(at + static_cast<size_t>(digits));
            if (e.c == '0')
                s += '0';
            break;
        }
        case FormatElement::Zone:
            appendZone(s, f.zoneMinutes);
            break;
        case FormatElement::Literal:
            s += e.c;
            break;
        }
    }
    return s;
}

} // namespace standin
