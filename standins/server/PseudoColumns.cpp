/*
 * Rewrites tokenized statements in place so that SQLite can run ROWNUM, ROWID and schema-qualified
 * stars, and reads the shape of a query or view off its tokens. The scans go over the indexes
 * solid() gives and, where the query level matters, over depths(); an insert or erase makes both
 * stale, so they are taken again after it. The ROWNUM limits have to be rewritten before the
 * ROWNUM columns, because the column pass replaces the ROWNUM words the limit pass looks for. A
 * replacement goes in as a single Word token, so later word scans do not see its parts.
 */
#include "standins/server/PseudoColumns.h"

#include <cstdlib>

namespace standin {

namespace {

// Parenthesis depth before each token.
std::vector<int> depths(const std::vector<Token> &t)
{
    std::vector<int> d(t.size(), 0);
    int depth = 0;
    // Both brackets of a pair get the depth outside them, and what they enclose gets one more: the
    // tokens of f(a) have the depths 0 0 1 0.
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].kind == Token::Punct && t[i].text == ")")
            --depth;
        d[i] = depth;
        if (t[i].kind == Token::Punct && t[i].text == "(")
            ++depth;
    }
    return d;
}

// The word has to be in upper case already; both callers pass it through upperCase.
bool isAggregateName(const std::string &w)
{
    return w == "COUNT" || w == "SUM" || w == "MIN" || w == "MAX" || w == "AVG" || w == "KORVANE_LISTAGG";
}

} // namespace

void rewriteNestedRownumLimits(std::vector<Token> &t)
{
    // One condition is rewritten per round, and then s and d are built afresh, since the insert
    // and the erase shift the tokens they point at. The rounds end when no condition fits.
    for (bool changed = true; changed;) {
        changed = false;
        const std::vector<size_t> s = solid(t);
        const std::vector<int> d = depths(t);
        for (size_t k = 1; k + 2 < s.size() && !changed; ++k) {
            const size_t at = s[k];
            // At depth 0 there is no closing bracket to put a LIMIT before, so such a ROWNUM
            // stays.
            if (d[at] == 0 || !isWord(t[at], "ROWNUM"))
                continue;
            const std::string op = t[s[k + 1]].text;
            const Token &num = t[s[k + 2]];
            if (num.kind != Token::Number || (op != "=" && op != "<=" && op != "<"))
                continue;
            const bool afterWhere = isWord(t[s[k - 1]], "WHERE");
            if (!afterWhere && !isWord(t[s[k - 1]], "AND"))
                continue;
            long n = strtol(num.text.c_str(), nullptr, 10);
            // ROWNUM < 11 gives 10 and ROWNUM <= 11 gives 11. ROWNUM = 1 gives 1, but ROWNUM = 3
            // gives 0, as no row can be the third before there is a first. A negative limit is
            // written as 0 below, because SQLite reads a negative LIMIT as none.
            long limit = op == "<" ? n - 1 : (op == "=" ? (n == 1 ? 1 : 0) : n);
            // The query level ends at the first closing bracket whose depth is one less than the
            // condition's; bracket pairs nested in the level lie deeper and are passed over.
            size_t close = s[k + 2] + 1;
            while (close < t.size() && !(d[close] == d[at] - 1 && t[close].text == ")"))
                ++close;
            if (close >= t.size())
                continue;
            // After AND, that AND goes out with the condition. After WHERE, a following AND goes
            // out and WHERE stays for the rest; when ROWNUM is the only condition, WHERE goes too.
            size_t from = at, to = s[k + 2];
            if (!afterWhere)
                from = s[k - 1];
            else if (k + 3 < s.size() && isWord(t[s[k + 3]], "AND"))
                to = s[k + 3];
            else
                from = s[k - 1];
            // One blank stays between what precedes the condition and the LIMIT.
            if (to + 1 < close && t[to + 1].kind == Token::Space && from > 0 &&
                t[from - 1].kind == Token::Space)
                ++to;
            const bool blankBefore = t[close - 1].kind == Token::Space ||
                                     (to + 1 == close && from > 0 && t[from - 1].kind == Token::Space);
            const std::string text =
                (blankBefore ? "LIMIT " : " LIMIT ") + std::to_string(limit < 0 ? 0 : limit);
            // The insert comes before the erase: close lies behind from and to, so both still
            // point at the right tokens. (SELECT a FROM t WHERE ROWNUM < 6) becomes (SELECT a FROM
            // t LIMIT 5).
            t.insert(t.begin() + static_cast<long>(close), Token{Token::Word, text});
            t.erase(t.begin() + static_cast<long>(from), t.begin() + static_cast<long>(to) + 1);
            changed = true;
        }
    }
}

