#include "query/editor/SQLFormatter.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

using editorsql::Kind;

struct Tok
{
    Kind kind;
    std::string text;
    std::string lower; // words only
    bool name = false; // a qualifier or the member after its dot: never a keyword
};

std::vector<Tok> tokensOf(std::string_view text, const editorsql::Dialect &dialect)
{
    std::vector<Tok> tokens;
    editorsql::Scan(text, editorsql::State::Default, dialect, [&](const editorsql::Token &t) {
        if (t.kind == Kind::Space)
            return;
        Tok tok{t.kind, std::string(text.substr(t.begin, t.end - t.begin)), {}};
        if (t.kind == Kind::Word)
            tok.lower = editorsql::LowerAscii(tok.text);
        tokens.push_back(std::move(tok));
    });
    for (size_t i = 0; i < tokens.size(); ++i)
        tokens[i].name =
            tokens[i].kind == Kind::Word && ((i > 0 && tokens[i - 1].kind == Kind::Dot) ||
                                             (i + 1 < tokens.size() && tokens[i + 1].kind == Kind::Dot));
    return tokens;
}

// Longest phrases first.
const std::vector<std::vector<std::string>> kClausePhrases = {
    {"left", "outer", "join"},
    {"right", "outer", "join"},
    {"full", "outer", "join"},
    {"group", "by"},
    {"order", "by"},
    {"union", "all"},
    {"insert", "into"},
    {"delete", "from"},
    {"left", "join"},
    {"right", "join"},
    {"full", "join"},
    {"inner", "join"},
    {"cross", "join"},
    {"join"},
    {"select"},
    {"from"},
    {"where"},
    {"having"},
    {"union"},
    {"intersect"},
    {"minus"},
    {"except"},
    {"values"},
    {"update"},
    {"set"},
    {"limit"},
};

// The number of tokens of the clause phrase beginning at i, or 0.
size_t clausePhraseAt(const std::vector<Tok> &tokens, size_t i)
{
    for (const auto &phrase : kClausePhrases) {
        if (i + phrase.size() > tokens.size())
            continue;
        bool match = true;
        for (size_t k = 0; k < phrase.size() && match; ++k)
            match = tokens[i + k].kind == Kind::Word && tokens[i + k].lower == phrase[k];
        if (match)
            return phrase.size();
    }
    return 0;
}

bool wordish(Kind k)
{
    return k == Kind::Word || k == Kind::Number || k == Kind::String || k == Kind::QuotedName;
}

class Beautifier
{
public:
    Beautifier(const std::vector<Tok> &tokens, const KorvaneFormatRequest &request,
               const std::unordered_set<std::string> &keywords)
        : m_tokens(tokens), m_request(request), m_keywords(keywords)
    {
    }

    std::string run()
    {
        m_levels.push_back(Level{0, false});
        for (size_t i = 0; i < m_tokens.size();)
            i = step(i);
        while (!m_out.empty() && (m_out.back() == ' ' || m_out.back() == '\n' || m_out.back() == '\t'))
            m_out.pop_back();
        return m_out;
    }

private:
    struct Level
    {
        int base;
        bool inClause;
        int content() const { return inClause ? base + 1 : base; }
    };

    std::string textOf(const Tok &t) const
    {
        if (t.kind != Kind::Word || t.name || !m_request.upperCaseKeywords || !m_keywords.count(t.lower))
            return t.text;
        std::string upper = t.text;
        for (char &c : upper)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper;
    }

    // A word before "(" calls a function unless it is one of the words that a list or a subquery follows.
    static bool isFunctionName(const Tok &t)
    {
        static const std::unordered_set<std::string> kSpacedBeforeParen = {
            "in",   "as",     "and",   "or",     "not",   "on",    "values", "from",
            "join", "exists", "where", "select", "into",  "using", "then",   "else",
            "when", "any",    "all",   "some",   "union", "table", "is",     "by"};
        return t.kind == Kind::QuotedName || (t.kind == Kind::Word && !kSpacedBeforeParen.count(t.lower));
    }

    // A sign after an operator, "(", "," or a keyword (or at the start) applies to what follows.
    bool isUnarySign(const Tok *sign, const Tok *before) const
    {
        if (!sign || sign->kind != Kind::Operator || (sign->text != "-" && sign->text != "+"))
            return false;
        return !before || before->kind == Kind::Operator || before->kind == Kind::OpenParen ||
               before->kind == Kind::Comma || (before->kind == Kind::Word && m_keywords.count(before->lower));
    }

    bool spaceBetween(const Tok *prev, const Tok &cur) const { return spaceBetween(prev, m_prevPrev, cur); }
    bool spaceBetween(const Tok *prev, const Tok *prevPrev, const Tok &cur) const
    {
        if (!prev)
            return false;
        if (cur.kind == Kind::Comma || cur.kind == Kind::Semicolon || cur.kind == Kind::CloseParen ||
            cur.kind == Kind::Dot)
            return false;
        if (prev->kind == Kind::OpenParen || prev->kind == Kind::Dot)
            return false;
        if (isUnarySign(prev, prevPrev))
            return false;
        if (cur.kind == Kind::OpenParen && isFunctionName(*prev))
            return false;
        return true;
    }

