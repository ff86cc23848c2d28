/*
 * Searches text for one fixed pattern, using a table built in the constructor to skip positions
 * where no match can begin.
 */
#include "access/splitters/HorspoolStringSearcher.h"

#include <cstring>

HorspoolStringSearcher::HorspoolStringSearcher(const char *pattern, size_t length, bool foldAsciiCase)
    : m_pattern(pattern ? std::string(pattern, length) : std::string()), m_foldAsciiCase(foldAsciiCase)
{
    for (char &c : m_pattern)
        c = static_cast<char>(fold(c));
    const size_t n = m_pattern.size();
    for (size_t &shift : m_shift)
        shift = n;
    // The last byte is left out, since its shift would be 0 and the search would stand still. For
    // "abcab" the table gives a = 1, b = 3, c = 2 and 5 for the rest; a repeated byte keeps its
    // rightmost distance.
    for (size_t i = 0; i + 1 < n; ++i) {
        // Every byte value has its entry: a pattern with UTF-8 letters must not be jumped over.
        const auto b = static_cast<unsigned char>(m_pattern[i]);
        m_shift[b] = n - 1 - i;
        if (m_foldAsciiCase && b >= 'a' && b <= 'z')
            m_shift[b - 'a' + 'A'] = n - 1 - i;
    }
}

unsigned char HorspoolStringSearcher::fold(char c) const
{
    const auto b = static_cast<unsigned char>(c);
    return m_foldAsciiCase && b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b - 'A' + 'a') : b;
}

const char *HorspoolStringSearcher::findWithinCharString(const char *text, size_t length) const
{
    const size_t n = m_pattern.size();
    if (n == 0 || text == nullptr || length < n)
        return nullptr;
    const auto last = static_cast<unsigned char>(m_pattern[n - 1]);
    for (size_t end = n - 1; end < length;) {
        const char c = text[end];
        if (fold(c) == last) {
            const char *start = text + end + 1 - n;
            size_t i = 0;
            if (!m_foldAsciiCase)
                i = std::memcmp(start, m_pattern.data(), n) == 0 ? n : 0;
            else
                while (i < n && fold(start[i]) == static_cast<unsigned char>(m_pattern[i]))
                    ++i;
            if (i == n)
                return start;
        }
        // Indexed with the text byte as it stands, unfolded, which is why the constructor enters
        // both cases of a letter.
        end += m_shift[static_cast<unsigned char>(c)];
    }
    return nullptr;
}
