#include "SQLParser/Oracle/OracleCaretMembers.h"

#include "Common/OracleAltQuote.h"

#include <cstring>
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

MemberWord memberWordOf(const char *text, size_t length)
{
    char upper[16];
    if (length < 2 || length >= sizeof upper)
        return MemberWord::Word;
    for (size_t i = 0; i < length; ++i)
        upper[i] = static_cast<char>(text[i] >= 'a' && text[i] <= 'z' ? text[i] - 'a' + 'A' : text[i]);
    const std::string_view word(upper, length);
    // Most words are none of these: the length and first letter tell that before any comparison.
    for (const MemberWordName &name : kMemberWords)
        if (name.text.size() == length && name.text[0] == upper[0] && name.text == word)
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

class MemberScanner
{
public:
    MemberScanner(const char *text, size_t length) : m_text(text), m_length(length) {}

    // False at the end of the text.
    bool next(MemberScanToken &token)
    {
        for (;;) {
            while (m_pos < m_length && oraclequote::isSpace(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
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
        } else if (oraclequote::isWordUnit(static_cast<unsigned char>(c))) {
            while (m_pos < m_length && oraclequote::isWordUnit(static_cast<unsigned char>(m_text[m_pos])))
                ++m_pos;
            token.word = memberWordOf(m_text + token.begin, m_pos - token.begin);
        } else {
            token.symbol = c;
            ++m_pos;
        }
        token.end = m_pos;
        return true;
    }

private:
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

// After the package body's END: its name, ";" and "/", or the blocks did not pair.
bool onlyEndFollows(const std::vector<MemberScanToken> &tokens, size_t from)
{
    size_t at = from;
    if (at < tokens.size() && tokens[at].word != MemberWord::None)
        ++at;
    if (at < tokens.size() && tokens[at].symbol == '.' && at + 1 < tokens.size())
        at += 2;
    while (at < tokens.size() && (tokens[at].symbol == ';' || tokens[at].symbol == '/'))
        ++at;
    return at == tokens.size();
}

// The complete members of the package body, or none when the text is no package body or its blocks
// do not pair.
std::vector<MemberSpan> packageBodyMembers(const char *text, size_t length)
{
    MemberScanner scan(text, length);
    std::vector<MemberScanToken> tokens;
    tokens.reserve(length / 8);
    for (MemberScanToken t; scan.next(t);)
        tokens.push_back(std::move(t));
    size_t i = 0;
    auto word = [&](size_t at) { return at < tokens.size() ? tokens[at].word : MemberWord::None; };
    if (word(i++) != MemberWord::Create)
        return {};
    if (word(i) == MemberWord::Or && word(i + 1) == MemberWord::Replace)
        i += 2;
    if (word(i) == MemberWord::Editionable || word(i) == MemberWord::Noneditionable)
        ++i;
    if (word(i) != MemberWord::Package || word(i + 1) != MemberWord::Body)
        return {};
    i += 2;
    while (i < tokens.size() && word(i) != MemberWord::Is && word(i) != MemberWord::As)
        ++i;
    if (i >= tokens.size())
        return {};
    ++i;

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
    for (; i < tokens.size(); ++i) {
        const MemberScanToken &t = tokens[i];
        const MemberWord w = t.word;
        if (w == MemberWord::DollarThen)
            continue;
        if (w == MemberWord::DollarError) {
            while (i + 1 < tokens.size() && tokens[++i].word != MemberWord::DollarEnd) {
            }
            continue;
        }
        if (w == MemberWord::DollarIf || w == MemberWord::DollarElsif || w == MemberWord::DollarElse ||
            w == MemberWord::DollarEnd) {
            if (!branches.take(w))
                return {};
            if (w == MemberWord::DollarIf || w == MemberWord::DollarElsif)
                while (i + 1 < tokens.size() && tokens[++i].word != MemberWord::DollarThen) {
                }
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
            if (word(i + 1) == MemberWord::Language || word(i + 1) == MemberWord::External) {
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
            if (word(i + 1) == MemberWord::If || word(i + 1) == MemberWord::Loop) {
                ++i;
                continue;
            }
            if (word(i + 1) == MemberWord::Case)
                ++i;
            awaitingBegin.pop_back();
            if (awaitingBegin.empty())
                return branches.where().depth == 0 && onlyEndFollows(tokens, i + 1)
                           ? members
                           : std::vector<MemberSpan>{};
            if (awaitingBegin.size() == 1 && inMember)
                closing = true;
        }
    }
    return members; // an unfinished text: the members read so far are complete
}

} // namespace

size_t OracleBlankMembersAwayFrom(char *text, size_t length, size_t offset)
{
    size_t blanked = 0;
    for (const MemberSpan &m : packageBodyMembers(text, length)) {
        if (m.begin <= offset && offset < m.end)
            continue;
        for (size_t at = m.begin; at < m.end; ++at)
            if (text[at] != '\n' && text[at] != '\r')
                text[at] = ' ';
        ++blanked;
    }
    return blanked;
}
