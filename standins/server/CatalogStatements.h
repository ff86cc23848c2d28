#pragma once

// What the stand-in's catalog statements share: reading a statement's tokens from left to right,
// running parameterised SQL on the SYS database, privileges, and refusing with an ORA error.

#include "standins/server/ObjectDictionary.h"
#include "standins/server/RewriterTokens.h"
#include "standins/wire/OraErrors.h"

#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace standin {

inline bool refuse(CatalogStatementResult *result, const OraError &error)
{
    result->code = error.code;
    result->text = error.text;
    return true;
}

// Runs a statement with text parameters; answers the rows' first columns (empty for none).
inline std::vector<std::string> query(sqlite3 *sys, const char *sql, const std::vector<std::string> &texts,
                                      bool *ok = nullptr)
{
    std::vector<std::string> values;
    sqlite3_stmt *st = nullptr;
    bool fine = sqlite3_prepare_v2(sys, sql, -1, &st, nullptr) == SQLITE_OK;
    for (size_t i = 0; fine && i < texts.size(); ++i)
        sqlite3_bind_text(st, static_cast<int>(i + 1), texts[i].c_str(), -1, SQLITE_TRANSIENT);
    int rc = SQLITE_DONE;
    while (fine && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char *text = sqlite3_column_text(st, 0);
        values.emplace_back(text ? reinterpret_cast<const char *>(text) : "");
    }
    fine = fine && rc == SQLITE_DONE;
    sqlite3_finalize(st);
    if (ok)
        *ok = fine;
    return values;
}

inline bool exists(sqlite3 *sys, const char *sql, const std::vector<std::string> &texts)
{
    return !query(sys, sql, texts).empty();
}

inline bool hasPrivilege(sqlite3 *sys, const std::string &user, const char *privilege)
{
    return exists(sys, "SELECT 1 FROM USER_PRIVILEGES WHERE USERNAME = ? AND PRIVILEGE = ?",
                  {user, privilege});
}

// The statement's solid tokens, read from left to right.
struct Cursor
{
    std::vector<Token> tokens;
    std::vector<size_t> s;
    size_t k = 0;
    bool atEnd() const { return k >= s.size() || (k + 1 == s.size() && tokens[s[k]].text == ";"); }
    const Token &at() const { return tokens[s[k]]; }
    // A word, or a punctuation mark such as ",".
    bool take(const char *w)
    {
        if (atEnd() || !(isWord(at(), w) || (at().kind == Token::Punct && at().text == w)))
            return false;
        ++k;
        return true;
    }
    // [owner.]name
    bool name(std::string *owner, std::string *name)
    {
        if (atEnd() || (at().kind != Token::Word && at().kind != Token::Quoted))
            return false;
        std::string first = identifierName(at());
        ++k;
        if (!atEnd() && at().text == "." && k + 1 < s.size()) {
            ++k;
            *owner = first;
            *name = identifierName(at());
            ++k;
            return true;
        }
        *name = first;
        return true;
    }
    // The ON of a grant's object, not the first word of the privilege ON COMMIT REFRESH.
    bool atObjectOn() const
    {
        return !atEnd() && isWord(at(), "ON") && !(k + 1 < s.size() && isWord(tokens[s[k + 1]], "COMMIT"));
    }
    // An integer, with its sign.
    bool number(std::string *text)
    {
        std::string sign;
        if (!atEnd() && (at().text == "-" || at().text == "+")) {
            sign = at().text == "-" ? "-" : "";
            ++k;
        }
        if (atEnd() || at().kind != Token::Number ||
            at().text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        std::string digits = at().text;
        digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size() - 1));
        *text = digits == "0" ? digits : sign + digits;
        ++k;
        return true;
    }
};

inline Cursor cursorOf(const std::string &sql)
{
    Cursor c;
    c.tokens = tokenize(sql);
    c.s = solid(c.tokens);
    return c;
}

} // namespace standin
