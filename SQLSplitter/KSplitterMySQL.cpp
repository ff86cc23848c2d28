#include "SQLSplitter/KSplitterMySQL.h"

#include "SQLSplitter/CutterSupport.h"
#include "SQLSplitter/MySQL/MySQLCutter.h"
#include "SQLSplitter/PlainScan.h"

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <string>

KSplitterMySQL::~KSplitterMySQL()
{
    for (Delimiter *d : delimiters)
        _freeDelimiter(d);
}

KSplitterMySQL::Delimiter *KSplitterMySQL::_createDelimiter(const char *text, size_t length, uint64_t offset)
{
    if (!text)
        return nullptr;
    auto *d = new Delimiter{static_cast<char *>(std::malloc(length + 1)), offset};
    if (!d->text) {
        delete d;
        return nullptr;
    }
    std::memcpy(d->text, text, length);
    d->text[length] = '\0';
    return d;
}

void KSplitterMySQL::_freeDelimiter(Delimiter *d)
{
    if (!d)
        return;
    std::free(d->text);
    delete d;
}

void KSplitterMySQL::addDelimiter(const char *text, uint64_t offset)
{
    if (text)
        addDelimiter(text, std::strlen(text), offset);
}

void KSplitterMySQL::addDelimiter(const char *text, size_t length, uint64_t offset)
{
    if (!text || length == 0)
        return;
    if (Delimiter *d = _createDelimiter(text, length, offset)) {
        delimiters.push_back(d);
        delimitersChanged();
    }
}

void KSplitterMySQL::delimitersChanged()
{
    semicolon = std::strcmp(currentDelimiter(), ";") == 0;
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
    while (!delimiters.empty() && start < delimiters.back()->offset) {
        _freeDelimiter(delimiters.back());
        delimiters.pop_back();
    }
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
    inPotentialPLSQLBlock = false;
    inPLSQLBlock = false;
    awaitingThen = false;
    inVariableDef = false;
    inSQLStmt = false;
    numOfBracketInPGLSQLBlock = 0;
    numOfBracketBeforeSQLStmt = 0;
}

