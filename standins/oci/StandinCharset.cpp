/*
 * Converts text between CESU-8, as a handle set to UTF8 uses it, and the server's standard UTF-8,
 * one character at a time. The exported functions pick a direction by charset id and return the
 * bytes as they came, unchecked, for any id other than OCI_UTF8_CHARSET_ID. Both converters run
 * the same loop: decode reads one code point and moves the position forward even on failure, and
 * put writes it back as UTF-8. That forward step is what ends the loops on malformed input.
 */
#include "standins/oci/StandinCharset.h"

#include "access/oracle/OracleClientAPI.h"

namespace standin {

namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Surrogate code points are written like any other 3-byte value, and utf8ToCesu8 relies on this to
// produce its pairs.
void put(std::string &out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool isSurrogate(char32_t c)
{
    return c >= 0xD800 && c <= 0xDFFF;
}

// One sequence from `at`, valid when at most `maxBytes` long; surrogate code points are decoded as they stand
// (CESU-8 is made of them). Answers false for a sequence that is not well formed.
bool decode(const std::string &s, size_t &at, size_t maxBytes, char32_t &c)
{
    const auto b0 = static_cast<unsigned char>(s[at]);
    // The high bits of the first byte give the length; a stray continuation byte or 0xF8 and above
    // gives 0.
    size_t n = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || at + n > s.size()) {
        ++at;
        return false;
    }
    c = n == 1 ? b0 : n == 2 ? (b0 & 0x1F) : n == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (size_t k = 1; k < n; ++k) {
        const auto b = static_cast<unsigned char>(s[at + k]);
        if ((b & 0xC0) != 0x80) {
            // Resumes at the byte that broke the sequence, since it may itself begin a character:
            // E2 41 gives one U+FFFD and then "A".
            at += k;
            return false;
        }
        c = (c << 6) | (b & 0x3F);
    }
    at += n;
    // A well-formed sequence longer than the set allows is one character it cannot hold.
    static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    return n <= maxBytes && c >= least[n] && c <= 0x10FFFF;
}

std::string cesu8ToUtf8(const std::string &s)
{
    std::string out;
    out.reserve(s.size());
    size_t at = 0;
    while (at < s.size()) {
        char32_t c = 0;
        if (!decode(s, at, 3, c)) {
            put(out, kReplacement);
            continue;
        }
        if (c >= 0xD800 && c <= 0xDBFF) {
            // Looks ahead with a copy of the position, so that when no low surrogate follows, the
            // next sequence is still read on its own.
            size_t next = at;
            char32_t low = 0;
            if (next < s.size() && decode(s, next, 3, low) && low >= 0xDC00 && low <= 0xDFFF) {
                // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
                put(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
                at = next;
                continue;
            }
            c = kReplacement;
        } else if (isSurrogate(c)) {
            c = kReplacement;
        }
        put(out, c);
    }
    return out;
}

std::string utf8ToCesu8(const std::string &s)
{
    std::string out;
    out.reserve(s.size());
    size_t at = 0;
    while (at < s.size()) {
        char32_t c = 0;
        if (!decode(s, at, 4, c) || isSurrogate(c)) {
            put(out, kReplacement);
            continue;
        }
        if (c >= 0x10000) {
            put(out, 0xD800 + ((c - 0x10000) >> 10));
            put(out, 0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            put(out, c);
        }
    }
    return out;
}

} // namespace

bool knownCharset(uint16_t id)
{
    return id == OCI_UTF8_CHARSET_ID || id == OCI_AL32UTF8_CHARSET_ID;
}

std::string clientToServer(uint16_t id, const std::string &bytes)
{
    return id == OCI_UTF8_CHARSET_ID ? cesu8ToUtf8(bytes) : bytes;
}

std::string serverToClient(uint16_t id, const std::string &bytes)
{
    return id == OCI_UTF8_CHARSET_ID ? utf8ToCesu8(bytes) : bytes;
}

} // namespace standin
