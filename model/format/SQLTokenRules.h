#pragma once

// The one set of SQL token rules behind TBasicParser (bytes in the connection's encoding),
// KRVBasicTokenParser (the same bytes, for the query window) and TBasicParser_WC (UTF-16 units).
// Plain C++ without Qt, so that it can be fuzzed and tested alone.
//
// Contract
// - The text is a buffer of units that ends in a zero unit (the byte tokenizers append two zero
//   bytes). A zero unit is the end of the text: no rule reads past it, no position passes it, and
//   every call after the end answers the end token (type 0) again.
// - One call of next() reads one token from the scan position: it answers the token's type, its first
//   unit and the scan position after it. The rules, in order (the first that matches wins):
//     1. blanks 9-13 and 32 are skipped when asked (wide rules: nothing is skipped; a line feed under
//        the flag counts a line);
//     2. not skipping, a line feed or carriage return: type 10, the token start moves past it;
//     3. ";": type 12, the token start moves past it;
//     4. the hexadecimal prefix (its first two units) and hex digits: type 6;
//     5. a line-comment opener up to the next line end (the comment flag stays set at the end of the
//        text): type 8;
//     6. "/*" through "*/" searched from the third unit on (the flag stays set without one): type 9;
//     7. "*/": type 11;
//     8. by the character class of the state table below: operator 7, bracketed word 13, word 1,
//        double-quoted text (type 1 or 2 by server type), single-quoted string 2 (in Oracle also an
//        alternative-quote string q'[...]', Common/OracleAltQuote.h), number 3 or 4; any
//        other unit is a token of its own whose type is its (low) byte as a signed 8-bit value.
// - The differences between the byte and the wide rules are the members of ByteTokenRules and
//   WideTokenRules; nothing else differs.

#include "Common/OracleAltQuote.h"
#include "Common/ServerType.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sqltoken {

enum TokenType : int8_t {
    kEnd = 0,
    kWord = 1,
    kString = 2,
    kInteger = 3,
    kFloat = 4,
    kHex = 6,
    kSymbol = 7,
    kLineComment = 8,
    kBlockComment = 9,
    kLineEnd = 10,
    kCommentCloser = 11,
    kStatementEnd = 12,
    kBracketed = 13,
    kNone = 99,
};

// Character classes of the state table (ASCII; every unit above 127 is Other).
enum class CharClass : uint8_t {
    Other,
    Zero,
    Blank,
    LineEnd,
    Semicolon,
    Operator,
    OpenBracket,
    CloseBracket,
    Letter,
    WordMark,
    Digit,
    DoubleQuote,
    SingleQuote
};

constexpr CharClass ClassOfAscii(unsigned c)
{
    if (c == 0)
        return CharClass::Zero;
    if (c == '\n' || c == '\r')
        return CharClass::LineEnd;
    if (c == 9 || c == 11 || c == 12 || c == 32)
        return CharClass::Blank;
    if (c == ';')
        return CharClass::Semicolon;
    if (c == '!' || c == '%' || c == '&' || c == '*' || c == '+' || c == '-' || c == '/' || c == '<' ||
        c == '=' || c == '>' || c == '|' || c == '~')
        return CharClass::Operator;
    if (c == '[')
        return CharClass::OpenBracket;
    if (c == ']')
        return CharClass::CloseBracket;
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return CharClass::Letter;
    if (c == '$' || c == '_')
        return CharClass::WordMark;
    if (c >= '0' && c <= '9')
        return CharClass::Digit;
    if (c == '"')
        return CharClass::DoubleQuote;
    if (c == '\'')
        return CharClass::SingleQuote;
    return CharClass::Other;
}

struct CharTable
{
    CharClass cls[128];
    constexpr CharTable() : cls()
    {
        for (unsigned c = 0; c < 128; ++c)
            cls[c] = ClassOfAscii(c);
    }
};
inline constexpr CharTable kCharTable{};

template <typename Unit> constexpr unsigned UnitValue(Unit u)
{
    if constexpr (sizeof(Unit) == 1)
        return static_cast<unsigned char>(u);
    else
        return static_cast<unsigned>(u);
}

template <typename Unit> constexpr CharClass ClassOf(Unit u)
{
    const unsigned v = UnitValue(u);
    return v < 128 ? kCharTable.cls[v] : CharClass::Other;
}

