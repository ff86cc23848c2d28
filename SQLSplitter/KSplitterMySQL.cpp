#include "SQLSplitter/KSplitterMySQL.h"

#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/MySQL/MySQLCutter.h"
#include "SQLSplitter/PlainScan.h"

#include <cctype>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <new>
#include <string>

void KSplitterMySQL::addDelimiter(const char *text, uint64_t offset)
{
    if (text)
        addDelimiter(text, std::strlen(text), offset);
}

void KSplitterMySQL::addDelimiter(const char *text, size_t length, uint64_t offset)
{
    if (!text || length == 0)
        return;
    // A script changes the delimiter around every routine, and a delimiter is a few bytes: they are
    // copied one by one into the entry's own buffer (a library copy call and a move cost more).
    const size_t before = delimiters.size();
    try {
        Delimiter &d = delimiters.emplace_back();
        d.offset = offset;
        for (size_t i = 0; i < length; ++i)
            d.text.push_back(text[i]);
    } catch (const std::bad_alloc &) {
        if (delimiters.size() > before)
            delimiters.pop_back();
        return; // the delimiter in force stays
    }
    // Its facts come from the text pushed, not read back from the stack.
    f_.semicolon = length == 1 && text[0] == ';';
    delimiterFirst_ = static_cast<unsigned char>(text[0]);
    delimiterLength_ = length;
}

void KSplitterMySQL::delimitersChanged()
{
    // The stack's texts know their lengths: no need to measure them again at each DELIMITER command.
    const std::string *top = delimiters.empty() ? nullptr : &delimiters.back().text;
    f_.semicolon = !top || *top == ";";
    delimiterFirst_ = top ? static_cast<unsigned char>((*top)[0]) : ';';
    delimiterLength_ = top ? top->size() : 1;
}

uint64_t KSplitterMySQL::offsetInText(const void *at) const
{
    return static_cast<uint64_t>(static_cast<const char *>(at) - text_);
}

void KSplitterMySQL::_splitStatements(const char *text, uint64_t length, uint64_t start)
{
    inputOrigin = 0;
    resetStatementState();
    // Delimiters defined after the restart point are pushed again when their lines are lexed.
    while (!delimiters.empty() && start < delimiters.back().offset)
        delimiters.pop_back();
    delimitersChanged();
    text_ = text;
    run(text, length, start);
    text_ = nullptr;
}

KSplitter::Cutter KSplitterMySQL::newCutter(pANTLR3_INPUT_STREAM input)
{
    return cutterOf(MySQLCutterNew(input));
}

void KSplitterMySQL::resetStatementState()
{
    lastToken = MYSQL_TOKEN_NONE;
    tokens.clear();
    f_.inPotentialPLSQLBlock = false;
    f_.inPLSQLBlock = false;
    awaitingThen = false;
    inVariableDef = false;
    f_.inSQLStmt = false;
    numOfBracketInPGLSQLBlock = 0;
    numOfBracketBeforeSQLStmt = 0;
}

