#include "standins/wire/Wire.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/uio.h>
#include <unistd.h>

namespace standin {

namespace {

// Exact powers of ten in a long double (5^27 < 2^64).
constexpr long double kTens[] = {1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,
                                 1e10L, 1e11L, 1e12L, 1e13L, 1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L,
                                 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};

// 1e-13 <= a < 1e15: the fifteen digits from one long double product, whose error (below 1e-4 of a
// unit of the last digit) only matters near a tie; there the library rounds.
bool digitsByProduct(double a, char *digits, int &count, int &exponent)
{
    if constexpr (std::numeric_limits<long double>::digits < 64) {
        return false;
    } else {
        int x = 0;
        if (a >= 1) {
            while (x < 14 && a >= static_cast<double>(kTens[x + 1]))
                ++x;
        } else {
            // Near 10^-j the comparison with the nearest double may say one too many; the range of the
            // product below corrects it.
            x = -1;
            while (x > -13 && a < 1 / static_cast<double>(kTens[-x]))
                --x;
        }
        long double m = static_cast<long double>(a) * kTens[14 - x];
        if (m < 1e14L && x > -13) {
            --x;
            m = static_cast<long double>(a) * kTens[14 - x];
        }
        if (m < 1e14L || m >= 1e15L)
            return false;
        const long double whole = floorl(m);
        const long double fraction = m - whole;
        if (fraction > 0.499L && fraction < 0.501L)
            return false;
        uint64_t n = static_cast<uint64_t>(whole) + (fraction > 0.5L ? 1 : 0);
        if (n == 1000000000000000ULL) {
            n = 100000000000000ULL;
            ++x;
        }
        // Two digits a step, from the last.
        for (int i = 13; i >= 1; i -= 2, n /= 100) {
            digits[i] = static_cast<char>('0' + n % 100 / 10);
            digits[i + 1] = static_cast<char>('0' + n % 10);
        }
        digits[0] = static_cast<char>('0' + n);
        count = 15;
        while (count > 1 && digits[count - 1] == '0')
            --count;
        exponent = x;
        return true;
    }
}

// The usual amounts have few decimals: when n / 10^k is a at once for some k up to 4 and n of at most
// 15 digits, those digits are the answer (the decimal a is nearest to rounds to itself at 15 digits),
// and the slower product is not needed. The division is exact to the nearest double, as n and 10^k are.
bool digitsOfShortDecimal(double a, char *digits, int &count, int &exponent)
{
    constexpr double kScales[] = {1e0, 1e1, 1e2, 1e3, 1e4};
    for (int k = 0; k < 5; ++k) {
        const double m = std::nearbyint(a * kScales[k]);
        if (m < 1 || m >= 1e15)
            continue;
        if (m / kScales[k] != a)
            continue;
        const int length =
            static_cast<int>(std::to_chars(digits, digits + 15, static_cast<uint64_t>(m)).ptr - digits);
        count = length;
        while (count > 1 && digits[count - 1] == '0')
            --count;
        exponent = length - 1 - k;
        return true;
    }
    return false;
}

} // namespace

bool realDigits15(double d, bool &negative, char *digits, int &count, int &exponent)
{
    if (!std::isnormal(d))
        return false;
    negative = d < 0;
    const double a = negative ? -d : d;
    if (a >= 1e-13 && a < 1e15)
        return digitsOfShortDecimal(a, digits, count, exponent) ||
               digitsByProduct(a, digits, count, exponent);
    // The shortest digits that read back as a normal d are what 15 significant digits round to when
    // there are at most 15 of them: d lies within half an ulp of them, less than half a unit of their
    // 15th digit.
    char sci[40];
    const char *end = std::to_chars(sci, sci + sizeof sci, a, std::chars_format::scientific).ptr;
    const char *p = sci;
    count = 0;
    for (; p < end && *p != 'e'; ++p)
        if (*p != '.') {
            if (count == 15)
                return false;
            digits[count++] = *p;
        }
    return std::from_chars(p + 1 + (p + 1 < end && p[1] == '+'), end, exponent).ec == std::errc{};
}

size_t realText(double d, char *out)
{
    bool negative = false;
    char digits[16];
    int count = 0, exponent = 0;
    if (!realDigits15(d, negative, digits, count, exponent))
        return static_cast<size_t>(std::to_chars(out, out + 32, d, std::chars_format::general, 15).ptr - out);
    // The layout of "%g": fixed for exponents from -4 to 14, else one digit, the rest and the exponent.
    char *o = out;
    if (negative)
        *o++ = '-';
    if (exponent < -4 || exponent >= 15) {
        *o++ = digits[0];
        if (count > 1) {
            *o++ = '.';
            for (int i = 1; i < count; ++i)
                *o++ = digits[i];
        }
        *o++ = 'e';
        *o++ = exponent < 0 ? '-' : '+';
        const int a = exponent < 0 ? -exponent : exponent;
        if (a < 10)
            *o++ = '0';
        o = std::to_chars(o, o + 8, a).ptr;
    } else if (exponent >= 0) {
        for (int i = 0; i <= exponent; ++i)
            *o++ = i < count ? digits[i] : '0';
        if (count > exponent + 1) {
            *o++ = '.';
            for (int i = exponent + 1; i < count; ++i)
                *o++ = digits[i];
        }
    } else {
        *o++ = '0';
        *o++ = '.';
        for (int i = -1; i > exponent; --i)
            *o++ = '0';
        for (int i = 0; i < count; ++i)
            *o++ = digits[i];
    }
    return static_cast<size_t>(o - out);
}

std::string Value::asText() const
{
    // to_chars writes what printf's "%lld" writes, without parsing a format per value.
    char buf[64];
    switch (kind) {
    case Integer:
        return std::string(buf, std::to_chars(buf, buf + sizeof buf, i).ptr);
    case Real:
        return std::string(buf, realText(d, buf));
    case Text:
    case Blob:
        return s;
    case Null:
    case LobRef:
        break;
    }
    return {};
}

Writer &Writer::value(const Value &v)
{
    switch (v.kind) {
    case Value::Integer:
        return integerValue(v.i);
    case Value::LobRef:
        return kindAnd(Value::LobRef, static_cast<uint64_t>(v.i));
    case Value::Real:
        return realValue(v.d);
    case Value::Text:
    case Value::Blob:
        return bytesValue(v.kind, v.s.data(), v.s.size());
    case Value::Null:
        break;
    }
    return u8(v.kind);
}

Writer &Writer::column(const Column &c)
{
    str(c.name).u16(c.type).u32(c.size).u32(c.charSize).u16(static_cast<uint16_t>(c.precision));
    u8(static_cast<uint8_t>(c.scale)).u8(c.nullable).u8(c.charsetForm).u8(c.charUsed);
    return str(c.objectType);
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
    ValueRef r;
    valueInto(r);
    v.kind = r.kind;
    v.i = r.i;
    v.d = r.d;
    v.s.assign(r.s.data(), r.s.size());
}

void Reader::valueInto(ValueRef &v)
{
    v.kind = static_cast<Value::Kind>(u8());
    v.i = 0;
    v.d = 0;
    v.s = {};
    switch (v.kind) {
    case Value::Integer:
    case Value::LobRef:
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
            v.s = std::string_view(m_bytes.data() + m_pos, n);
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
    // The head and the payload in one call, without copying the payload behind the head.
    unsigned char head[4];
    const uint32_t n = static_cast<uint32_t>(payload.size());
    for (int i = 0; i < 4; ++i)
        head[i] = static_cast<unsigned char>(n >> (8 * i));
    iovec parts[2] = {{head, 4}, {const_cast<char *>(payload.data()), payload.size()}};
    msghdr message{};
    message.msg_iov = parts;
    message.msg_iovlen = 2;
    ssize_t w;
    do
        w = ::sendmsg(fd, &message, MSG_NOSIGNAL);
    while (w < 0 && errno == EINTR);
    if (w <= 0)
        return false;
    const size_t sent = static_cast<size_t>(w);
    if (sent < 4)
        return writeAll(fd, reinterpret_cast<const char *>(head) + sent, 4 - sent) &&
               writeAll(fd, payload.data(), payload.size());
    return writeAll(fd, payload.data() + (sent - 4), payload.size() - (sent - 4));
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

// Until the buffer holds at least `bytes` bytes from its start, taking whatever else has arrived.
bool FrameReader::fill(size_t bytes)
{
    constexpr size_t kRoom = 64 * 1024;
    if (m_at > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_at, m_end - m_at);
        m_end -= m_at;
        m_at = 0;
    }
    if (m_buffer.size() < std::max(bytes, kRoom))
        m_buffer.resize(std::max(bytes, kRoom));
    while (m_end < bytes) {
        ssize_t r;
        do
            r = ::recv(m_fd, m_buffer.data() + m_end, m_buffer.size() - m_end, 0);
        while (r < 0 && errno == EINTR);
        if (r <= 0)
            return false;
        m_end += static_cast<size_t>(r);
    }
    return true;
}

bool FrameReader::next(std::string &payload)
{
    if (m_end - m_at < 4 && !fill(4))
        return false;
    const auto *head = reinterpret_cast<const unsigned char *>(m_buffer.data() + m_at);
    const uint32_t n = head[0] | (head[1] << 8) | (head[2] << 16) | (static_cast<uint32_t>(head[3]) << 24);
    if (n > (1u << 30))
        return false;
    m_at += 4;
    const size_t have = std::min<size_t>(m_end - m_at, n);
    payload.assign(m_buffer.data() + m_at, have);
    m_at += have;
    if (m_at == m_end)
        m_at = m_end = 0;
    // The rest of a large frame goes straight into the payload.
    if (have < n) {
        payload.resize(n);
        return readAll(m_fd, payload.data() + have, n - have);
    }
    return true;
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
