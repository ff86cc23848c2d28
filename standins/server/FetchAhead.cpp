#include "standins/server/FetchAhead.h"

#include <algorithm>

namespace standin {

uint32_t FetchAhead::takeInto(Writer &out, uint32_t n)
{
    const uint32_t count = std::min(n, available());
    if (count == 0)
        return 0;
    const size_t from = start();
    m_first += count;
    out.raw(m_rows.bytes().data() + from, start() - from);
    if (m_first == m_ends.size() && !m_error)
        clear();
    return count;
}

void FetchAhead::clear()
{
    m_rows.clear();
    m_ends.clear();
    m_first = 0;
    m_error.reset();
}

} // namespace standin
