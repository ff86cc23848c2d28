/*
 * Supplies the SQL functions behind LIKE and REGEXP_LIKE on a SQLite connection, with the
 * session's NLS rules deciding on case. LIKE compiles its pattern into items, caches the result
 * with the statement, and matches by bytes where that gives the same answer, otherwise by code
 * points. REGEXP_LIKE converts both arguments to UTF-16 and hands them to ICU. The rules reach
 * both functions by pointer, so a change made through setMatchRule applies from the next call.
 */
#include "standins/server/TextMatching.h"

#include "standins/wire/OraErrors.h"

#include <unicode/uchar.h>
#include <unicode/uregex.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

namespace {

// One step of a LIKE pattern: a given code point, exactly one code point of any value, or a run of
// any length. c has meaning only for Literal.
struct PatternItem
{
    enum Kind { Literal, One, Any } kind;
    UChar32 c = 0;
};

bool Same(UChar32 a, UChar32 b, bool ignoreCase)
{
    // This folding maps one code point to one code point, so a single letter never equals a
    // sequence such as "ss".
    return a == b || (ignoreCase && u_foldCase(a, U_FOLD_CASE_DEFAULT) == u_foldCase(b, U_FOLD_CASE_DEFAULT));
}

// The code point at byte offset at, which moves past it; malformed bytes read as U+FFFD.
UChar32 NextCodePoint(const unsigned char *text, int &at, int length)
{
    UChar32 c;
    U8_NEXT(text, at, length, c);
    return c < 0 ? 0xFFFD : c;
}

// Wildcard match with the last % as the backtracking point, read straight from the UTF-8 bytes.
bool Matches(const std::vector<PatternItem> &pattern, const unsigned char *text, int length, bool ignoreCase)
{
    // starP is the last % passed, or npos before the first, and starT is where the text after it
    // is currently assumed to begin. For %ab on "aab", the first try fails at the second a, starT
    // moves to 1, and the retry matches.
    size_t p = 0, starP = std::string::npos;
    int t = 0, starT = 0;
    while (t < length) {
        int next = t;
        const UChar32 c = NextCodePoint(text, next, length);
        if (p < pattern.size() && pattern[p].kind == PatternItem::Any) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() &&
                   (pattern[p].kind == PatternItem::One || Same(pattern[p].c, c, ignoreCase))) {
            ++p;
            t = next;
        } else if (starP != std::string::npos) {
            // Lets the last % take one more code point and tries the rest of the pattern again.
            // Earlier % items need no retry, since the part between them has already matched as
            // far left as possible.
            p = starP + 1;
            NextCodePoint(text, starT, length);
            t = starT;
        } else {
            return false;
        }
    }
    // The text is used up, so only % items, which can match nothing, may remain.
    while (p < pattern.size() && pattern[p].kind == PatternItem::Any)
        ++p;
    return p == pattern.size();
}

// A pattern read once per statement: SQLite keeps it beside a constant pattern argument, so the rows
// of one scan are matched without reading the pattern again.
struct CompiledPattern
{
    std::vector<PatternItem> items;
    // Kept with the items because the same pattern text compiles differently under another escape
    // character; Like compares both fields before reusing a cached pattern.
    bool hasEscape = false;
    UChar32 escape = 0;
    // Without "_" and without U+FFFD (what a malformed byte reads as), a case-sensitive match is one of
    // bytes: the literal runs between the "%"s, as UTF-8, found in order.
    bool byBytes = false;
    bool leadingAny = false, trailingAny = false;
    // There is one run more than there are % signs, empty ones included: a%b% gives "a", "b" and
    // "".
    std::vector<std::string> runs;
};

// An early return leaves byBytes false, and the runs gathered so far are then not read.
void PrepareByteMatch(CompiledPattern &pattern)
{
    std::string run;
    for (const PatternItem &item : pattern.items) {
        if (item.kind == PatternItem::One || (item.kind == PatternItem::Literal && item.c == 0xFFFD))
            return;
        if (item.kind == PatternItem::Any) {
            pattern.runs.push_back(run);
            run.clear();
            continue;
        }
        char bytes[U8_MAX_LENGTH];
        int at = 0;
        UBool error = false;
        U8_APPEND(bytes, at, U8_MAX_LENGTH, item.c, error);
        if (error)
            return;
        run.append(bytes, size_t(at));
    }
    pattern.runs.push_back(run);
    pattern.leadingAny = !pattern.items.empty() && pattern.items.front().kind == PatternItem::Any;
    pattern.trailingAny = !pattern.items.empty() && pattern.items.back().kind == PatternItem::Any;
    pattern.byBytes = true;
}

