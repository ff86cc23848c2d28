#pragma once

// Scans of the splitters' cheap path for texts the cutters skip whole. Each answers the end of a text
// that is closed, or null when the text is not closed and the cutter's own rule must fail on it.

namespace korvane::cutter {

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

} // namespace korvane::cutter
