#include "standins/server/SessionFunctions.h"

#include "standins/server/CrossSchemaKeys.h"
#include "standins/server/DateArithmetic.h"
#include "standins/server/PseudoColumns.h"
#include "standins/server/ScalarFunctions.h"
#include "standins/wire/DatetimeArithmetic.h"
#include "standins/wire/NumberText.h"
#include "standins/wire/OraErrors.h"
#include "standins/wire/OraFormat.h"
#include "standins/wire/Wire.h"

#include <sqlite3.h>

#include <cmath>
#include <string>
#include <vector>

namespace standin {

namespace {

// An operand of korvane_datetime as the kind the statement gives it, or for '?' as its value reads.
OraError temporalOperand(char kind, sqlite3_value *v, Temporal *out)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_INTEGER || type == SQLITE_FLOAT) {
        if (kind != '?' && kind != Temporal::Number)
            return oraError(932, {temporalTypeName(static_cast<Temporal::Kind>(kind)), "NUMBER"});
        out->kind = Temporal::Number;
        out->number = sqlite3_value_double(v);
        return {};
    }
    const std::string text(reinterpret_cast<const char *>(sqlite3_value_text(v)),
                           static_cast<size_t>(sqlite3_value_bytes(v)));
    if (kind != '?')
        return readTemporal(static_cast<Temporal::Kind>(kind), text, out) ? OraError{} : oraError(1722);
    if (readTemporal(Temporal::Number, text, out) || readTemporal(Temporal::DaySecond, text, out) ||
        readTemporal(Temporal::YearMonth, text, out))
        return {};
    if (!readTemporal(Temporal::Date, text, out))
        return oraError(1722);
    if (text.find('.') != std::string::npos)
        out->kind = Temporal::Timestamp;
    return {};
}

// korvane_written_default(value, 'as written'): the value; the text is the dictionary's.
void fnWrittenDefault(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    sqlite3_result_value(ctx, argv[0]);
}

// korvane_datetime('<kind><operator as written><kind>', a, b) (DateArithmetic.h).
void fnDatetime(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const std::string kinds(reinterpret_cast<const char *>(sqlite3_value_text(argv[0])));
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL || sqlite3_value_type(argv[2]) == SQLITE_NULL ||
        kinds.size() < 3) {
        sqlite3_result_null(ctx);
        return;
    }
    const char op = kinds.find('-') != std::string::npos ? '-' : '+';
    Temporal a, b, result;
    OraError e = temporalOperand(kinds.front(), argv[1], &a);
    if (!e.code)
        e = temporalOperand(kinds.back(), argv[2], &b);
    if (!e.code)
        e = combineTemporal(op, a, b, &result);
    if (e.code) {
        sqlite3_result_error(ctx, e.text.c_str(), -1);
        return;
    }
    if (result.kind != Temporal::Number) {
        const std::string text = temporalText(result);
        sqlite3_result_text(ctx, text.c_str(), -1, SQLITE_TRANSIENT);
    } else if (std::nearbyint(result.number) == result.number && std::fabs(result.number) < 9.0e15) {
        sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(result.number));
    } else {
        sqlite3_result_double(ctx, result.number);
    }
}

