#include "standins/server/SessionFunctions.h"

#include "standins/server/PseudoColumns.h"
#include "standins/server/ScalarFunctions.h"
#include "standins/wire/NumberText.h"
#include "standins/wire/OraErrors.h"
#include "standins/wire/OraFormat.h"
#include "standins/wire/Wire.h"

#include <sqlite3.h>

#include <string>

namespace standin {

namespace {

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
    sqlite3_create_function(db, "korvane_disabled", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            fnDisabled, nullptr, nullptr);
    sqlite3_create_function(db, "chr", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnChr, nullptr,
                            nullptr);
    sqlite3_create_function(db, "initcap", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnInitcap, nullptr,
                            nullptr);
    installScalarFunctions(db);
}

} // namespace standin
