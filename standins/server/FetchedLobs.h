#pragma once

// LOB values of a session's cursors that are too large to travel with their row. The row carries a
// reference instead; the client library asks for the value's length and reads it piece by piece, as
// the server's LOB locators work. The values of the open cursor stay; those of earlier cursors stay
// while they take less than kKeptBytes, the oldest going first (their references then answer
// ORA-22922).

#include "standins/wire/Wire.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>

namespace standin {

class FetchedLobs
{
public:
    // Values up to this many bytes go with their row.
    static constexpr size_t kInlineBytes = 32768;
    static constexpr size_t kKeptBytes = size_t{64} << 20;

    explicit FetchedLobs(size_t keptBytes = kKeptBytes) : m_keptBytes(keptBytes) {}

    // Keeps a value (UTF-8 text of a CLOB, bytes of a BLOB) and answers its reference.
    uint64_t keep(bool clob, const char *bytes, size_t length);
    // A new cursor opens: earlier cursors' values beyond the kept bytes go.
    void startCursor();
    size_t count() const { return m_lobs.size(); }

    // LobLength: reference -> the length (characters of a CLOB, bytes of a BLOB).
    void answerLength(Reader &in, Writer &out) const;
    // LobRead: reference, offset from 1 and amount (characters of a CLOB, bytes of a BLOB; an amount
    // of 0 reads to the end) -> the length, the amount read and its bytes.
    void answerRead(Reader &in, Writer &out) const;
    // The value a bound reference stands for; false when the reference is unknown.
    bool resolve(Value &v) const;

private:
    struct Stored
    {
        bool clob = false;
        std::string bytes;
        uint64_t length = 0; // in characters for a CLOB
        uint64_t cursor = 0;
    };
    const Stored *find(uint64_t id, Writer &out) const;

    std::map<uint64_t, Stored> m_lobs; // by reference, oldest first
    uint64_t m_next = 1;
    uint64_t m_cursor = 0;
    size_t m_bytes = 0;
    size_t m_keptBytes;
    // Where the last read of a CLOB ended, in characters and bytes.
    mutable uint64_t m_hintId = 0, m_hintUnit = 0;
    mutable size_t m_hintByte = 0;
};

} // namespace standin
