#include "standins/server/Rewriter.h"

#include "standins/server/DatetimeCasts.h"
#include "standins/server/Divisions.h"
#include "standins/server/EmptyStrings.h"
#include "standins/server/GroupingSets.h"
#include "standins/server/IdentityOptions.h"
#include "standins/server/JsonTableRewrite.h"
#include "standins/server/NumberOperands.h"
#include "standins/server/OuterJoins.h"
#include "standins/server/PseudoColumns.h"
#include "standins/server/QuantifiedComparisons.h"
#include "standins/server/RawFunctions.h"
#include "standins/server/RewriterTokens.h"

#include "Common/OracleAltQuote.h"

#include "standins/server/TableDefinition.h"
#include "standins/wire/OraErrors.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace standin {

namespace {

std::string upper(std::string s)
{
    for (char &c : s)
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    return s;
}

bool isWordChar(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}

} // namespace

std::vector<Token> tokenize(const std::string &s)
{
    std::vector<Token> out;
    // About one token in four characters (a word and its blank): the vector seldom grows.
    out.reserve(s.size() / 4 + 8);
    size_t i = 0, n = s.size();
    while (i < n) {
        char c = s[i];
        size_t start = i;
        if (isspace(static_cast<unsigned char>(c))) {
            while (i < n && isspace(static_cast<unsigned char>(s[i])))
                ++i;
            out.push_back({Token::Space, " "});
            // Blanks other than one space as written, so that a view's query keeps its lines.
            if (i - start != 1 || c != ' ')
                out.back().written = s.substr(start, i - start);
        } else if (c == '-' && i + 1 < n && s[i + 1] == '-') {
            while (i < n && s[i] != '\n')
                ++i;
            out.push_back({Token::Space, " "});
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
            out.push_back({Token::Space, " "});
        } else if (const size_t opener = oraclequote::openerLength(s.data() + i, s.data() + n); opener) {
            // q'[it's]' reads as 'it''s': the rest of the server knows one kind of literal. One that does
            // not close runs to the end, as an open plain string does.
            const char *close = oraclequote::stringEnd(s.data() + i + opener, s.data() + n);
            const size_t end = close ? size_t(close - s.data()) : n;
            const size_t first = i + opener + 1, last = close ? end - 2 : n;
            out.push_back({Token::String, stringLiteral(s.substr(first, last > first ? last - first : 0))});
            i = end;
        } else if (c == '\'' || c == '"') {
            ++i;
            while (i < n) {
                if (s[i] == c) {
                    if (i + 1 < n && s[i + 1] == c) {
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                ++i;
            }
            out.push_back({c == '\'' ? Token::String : Token::Quoted, s.substr(start, i - start)});
        } else if (c == ':' && i + 1 < n && isWordChar(s[i + 1])) {
            ++i;
            while (i < n && isWordChar(s[i]))
                ++i;
            out.push_back({Token::Bind, s.substr(start, i - start)});
        } else if (isdigit(static_cast<unsigned char>(c))) {
            while (i < n && (isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.'))
                ++i;
            out.push_back({Token::Number, s.substr(start, i - start)});
        } else if (isWordChar(c)) {
            while (i < n && isWordChar(s[i]))
                ++i;
            out.push_back({Token::Word, s.substr(start, i - start)});
        } else {
            ++i;
            if ((c == '<' || c == '>' || c == '!' || c == '|' || c == ':') && i < n &&
                (s[i] == '=' || s[i] == '>' || s[i] == '|'))
                ++i;
            out.push_back({Token::Punct, s.substr(start, i - start)});
        }
    }
    return out;
}

// Indices of the tokens that are not blanks.
std::vector<size_t> solid(const std::vector<Token> &t)
{
    std::vector<size_t> v;
    for (size_t i = 0; i < t.size(); ++i)
        if (t[i].kind != Token::Space)
            v.push_back(i);
    return v;
}

std::vector<std::vector<Token>> listItems(const std::vector<Token> &t, size_t from)
{
    std::vector<std::vector<Token>> items(1);
    int depth = 0;
    for (size_t i = from; i < t.size(); ++i) {
        if (t[i].kind == Token::Space)
            continue;
        if (t[i].text == "(" && depth++ == 0)
            continue;
        if (t[i].text == ")" && --depth == 0)
            break;
        if (depth == 0)
            continue;
        if (t[i].text == "," && depth == 1)
            items.emplace_back();
        else
            items.back().push_back(t[i]);
    }
    return items;
}

namespace {

std::string join(const std::vector<Token> &t)
{
    std::string s;
    for (const Token &k : t)
        s += k.text;
    while (!s.empty() && (s.back() == ' ' || s.back() == ';'))
        s.pop_back();
    while (!s.empty() && s.front() == ' ')
        s.erase(0, 1);
    return s;
}

std::string identName(const Token &t)
{
    return identifierName(t);
}

// A name made without quotes is the server's in capitals (regions is REGIONS), as the dictionary and
// every later statement name it: SQLite would keep the letters as written.
void foldUnquotedName(Token &name)
{
    if (name.kind == Token::Word && upper(name.text) != name.text)
        name = {Token::Quoted, quotedIdentifier(upper(name.text))};
}

Rewritten error(const OraError &e)
{
    Rewritten r;
    r.kind = Rewritten::Error;
    r.errorCode = e.code;
    r.errorText = e.text;
    return r;
}

Rewritten invalidStatement()
{
    return error(oraError(900));
}

// Removes "ROWNUM <op> n" from the outermost WHERE clause and answers the row limit (-1 when none).
long takeRownumLimit(std::vector<Token> &t)
{
    std::vector<size_t> s = solid(t);
    int depth = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        const Token &tok = t[s[k]];
        if (tok.text == "(")
            ++depth;
        else if (tok.text == ")")
            --depth;
        if (depth != 0 || !isWord(tok, "ROWNUM") || k + 2 >= s.size() || k == 0)
            continue;
        const std::string op = t[s[k + 1]].text;
        const Token &num = t[s[k + 2]];
        if (num.kind != Token::Number || (op != "=" && op != "<=" && op != "<"))
            continue;
        long n = strtol(num.text.c_str(), nullptr, 10);
        long limit = op == "<" ? n - 1 : (op == "=" ? (n == 1 ? 1 : 0) : n);
        if (limit < 0)
            limit = 0;
        const Token &before = t[s[k - 1]];
        size_t from = s[k], to = s[k + 2];
        bool hasAndAfter = k + 3 < s.size() && isWord(t[s[k + 3]], "AND");
        if (isWord(before, "AND")) {
            from = s[k - 1];
        } else if (isWord(before, "WHERE")) {
            if (hasAndAfter)
                to = s[k + 3];
            else
                from = s[k - 1];
        } else {
            continue;
        }
        if (to + 1 < t.size() && t[to + 1].kind == Token::Space && from > 0 &&
            t[from - 1].kind == Token::Space)
            ++to;
        t.erase(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(to) + 1);
        return limit;
    }
    return -1;
}

// CURSOR(query) in a select list becomes korvane_cursor('query'), a value that names its query.
void foldCursorExpressions(std::vector<Token> &t)
{
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind != Token::Word || upper(t[i].text) != "CURSOR")
            continue;
        size_t open = i + 1;
        while (open < t.size() && t[open].kind == Token::Space)
            ++open;
        if (open >= t.size() || t[open].text != "(")
            continue;
        size_t close = open;
        for (int depth = 0; close < t.size(); ++close) {
            if (t[close].kind == Token::Punct && t[close].text == "(")
                ++depth;
            else if (t[close].kind == Token::Punct && t[close].text == ")" && --depth == 0)
                break;
        }
        if (close >= t.size())
            return;
        std::string inner;
        for (size_t k = open + 1; k < close; ++k)
            inner += t[k].text;
        std::string literal = "'";
        for (char c : inner)
            literal += c == '\'' ? std::string("''") : std::string(1, c);
        literal += "'";
        t[i] = {Token::Word, "korvane_cursor(" + literal + ")"};
        t.erase(t.begin() + static_cast<long>(i) + 1, t.begin() + static_cast<long>(close) + 1);
    }
}

// Rewrites the tokens of one SQL statement in place: binds, pseudo-columns, type sizes, schemas.
// Oracle sorts NULLs as the greatest value: last ascending, first descending. Each ORDER BY item
// without its own NULLS FIRST/LAST gets the Oracle order spelled out.
void orderNullsAsOracle(std::vector<Token> &t)
{
    std::vector<Token> out;
    for (size_t i = 0; i < t.size(); ++i) {
        out.push_back(t[i]);
        if (!isWord(t[i], "BY") || out.size() < 2)
            continue;
        size_t before = out.size() - 2;
        while (before > 0 && out[before].kind == Token::Space)
            --before;
        if (!isWord(out[before], "ORDER"))
            continue;
        int depth = 0;
        bool hasNulls = false, descending = false, any = false;
        const auto closeItem = [&]() {
            if (any && !hasNulls) {
                while (!out.empty() && out.back().kind == Token::Space)
                    out.pop_back();
                out.push_back({Token::Space, " "});
                out.push_back({Token::Word, descending ? "NULLS FIRST" : "NULLS LAST"});
            }
            hasNulls = descending = any = false;
        };
        for (++i; i < t.size(); ++i) {
            const Token &k = t[i];
            if (k.text == "(")
                ++depth;
            if ((k.text == ")" && depth == 0) ||
                (depth == 0 && (isWord(k, "LIMIT") || isWord(k, "FOR") || isWord(k, "OFFSET") ||
                                isWord(k, "FETCH") || k.text == ";"))) {
                closeItem();
                out.push_back({Token::Space, " "});
                break;
            }
            if (k.text == ")")
                --depth;
            if (depth == 0 && k.text == ",") {
                closeItem();
                out.push_back(k);
                continue;
            }
            if (depth == 0 && isWord(k, "NULLS"))
                hasNulls = true;
            if (depth == 0 && k.kind != Token::Space)
                descending = isWord(k, "DESC");
            any = any || k.kind != Token::Space;
            out.push_back(k);
        }
        if (i >= t.size())
            closeItem();
        else
            out.push_back(t[i]);
    }
    t = out;
}

// The datetime types whose words go around their precisions, which SQLite takes only at the end of a
// type name: TIMESTAMP (p) WITH [LOCAL] TIME ZONE is kept as TIMESTAMP WITH [LOCAL] TIME ZONE(p),
// INTERVAL DAY [(p)] TO SECOND [(s)] as INTERVAL DAY_TO_SECOND(p,s) and INTERVAL YEAR [(p)] TO MONTH as
// INTERVAL YEAR_TO_MONTH(p); the dictionary gives the server's own names back.
void foldDatetimeTypes(std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    const auto word = [&](size_t k, const char *text) { return k < s.size() && isWord(t[s[k]], text); };
    // "(n)" at k: its number, and k moved past it; none leaves k.
    const auto precision = [&](size_t &k) {
        if (k + 2 >= s.size() || t[s[k]].text != "(" || t[s[k + 1]].kind != Token::Number ||
            t[s[k + 2]].text != ")")
            return std::string();
        const std::string number = t[s[k + 1]].text;
        for (size_t i = k; i < k + 3; ++i)
            t[s[i]].text.clear();
        k += 3;
        return number;
    };
    for (size_t k = 0; k < s.size(); ++k) {
        if (word(k, "TIMESTAMP") && k + 1 < s.size() && t[s[k + 1]].text == "(") {
            size_t at = k + 1;
            const std::vector<Token> kept = t;
            const std::string p = precision(at);
            size_t zone = at + (word(at + 1, "LOCAL") ? 3 : 2);
            if (p.empty() || !word(at, "WITH") || !word(zone - 1, "TIME") || !word(zone, "ZONE")) {
                t = kept;
                continue;
            }
            t[s[zone]].text += "(" + p + ")";
            k = zone;
        } else if (word(k, "INTERVAL") && (word(k + 1, "DAY") || word(k + 1, "YEAR"))) {
            const bool day = word(k + 1, "DAY");
            const std::vector<Token> kept = t;
            size_t at = k + 2;
            std::string p = precision(at);
            if (!word(at, "TO") || !word(at + 1, day ? "SECOND" : "MONTH")) {
                t = kept;
                continue;
            }
            t[s[at]].text.clear();
            t[s[at + 1]].text.clear();
            size_t end = at + 2;
            std::string fraction = day ? precision(end) : std::string();
            t[s[k + 1]].text = day ? "DAY_TO_SECOND(" + (p.empty() ? "2" : p) + "," +
                                         (fraction.empty() ? "6" : fraction) + ")"
                                   : "YEAR_TO_MONTH(" + (p.empty() ? "2" : p) + ")";
            k = end - 1;
        }
    }
}

void rewriteTokens(std::vector<Token> &t, const RewriteContext &ctx, std::vector<std::string> &attach)
{
    foldCursorExpressions(t);
    foldDatetimeTypes(t);
    std::vector<size_t> s = solid(t);
    for (size_t k = 0; k < s.size(); ++k) {
        Token &tok = t[s[k]];
        const Token *prev = k > 0 ? &t[s[k - 1]] : nullptr;
        const Token *next = k + 1 < s.size() ? &t[s[k + 1]] : nullptr;
        bool afterDot = prev && prev->text == ".";
        bool beforeDot = next && next->text == ".";
        if (tok.kind == Token::Bind) {
            tok.text = "?";
            continue;
        }
        if ((tok.kind == Token::Word || tok.kind == Token::Quoted) && beforeDot && !afterDot) {
            std::string name = identName(tok);
            if (name == ctx.currentSchema) {
                tok = {Token::Word, "main"};
            } else if (ctx.schemas.count(name)) {
                bool seen = false;
                for (const std::string &a : attach)
                    seen = seen || a == name;
                if (!seen)
                    attach.push_back(name);
                tok = {Token::Quoted, quotedIdentifier(name)};
            }
            continue;
        }
        if (tok.kind == Token::Word && tok.text.find('#') != std::string::npos) {
            // "TS#" is a plain name to the server, a quoted one here.
            tok = {Token::Quoted, "\"" + upper(tok.text) + "\""};
            continue;
        }
        if (tok.kind != Token::Word || afterDot || beforeDot)
            continue;
        std::string w = upper(tok.text);
        bool call = next && next->text == "(";
        if (w == "MINUS")
            tok.text = "EXCEPT"; // the same set operator, of the same precedence as UNION in both
        else if ((w == "DATE" || w == "TIMESTAMP") && next && next->kind == Token::String) {
            // The literals DATE 'YYYY-MM-DD' and TIMESTAMP 'YYYY-MM-DD HH24:MI:SS[.FF]', read as the
            // server reads them (a text of another form is refused with ORA-01861).
            tok.text = w == "DATE" ? "to_date(" : "to_timestamp(";
            t[s[k + 1]].text += w == "DATE" ? ", 'YYYY-MM-DD')" : ", 'YYYY-MM-DD HH24:MI:SS.FF')";
        } else if (!call && w == "USER")
            tok.text = "korvane_user()";
        else if (!call && (w == "SYSDATE" || w == "CURRENT_DATE"))
            tok.text = "korvane_sysdate()";
        else if (!call && (w == "SYSTIMESTAMP" || w == "CURRENT_TIMESTAMP"))
            tok.text = "korvane_systimestamp()";
        else if ((w == "CHAR" || w == "BYTE") && prev && prev->kind == Token::Number && next &&
                 next->text == ")") {
            // "VARCHAR2(40 CHAR)" keeps the character semantics as a second size number.
            tok.text = w == "CHAR" ? ",1" : "";
            t[s[k] - 1].text = t[s[k] - 1].kind == Token::Space ? "" : t[s[k] - 1].text;
        }
    }
}

std::string unquoteString(const std::string &lit);

// "SELECT TABLE_NAME FROM ALL_TABLES WHERE OWNER = 'X' ORDER BY TABLE_NAME", the table list of a
// schema: read from that schema's own catalog. False when the statement has another shape.
bool rewriteTableList(const std::vector<Token> &t, const RewriteContext &ctx, Rewritten &r)
{
    const std::vector<size_t> s = solid(t);
    const char *shape[] = {"SELECT", "TABLE_NAME", "FROM",  "ALL_TABLES", "WHERE",     "OWNER",
                           "=",      nullptr,      "ORDER", "BY",         "TABLE_NAME"};
    if (s.size() != std::size(shape))
        return false;
    for (size_t k = 0; k < s.size(); ++k)
        if (shape[k] ? upper(t[s[k]].text) != shape[k] : t[s[k]].kind != Token::String)
            return false;
    const std::string owner = unquoteString(t[s[7]].text);
    r.kind = Rewritten::Sql;
    r.query = true;
    std::string catalog;
    if (owner == ctx.currentSchema) {
        catalog = "main";
    } else if (ctx.schemas.count(owner) && owner != "SYS") {
        catalog = "\"" + owner + "\"";
        r.attach.push_back(owner);
    } else {
        // An owner that does not exist has no tables.
        r.sql = "SELECT NULL AS TABLE_NAME WHERE 0";
        return true;
    }
    // Another schema's tables as ALL_TABLES shows them: those the session may read.
    r.sql = "SELECT name AS TABLE_NAME FROM " + catalog +
            ".sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' AND name NOT LIKE 'BIN$%' AND "
            "korvane_sees_table(" +
            stringLiteral(owner) + ", name) ORDER BY name";
    return true;
}

// "INSERT ... RETURNING ROWID INTO :b": the clause goes, SQLite's RETURNING hands the new row's ROWID
// back, and the server writes it into the bind at the clause's position. Only ROWID can be returned.
// False with *err set when the clause is malformed; true otherwise (with or without a clause).
bool takeReturningRowid(std::vector<Token> &t, uint32_t *bindPosition, OraError *err)
{
    std::vector<size_t> s = solid(t);
    int depth = 0;
    uint32_t binds = 0;
    for (size_t k = 0; k < s.size(); ++k) {
        const Token &tok = t[s[k]];
        if (tok.text == "(")
            ++depth;
        else if (tok.text == ")")
            --depth;
        else if (tok.kind == Token::Bind)
            ++binds;
        if (depth != 0 || !isWord(tok, "RETURNING"))
            continue;
        size_t end = s.size();
        if (end > k && t[s[end - 1]].text == ";")
            --end;
        if (k + 1 >= end || !isWord(t[s[k + 1]], "ROWID")) {
            *err = oraError(3001);
            return false;
        }
        if (k + 2 >= end || !isWord(t[s[k + 2]], "INTO")) {
            *err = oraError(925);
            return false;
        }
        if (k + 4 != end || t[s[k + 3]].kind != Token::Bind) {
            *err = oraError(k + 3 < end ? 3001 : 1008);
            return false;
        }
        t.erase(t.begin() + static_cast<long>(s[k]), t.end());
        t.push_back({Token::Word, " RETURNING korvane_rowid(rowid)"});
        *bindPosition = binds + 1;
        return true;
    }
    return true;
}

// "UPDATE s.t SET s.t.c = ..." names its columns qualified as Oracle allows; SQLite takes the bare name.
void unqualifySetColumns(std::vector<Token> &t)
{
    std::vector<size_t> s = solid(t);
    size_t k = 0;
    while (k < s.size() && !isWord(t[s[k]], "SET"))
        ++k;
    int depth = 0;
    for (++k; k < s.size(); ++k) {
        const Token &tok = t[s[k]];
        if (tok.text == "(")
            ++depth;
        else if (tok.text == ")")
            --depth;
        if (depth == 0 && isWord(tok, "WHERE"))
            break;
        const bool starts = depth == 0 && (isWord(t[s[k - 1]], "SET") || t[s[k - 1]].text == ",");
        if (!starts || tok.kind == Token::Bind)
            continue;
        size_t last = k;
        while (last + 2 < s.size() && t[s[last + 1]].text == "." &&
               (t[s[last + 2]].kind == Token::Word || t[s[last + 2]].kind == Token::Quoted))
            last += 2;
        if (last == k || last + 1 >= s.size() || t[s[last + 1]].text != "=")
            continue;
        for (size_t j = k; j < last; ++j)
            t[s[j]] = {Token::Space, ""};
        k = last;
    }
}

// "UPDATE [s.]t ALIAS SET": SQLite wants AS before the alias.
void aliasUpdateTarget(std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    size_t k = 2;
    if (k + 1 < s.size() && t[s[k]].text == ".")
        k += 2;
    if (k + 1 < s.size() && (t[s[k]].kind == Token::Word || t[s[k]].kind == Token::Quoted) &&
        !isWord(t[s[k]], "SET") && !isWord(t[s[k]], "AS"))
        t[s[k]].text = "AS " + t[s[k]].text;
}

} // namespace

std::string identityPlaceholder(size_t index)
{
    return "'korvane identity " + std::to_string(index) + "'";
}

namespace {

// GENERATED [ALWAYS | BY DEFAULT [ON NULL]] AS IDENTITY [(options)] at solid s[k] of a column item
// ending before s[last]: the column's values come from a sequence of its own, which SQLite takes as the
// column's default (ON CONFLICT REPLACE gives an explicit NULL the default too). The clause's tokens
// become that default; code 0, or the error of a clause the server refuses.
OraError takeIdentityClause(std::vector<Token> &t, const std::vector<size_t> &s, size_t first, size_t k,
                            size_t last, Rewritten &r)
{
    IdentityColumn identity;
    identity.always = true; // the clause's own default
    size_t at = k + 1;
    const auto word = [&](const char *w) { return at < last && isWord(t[s[at]], w) && (++at, true); };
    if (word("ALWAYS")) {
        identity.always = true;
    } else if (word("BY")) {
        identity.always = false;
        if (!word("DEFAULT"))
            return oraError(2000, {"DEFAULT"});
        if (word("ON")) {
            if (!word("NULL"))
                return oraError(2000, {"NULL"});
            identity.onNull = true;
        }
    }
    if (!word("AS"))
        return oraError(2000, {"AS"});
    if (!word("IDENTITY"))
        return {}; // a virtual column
    static const char *const numeric[] = {"NUMBER", "INTEGER", "INT", "SMALLINT", "DECIMAL", "NUMERIC"};
    const std::string type = first + 1 < k ? upper(t[s[first + 1]].text) : std::string();
    if (std::find(std::begin(numeric), std::end(numeric), type) == std::end(numeric))
        return oraError(30675);
    if (!r.identities.empty())
        return oraError(30669);
    size_t end = at;
    if (at < last && t[s[at]].text == "(") {
        end = closingParenthesis(t, s, at);
        if (end >= last)
            return oraError(907);
        IdentityOptions options;
        if (const OraError e = readIdentityOptions(t, s, at, end, false, &options); e.code)
            return e;
        identity.increment = options.increment.value_or(identity.increment);
        identity.minValue = options.minValue.value_or(identity.minValue);
        identity.maxValue = options.maxValue.value_or(identity.maxValue);
        identity.cache = options.cache.value_or(identity.cache);
        identity.cycle = options.cycle.value_or(false);
        identity.order = options.order.value_or(false);
        const bool startGiven = options.start.has_value(), minGiven = options.minValue.has_value(),
                   maxGiven = options.maxValue.has_value();
        identity.start = options.start.value_or(identity.start);
        // A descending sequence counts down from -1.
        if (identity.increment.rfind('-', 0) == 0) {
            if (!maxGiven)
                identity.maxValue = "-1";
            if (!minGiven)
                identity.minValue = "-999999999999999999999999999";
        }
        if (!startGiven)
            identity.start = identity.increment.rfind('-', 0) == 0 ? identity.maxValue : identity.minValue;
        ++end;
    }
    identity.column = identName(t[s[first]]);
    for (size_t j = s[k]; j < s[end]; ++j)
        t[j] = {Token::Space, ""};
    t[s[k]] = {Token::Word, "DEFAULT (korvane_identity(" + identityPlaceholder(r.identities.size()) +
                                ")) NOT NULL" + (identity.onNull ? " ON CONFLICT REPLACE " : " ")};
    r.identities.push_back(identity);
    return {};
}

// The solid index past the DEFAULT expression after the DEFAULT at solid k of a list item ending
// before solid itemLast: the expression ends at the column's next clause.
size_t defaultEnd(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k, size_t itemLast)
{
    size_t last = k + 1;
    for (int inner = 0; last < itemLast; ++last) {
        const Token &e = t[s[last]];
        inner += e.text == "(" ? 1 : e.text == ")" ? -1 : 0;
        // A key moved out of the column leaves blanks where it stood.
        if (inner == 0 && last > k + 1 && e.kind == Token::Space)
            break;
        if (inner == 0 && last > k + 1 &&
            (isWord(e, "CONSTRAINT") || isWord(e, "NOT") || isWord(e, "NULL") || isWord(e, "PRIMARY") ||
             isWord(e, "UNIQUE") || isWord(e, "CHECK") || isWord(e, "REFERENCES") || isWord(e, "ENABLE") ||
             isWord(e, "DISABLE")))
            break;
    }
    return last;
}

// A column's DEFAULT expression (its tokens as written) computed as a change's value is: its dates,
// its number operands and divisions; korvane_written_default(computed, 'as written') when that changes
// it.
OraError computeDefault(std::vector<Token> &expression)
{
    std::string written, before;
    for (const Token &k : expression) {
        written += k.written.empty() ? k.text : k.written;
        before += k.text;
    }
    // Typed as a select list's item is: the expression names no column.
    std::vector<Token> computed = {{Token::Word, "SELECT"}, {Token::Space, " "}};
    computed.insert(computed.end(), expression.begin(), expression.end());
    if (const OraError e = rewriteIntervalLiterals(computed); e.code)
        return e;
    if (const OraError e = rewriteDateArithmetic(computed, [](const std::string &, const std::string &,
                                                              const std::string &) { return std::string(); });
        e.code)
        return e;
    rewriteDatetimeCasts(computed);
    rewriteNumberOperands(computed);
    rewriteDivisions(computed);
    computed.erase(computed.begin(), computed.begin() + 2);
    std::string text;
    for (const Token &k : computed)
        text += k.text;
    if (text == before)
        return {};
    expression = {{Token::Word, kWrittenDefaultFunction}, {Token::Punct, "("}};
    expression.insert(expression.end(), computed.begin(), computed.end());
    expression.insert(expression.end(), {{Token::Punct, ","},
                                         {Token::Space, " "},
                                         {Token::String, stringLiteral(written)},
                                         {Token::Punct, ")"}});
    return {};
}

// Each column's DEFAULT in the list opened at solid `open` computed as the server computes it
// (computeDefault), the last first so the places before it stay.
OraError computeDefaults(std::vector<Token> &t, const std::vector<size_t> &s, size_t open)
{
    const size_t close = closingParenthesis(t, s, open);
    std::vector<std::pair<size_t, size_t>> defaults; // solid [first, last) of each expression
    int depth = 0;
    for (size_t k = open + 1; k < close; ++k) {
        const Token &tok = t[s[k]];
        depth += tok.text == "(" ? 1 : tok.text == ")" ? -1 : 0;
        // BY DEFAULT is an identity clause's; DEFAULT ON NULL is not taken here.
        if (depth != 0 || !isWord(tok, "DEFAULT") || isWord(t[s[k - 1]], "BY") || isWord(t[s[k + 1]], "ON"))
            continue;
        size_t itemLast = k + 1;
        for (int inner = 0; itemLast < close && (inner != 0 || t[s[itemLast]].text != ","); ++itemLast)
            inner += t[s[itemLast]].text == "(" ? 1 : t[s[itemLast]].text == ")" ? -1 : 0;
        if (const size_t last = defaultEnd(t, s, k, itemLast); last > k + 1)
            defaults.emplace_back(k + 1, last);
    }
    for (auto at = defaults.rbegin(); at != defaults.rend(); ++at) {
        const auto from = t.begin() + static_cast<long>(s[at->first]);
        const auto to = t.begin() + static_cast<long>(s[at->second - 1]) + 1;
        std::vector<Token> expression(from, to);
        if (const OraError e = computeDefault(expression); e.code)
            return e;
        t.erase(from, to);
        t.insert(t.begin() + static_cast<long>(s[at->first]), expression.begin(), expression.end());
    }
    return {};
}

// CREATE TABLE [schema.]name (list) clauses: SQLite takes the list without ENABLE [NO]VALIDATE after a
// constraint and without the own schema before a referenced table; the clauses after the list are
// kept as ALL_TABLES values. A constraint of the list made DISABLE is kept unenforced
// (disabledConstraintItem), an enabled key to another schema's table as a table constraint that the
// session enforces (crossKeyItem). DISABLE inside a column's definition is more than the stand-in keeps
// (ORA-03001).
OraError takeTableClauses(std::vector<Token> &t, const RewriteContext &ctx, Rewritten &r)
{
    std::vector<size_t> s = solid(t);
    size_t open = 3;
    if (s.size() > 5 && t[s[3]].text == ".") {
        r.tableSchema = identName(t[s[2]]);
        open = 5;
    }
    if (s.size() <= open || t[s[open]].text != "(")
        return {}; // CREATE TABLE ... AS SELECT
    r.tableName = identName(t[s[open - 1]]);
    foldUnquotedName(t[s[open - 1]]);
    if (r.tableSchema == ctx.currentSchema)
        r.tableSchema.clear();
    if (closingParenthesis(t, s, open) >= s.size())
        return oraError(907);
    if (const OraError e = computeDefaults(t, s, open); e.code)
        return e;
    s = solid(t);
    const size_t close = closingParenthesis(t, s, open);
    r.createsTable = true;
    if (const OraError e = readTableClauses(t, s, close + 1, s.size(), false, &r.tableSettings); e.code)
        return e;
    // The list's items as solid index ranges [first, last), each with its DISABLE words.
    struct ListItem
    {
        size_t first, last;
        std::vector<size_t> disable;
    };
    std::vector<ListItem> items{{open + 1, open + 1, {}}};
    int depth = 0;
    for (size_t k = open + 1; k < close; ++k) {
        const Token &tok = t[s[k]];
        if (tok.text == "(")
            ++depth;
        else if (tok.text == ")")
            --depth;
        if (depth == 0 && tok.text == ",") {
            items.back().last = k;
            items.push_back({k + 1, k + 1, {}});
        } else if (depth == 0 && isWord(tok, "DISABLE")) {
            items.back().disable.push_back(k);
        }
    }
    items.back().last = close;
    for (const ListItem &item : items)
        if (item.first < item.last)
            if (const OraError e =
                    columnSizeError(std::vector<Token>(t.begin() + static_cast<long>(s[item.first]),
                                                       t.begin() + static_cast<long>(s[item.last - 1]) + 1));
                e.code)
                return e;
    // An index-organized table needs its key and names a column of its own after INCLUDING; an
    // external table has no constraint but NOT NULL.
    if (const auto organization = r.tableSettings.find("ORGANIZATION");
        organization != r.tableSettings.end()) {
        bool key = false, constraint = false;
        std::vector<std::string> columns;
        for (const ListItem &item : items) {
            const Token &head = t[s[item.first]];
            if (item.first < item.last && !isWord(head, "CONSTRAINT") && !isWord(head, "PRIMARY") &&
                !isWord(head, "UNIQUE") && !isWord(head, "CHECK") && !isWord(head, "FOREIGN"))
                columns.push_back(identName(head));
            for (size_t k = item.first; k < item.last; ++k) {
                const Token &tok = t[s[k]];
                key = key || (isWord(tok, "PRIMARY") && k + 1 < item.last && isWord(t[s[k + 1]], "KEY"));
                constraint = constraint || isWord(tok, "PRIMARY") || isWord(tok, "UNIQUE") ||
                             isWord(tok, "CHECK") || isWord(tok, "REFERENCES");
            }
        }
        if (organization->second == "INDEX" && !key)
            return oraError(25175);
        if (organization->second == "EXTERNAL" && constraint)
            return oraError(30657);
        const auto including = r.tableSettings.find("IOT.INCLUDE_COLUMN_NAME");
        if (including != r.tableSettings.end() &&
            std::find(columns.begin(), columns.end(), including->second) == columns.end())
            return oraError(904, {"\"" + including->second + "\""});
    }
    std::vector<size_t> removed;
    // The solid tokens [from, to) as written, one blank where blanks stood.
    const auto written = [&](size_t from, size_t to, const std::vector<size_t> &skipped) {
        std::string text;
        for (size_t k = from; k < to; ++k) {
            if (std::find(skipped.begin(), skipped.end(), k) != skipped.end())
                continue;
            text += t[s[k]].text;
            if (k + 1 < to && s[k + 1] > s[k] + 1)
                text += ' ';
        }
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        return text;
    };
    const std::string ownSchema = r.tableSchema.empty() ? ctx.currentSchema : r.tableSchema;
    // Keys to another schema that a column's definition holds, as table constraints after its item.
    std::vector<std::pair<size_t, std::string>> movedKeys;
    for (const ListItem &item : items) {
        if (item.first >= item.last)
            continue;
        const Token &head = t[s[item.first]];
        const bool constraint = isWord(head, "CONSTRAINT") || isWord(head, "PRIMARY") ||
                                isWord(head, "UNIQUE") || isWord(head, "CHECK") || isWord(head, "FOREIGN");
        const std::string name =
            isWord(head, "CONSTRAINT") && item.first + 1 < item.last ? t[s[item.first + 1]].text : "";
        // REFERENCES schema.table of another schema at solid k.
        const auto crossAt = [&](size_t k) {
            return isWord(t[s[k]], "REFERENCES") && k + 3 <= item.last && t[s[k + 2]].text == "." &&
                   identName(t[s[k + 1]]) != ownSchema;
        };
        if (!item.disable.empty()) {
            if (!constraint)
                return oraError(3001);
            const std::string text = written(item.first, item.last, item.disable);
            // Made off, it still needs the privilege and a key to refer to.
            for (size_t k = item.first; k < item.last; ++k)
                if (crossAt(k)) {
                    r.crossSchemaKeys.push_back(text);
                    break;
                }
            for (size_t i = s[item.first]; i <= s[item.last - 1]; ++i)
                t[i] = {Token::Space, ""};
            t[s[item.first]] = {Token::Word, disabledConstraintItem(name, text)};
            continue;
        }
        if (constraint) {
            bool cross = false;
            for (size_t k = item.first; k < item.last && !cross; ++k)
                cross = crossAt(k);
            if (cross) {
                std::vector<size_t> states;
                for (size_t k = item.first; k < item.last; ++k)
                    if (isWord(t[s[k]], "ENABLE") || isWord(t[s[k]], "VALIDATE"))
                        states.push_back(k);
                const std::string text = written(item.first, item.last, states);
                r.crossSchemaKeys.push_back(text);
                for (size_t i = s[item.first]; i <= s[item.last - 1]; ++i)
                    t[i] = {Token::Space, ""};
                t[s[item.first]] = {Token::Word, crossKeyItem(name, text)};
                continue;
            }
        }
        depth = 0;
        for (size_t k = item.first; k < item.last; ++k) {
            const Token &tok = t[s[k]];
            if (tok.text == "(")
                ++depth;
            else if (tok.text == ")")
                --depth;
            if (depth == 0 && !constraint && isWord(tok, "GENERATED"))
                if (const OraError e = takeIdentityClause(t, s, item.first, k, item.last, r); e.code)
                    return e;
            // ENABLE [NO]VALIDATE states what the server checks; SQLite keeps the constraint as it is.
            if (depth == 0 && (isWord(tok, "ENABLE") || isWord(tok, "VALIDATE") || isWord(tok, "NOVALIDATE")))
                removed.push_back(s[k]);
            // A key to another schema's table leaves the column's definition for a table constraint
            // of its own: [CONSTRAINT name] REFERENCES schema.table [(columns)] [ON DELETE ...].
            if (depth == 0 && !constraint && crossAt(k)) {
                const bool named = k >= item.first + 3 && isWord(t[s[k - 2]], "CONSTRAINT");
                const size_t from = named ? k - 2 : k;
                size_t to = k + 4;
                if (to < item.last && t[s[to]].text == "(")
                    to = closingParenthesis(t, s, to) + 1;
                if (to + 2 < item.last && isWord(t[s[to]], "ON") && isWord(t[s[to + 1]], "DELETE")) {
                    if (to + 2 < item.last && isWord(t[s[to + 2]], "CASCADE"))
                        to += 3;
                    else if (to + 3 < item.last && isWord(t[s[to + 2]], "SET") &&
                             isWord(t[s[to + 3]], "NULL"))
                        to += 4;
                }
                if (to > item.last)
                    return oraError(907);
                const std::string keyName = named ? t[s[k - 1]].text : "";
                const std::string text = (named ? "CONSTRAINT " + keyName + " " : std::string()) +
                                         "FOREIGN KEY (" + head.text + ") " + written(k, to, {});
                r.crossSchemaKeys.push_back(text);
                movedKeys.emplace_back(s[item.last - 1] + 1, ", " + crossKeyItem(keyName, text));
                for (size_t i = s[from]; i < s[to - 1] + 1; ++i)
                    t[i] = {Token::Space, ""};
                k = to - 1;
                continue;
            }
            // A key names a table of the table's own schema, which SQLite finds beside it.
            if (isWord(tok, "REFERENCES") && k + 3 <= item.last && t[s[k + 2]].text == ".") {
                removed.push_back(s[k + 1]);
                removed.push_back(s[k + 2]);
            }
        }
    }
    // SQLite takes a column's default of more than a literal in parentheses only (SYSDATE, USER, an
    // expression); the default ends at the column's next clause.
    std::vector<size_t> closings;
    for (const ListItem &item : items) {
        depth = 0;
        for (size_t k = item.first; k + 1 < item.last; ++k) {
            const Token &tok = t[s[k]];
            depth += tok.text == "(" ? 1 : tok.text == ")" ? -1 : 0;
            if (depth != 0 || !isWord(tok, "DEFAULT"))
                continue;
            const size_t last = defaultEnd(t, s, k, item.last);
            const Token &only = t[s[k + 1]];
            const bool literal = last == k + 2 && (only.kind == Token::Number || only.kind == Token::String ||
                                                   isWord(only, "NULL"));
            if (literal || only.text == "(")
                break;
            t[s[k]].text += " (";
            closings.push_back(s[last - 1] + 1);
            break;
        }
    }
    t.erase(t.begin() + static_cast<long>(s[close]) + 1, t.end());
    for (auto at = removed.rbegin(); at != removed.rend(); ++at)
        t[*at] = {Token::Space, ""};
    // A default's closing stands before a key moved out at the same place.
    std::vector<std::pair<size_t, std::string>> inserted = movedKeys;
    for (const size_t at : closings)
        inserted.emplace_back(at, ")");
    std::stable_sort(inserted.begin(), inserted.end(), [](const auto &a, const auto &b) {
        return a.first > b.first || (a.first == b.first && a.second != ")" && b.second == ")");
    });
    for (const auto &[at, text] : inserted)
        t.insert(t.begin() + static_cast<long>(at), Token{text == ")" ? Token::Punct : Token::Word, text});
    return {};
}

// CREATE [UNIQUE] INDEX [schema.]name ON table (list) clauses: SQLite takes the statement up to
// the list; the clauses after it are kept as ALL_INDEXES values.
OraError takeIndexClauses(std::vector<Token> &t, const RewriteContext &ctx, Rewritten &r)
{
    const std::vector<size_t> s = solid(t);
    size_t at = 1;
    while (at < s.size() && !isWord(t[s[at]], "INDEX"))
        ++at;
    if (at + 1 >= s.size())
        return {};
    if (at + 3 < s.size() && t[s[at + 2]].text == ".") {
        r.tableSchema = identName(t[s[at + 1]]);
        at += 2;
    }
    r.tableName = identName(t[s[at + 1]]);
    if (r.tableSchema == ctx.currentSchema)
        r.tableSchema.clear();
    size_t open = at + 2;
    while (open < s.size() && t[s[open]].text != "(")
        ++open;
    const size_t close = open < s.size() ? closingParenthesis(t, s, open) : s.size();
    if (close >= s.size())
        return {}; // SQLite answers the malformed statement
    r.createsIndex = true;
    if (const OraError e = readIndexClauses(t, s, close + 1, s.size(), &r.tableSettings); e.code)
        return e;
    t.erase(t.begin() + static_cast<long>(s[close]) + 1, t.end());
    return {};
}

// CREATE [OR REPLACE] [[NO] FORCE | NOFORCE] VIEW [schema.]name [(columns)] AS query [WITH READ ONLY |
// WITH CHECK OPTION [CONSTRAINT name]]: SQLite takes CREATE VIEW name AS query; the words around it
// are kept in r.
OraError takeViewClauses(std::vector<Token> &t, const RewriteContext &ctx, Rewritten &r)
{
    const std::vector<size_t> s = solid(t);
    const auto blank = [&t, &s](size_t from, size_t to) {
        for (size_t k = from; k < to; ++k)
            t[s[k]] = {Token::Space, ""};
    };
    size_t at = 1;
    if (isWord(t[s[at]], "OR")) {
        if (at + 1 >= s.size() || !isWord(t[s[at + 1]], "REPLACE"))
            return oraError(922);
        r.replacesView = true;
        blank(at, at + 2);
        at += 2;
    }
    if (at + 1 < s.size() && isWord(t[s[at]], "NO") && isWord(t[s[at + 1]], "FORCE")) {
        blank(at, at + 2);
        at += 2;
    } else if (at < s.size() && (isWord(t[s[at]], "FORCE") || isWord(t[s[at]], "NOFORCE"))) {
        r.forcesView = isWord(t[s[at]], "FORCE");
        blank(at, at + 1);
        ++at;
    }
    if (at + 1 >= s.size() || !isWord(t[s[at]], "VIEW"))
        return oraError(901);
    ++at;
    if (at + 2 < s.size() && t[s[at + 1]].text == ".") {
        r.tableSchema = identName(t[s[at]]);
        at += 2;
    }
    // SQLite keeps the name as written: an unquoted one is the server's name in capitals.
    foldUnquotedName(t[s[at]]);
    r.tableName = identName(t[s[at]]);
    // The view is named in capitals, as the statements that change it look it up.
    foldUnquotedName(t[s[at]]);
    if (r.tableSchema == ctx.currentSchema)
        r.tableSchema.clear();
    size_t as = at + 1;
    if (as < s.size() && t[s[as]].text == "(") {
        as = closingParenthesis(t, s, as);
        if (as >= s.size())
            return oraError(907);
        ++as;
    }
    if (as + 1 >= s.size() || !isWord(t[s[as]], "AS"))
        return oraError(905);
    // The restriction stands at the end, outside any parentheses.
    int depth = 0;
    size_t with = s.size();
    for (size_t k = as + 1; k < s.size(); ++k) {
        const std::string &text = t[s[k]].text;
        depth += text == "(" ? 1 : text == ")" ? -1 : 0;
        if (depth == 0 && isWord(t[s[k]], "WITH") && k > as + 1)
            with = k;
    }
    if (with < s.size()) {
        const size_t left = s.size() - with;
        const bool readOnly = left >= 3 && isWord(t[s[with + 1]], "READ") && isWord(t[s[with + 2]], "ONLY");
        if (readOnly || (left >= 3 && isWord(t[s[with + 1]], "CHECK") && isWord(t[s[with + 2]], "OPTION"))) {
            // Either restriction may name its constraint.
            r.viewRestriction = readOnly ? 'O' : 'V';
            if (left == 5 && isWord(t[s[with + 3]], "CONSTRAINT"))
                r.viewConstraint = identName(t[s[with + 4]]);
            else if (left != 3)
                return oraError(933);
        } else {
            with = s.size(); // a WITH of the query itself
        }
    }
    const size_t textEnd = with < s.size() ? s[with] : t.size();
    for (size_t k = s[as + 1]; k < textEnd; ++k)
        r.viewText += t[k].written.empty() ? t[k].text : t[k].written;
    r.viewText.erase(r.viewText.find_last_not_of(" \t\r\n") + 1);
    if (with < s.size())
        t.erase(t.begin() + static_cast<long>(s[with]), t.end());
    r.createsView = true;
    return {};
}

// "k=1 OR k=2 OR ..." of thousands of terms, as a synchronisation sends them, is deeper than SQLite's
// expression limit; the same disjunction grouped as a balanced tree is not. Runs of this many ORs at
// one depth of parentheses are grouped.
constexpr size_t kBalancedOrRun = 256;

void groupOrTerms(const std::vector<std::pair<size_t, size_t>> &terms, size_t lo, size_t hi,
                  std::vector<int> &opens, std::vector<int> &closes)
{
    if (hi - lo < 2)
        return;
    ++opens[terms[lo].first];
    ++closes[terms[hi - 1].second];
    const size_t mid = lo + (hi - lo) / 2;
    groupOrTerms(terms, lo, mid, opens, closes);
    groupOrTerms(terms, mid, hi, opens, closes);
}

void balanceLongOrChains(std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    struct Chain
    {
        size_t begin;
        std::vector<size_t> ors;
    };
    std::vector<int> opens(s.size(), 0), closes(s.size(), 0);
    std::vector<Chain> stack{{0, {}}};
    auto finish = [&](Chain &chain, size_t end) {
        if (chain.ors.size() >= kBalancedOrRun && end > chain.begin) {
            std::vector<std::pair<size_t, size_t>> terms;
            size_t from = chain.begin;
            for (size_t at : chain.ors) {
                if (at == from)
                    return; // an empty term: leave the text to the server's own error
                terms.emplace_back(from, at - 1);
                from = at + 1;
            }
            if (from >= end)
                return;
            terms.emplace_back(from, end - 1);
            groupOrTerms(terms, 0, terms.size(), opens, closes);
        }
        chain.ors.clear();
    };
    static const char *resets[] = {"WHERE", "ON",    "HAVING", "SELECT",    "FROM",  "SET",  "ORDER",
                                   "GROUP", "UNION", "EXCEPT", "INTERSECT", "MINUS", "WHEN", "THEN",
                                   "ELSE",  "CASE",  "END",    "BY",        "VALUES"};
    for (size_t k = 0; k < s.size(); ++k) {
        const Token &tok = t[s[k]];
        if (tok.text == "(") {
            stack.push_back({k + 1, {}});
        } else if (tok.text == ")") {
            finish(stack.back(), k);
            if (stack.size() > 1)
                stack.pop_back();
        } else if (tok.text == ",") {
            finish(stack.back(), k);
            stack.back().begin = k + 1;
        } else if (tok.kind == Token::Word && isWord(tok, "OR")) {
            stack.back().ors.push_back(k);
        } else if (tok.kind == Token::Word && std::any_of(std::begin(resets), std::end(resets),
                                                          [&](const char *w) { return isWord(tok, w); })) {
            finish(stack.back(), k);
            stack.back().begin = k + 1;
        }
    }
    finish(stack.front(), s.size());
    for (size_t k = 0; k < s.size(); ++k) {
        if (opens[k])
            t[s[k]].text = std::string(static_cast<size_t>(opens[k]), '(') + t[s[k]].text;
        if (closes[k])
            t[s[k]].text += std::string(static_cast<size_t>(closes[k]), ')');
    }
}

// expr IS [NOT] JSON [STRICT | LAX]: SQLite's MATCH operator calls the session's match(pattern, value),
// which reads the pattern as the test (session functions).
void rewriteJsonConditions(std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (!isWord(t[s[k]], "IS"))
            continue;
        const bool negated = isWord(t[s[k + 1]], "NOT");
        size_t json = negated ? k + 2 : k + 1;
        if (json >= s.size() || !isWord(t[s[json]], "JSON"))
            continue;
        size_t last = json;
        if (last + 1 < s.size() && (isWord(t[s[last + 1]], "STRICT") || isWord(t[s[last + 1]], "LAX")))
            ++last;
        for (size_t j = s[k]; j <= s[last]; ++j)
            t[j] = {Token::Space, ""};
        t[s[k]] = {Token::Word, negated ? "MATCH 'korvane:not json'" : "MATCH 'korvane:json'"};
        k = last;
    }
}

} // namespace

