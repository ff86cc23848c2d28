#include "standins/server/DateArithmetic.h"

#include "standins/wire/DatetimeArithmetic.h"

#include <cstdlib>
#include <optional>

namespace standin {

namespace {

constexpr size_t kNone = static_cast<size_t>(-1);

// --- interval literals -------------------------------------------------------------------------------

const char *const kIntervalFields[] = {"YEAR", "MONTH", "DAY", "HOUR", "MINUTE", "SECOND"};

int intervalField(const Token &t)
{
    for (int i = 0; i < 6; ++i)
        if (isWord(t, kIntervalFields[i]))
            return i;
    return -1;
}

// "(n)" or "(n, m)" at solid k: its first number (-1 without one), k moved past it.
int precisionAt(const std::vector<Token> &t, const std::vector<size_t> &s, size_t &k)
{
    if (k >= s.size() || t[s[k]].text != "(")
        return -1;
    const size_t close = pairOf(t, s, k, 1);
    if (close >= s.size() || close < k + 2 || t[s[k + 1]].kind != Token::Number)
        return -1;
    const int p = atoi(t[s[k + 1]].text.c_str());
    k = close + 1;
    return p;
}

// The value of an interval literal's text over the fields leading..trailing as a stored text, or the
// error it answers.
OraError intervalText(const std::string &text, int leading, int trailing, int precision, std::string *out)
{
    std::string_view v = text;
    while (!v.empty() && v.front() == ' ')
        v.remove_prefix(1);
    while (!v.empty() && v.back() == ' ')
        v.remove_suffix(1);
    const bool negative = !v.empty() && v.front() == '-';
    if (!v.empty() && (v.front() == '-' || v.front() == '+'))
        v.remove_prefix(1);
    int64_t values[6] = {0, 0, 0, 0, 0, 0};
    int64_t nanos = 0;
    size_t at = 0;
    for (int field = leading; field <= trailing; ++field) {
        if (field > leading) {
            const char separator = field == 1 ? '-' : field == 3 ? ' ' : ':';
            if (at >= v.size() || v[at] != separator)
                return oraError(1867);
            ++at;
        }
        const size_t from = at;
        while (at < v.size() && isdigit(static_cast<unsigned char>(v[at])))
            ++at;
        if (at == from)
            return oraError(1867);
        if (field == leading && static_cast<int>(at - from) > (precision < 0 ? 2 : precision))
            return oraError(1873);
        values[field] = std::strtoll(std::string(v.substr(from, at - from)).c_str(), nullptr, 10);
        static const int64_t limits[] = {0, 11, 0, 23, 59, 59};
        if (field > leading && values[field] > limits[field])
            return oraError(1867);
        if (field == 5 && at < v.size() && v[at] == '.') {
            int64_t scale = 1000000000;
            for (++at; at < v.size() && isdigit(static_cast<unsigned char>(v[at])); ++at)
                if (scale > 1) {
                    scale /= 10;
                    nanos += (v[at] - '0') * scale;
                }
        }
    }
    if (at != v.size())
        return oraError(1867);
    const int sign = negative ? -1 : 1;
    if (leading <= 1) {
        *out = yearMonthText(sign * (values[0] * 12 + values[1]));
        return {};
    }
    const int64_t seconds = values[2] * 86400 + values[3] * 3600 + values[4] * 60 + values[5];
    *out = daySecondText(sign * (seconds * 1000000000 + nanos));
    return {};
}

// --- operands ----------------------------------------------------------------------------------------

// Words that end or join expressions rather than name a value.
bool keyword(const Token &t)
{
    static const char *const words[] = {
        "SELECT", "FROM",   "WHERE",   "AND",    "OR",        "NOT",       "THEN",   "ELSE",  "WHEN",
        "CASE",   "BY",     "SET",     "VALUES", "ON",        "IN",        "IS",     "LIKE",  "DISTINCT",
        "ALL",    "AS",     "BETWEEN", "HAVING", "RETURNING", "RETURN",    "INTO",   "ANY",   "SOME",
        "PRIOR",  "EXISTS", "ESCAPE",  "UNION",  "MINUS",     "INTERSECT", "EXCEPT", "ORDER", "GROUP",
        "ASC",    "DESC",   "JOIN",    "USING",  "WITH",      "CONNECT",   "START",  "FETCH", "OFFSET",
        "ROWS",   "ONLY",   "FOR",     "UPDATE", "DELETE",    "INSERT",    "MERGE",  "OVER",  "PARTITION",
        "NULLS",  "FIRST",  "LAST",    "KEEP",   "WITHIN",    "INTERVAL"};
    if (t.kind != Token::Word)
        return false;
    for (const char *w : words)
        if (isWord(t, w))
            return true;
    return false;
}

bool operandEnd(const Token &t)
{
    return t.kind == Token::Number || t.kind == Token::String || t.kind == Token::Bind || t.text == ")" ||
           isWord(t, "END") || (isName(t) && !keyword(t));
}

bool arithmetic(const Token &t)
{
    return t.kind == Token::Punct && (t.text == "+" || t.text == "-" || t.text == "*" || t.text == "/");
}

bool typedLiteralWord(const Token &t)
{
    return isWord(t, "DATE") || isWord(t, "TIMESTAMP");
}

// The last solid index of the term starting at k (a number, text, bind, bracket, CASE, typed literal,
// or a name with its dots and its call's arguments); kNone for anything else.
size_t termEnd(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k)
{
    if (k >= s.size())
        return kNone;
    const Token &first = t[s[k]];
    if (first.text == "(" || isWord(first, "CASE")) {
        const size_t end = pairOf(t, s, k, 1);
        return end < s.size() ? end : kNone;
    }
    if (typedLiteralWord(first) && k + 1 < s.size() && t[s[k + 1]].kind == Token::String)
        return k + 1;
    if (first.kind == Token::Number) {
        // An exponent ("1e3", "1E-3") comes as a word, a sign and a number of their own.
        if (k + 1 < s.size() && s[k + 1] == s[k] + 1 && t[s[k + 1]].kind == Token::Word &&
            (t[s[k + 1]].text[0] == 'e' || t[s[k + 1]].text[0] == 'E'))
            return t[s[k + 1]].text.size() == 1 && k + 3 < s.size() ? k + 3 : k + 1;
        return k;
    }
    if (first.kind == Token::String || first.kind == Token::Bind)
        return k;
    if (!isName(first) || keyword(first))
        return kNone;
    size_t end = k;
    while (end + 2 < s.size() && t[s[end + 1]].text == "." && isName(t[s[end + 2]]))
        end += 2;
    if (end + 1 < s.size() && t[s[end + 1]].text == "(") {
        end = pairOf(t, s, end + 1, 1);
        if (end >= s.size())
            return kNone;
        if (end + 1 < s.size() && (isWord(t[s[end + 1]], "OVER") || isWord(t[s[end + 1]], "KEEP") ||
                                   isWord(t[s[end + 1]], "WITHIN")))
            return kNone; // an analytic or ordered aggregate: left as it is
    }
    return end;
}

// The first solid index of the term ending at k, the inverse of termEnd; kNone for anything else.
size_t termStart(const std::vector<Token> &t, const std::vector<size_t> &s, size_t k)
{
    const Token &last = t[s[k]];
    size_t j = k;
    if (last.text == ")" || isWord(last, "END")) {
        j = pairOf(t, s, k, -1);
        if (j >= s.size())
            return kNone;
        if (last.text == ")" && j > 0 &&
            (isWord(t[s[j - 1]], "OVER") || isWord(t[s[j - 1]], "KEEP") || isWord(t[s[j - 1]], "GROUP")))
            return kNone; // an analytic or ordered aggregate: left as it is
        if (last.text == ")" && j > 0 && isName(t[s[j - 1]]) && !keyword(t[s[j - 1]]))
            --j;
        else
            return j;
    } else if (last.kind == Token::String) {
        return j > 0 && typedLiteralWord(t[s[j - 1]]) ? j - 1 : j;
    } else if (last.kind == Token::Number) {
        if (j > 0 && s[j - 1] + 1 == s[j] && (t[s[j - 1]].text == "-" || t[s[j - 1]].text == "+"))
            return kNone; // the exponent of a number
        return j;
    } else if (last.kind == Token::Bind) {
        return j;
    } else if (!isName(last) || keyword(last)) {
        return kNone;
    } else if (j > 0 && s[j - 1] + 1 == s[j] && t[s[j - 1]].kind == Token::Number) {
        return kNone; // the exponent of a number
    }
    while (j >= 2 && t[s[j - 1]].text == "." && isName(t[s[j - 2]]))
        j -= 2;
    return j;
}

// --- typing ------------------------------------------------------------------------------------------

struct TableRef
{
    std::string schema, table, alias;
};

// The tables a statement reads or changes, with their aliases (FROM lists, JOIN, UPDATE, INSERT INTO).
std::vector<TableRef> tablesOf(const std::vector<Token> &t, const std::vector<size_t> &s)
{
    std::vector<TableRef> refs;
    for (size_t k = 0; k + 1 < s.size(); ++k) {
        const bool from = isWord(t[s[k]], "FROM");
        if (!from && !isWord(t[s[k]], "JOIN") && !isWord(t[s[k]], "UPDATE") && !isWord(t[s[k]], "INTO"))
            continue;
        for (size_t at = k + 1; at < s.size();) {
            TableRef ref;
            if (t[s[at]].text == "(") {
                at = pairOf(t, s, at, 1);
                if (at >= s.size())
                    break;
                ++at;
            } else if (isName(t[s[at]]) && !keyword(t[s[at]])) {
                ref.table = identifierName(t[s[at]]);
                ++at;
                if (at + 1 < s.size() && t[s[at]].text == "." && isName(t[s[at + 1]])) {
                    ref.schema = ref.table;
                    ref.table = identifierName(t[s[at + 1]]);
                    at += 2;
                }
            } else {
                break;
            }
            if (at < s.size() && isName(t[s[at]]) && !keyword(t[s[at]]) && !isWord(t[s[at]], "LEFT") &&
                !isWord(t[s[at]], "RIGHT") && !isWord(t[s[at]], "INNER") && !isWord(t[s[at]], "FULL") &&
                !isWord(t[s[at]], "CROSS") && !isWord(t[s[at]], "NATURAL") && !isWord(t[s[at]], "OUTER"))
                ref.alias = identifierName(t[s[at++]]);
            if (!ref.table.empty())
                refs.push_back(ref);
            if (!from || at >= s.size() || t[s[at]].text != ",")
                break;
            ++at;
        }
    }
    return refs;
}

using Kind = Temporal::Kind;
// A kind not known before the value is seen: a bind, a subquery, an operation already rewritten.
constexpr char kByValue = '?';

char kindOfDeclared(const std::string &declared)
{
    const std::string d = upperCase(declared);
    if (d.rfind("DATE", 0) == 0)
        return Temporal::Date;
    if (d.rfind("TIMESTAMP", 0) == 0)
        return Temporal::Timestamp;
    if (d.rfind("INTERVAL DAY", 0) == 0)
        return Temporal::DaySecond;
    if (d.rfind("INTERVAL YEAR", 0) == 0)
        return Temporal::YearMonth;
    return Temporal::Number;
}

struct Typer
{
    const std::vector<Token> &t;
    const std::vector<size_t> &s;
    const std::vector<TableRef> &tables;
    const ColumnTypeLookup &columnType;

