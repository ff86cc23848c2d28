#pragma once

// Scans of the splitters' cheap path for texts the cutters skip whole. Each answers the end of a text
// that is closed, or null when the text is not closed and the cutter's own rule must fail on it.

namespace korvane::cutter {

// The word characters of the cutters (every byte from 0x80 up among them).
struct WordBytes
{
    bool is[256] = {};
    constexpr WordBytes()
    {
        for (int c = 0; c < 256; ++c)
            is[c] = c == '$' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                    (c >= 'a' && c <= 'z') || c >= 0x80;
    }
};
inline constexpr WordBytes kWordBytes;

constexpr bool isWordByte(unsigned char c)
{
    return kWordBytes.is[c];
}

// Past the word characters from p on.
inline const unsigned char *wordEnd(const unsigned char *p, const unsigned char *end)
{
    while (p < end && kWordBytes.is[*p])
        ++p;
    return p;
}

// A set of bytes: all but the listed ones, and with skipWords also all but the word characters.
struct PlainBytes
{
    bool is[256] = {};
    constexpr PlainBytes(const char *listed, bool skipWords)
    {
        for (int c = 0; c < 256; ++c)
            is[c] = !(skipWords && isWordByte(static_cast<unsigned char>(c)));
        for (; *listed; ++listed)
            is[static_cast<unsigned char>(*listed)] = false;
    }
};

// From just after an opening quote: past the closing one. A doubled quote stands for one; with
// backslashEscapes a backslash takes the character after it along.
inline const unsigned char *quotedEnd(const unsigned char *p, const unsigned char *end, unsigned char quote,
                                      bool backslashEscapes)
{
    while (p < end) {
        const unsigned char c = *p++;
        if (c == quote) {
            if (p < end && *p == quote) {
                ++p;
                continue;
            }
            return p;
        }
        if (backslashEscapes && c == '\\') {
            if (p == end)
                return nullptr;
            ++p;
        }
    }
    return nullptr;
}

// From just after a line comment's opener: past its line end (a line feed or a carriage return and a
// line feed), or the end of the text. A carriage return alone fails the cutter's rule.
inline const unsigned char *lineCommentEnd(const unsigned char *p, const unsigned char *end)
{
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    if (p == end)
        return p;
    if (*p == '\n')
        return p + 1;
    return p + 1 < end && p[1] == '\n' ? p + 2 : nullptr;
}

// From just after "/*": past the first "*/".
inline const unsigned char *blockCommentEnd(const unsigned char *p, const unsigned char *end)
{
    for (; p + 1 < end; ++p)
        if (p[0] == '*' && p[1] == '/')
            return p + 2;
    return nullptr;
}

// At a "-" or "/": past the "--" or "/*" comment it opens (null when that is not closed), else past the
// ordinary character itself.
inline const unsigned char *dashOrSlashEnd(const unsigned char *p, const unsigned char *end)
{
    if (*p == '-')
        return p + 1 < end && p[1] == '-' ? lineCommentEnd(p + 2, end) : p + 1;
    return p + 1 < end && p[1] == '*' ? blockCommentEnd(p + 2, end) : p + 1;
}

// The loop of a cheap path: past plain bytes; at any other byte, `special` answers the end of the text
// that starts there, or null when the cutter has to look at it.
template <class Special>
const unsigned char *skipPlain(const unsigned char *p, const unsigned char *end, const PlainBytes &plain,
                               Special special)
{
    for (;;) {
        while (p < end && plain.is[*p])
            ++p;
        if (p == end)
            return p;
        const unsigned char *next = special(p);
        if (!next)
            return p;
        p = next;
    }
}

} // namespace korvane::cutter