std::string withJsonConditions(const std::string &sql)
{
    std::vector<Token> t = tokenize(sql);
    rewriteJsonConditions(t);
    std::string out;
    for (const Token &token : t)
        out += token.text;
    return out;
}

namespace {

// LISTAGG(value [, separator]) WITHIN GROUP (ORDER BY key [ASC | DESC] [NULLS FIRST | LAST], ...):
// korvane_listagg(value, separator, order, key, ...), each key after its order: 0 ascending, 1
// descending, plus 2 when its NULLs come the other way round from the order's own (last ascending).
OraError rewriteOrderedAggregates(std::vector<Token> &t)
{
    for (size_t from = 0;;) {
        const std::vector<size_t> s = solid(t);
        size_t k = from;
        while (k + 1 < s.size() && !(isWord(t[s[k]], "LISTAGG") && t[s[k + 1]].text == "("))
            ++k;
        if (k + 1 >= s.size())
            return {};
        const size_t close = closingParenthesis(t, s, k + 1);
        if (close >= s.size())
            return oraError(907);
        if (close + 1 >= s.size() || !isWord(t[s[close + 1]], "WITHIN"))
            return oraError(2000, {"WITHIN"});
        if (close + 2 >= s.size() || !isWord(t[s[close + 2]], "GROUP"))
            return oraError(2000, {"GROUP"});
        const size_t open = close + 3;
        if (open + 2 >= s.size() || t[s[open]].text != "(" || !isWord(t[s[open + 1]], "ORDER") ||
            !isWord(t[s[open + 2]], "BY"))
            return oraError(906);
        const size_t end = closingParenthesis(t, s, open);
        if (end >= s.size())
            return oraError(907);
        int commas = 0;
        size_t overflow = close; // ON OVERFLOW ERROR | TRUNCATE ['indicator'] [WITH | WITHOUT COUNT]
        for (size_t j = k + 2, depth = 0; j < close; ++j) {
            depth += t[s[j]].text == "(" ? 1 : t[s[j]].text == ")" ? static_cast<size_t>(-1) : 0;
            commas += depth == 0 && t[s[j]].text == ",";
            if (depth == 0 && overflow == close && isWord(t[s[j]], "ON") && j + 1 < close &&
                isWord(t[s[j + 1]], "OVERFLOW"))
                overflow = j;
        }
        if (commas > 1)
            return oraError(909);
        std::string truncation;
        if (overflow < close) {
            size_t at = overflow + 2;
            if (at < close && isWord(t[s[at]], "ERROR")) {
                ++at;
            } else if (at < close && isWord(t[s[at]], "TRUNCATE")) {
                std::string indicator = "'...'";
                if (++at < close && t[s[at]].kind == Token::String)
                    indicator = t[s[at++]].text;
                bool withCount = true;
                if (at + 1 < close && (isWord(t[s[at]], "WITH") || isWord(t[s[at]], "WITHOUT")) &&
                    isWord(t[s[at + 1]], "COUNT")) {
                    withCount = isWord(t[s[at]], "WITH");
                    at += 2;
                }
                truncation = ", " + indicator + ", " + (withCount ? "1" : "0");
            }
            if (at != close)
                return oraError(907);
        }
        std::vector<Token> call{
            {Token::Word, truncation.empty() ? "korvane_listagg" : "korvane_listagg_truncated"}};
        call.insert(call.end(), t.begin() + static_cast<long>(s[k + 1]),
                    t.begin() + static_cast<long>(s[overflow < close ? overflow : close]));
        if (commas == 0)
            call.push_back({Token::Word, ", NULL"});
        if (!truncation.empty())
            call.push_back({Token::Word, truncation});
        // Each key with its order before it.
        size_t keyStart = open + 3;
        for (size_t j = open + 3, depth = 0; j <= end; ++j) {
            if (j < end)
                depth += t[s[j]].text == "(" ? 1 : t[s[j]].text == ")" ? static_cast<size_t>(-1) : 0;
            if (j < end && !(depth == 0 && t[s[j]].text == ","))
                continue;
            size_t last = j;
            int order = 0;
            bool nullsFirst = false, nullsGiven = false;
            if (last > keyStart + 1 && isWord(t[s[last - 2]], "NULLS")) {
                nullsGiven = true;
                nullsFirst = isWord(t[s[last - 1]], "FIRST");
                last -= 2;
            }
            if (last > keyStart && (isWord(t[s[last - 1]], "ASC") || isWord(t[s[last - 1]], "DESC"))) {
                order = isWord(t[s[last - 1]], "DESC");
                --last;
            }
            if (nullsGiven && nullsFirst != (order == 1))
                order += 2;
            if (last <= keyStart)
                return oraError(936);
            call.push_back({Token::Punct, ","});
            call.push_back({Token::Space, " "});
            call.push_back({Token::Number, std::to_string(order)});
            call.push_back({Token::Punct, ","});
            call.push_back({Token::Space, " "});
            call.insert(call.end(), t.begin() + static_cast<long>(s[keyStart]),
                        t.begin() + static_cast<long>(s[last - 1]) + 1);
            keyStart = j + 1;
        }
        call.push_back({Token::Punct, ")"});
        t.erase(t.begin() + static_cast<long>(s[k]), t.begin() + static_cast<long>(s[end]) + 1);
        t.insert(t.begin() + static_cast<long>(s[k]), call.begin(), call.end());
        from = k + 1;
    }
}

Rewritten rewriteSql(std::vector<Token> t, const RewriteContext &ctx)
{
    Rewritten r;
    if (const OraError e = rewriteJsonTables(t); e.code)
        return error(e);
    rewriteRawFunctions(t);
    if (rewriteTableList(t, ctx, r))
        return r;
    r.kind = Rewritten::Sql;
    std::vector<size_t> s = solid(t);
    std::string first = upper(t[s[0]].text);
    r.query = first == "SELECT" || first == "WITH";
    r.ddl =
        first == "CREATE" || first == "DROP" || first == "ALTER" || first == "RENAME" || first == "TRUNCATE";
    // A definition keeps its text as written (defaults, checks and views are read back from it).
    if (!r.ddl) {
        rewriteQuantifiedLists(t);
        if (const OraError e = rewriteIntervalLiterals(t); e.code)
            return error(e);
        if (const OraError e = rewriteDateArithmetic(t, ctx.columnType); e.code)
            return error(e);
        s = solid(t);
        rewriteDatetimeCasts(t);
        rewriteNumberOperands(t);
        rewriteDivisions(t);
    }

    if (first == "INSERT") {
        OraError err;
        if (!takeReturningRowid(t, &r.returningBind, &err))
            return error(err);
        s = solid(t);
    } else if (first == "UPDATE") {
        aliasUpdateTarget(t);
        unqualifySetColumns(t);
        s = solid(t);
    }
    if ((first == "ALTER" || first == "DROP") && s.size() > 2 && isWord(t[s[1]], "TRIGGER")) {
        // The stand-in keeps no Oracle triggers, so every one named is missing.
        const size_t last = s.size() > 4 && t[s[3]].text == "." ? s[4] : s[2];
        return error(oraError(4080, {identName(t[last])}));
    }
    if (first == "DROP") {
        // DROP TABLE t CASCADE CONSTRAINTS [PURGE] / DROP TABLE t PURGE (the server takes CONSTRAINT too)
        while (!s.empty()) {
            std::string last = upper(t[s.back()].text);
            if (last == ";" || last == "PURGE" || last == "CONSTRAINTS" || last == "CONSTRAINT" ||
                last == "CASCADE") {
                t.erase(t.begin() + static_cast<long>(s.back()), t.end());
                s = solid(t);
                continue;
            }
            break;
        }
        if (s.size() >= 3 && isWord(t[s[1]], "TABLE")) {
            r.dropsTable = true;
            r.tableSchema = s.size() >= 5 && t[s[3]].text == "." ? identName(t[s[2]]) : "";
            r.tableName = identName(t[s[r.tableSchema.empty() ? 2 : 4]]);
            if (r.tableSchema == ctx.currentSchema)
                r.tableSchema.clear();
        }
    } else if (first == "RENAME") {
        // RENAME a TO b
        if (s.size() < 4 || !isWord(t[s[2]], "TO"))
            return invalidStatement();
        std::vector<Token> n = {
            {Token::Word, "ALTER TABLE "}, t[s[1]], {Token::Word, " RENAME TO "}, t[s[3]]};
        t = n;
    } else if (first == "TRUNCATE") {
        if (s.size() < 3 || !isWord(t[s[1]], "TABLE"))
            return invalidStatement();
        std::vector<Token> n = {{Token::Word, "DELETE FROM "}};
        for (size_t k = 2; k < s.size(); ++k)
            n.push_back(t[s[k]]);
        t = n;
    } else if (first == "CREATE") {
        std::string what = s.size() > 1 ? upper(t[s[1]].text) : "";
        for (size_t k = 2; k < s.size() && (what == "OR" || what == "REPLACE" || what == "NO" ||
                                            what == "FORCE" || what == "NOFORCE");
             ++k)
            what = upper(t[s[k]].text);
        if (what == "UNIQUE" || what == "GLOBAL")
            what = s.size() > 2 ? upper(t[s[2]].text) : "";
        if (what != "TABLE" && what != "INDEX" && what != "VIEW")
            return invalidStatement();
        if (what == "VIEW") {
            if (const OraError e = takeViewClauses(t, ctx, r); e.code)
                return error(e);
            s = solid(t);
        } else if (upper(t[s[1]].text) == "OR") { // CREATE OR REPLACE TABLE, INDEX
            return error(oraError(3001));
        }
        if (what == "INDEX") {
            for (size_t k = 1; k + 1 < s.size(); ++k) {
                if (!isWord(t[s[k]], "INDEX"))
                    continue;
                const size_t name = k + 2 < s.size() && t[s[k + 2]].text == "." ? k + 3 : k + 1;
                if (name < s.size())
                    foldUnquotedName(t[s[name]]);
                break;
            }
            // SQLite names the table of an index without its schema: the index's own.
            for (size_t k = 2; k + 3 < s.size(); ++k) {
                if (isWord(t[s[k]], "ON") && t[s[k + 2]].text == ".") {
                    t[s[k + 1]] = {Token::Space, ""};
                    t[s[k + 2]] = {Token::Space, ""};
                    break;
                }
            }
            if (const OraError e = takeIndexClauses(t, ctx, r); e.code)
                return error(e);
            s = solid(t);
        }
        if (what == "TABLE" && upper(t[s[1]].text) == "TABLE") {
            if (const OraError e = takeTableClauses(t, ctx, r); e.code)
                return error(e);
            s = solid(t);
        }
    } else if (first == "ALTER") {
        if (s.size() < 2 || !isWord(t[s[1]], "TABLE"))
            return invalidStatement();
    }

    if (r.query) {
        if (const OraError e = expandGroupingSets(t); e.code)
            return error(e);
        s = solid(t);
    } else if (r.createsView) {
        // The view's query, after its name and AS.
        const auto select =
            std::find_if(s.begin(), s.end(), [&](size_t at) { return isWord(t[at], "SELECT"); });
        if (select != s.end()) {
            std::vector<Token> query(t.begin() + static_cast<long>(*select), t.end());
            if (const OraError e = expandGroupingSets(query); e.code)
                return error(e);
            // The view's text is kept as written (viewText); what SQLite runs computes its dates.
            if (const OraError e = rewriteIntervalLiterals(query); e.code)
                return error(e);
            if (const OraError e = rewriteDateArithmetic(query, ctx.columnType); e.code)
                return error(e);
            t.erase(t.begin() + static_cast<long>(*select), t.end());
            t.insert(t.end(), query.begin(), query.end());
            s = solid(t);
        }
    }
    std::string joinError;
    if (r.query && !rewriteOuterJoins(t, &joinError) && !joinError.empty())
        return error({atoi(joinError.c_str() + 4), joinError}); // the text names its ORA number
    if (r.query && ordersAggregateByPlainColumn(t))
        return error(oraError(979));
    if (r.query)
        rewriteNestedRownumLimits(t);
    if (const OraError e = rewriteOrderedAggregates(t); e.code)
        return error(e);
    rewriteJsonConditions(t);
    long limit = r.query ? takeRownumLimit(t) : -1;
    if (r.query) {
        orderNullsAsOracle(t);
        rewriteRownumColumns(t);
        dropSchemaOfStarColumns(t);
    }
    rewriteRowidColumns(t, &r.rowidColumns, &r.rowidSources);
    rewriteTokens(t, ctx, r.attach);
    treatEmptyStringsAsNull(t);
    balanceLongOrChains(t);
    r.sql = join(t);
    if (limit >= 0)
        r.sql += " LIMIT " + std::to_string(limit);
    return r;
}

// Splits "BEGIN a; b; END;" into its statements; false when it is not such a block.
bool blockBody(const std::vector<Token> &t, std::vector<std::vector<Token>> &parts)
{
    std::vector<size_t> s = solid(t);
    if (s.size() < 2 || !isWord(t[s[0]], "BEGIN"))
        return false;
    size_t endAt = s.size();
    while (endAt > 0 && t[s[endAt - 1]].text == ";")
        --endAt;
    if (endAt == 0 || !isWord(t[s[endAt - 1]], "END"))
        return false;
    std::vector<Token> cur;
    int depth = 0;
    for (size_t k = 1; k + 1 < endAt; ++k) {
        const Token &tok = t[s[k]];
        if (tok.text == "(")
            ++depth;
        if (tok.text == ")")
            --depth;
        if (tok.text == ";" && depth == 0) {
            if (!cur.empty())
                parts.push_back(cur);
            cur.clear();
            continue;
        }
        if (!cur.empty())
            cur.push_back({Token::Space, " "});
        cur.push_back(tok);
    }
    if (!cur.empty())
        parts.push_back(cur);
    return true;
}

std::string unquoteString(const std::string &lit)
{
    std::string v;
    for (size_t i = 1; i + 1 < lit.size(); ++i) {
        v += lit[i];
        if (lit[i] == '\'' && lit[i + 1] == '\'')
            ++i;
    }
    return v;
}

// "PACKAGE.PROC" at the head of a statement, upper case; empty when the statement starts otherwise.
std::string calledProcedure(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from)
{
    if (s.size() < from + 3 || t[s[from + 1]].text != ".")
        return {};
    return upper(t[s[from]].text) + "." + upper(t[s[from + 2]].text);
}

std::string calledProcedure(const std::vector<Token> &t, size_t from)
{
    return calledProcedure(t, solid(t), from);
}

// The one argument of PROC(arg) at solid index k (the name's first token).
const Token *singleArgument(const std::vector<Token> &t, size_t k)
{
    std::vector<size_t> s = solid(t);
    if (s.size() >= k + 6 && t[s[k + 3]].text == "(" && t[s[k + 5]].text == ")")
        return &t[s[k + 4]];
    return nullptr;
}

Rewritten rewriteBlock(const std::vector<Token> &t, const RewriteContext &ctx)
{
    std::vector<std::vector<Token>> parts;
    if (!blockBody(t, parts))
        return error(oraError(6550, {"1", "1", "PLS-00103: Encountered the symbol \"end-of-file\""}));
    Rewritten r;
    r.kind = Rewritten::Block;
    for (const std::vector<Token> &p : parts) {
        BlockStep step;
        std::string proc = calledProcedure(p, 0);
        std::vector<size_t> s = solid(p);
        if (s.size() == 1 && isWord(p[s[0]], "NULL")) {
            step.kind = BlockStep::Null;
        } else if (proc == "DBMS_OUTPUT.PUT_LINE" || proc == "DBMS_OUTPUT.PUT") {
            const Token *arg = singleArgument(p, 0);
            if (!arg || (arg->kind != Token::String && arg->kind != Token::Number))
                return error(oraError(3001));
            step.kind = BlockStep::PutLine;
            step.text = arg->kind == Token::String ? unquoteString(arg->text) : arg->text;
        } else if (proc == "DBMS_LOCK.SLEEP") {
            const Token *arg = singleArgument(p, 0);
            if (!arg || arg->kind != Token::Number)
                return error(oraError(3001));
            step.kind = BlockStep::Sleep;
            step.seconds = atof(arg->text.c_str());
        } else if (proc == "DBMS_OUTPUT.ENABLE") {
            step.kind = BlockStep::Enable;
        } else if (proc == "DBMS_OUTPUT.DISABLE") {
            step.kind = BlockStep::Disable;
        } else {
            std::string head = upper(p[s[0]].text);
            if (head != "INSERT" && head != "UPDATE" && head != "DELETE" && head != "COMMIT")
                return error(
                    oraError(6550, {"1", "7",
                                    "PLS-00201: identifier '" + upper(p[s[0]].text) + "' must be declared"}));
            Rewritten inner = rewriteSql(p, ctx);
            if (inner.kind == Rewritten::Error)
                return inner;
            step.kind = BlockStep::Sql;
            step.text = head == "COMMIT" ? "COMMIT" : inner.sql;
            for (const std::string &a : inner.attach)
                r.attach.push_back(a);
        }
        r.steps.push_back(step);
    }
    return r;
}

} // namespace

