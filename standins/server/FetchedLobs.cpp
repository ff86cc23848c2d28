/*
 * Stores large LOB values in a map under rising references and answers length and read requests
 * from it. keep adds to the byte total, and startCursor alone brings it back down, lowest
 * references first. A CLOB read counts in characters and leaves its end in the mutable hint, from
 * which the next read can go on.
 */
#include "standins/server/FetchedLobs.h"

namespace standin {

namespace {

bool continuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// In valid UTF-8 each character has exactly one byte that is not a continuation byte: "aé" is
// three bytes and two characters.
uint64_t characterCount(const std::string &s)
{
    uint64_t n = 0;
    for (char c : s)
        n += !continuationByte(c);
    return n;
}

void answerError(Writer &out, const OraError &e)
{
    out.u8(static_cast<uint8_t>(Reply::Error)).error(e);
}

} // namespace

uint64_t FetchedLobs::keep(bool clob, const char *bytes, size_t length)
{
    const uint64_t id = m_next++;
    Stored &s = m_lobs[id];
    s.clob = clob;
    s.bytes.assign(bytes, length);
    s.length = clob ? characterCount(s.bytes) : s.bytes.size();
    s.cursor = m_cursor;
    m_bytes += length;
    return id;
}

void FetchedLobs::startCursor()
{
    ++m_cursor;
    for (auto it = m_lobs.begin(); it != m_lobs.end() && m_bytes > m_keptBytes;) {
        m_bytes -= it->second.bytes.size();
        it = m_lobs.erase(it);
    }
}

const FetchedLobs::Stored *FetchedLobs::find(uint64_t id, Writer &out) const
{
    auto it = m_lobs.find(id);
    if (it != m_lobs.end())
        return &it->second;
    answerError(out, oraError(22922));
    return nullptr;
}

void FetchedLobs::answerLength(Reader &in, Writer &out) const
{
    const uint64_t id = in.u64();
    if (const Stored *s = find(id, out))
        out.u8(static_cast<uint8_t>(Reply::Ok)).u64(s->length);
}

void FetchedLobs::answerRead(Reader &in, Writer &out) const
{
    const uint64_t id = in.u64();
    const uint64_t offset = in.u64();
    const uint64_t amount = in.u64();
    if (!in.ok()) {
        answerError(out, oraError(3106));
        return;
    }
    const Stored *s = find(id, out);
    if (!s)
        return;
    if (offset == 0) {
        answerError(out, oraError(24801));
        return;
    }
    // An offset past the end gives zero units and an Ok answer without bytes. With length 10,
    // offset 9 and amount 5, start is 8 and units is 2.
    const uint64_t start = std::min(offset - 1, s->length);
    const uint64_t units = amount == 0 ? s->length - start : std::min(amount, s->length - start);
    size_t from = start, to = start + units;
    if (s->clob) {
        // Characters to bytes; a sequential reader's next piece starts where the last one ended.
        size_t pos = 0;
        uint64_t unit = 0;
        // The walk only goes forward, so the hint serves a read of the same value at or after it;
        // other reads count from byte 0.
        if (m_hintUnit <= start && m_hintId == id) {
            pos = m_hintByte;
            unit = m_hintUnit;
        }
        auto advance = [&](uint64_t target) {
            while (unit < target && pos < s->bytes.size()) {
                ++pos;
                while (pos < s->bytes.size() && continuationByte(s->bytes[pos]))
                    ++pos;
                ++unit;
            }
            return pos;
        };
        // Both calls move the same pos, so the start must come first. For "aéb" with start 1 and
        // units 1, from is 1 and to is 3.
        from = advance(start);
        to = advance(start + units);
        m_hintId = id;
        m_hintUnit = unit;
        m_hintByte = pos;
    }
    out.u8(static_cast<uint8_t>(Reply::Ok)).u64(s->length).u64(units).str(s->bytes.data() + from, to - from);
}

bool FetchedLobs::resolve(Value &v) const
{
    auto it = m_lobs.find(static_cast<uint64_t>(v.i));
    if (it == m_lobs.end())
        return false;
    v = it->second.clob ? Value::text(it->second.bytes) : Value::blob(it->second.bytes);
    return true;
}

} // namespace standin
