#pragma once

// The stand-in client library and the stand-in server talk in frames: a 32-bit little-endian byte count
// followed by that many bytes. A request starts with an operation byte; an answer starts with a status
// byte (0 success, 1 success with information, 2 error followed by the ORA number and its text).

#include "standins/wire/OraErrors.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

enum class Op : uint8_t {
    Login = 1,
    Exec = 2,
    Fetch = 3,
    Ping = 4,
    Logoff = 5,
    Break = 6,
    ReadFile = 7,
    TemporaryLob = 8, // a temporary LOB made (+1) or freed (-1): cached flag, signed 32-bit change
    // Test control, served only with --fault-control: the fault switches (32-bit failing statement, its
    // ORA number, signed fetches before a drop, refused logon); answers the faults struck since the last.
    Faults = 9,
    // A LOB of the open cursor sent as a reference (FetchedLobs.h): its length, and a piece of it.
    LobLength = 10,
    LobRead = 11,
    // One statement run for many rows of binds: its text, autocommit, batch-error mode, the row and
    // bind counts, the rows' values row by row, then each bind's room. Answers the rows changed and the
    // failed rows (offset, number, text); without batch errors the first failure ends the rows and
    // answers an error followed by the rows changed before it.
    ExecArray = 12,
};
enum class Reply : uint8_t { Ok = 0, Info = 1, Error = 2 };

// The value of a CURSOR(...) select-list item: this tag, then the text of the nested query.
inline constexpr char kCursorValueTag[] = "\x01KORVANE-CURSOR\x01";

// One value of a row or a bind: SQLite's storage classes.
struct Value
{
    // LobRef: a LOB the server keeps for the open cursor, i its reference.
    enum Kind : uint8_t { Null = 0, Integer = 1, Real = 2, Text = 3, Blob = 4, LobRef = 5 } kind = Null;
    int64_t i = 0;
    double d = 0;
    std::string s; // text or blob bytes

    static Value text(std::string v) { return Value{Text, 0, 0, std::move(v)}; }
    static Value blob(std::string v) { return Value{Blob, 0, 0, std::move(v)}; }
    static Value integer(int64_t v) { return Value{Integer, v, 0, {}}; }
    static Value real(double v) { return Value{Real, 0, v, {}}; }
    static Value lobRef(uint64_t id) { return Value{LobRef, static_cast<int64_t>(id), 0, {}}; }
    bool isNull() const { return kind == Null; }
    // The value as text: integers and reals in decimal, blobs as their bytes.
    std::string asText() const;
};

// A value read in place: a text's or blob's bytes stay where they were read from, which must outlive
// it. The client reads its batches of rows this way, so that a text is copied only to where it goes.
struct ValueRef
{
    Value::Kind kind = Value::Null;
    int64_t i = 0;
    double d = 0;
    std::string_view s;

    ValueRef() = default;
    ValueRef(const Value &v) : kind(v.kind), i(v.i), d(v.d), s(v.s) {}
    bool isNull() const { return kind == Value::Null; }
    Value owned() const { return Value{kind, i, d, std::string(s)}; }
};

// A real as printf's "%.15g" writes it, into out (32 bytes at least); answers the length.
size_t realText(double d, char *out);
// The significant digits (into 15 bytes, no trailing zeros) and decimal exponent that "%.15g" shows of
// d; false for zero, subnormal and infinite reals and near a tie, which take the library's rounding.
bool realDigits15(double d, bool &negative, char *digits, int &count, int &exponent);

// Column description sent with a query's first answer.
struct Column
{
    std::string name;
    uint16_t type = 1;     // the external type code of the describe (1 VARCHAR2, 2 NUMBER, 12 DATE, ...)
    uint32_t size = 0;     // data size in bytes
    uint32_t charSize = 0; // size in characters when charUsed
    int16_t precision = 0;
    int8_t scale = 0;
    uint8_t nullable = 1;
    uint8_t charsetForm = 1; // 2 national
    uint8_t charUsed = 0;
    std::string objectType; // object, collection and XMLTYPE columns: the type's description
};

// The little-endian bytes of v at p, and an unsigned value back from them: one move each on a
// little-endian machine, as every fetched value's kind, length and number are written and read.
template <typename T> inline void putLittle(char *p, T v)
{
    if constexpr (std::endian::native == std::endian::little) {
        memcpy(p, &v, sizeof v);
    } else {
        for (size_t i = 0; i < sizeof v; ++i)
            p[i] = static_cast<char>(v >> (8 * i));
    }
}
template <typename T> inline T getLittle(const char *p)
{
    T v = 0;
    if constexpr (std::endian::native == std::endian::little) {
        memcpy(&v, p, sizeof v);
    } else {
        for (size_t i = 0; i < sizeof v; ++i)
            v = static_cast<T>(v | static_cast<T>(static_cast<uint8_t>(p[i])) << (8 * i));
    }
    return v;
}

