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
    else if (start() > bytes())
        dropTaken();
    return count;
}

void FetchAhead::dropTaken()
{
    // Moves no more than was taken since the last move, so a cursor that never runs dry keeps at most
    // twice what waits.
    const size_t taken = start();
    m_rows.dropFront(taken);
    m_ends.erase(m_ends.begin(), m_ends.begin() + static_cast<std::ptrdiff_t>(m_first));
    for (size_t &end : m_ends)
        end -= taken;
    m_first = 0;
}

void FetchAhead::clear()
{
    m_rows.clear();
    m_ends.clear();
    m_first = 0;
    m_error.reset();
}

} // namespace standin
