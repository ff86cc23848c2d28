#pragma once

// Small helpers the generated cutters call from their predicates and actions.

#include <antlr3.h>

#include <cstdint>
#include <cstring>

namespace korvane::cutter {

inline const unsigned char *position(pANTLR3_LEXER lexer)
{
    return static_cast<const unsigned char *>(lexer->input->nextChar);
}

inline const unsigned char *end(pANTLR3_LEXER lexer)
{
    return static_cast<const unsigned char *>(lexer->input->data) + lexer->input->sizeBuf;
}

// Character n ahead (1 = the next one), or -1 past the end of the text.
inline int la(pANTLR3_LEXER lexer, int n)
{
    const unsigned char *p = position(lexer) + (n - 1);
    return p < end(lexer) ? *p : -1;
}

// The text of the token being matched, as a NUL-terminated word. Keywords are short, so a long word
// keeps its first characters and its last one (which tells a trailing colon); it then equals no keyword.
class Word
{
public:
    explicit Word(pANTLR3_LEXER lexer)
        : Word(reinterpret_cast<const char *>(lexer->rec->state->tokenStartCharIndex),
               reinterpret_cast<const char *>(position(lexer)))
    {
    }
    // The characters from first up to (not including) last.
    Word(const char *first, const char *last)
    {
        size_t n = static_cast<size_t>(last - first);
        if (n < sizeof(buf_)) {
            std::memcpy(buf_, first, n);
        } else {
            n = sizeof(buf_) - 1;
            std::memcpy(buf_, first, n - 1);
            buf_[n - 1] = last[-1];
        }
        buf_[n] = '\0';
    }
    const char *c_str() const { return buf_; }

private:
    char buf_[32];
};

// ASCII upper case (keywords are ASCII; other bytes stay as they are).
constexpr unsigned char upper(unsigned char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// True when the n characters at p spell `keyword` (upper case) in any ASCII letter case.
inline bool spells(const char *p, size_t n, const char *keyword)
{
    size_t i = 0;
    for (; i < n; ++i)
        if (keyword[i] == '\0' ||
            upper(static_cast<unsigned char>(p[i])) != static_cast<unsigned char>(keyword[i]))
            return false;
    return keyword[i] == '\0';
}

inline bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\f';
}

} // namespace korvane::cutter