// The table of differences: bytes (TBasicParser, KRVBasicTokenParser).
struct ByteTokenRules
{
    using Unit = char;
    static constexpr bool kSkipsBlanks = true;
    static constexpr bool kCountsLinesWhenSkipping = false;
    static constexpr bool kFixedLineComments = false; // the openers come from the caller's list
    static constexpr bool kDigitsInWords = true;
    static constexpr bool kDoubledDoubleQuoteEscapes = true;
    static constexpr bool kDecodesRunsOfOtherBytes = true;
    static constexpr bool DoubleQuoteIsIdentifier(int serverType)
    {
        return serverType >= kServerTypePostgreSQL && serverType <= kServerTypeMariaDB;
    }
};

// The table of differences: UTF-16 units (TBasicParser_WC).
struct WideTokenRules
{
    using Unit = char16_t;
    static constexpr bool kSkipsBlanks = false;
    static constexpr bool kCountsLinesWhenSkipping = true;
    static constexpr bool kFixedLineComments = true; // "#" and then "--", whatever the list holds
    static constexpr bool kDigitsInWords = false;
    static constexpr bool kDoubledDoubleQuoteEscapes = false;
    static constexpr bool kDecodesRunsOfOtherBytes = false;
    static constexpr bool DoubleQuoteIsIdentifier(int serverType)
    {
        return serverType == kServerTypePostgreSQL || serverType == kServerTypeOracle ||
               serverType == kServerTypeSQLite || serverType == kServerTypeMariaDB;
    }
};

// A wide unit whose low 8 bits are zero (U+0100, U+4E00, ...) is a token like any other; it gets this
// type, never 0, so that it cannot read as the end of the text.
inline constexpr int8_t kWideHighUnitType = -1;

template <typename Unit> struct TokenOptions
{
    int serverType = 0;
    std::vector<std::basic_string<Unit>> lineCommentOpeners; // byte rules only
    std::basic_string<Unit> hexPrefix;                       // empty: no hexadecimal literals
    // Byte rules: whether the run of bytes decodes in the connection's encoding (null: every run does).
    bool (*decodes)(const Unit *bytes, size_t length, void *context) = nullptr;
    void *decodeContext = nullptr;
};

struct TokenSpan
{
    int8_t type = kNone;
    size_t start = 0; // first unit of the token
    size_t end = 0;   // the scan position after it
    // Made by a comment rule (5, 6, 7): a control character of the same code (a tab is type 9) is not.
    bool comment = false;
    // Made by the any-other-character rule, whose type is the character's code: a form feed is type 12
    // and a tab type 9 without being a ";" or a comment.
    bool character = false;
};

