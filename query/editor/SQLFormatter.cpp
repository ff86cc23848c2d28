#include "query/editor/SQLFormatter.h"

#include "ui/dialogs/SQLFormatLimits.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace {

using editorsql::Kind;

struct Tok
{
    Kind kind;
    std::string text;
    std::string lower;        // words only
    bool name = false;        // a qualifier or the member after its dot: never a keyword
    bool spaceBefore = false; // the original had blanks before it
    int linesBefore = 0;      // line ends in those blanks
    bool glued = false;       // part of a label: keeps the original gap before it
};

std::vector<Tok> tokensOf(std::string_view text, const editorsql::Dialect &dialect)
{
    std::vector<Tok> tokens;
    bool space = false;
    int lines = 0;
    editorsql::Scan(text, editorsql::State::Default, dialect, [&](const editorsql::Token &t) {
        if (t.kind == Kind::Space) {
            space = true;
            lines += static_cast<int>(std::count(text.begin() + t.begin, text.begin() + t.end, '\n'));
            return;
        }
        Tok tok{t.kind, std::string(text.substr(t.begin, t.end - t.begin)), {}};
        if (t.kind == Kind::Word)
            tok.lower = editorsql::LowerAscii(tok.text);
        tok.spaceBefore = space;
        tok.linesBefore = lines;
        space = false;
        lines = 0;
        tokens.push_back(std::move(tok));
    });
    // A label, "<<name>>", stays as written.
    const auto isOp = [&](size_t k, const char *op) {
        return k < tokens.size() && tokens[k].kind == Kind::Operator && tokens[k].text == op;
    };
    for (size_t i = 0; i + 4 < tokens.size(); ++i)
        if (isOp(i, "<") && isOp(i + 1, "<") && tokens[i + 2].kind == Kind::Word && isOp(i + 3, ">") &&
            isOp(i + 4, ">"))
            for (size_t k = i + 1; k <= i + 4; ++k)
                tokens[k].glued = true;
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
    // SELECT ... FOR UPDATE locks rows: no UPDATE statement begins there.
    if (i > 0 && tokens[i].lower == "update" && tokens[i - 1].lower == "for")
        return 0;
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

// Pairs the layout may not pull apart or push together, because the result would read differently:
// an attribute ("sal%TYPE"), a link ("emp@remote"), a bind or host name (":new", "&x"), two operators
// ("- -1" is no comment, "<<label>>" stays a label), a dot beside a number ("1 .. 10" is no "1..10").
bool keepsOriginalGap(const Tok &prev, const Tok &cur)
{
    static const std::unordered_set<std::string> kGlue = {"%", "@", ":", "&", "?", "#"};
    const bool glue = (prev.kind == Kind::Operator && kGlue.count(prev.text)) ||
                      (cur.kind == Kind::Operator && kGlue.count(cur.text));
    if (prev.kind == Kind::Operator && cur.kind == Kind::Operator)
        return cur.spaceBefore || glue || (prev.text == cur.text && (cur.text == "<" || cur.text == ">"));
    if (glue)
        return true;
    return (prev.kind == Kind::Dot && (cur.kind == Kind::Number || cur.kind == Kind::Dot)) ||
           (cur.kind == Kind::Dot && (prev.kind == Kind::Number || prev.kind == Kind::Dot));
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
        startStatement(0);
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

    // A PL/SQL block, IF, LOOP or CASE statement: its keywords stand at indent, its statements one deeper
    // (the handlers of an exception section and the branches of a CASE two deeper, under their WHEN).
    enum class BlockKind { Declare, Body, Handlers, If, Loop, Case };
    struct Block
    {
        BlockKind kind;
        int indent;
        int inner() const
        {
            return indent + (kind == BlockKind::Handlers || kind == BlockKind::Case ? 2 : 1);
        }
    };

    int innerIndent() const { return m_blocks.empty() ? 0 : m_blocks.back().inner(); }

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
            "in",    "as",     "and",  "or",    "not",  "on",    "values", "from", "join",  "exists",
            "where", "select", "into", "using", "then", "else",  "when",   "any",  "all",   "some",
            "union", "table",  "is",   "by",    "if",   "elsif", "while",  "loop", "return"};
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
        if (cur.glued || keepsOriginalGap(*prev, cur))
            return cur.spaceBefore;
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
            // A blank line the author left between statements stays (one, however many there were).
            if (m_statementStart && t.linesBefore >= 2 && !m_out.empty())
                m_out += '\n';
            if (m_request.useTabCharacter)
                m_out.append(static_cast<size_t>(m_pendingIndent), '\t');
            else
                m_out.append(static_cast<size_t>(m_pendingIndent) *
                                 static_cast<size_t>(std::clamp(m_request.tabSize, kSQLFormatTabSize.lowest,
                                                                kSQLFormatTabSize.highest)),
                             ' ');
            m_pendingIndent = -1;
        } else if (spaceBetween(m_prev, t)) {
            m_out += ' ';
        }
        m_out += textOf(t);
        m_prevPrev = m_prev;
        m_prev = &t;
        if (t.kind != Kind::LineComment && t.kind != Kind::BlockComment)
            m_statementStart = false;
    }

    void startStatement(int indent)
    {
        m_levels.assign(1, Level{indent, false});
        m_statementStart = true;
        m_statementIndent = indent;
        m_unit = Unit::None;
        m_afterEnd = false;
        m_caseExpressions = 0;
        m_afterBetween = false;
        m_awaitingThen = false;
        m_statementWords = 0;
        newline(indent);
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

    // The unit a CREATE statement or a nested declaration makes: its IS or AS opens a declare section.
    enum class Unit { None, Program, Trigger, Other };
    void noteUnitWord(const Tok &t)
    {
        if (t.kind != Kind::Word)
            return;
        ++m_statementWords;
        if (m_statementWords == 1) {
            m_createStatement = t.lower == "create";
            m_typeSeen = false;
        }
        if (m_unit != Unit::None)
            return;
        static const std::unordered_set<std::string> kBeforeKind = {
            "create", "or", "replace", "editionable", "noneditionable", "and", "resolve"};
        static const std::unordered_set<std::string> kDeclarationPrefix = {
            "member", "static", "constructor", "map", "order", "overriding", "final", "not", "instantiable"};
        const bool program = t.lower == "procedure" || t.lower == "function" || t.lower == "package";
        if (m_createStatement) {
            if (m_typeSeen) // CREATE TYPE BODY is a program, CREATE TYPE a declaration
                m_unit = t.lower == "body" ? Unit::Program : Unit::Other;
            else if (t.lower == "type")
                m_typeSeen = true;
            else if (!kBeforeKind.count(t.lower))
                m_unit = program ? Unit::Program : t.lower == "trigger" ? Unit::Trigger : Unit::Other;
            return;
        }
        if (program && m_statementWords <= 4)
            m_unit = Unit::Program;
        else if (!kDeclarationPrefix.count(t.lower))
            m_unit = Unit::Other;
    }

    // Puts a keyword that ends a line and begins the statements of a block.
    size_t opens(size_t i, Block block)
    {
        put(m_tokens[i]);
        m_blocks.push_back(block);
        startStatement(block.inner());
        return i + 1;
    }

    // Block keywords at the top level of a statement (outside parentheses and CASE expressions), or 0.
    size_t blockStep(size_t i)
    {
        const Tok &t = m_tokens[i];
        if (t.kind != Kind::Word || m_levels.size() > 1)
            return 0;
        const std::string &w = t.lower;
        const bool top = m_blocks.empty() ? false : true;
        const BlockKind topKind = top ? m_blocks.back().kind : BlockKind::Declare;
        if (m_afterEnd) // END IF, END LOOP, END name: the rest of the statement stays on END's line
            return 0;
        if (w == "case" && !m_statementStart) {
            ++m_caseExpressions;
            return 0;
        }
        if (m_caseExpressions > 0) {
            if (w == "end")
                --m_caseExpressions;
            return 0;
        }
        const bool unitBody = m_unit == Unit::Trigger && !m_statementStart;
        if (w == "declare" && (m_statementStart || unitBody)) {
            newline(m_statementIndent);
            return opens(i, Block{BlockKind::Declare, m_statementIndent});
        }
        if (w == "begin" && (m_statementStart || unitBody)) {
            if (top && topKind == BlockKind::Declare && m_statementStart) {
                const int indent = m_blocks.back().indent;
                m_blocks.pop_back();
                newline(indent);
                return opens(i, Block{BlockKind::Body, indent});
            }
            newline(m_statementIndent);
            return opens(i, Block{BlockKind::Body, m_statementIndent});
        }
        if ((w == "is" || w == "as") && m_unit == Unit::Program && !m_statementStart)
            return opens(i, Block{BlockKind::Declare, m_statementIndent});
        if (w == "when" && top && !m_awaitingThen &&
            (topKind == BlockKind::Handlers || topKind == BlockKind::Case)) {
            newline(m_blocks.back().indent + 1);
            put(t);
            m_awaitingThen = true;
            return i + 1;
        }
        if (!m_statementStart) {
            if (w == "then" && m_awaitingThen) {
                m_awaitingThen = false;
                put(t);
                startStatement(innerIndent());
                return i + 1;
            }
            if (w == "loop")
                return opens(i, Block{BlockKind::Loop, m_statementIndent});
            return 0;
        }
        if (w == "exception" && top && topKind == BlockKind::Body) {
            const int indent = m_blocks.back().indent;
            m_blocks.back().kind = BlockKind::Handlers;
            newline(indent);
            put(t);
            startStatement(indent + 1);
            return i + 1;
        }
        if (w == "if" || w == "case") {
            m_blocks.push_back(Block{w == "if" ? BlockKind::If : BlockKind::Case, m_statementIndent});
            put(t);
            m_awaitingThen = w == "if";
            if (w == "case") // the selector stays on CASE's line, each WHEN starts one
                m_statementStart = false;
            return i + 1;
        }
        if (w == "elsif" && top && topKind == BlockKind::If) {
            newline(m_blocks.back().indent);
            put(t);
            m_awaitingThen = true;
            return i + 1;
        }
        if (w == "else" && top && (topKind == BlockKind::If || topKind == BlockKind::Case)) {
            const int indent = m_blocks.back().indent + (topKind == BlockKind::Case ? 1 : 0);
            newline(indent);
            put(t);
            startStatement(indent + 1);
            return i + 1;
        }
        if (w == "loop")
            return opens(i, Block{BlockKind::Loop, m_statementIndent});
        if (w == "end" && top) {
            const int indent = m_blocks.back().indent;
            m_blocks.pop_back();
            newline(indent);
            put(t);
            m_statementIndent = indent;
            m_afterEnd = true;
            return i + 1;
        }
        return 0;
    }

    size_t step(size_t i)
    {
        const Tok &t = m_tokens[i];
        noteUnitWord(t);
        if (const size_t n = blockStep(i))
            return n;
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
            startStatement(innerIndent());
            return i + 1;
        case Kind::LineComment:
            // A remark after code keeps its line.
            if (t.linesBefore == 0 && m_pendingIndent >= 0 && !m_out.empty() && m_out.back() == '\n') {
                const int pending = m_pendingIndent;
                m_out.pop_back();
                m_out += ' ';
                m_out += t.text;
                newline(pending);
                return i + 1;
            }
            put(t);
            newline(m_statementStart ? m_statementIndent : level.content());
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
        case Kind::Operator:
            // The "/" that runs a script's block stands on a line of its own.
            if (t.text == "/" && m_statementStart && m_blocks.empty()) {
                put(t);
                startStatement(0);
                return i + 1;
            }
            put(t);
            return i + 1;
        case Kind::Word: {
            // CREATE OR REPLACE is no condition.
            const bool replaces = t.lower == "or" && m_statementWords == 2 && m_createStatement;
            if (((t.lower == "and" && !m_afterBetween) || t.lower == "or") && !replaces) {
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
        }
        default:
            put(t);
            return i + 1;
        }
    }

    const std::vector<Tok> &m_tokens;
    const KorvaneFormatRequest &m_request;
    const std::unordered_set<std::string> &m_keywords;
    std::vector<Level> m_levels;
    std::vector<Block> m_blocks;
    std::string m_out;
    const Tok *m_prev = nullptr;
    const Tok *m_prevPrev = nullptr;
    int m_pendingIndent = -1;
    int m_statementIndent = 0;
    int m_caseExpressions = 0;
    bool m_statementStart = true;
    bool m_createStatement = false;
    bool m_typeSeen = false;
    int m_statementWords = 0;
    bool m_awaitingThen = false;
    bool m_afterEnd = false;
    bool m_afterBetween = false;
    Unit m_unit = Unit::None;
};

} // namespace

std::string BeautifySQL(std::string_view text, const KorvaneFormatRequest &request,
                        const editorsql::Dialect &dialect,
                        const std::unordered_set<std::string> &lowerKeywords)
{
    const std::vector<Tok> tokens = tokensOf(text, dialect);
    std::string out = Beautifier(tokens, request, lowerKeywords).run();
    // Layout only: a result that reads as other tokens would change the code, so the text stays.
    const std::vector<Tok> again = tokensOf(out, dialect);
    const auto same = [](const Tok &a, const Tok &b) {
        return a.kind == b.kind && (a.kind == Kind::Word ? a.lower == b.lower : a.text == b.text);
    };
    if (!std::equal(tokens.begin(), tokens.end(), again.begin(), again.end(), same))
        return std::string(text);
    return out;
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
