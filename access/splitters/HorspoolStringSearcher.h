#pragma once

#include <cstddef>
#include <string>

// Boyer-Moore-Horspool search for one byte pattern, used by the grid's Find command.
class HorspoolStringSearcher
{
public:
    HorspoolStringSearcher(const char *pattern, size_t length);

    // The first occurrence of the pattern in text, or nullptr; an empty pattern never matches.
    const char *findWithinCharString(const char *text, size_t length) const;

private:
    std::string m_pattern;
    size_t m_shift[256];
};