class Writer
{
public:
    // Inline: the server writes every fetched value with them.
    Writer &u8(uint8_t v)
    {
        m_bytes.push_back(static_cast<char>(v));
        return *this;
    }
    Writer &u16(uint16_t v) { return little(v); }
    Writer &u32(uint32_t v) { return little(v); }
    Writer &u64(uint64_t v) { return little(v); }
    Writer &i64(int64_t v) { return u64(static_cast<uint64_t>(v)); }
    Writer &str(const std::string &v) { return str(v.data(), v.size()); }
    Writer &str(const char *bytes, size_t length)
    {
        u32(static_cast<uint32_t>(length));
        m_bytes.append(bytes, length);
        return *this;
    }
    Writer &value(const Value &v);
    // A value's kind and contents in one step each (the server writes every fetched value with these).
    Writer &integerValue(int64_t v) { return kindAnd(Value::Integer, static_cast<uint64_t>(v)); }
    Writer &realValue(double v)
    {
        uint64_t bits;
        memcpy(&bits, &v, sizeof bits);
        return kindAnd(Value::Real, bits);
    }
    Writer &bytesValue(Value::Kind kind, const char *bytes, size_t length)
    {
        char head[5] = {static_cast<char>(kind)};
        putLittle(head + 1, static_cast<uint32_t>(length));
        m_bytes.append(head, sizeof head);
        m_bytes.append(bytes, length);
        return *this;
    }
    Writer &column(const Column &c);
    // An error's number and text.
    Writer &error(const OraError &e) { return u32(static_cast<uint32_t>(e.code)).str(e.text); }
    Writer &raw(const std::string &bytes)
    {
        m_bytes += bytes;
        return *this;
    }
    Writer &raw(const char *bytes, size_t length)
    {
        m_bytes.append(bytes, length);
        return *this;
    }
    const std::string &bytes() const { return m_bytes; }
    size_t size() const { return m_bytes.size(); }
    // Empty again, keeping the memory for the next answer of the same size.
    void clear() { m_bytes.clear(); }
    // Without its first n bytes, keeping the memory.
    void dropFront(size_t n) { m_bytes.erase(0, n); }
    // Only its first n bytes, keeping the memory.
    void truncate(size_t n) { m_bytes.resize(n); }
    // Overwrites bytes written before: a head whose figures are known only after what follows it.
    Writer &setU8(size_t at, uint8_t v)
    {
        m_bytes[at] = static_cast<char>(v);
        return *this;
    }
    Writer &setU32(size_t at, uint32_t v)
    {
        putLittle(m_bytes.data() + at, v);
        return *this;
    }

private:
    Writer &kindAnd(Value::Kind kind, uint64_t v)
    {
        char b[9] = {static_cast<char>(kind)};
        putLittle(b + 1, v);
        m_bytes.append(b, sizeof b);
        return *this;
    }
    // The little-endian bytes of an unsigned value, appended at once.
    template <typename T> Writer &little(T v)
    {
        char b[sizeof(T)];
        putLittle(b, v);
        m_bytes.append(b, sizeof(T));
        return *this;
    }
    std::string m_bytes;
};

class Reader
{
public:
    explicit Reader(const std::string &bytes) : m_bytes(bytes) {}
    // Reads from the byte at `from` on (the body after a reply's head).
    Reader(const std::string &bytes, size_t from) : m_bytes(bytes), m_pos(from) {}
    // Inline: a fetch reads every value's kind and length with them.
    uint8_t u8()
    {
        if (!need(1))
            return 0;
        return static_cast<uint8_t>(m_bytes[m_pos++]);
    }
    uint16_t u16() { return little<uint16_t>(); }
    uint32_t u32() { return little<uint32_t>(); }
    uint64_t u64() { return little<uint64_t>(); }
    int64_t i64() { return static_cast<int64_t>(u64()); }
    std::string str();
    Value value();
    // The same into an existing value, whose text keeps its memory when it is large enough.
    void valueInto(Value &v);
    // The same in place: a text's or blob's bytes are a range of the bytes read.
    void valueInto(ValueRef &v);
    Column column();
    bool ok() const { return m_ok; }
    bool atEnd() const { return m_pos >= m_bytes.size(); }

private:
    bool need(size_t n)
    {
        if (!m_ok || m_bytes.size() - m_pos < n) {
            m_ok = false;
            return false;
        }
        return true;
    }
    template <typename T> T little()
    {
        if (!need(sizeof(T)))
            return 0;
        const T v = getLittle<T>(m_bytes.data() + m_pos);
        m_pos += sizeof(T);
        return v;
    }
    const std::string &m_bytes;
    size_t m_pos = 0;
    bool m_ok = true;
};

// Blocking frame I/O on a socket; false when the peer closed or the socket failed.
bool sendFrame(int fd, const std::string &payload);
bool recvFrame(int fd, std::string &payload);

// The frames of one socket, read as recvFrame reads them but with one receive for a small frame
// that arrives whole (its head and payload together); bytes that came after it wait for the next.
class FrameReader
{
public:
    explicit FrameReader(int fd = -1) : m_fd(fd) {}
    void reset(int fd)
    {
        m_fd = fd;
        m_at = m_end = 0;
    }
    bool next(std::string &payload);
    // Bytes of a frame not yet taken, which polling the socket does not see.
    bool holdsBytes() const { return m_at < m_end; }

private:
    bool fill(size_t bytes);

    int m_fd;
    std::string m_buffer; // its size is its room; the frames' bytes lie from m_at to m_end
    size_t m_at = 0;
    size_t m_end = 0;
};

// A TCP connection to 127.0.0.1-style host and port; -1 when nothing listens.
int connectTo(const std::string &host, int port);

} // namespace standin
