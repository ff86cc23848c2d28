/*
 * Registers the scalar JSON functions and the row-producing korvane_json_table on a SQLite
 * connection. Values at a path are read by lookUp, which asks SQLite's own json_type and
 * json_extract, so callers see both the JSON type and the value. A scan of the table goes through
 * bestIndex, open and filter; filter parses each distinct spec text once and has rowsOf build the
 * whole row list in the cursor, which next, eof and column then only walk. A row is a sparse map
 * from column index to Cell, and an index without an entry reads as NULL.
 */
#include "standins/server/JsonFunctions.h"

#include "standins/server/JsonTableRewrite.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace standin {

namespace {

// A value read from a document: SQLite's type and its text or number.
struct Cell
{
    // Decides which of the other fields counts, so a fresh Cell is SQL NULL.
    int type = SQLITE_NULL;
    sqlite3_int64 integer = 0;
    double real = 0;
    std::string text;
};

// A blob is taken byte for byte and anything else in SQLite's text form, so JSON held in a BLOB
// parses like JSON text.
std::string textOf(sqlite3_value *v)
{
    const int type = sqlite3_value_type(v);
    if (type == SQLITE_NULL)
        return {};
    const void *bytes = type == SQLITE_BLOB ? sqlite3_value_blob(v) : sqlite3_value_text(v);
    // The pointer has to be fetched before the size: sqlite3_value_text may convert the value, and
    // sqlite3_value_bytes then gives the length of the converted form.
    return std::string(static_cast<const char *>(bytes), static_cast<size_t>(sqlite3_value_bytes(v)));
}

// What json_type and json_extract answer for the path of the document; type empty when it holds nothing
// there or is no JSON.
struct Found
{
    // A JSON null has the type "null" with a NULL value, while an absent path leaves the type
    // empty; fnExists depends on that difference.
    std::string type;
    Cell value;
};

// A failure, such as a path SQLite can't parse, also ends as an empty Found, so callers can't tell
// it from a path that holds nothing.
Found lookUp(sqlite3 *db, const std::string &doc, const std::string &path)
{
    Found found;
    sqlite3_stmt *st = nullptr;
    // json_type and json_extract raise an error on malformed text; the json_valid test in front
    // turns that case into NULL.
    if (sqlite3_prepare_v2(
            db,
            "SELECT CASE WHEN json_valid(?1) THEN json_type(?1, ?2) END, CASE WHEN json_valid(?1) "
            "THEN json_extract(?1, ?2) END",
            -1, &st, nullptr) != SQLITE_OK)
        return found;
    sqlite3_bind_text(st, 1, doc.c_str(), static_cast<int>(doc.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 2, path.c_str(), -1, SQLITE_TRANSIENT);
    if (sqlite3_step(st) == SQLITE_ROW && sqlite3_column_type(st, 0) != SQLITE_NULL) {
        found.type = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        // JSON true and false arrive as the integers 1 and 0, so only found.type still tells them
        // from numbers.
        found.value.type = sqlite3_column_type(st, 1);
        if (found.value.type == SQLITE_INTEGER)
            found.value.integer = sqlite3_column_int64(st, 1);
        else if (found.value.type == SQLITE_FLOAT)
            found.value.real = sqlite3_column_double(st, 1);
        else if (found.value.type != SQLITE_NULL)
            found.value.text = reinterpret_cast<const char *>(sqlite3_column_text(st, 1));
    }
    sqlite3_finalize(st);
    return found;
}

// The JSON texts a row path gives: the elements of the array for path[*], else the one value there.
std::vector<std::string> items(sqlite3 *db, const std::string &doc, const std::string &path)
{
    std::vector<std::string> out;
    // For "$.items[*]" the base is "$.items"; the shortest such path, "$[*]", has four characters
    // and gives "$".
    const bool each = path.size() > 3 && path.compare(path.size() - 3, 3, "[*]") == 0;
    const std::string base = each ? path.substr(0, path.size() - 3) : path;
    const Found found = lookUp(db, doc, base);
    if (found.type.empty() || found.type == "null")
        return out;
    // When [*] stands on something that is no array, the value itself is the one item: {"a":5}
    // under "$.a[*]" gives the single item 5.
    if (!each || found.type != "array") {
        sqlite3_stmt *st = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT json(json_extract(?1, ?2))", -1, &st, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(st, 1, doc.c_str(), static_cast<int>(doc.size()), SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, base.c_str(), -1, SQLITE_TRANSIENT);
            if (found.type == "object" || found.type == "array") {
                if (sqlite3_step(st) == SQLITE_ROW)
                    out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
            }
        }
        sqlite3_finalize(st);
        if (out.empty()) {
            // A scalar as a document of its own.
            sqlite3_stmt *q = nullptr;
            // json_quote puts text in quotes, so abc becomes "abc", which lookUp then accepts as a
            // document for the item's columns.
            if (sqlite3_prepare_v2(db, "SELECT json_quote(json_extract(?1, ?2))", -1, &q, nullptr) ==
                SQLITE_OK) {
                sqlite3_bind_text(q, 1, doc.c_str(), static_cast<int>(doc.size()), SQLITE_TRANSIENT);
                sqlite3_bind_text(q, 2, base.c_str(), -1, SQLITE_TRANSIENT);
                if (sqlite3_step(q) == SQLITE_ROW && sqlite3_column_type(q, 0) != SQLITE_NULL)
                    out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(q, 0)));
            }
            sqlite3_finalize(q);
        }
        return out;
    }
    sqlite3_stmt *st = nullptr;
    // A null element stays in as the text null and still gives a row, so [1,null] makes two items.
    // The key is the element's index, so sorting by it keeps array order, on which the ordinality
    // count relies.
    if (sqlite3_prepare_v2(
            db,
            "SELECT CASE WHEN type IN ('object', 'array') THEN value ELSE json_quote(value) END "
            "FROM json_each(?1, ?2) ORDER BY key",
            -1, &st, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(st, 1, doc.c_str(), static_cast<int>(doc.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, base.c_str(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step(st) == SQLITE_ROW)
            out.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
    }
    sqlite3_finalize(st);
    return out;
}

bool numeric(const std::string &type)
{
    return type == "NUMBER" || type == "INTEGER" || type == "INT" || type == "SMALLINT" ||
           type == "DECIMAL" || type == "NUMERIC" || type == "FLOAT" || type == "BINARY_DOUBLE" ||
           type == "BINARY_FLOAT";
}

// Integers are printed in full, as %.15g would round one with more than 15 significant digits. For
// reals it drops trailing zeros: 2.50 becomes "2.5".
std::string numberText(const Cell &c)
{
    if (c.type == SQLITE_INTEGER)
        return std::to_string(c.integer);
    char text[64];
    std::snprintf(text, sizeof text, "%.15g", c.real);
    return text;
}

// A column's value as its type reads it: a scalar only, unless FORMAT JSON.
Cell columnValue(sqlite3 *db, const std::string &item, const JsonTableColumn &column, int ordinal)
{
    Cell cell;
    if (column.ordinality) {
        cell.type = SQLITE_INTEGER;
        cell.integer = ordinal;
        return cell;
    }
    const Found found = lookUp(db, item, column.path);
    // EXISTS is settled before the null test below, because a JSON null still counts as present.
    if (column.exists) {
        const bool there = !found.type.empty();
        if (numeric(column.type)) {
            cell.type = SQLITE_INTEGER;
            cell.integer = there;
        } else {
            cell.type = SQLITE_TEXT;
            cell.text = there ? "true" : "false";
        }
        return cell;
    }
    if (found.type.empty() || found.type == "null")
        return cell;
    const bool structured = found.type == "object" || found.type == "array";
    // Both mismatches give NULL: an object or array without FORMAT JSON, and a scalar with it.
    if (structured != column.formatJson)
        return cell;
    if (found.type == "true" || found.type == "false") {
        cell.type = SQLITE_TEXT;
        cell.text = found.type;
        return cell;
    }
    cell = found.value;
    if (numeric(column.type) && cell.type == SQLITE_TEXT) {
        char *end = nullptr;
        const double number = std::strtod(cell.text.c_str(), &end);
        // The text must be a number to its last character: "12.5" becomes 12.5, while "12x" stops
        // at the x and an empty text reads nothing, so both give NULL.
        if (end == cell.text.c_str() || *end)
            return {};
        cell = {SQLITE_FLOAT, 0, number, {}};
    } else if (!numeric(column.type) && !column.type.empty() &&
               (cell.type == SQLITE_INTEGER || cell.type == SQLITE_FLOAT)) {
        // The new Cell is built from the old one before the assignment, so numberText still sees
        // the number. A column without a written type skips this and keeps SQLite's number.
        cell = {SQLITE_TEXT, 0, 0, numberText(cell)};
    }
    // strtod yields a real even for "42", so the integer types need this step to answer the
    // integer 42.
    if ((column.type == "INTEGER" || column.type == "INT" || column.type == "SMALLINT") &&
        cell.type == SQLITE_FLOAT)
        cell = {SQLITE_INTEGER, static_cast<sqlite3_int64>(cell.real), 0, {}};
    return cell;
}

using Row = std::map<int, Cell>;

// The rows of a path at the document: each item's columns, joined with the rows of its nested paths one
// path at a time (the others' columns NULL); an item no nested path gives a row keeps its own.
void rowsOf(sqlite3 *db, const JsonTablePath &path, const std::string &doc, std::vector<Row> *out)
{
    // Starts afresh in each call, so an ordinality column of a nested path counts from 1 within
    // its parent item.
    int ordinal = 0;
    for (const std::string &item : items(db, doc, path.path)) {
        Row base;
        ++ordinal;
        for (const JsonTableColumn &column : path.columns)
            base[column.index] = columnValue(db, item, column, ordinal);
        bool joined = false;
        for (const JsonTablePath &nested : path.nested) {
            std::vector<Row> inner;
            // The item is the nested path's document, so "$" in a nested path means this item.
            rowsOf(db, nested, item, &inner);
            for (Row &row : inner) {
                // The indices don't clash, since one counter numbers the columns of all levels.
                // Two nested paths with 2 and 3 rows give 5 rows here, not 6, and each row lacks
                // the other path's indices.
                row.insert(base.begin(), base.end());
                out->push_back(std::move(row));
                joined = true;
            }
        }
        if (!joined)
            out->push_back(base);
    }
}

// base has to stay the first member, because SQLite hands back a pointer to it that the callbacks
// cast to Table.
struct Table
{
    sqlite3_vtab base{};
    sqlite3 *db = nullptr;
    // Keyed by the exact spec text, so a join that runs filter for each outer row parses it only
    // once.
    std::map<std::string, std::shared_ptr<JsonTablePath>> specs;
};

// Holds the complete result of one filter call and the position in it; base comes first for the
// same cast as in Table.
struct Cursor
{
    sqlite3_vtab_cursor base{};
    std::vector<Row> rows;
    size_t at = 0;
};

// The hidden columns follow C0 to C63 directly, so they are 64 and 65.
constexpr int kDocColumn = kJsonTableColumns, kSpecColumn = kJsonTableColumns + 1;

// SQLite assigns the arguments of a table-valued call to the hidden columns in declared order, so
// korvane_json_table(d, s) means DOC = d and SPEC = s.
int connect(sqlite3 *db, void *, int, const char *const *, sqlite3_vtab **out, char **)
{
    std::string schema = "CREATE TABLE x(";
    for (int i = 0; i < kJsonTableColumns; ++i)
        schema += "C" + std::to_string(i) + ", ";
    schema += "DOC HIDDEN, SPEC HIDDEN)";
    if (const int rc = sqlite3_declare_vtab(db, schema.c_str()); rc != SQLITE_OK)
        return rc;
    auto *table = new Table;
    table->db = db;
    *out = &table->base;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab *vtab)
{
    delete reinterpret_cast<Table *>(vtab);
    return SQLITE_OK;
}

int bestIndex(sqlite3_vtab *, sqlite3_index_info *info)
{
    int doc = -1, spec = -1;
    for (int i = 0; i < info->nConstraint; ++i) {
        const auto &c = info->aConstraint[i];
        if (c.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // An argument is unusable when, for instance, it comes from a table that this join order
        // reads later; refusing the plan makes SQLite look for another order.
        if (!c.usable && (c.iColumn == kDocColumn || c.iColumn == kSpecColumn))
            return SQLITE_CONSTRAINT;
        if (c.iColumn == kDocColumn)
            doc = i;
        else if (c.iColumn == kSpecColumn)
            spec = i;
    }
    if (doc < 0 || spec < 0)
        return SQLITE_CONSTRAINT;
    // argvIndex counts from 1, so filter gets the document as argv[0] and the spec as argv[1].
    // omit asks SQLite not to test the equality again: column answers NULL for the hidden columns,
    // so such a test would reject the rows.
    info->aConstraintUsage[doc].argvIndex = 1;
    info->aConstraintUsage[doc].omit = 1;
    info->aConstraintUsage[spec].argvIndex = 2;
    info->aConstraintUsage[spec].omit = 1;
    info->estimatedCost = 10;
    info->estimatedRows = 10;
    return SQLITE_OK;
}

int open(sqlite3_vtab *, sqlite3_vtab_cursor **out)
{
    *out = &(new Cursor)->base;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor *cursor)
{
    delete reinterpret_cast<Cursor *>(cursor);
    return SQLITE_OK;
}

// SQLite may call this again on the same cursor, for instance once per outer row of a join, so the
// old rows and position are cleared first. A NULL document then leaves no rows.
int filter(sqlite3_vtab_cursor *base, int, const char *, int argc, sqlite3_value **argv)
{
    auto *cursor = reinterpret_cast<Cursor *>(base);
    auto *table = reinterpret_cast<Table *>(base->pVtab);
    cursor->rows.clear();
    cursor->at = 0;
    if (argc < 2 || sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return SQLITE_OK;
    const std::string specText = textOf(argv[1]);
    // Looking up an unknown spec makes an empty entry, which is why a failed parse erases it
    // again.
    std::shared_ptr<JsonTablePath> &spec = table->specs[specText];
    if (!spec) {
        spec = std::make_shared<JsonTablePath>();
        if (const OraError e = readJsonTableSpec(specText, spec.get()); e.code) {
            table->specs.erase(specText);
            // SQLite expects zErrMsg to come from its own allocator, and an earlier message is
            // freed before it is overwritten.
            sqlite3_free(table->base.zErrMsg);
            table->base.zErrMsg = sqlite3_mprintf("%s", e.text.c_str());
            return SQLITE_ERROR;
        }
    }
    rowsOf(table->db, *spec, textOf(argv[0]), &cursor->rows);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor *base)
{
    ++reinterpret_cast<Cursor *>(base)->at;
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor *base)
{
    const auto *cursor = reinterpret_cast<Cursor *>(base);
    return cursor->at >= cursor->rows.size();
}

int column(sqlite3_vtab_cursor *base, sqlite3_context *ctx, int index)
{
    const auto *cursor = reinterpret_cast<Cursor *>(base);
    const Row &row = cursor->rows[cursor->at];
    // No entry means a column of a sibling nested path, one the spec doesn't declare, or a hidden
    // argument.
    const auto found = row.find(index);
    if (found == row.end() || found->second.type == SQLITE_NULL)
        sqlite3_result_null(ctx);
    else if (found->second.type == SQLITE_INTEGER)
        sqlite3_result_int64(ctx, found->second.integer);
    else if (found->second.type == SQLITE_FLOAT)
        sqlite3_result_double(ctx, found->second.real);
    else
        sqlite3_result_text(ctx, found->second.text.c_str(), static_cast<int>(found->second.text.size()),
                            SQLITE_TRANSIENT);
    return SQLITE_OK;
}

// This is the position within the current result, not a lasting key: it starts at 0 again after
// each filter.
int rowid(sqlite3_vtab_cursor *base, sqlite_int64 *out)
{
    *out = static_cast<sqlite_int64>(reinterpret_cast<Cursor *>(base)->at);
    return SQLITE_OK;
}

// With xCreate left null the table is eponymous only: statements use it by name, without CREATE
// VIRTUAL TABLE. xUpdate stays null too, so it is read-only.
sqlite3_module jsonTableModule()
{
    sqlite3_module m{};
    m.xConnect = connect;
    m.xBestIndex = bestIndex;
    m.xDisconnect = disconnect;
    m.xOpen = open;
    m.xClose = close;
    m.xFilter = filter;
    m.xNext = next;
    m.xEof = eof;
    m.xColumn = column;
    m.xRowid = rowid;
    return m;
}

// SQLITE_TRANSIENT makes SQLite copy the text, which is needed because callers pass temporaries.
void resultCell(sqlite3_context *ctx, const Cell &c)
{
    if (c.type == SQLITE_INTEGER)
        sqlite3_result_int64(ctx, c.integer);
    else if (c.type == SQLITE_FLOAT)
        sqlite3_result_double(ctx, c.real);
    else if (c.type == SQLITE_TEXT)
        sqlite3_result_text(ctx, c.text.c_str(), static_cast<int>(c.text.size()), SQLITE_TRANSIENT);
    else
        sqlite3_result_null(ctx);
}

// JSON_VALUE(expr, path): the scalar there (true and false as texts); NULL for an object or array.
void fnValue(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const Found found = lookUp(sqlite3_context_db_handle(ctx), textOf(argv[0]), textOf(argv[1]));
    if (found.type == "true" || found.type == "false")
        return resultCell(ctx, {SQLITE_TEXT, 0, 0, found.type});
    // A JSON null or a missing path needs no case of its own, as found.value is NULL then.
    resultCell(ctx, found.type == "object" || found.type == "array" ? Cell{} : found.value);
}

// JSON_QUERY(expr, path): the object or array there as JSON text; NULL for a scalar.
void fnQuery(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const Found found = lookUp(sqlite3_context_db_handle(ctx), textOf(argv[0]), textOf(argv[1]));
    resultCell(ctx, found.type == "object" || found.type == "array" ? found.value : Cell{});
}

// JSON_EXISTS(expr, path): whether the document holds anything there.
void fnExists(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    // A NULL document answers 0 rather than NULL, and a path to a JSON null answers 1, as its type
    // is not empty.
    const Found found = sqlite3_value_type(argv[0]) == SQLITE_NULL
                            ? Found{}
                            : lookUp(sqlite3_context_db_handle(ctx), textOf(argv[0]), textOf(argv[1]));
    sqlite3_result_int(ctx, !found.type.empty());
}

// UTL_RAW.CAST_TO_RAW(text): its bytes; CAST_TO_VARCHAR2(raw): the text they spell.
void fnCastToRaw(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const std::string bytes = textOf(argv[0]);
    // Only the SQLite type changes, from text to blob; the bytes stay as they are, with no hex
    // conversion.
    sqlite3_result_blob(ctx, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
}

void fnCastToVarchar2(sqlite3_context *ctx, int, sqlite3_value **argv)
{
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL)
        return sqlite3_result_null(ctx);
    const std::string text = textOf(argv[0]);
    sqlite3_result_text(ctx, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

} // namespace

// Has to run for each connection, since SQLite registers modules and functions per connection.
void installJsonFunctions(sqlite3 *db)
{
    // SQLite keeps the pointer instead of a copy, so the module must outlive the connection, which
    // a static object does.
    static const sqlite3_module module = jsonTableModule();
    sqlite3_create_module(db, "korvane_json_table", &module, nullptr);
    sqlite3_create_function(db, "json_value", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnValue,
                            nullptr, nullptr);
    sqlite3_create_function(db, "json_query", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnQuery,
                            nullptr, nullptr);
    sqlite3_create_function(db, "korvane_cast_to_raw", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            fnCastToRaw, nullptr, nullptr);
    sqlite3_create_function(db, "korvane_cast_to_varchar2", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr,
                            fnCastToVarchar2, nullptr, nullptr);
    sqlite3_create_function(db, "json_exists", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, fnExists,
                            nullptr, nullptr);
}

} // namespace standin