namespace {

// Bytes after which no rule that tests the previous character can start (all but the ones the cutter's
// predicates list: white space, semicolon, slash, colon, brackets and quotes).
struct OpensNothing
{
    bool after[256] = {};
    constexpr OpensNothing()
    {
        for (int c = 0; c < 256; ++c)
            after[c] = true;
        for (unsigned char c : {' ', '\t', '\n', '\f', '\r', ';', '/', ':', '(', ')', '\'', '"', '`'})
            after[c] = false;
    }
};
constexpr OpensNothing kOpensNothing;

// True when one of the cutter's keywords begins at p. A letter that begins none of them is OTHER.
bool keywordAt(const unsigned char *p, const unsigned char *end)
{
    static const char *const keywords[] = {
        "ALTER",   "BEGIN",  "CASE",   "CREATE", "DECLARE", "DELETE", "DELIMITER",
        "DROP",    "END",    "IF",     "IN",     "INSERT",  "LOOP",   "REPEAT",
        "REPLACE", "RETURN", "SELECT", "SET",    "THEN",    "UPDATE", "WHILE",
    };
    const unsigned char first = korvane::cutter::upper(*p);
    for (const char *k : keywords) {
        if (static_cast<unsigned char>(k[0]) != first)
            continue;
        const unsigned char *q = p + 1;
        const char *w = k + 1;
        while (*w && q < end && korvane::cutter::upper(*q) == static_cast<unsigned char>(*w))
            ++q, ++w;
        if (!*w)
            return true;
    }
    return false;
}

bool isLetter(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

} // namespace

void KSplitterMySQL::fillInertBytes(unsigned char first)
{
    // The first bytes of the rules that can be chosen in this state (see the cutter's predicates).
    // White space starts only WHITESPACES, or a DELIMITER command that can as well start at its word.
    // Quotes and comments are looked at by skipAhead itself.
    auto startsRules = [first](bool *table, const char *bytes) {
        std::memset(table, 1, 256);
        table[first] = false;
        for (; *bytes; ++bytes)
            table[static_cast<unsigned char>(*bytes)] = false;
    };
    // Rules that need no particular previous character.
    std::string anywhere = "`'\"-#/";
    if (inPLSQLBlock || inPotentialPLSQLBlock)
        anywhere += "Bb";
    if (inPLSQLBlock && !inSQLStmt)
        anywhere += "SsDdRr<=>";
    if (inPotentialPLSQLBlock && !inSQLStmt)
        anywhere += "Ii";
    if (semicolon && !inPotentialPLSQLBlock)
        anywhere += "Cc";
    if (inPLSQLBlock)
        anywhere += "()";
    startsRules(inertMidWord_, anywhere.c_str());
    // And the ones that look at it: the DELIMITER command, the block and statement keywords.
    std::string elsewhere = anywhere + "Dd";
    if (inPLSQLBlock)
        elsewhere += "CcEeIiTtLlRrWw";
    if (inPLSQLBlock && !inSQLStmt)
        elsewhere += "AaCcDdIiRrSsUu";
    startsRules(inert_, elsewhere.c_str());
}

const unsigned char *KSplitterMySQL::skipAhead(const unsigned char *p, const unsigned char *end)
{
    const auto first = static_cast<unsigned char>(currentDelimiter()[0]);
    const unsigned key = unsigned(inPLSQLBlock) | unsigned(inPotentialPLSQLBlock) << 1 |
                         unsigned(inSQLStmt) << 2 | unsigned(semicolon) << 3 | unsigned(first) << 4;
    if (key != inertKey_) {
        inertKey_ = key;
        fillInertBytes(first);
    }
    namespace c = korvane::cutter;
    int before = previousChar(p);
    for (;;) {
        while (p < end && *p != first) {
            const bool *inert = before >= 0 && kOpensNothing.after[before] ? inertMidWord_ : inert_;
            if (!inert[*p] && !(isLetter(*p) && !keywordAt(p, end)))
                break;
            // In a variable definition OTHER watches commas and the bytes before white space.
            if (inVariableDef && (*p == ',' || (p + 1 < end && checkWhitespaces(p[1]))))
                return p;
            before = *p++;
        }
        if (p == end || *p == first)
            return p;
        // Closed strings and comments, which the cutter skips with no action here.
        const unsigned char *next = nullptr;
        switch (*p) {
        case '\'':
        case '"':
            next = c::quotedEnd(p + 1, end, *p, true);
            break;
        case '#':
            next = c::lineCommentEnd(p + 1, end);
            break;
        case '-':
            if (end - p >= 3 && p[1] == '-' && (p[2] == ' ' || p[2] == '\t'))
                next = c::lineCommentEnd(p + 3, end);
            break;
        case '/':
            if (end - p >= 2 && p[1] == '*')
                next = c::blockCommentEnd(p + 2, end);
            break;
        default:
            break;
        }
        if (!next)
            return p;
        if (*p == '\'' || *p == '"')
            inVariableDef = false; // a string ends a variable definition
        p = next;
        before = p[-1];
    }
}

void KSplitterMySQL::checkPLSQLBlockToken(MYSQLToken t)
{
    if (!delimiterIsSemicolon())
        return;
    if (inVariableDef) {
        inVariableDef = false;
        return;
    }
    if (inSQLStmt)
        return;
    if (lastToken == MYSQL_TOKEN_NONE && t == MYSQL_TOKEN_CREATE) {
        lastToken = MYSQL_TOKEN_CREATE;
        inPotentialPLSQLBlock = true;
    } else if (t == MYSQL_TOKEN_BEGIN) {
        tokens.push_back(MYSQL_TOKEN_BEGIN);
        lastToken = MYSQL_TOKEN_BEGIN;
        if (inPotentialPLSQLBlock) {
            inPLSQLBlock = true;
            inPotentialPLSQLBlock = false;
        }
    } else if (inPLSQLBlock && !awaitingThen && t == MYSQL_TOKEN_IF) {
        if (lastToken != MYSQL_TOKEN_END)
            awaitingThen = true;
        lastToken = MYSQL_TOKEN_OTHER;
    } else if (inPLSQLBlock && awaitingThen && t == MYSQL_TOKEN_THEN) {
        tokens.push_back(MYSQL_TOKEN_BLOCK);
        lastToken = MYSQL_TOKEN_BLOCK;
        awaitingThen = false;
    } else if (inPLSQLBlock && t == MYSQL_TOKEN_BLOCK) {
        if (lastToken == MYSQL_TOKEN_END) {
            lastToken = MYSQL_TOKEN_OTHER;
        } else {
            tokens.push_back(MYSQL_TOKEN_BLOCK);
            lastToken = MYSQL_TOKEN_BLOCK;
        }
    } else {
        lastToken = MYSQL_TOKEN_OTHER;
    }
    if (inPLSQLBlock && t == MYSQL_TOKEN_END) {
        if (!tokens.empty())
            tokens.pop_back();
        lastToken = MYSQL_TOKEN_END;
        if (tokens.empty()) {
            inPLSQLBlock = false;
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

int checkWhitespaces(int c)
{
    return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' ';
}

int checkCommment(int c)
{
    return c == '#' || c == '-' || c == '/';
}

bool checkdelimdef(pANTLR3_LEXER lexer)
{
    namespace c = korvane::cutter;
    const unsigned char *start = static_cast<const unsigned char *>(lexer->input->data);
    const unsigned char *p = c::position(lexer);
    // Line positions count from the run's start.
    for (const unsigned char *q = p; q > start && q[-1] != '\n'; --q)
        if (!checkWhitespaces(q[-1]))
            return false;
    const unsigned char *end = c::end(lexer);
    while (p < end && checkWhitespaces(*p))
        ++p;
    static const char word[] = "DELIMITER";
    if (static_cast<size_t>(end - p) < sizeof(word) - 1)
        return false;
    for (size_t i = 0; i + 1 < sizeof(word); ++i)
        if (std::toupper(p[i]) != word[i])
            return false;
    return true;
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