namespace {

namespace c = korvane::cutter;

constexpr bool isWs(int ch)
{
    return checkWhitespaces(ch) != 0;
}

// The n bytes at p are those of text (a delimiter: a few bytes, compared in line).
bool sameBytes(const unsigned char *p, const char *text, size_t n)
{
    for (size_t i = 0; i < n; ++i)
        if (p[i] != static_cast<unsigned char>(text[i]))
            return false;
    return true;
}

bool wsOrComment(int ch)
{
    return checkWhitespaces(ch) || checkCommment(ch);
}

// The previous characters the keyword rules ask for (the cutter's BLOCK_PREV and its relatives).
bool blockPrev(int ch)
{
    return ch == ';' || ch == '/' || isWs(ch);
}

// The keyword rules of the cutter in its order (the first of two that match the same text wins).
enum class Rule { Begin, Case, End, If, Then, Loop, Repeat, While, In, Var, Sql, Create };

struct KeywordRule
{
    const char *word;
    Rule rule;
};

constexpr KeywordRule kKeywordRules[] = {
    {"BEGIN", Rule::Begin},   {"CASE", Rule::Case},   {"END", Rule::End},       {"IF", Rule::If},
    {"THEN", Rule::Then},     {"LOOP", Rule::Loop},   {"REPEAT", Rule::Repeat}, {"WHILE", Rule::While},
    {"IN", Rule::In},         {"SET", Rule::Var},     {"DECLARE", Rule::Var},   {"RETURN", Rule::Var},
    {"ALTER", Rule::Sql},     {"CREATE", Rule::Sql},  {"DELETE", Rule::Sql},    {"DROP", Rule::Sql},
    {"INSERT", Rule::Sql},    {"REPLACE", Rule::Sql}, {"SELECT", Rule::Sql},    {"UPDATE", Rule::Sql},
    {"CREATE", Rule::Create},
};

// The rules of each initial letter ('A' .. 'Z'), in the cutter's order: slot[first[l]] up to
// slot[first[l + 1]], each with its word as folded bytes (c::folded).
struct RulesByLetter
{
    struct Slot
    {
        Rule rule = Rule::Begin;
        uint64_t word = 0; // zero past its end
        uint64_t mask = 0; // the bytes of the word
        size_t length = 0;
    };
    int first[27] = {};
    Slot slot[std::size(kKeywordRules)] = {};
    constexpr RulesByLetter()
    {
        int n = 0;
        for (int letter = 0; letter < 26; ++letter) {
            first[letter] = n;
            for (int i = 0; i < int(std::size(kKeywordRules)); ++i)
                if (kKeywordRules[i].word[0] - 'A' == letter) {
                    Slot &s = slot[n++];
                    s.rule = kKeywordRules[i].rule;
                    s.length = std::char_traits<char>::length(kKeywordRules[i].word);
                    s.word = c::folded(kKeywordRules[i].word, s.length);
                    s.mask = c::lowBytes(s.length);
                }
        }
        first[26] = n;
    }
};
constexpr RulesByLetter kRulesByLetter;
static_assert([] {
    for (const KeywordRule &k : kKeywordRules)
        if (std::char_traits<char>::length(k.word) > 8)
            return false;
    return true;
}());

// Bytes the cutter takes as OTHER with no action (unless a variable definition watches them) when the
// flags are as the key tells, the delimiter's first byte apart: one table for each key, elsewhere and
// right after a word character (where no rule that asks for a particular previous character starts).
struct InertBytes
{
    bool is[16][2][256] = {};
    constexpr InertBytes()
    {
        for (unsigned key = 0; key < 16; ++key) {
            for (int inWord = 0; inWord < 2; ++inWord) {
                bool *inert = is[key][inWord];
                const bool body = key & 1, pending = key & 2, inSQL = key & 4, semi = key & 8;
                for (int ch = 0; ch < 256; ++ch)
                    inert[ch] = true;
                for (unsigned char ch : {' ', '\t', '\n', '\f', '\r', '`', '\'', '"', '-', '#', '/'})
                    inert[ch] = false;
                auto notInert = [inert](std::initializer_list<unsigned char> bytes) {
                    for (unsigned char ch : bytes)
                        inert[ch] = false;
                };
                if (!inWord)
                    notInert({'D', 'd'}); // a DELIMITER command
                if (body)
                    notInert({'(', ')'});
                if (body && !inSQL)
                    notInert({'<', '=', '>'});
                for (const KeywordRule &k : kKeywordRules) {
                    bool active = false;
                    switch (k.rule) {
                    case Rule::Begin:
                        active = (pending || body) && semi;
                        break;
                    case Rule::In:
                        active = pending && !body && !inSQL;
                        break;
                    case Rule::Var:
                        active = body && !inSQL;
                        break;
                    case Rule::Sql:
                        active = body && !inSQL && !inWord;
                        break;
                    case Rule::Create:
                        active = semi && !pending;
                        break;
                    default:
                        active = body && !inWord;
                        break;
                    }
                    if (active) {
                        inert[static_cast<unsigned char>(k.word[0])] = false;
                        inert[static_cast<unsigned char>(k.word[0] - 'A' + 'a')] = false;
                    }
                }
            }
        }
    }
};
constexpr InertBytes kInert;

// The inert tables for the scan: where the semicolon is the delimiter (the keys with 8), it is not
// inert either, so that the scan need not look for the delimiter's first byte apart. White space is:
// a run of it is a token with no action, and the one place where it starts a rule that acts (blanks
// before a DELIMITER command) follows another token's end, where the scan starts (see skipInert).
struct ScanTables
{
    // For each key a row for the byte after one that is no word character, then one for after a word
    // character; row[b] is where the row for the byte after b starts.
    bool inert[16][2 * 256] = {};
    bool ws[256] = {};
    uint16_t row[256] = {};
    constexpr ScanTables()
    {
        for (int ch = 0; ch < 256; ++ch)
            row[ch] = c::isWordByte(static_cast<unsigned char>(ch)) ? 256 : 0;
        for (unsigned key = 0; key < 16; ++key)
            for (int inWord = 0; inWord < 2; ++inWord)
                for (int ch = 0; ch < 256; ++ch)
                    inert[key][inWord * 256 + ch] =
                        (kInert.is[key][inWord][ch] && !((key & 8) && ch == ';')) || isWs(ch);
        for (int ch = 0; ch < 256; ++ch)
            ws[ch] = isWs(ch);
    }
};
constexpr ScanTables kScanTables;

// While a variable definition is watched, a comma and a byte other than white space before white space
// end it.
bool endsVariableDef(const unsigned char *q, const unsigned char *end)
{
    return *q == ',' || (!kScanTables.ws[*q] && q + 1 < end && kScanTables.ws[q[1]]);
}

// Past the inert bytes from p (not the run's first byte) on, the delimiter's first byte apart (which
// the tables hold already unless kOtherDelimiter); while a variable definition is watched, the bytes
// that end it.
template <bool kWatched, bool kOtherDelimiter>
const unsigned char *skipInertFrom(const unsigned char *p, const unsigned char *end,
                                   const bool (&inert)[2 * 256], unsigned char first)
{
    // Which table a byte is looked up in comes from the byte before it, not from the step before: no
    // step waits for the one before it.
    auto stopsAt = [&](const unsigned char *q) {
        return !inert[kScanTables.row[q[-1]] + *q] || (kOtherDelimiter && *q == first) ||
               (kWatched && endsVariableDef(q, end));
    };
    // Four bytes a step: one test of the end for all.
    for (; end - p >= 4; p += 4) {
        if (stopsAt(p))
            return p;
        if (stopsAt(p + 1))
            return p + 1;
        if (stopsAt(p + 2))
            return p + 2;
        if (stopsAt(p + 3))
            return p + 3;
    }
    for (; p < end; ++p)
        if (stopsAt(p))
            break;
    return p;
}

// The same from where a scan starts. The cutter takes the run's first byte for a line start (a DELIMITER
// command may begin there).
const unsigned char *skipInert(const unsigned char *p, const unsigned char *end, unsigned key,
                               unsigned char first, const unsigned char *runBegin, bool watched)
{
    if (p < end && p == runBegin) {
        if (*p == first || !kInert.is[key][0][*p] || (watched && endsVariableDef(p, end)))
            return p;
        ++p;
    }
    // White space right after white space that ended the token before (a line comment, a DELIMITER
    // command) may start the blanks of a DELIMITER command.
    if (p == end || (kScanTables.ws[*p] && kScanTables.ws[p[-1]]))
        return p;
    const bool(&inert)[2 * 256] = kScanTables.inert[key];
    if (key & 8) // the semicolon is the delimiter
        return watched ? skipInertFrom<true, false>(p, end, inert, first)
                       : skipInertFrom<false, false>(p, end, inert, first);
    return watched ? skipInertFrom<true, true>(p, end, inert, first)
                   : skipInertFrom<false, true>(p, end, inert, first);
}

} // namespace

