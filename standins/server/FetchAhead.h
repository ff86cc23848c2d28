#pragma once

// Rows a session steps while its client is still busy with the last batch, written as a fetch answers
// them. The next fetch takes them first and steps the cursor only for what they lack, so the server's
// work on a batch overlaps the client's work on the one before.

#include "standins/wire/OraErrors.h"
#include "standins/wire/Wire.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace standin {

class FetchAhead
{
public:
    // Where the next row is written; endRow marks where it ends.
    Writer &rows() { return m_rows; }
    void endRow() { m_ends.push_back(m_rows.size()); }

    uint32_t available() const { return static_cast<uint32_t>(m_ends.size() - m_first); }
    size_t bytes() const { return m_rows.size() - start(); }
    // Appends up to n of the rows, oldest first, to out; answers how many.
    uint32_t takeInto(Writer &out, uint32_t n);

    // The step after the last row failed: the fetch that gets there answers this error.
    void fail(OraError e) { m_error = std::move(e); }
    const std::optional<OraError> &error() const { return m_error; }

    void clear();

private:
    size_t start() const { return m_first == 0 ? 0 : m_ends[m_first - 1]; }
    void dropTaken();

    Writer m_rows;
    std::vector<size_t> m_ends; // the end of each row in m_rows
    size_t m_first = 0;         // rows before this one were taken
    std::optional<OraError> m_error;
};

} // namespace standin
