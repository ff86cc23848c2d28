#include "standins/server/RefusedForms.h"

#include "standins/server/RewriterTokens.h"

#include <algorithm>
#include <vector>

namespace standin {

namespace {

// Releases as versionOfBanner reads them: identity columns came with 12.1, JSON with 12.1.0.2, a VALUES
// clause of several rows with 23.
constexpr int kIdentityRelease = 121000;
constexpr int kJsonRelease = 121020;
constexpr int kRowsRelease = 230000;

// A quoted name closes on a quote that is not doubled; the tokenizer runs an open one to the end.
bool closedName(const std::string &text)
{
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '"') {
            ++i;
            continue;
        }
        return i + 1 == text.size();
    }
    return false;
}

bool isPlsqlUnit(const std::vector<Token> &t, const std::vector<size_t> &s)
{
    if (s.empty())
        return false;
    if (isAnonymousBlock(t, s))
        return true;
    if (!isWord(t[s[0]], "CREATE"))
        return false;
    size_t k = 1;
    if (k + 1 < s.size() && isWord(t[s[k]], "OR") && isWord(t[s[k + 1]], "REPLACE"))
        k += 2;
    if (k < s.size() && (isWord(t[s[k]], "EDITIONABLE") || isWord(t[s[k]], "NONEDITIONABLE")))
        ++k;
    if (k >= s.size())
        return false;
    for (const char *word : {"PROCEDURE", "FUNCTION", "PACKAGE", "TRIGGER", "TYPE", "JAVA", "LIBRARY", "AND"})
        if (isWord(t[s[k]], word))
            return true;
    return false;
}

// WITH FUNCTION | PROCEDURE: a query that declares PL/SQL routines before it, their semicolons its own.
bool declaresRoutines(const std::vector<Token> &t, const std::vector<size_t> &s)
{
    return s.size() > 1 && isWord(t[s[0]], "WITH") &&
           (isWord(t[s[1]], "FUNCTION") || isWord(t[s[1]], "PROCEDURE"));
}

// INSERT ... VALUES (...), (...): one row is all a VALUES clause holds before 23.
bool insertsSeveralRows(const std::vector<Token> &t, const std::vector<size_t> &s)
{
    if (s.empty() || !isWord(t[s[0]], "INSERT"))
        return false;
    const auto punct = [&](size_t k, const char *p) {
        return t[s[k]].kind == Token::Punct && t[s[k]].text == p;
    };
    int depth = 0;
    for (size_t k = 1; k < s.size(); ++k) {
        if (punct(k, "("))
            ++depth;
        else if (punct(k, ")"))
            --depth;
        else if (depth == 0 && isWord(t[s[k]], "VALUES") && k + 1 < s.size() && punct(k + 1, "(")) {
            int row = 0;
            for (size_t j = k + 1; j < s.size(); ++j) {
                row += punct(j, "(") ? 1 : punct(j, ")") ? -1 : 0;
                if (row == 0)
                    return j + 1 < s.size() && punct(j + 1, ",");
            }
            return false;
        }
    }
    return false;
}

// GENERATED [ALWAYS | BY DEFAULT [ON NULL]] AS IDENTITY before identity columns: the parser reads a
// virtual column, which wants ALWAYS and then "(".
OraError identityBeforeItsRelease(const std::vector<Token> &t, const std::vector<size_t> &s)
{
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (!isWord(t[s[k]], "GENERATED"))
            continue;
        if (isWord(t[s[k + 1]], "BY") ||
            (isWord(t[s[k + 1]], "AS") && k + 2 < s.size() && isWord(t[s[k + 2]], "IDENTITY")))
            return oraError(2000, {"ALWAYS"});
        if (isWord(t[s[k + 1]], "ALWAYS") && k + 3 < s.size() && isWord(t[s[k + 2]], "AS") &&
            isWord(t[s[k + 3]], "IDENTITY"))
            return oraError(2000, {"("});
    }
    return {};
}

// IS [NOT] JSON before JSON came: IS wants NULL after it.
OraError jsonBeforeItsRelease(const std::vector<Token> &t, const std::vector<size_t> &s)
{
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (!isWord(t[s[k]], "IS"))
            continue;
        const size_t next = isWord(t[s[k + 1]], "NOT") ? k + 2 : k + 1;
        if (next < s.size() && isWord(t[s[next]], "JSON"))
            return oraError(908);
    }
    // The JSON functions are names the parser does not know: a table expression the FROM clause cannot
    // read, a function the select list cannot find.
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (t[s[k + 1]].text != "(")
            continue;
        if (isWord(t[s[k]], "JSON_TABLE"))
            return oraError(933);
        for (const char *function : {"JSON_VALUE", "JSON_QUERY", "JSON_EXISTS"})
            if (isWord(t[s[k]], function))
                return oraError(904, {std::string("\"") + function + "\""});
    }
    return {};
}

// The 12c forms the stand-in does not run yet: an identity column added by ALTER TABLE and the JSON
// generation functions. ORA-03001 says so, where SQLite's own failure would name something else.
bool notTaughtYet(const std::vector<Token> &t, const std::vector<size_t> &s)
{
    const bool alters = s.size() > 1 && isWord(t[s[0]], "ALTER") && isWord(t[s[1]], "TABLE");
    const bool adds =
        alters && std::any_of(s.begin(), s.end(), [&](size_t at) { return isWord(t[at], "ADD"); });
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (adds && isWord(t[s[k + 1]], "IDENTITY") && isWord(t[s[k]], "AS"))
            return true;
        for (const char *function : {"JSON_OBJECT", "JSON_ARRAY", "JSON_OBJECTAGG", "JSON_ARRAYAGG"})
            if (isWord(t[s[k]], function) && t[s[k + 1]].kind == Token::Punct && t[s[k + 1]].text == "(")
                return true;
    }
    return false;
}

} // namespace

OraError refusedForm(const std::string &sql, int release)
{
    const std::vector<Token> t = tokenize(sql);
    const std::vector<size_t> s = solid(t);
    if (isPlsqlUnit(t, s))
        return {};
    for (size_t k : s)
        if (t[k].kind == Token::Quoted && !closedName(t[k].text))
            return oraError(1740);
    // The text sent is one statement: a semicolon, even a last one, is no character of SQL, so the
    // server refuses it and whatever follows it rather than run the statement before it.
    if (!declaresRoutines(t, s))
        for (size_t k : s)
            if (t[k].kind == Token::Punct && t[k].text == ";")
                return oraError(911);
    if (release > 0 && release < kRowsRelease && insertsSeveralRows(t, s))
        return oraError(933);
    if (release > 0 && release < kIdentityRelease)
        if (OraError e = identityBeforeItsRelease(t, s); e.code)
            return e;
    if (release > 0 && release < kJsonRelease)
        if (OraError e = jsonBeforeItsRelease(t, s); e.code)
            return e;
    if (release >= kJsonRelease && notTaughtYet(t, s))
        return oraError(3001);
    return {};
}

} // namespace standin