const unsigned char *KSplitterMySQL::skipAhead(const unsigned char *p, const unsigned char *end)
{
    return c::skipTokens(
        p, end,
        [this, end](const unsigned char *q) {
            return skipInert(q, end, stateKey(), delimiterFirst_, runBegin(), inVariableDef);
        },
        [this, end](const unsigned char *at) { return cheapToken(at, end); });
}

const unsigned char *KSplitterMySQL::cheapToken(const unsigned char *p, const unsigned char *end)
{
    const unsigned char ch = *p;
    if (ch == delimiterFirst_) {
        // A delimiter that an earlier rule of the cutter may take as well is the cutter's.
        const bool earlierRule = isWs(ch) || ch == '`' || ch == '\'' || ch == '"' || ch == '-' || ch == '#' ||
                                 (ch == '/' && p + 1 < end && p[1] == '*') || (ch >= 'A' && ch <= 'Z') ||
                                 (ch >= 'a' && ch <= 'z');
        if (earlierRule)
            return nullptr;
        const size_t n = delimiterLength_;
        if (n == 1 || (size_t(end - p) >= n && sameBytes(p, currentDelimiter(), n))) {
            if (!f_.inPLSQLBlock) {
                // A statement ends every 70 bytes or so: the reset is called directly, inlined.
                closeStatementBefore(p, p + n - 1);
                KSplitterMySQL::resetStatementState();
                return p + n;
            }
            inVariableDef = false;
            if (f_.inSQLStmt) {
                f_.inSQLStmt = false;
                numOfBracketBeforeSQLStmt = 0;
            }
            // What the block tracker does with OTHER once no variable definition or query is open.
            if (f_.semicolon)
                lastToken = MYSQL_TOKEN_OTHER;
            return p + 1;
        }
    }
    const unsigned char *next = nullptr;
    switch (ch) {
    case 'D':
    case 'd':
        next = delimiterCommand(p, end);
        if (next != p)
            return next;
        next = keywordToken(p, end);
        if (next != p)
            return next;
        break;
    case '`':
        return p + 1 < end && p[1] != '`' ? c::quotedEnd(p + 1, end, '`', false) : nullptr;
    case '\'':
    case '"':
        next = c::quotedEnd(p + 1, end, ch, true);
        if (next)
            inVariableDef = false; // a string ends a variable definition
        return next;
    case ' ':
    case '\t':
        next = delimiterCommand(p, end);
        if (next != p)
            return next;
        [[fallthrough]];
    case '\n':
    case '\f':
    case '\r':
        for (next = p + 1; next < end && isWs(*next);)
            ++next;
        return next;
    case '#':
        return c::lineCommentEnd(p + 1, end);
    case '-':
        if (end - p >= 3 && p[1] == '-' && (p[2] == ' ' || p[2] == '\t'))
            return c::lineCommentEnd(p + 3, end);
        break;
    case '/':
        if (end - p >= 2 && p[1] == '*')
            return c::blockCommentEnd(p + 2, end);
        break;
    case '(':
        if (f_.inPLSQLBlock) {
            incBracketInPGLSQLBlock();
            return p + 1;
        }
        break;
    case ')':
        if (f_.inPLSQLBlock) {
            decBracketInPGLSQLBlock();
            if (numOfBracketInPGLSQLBlock < numOfBracketBeforeSQLStmt) {
                f_.inSQLStmt = false;
                numOfBracketBeforeSQLStmt = 0;
            }
            if (inVariableDef && p + 1 < end && isWs(p[1]))
                inVariableDef = false;
            return p + 1;
        }
        break;
    case '<':
    case '=':
    case '>':
        if (f_.inPLSQLBlock && !f_.inSQLStmt) {
            inVariableDef = true;
            for (next = p + 1; next < end && isWs(*next);)
                ++next;
            return next;
        }
        break;
    default:
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
            next = keywordToken(p, end);
            if (next != p)
                return next;
        }
        break;
    }
    // OTHER, which a variable definition watches.
    if (inVariableDef && (ch == ',' || (p + 1 < end && isWs(p[1]))))
        inVariableDef = false;
    return p + 1;
}

