#include "access/splitters/HorspoolStringSearcher.h"

#include <cstring>

HorspoolStringSearcher::HorspoolStringSearcher(const char *pattern, size_t length)
    : m_pattern(pattern ? std::string(pattern, length) : std::string())
{
    const size_t n = m_pattern.size();
    for (size_t &shift : m_shift)
        shift = n;
    for (size_t i = 0; i + 1 < n; ++i) {
        // Every byte value has its entry: a pattern with UTF-8 letters must not be jumped over.
        m_shift[static_cast<unsigned char>(m_pattern[i])] = n - 1 - i;
    }
}

const char *HorspoolStringSearcher::findWithinCharString(const char *text, size_t length) const
{
    const size_t n = m_pattern.size();
    if (n == 0 || text == nullptr || length < n)
        return nullptr;
    const char last = m_pattern[n - 1];
    for (size_t end = n - 1; end < length;) {
        const char c = text[end];
        if (c == last && std::memcmp(text + end + 1 - n, m_pattern.data(), n) == 0)
            return text + end + 1 - n;
        end += m_shift[static_cast<unsigned char>(c)];
    }
    return nullptr;
}