Rewritten rewriteStatement(const std::string &oracleSql, const RewriteContext &ctx)
{
    std::vector<Token> t = tokenize(oracleSql);
    std::vector<size_t> s = solid(t);
    if (s.empty())
        return invalidStatement();
    std::string first = upper(t[s[0]].text);
    Rewritten r;
    if (first == "COMMIT" || first == "ROLLBACK") {
        if (s.size() > 1 && !isWord(t[s[1]], "WORK") && t[s[1]].text != ";")
            return error(oraError(3001));
        r.kind = first == "COMMIT" ? Rewritten::Commit : Rewritten::Rollback;
        return r;
    }
    if (first == "ALTER" && s.size() > 1 && isWord(t[s[1]], "SESSION")) {
        // ALTER SESSION SET CURRENT_SCHEMA = name
        if (s.size() >= 6 && isWord(t[s[2]], "SET") && isWord(t[s[3]], "CURRENT_SCHEMA") &&
            t[s[4]].text == "=" && (t[s[5]].kind == Token::Word || t[s[5]].kind == Token::Quoted)) {
            r.kind = Rewritten::SetSchema;
            r.schema = identName(t[s[5]]);
            return r;
        }
        // ALTER SESSION SET NLS_COMP | NLS_SORT = value: the session's text matching.
        if (s.size() == 6 && isWord(t[s[2]], "SET") &&
            (isWord(t[s[3]], "NLS_COMP") || isWord(t[s[3]], "NLS_SORT")) && t[s[4]].text == "=" &&
            (t[s[5]].kind == Token::Word || t[s[5]].kind == Token::Quoted)) {
            r.kind = Rewritten::SetParameter;
            r.parameter = upper(t[s[3]].text);
            r.parameterValue = upper(identName(t[s[5]]));
            return r;
        }
        // ALTER SESSION SET NLS_LANGUAGE = AMERICAN | NLS_TERRITORY = AMERICA: the stand-in's own, so
        // nothing changes (install scripts set them); another language or territory it does not have.
        // The value is a name or a text literal, as the server takes both.
        const bool nameOrText =
            s.size() == 6 &&
            (t[s[5]].kind == Token::Word || t[s[5]].kind == Token::Quoted || t[s[5]].kind == Token::String);
        const auto valueOf = [&](const Token &v) {
            return v.kind == Token::String ? literalValue(v) : identName(v);
        };
        if (nameOrText && isWord(t[s[2]], "SET") &&
            (isWord(t[s[3]], "NLS_LANGUAGE") || isWord(t[s[3]], "NLS_TERRITORY")) && t[s[4]].text == "=") {
            const std::string own = isWord(t[s[3]], "NLS_LANGUAGE") ? "AMERICAN" : "AMERICA";
            if (upper(valueOf(t[s[5]])) != own)
                return error(oraError(3001));
            r.kind = Rewritten::Block;
            return r;
        }
        // ALTER SESSION SET NLS_DATE_FORMAT = 'picture': how the session writes a date as text.
        if (nameOrText && isWord(t[s[2]], "SET") && isWord(t[s[3]], "NLS_DATE_FORMAT") &&
            t[s[4]].text == "=") {
            r.kind = Rewritten::SetParameter;
            r.parameter = "NLS_DATE_FORMAT";
            r.parameterValue = valueOf(t[s[5]]);
            return r;
        }
        // ALTER SESSION SET PLSQL_DEBUG = TRUE | FALSE: accepted; the stand-in debugs any unit.
        if (s.size() == 6 && isWord(t[s[2]], "SET") && isWord(t[s[3]], "PLSQL_DEBUG") &&
            t[s[4]].text == "=" && (isWord(t[s[5]], "TRUE") || isWord(t[s[5]], "FALSE"))) {
            r.kind = Rewritten::Block;
            return r;
        }
        return error(oraError(922));
    }
    if (first == "CALL") {
        std::string proc = calledProcedure(t, 1);
        if (proc == "DBMS_OUTPUT.ENABLE" || proc == "DBMS_OUTPUT.DISABLE") {
            r.kind = proc == "DBMS_OUTPUT.ENABLE" ? Rewritten::Enable : Rewritten::Disable;
            return r;
        }
        return error(oraError(6576));
    }
    if (first == "DECLARE") {
        for (size_t k = 0; k + 2 < s.size(); ++k)
            if (calledProcedure(t, s, k) == "DBMS_OUTPUT.GET_LINE") {
                r.kind = Rewritten::GetLine;
                return r;
            }
        return error(oraError(3001));
    }
    if (first == "BEGIN")
        return rewriteBlock(t, ctx);
    static const char *sqlHeads[] = {"SELECT", "WITH", "INSERT", "UPDATE", "DELETE",
                                     "CREATE", "DROP", "ALTER",  "RENAME", "TRUNCATE"};
    for (const char *h : sqlHeads)
        if (first == h)
            return rewriteSql(t, ctx);
    return invalidStatement();
}

} // namespace standin