const unsigned char *KSplitterMySQL::delimiterCommand(const unsigned char *p, const unsigned char *end)
{
    if (!mysql_delimiter_command_ahead(runBegin(), p, end))
        return p;
    if (*p == ' ' || *p == '\t')
        return nullptr;
    // DELIMITER, blanks, the new delimiter, the rest of the line and its end.
    const unsigned char *q = p + 9;
    while (q < end && (*q == ' ' || *q == '\t'))
        ++q;
    const unsigned char *first = q;
    while (q < end && !isWs(*q))
        ++q;
    if (q == first)
        return nullptr;
    const unsigned char *last = q;
    while (q < end && *q != '\n' && *q != '\r')
        ++q;
    if (q < end) {
        if (*q == '\r' && (q + 1 == end || q[1] != '\n'))
            return nullptr;
        q += *q == '\r' ? 2 : 1;
    }
    addDelimiter(reinterpret_cast<const char *>(first), size_t(last - first), offsetInText(q));
    passDeliveredToken(q - 1);
    return q;
}

const unsigned char *KSplitterMySQL::keywordToken(const unsigned char *p, const unsigned char *end)
{
    const int letter = c::upper(*p) - 'A';
    const bool body = f_.inPLSQLBlock, pending = f_.inPotentialPLSQLBlock;
    const int prev = previousChar(p);
    const size_t left = size_t(end - p);
    const uint64_t text = c::folded(p, left < 8 ? left : 8, left);
    for (int i = kRulesByLetter.first[letter]; i < kRulesByLetter.first[letter + 1]; ++i) {
        const RulesByLetter::Slot &slot = kRulesByLetter.slot[i];
        // The word first: it fails for all rules of the letter but one at most, and the gates have no
        // effect.
        if ((text & slot.mask) != slot.word)
            continue;
        // One switch on the rule for its gate and its action: a word that matches goes one way.
        const unsigned char *q = p + slot.length;
        const int next = q < end ? *q : -1;
        switch (slot.rule) {
        case Rule::Begin: {
            const bool parenthesis = pending && !body && f_.semicolon && isWs(prev);
            const bool block = (pending || body) && !inVariableDef && !f_.inSQLStmt && f_.semicolon;
            if (!parenthesis && !block)
                continue;
            if (!isWs(next))
                return next == '(' && parenthesis ? q + 1 : nullptr;
            const unsigned char *r = q;
            while (r < end && isWs(*r))
                ++r;
            if (parenthesis && r < end && *r == '(')
                return r + 1;
            if (!block)
                return nullptr;
            checkPLSQLBlockToken(MYSQL_TOKEN_BEGIN);
            return r;
        }
        case Rule::Case:
        case Rule::If:
            if (!body || !blockPrev(prev))
                continue;
            if (next == ';' || next == '(' || wsOrComment(next))
                checkPLSQLBlockToken(slot.rule == Rule::If ? MYSQL_TOKEN_IF : MYSQL_TOKEN_BLOCK);
            return q;
        case Rule::While:
            if (!body || !(prev == ':' || blockPrev(prev)))
                continue;
            if (next == ';' || next == '(' || wsOrComment(next))
                checkPLSQLBlockToken(MYSQL_TOKEN_BLOCK);
            return q;
        case Rule::End:
            if (!body || !blockPrev(prev))
                continue;
            if (next == ';' || wsOrComment(next))
                checkPLSQLBlockToken(MYSQL_TOKEN_END);
            return q;
        case Rule::Loop:
        case Rule::Repeat:
            if (!body || !(prev == ':' || blockPrev(prev)))
                continue;
            if (next == ';' || wsOrComment(next))
                checkPLSQLBlockToken(MYSQL_TOKEN_BLOCK);
            return q;
        case Rule::Then:
            if (!body || !(prev == ')' || prev == '\'' || prev == '"' || prev == '`' || blockPrev(prev)))
                continue;
            inVariableDef = false;
            if (wsOrComment(next))
                checkPLSQLBlockToken(MYSQL_TOKEN_THEN);
            return q;
        case Rule::In:
            if (!pending || body || f_.inSQLStmt)
                continue;
            if (wsOrComment(next))
                inVariableDef = true;
            return q;
        case Rule::Var:
            if (!body || f_.inSQLStmt)
                continue;
            if (wsOrComment(next))
                inVariableDef = true;
            return q;
        case Rule::Sql:
            if (!body || f_.inSQLStmt || !(prev == '(' || blockPrev(prev)))
                continue;
            if (wsOrComment(next)) {
                numOfBracketBeforeSQLStmt = numOfBracketInPGLSQLBlock;
                f_.inSQLStmt = true;
            }
            return q;
        case Rule::Create:
            if (!f_.semicolon || pending)
                continue;
            if (wsOrComment(next))
                checkPLSQLBlockToken(MYSQL_TOKEN_CREATE);
            return q;
        }
    }
    return p;
}

