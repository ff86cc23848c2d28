#include "standins/wire/Wire.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace standin {

std::string Value::asText() const
{
    // to_chars writes what printf's "%lld" and "%.15g" write, without parsing a format per value.
    char buf[64];
    switch (kind) {
    case Integer:
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, i).ptr);
    case Real:
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, d, std::chars_format::general, 15).ptr);
    case Text:
    case Blob:
        return s;
    case Null:
        break;
    }
    return {};
}

Writer &Writer::u8(uint8_t v)
{
    m_bytes.push_back(static_cast<char>(v));
    return *this;
}

namespace {

// Little-endian bytes of an unsigned value, appended at once.
template <typename T> void appendLittleEndian(std::string &bytes, T v)
{
    char b[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        b[i] = static_cast<char>(v >> (8 * i));
    bytes.append(b, sizeof(T));
}

} // namespace

Writer &Writer::u16(uint16_t v)
{
    appendLittleEndian(m_bytes, v);
    return *this;
}

Writer &Writer::u32(uint32_t v)
{
    appendLittleEndian(m_bytes, v);
    return *this;
}

Writer &Writer::u64(uint64_t v)
{
    appendLittleEndian(m_bytes, v);
    return *this;
}

Writer &Writer::str(const std::string &v)
{
    return str(v.data(), v.size());
}

Writer &Writer::str(const char *bytes, size_t length)
{
    u32(static_cast<uint32_t>(length));
    m_bytes.append(bytes, length);
    return *this;
}

Writer &Writer::value(const Value &v)
{
    u8(v.kind);
    switch (v.kind) {
    case Value::Integer:
        i64(v.i);
        break;
    case Value::Real: {
        uint64_t bits;
        memcpy(&bits, &v.d, sizeof bits);
        u64(bits);
        break;
    }
    case Value::Text:
    case Value::Blob:
        str(v.s);
        break;
    case Value::Null:
        break;
    }
    return *this;
}

Writer &Writer::column(const Column &c)
{
    str(c.name).u16(c.type).u32(c.size).u32(c.charSize).u16(static_cast<uint16_t>(c.precision));
    u8(static_cast<uint8_t>(c.scale)).u8(c.nullable).u8(c.charsetForm).u8(c.charUsed);
    return str(c.objectType);
}

bool Reader::need(size_t n)
{
    if (!m_ok || m_bytes.size() - m_pos < n) {
        m_ok = false;
        return false;
    }
    return true;
}

uint8_t Reader::u8()
{
    if (!need(1))
        return 0;
    return static_cast<uint8_t>(m_bytes[m_pos++]);
}

uint16_t Reader::u16()
{
    if (!need(2))
        return 0;
    uint16_t v = 0;
    for (int i = 0; i < 2; ++i)
        v |= static_cast<uint16_t>(static_cast<uint8_t>(m_bytes[m_pos++])) << (8 * i);
    return v;
}

uint32_t Reader::u32()
{
    if (!need(4))
        return 0;
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(static_cast<uint8_t>(m_bytes[m_pos++])) << (8 * i);
    return v;
}

uint64_t Reader::u64()
{
    if (!need(8))
        return 0;
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(static_cast<uint8_t>(m_bytes[m_pos++])) << (8 * i);
    return v;
}

std::string Reader::str()
{
    uint32_t n = u32();
    if (!need(n))
        return {};
    std::string s = m_bytes.substr(m_pos, n);
    m_pos += n;
    return s;
}

Value Reader::value()
{
    Value v;
    valueInto(v);
    return v;
}

void Reader::valueInto(Value &v)
{
    v.kind = static_cast<Value::Kind>(u8());
    v.i = 0;
    v.d = 0;
    v.s.clear();
    switch (v.kind) {
    case Value::Integer:
        v.i = i64();
        break;
    case Value::Real: {
        uint64_t bits = u64();
        memcpy(&v.d, &bits, sizeof bits);
        break;
    }
    case Value::Text:
    case Value::Blob: {
        uint32_t n = u32();
        if (need(n)) {
            v.s.assign(m_bytes, m_pos, n);
            m_pos += n;
        }
        break;
    }
    case Value::Null:
        break;
    default:
        m_ok = false;
        v.kind = Value::Null;
    }
}

Column Reader::column()
{
    Column c;
    c.name = str();
    c.type = u16();
    c.size = u32();
    c.charSize = u32();
    c.precision = static_cast<int16_t>(u16());
    c.scale = static_cast<int8_t>(u8());
    c.nullable = u8();
    c.charsetForm = u8();
    c.charUsed = u8();
    c.objectType = str();
    return c;
}

static bool writeAll(int fd, const char *p, size_t n)
{
    while (n > 0) {
        ssize_t w = ::send(fd, p, n, MSG_NOSIGNAL);
        if (w < 0 && errno == EINTR)
            continue;
        if (w <= 0)
            return false;
        p += w;
        n -= static_cast<size_t>(w);
    }
    return true;
}

static bool readAll(int fd, char *p, size_t n)
{
    while (n > 0) {
        ssize_t r = ::recv(fd, p, n, 0);
        if (r < 0 && errno == EINTR)
            continue;
        if (r <= 0)
            return false;
        p += r;
        n -= static_cast<size_t>(r);
    }
    return true;
}

bool sendFrame(int fd, const std::string &payload)
{
    std::string frame;
    frame.reserve(payload.size() + 4);
    uint32_t n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
        frame.push_back(static_cast<char>(n >> (8 * i)));
    frame += payload;
    return writeAll(fd, frame.data(), frame.size());
}

bool recvFrame(int fd, std::string &payload)
{
    unsigned char head[4];
    if (!readAll(fd, reinterpret_cast<char *>(head), 4))
        return false;
    uint32_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<uint32_t>(head[3]) << 24);
    if (n > (1u << 30))
        return false;
    payload.resize(n);
    return n == 0 || readAll(fd, payload.data(), n);
}

int connectTo(const std::string &host, int port)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *res = nullptr;
    std::string service = std::to_string(port);
    if (getaddrinfo(host.c_str(), service.c_str(), &hints, &res) != 0)
        return -1;
    int fd = -1;
    for (addrinfo *a = res; a; a = a->ai_next) {
        fd = ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0)
            continue;
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0)
            break;
        ::close(fd);
        fd = -1;
    }
    freeaddrinfo(res);
    if (fd >= 0) {
        int one = 1;
        setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    return fd;
}

} // namespace standin
