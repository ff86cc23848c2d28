#pragma once

#include <cstddef>
#include <string>

// Boyer-Moore-Horspool search for one byte pattern, used by the grid's Find command. Folding ASCII
// case, the letters A-Z and a-z match either way; every other byte matches only itself.
class HorspoolStringSearcher
{
public:
    HorspoolStringSearcher(const char *pattern, size_t length, bool foldAsciiCase = false);

    // The first occurrence of the pattern in text, or nullptr; an empty pattern never matches.
    const char *findWithinCharString(const char *text, size_t length) const;

private:
    unsigned char fold(char c) const;

    std::string m_pattern; // folded when m_foldAsciiCase
    bool m_foldAsciiCase;
    size_t m_shift[256];
};
