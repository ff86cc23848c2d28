#include "SQLParser/Oracle/OracleCaretMembers.h"

#include "Common/OracleAltQuote.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The words the scan tells apart; every other word is Word.
enum class MemberWord {
    None, // no word: a symbol, a string or a quoted name
    Word,
    // Conditional compilation: the grammar's lexer hides these words, a condition up to $THEN and an
    // $ERROR's message up to $END, so that the branches' texts follow one another.
    DollarIf,
    DollarThen,
    DollarElsif,
    DollarElse,
    DollarEnd,
    DollarError,
    Create,
    Or,
    Replace,
    Editionable,
    Noneditionable,
    Package,
    Body,
    Is,
    As,
    Procedure,
    Function,
    Declare,
    Begin,
    Case,
    End,
    If,
    Loop,
    Language,
    External,
};

struct MemberWordName
{
    std::string_view text;
    MemberWord word;
};
constexpr MemberWordName kMemberWords[] = {
    {"CREATE", MemberWord::Create},
    {"OR", MemberWord::Or},
    {"REPLACE", MemberWord::Replace},
    {"EDITIONABLE", MemberWord::Editionable},
    {"NONEDITIONABLE", MemberWord::Noneditionable},
    {"PACKAGE", MemberWord::Package},
    {"BODY", MemberWord::Body},
    {"IS", MemberWord::Is},
    {"AS", MemberWord::As},
    {"PROCEDURE", MemberWord::Procedure},
    {"FUNCTION", MemberWord::Function},
    {"DECLARE", MemberWord::Declare},
    {"BEGIN", MemberWord::Begin},
    {"CASE", MemberWord::Case},
    {"END", MemberWord::End},
    {"IF", MemberWord::If},
    {"LOOP", MemberWord::Loop},
    {"LANGUAGE", MemberWord::Language},
    {"EXTERNAL", MemberWord::External},
    {"$IF", MemberWord::DollarIf},
    {"$THEN", MemberWord::DollarThen},
    {"$ELSIF", MemberWord::DollarElsif},
    {"$ELSE", MemberWord::DollarElse},
    {"$END", MemberWord::DollarEnd},
    {"$ERROR", MemberWord::DollarError},
};

// Per word length, the first letters (bit 0 'A' .. bit 25 'Z', bit 26 '$') of the words above: most
// words of a body are none of them, and this tells so before any copy or comparison.
constexpr size_t kLongestMemberWord = 14;
constexpr unsigned firstLetterBit(char c)
{
    return c == '$' ? 1u << 26 : 1u << (c - 'A');
}
constexpr auto kFirstLetters = [] {
    std::array<unsigned, kLongestMemberWord + 1> letters{};
    for (const MemberWordName &name : kMemberWords)
        letters[name.text.size()] |= firstLetterBit(name.text[0]);
    return letters;
}();

MemberWord memberWordOf(const char *text, size_t length)
{
    if (length < 2 || length > kLongestMemberWord)
        return MemberWord::Word;
    const char first = text[0] >= 'a' && text[0] <= 'z' ? static_cast<char>(text[0] - 'a' + 'A') : text[0];
    if ((first < 'A' || first > 'Z') && first != '$')
        return MemberWord::Word;
    if ((kFirstLetters[length] & firstLetterBit(first)) == 0)
        return MemberWord::Word;
    char upper[kLongestMemberWord];
    for (size_t i = 0; i < length; ++i)
        upper[i] = static_cast<char>(text[i] >= 'a' && text[i] <= 'z' ? text[i] - 'a' + 'A' : text[i]);
    const std::string_view word(upper, length);
    for (const MemberWordName &name : kMemberWords)
        if (name.text == word)
            return name.word;
    return MemberWord::Word;
}

// One token of the scan: a word, or a single character; strings, quoted names and comments are
// passed over.
struct MemberScanToken
{
    size_t begin = 0;
    size_t end = 0; // one past the last byte
    MemberWord word = MemberWord::None;
    char symbol = 0;
};

// What the scan asks of every byte, from one table: a blank, or a unit of a word.
constexpr unsigned char kBlankUnit = 1;
constexpr unsigned char kWordUnit = 2;
constexpr auto kUnitKinds = [] {
    std::array<unsigned char, 256> kinds{};
    for (unsigned c = 0; c < kinds.size(); ++c)
        kinds[c] = static_cast<unsigned char>((oraclequote::isSpace(c) ? kBlankUnit : 0) |
                                              (oraclequote::isWordUnit(c) ? kWordUnit : 0));
    return kinds;
}();

