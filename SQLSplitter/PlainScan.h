#pragma once

// Scans of the splitters' cheap path for texts the cutters skip whole. Each answers the end of a text
// that is closed, or null when the text is not closed and the cutter's own rule must fail on it.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace korvane::cutter {

// The word characters of the cutters (every byte from 0x80 up among them).
struct WordBytes
{
    bool is[256] = {};
    constexpr WordBytes()
    {
        for (int c = 0; c < 256; ++c)
            is[c] = c == '$' || c == '_' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                    (c >= 'a' && c <= 'z') || c >= 0x80;
    }
};
inline constexpr WordBytes kWordBytes;

constexpr bool isWordByte(unsigned char c)
{
    return kWordBytes.is[c];
}

// Past the word characters from p on.
inline const unsigned char *wordEnd(const unsigned char *p, const unsigned char *end)
{
    while (p < end && kWordBytes.is[*p])
        ++p;
    return p;
}

// A set of bytes: all but the listed ones, and with skipWords also all but the word characters.
struct PlainBytes
{
    bool is[256] = {};
    constexpr PlainBytes(const char *listed, bool skipWords)
    {
        for (int c = 0; c < 256; ++c)
            is[c] = !(skipWords && isWordByte(static_cast<unsigned char>(c)));
        for (; *listed; ++listed)
            is[static_cast<unsigned char>(*listed)] = false;
    }
};

// From just after an opening quote: past the closing one. A doubled quote stands for one; with
// backslashEscapes a backslash takes the character after it along.
inline const unsigned char *quotedEnd(const unsigned char *p, const unsigned char *end, unsigned char quote,
                                      bool backslashEscapes)
{
    while (p < end) {
        const unsigned char c = *p++;
        if (c == quote) {
            if (p < end && *p == quote) {
                ++p;
                continue;
            }
            return p;
        }
        if (backslashEscapes && c == '\\') {
            if (p == end)
                return nullptr;
            ++p;
        }
    }
    return nullptr;
}

// From just after a line comment's opener: past its line end (a line feed or a carriage return and a
// line feed), or the end of the text. A carriage return alone fails the cutter's rule.
inline const unsigned char *lineCommentEnd(const unsigned char *p, const unsigned char *end)
{
    while (p < end && *p != '\n' && *p != '\r')
        ++p;
    if (p == end)
        return p;
    if (*p == '\n')
        return p + 1;
    return p + 1 < end && p[1] == '\n' ? p + 2 : nullptr;
}

// From just after "/*": past the first "*/".
inline const unsigned char *blockCommentEnd(const unsigned char *p, const unsigned char *end)
{
    for (; p + 1 < end; ++p)
        if (p[0] == '*' && p[1] == '/')
            return p + 2;
    return nullptr;
}

// At a "-" or "/": past the "--" or "/*" comment it opens (null when that is not closed), else past the
// ordinary character itself.
inline const unsigned char *dashOrSlashEnd(const unsigned char *p, const unsigned char *end)
{
    if (*p == '-')
        return p + 1 < end && p[1] == '-' ? lineCommentEnd(p + 2, end) : p + 1;
    return p + 1 < end && p[1] == '*' ? blockCommentEnd(p + 2, end) : p + 1;
}

// The loop of a cheap path: `skip` answers where the next byte that needs a look is (past bytes that
// have no effect), `token` the end of the text that starts there, or null when the cutter has to look.
template <class Skip, class Token>
const unsigned char *skipTokens(const unsigned char *p, const unsigned char *end, Skip skip, Token token)
{
    for (;;) {
        p = skip(p);
        if (p == end)
            return p;
        const unsigned char *next = token(p);
        if (!next)
            return p;
        p = next;
    }
}

// Past plain bytes in the same loop (skipTokens).
inline const unsigned char *plainEnd(const unsigned char *p, const unsigned char *end,
                                     const PlainBytes &plain)
{
    while (p < end && plain.is[*p])
        ++p;
    return p;
}

// The loop of a cheap path: past plain bytes; at any other byte, `special` answers the end of the text
// that starts there, or null when the cutter has to look at it.
template <class Special>
const unsigned char *skipPlain(const unsigned char *p, const unsigned char *end, const PlainBytes &plain,
                               Special special)
{
    return skipTokens(
        p, end, [end, &plain](const unsigned char *q) { return plainEnd(q, end, plain); }, special);
}

// Sixty-four bytes of a text classified a set of bytes at a time into bit masks (bit i stands for
// byte i), sixteen at a time with SSE2 where the compiler has it. Bits past the end of the text are
// clear.
class ByteBlock
{
public:
    static constexpr size_t kSize = 64;