void rewriteRownumColumns(std::vector<Token> &t)
{
    for (size_t i = 0; i < t.size(); ++i)
        if (isWord(t[i], "ROWNUM") && !(i > 0 && t[i - 1].text == "."))
            t[i] = {Token::Word, "row_number() OVER ()"};
}

void rewriteRowidColumns(std::vector<Token> &t, std::vector<std::string> *columns,
                         std::vector<std::pair<std::string, std::string>> *sources)
{
    std::vector<size_t> s = solid(t);
    bool selectsRowid = false;
    for (size_t k = 0; k < s.size(); ++k) {
        if (!isWord(t[s[k]], "ROWID"))
            continue;
        const bool qualified = k >= 2 && t[s[k - 1]].text == ".";
        const size_t first = qualified ? s[k - 2] : s[k];
        // The token ahead of the whole reference, qualifier included. It is null when the
        // reference opens the statement, which also keeps k - 3 from going below zero.
        const Token *before = first == s[0] ? nullptr : &t[s[qualified ? k - 3 : k - 1]];
        if (before && (isWord(*before, "SELECT") || before->text == ",")) {
            selectsRowid = true;
            std::string name = "ROWID";
            // The result column is named by its alias, with or without AS; a comma, FROM or the
            // end of the statement after ROWID leaves the name ROWID.
            if (k + 1 < s.size()) {
                size_t a = k + 1;
                if (isWord(t[s[a]], "AS") && a + 1 < s.size())
                    ++a;
                const Token &alias = t[s[a]];
                if (alias.kind == Token::Quoted || (alias.kind == Token::Word && !isWord(alias, "FROM")))
                    name = identifierName(alias);
            }
            columns->push_back(name);
        }
        // Rows ordered by their identifiers come in the order of the identifiers' values, not of their
        // texts.
        const bool orders = before && isWord(*before, "BY");
        const std::string column = qualified ? t[first].text + ".rowid" : std::string("rowid");
        // _rowid_ is SQLite's other name of the column, which the scan here does not take again.
        const std::string ordered = qualified ? t[first].text + "._rowid_" : std::string("_rowid_");
        t[s[k]] = {Token::Word, orders ? ordered : "korvane_rowid(" + column + ")"};
        // The qualifier is already inside the new token, so its own tokens and the dot go out.
        if (qualified)
            t.erase(t.begin() + static_cast<long>(first), t.begin() + static_cast<long>(s[k]));
        s = solid(t);
        // The indexes have moved, so the scan starts over. It ends because each rewrite leaves one
        // ROWID word fewer.
        k = 0;
    }
    if (!selectsRowid)
        return;
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        if (!isWord(t[s[k]], "FROM") && !isWord(t[s[k]], "JOIN"))
            continue;
        const Token &a = t[s[k + 1]];
        if (a.kind != Token::Word && a.kind != Token::Quoted)
            continue;
        if (k + 3 < s.size() && t[s[k + 2]].text == ".")
            sources->push_back({identifierName(a), identifierName(t[s[k + 3]])});
        else
            sources->push_back({std::string(), identifierName(a)});
    }
}