class MemberScanner
{
public:
    MemberScanner(const char *text, size_t length) : m_text(text), m_length(length) {}

    // False at the end of the text.
    bool next(MemberScanToken &token)
    {
        for (;;) {
            m_pos = unitsEnd(m_pos, kBlankUnit);
            if (m_pos >= m_length)
                return false;
            if (m_text[m_pos] != '-' && m_text[m_pos] != '/')
                break;
            if (startsWith("--")) {
                while (m_pos < m_length && m_text[m_pos] != '\n')
                    ++m_pos;
                continue;
            }
            if (startsWith("/*")) {
                const char *close = findText("*/", m_pos + 2);
                m_pos = close ? static_cast<size_t>(close - m_text) + 2 : m_length;
                continue;
            }
            break;
        }
        token = MemberScanToken{};
        token.begin = m_pos;
        const char c = m_text[m_pos];
        if (const size_t opener = oraclequote::openerLength(m_text + m_pos, m_text + m_length); opener) {
            const char *end = oraclequote::stringEnd(m_text + m_pos + opener, m_text + m_length);
            m_pos = end ? static_cast<size_t>(end - m_text) : m_length;
            token.symbol = '\'';
        } else if (c == '\'' || c == '"') {
            size_t at = m_pos + 1;
            for (; at < m_length; ++at) {
                if (m_text[at] != c)
                    continue;
                if (c == '\'' && at + 1 < m_length && m_text[at + 1] == '\'') {
                    ++at;
                    continue;
                }
                break;
            }
            m_pos = at < m_length ? at + 1 : m_length;
            token.symbol = c;
        } else if (isUnit(m_pos, kWordUnit)) {
            m_pos = unitsEnd(m_pos, kWordUnit);
            token.word = memberWordOf(m_text + token.begin, m_pos - token.begin);
        } else {
            token.symbol = c;
            ++m_pos;
        }
        token.end = m_pos;
        return true;
    }

private:
    bool isUnit(size_t at, unsigned char kind) const
    {
        return (kUnitKinds[static_cast<unsigned char>(m_text[at])] & kind) != 0;
    }
    // Past the run of units of the kind from `at` (a local: the position member would be stored at every
    // step).
    size_t unitsEnd(size_t at, unsigned char kind) const
    {
        while (at < m_length && isUnit(at, kind))
            ++at;
        return at;
    }
    bool startsWith(const char *s) const
    {
        const size_t n = std::strlen(s);
        return m_pos + n <= m_length && std::memcmp(m_text + m_pos, s, n) == 0;
    }
    const char *findText(const char *s, size_t from) const
    {
        const size_t n = std::strlen(s);
        for (size_t at = from; at + n <= m_length; ++at)
            if (std::memcmp(m_text + at, s, n) == 0)
                return m_text + at;
        return nullptr;
    }
    const char *m_text;
    size_t m_length;
    size_t m_pos = 0;
};

// Where the scan stands among conditional compilation branches: $IF, $ELSIF and $ELSE each open a
// branch of their own, $END closes the innermost $IF. A member that starts in one branch and ends in
// another cannot be left out alone: its blocks pair only in the text one branch makes.
class CompileBranches
{
public:
    struct Where
    {
        size_t depth = 0;
        unsigned branch = 0;
        bool operator==(const Where &) const = default;
    };

    // False for an $ELSIF, $ELSE or $END that no $IF opened.
    bool take(MemberWord w)
    {
        if (w == MemberWord::DollarIf) {
            m_open.push_back(++m_last);
            return true;
        }
        if (m_open.empty())
            return false;
        if (w == MemberWord::DollarEnd)
            m_open.pop_back();
        else
            m_open.back() = ++m_last;
        return true;
    }
    Where where() const { return {m_open.size(), m_open.empty() ? 0 : m_open.back()}; }

private:
    std::vector<unsigned> m_open;
    unsigned m_last = 0;
};

struct MemberSpan
{
    size_t begin;
    size_t end; // one past the closing ";"
};

// The scan's tokens one at a time with one token of look-ahead: a body of 30,000 lines has hundreds of
// thousands, and a completion asks for them at every request.
class MemberTokens
{
public:
    MemberTokens(const char *text, size_t length) : m_scan(text, length)
    {
        m_hasCurrent = m_scan.next(m_current);
        m_hasNext = m_hasCurrent && m_scan.next(m_next);
    }