void fnChr(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    const sqlite3_int64 n = sqlite3_value_int64(argv[0]);
    if (n < 0 || n > 0xFFFFFFFFLL) {
        sqlite3_result_error(ctx, oraError(1426).text.c_str(), -1);
        return;
    }
    std::string bytes;
    for (int shift = 24; shift > 0; shift -= 8)
        if (n >> shift)
            bytes += static_cast<char>((n >> shift) & 0xFF);
    bytes += static_cast<char>(n & 0xFF);
    sqlite3_result_text(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void fnCursor(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const auto *query = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const std::string value = std::string(kCursorValueTag) + (query ? query : "");
    sqlite3_result_blob(ctx, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
}

// A row's ROWID; NULL where SQLite has no rowid (the rows of a view).
void fnRowid(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) != SQLITE_INTEGER) {
        sqlite3_result_null(ctx);
        return;
    }
    const std::string text = rowidText(sqlite3_value_int64(argv[0]));
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

// TO_CHAR(value [, format]): a date or timestamp in the format's picture; a number without a format as
// the server writes it; anything else as text.
void fnToChar(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    if (argc == 1 && sqlite3_value_type(argv[0]) == SQLITE_FLOAT) {
        const std::string number = numberText(sqlite3_value_double(argv[0]));
        sqlite3_result_text(ctx, number.c_str(), -1, SQLITE_TRANSIENT);
        return;
    }
    const std::string text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    const int kind = sqlite3_value_type(argv[0]);
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL &&
        (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT)) {
        std::string formatted;
        if (!numberWithFormat(sqlite3_value_double(argv[0]),
                              reinterpret_cast<const char *>(sqlite3_value_text(argv[1])), &formatted)) {
            sqlite3_result_error(ctx, oraError(1481).text.c_str(), -1);
            return;
        }
        sqlite3_result_text(ctx, formatted.c_str(), -1, SQLITE_TRANSIENT);
        return;
    }
    DateTimeFields fields;
    const auto *formats = static_cast<const SessionFormats *>(sqlite3_user_data(ctx));
    if (argc == 1 && formats && !formats->dateFormat.empty() && kind == SQLITE_TEXT &&
        parseStoredDateTime(text, fields)) {
        const std::string formatted = formatWithFormat(fields, formats->dateFormat, 6);
        sqlite3_result_text(ctx, formatted.c_str(), -1, SQLITE_TRANSIENT);
        return;
    }
    if (argc > 1 && sqlite3_value_type(argv[1]) != SQLITE_NULL &&
        sqlite3_value_type(argv[0]) == SQLITE_TEXT && parseStoredDateTime(text, fields)) {
        const std::string formatted =
            formatWithFormat(fields, reinterpret_cast<const char *>(sqlite3_value_text(argv[1])), 6);
        sqlite3_result_text(ctx, formatted.c_str(), -1, SQLITE_TRANSIENT);
        return;
    }
    sqlite3_result_text(ctx, text.c_str(), -1, SQLITE_TRANSIENT);
}

// Each run of letters and digits with its first letter in capitals and the rest in small letters
// (ASCII; other bytes pass as they are and end a word).
void fnInitcap(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string text = reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    bool inWord = false;
    for (char &c : text) {
        const bool alnum = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (alnum && !inWord && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (alnum && inWord && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        inWord = alnum;
    }
    sqlite3_result_text(ctx, text.c_str(), -1, SQLITE_TRANSIENT);
}

// korvane_listagg(value, separator, order, key, ...): LISTAGG ... WITHIN GROUP (ORDER BY key, ...), its
// values (NULLs left out) joined in the keys' order; NULL when there are none. Longer than a VARCHAR2
// holds, ORA-01489; korvane_listagg_truncated(value, separator, indicator, with count, order, key, ...),
// ON OVERFLOW TRUNCATE, ends with the values that fit, the indicator and the count of those left out.
struct ListaggKey
{
    int type = SQLITE_NULL;
    double number = 0;
    std::string text;
};
constexpr size_t kListaggLimit = 4000;
struct ListaggState
{
    std::string separator;
    bool truncate = false, withCount = false;
    std::string indicator;
    std::vector<int> orders;
    std::vector<std::pair<std::vector<ListaggKey>, std::string>> rows;
};

void listaggStep(sqlite3_context *ctx, int argc, sqlite3_value **argv)
{
    auto **slot = static_cast<ListaggState **>(sqlite3_aggregate_context(ctx, sizeof(ListaggState *)));
    if (!slot)
        return;
    if (!*slot) {
        *slot = new ListaggState;
        if (sqlite3_value_type(argv[1]) != SQLITE_NULL)
            (*slot)->separator = reinterpret_cast<const char *>(sqlite3_value_text(argv[1]));
        (*slot)->truncate = sqlite3_user_data(ctx) != nullptr;
        if ((*slot)->truncate && argc > 3) {
            if (sqlite3_value_type(argv[2]) != SQLITE_NULL)
                (*slot)->indicator = reinterpret_cast<const char *>(sqlite3_value_text(argv[2]));
            (*slot)->withCount = sqlite3_value_int(argv[3]) != 0;
        }
        for (int i = (*slot)->truncate ? 4 : 2; i + 1 < argc; i += 2)
            (*slot)->orders.push_back(sqlite3_value_int(argv[i]));
    }
    const int type = sqlite3_value_type(argv[0]);
    if (type == SQLITE_NULL)
        return;
    std::string value = type == SQLITE_FLOAT ? numberText(sqlite3_value_double(argv[0]))
                                             : reinterpret_cast<const char *>(sqlite3_value_text(argv[0]));
    std::vector<ListaggKey> keys;
    for (int i = (*slot)->truncate ? 5 : 3; i < argc; i += 2) {
        ListaggKey key;
        key.type = sqlite3_value_type(argv[i]);
        if (key.type == SQLITE_INTEGER || key.type == SQLITE_FLOAT)
            key.number = sqlite3_value_double(argv[i]);
        else if (key.type != SQLITE_NULL)
            key.text = reinterpret_cast<const char *>(sqlite3_value_text(argv[i]));
        keys.push_back(key);
    }
    (*slot)->rows.emplace_back(std::move(keys), std::move(value));
}

void listaggFinal(sqlite3_context *ctx)
{
    auto **slot = static_cast<ListaggState **>(sqlite3_aggregate_context(ctx, 0));
    ListaggState *state = slot ? *slot : nullptr;
    if (!state || state->rows.empty()) {
        sqlite3_result_null(ctx);
        delete state;
        return;
    }
    const auto before = [&](const std::vector<ListaggKey> &a, const std::vector<ListaggKey> &b) {
        for (size_t i = 0; i < a.size() && i < b.size() && i < state->orders.size(); ++i) {
            const bool descending = state->orders[i] & 1;
            // NULLs come last ascending and first descending, unless the key says otherwise.
            const bool nullsLast = descending == ((state->orders[i] & 2) != 0);
            const bool aNull = a[i].type == SQLITE_NULL, bNull = b[i].type == SQLITE_NULL;
            if (aNull || bNull) {
                if (aNull == bNull)
                    continue;
                return aNull != nullsLast;
            }
            const bool aText = a[i].type == SQLITE_TEXT || a[i].type == SQLITE_BLOB;
            const bool bText = b[i].type == SQLITE_TEXT || b[i].type == SQLITE_BLOB;
            int order = aText != bText              ? (aText ? 1 : -1)
                        : aText                     ? a[i].text.compare(b[i].text)
                        : a[i].number < b[i].number ? -1
                                                    : a[i].number > b[i].number;
            if (descending)
                order = -order;
            if (order != 0)
                return order < 0;
        }
        return false;
    };
    std::stable_sort(state->rows.begin(), state->rows.end(),
                     [&](const auto &a, const auto &b) { return before(a.first, b.first); });
    std::string joined;
    size_t taken = 0;
    for (; taken < state->rows.size(); ++taken) {
        const std::string next = (taken ? state->separator : std::string()) + state->rows[taken].second;
        // Truncated, the values that fit end with a separator, the indicator and the count.
        const std::string tail =
            state->separator + state->indicator +
            (state->withCount ? "(" + std::to_string(state->rows.size() - taken) + ")" : "");
        if (state->truncate && joined.size() + next.size() > kListaggLimit) {
            joined += tail;
            break;
        }
        joined += next;
    }
    if (joined.size() > kListaggLimit) {
        sqlite3_result_error(ctx, oraError(1489).text.c_str(), -1);
        delete state;
        return;
    }
    sqlite3_result_text(ctx, joined.c_str(), static_cast<int>(joined.size()), SQLITE_TRANSIENT);
    delete state;
}

// match(pattern, value), which SQLite calls for value MATCH pattern: 'korvane:json' whether the value is
// a JSON object or array (IS JSON), 'korvane:not json' the opposite; NULL for a NULL value.
void fnMatch(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    const unsigned char *pattern = sqlite3_value_text(argv[0]);
    const std::string test = pattern ? reinterpret_cast<const char *>(pattern) : "";
    if (test != "korvane:json" && test != "korvane:not json") {
        sqlite3_result_error(ctx, oraError(902).text.c_str(), -1);
        return;
    }
    if (sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_stmt *st = nullptr;
    bool json = false;
    if (sqlite3_prepare_v2(
            sqlite3_context_db_handle(ctx),
            "SELECT CASE WHEN json_valid(?1) THEN json_type(?1) IN ('object', 'array') ELSE 0 END", -1, &st,
            nullptr) == SQLITE_OK) {
        sqlite3_bind_value(st, 1, argv[1]);
        json = sqlite3_step(st) == SQLITE_ROW && sqlite3_column_int(st, 0) != 0;
    }
    sqlite3_finalize(st);
    sqlite3_result_int(ctx, json == (test == "korvane:json"));
}

// A disabled constraint's check holds for every row.
void fnDisabled(sqlite3_context *ctx, int, sqlite3_value **)
{
    sqlite3_result_int(ctx, 1);
}

} // namespace

bool writableDatePicture(const std::string &picture)
{
    static const char *const words[] = {"YYYY", "HH24", "HH", "MM", "MI", "DD", "SS", "FF", "TZR"};
    for (size_t p = 0; p < picture.size();) {
        const auto at = [&](const char *word) {
            const size_t n = strlen(word);
            if (picture.size() - p < n)
                return false;
            for (size_t i = 0; i < n; ++i)
                if (toupper(static_cast<unsigned char>(picture[p + i])) != word[i])
                    return false;
            return true;
        };
        const char *const *found = std::find_if(std::begin(words), std::end(words), at);
        if (found != std::end(words)) {
            p += strlen(*found);
            continue;
        }
        if (isalpha(static_cast<unsigned char>(picture[p])))
            return false;
        ++p;
    }
    return true;
}

void installSessionFunctions(sqlite3 *db, const SessionFormats *formats)
{
    sqlite3_create_function(db, "korvane_cursor", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnCursor,
                            nullptr, nullptr);
    sqlite3_create_function(db, "korvane_rowid", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnRowid,
                            nullptr, nullptr);
    sqlite3_create_function(db, "to_char", -1, SQLITE_UTF8, const_cast<SessionFormats *>(formats), fnToChar,
                            nullptr, nullptr);
    sqlite3_create_function(db, "match", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnMatch, nullptr,
                            nullptr);
    sqlite3_create_function(db, "korvane_listagg", -1, SQLITE_UTF8, nullptr, nullptr, listaggStep,
                            listaggFinal);
    static int truncated = 1;
    sqlite3_create_function(db, "korvane_listagg_truncated", -1, SQLITE_UTF8, &truncated, nullptr,
                            listaggStep, listaggFinal);
    sqlite3_create_function(db, "korvane_disabled", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            fnDisabled, nullptr, nullptr);
    sqlite3_create_function(db, "chr", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnChr, nullptr,
                            nullptr);
    sqlite3_create_function(db, "initcap", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnInitcap, nullptr,
                            nullptr);
    sqlite3_create_function(db, kDatetimeFunction, 3, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnDatetime,
                            nullptr, nullptr);
    sqlite3_create_function(db, kWrittenDefaultFunction, 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            fnWrittenDefault, nullptr, nullptr);
    installScalarFunctions(db);
    installCrossKeyFunctions(db);
}

} // namespace standin