    // At least one byte from base on.
    ByteBlock(const unsigned char *base, const unsigned char *end)
    {
        const size_t n = static_cast<size_t>(end - base);
        if (n >= kSize) {
            load(base);
            valid_ = ~uint64_t(0);
        } else {
            unsigned char padded[kSize] = {};
            std::memcpy(padded, base, n);
            load(padded);
            valid_ = (uint64_t(1) << n) - 1;
        }
    }

    // The bytes equal to one of Bytes.
    template <unsigned char... Bytes> uint64_t anyOf() const
    {
#if defined(__SSE2__)
        return combine([](__m128i v) { return ((_mm_cmpeq_epi8(v, _mm_set1_epi8(char(Bytes)))) | ...); });
#else
        return combine([](unsigned char b) { return ((b == Bytes) || ...); });
#endif
    }
    // The bytes that are one of the lower-case ASCII letters Letters in either case.
    template <unsigned char... Letters> uint64_t anyLetterOf() const
    {
        static_assert(((Letters >= 'a' && Letters <= 'z') && ...));
        return anyOf<Letters..., static_cast<unsigned char>(Letters - 'a' + 'A')...>();
    }
    // The word characters (isWordByte).
    uint64_t words() const
    {
#if defined(__SSE2__)
        return combine([](__m128i v) {
            const __m128i letter = _mm_sub_epi8(_mm_or_si128(v, _mm_set1_epi8(0x20)), _mm_set1_epi8('a'));
            const __m128i digit = _mm_sub_epi8(v, _mm_set1_epi8('0'));
            const __m128i isLetter = _mm_cmpeq_epi8(_mm_min_epu8(letter, _mm_set1_epi8(25)), letter);
            const __m128i isDigit = _mm_cmpeq_epi8(_mm_min_epu8(digit, _mm_set1_epi8(9)), digit);
            const __m128i high = _mm_cmplt_epi8(v, _mm_setzero_si128());
            const __m128i sign =
                _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('$')), _mm_cmpeq_epi8(v, _mm_set1_epi8('_')));
            return _mm_or_si128(_mm_or_si128(isLetter, isDigit), _mm_or_si128(high, sign));
        });
#else
        return combine([](unsigned char b) { return isWordByte(b); });
#endif
    }

private:
#if defined(__SSE2__)
    void load(const unsigned char *p)
    {
        for (size_t i = 0; i < 4; ++i)
            v_[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
    }
    template <class Test> uint64_t combine(Test test) const
    {
        auto bits = [&test](__m128i v) { return uint64_t(uint16_t(_mm_movemask_epi8(test(v)))); };
        return (bits(v_[0]) | bits(v_[1]) << 16 | bits(v_[2]) << 32 | bits(v_[3]) << 48) & valid_;
    }
    __m128i v_[4];
#else
    void load(const unsigned char *p)
    {
        std::memcpy(b_, p, kSize);
    }
    template <class Test> uint64_t combine(Test test) const
    {
        uint64_t mask = 0;
        for (size_t i = 0; i < kSize; ++i)
            mask |= uint64_t(test(b_[i]) ? 1 : 0) << i;
        return mask & valid_;
    }
    unsigned char b_[kSize];
#endif
    uint64_t valid_ = 0;
};

// The masks of a byte's predecessor: bit i tells byte i - 1, bit 0 the byte before the block (before).
constexpr uint64_t previousOf(uint64_t mask, bool before)
{
    return mask << 1 | uint64_t(before);
}

// The bytes a scan stops at in the 64-byte block it is in (Stops answers them from a ByteBlock and the
// byte before it, -1 at the start of the text), found again only as the scan leaves the block.
template <uint64_t (*Stops)(const ByteBlock &, int)> class BlockCache
{
public:
    explicit BlockCache(const unsigned char *textBegin) : begin_(textBegin) {}

    // The first byte from p on that the scan stops at, or end.
    const unsigned char *find(const unsigned char *p, const unsigned char *end)
    {
        for (;;) {
            if (p >= end)
                return end;
            if (!base_ || p < base_ || size_t(p - base_) >= ByteBlock::kSize) {
                stops_ = Stops(ByteBlock(p, end), p > begin_ ? p[-1] : -1);
                base_ = p;
            }
            const uint64_t mask = stops_ & (~uint64_t(0) << (p - base_));
            if (mask)
                return base_ + std::countr_zero(mask);
            if (size_t(end - base_) <= ByteBlock::kSize)
                return end;
            p = base_ + ByteBlock::kSize;
        }
    }

private:
    const unsigned char *begin_;
    const unsigned char *base_ = nullptr;
    uint64_t stops_ = 0;
};

} // namespace korvane::cutter