    void newline(int depth)
    {
        while (!m_out.empty() && m_out.back() == ' ')
            m_out.pop_back();
        // One line end however many rules ask for it.
        if (!m_out.empty() && m_out.back() != '\n')
            m_out += '\n';
        m_pendingIndent = depth;
        m_prev = nullptr;
        m_prevPrev = nullptr;
    }

    void put(const Tok &t)
    {
        if (m_pendingIndent >= 0) {
            if (m_request.useTabCharacter)
                m_out.append(static_cast<size_t>(m_pendingIndent), '\t');
            else
                m_out.append(static_cast<size_t>(m_pendingIndent) *
                                 static_cast<size_t>(std::max(0, m_request.tabSize)),
                             ' ');
            m_pendingIndent = -1;
        } else if (spaceBetween(m_prev, t)) {
            m_out += ' ';
        }
        m_out += textOf(t);
        m_prevPrev = m_prev;
        m_prev = &t;
    }

    // The matching ")" of the "(" at i, or the end.
    size_t closeOf(size_t i) const
    {
        int depth = 0;
        for (size_t k = i; k < m_tokens.size(); ++k) {
            if (m_tokens[k].kind == Kind::OpenParen)
                ++depth;
            else if (m_tokens[k].kind == Kind::CloseParen && --depth == 0)
                return k;
            else if (m_tokens[k].kind == Kind::Semicolon)
                return m_tokens.size();
        }
        return m_tokens.size();
    }

    bool fitsOnOneLine(size_t open, size_t close) const
    {
        if (close >= m_tokens.size())
            return false;
        size_t length = 0;
        const Tok *prev = nullptr;
        const Tok *prevPrev = nullptr;
        for (size_t k = open; k <= close; ++k) {
            const Tok &t = m_tokens[k];
            if (t.kind == Kind::LineComment || (k > open && k < close && clausePhraseAt(m_tokens, k)))
                return false;
            length += textOf(t).size() + (prev && spaceBetween(prev, prevPrev, t) ? 1 : 0);
            prevPrev = prev;
            prev = &t;
        }
        return length <= static_cast<size_t>(std::max(0, m_request.shortBraceLength));
    }

    size_t step(size_t i)
    {
        const Tok &t = m_tokens[i];
        Level &level = m_levels.back();
        if (const size_t n = clausePhraseAt(m_tokens, i)) {
            level.inClause = true;
            newline(level.base);
            for (size_t k = 0; k < n; ++k)
                put(m_tokens[i + k]);
            newline(level.content());
            m_afterBetween = false;
            return i + n;
        }
        switch (t.kind) {
        case Kind::Comma:
            put(t);
            newline(level.content());
            return i + 1;
        case Kind::Semicolon:
            put(t);
            m_levels.assign(1, Level{0, false});
            newline(0);
            return i + 1;
        case Kind::LineComment:
            put(t);
            newline(level.content());
            return i + 1;
        case Kind::OpenParen: {
            const size_t close = closeOf(i);
            if (fitsOnOneLine(i, close)) {
                for (size_t k = i; k <= close; ++k)
                    put(m_tokens[k]);
                return close + 1;
            }
            put(t);
            m_levels.push_back(Level{level.content() + 1, false});
            newline(m_levels.back().base);
            return i + 1;
        }
        case Kind::CloseParen:
            if (m_levels.size() > 1) {
                m_levels.pop_back();
                newline(m_levels.back().content());
            }
            put(t);
            return i + 1;
        case Kind::Word:
            if ((t.lower == "and" && !m_afterBetween) || t.lower == "or") {
                newline(level.content());
                put(t);
                return i + 1;
            }
            if (t.lower == "and")
                m_afterBetween = false;
            if (t.lower == "between")
                m_afterBetween = true;
            put(t);
            return i + 1;
        default:
            put(t);
            return i + 1;
        }
    }

    const std::vector<Tok> &m_tokens;
    const KorvaneFormatRequest &m_request;
    const std::unordered_set<std::string> &m_keywords;
    std::vector<Level> m_levels;
    std::string m_out;
    const Tok *m_prev = nullptr;
    const Tok *m_prevPrev = nullptr;
    int m_pendingIndent = -1;
    bool m_afterBetween = false;
};

} // namespace

std::string BeautifySQL(std::string_view text, const KorvaneFormatRequest &request,
                        const editorsql::Dialect &dialect,
                        const std::unordered_set<std::string> &lowerKeywords)
{
    const std::vector<Tok> tokens = tokensOf(text, dialect);
    return Beautifier(tokens, request, lowerKeywords).run();
}

std::string MinifySQL(std::string_view text, const editorsql::Dialect &dialect)
{
    const std::vector<Tok> tokens = tokensOf(text, dialect);
    std::string out;
    const Tok *prev = nullptr;
    for (const Tok &t : tokens) {
        if (prev && prev->kind != Kind::LineComment &&
            ((wordish(prev->kind) && wordish(t.kind)) ||
             (prev->kind == Kind::Operator && t.kind == Kind::Operator) || prev->kind == Kind::BlockComment ||
             t.kind == Kind::BlockComment || t.kind == Kind::LineComment))
            out += ' ';
        out += t.text;
        if (t.kind == Kind::LineComment)
            out += '\n';
        prev = &t;
    }
    return out;
}