template <typename Rules> class TokenEngine
{
public:
    using Unit = typename Rules::Unit;

    // The buffer must end in a zero unit and outlive the engine's reads.
    void restart(const Unit *buffer)
    {
        m_buf = buffer;
        m_pos = 0;
        m_tokenStart = 0;
        m_stringEnd = 0;
        m_sourceLine = 0;
    }

    const Unit *buffer() const { return m_buf; }
    size_t scanPosition() const { return m_pos; }
    size_t tokenStart() const { return m_tokenStart; }
    size_t stringEnd() const { return m_stringEnd; }
    int64_t sourceLine() const { return m_sourceLine; }
    uint8_t floatType() const { return m_floatType; }
    bool isCommentNotEnded() const { return m_commentNotEnded; }

    void skipBlanks(bool skip)
    {
        if (!skip)
            return;
        if constexpr (Rules::kSkipsBlanks) {
            while (ClassOf(at(m_pos)) == CharClass::Blank || ClassOf(at(m_pos)) == CharClass::LineEnd)
                ++m_pos;
        } else if (Rules::kCountsLinesWhenSkipping && at(m_pos) == Unit('\n')) {
            ++m_sourceLine;
        }
    }

    // Continues a comment that the last text left open (8 line, 9 block comment).
    void skipRemainingComment(int type)
    {
        if (type == kBlockComment) {
            const size_t close = find2(m_pos, '*', '/');
            m_pos = close == npos ? endOfText(m_pos) : close + 2;
            if (close != npos)
                m_commentNotEnded = false;
        } else if (type == kLineComment) {
            m_pos = toLineEnd(m_pos);
        }
    }

    TokenSpan next(bool skip, const TokenOptions<Unit> &options)
    {
        skipBlanks(skip);
        m_tokenStart = m_pos;
        const Unit c = at(m_pos);
        const CharClass cls = ClassOf(c);
        if (cls == CharClass::Zero)
            return {kEnd, m_pos, m_pos};
        if (!skip && cls == CharClass::LineEnd)
            return single(kLineEnd);
        if (cls == CharClass::Semicolon)
            return single(kStatementEnd);
        if (options.hexPrefix.size() >= 2 && c == options.hexPrefix[0] &&
            at(m_pos + 1) == options.hexPrefix[1]) {
            size_t p = m_pos + 2;
            while (isHexDigit(at(p)))
                ++p;
            return span(kHex, p);
        }
        if (startsLineComment(options))
            return commentSpan(kLineComment, toLineEndFlagging(m_pos));
        if (c == Unit('/') && at(m_pos + 1) == Unit('*')) {
            m_commentNotEnded = true;
            const size_t close = at(m_pos + 2) == 0 ? npos : find2(m_pos + 2, '*', '/');
            if (close == npos)
                return commentSpan(kBlockComment, endOfText(m_pos));
            m_commentNotEnded = false;
            return commentSpan(kBlockComment, close + 2);
        }
        if (c == Unit('*') && at(m_pos + 1) == Unit('/'))
            return commentSpan(kCommentCloser, m_pos + 2);

        switch (cls) {
        case CharClass::Operator:
            return span(kSymbol, m_pos + 1);
        case CharClass::OpenBracket: {
            size_t p = m_pos + 1;
            while (at(p) != 0 && at(p) != Unit(']') && at(p) != Unit(' '))
                ++p;
            return span(kBracketed, at(p) == 0 ? p : p + 1);
        }
        case CharClass::CloseBracket:
            return span(kBracketed, m_pos + 1);
        case CharClass::Letter:
        case CharClass::WordMark: {
            if (cls == CharClass::Letter && options.serverType == kServerTypeOracle) {
                const size_t end = alternativeQuoteEnd();
                if (end != npos)
                    return span(kString, end);
            }
            size_t p = m_pos + 1;
            while (isWordPart(at(p)))
                ++p;
            return span(kWord, p);
        }
        case CharClass::DoubleQuote: {
            const size_t end = quoted(Unit('"'), Rules::kDoubledDoubleQuoteEscapes);
            return span(Rules::DoubleQuoteIsIdentifier(options.serverType) ? kWord : kString, end);
        }
        case CharClass::SingleQuote:
            return span(kString, quoted(Unit('\''), false));
        case CharClass::Digit:
            return number();
        default:
            return other(options);
        }
    }

private:
    static constexpr size_t npos = static_cast<size_t>(-1);

    Unit at(size_t i) const { return m_buf[i]; }

    TokenSpan single(int8_t type)
    {
        const size_t start = m_pos++;
        m_tokenStart = m_pos; // the token's text is its one character, its string is empty
        return {type, start, m_pos};
    }

    TokenSpan span(int8_t type, size_t end)
    {
        m_pos = end;
        return {type, m_tokenStart, end};
    }

    TokenSpan commentSpan(int8_t type, size_t end)
    {
        TokenSpan t = span(type, end);
        t.comment = true;
        return t;
    }

    TokenSpan characterSpan(int8_t type, size_t end)
    {
        TokenSpan t = span(type, end);
        t.character = true;
        return t;
    }

    size_t endOfText(size_t p) const
    {
        while (at(p) != 0)
            ++p;
        return p;
    }

    size_t find2(size_t p, char a, char b) const
    {
        for (; at(p) != 0; ++p)
            if (at(p) == Unit(a) && at(p + 1) == Unit(b))
                return p;
        return npos;
    }

    size_t toLineEnd(size_t p)
    {
        while (at(p) != 0 && ClassOf(at(p)) != CharClass::LineEnd)
            ++p;
        if (at(p) != 0)
            m_commentNotEnded = false;
        return p;
    }

    size_t toLineEndFlagging(size_t p)
    {
        m_commentNotEnded = true;
        return toLineEnd(p);
    }

    bool startsWith(size_t p, const Unit *opener, size_t n) const
    {
        for (size_t i = 0; i < n; ++i)
            if (at(p + i) == 0 || at(p + i) != opener[i])
                return false;
        return n > 0;
    }

    bool startsLineComment(const TokenOptions<Unit> &options) const
    {
        if constexpr (Rules::kFixedLineComments) {
            static constexpr Unit hash[] = {Unit('#')};
            static constexpr Unit dashes[] = {Unit('-'), Unit('-')};
            return startsWith(m_pos, hash, 1) || startsWith(m_pos, dashes, 2);
        } else {
            for (const auto &opener : options.lineCommentOpeners)
                if (startsWith(m_pos, opener.data(), opener.size()))
                    return true;
            return false;
        }
    }

    static bool isHexDigit(Unit u)
    {
        const unsigned v = UnitValue(u);
        return (v >= '0' && v <= '9') || (v >= 'A' && v <= 'F') || (v >= 'a' && v <= 'f');
    }

    static bool isWordPart(Unit u)
    {
        switch (ClassOf(u)) {
        case CharClass::Letter:
        case CharClass::WordMark:
            return true;
        case CharClass::Digit:
            return Rules::kDigitsInWords;
        default:
            return u == Unit('&') || u == Unit('|');
        }
    }

    // At an Oracle alternative-quote string (q'[...]', nq'<...>'): past its end, or the end of the text when
    // it does not close; npos anywhere else.
    size_t alternativeQuoteEnd()
    {
        size_t q = m_pos;
        if (at(q) == Unit('n') || at(q) == Unit('N'))
            ++q;
        if ((at(q) != Unit('q') && at(q) != Unit('Q')) || at(q + 1) != Unit('\'') || at(q + 2) == 0 ||
            oraclequote::isSpace(oraclequote::unitValue(at(q + 2))))
            return npos;
        const Unit *end = m_buf + endOfText(q + 2);
        const Unit *close = oraclequote::stringEnd(m_buf + q + 2, end);
        m_stringEnd = static_cast<size_t>((close ? close : end) - m_buf);
        return m_stringEnd;
    }

    // From the opening quote to the first other closing quote (or the end of the text). A backslash
    // before the quote or a backslash is a two-unit escape; doubled quotes escape only when asked.
    size_t quoted(Unit quote, bool doubledEscapes)
    {
        size_t p = m_pos + 1;
        while (at(p) != 0) {
            const Unit u = at(p);
            if (u == Unit('\\') && (at(p + 1) == quote || at(p + 1) == Unit('\\'))) {
                p += 2;
            } else if (u == quote) {
                if (doubledEscapes && at(p + 1) == quote) {
                    p += 2;
                } else {
                    ++p;
                    break;
                }
            } else {
                ++p;
            }
        }
        m_stringEnd = p;
        return p;
    }

    TokenSpan number()
    {
        size_t p = m_pos;
        while (ClassOf(at(p)) == CharClass::Digit)
            ++p;
        auto fractionPart = [](Unit u) {
            return ClassOf(u) == CharClass::Digit || u == Unit('.') || u == Unit('E') || u == Unit('e');
        };
        if (!(at(p) == Unit('.') || at(p) == Unit('E') || at(p) == Unit('e')))
            return span(kInteger, p);
        bool signed_ = false;
        for (;;) {
            const Unit u = at(p);
            if (fractionPart(u)) {
                ++p;
            } else if ((u == Unit('+') || u == Unit('-')) && !signed_) {
                signed_ = true;
                ++p;
            } else {
                break;
            }
        }
        const Unit suffix = at(p);
        switch (UnitValue(suffix)) {
        case 'C':
        case 'D':
        case 'S':
        case 'c':
        case 'd':
        case 's':
            m_floatType = static_cast<uint8_t>(UnitValue(suffix));
            ++p;
            break;
        default:
            m_floatType = 0;
        }
        return span(kFloat, p);
    }

    TokenSpan other(const TokenOptions<Unit> &options)
    {
        const unsigned v = UnitValue(at(m_pos));
        if constexpr (Rules::kDecodesRunsOfOtherBytes) {
            size_t length = 1;
            if (v >= 128 && options.decodes) {
                size_t n = 1;
                for (; n <= 6 && at(m_pos + n - 1) != 0; ++n)
                    if (options.decodes(m_buf + m_pos, n, options.decodeContext))
                        break;
                if (n <= 6 && at(m_pos + n - 1) != 0)
                    length = n;
            }
            return characterSpan(static_cast<int8_t>(static_cast<uint8_t>(v)), m_pos + length);
        } else {
            const uint8_t low = static_cast<uint8_t>(v & 0xFF);
            return characterSpan(low == 0 ? kWideHighUnitType : static_cast<int8_t>(low), m_pos + 1);
        }
    }

    const Unit *m_buf = nullptr;
    size_t m_pos = 0;
    size_t m_tokenStart = 0;
    size_t m_stringEnd = 0;
    int64_t m_sourceLine = 0;
    uint8_t m_floatType = 0;
    bool m_commentNotEnded = false;
};

} // namespace sqltoken