    bool atEnd() const { return !m_hasCurrent; }
    bool hasNext() const { return m_hasNext; }
    const MemberScanToken &current() const { return m_current; }
    // The word of the current token (ahead 0) or of the next one (ahead 1); None past the end.
    MemberWord word(int ahead = 0) const
    {
        if (ahead == 0)
            return m_hasCurrent ? m_current.word : MemberWord::None;
        return m_hasNext ? m_next.word : MemberWord::None;
    }
    void advance()
    {
        m_current = m_next;
        m_hasCurrent = m_hasNext;
        m_hasNext = m_hasCurrent && m_scan.next(m_next);
    }

private:
    MemberScanner m_scan;
    MemberScanToken m_current;
    MemberScanToken m_next;
    bool m_hasCurrent = false;
    bool m_hasNext = false;
};

// After the package body's END (the current token): its name, ";" and "/". Answers where other text
// begins after them, or npos when nothing else follows.
size_t textAfterEnd(MemberTokens &tokens)
{
    tokens.advance();
    if (!tokens.atEnd() && tokens.current().word != MemberWord::None)
        tokens.advance();
    if (!tokens.atEnd() && tokens.current().symbol == '.' && tokens.hasNext()) {
        tokens.advance();
        tokens.advance();
    }
    while (!tokens.atEnd() && (tokens.current().symbol == ';' || tokens.current().symbol == '/'))
        tokens.advance();
    return tokens.atEnd() ? std::string::npos : tokens.current().begin;
}

// The complete members of the package body, or none when the text is no package body or its blocks
// do not pair. Other text after the body's END (a statement typed after it with no "/" between) is
// where *after points; npos when there is none.
std::vector<MemberSpan> packageBodyMembers(const char *text, size_t length, size_t *after)
{
    *after = std::string::npos;
    MemberTokens tokens(text, length);
    if (tokens.word() != MemberWord::Create)
        return {};
    tokens.advance();
    if (tokens.word() == MemberWord::Or && tokens.word(1) == MemberWord::Replace) {
        tokens.advance();
        tokens.advance();
    }
    if (tokens.word() == MemberWord::Editionable || tokens.word() == MemberWord::Noneditionable)
        tokens.advance();
    if (tokens.word() != MemberWord::Package || tokens.word(1) != MemberWord::Body)
        return {};
    tokens.advance();
    tokens.advance();
    while (!tokens.atEnd() && tokens.word() != MemberWord::Is && tokens.word() != MemberWord::As)
        tokens.advance();
    if (tokens.atEnd())
        return {};
    tokens.advance();

    // Levels of blocks: a subprogram's IS or AS and a DECLARE open one that their BEGIN joins; BEGIN
    // elsewhere and CASE open one; END closes one (END IF and END LOOP close none). The package body
    // itself is level 1.
    std::vector<bool> awaitingBegin{true};
    std::vector<MemberSpan> members;
    bool header = false; // after PROCEDURE or FUNCTION, before its IS, AS or ";"
    int parens = 0;
    size_t memberBegin = 0;
    bool inMember = false; // a member of the package itself is open
    bool closing = false;  // its END is read; its ";" ends it
    CompileBranches branches;
    CompileBranches::Where memberWhere;
    // Moves on to the token of word w, or to the last token when none follows.
    const auto advanceTo = [&tokens](MemberWord w) {
        while (tokens.hasNext()) {
            tokens.advance();
            if (tokens.word() == w)
                return;
        }
    };
    for (; !tokens.atEnd(); tokens.advance()) {
        const MemberScanToken &t = tokens.current();
        const MemberWord w = t.word;
        // Most tokens are a plain word or a symbol other than a parenthesis or ";": none of the steps
        // below reads them.
        if (w == MemberWord::Word ||
            (w == MemberWord::None && t.symbol != '(' && t.symbol != ')' && t.symbol != ';'))
            continue;
        if (w == MemberWord::DollarThen)
            continue;
        if (w == MemberWord::DollarError) {
            advanceTo(MemberWord::DollarEnd);
            continue;
        }
        if (w == MemberWord::DollarIf || w == MemberWord::DollarElsif || w == MemberWord::DollarElse ||
            w == MemberWord::DollarEnd) {
            if (!branches.take(w))
                return {};
            if (w == MemberWord::DollarIf || w == MemberWord::DollarElsif)
                advanceTo(MemberWord::DollarThen);
            continue;
        }
        if (t.symbol == '(')
            ++parens;
        else if (t.symbol == ')')
            --parens;
        if (closing) {
            if (t.symbol == ';') {
                if (branches.where() != memberWhere)
                    return {};
                members.push_back({memberBegin, t.end});
                inMember = closing = false;
            }
            continue;
        }
        if (w == MemberWord::Procedure || w == MemberWord::Function) {
            if (awaitingBegin.size() == 1 && !header) {
                memberBegin = t.begin;
                memberWhere = branches.where();
                inMember = true;
            }
            header = true;
            parens = 0;
        } else if (header && parens == 0 && t.symbol == ';') {
            header = false; // a forward declaration
            if (awaitingBegin.size() == 1)
                inMember = false;
        } else if (header && parens == 0 && (w == MemberWord::Is || w == MemberWord::As)) {
            header = false;
            if (tokens.word(1) == MemberWord::Language || tokens.word(1) == MemberWord::External) {
                // AS LANGUAGE or AS EXTERNAL: the body lives outside; its ";" ends the member.
                if (awaitingBegin.size() == 1)
                    closing = true;
                continue;
            }
            awaitingBegin.push_back(true);
        } else if (w == MemberWord::Declare) {
            awaitingBegin.push_back(true);
        } else if (w == MemberWord::Begin) {
            if (awaitingBegin.back())
                awaitingBegin.back() = false;
            else
                awaitingBegin.push_back(false);
        } else if (w == MemberWord::Case) {
            awaitingBegin.push_back(false);
        } else if (w == MemberWord::End) {
            if (tokens.word(1) == MemberWord::If || tokens.word(1) == MemberWord::Loop) {
                tokens.advance();
                continue;
            }
            if (tokens.word(1) == MemberWord::Case)
                tokens.advance();
            awaitingBegin.pop_back();
            if (awaitingBegin.empty()) {
                if (branches.where().depth != 0)
                    return {};
                *after = textAfterEnd(tokens);
                return members;
            }
            if (awaitingBegin.size() == 1 && inMember)
                closing = true;
        }
    }
    return members; // an unfinished text: the members read so far are complete
}