    char column(const std::vector<std::string> &parts) const
    {
        if (!columnType)
            return Temporal::Number;
        const std::string &name = parts.back();
        if (parts.size() == 3)
            return kindOfDeclared(columnType(parts[0], parts[1], name));
        char found = 0;
        for (const TableRef &ref : tables) {
            if (parts.size() == 2 && parts[0] != ref.alias && !(ref.alias.empty() && parts[0] == ref.table))
                continue;
            const std::string declared = columnType(ref.schema, ref.table, name);
            if (declared.empty())
                continue;
            const char kind = kindOfDeclared(declared);
            if (found && found != kind)
                return kByValue; // the same name in two tables of other types
            found = kind;
        }
        return found ? found : static_cast<char>(Temporal::Number);
    }

    // The kind of a bracketed expression at solid from..to: a number when each of its terms is one,
    // the term's kind when it is one term.
    char group(size_t from, size_t to) const
    {
        if (from + 1 < to && isWord(t[s[from + 1]], "SELECT"))
            return kByValue;
        for (size_t at = from + 1; at < to;) {
            const size_t end = termEnd(t, s, at);
            if (end == kNone || end >= to)
                return kByValue;
            const char kind = term(at, end);
            if (kind != Temporal::Number)
                return at == from + 1 && end + 1 == to ? kind : kByValue;
            at = end + 1;
            if (at < to && !arithmetic(t[s[at]]))
                return kByValue;
            while (at < to && arithmetic(t[s[at]]))
                ++at;
        }
        return Temporal::Number;
    }