// The runs of the pattern in order: the first at the start, the last at the end, the others leftmost.
bool MatchesBytes(const CompiledPattern &pattern, const unsigned char *text, int length)
{
    const std::string_view subject(reinterpret_cast<const char *>(text), size_t(length));
    const std::vector<std::string> &runs = pattern.runs;
    // A single run means the pattern has no %, so the whole text must equal it.
    if (runs.size() == 1)
        return subject == runs.front();
    const std::string &first = runs.front(), &last = runs.back();
    // The length test keeps the first and last run from sharing bytes: "aba" starts with "ab" and
    // ends with "ba", yet must not match ab%ba.
    if (subject.size() < first.size() + last.size() || subject.compare(0, first.size(), first) != 0 ||
        subject.compare(subject.size() - last.size(), last.size(), last) != 0)
        return false;
    size_t at = first.size();
    const size_t end = subject.size() - last.size();
    for (size_t i = 1; i + 1 < runs.size(); ++i) {
        // The search stops before the bytes reserved for the last run. Taking the leftmost hit
        // leaves the most room for later runs, and an empty run from %% is found at once.
        const size_t found = subject.substr(0, end).find(runs[i], at);
        if (found == std::string_view::npos)
            return false;
        at = found + runs[i].size();
    }
    return true;
}

// The pattern's items, or the ORA error number it is refused with.
int Compile(sqlite3_value *value, CompiledPattern &out)
{
    const unsigned char *text = sqlite3_value_text(value);
    // The length is asked for after the text, so it counts the bytes of the UTF-8 form just
    // fetched.
    const int length = sqlite3_value_bytes(value);
    for (int i = 0; i < length;) {
        const UChar32 c = NextCodePoint(text, i, length);
        // The escape is tested before the wildcards, so it may itself be % or _: with % as escape,
        // %% is a literal percent sign. An escape that ends the pattern or precedes an ordinary
        // character is refused.
        if (out.hasEscape && c == out.escape) {
            if (i >= length)
                return 1424;
            const UChar32 escaped = NextCodePoint(text, i, length);
            if (escaped != '%' && escaped != '_' && escaped != out.escape)
                return 1424;
            out.items.push_back({PatternItem::Literal, escaped});
        } else if (c == '%') {
            out.items.push_back({PatternItem::Any});
        } else if (c == '_') {
            out.items.push_back({PatternItem::One});
        } else {
            out.items.push_back({PatternItem::Literal, c});
        }
    }
    return 0;
}

// SQLite calls like(pattern, text [, escape]) for "text LIKE pattern", so the pattern is the first
// argument. A NULL in any argument makes the result NULL.
void Like(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    const auto *rules = static_cast<const MatchRules *>(sqlite3_user_data(ctx));
    bool hasEscape = false;
    UChar32 escape = 0;
    if (argc == 3) {
        const unsigned char *e = sqlite3_value_text(argv[2]);
        const int length = sqlite3_value_bytes(argv[2]);
        int at = 0;
        if (length > 0)
            escape = NextCodePoint(e, at, length);
        // The escape must be exactly one code point, not one byte: a two-byte letter ends at 2 of
        // 2 and passes, while "ab" ends at 1 of 2 and is refused.
        if (length == 0 || at != length)
            return sqlite3_result_error(ctx, oraError(1425).text.c_str(), -1);
        hasEscape = true;
    }
    auto *pattern = static_cast<CompiledPattern *>(sqlite3_get_auxdata(ctx, 0));
    // SQLite ties the cached pattern to argument 0 alone, while the escape can differ from row to
    // row, so a changed escape forces a new compile.
    if (pattern == nullptr || pattern->hasEscape != hasEscape || pattern->escape != escape) {
        auto fresh = std::make_unique<CompiledPattern>();
        fresh->hasEscape = hasEscape;
        fresh->escape = escape;
        if (const int error = Compile(argv[0], *fresh))
            return sqlite3_result_error(ctx, oraError(error).text.c_str(), -1);
        PrepareByteMatch(*fresh);
        pattern = fresh.release();
        sqlite3_set_auxdata(ctx, 0, pattern, [](void *p) { delete static_cast<CompiledPattern *>(p); });
        // SQLite may drop the pattern at once (an argument that is not constant): read it back.
        pattern = static_cast<CompiledPattern *>(sqlite3_get_auxdata(ctx, 0));
        if (pattern == nullptr)
            return sqlite3_result_error_nomem(ctx);
    }
    // LIKE ignores case only when both settings ask for it; RegexpLike looks at binaryCi alone.
    const bool ignoreCase = rules && rules->linguistic && rules->binaryCi;
    const unsigned char *text = sqlite3_value_text(argv[1]);
    const int length = sqlite3_value_bytes(argv[1]);
    const bool matched = pattern->byBytes && !ignoreCase ? MatchesBytes(*pattern, text, length)
                                                         : Matches(pattern->items, text, length, ignoreCase);
    sqlite3_result_int(ctx, matched ? 1 : 0);
}

