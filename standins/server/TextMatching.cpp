#include "standins/server/TextMatching.h"

#include "standins/wire/OraErrors.h"

#include <unicode/uchar.h>
#include <unicode/uregex.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <vector>

namespace standin {

namespace {

std::vector<UChar32> CodePoints(const unsigned char *text, int length)
{
    std::vector<UChar32> out;
    for (int i = 0; i < length;) {
        UChar32 c;
        U8_NEXT(text, i, length, c);
        out.push_back(c < 0 ? 0xFFFD : c);
    }
    return out;
}

std::vector<UChar32> ValueCodePoints(sqlite3_value *value)
{
    const unsigned char *text = sqlite3_value_text(value);
    return CodePoints(text, sqlite3_value_bytes(value));
}

struct PatternItem
{
    enum Kind { Literal, One, Any } kind;
    UChar32 c = 0;
};

bool Same(UChar32 a, UChar32 b, bool ignoreCase)
{
    return a == b || (ignoreCase && u_foldCase(a, U_FOLD_CASE_DEFAULT) == u_foldCase(b, U_FOLD_CASE_DEFAULT));
}

// Wildcard match with the last % as the backtracking point.
bool Matches(const std::vector<PatternItem> &pattern, const std::vector<UChar32> &text, bool ignoreCase)
{
    size_t p = 0, t = 0, starP = std::string::npos, starT = 0;
    while (t < text.size()) {
        if (p < pattern.size() && pattern[p].kind == PatternItem::Any) {
            starP = p++;
            starT = t;
        } else if (p < pattern.size() &&
                   (pattern[p].kind == PatternItem::One || Same(pattern[p].c, text[t], ignoreCase))) {
            ++p;
            ++t;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            t = ++starT;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p].kind == PatternItem::Any)
        ++p;
    return p == pattern.size();
}

void Like(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL)
            return sqlite3_result_null(ctx);
    const auto *rules = static_cast<const MatchRules *>(sqlite3_user_data(ctx));
    bool hasEscape = false;
    UChar32 escape = 0;
    if (argc == 3) {
        const std::vector<UChar32> e = ValueCodePoints(argv[2]);
        if (e.size() != 1)
            return sqlite3_result_error(ctx, oraError(1425).text.c_str(), -1);
        hasEscape = true;
        escape = e[0];
    }
    std::vector<PatternItem> pattern;
    const std::vector<UChar32> source = ValueCodePoints(argv[0]);
    for (size_t i = 0; i < source.size(); ++i) {
        const UChar32 c = source[i];
        if (hasEscape && c == escape) {
            if (i + 1 >= source.size() ||
                (source[i + 1] != '%' && source[i + 1] != '_' && source[i + 1] != escape))
                return sqlite3_result_error(ctx, oraError(1424).text.c_str(), -1);
            pattern.push_back({PatternItem::Literal, source[++i]});
        } else if (c == '%') {
            pattern.push_back({PatternItem::Any});
        } else if (c == '_') {
            pattern.push_back({PatternItem::One});
        } else {
            pattern.push_back({PatternItem::Literal, c});
        }
    }
    const bool ignoreCase = rules && rules->linguistic && rules->binaryCi;
    sqlite3_result_int(ctx, Matches(pattern, ValueCodePoints(argv[1]), ignoreCase) ? 1 : 0);
}

std::vector<UChar> Utf16(sqlite3_value *value)
{
    const auto *text = reinterpret_cast<const char *>(sqlite3_value_text(value));
    const int length = sqlite3_value_bytes(value);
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
    uregex_setText(re, value.data(), static_cast<int32_t>(value.size()), &status);
    const bool found = U_SUCCESS(status) && uregex_find(re, 0, &status);
    uregex_close(re);
    sqlite3_result_int(ctx, found && U_SUCCESS(status) ? 1 : 0);
}

} // namespace

void installTextMatching(sqlite3 *db, const MatchRules *rules)
{
    void *data = const_cast<MatchRules *>(rules);
    sqlite3_create_function(db, "like", 2, SQLITE_UTF8, data, Like, nullptr, nullptr);
    sqlite3_create_function(db, "like", 3, SQLITE_UTF8, data, Like, nullptr, nullptr);
    sqlite3_create_function(db, "regexp_like", 2, SQLITE_UTF8, data, RegexpLike, nullptr, nullptr);
    sqlite3_create_function(db, "regexp_like", 3, SQLITE_UTF8, data, RegexpLike, nullptr, nullptr);
}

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