    // The kind of the first argument of the call whose "(" is at solid k.
    char firstArgument(size_t k) const
    {
        const size_t end = termEnd(t, s, k + 1);
        if (end == kNone || end + 1 >= s.size() || (t[s[end + 1]].text != "," && t[s[end + 1]].text != ")"))
            return kByValue;
        return term(k + 1, end);
    }

    // The kind of the term at solid from..to.
    char term(size_t from, size_t to) const
    {
        const Token &first = t[s[from]];
        if (first.kind == Token::Bind)
            return kByValue;
        if (first.kind == Token::Number || first.kind == Token::String)
            return Temporal::Number;
        if (isWord(first, "DATE") && from != to)
            return Temporal::Date;
        if (isWord(first, "TIMESTAMP") && from != to)
            return Temporal::Timestamp;
        if (first.text == "(")
            return group(from, to);
        if (isWord(first, "CASE"))
            return kByValue;
        if (!isName(first))
            return kByValue;
        std::vector<std::string> parts;
        size_t at = from;
        for (; at <= to && isName(t[s[at]]); at += 2) {
            parts.push_back(identifierName(t[s[at]]));
            if (at + 1 > to || t[s[at + 1]].text != ".")
                break;
        }
        if (at >= to || t[s[at + 1]].text != "(") {
            const std::string &word = parts.back();
            if (parts.size() == 1 && (word == "SYSDATE" || word == "CURRENT_DATE"))
                return Temporal::Date;
            if (parts.size() == 1 &&
                (word == "SYSTIMESTAMP" || word == "CURRENT_TIMESTAMP" || word == "LOCALTIMESTAMP"))
                return Temporal::Timestamp;
            return column(parts);
        }
        const std::string function = parts.size() == 1 ? parts[0] : std::string();
        const size_t open = at + 1;
        if (function == kDatetimeFunctionUpper)
            return kByValue;
        for (const char *f : {"TO_DATE", "ADD_MONTHS", "LAST_DAY", "NEXT_DAY", "NEW_TIME"})
            if (function == f)
                return Temporal::Date;
        for (const char *f : {"TO_TIMESTAMP", "TO_TIMESTAMP_TZ", "FROM_TZ", "SYS_EXTRACT_UTC"})
            if (function == f)
                return Temporal::Timestamp;
        for (const char *f : {"TO_DSINTERVAL", "NUMTODSINTERVAL"})
            if (function == f)
                return Temporal::DaySecond;
        for (const char *f : {"TO_YMINTERVAL", "NUMTOYMINTERVAL"})
            if (function == f)
                return Temporal::YearMonth;
        if (function == "TRUNC" || function == "ROUND") {
            const char arg = firstArgument(open);
            return arg == Temporal::Date || arg == Temporal::Timestamp ? static_cast<char>(Temporal::Date)
                                                                       : arg;
        }
        for (const char *f : {"NVL", "COALESCE", "GREATEST", "LEAST", "MIN", "MAX", "NVL2"})
            if (function == f)
                return firstArgument(open);
        if (function == "CAST") {
            for (size_t j = open + 1; j + 1 < to; ++j) {
                if (!isWord(t[s[j]], "AS") || pairOf(t, s, open, 1) != to)
                    continue;
                const Token &type = t[s[j + 1]];
                if (isWord(type, "DATE"))
                    return Temporal::Date;
                if (isWord(type, "TIMESTAMP"))
                    return Temporal::Timestamp;
                if (isWord(type, "INTERVAL"))
                    return j + 2 < to && isWord(t[s[j + 2]], "DAY") ? Temporal::DaySecond
                                                                    : Temporal::YearMonth;
            }
        }
        return Temporal::Number;
    }