std::vector<UChar> Utf16(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const int length = sqlite3_value_bytes(value);
    // UTF-16 never needs more units than UTF-8 has bytes (three bytes give one unit, four give
    // two), so this size is enough, with one spare for the terminator.
    std::vector<UChar> out(static_cast<size_t>(length) + 1);
    int32_t written = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &written, text, length, 0xFFFD,
                         nullptr, &status);
    out.resize(U_SUCCESS(status) ? static_cast<size_t>(written) : 0);
    return out;
}

// REGEXP_LIKE (value, pattern [, match parameter]): 'i' ignores case, 'c' respects it; without either,
// NLS_SORT decides.
void RegexpLike(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const auto *rules = static_cast<const MatchRules *>(sqlite3_user_data(ctx));
    bool ignoreCase = rules && rules->binaryCi;
    if (argc == 3 && sqlite3_value_type(argv[2]) != SQLITE_NULL) {
        // The last i or c wins, so "ic" respects case. A NULL parameter leaves the session's rule
        // in force.
        for (const unsigned char *p = sqlite3_value_text(argv[2]); *p; ++p) {
            if (*p == 'i')
                ignoreCase = true;
            else if (*p == 'c')
                ignoreCase = false;
        }
    }
    const std::vector<UChar> pattern = Utf16(argv[1]);
    const std::vector<UChar> value = Utf16(argv[0]);
    UErrorCode status = U_ZERO_ERROR;
    UParseError parse;
    URegularExpression *re = uregex_open(pattern.data(), static_cast<int32_t>(pattern.size()),
                                         ignoreCase ? UREGEX_CASE_INSENSITIVE : 0, &parse, &status);
    if (U_FAILURE(status)) {
        if (re)
            uregex_close(re);
        return sqlite3_result_error(ctx, oraError(12725).text.c_str(), -1);
    }
    // ICU reads the value in place without copying it, so the vector must outlive the expression.
    uregex_setText(re, value.data(), static_cast<int32_t>(value.size()), &status);
    // A match anywhere in the value is enough, unless the pattern itself is anchored.
    const bool found = U_SUCCESS(status) && uregex_find(re, 0, &status);
    uregex_close(re);
    sqlite3_result_int(ctx, found && U_SUCCESS(status) ? 1 : 0);
}

} // namespace

// SQLite evaluates its LIKE operator through the function named like, with a third argument when
// ESCAPE is given, hence both forms. Only the pointer to rules is stored, so they must outlive
// their use by the connection.
void installTextMatching(sqlite3 *db, const MatchRules *rules)
{
    void *data = const_cast<MatchRules *>(rules);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8, data, Like, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, SQLITE_UTF8, data, Like, nullptr, nullptr);
    sqlite3_create_function(db, "regexp_like", 2, SQLITE_UTF8, data, RegexpLike, nullptr, nullptr);
    sqlite3_create_function(db, "regexp_like", 3, SQLITE_UTF8, data, RegexpLike, nullptr, nullptr);
}

// Returns an empty string on success, or the refusal text with the rules unchanged. Names and
// values are compared exactly, in upper case. ANSI has the same effect as LINGUISTIC.
std::string setMatchRule(MatchRules &rules, const std::string &name, const std::string &value)
{
    if (name == "NLS_COMP" && (value == "BINARY" || value == "LINGUISTIC" || value == "ANSI")) {
        rules.linguistic = value != "BINARY";
        return {};
    }
    if (name == "NLS_SORT" && (value == "BINARY" || value == "BINARY_CI")) {
        rules.binaryCi = value == "BINARY_CI";
        return {};
    }
    return oraError(12705).text;
}

} // namespace standin
