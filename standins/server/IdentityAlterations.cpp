/*
 * Reads ALTER TABLE ... MODIFY statements that change or drop an identity column, and applies them
 * to the stored sequence and identity records. readIdentityModification only parses.
 * modifyIdentityColumn takes its result, updates the records and answers the old and new default
 * text of the column; the table's own definition is not changed here.
 */
#include "standins/server/IdentityAlterations.h"

#include "standins/server/CatalogStatements.h"
#include "standins/server/IdentityColumns.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/TableDefinition.h"

#include <cstdlib>
#include <vector>

namespace standin {

namespace {

// The column text an identity column's default is stored as (see the CREATE TABLE rewrite).
std::string storedDefault(const std::string &owner, const std::string &sequence, bool onNull)
{
    // ON CONFLICT REPLACE makes SQLite put the default in place of an explicit NULL, which is what
    // ON NULL asks for; without it a NULL fails the constraint.
    return "DEFAULT (korvane_identity(" + stringLiteral(owner) + ", " + stringLiteral(sequence) +
           ")) NOT NULL" + (onNull ? " ON CONFLICT REPLACE" : "");
}

std::string numberAfter(const std::string &value, const std::string &increment)
{
    const double next = std::strtod(value.c_str(), nullptr) + std::strtod(increment.c_str(), nullptr);
    char text[64];
    std::snprintf(text, sizeof text, "%.0f", next);
    return text;
}

} // namespace

// False means the statement does not have this form. out is written only on success, so a caller's
// value survives a failed attempt.
bool readIdentityModification(const std::string &sql, IdentityModification *out)
{
    const std::vector<Token> t = tokenize(sql);
    std::vector<size_t> s = solid(t);
    while (!s.empty() && t[s.back()].text == ";")
        s.pop_back();
    if (s.size() < 6 || !isWord(t[s[0]], "ALTER") || !isWord(t[s[1]], "TABLE"))
        return false;
    // Position 3 follows a bare table name. With an owner, as in ALTER TABLE o.t MODIFY, it holds
    // the dot and MODIFY is at 5.
    size_t k = 3;
    if (k + 1 < s.size() && t[s[k]].text == ".")
        k += 2;
    if (k >= s.size() || !isWord(t[s[k]], "MODIFY"))
        return false;
    ++k;
    size_t end = s.size();
    if (k < end && t[s[k]].text == "(") {
        // The parentheses must enclose all the rest; end then moves in front of the closing one.
        if (closingParenthesis(t, s, k) != end - 1)
            return false;
        ++k, --end;
    }
    if (k >= end || !isName(t[s[k]]))
        return false;
    IdentityModification change;
    change.column = identifierName(t[s[k++]]);
    // Steps forward only when the word matches, so a failed test leaves k for the next one.
    const auto word = [&](const char *w) { return k < end && isWord(t[s[k]], w) && (++k, true); };
    if (word("DROP")) {
        change.drop = true;
        if (!word("IDENTITY") || k != end)
            return false;
        *out = change;
        return true;
    }
    // The column's type may come before the clause, as it may before a default.
    if (k < end && t[s[k]].kind == Token::Word && !isWord(t[s[k]], "GENERATED")) {
        ++k;
        if (k < end && t[s[k]].text == "(")
            k = closingParenthesis(t, s, k) + 1;
    }
    if (!word("GENERATED"))
        return false;
    change.always = true;
    if (word("BY")) {
        change.always = false;
        if (!word("DEFAULT"))
            return false;
        if (word("ON")) {
            if (!word("NULL"))
                return false;
            change.onNull = true;
        }
    } else {
        // ALWAYS may be left out, so the result does not matter: GENERATED AS IDENTITY means the
        // same.
        word("ALWAYS");
    }
    if (!word("AS") || !word("IDENTITY"))
        return false;
    if (k < end && t[s[k]].text == "(") {
        const size_t close = closingParenthesis(t, s, k);
        if (close != end - 1 || readIdentityOptions(t, s, k, close, true, &change.options).code)
            return false;
        k = close + 1;
    }
    if (k != end)
        return false;
    *out = change;
    return true;
}

OraError modifyIdentityColumn(sqlite3 *sys, const std::string &owner, const std::string &table,
                              const IdentityModification &change, const std::string &highest,
                              IdentityColumnText *text)
{
    const std::map<std::string, IdentityRecord> identities = identityColumnsOf(sys, owner, table);
    const auto found = identities.find(change.column);
    if (found == identities.end())
        return oraError(30673);
    const IdentityRecord &record = found->second;
    // Built from the record before any change, as the text the column has now; to is what replaces
    // it.
    text->from = storedDefault(owner, record.sequence, record.onNull);
    bool ok = true;
    if (change.drop) {
        text->to = "NOT NULL";
        query(sys, "DELETE FROM STORED_SEQUENCES WHERE OWNER = ? AND NAME = ?", {owner, record.sequence},
              &ok);
        if (ok)
            query(
                sys,
                "DELETE FROM STORED_IDENTITY_COLUMNS WHERE OWNER = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?",
                {owner, table, change.column}, &ok);
        return ok ? OraError{} : oraError(600, {sqlite3_errmsg(sys)});
    }
    text->to = storedDefault(owner, record.sequence, change.onNull);
    // An empty from tells the caller that the column's text stays the same and only the records
    // change.
    if (text->to == text->from)
        text->from.clear();
    const IdentityOptions &o = change.options;
    const std::vector<std::string> increment =
        query(sys, "SELECT INCREMENT_BY FROM STORED_SEQUENCES WHERE OWNER = ? AND NAME = ?",
              {owner, record.sequence});
    // A new increment wins over the stored one, which is read before the updates below.
    const std::string step = o.increment.value_or(increment.empty() ? "1" : increment[0]);
    std::optional<std::string> next = o.start;
    // The limit value replaces any given start with the number after the highest one: highest 41
    // and step 5 give 46. When highest is empty, the start given, if any, stands.
    if (o.limitValue && !highest.empty())
        next = numberAfter(highest, step);
    // An option not given leaves its column alone. After a failure the remaining updates are
    // skipped, so sqlite3_errmsg can still tell of the one that failed.
    const auto set = [&](const char *column, const std::optional<std::string> &value) {
        if (ok && value)
            query(sys,
                  (std::string("UPDATE STORED_SEQUENCES SET ") + column + " = ? WHERE OWNER = ? AND NAME = ?")
                      .c_str(),
                  {*value, owner, record.sequence}, &ok);
    };
    const auto flag = [](const std::optional<bool> &on) {
        return on ? std::optional<std::string>(*on ? "Y" : "N") : std::nullopt;
    };
    set("INCREMENT_BY", o.increment);
    set("MIN_VALUE", o.minValue);
    set("MAX_VALUE", o.maxValue);
    set("CACHE_SIZE", o.cache);
    set("CYCLE_FLAG", flag(o.cycle));
    set("ORDER_FLAG", flag(o.order));
    set("LAST_NUMBER", next);
    // Without a new start, COALESCE keeps the stored START_WITH.
    if (ok)
        query(sys,
              "UPDATE STORED_IDENTITY_COLUMNS SET GENERATION_TYPE = ?, DEFAULT_ON_NULL = ?, START_WITH = "
              "COALESCE(NULLIF(?, ''), START_WITH) WHERE OWNER = ? AND TABLE_NAME = ? AND COLUMN_NAME = ?",
              {change.always ? "ALWAYS" : "BY DEFAULT", change.onNull ? "YES" : "NO", next.value_or(""),
               owner, table, change.column},
              &ok);
    return ok ? OraError{} : oraError(600, {sqlite3_errmsg(sys)});
}

// Only the table name changes. The sequence keeps its name, so column defaults that refer to it by
// owner and name still fit.
bool renameIdentityColumns(sqlite3 *sys, const std::string &owner, const std::string &from,
                           const std::string &to)
{
    bool ok = true;
    query(sys, "UPDATE STORED_IDENTITY_COLUMNS SET TABLE_NAME = ? WHERE OWNER = ? AND TABLE_NAME = ?",
          {to, owner, from}, &ok);
    return ok;
}

} // namespace standin