void KSplitterMySQL::checkPLSQLBlockToken(MYSQLToken t)
{
    if (!delimiterIsSemicolon())
        return;
    if (inVariableDef) {
        inVariableDef = false;
        return;
    }
    if (f_.inSQLStmt)
        return;
    if (lastToken == MYSQL_TOKEN_NONE && t == MYSQL_TOKEN_CREATE) {
        lastToken = MYSQL_TOKEN_CREATE;
        f_.inPotentialPLSQLBlock = true;
    } else if (t == MYSQL_TOKEN_BEGIN) {
        tokens.push_back(MYSQL_TOKEN_BEGIN);
        lastToken = MYSQL_TOKEN_BEGIN;
        if (f_.inPotentialPLSQLBlock) {
            f_.inPLSQLBlock = true;
            f_.inPotentialPLSQLBlock = false;
        }
    } else if (f_.inPLSQLBlock && !awaitingThen && t == MYSQL_TOKEN_IF) {
        if (lastToken != MYSQL_TOKEN_END)
            awaitingThen = true;
        lastToken = MYSQL_TOKEN_OTHER;
    } else if (f_.inPLSQLBlock && awaitingThen && t == MYSQL_TOKEN_THEN) {
        tokens.push_back(MYSQL_TOKEN_BLOCK);
        lastToken = MYSQL_TOKEN_BLOCK;
        awaitingThen = false;
    } else if (f_.inPLSQLBlock && t == MYSQL_TOKEN_BLOCK) {
        if (lastToken == MYSQL_TOKEN_END) {
            lastToken = MYSQL_TOKEN_OTHER;
        } else {
            tokens.push_back(MYSQL_TOKEN_BLOCK);
            lastToken = MYSQL_TOKEN_BLOCK;
        }
    } else {
        lastToken = MYSQL_TOKEN_OTHER;
    }
    if (f_.inPLSQLBlock && t == MYSQL_TOKEN_END) {
        if (!tokens.empty())
            tokens.pop_back();
        lastToken = MYSQL_TOKEN_END;
        if (tokens.empty()) {
            f_.inPLSQLBlock = false;
            awaitingThen = false;
        }
    }
}

