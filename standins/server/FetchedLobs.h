#pragma once

// LOB values of a session's open cursor that are too large to travel with their row. The row carries a
// reference instead; the client library asks for the value's length and reads it piece by piece, as
// the server's LOB locators work. The values stay until the session opens its next cursor.

#include "standins/wire/Wire.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>

namespace standin {

class FetchedLobs
{
public:
    // Values up to this many bytes go with their row.
    static constexpr size_t kInlineBytes = 32768;

    // Keeps a value (UTF-8 text of a CLOB, bytes of a BLOB) and answers its reference.
    uint64_t keep(bool clob, const char *bytes, size_t length);
    void clear() { m_lobs.clear(); }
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
    };
    const Stored *find(uint64_t id, Writer &out) const;

    std::unordered_map<uint64_t, Stored> m_lobs;
    uint64_t m_next = 1;
    // Where the last read of a CLOB ended, in characters and bytes.
    mutable uint64_t m_hintId = 0, m_hintUnit = 0;
    mutable size_t m_hintByte = 0;
};

} // namespace standin