void dropSchemaOfStarColumns(std::vector<Token> &t)
{
    std::vector<size_t> s = solid(t);
    for (size_t k = 0; k + 4 < s.size(); ++k)
        if (t[s[k + 1]].text == "." && t[s[k + 3]].text == "." && t[s[k + 4]].text == "*" &&
            (t[s[k]].kind == Token::Word || t[s[k]].kind == Token::Quoted) &&
            (t[s[k + 2]].kind == Token::Word || t[s[k + 2]].kind == Token::Quoted) &&
            (k == 0 || t[s[k - 1]].text != ".")) {
            // Takes out the schema and its dot: hr.emp.* becomes emp.*. A name with a further dot
            // before it does not match.
            t.erase(t.begin() + static_cast<long>(s[k]), t.begin() + static_cast<long>(s[k + 2]));
            s = solid(t);
        }
}

bool ordersAggregateByPlainColumn(const std::vector<Token> &t)
{
    const std::vector<size_t> s = solid(t);
    const std::vector<int> d = depths(t);
    if (s.empty() || !isWord(t[s[0]], "SELECT"))
        return false;
    bool aggregateOnly = true, inList = true, expectItem = true, grouped = false;
    size_t orderAt = 0;
    for (size_t k = 1; k < s.size(); ++k) {
        const Token &tok = t[s[k]];
        if (d[s[k]] != 0)
            continue;
        if (inList && isWord(tok, "FROM")) {
            inList = false;
        } else if (inList && tok.text == ",") {
            expectItem = true;
        } else if (inList && expectItem) {
            // Only the first token of an item is judged: it must be an aggregate's name with a
            // bracket right after it.
            expectItem = false;
            const bool call = k + 1 < s.size() && t[s[k + 1]].text == "(";
            aggregateOnly = aggregateOnly && call && isAggregateName(upperCase(tok.text));
        } else if (!inList && isWord(tok, "GROUP")) {
            grouped = true;
        } else if (!inList && isWord(tok, "ORDER") && k + 1 < s.size() && isWord(t[s[k + 1]], "BY")) {
            orderAt = k + 2;
        }
    }
    if (!aggregateOnly || grouped || orderAt == 0 || orderAt >= s.size())
        return false;
    // A number, as in ORDER BY 1, or a call is no plain column. SELECT COUNT(*) FROM t ORDER BY x
    // answers true.
    const Token &key = t[s[orderAt]];
    const bool call = orderAt + 1 < s.size() && t[s[orderAt + 1]].text == "(";
    return (key.kind == Token::Word || key.kind == Token::Quoted) && !call;
}

ViewShape viewShapeOfCreateText(const std::string &createView)
{
    std::vector<Token> t = tokenize(createView);
    const std::vector<size_t> s = solid(t);
    const std::vector<int> d = depths(t);
    size_t select = 0;
    while (select < s.size() && !isWord(t[s[select]], "SELECT"))
        ++select;
    // Only tokens at the depth of the first SELECT count, so sub-queries do not affect the shape,
    // and a query wholly in brackets is read like a bare one.
    int listDepth = select < s.size() ? d[s[select]] : 0;
    bool inFrom = false;
    for (size_t k = select + 1; k < s.size(); ++k) {
        const Token &tok = t[s[k]];
        if (d[s[k]] != listDepth)
            continue;
        if (isWord(tok, "DISTINCT") || isWord(tok, "GROUP") || isWord(tok, "UNION"))
            return ViewShape::Aggregate;
        if (!inFrom && k + 1 < s.size() && t[s[k + 1]].text == "(" && isAggregateName(upperCase(tok.text)))
            return ViewShape::Aggregate;
        if (isWord(tok, "FROM"))
            inFrom = true;
        else if (inFrom && (isWord(tok, "WHERE") || isWord(tok, "ORDER")))
            inFrom = false;
        else if (inFrom && (tok.text == "," || isWord(tok, "JOIN")))
            return ViewShape::Join;
    }
    return ViewShape::SingleTable;
}

std::string rowidText(long long rowid)
{
    static const char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text(18, 'A');
    unsigned long long v = static_cast<unsigned long long>(rowid);
    // Each character holds six bits, filled from the right: rowid 1 ends in B and 64 in BA, with A
    // in all places before. A 64-bit value needs at most 11 of the 18 places, negative ones
    // included.
    for (int i = 17; i >= 0 && v; --i, v >>= 6)
        text[static_cast<size_t>(i)] = digits[v & 63];
    return text;
}

} // namespace standin