    static constexpr const char *kDatetimeFunctionUpper = "KORVANE_DATETIME";
};

// The pairs of static kinds the server refuses, found by combining values of those kinds.
OraError staticError(char op, char a, char b)
{
    if (a == kByValue || b == kByValue)
        return {};
    const auto sample = [](char kind) {
        Temporal v;
        v.kind = static_cast<Kind>(kind);
        v.fields.year = 2000;
        return v;
    };
    Temporal out;
    const OraError e = combineTemporal(op, sample(a), sample(b), &out);
    return e.code == 1839 ? OraError{} : e;
}

std::vector<Token> copyOf(const std::vector<Token> &t, const std::vector<size_t> &s, size_t from, size_t to)
{
    return std::vector<Token>(t.begin() + static_cast<long>(s[from]),
                              t.begin() + static_cast<long>(s[to]) + 1);
}

} // namespace

OraError rewriteIntervalLiterals(std::vector<Token> &t)
{
    for (;;) {
        const std::vector<size_t> s = solid(t);
        size_t k = 0;
        while (k + 2 < s.size() && !(isWord(t[s[k]], "INTERVAL") && t[s[k + 1]].kind == Token::String &&
                                     intervalField(t[s[k + 2]]) >= 0))
            ++k;
        if (k + 2 >= s.size())
            return {};
        const int leading = intervalField(t[s[k + 2]]);
        size_t end = k + 3;
        const int precision = precisionAt(t, s, end);
        int trailing = leading;
        if (end + 1 < s.size() && isWord(t[s[end]], "TO") && intervalField(t[s[end + 1]]) >= 0) {
            trailing = intervalField(t[s[end + 1]]);
            end += 2;
            precisionAt(t, s, end);
            if (trailing <= leading || (leading <= 1) != (trailing <= 1))
                return oraError(1867);
        }
        std::string text;
        if (const OraError e = intervalText(literalValue(t[s[k + 1]]), leading, trailing, precision, &text);
            e.code)
            return e;
        const std::vector<Token> call = {{Token::Word, leading <= 1 ? "to_yminterval" : "to_dsinterval"},
                                         {Token::Punct, "("},
                                         {Token::String, stringLiteral(text)},
                                         {Token::Punct, ")"}};
        t.erase(t.begin() + static_cast<long>(s[k]), t.begin() + static_cast<long>(s[end - 1]) + 1);
        t.insert(t.begin() + static_cast<long>(s[k]), call.begin(), call.end());
    }
}

OraError rewriteDateArithmetic(std::vector<Token> &t, const ColumnTypeLookup &columnType)
{
    std::vector<TableRef> tables = tablesOf(t, solid(t));
    size_t from = 1; // the solid index to look for the next operator at
    for (;;) {
        const std::vector<size_t> s = solid(t);
        size_t k = from;
        const Typer typer{t, s, tables, columnType};
        std::optional<std::pair<size_t, size_t>> left, right;
        char leftKind = 0, rightKind = 0;
        for (; k + 1 < s.size(); ++k) {
            const Token &op = t[s[k]];
            if (op.kind != Token::Punct || (op.text != "+" && op.text != "-") || !operandEnd(t[s[k - 1]]))
                continue;
            if (k >= 2 && s[k - 1] + 1 == s[k] && t[s[k - 1]].kind == Token::Word &&
                (t[s[k - 1]].text == "e" || t[s[k - 1]].text == "E") && t[s[k - 2]].kind == Token::Number)
                continue; // the sign of an exponent
            // Right: its signs and one term, with the terms "*" and "/" join to it.
            size_t r = k + 1;
            while (r < s.size() && (t[s[r]].text == "-" || t[s[r]].text == "+"))
                ++r;
            size_t rEnd = termEnd(t, s, r);
            if (rEnd == kNone)
                continue;
            bool rightChain = r != k + 1;
            while (rEnd + 2 < s.size() && (t[s[rEnd + 1]].text == "*" || t[s[rEnd + 1]].text == "/")) {
                size_t next = rEnd + 2;
                while (next < s.size() && (t[s[next]].text == "-" || t[s[next]].text == "+"))
                    ++next;
                const size_t e = termEnd(t, s, next);
                if (e == kNone)
                    break;
                rEnd = e;
                rightChain = true;
            }
            // Left: the terms back to where the expression starts; any datetime among them was rewritten
            // before, so more than one term is a number.
            size_t lStart = termStart(t, s, k - 1);
            if (lStart == kNone)
                continue;
            bool leftChain = false;
            while (lStart >= 2 && (t[s[lStart - 1]].text == "*" || t[s[lStart - 1]].text == "/" ||
                                   ((t[s[lStart - 1]].text == "+" || t[s[lStart - 1]].text == "-") &&
                                    operandEnd(t[s[lStart - 2]])))) {
                const size_t st = termStart(t, s, lStart - 2);
                if (st == kNone)
                    break;
                lStart = st;
                leftChain = true;
            }
            const auto chainKind = [&](size_t a, size_t b, bool chain) -> char {
                if (!chain)
                    return typer.term(a, b);
                for (size_t at = a; at <= b;) {
                    const size_t e = termEnd(t, s, at);
                    if (e == kNone || e > b)
                        break;
                    const char kind = typer.term(at, e);
                    if (kind == Temporal::Date || kind == Temporal::Timestamp)
                        return 'x'; // a datetime multiplied, divided or negated
                    at = e + 1;
                    while (at <= b && arithmetic(t[s[at]]))
                        ++at;
                }
                return Temporal::Number;
            };
            leftKind = chainKind(lStart, k - 1, leftChain);
            rightKind = chainKind(r, rEnd, rightChain);
            if (leftKind == 'x' || rightKind == 'x')
                return oraError(932, {"NUMBER", "DATE"});
            if (leftKind == Temporal::Number && rightKind == Temporal::Number)
                continue;
            left = {lStart, k - 1};
            right = {k + 1, rEnd};
            break;
        }
        if (!left)
            return {};
        const char op = t[s[k]].text[0];
        if (const OraError e = staticError(op, leftKind, rightKind); e.code)
            return e;
        // The kinds text keeps the blanks around the operator as written, for the result column's name.
        std::string between;
        for (size_t i = s[left->second] + 1; i < s[right->first]; ++i)
            between += t[i].written.empty() ? t[i].text : t[i].written;
        std::vector<Token> call = {
            {Token::Word, kDatetimeFunction},
            {Token::Punct, "("},
            {Token::String, stringLiteral(std::string(1, leftKind) + between + rightKind)},
            {Token::Punct, ","},
            {Token::Space, " "}};
        const std::vector<Token> a = copyOf(t, s, left->first, left->second);
        const std::vector<Token> b = copyOf(t, s, right->first, right->second);
        call.insert(call.end(), a.begin(), a.end());
        call.push_back({Token::Punct, ","});
        call.push_back({Token::Space, " "});
        call.insert(call.end(), b.begin(), b.end());
        call.push_back({Token::Punct, ")"});
        const size_t at = s[left->first];
        t.erase(t.begin() + static_cast<long>(at), t.begin() + static_cast<long>(s[right->second]) + 1);
        t.insert(t.begin() + static_cast<long>(at), call.begin(), call.end());
        // The next operator may take this call as its left operand.
        from = left->first + 1;
    }
}

std::string withoutDatetimeCalls(const std::string &name)
{
    const std::string head = std::string(kDatetimeFunction) + "('";
    std::string out = name;
    for (size_t at = out.rfind(head); at != std::string::npos; at = out.rfind(head)) {
        // korvane_datetime('<kind><op as written><kind>', left, right): the innermost call first.
        const size_t kindsEnd = out.find('\'', at + head.size());
        if (kindsEnd == std::string::npos || kindsEnd < at + head.size() + 2)
            return name;
        const std::string op = out.substr(at + head.size() + 1, kindsEnd - at - head.size() - 2);
        size_t i = kindsEnd + 1;
        if (out.compare(i, 2, ", ") != 0)
            return name;
        i += 2;
        const size_t leftFrom = i;
        int depth = 0;
        bool quoted = false;
        size_t comma = std::string::npos, close = std::string::npos;
        for (; i < out.size(); ++i) {
            const char c = out[i];
            if (c == '\'')
                quoted = !quoted;
            if (quoted)
                continue;
            if (c == '(')
                ++depth;
            else if (c == ')' && depth == 0) {
                close = i;
                break;
            } else if (c == ')')
                --depth;
            else if (c == ',' && depth == 0 && comma == std::string::npos)
                comma = i;
        }
        if (comma == std::string::npos || close == std::string::npos || out.compare(comma, 2, ", ") != 0)
            return name;
        const std::string left = out.substr(leftFrom, comma - leftFrom);
        const std::string right = out.substr(comma + 2, close - comma - 2);
        out = out.substr(0, at) + left + op + right + out.substr(close + 1);
    }
    return out;
}

std::optional<std::pair<std::string, size_t>> writtenDefaultText(const std::vector<Token> &t, size_t at)
{
    if (at + 1 >= t.size() || !isWord(t[at], "KORVANE_WRITTEN_DEFAULT") || t[at + 1].text != "(")
        return std::nullopt;
    int depth = 0;
    for (size_t k = at + 1; k < t.size(); ++k) {
        depth += t[k].text == "(" ? 1 : t[k].text == ")" ? -1 : 0;
        if (depth == 0)
            return t[k - 1].kind == Token::String ? std::optional(std::make_pair(literalValue(t[k - 1]), k))
                                                  : std::nullopt;
    }
    return std::nullopt;
}

} // namespace standin