// Every byte but a line end becomes a blank, eight bytes a step: a completion blanks most of the text.
void blankAllButLineEnds(char *from, char *end)
{
    constexpr uint64_t kOnes = 0x0101010101010101u;
    constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7fu;
    // 0xff in every byte of x equal to c, 0 elsewhere (exact: no carry crosses a byte).
    const auto bytesEqual = [](uint64_t x, unsigned char c) {
        const uint64_t t = x ^ (kOnes * c);
        return (~(((t & kLow7) + kLow7) | t | kLow7) >> 7) * 0xff;
    };
    char *at = from;
    for (; end - at >= 8; at += 8) {
        uint64_t x;
        std::memcpy(&x, at, 8);
        const uint64_t keep = bytesEqual(x, '\n') | bytesEqual(x, '\r');
        x = (x & keep) | (kOnes * ' ' & ~keep);
        std::memcpy(at, &x, 8);
    }
    for (; at < end; ++at)
        *at = *at == '\n' || *at == '\r' ? *at : ' ';
}

} // namespace

size_t OracleBlankMembersAwayFrom(char *text, size_t length, size_t offset)
{
    size_t blanked = 0;
    size_t after = std::string::npos;
    const std::vector<MemberSpan> members = packageBodyMembers(text, length, &after);
    // Text after the body's END may as well mean the blocks paired wrong: a caret before that text
    // blanks nothing. A caret in it stands outside every member, which it then never needs.
    if (after != std::string::npos && offset < after)
        return 0;
    for (const MemberSpan &m : members) {
        if (m.begin <= offset && offset < m.end)
            continue;
        blankAllButLineEnds(text + m.begin, text + m.end);
        ++blanked;
    }
    return blanked;
}

std::vector<std::pair<size_t, size_t>> OracleBlankableMembers(const char *text, size_t length)
{
    size_t after = std::string::npos;
    const std::vector<MemberSpan> members = packageBodyMembers(text, length, &after);
    std::vector<std::pair<size_t, size_t>> spans;
    if (after == std::string::npos)
        for (const MemberSpan &m : members)
            spans.emplace_back(m.begin, m.end);
    return spans;
}