bool lexcmp(pANTLR3_LEXER lexer, const char *text)
{
    namespace c = korvane::cutter;
    const size_t n = std::strlen(text);
    const unsigned char *p = c::position(lexer);
    return static_cast<size_t>(c::end(lexer) - p) >= n && std::memcmp(p, text, n) == 0;
}

bool lexcasecmp(pANTLR3_LEXER lexer, const char *text)
{
    namespace c = korvane::cutter;
    const size_t n = std::strlen(text);
    const unsigned char *p = c::position(lexer);
    if (static_cast<size_t>(c::end(lexer) - p) < n)
        return false;
    for (size_t i = 0; i < n; ++i)
        if (c::upper(p[i]) != c::upper(static_cast<unsigned char>(text[i])))
            return false;
    return true;
}

bool mysql_sql_word_ahead(pANTLR3_LEXER lexer)
{
    static const char *const words[] = {"ALTER",  "CREATE",  "DELETE", "DROP",
                                        "INSERT", "REPLACE", "SELECT", "UPDATE"};
    for (const char *w : words)
        if (lexcasecmp(lexer, w))
            return true;
    return false;
}

bool checkdelim(pANTLR3_LEXER lexer, const char *delimiter)
{
    namespace c = korvane::cutter;
    const unsigned char *p = c::position(lexer);
    return p < c::end(lexer) && *p == static_cast<unsigned char>(delimiter[0]) && lexcmp(lexer, delimiter);
}

bool mysql_delimiter_command_ahead(const unsigned char *begin, const unsigned char *p,
                                   const unsigned char *end)
{
    // The word first: it rules out most places at once, where the line before would be read whole.
    const unsigned char *q = p;
    while (q < end && checkWhitespaces(*q))
        ++q;
    static const char word[] = "DELIMITER";
    if (static_cast<size_t>(end - q) < sizeof(word) - 1)
        return false;
    for (size_t i = 0; i + 1 < sizeof(word); ++i)
        if (korvane::cutter::upper(q[i]) != static_cast<unsigned char>(word[i]))
            return false;
    for (q = p; q > begin && q[-1] != '\n'; --q)
        if (!checkWhitespaces(q[-1]))
            return false;
    return true;
}

bool checkdelimdef(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    // Line positions count from the run's start.
    return mysql_delimiter_command_ahead(static_cast<const unsigned char *>(lexer->input->data),
                                         c::position(lexer), c::end(lexer));
}

void mysql_define_delimiter(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    auto *splitter = static_cast<KSplitterMySQL *>(lexer->rec->state->userp);
    const auto *p = reinterpret_cast<const unsigned char *>(lexer->rec->state->tokenStartCharIndex);
    const unsigned char *end = c::position(lexer);
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    p += 9; // DELIMITER
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    const unsigned char *first = p;
    while (p < end && !checkWhitespaces(*p))
        ++p;
    splitter->addDelimiter(reinterpret_cast<const char *>(first), static_cast<size_t>(p - first),
                           splitter->offsetInText(end));
}

void mysql_consume_delimiter(pANTLR3_LEXER lexer)
{
    auto *splitter = static_cast<KSplitterMySQL *>(lexer->rec->state->userp);
    const size_t n = std::strlen(splitter->currentDelimiter());
    pANTLR3_INT_STREAM in = lexer->input->istream;
    for (size_t i = 1; i < n; ++i)
        in->consume(in);
}
