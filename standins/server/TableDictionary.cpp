/*
 * Holds the column layouts of the dictionary views for triggers, external tables and partitioned
 * tables, and creates, empties and fills the SQLite tables behind them. kViews is the shared list:
 * creation, clearing and the name lookup walk it, while the two list functions pick their views
 * from it by position. Those two read STORED_TABLE_CLAUSES joined to ALL_TABLES, so both must be
 * up to date before they run. They only insert, so clearTableDictionary has to run before a second
 * filling. The trigger views are created and cleared here but get no rows from this code. Failures
 * return false with the text in err.
 */
#include "standins/server/TableDictionary.h"

#include "standins/server/Dictionary.h"
#include "standins/server/DictionaryViews.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/TableMaintenance.h"
#include "standins/server/TablePartitions.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <iterator>
#include <map>
#include <vector>

namespace standin {

namespace {

// One row per trigger. The list functions below put nothing into this view or the two after it.
const ViewColumn kTriggersColumns[] = {
    {"OWNER", "VARCHAR2(128)", 0},
    {"TRIGGER_NAME", "VARCHAR2(128)", 0},
    {"TRIGGER_TYPE", "VARCHAR2(16)", 0},
    {"TRIGGERING_EVENT", "VARCHAR2(227)", 0},
    {"TABLE_OWNER", "VARCHAR2(128)", 0},
    {"BASE_OBJECT_TYPE", "VARCHAR2(16)", 81000},
    {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"COLUMN_NAME", "VARCHAR2(4000)", 0},
    {"REFERENCING_NAMES", "VARCHAR2(422)", 0},
    {"WHEN_CLAUSE", "VARCHAR2(4000)", 0},
    {"STATUS", "VARCHAR2(8)", 0},
    {"DESCRIPTION", "VARCHAR2(4000)", 0},
    {"ACTION_TYPE", "VARCHAR2(11)", 81000},
    {"TRIGGER_BODY", "LONG", 0},
    {"CROSSEDITION", "VARCHAR2(7)", 110000},
    {"FIRE_ONCE", "VARCHAR2(3)", 110000},
};
const ViewColumn kTriggerColsColumns[] = {
    {"TRIGGER_OWNER", "VARCHAR2(128)", 0}, {"TRIGGER_NAME", "VARCHAR2(128)", 0},
    {"TABLE_OWNER", "VARCHAR2(128)", 0},   {"TABLE_NAME", "VARCHAR2(128)", 0},
    {"COLUMN_NAME", "VARCHAR2(4000)", 0},  {"COLUMN_LIST", "VARCHAR2(3)", 0},
    {"COLUMN_USAGE", "VARCHAR2(17)", 0},
};
const ViewColumn kTriggerOrderingColumns[] = {
    {"TRIGGER_OWNER", "VARCHAR2(128)", 110000},
    {"TRIGGER_NAME", "VARCHAR2(128)", 110000},
    {"REFERENCED_TRIGGER_OWNER", "VARCHAR2(128)", 110000},
    {"REFERENCED_TRIGGER_NAME", "VARCHAR2(128)", 110000},
    {"ORDERING_TYPE", "VARCHAR2(8)", 110000},
};
// One row per external table; its locations are rows of the next view, tied to it by OWNER and
// TABLE_NAME.
const ViewColumn kExternalTablesColumns[] = {
    {"OWNER", "VARCHAR2(128)", 90000},
    {"TABLE_NAME", "VARCHAR2(128)", 90000},
    {"TYPE_OWNER", "CHAR(3)", 90000},
    {"TYPE_NAME", "VARCHAR2(128)", 90000},
    {"DEFAULT_DIRECTORY_OWNER", "CHAR(3)", 90000},
    {"DEFAULT_DIRECTORY_NAME", "VARCHAR2(128)", 90000},
    {"REJECT_LIMIT", "VARCHAR2(40)", 90000},
    {"ACCESS_TYPE", "VARCHAR2(7)", 90000},
    {"ACCESS_PARAMETERS", "VARCHAR2(4000)", 90000},
    {"PROPERTY", "VARCHAR2(10)", 100000},
};
// One row per location, so a table with three locations has three rows here and one in
// EXTERNAL_TABLES.
const ViewColumn kExternalLocationsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 90000},          {"TABLE_NAME", "VARCHAR2(128)", 90000},
    {"LOCATION", "VARCHAR2(4000)", 90000},      {"DIRECTORY_OWNER", "CHAR(3)", 90000},
    {"DIRECTORY_NAME", "VARCHAR2(128)", 90000},
};

// One row per partitioned table, holding its totals and the defaults for its partitions.
const ViewColumn kPartTablesColumns[] = {
    {"OWNER", "VARCHAR2(128)", 80000},
    {"TABLE_NAME", "VARCHAR2(128)", 80000},
    {"PARTITIONING_TYPE", "VARCHAR2(9)", 80000},
    {"SUBPARTITIONING_TYPE", "VARCHAR2(9)", 80000},
    {"PARTITION_COUNT", "NUMBER", 80000},
    {"DEF_SUBPARTITION_COUNT", "NUMBER", 80000},
    {"PARTITIONING_KEY_COUNT", "NUMBER", 80000},
    {"SUBPARTITIONING_KEY_COUNT", "NUMBER", 80000},
    {"STATUS", "VARCHAR2(8)", 80000},
    {"DEF_TABLESPACE_NAME", "VARCHAR2(30)", 80000},
    {"DEF_PCT_FREE", "NUMBER", 80000},
    {"DEF_INI_TRANS", "NUMBER", 80000},
    {"DEF_LOGGING", "VARCHAR2(7)", 80000},
    {"DEF_COMPRESSION", "VARCHAR2(8)", 90000},
    {"DEF_BUFFER_POOL", "VARCHAR2(7)", 80000},
    {"INTERVAL", "VARCHAR2(1000)", 110000},
    {"IS_NESTED", "VARCHAR2(3)", 112000},
};
// One row per partition, numbered from 1 by PARTITION_POSITION. listPartitionedTables gives no
// value for NUM_ROWS and LAST_ANALYZED.
const ViewColumn kTabPartitionsColumns[] = {
    {"TABLE_OWNER", "VARCHAR2(128)", 80000},
    {"TABLE_NAME", "VARCHAR2(128)", 80000},
    {"COMPOSITE", "VARCHAR2(3)", 80000},
    {"PARTITION_NAME", "VARCHAR2(128)", 80000},
    {"SUBPARTITION_COUNT", "NUMBER", 80000},
    {"HIGH_VALUE", "LONG", 80000},
    {"HIGH_VALUE_LENGTH", "NUMBER", 80000},
    {"PARTITION_POSITION", "NUMBER", 80000},
    {"TABLESPACE_NAME", "VARCHAR2(30)", 80000},
    {"PCT_FREE", "NUMBER", 80000},
    {"INI_TRANS", "NUMBER", 80000},
    {"LOGGING", "VARCHAR2(7)", 80000},
    {"COMPRESSION", "VARCHAR2(8)", 90000},
    {"NUM_ROWS", "NUMBER", 80000},
    {"LAST_ANALYZED", "DATE", 80000},
    {"BUFFER_POOL", "VARCHAR2(7)", 80000},
    {"INTERVAL", "VARCHAR2(3)", 110000},
    {"SEGMENT_CREATED", "VARCHAR2(3)", 112000},
};
// One row per column of a partitioning key, in key order. The table's name is under NAME here, not
// TABLE_NAME.
const ViewColumn kPartKeyColumnsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 80000},    {"NAME", "VARCHAR2(128)", 80000},
    {"OBJECT_TYPE", "CHAR(5)", 80000},    {"COLUMN_NAME", "VARCHAR2(4000)", 80000},
    {"COLUMN_POSITION", "NUMBER", 80000}, {"COLLATED_COLUMN_ID", "NUMBER", 122000},
};

// The order matters: listExternalTables takes entries 3 and 4, listPartitionedTables 5, 6 and 7. A
// new view belongs at the end, or those indexes must move with it; otherwise rows would go to the
// wrong view.
const DictionaryView kViews[] = {
    {"TRIGGERS", kTriggersColumns, std::size(kTriggersColumns)},
    {"TRIGGER_COLS", kTriggerColsColumns, std::size(kTriggerColsColumns)},
    {"TRIGGER_ORDERING", kTriggerOrderingColumns, std::size(kTriggerOrderingColumns)},
    {"EXTERNAL_TABLES", kExternalTablesColumns, std::size(kExternalTablesColumns)},
    {"EXTERNAL_LOCATIONS", kExternalLocationsColumns, std::size(kExternalLocationsColumns)},
    {"PART_TABLES", kPartTablesColumns, std::size(kPartTablesColumns)},
    {"TAB_PARTITIONS", kTabPartitionsColumns, std::size(kTabPartitionsColumns)},
    {"PART_KEY_COLUMNS", kPartKeyColumnsColumns, std::size(kPartKeyColumnsColumns)},
};

} // namespace

// Creates the views one by one in the order of kViews and stops at the first that fails, leaving
// the later ones uncreated. The version is handed on with each view, as the set of views depends
// on it.
bool createTableDictionary(sqlite3 *sys, int version, std::string *err)
{
    for (const DictionaryView &view : kViews)
        if (!createDictionaryView(sys, view, version, err))
            return false;
    return true;
}

// Empties the tables and keeps their definitions. A failure stops the loop, and the views before
// it stay emptied unless a transaction of the caller takes that back.
bool clearTableDictionary(sqlite3 *sys, int version, std::string *err)
{
    // The existence test comes first because a DELETE on a table that this version does not have
    // would be an SQLite error and fail the whole call.
    for (const DictionaryView &view : kViews)
        if (viewExists(view, version) && !runSql(sys, "DELETE FROM " + view.table(), err))
            return false;
    return true;
}

// Works in two passes: it collects the owner and name of each external table, then writes that
// table's row followed by its location rows. A version without the view is a success with nothing
// written.
bool listExternalTables(sqlite3 *sys, int version, std::string *err)
{
    const DictionaryView &tables = kViews[3], &locations = kViews[4];
    // One test serves both views, since the columns of both start at the same number, 90000. If
    // the two ever differ, the locations need a test of their own.
    if (!viewExists(tables, version))
        return true;
    std::vector<std::pair<std::string, std::string>> external;
    sqlite3_stmt *st = nullptr;
    // The join leaves out clauses stored for a table that ALL_TABLES does not list. Its equalities
    // also reject NULL, so both result columns have text to build strings from.
    if (sqlite3_prepare_v2(sys,
                           "SELECT C.OWNER, C.TABLE_NAME FROM STORED_TABLE_CLAUSES C, ALL_TABLES T"
                           " WHERE C.COLUMN_NAME = 'ORGANIZATION' AND C.VALUE = 'EXTERNAL'"
                           " AND T.OWNER = C.OWNER AND T.TABLE_NAME = C.TABLE_NAME ORDER BY 1, 2",
                           -1, &st, nullptr) != SQLITE_OK) {
        *err = sqlite3_errmsg(sys);
        // There is nothing to finalize here: SQLite sets the statement to null when prepare fails.
        return false;
    }
    // The names are copied into strings at once because SQLite's text pointers hold only until the
    // next step.
    while (sqlite3_step(st) == SQLITE_ROW)
        external.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                              reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    // The query is closed before the first insert, so no read is open on the connection while rows
    // are written.
    sqlite3_finalize(st);
    for (const auto &[owner, table] : external) {
        // The keys come back without the prefix: EXTERNAL.TYPE_NAME is read as TYPE_NAME. Reading
        // an absent key with [] adds it as an empty string, which is why REJECT_LIMIT is tested
        // with count first and falls back to 0.
        std::map<std::string, std::string> settings = prefixedTableSettings(sys, owner, table, "EXTERNAL.");
        DictionaryRow row = {
            {"OWNER", owner},
            {"TABLE_NAME", table},
            {"TYPE_OWNER", "SYS"},
            {"TYPE_NAME", settings["TYPE_NAME"]},
            {"DEFAULT_DIRECTORY_OWNER", "SYS"},
            {"DEFAULT_DIRECTORY_NAME", settings["DEFAULT_DIRECTORY_NAME"]},
            {"REJECT_LIMIT", settings.count("REJECT_LIMIT") ? settings["REJECT_LIMIT"] : "0"},
            {"ACCESS_TYPE", "CLOB"},
            {"ACCESS_PARAMETERS", settings["ACCESS_PARAMETERS"]},
            {"PROPERTY", "ALL"}};
        if (!insertDictionaryRow(sys, tables, version, row, err))
            return false;
        // A location without a directory is in the default directory.
        for (const auto &[key, value] : settings) {
            // A match at position 0 means the key starts with the prefix; other settings, such as
            // TYPE_NAME, are passed over.
            if (key.rfind("LOCATION.", 0) != 0)
                continue;
            // The value is the directory, a newline, then the location. "DATA_DIR\nsales.csv" has
            // cut 8 and gives DATA_DIR and sales.csv; "\nsales.csv" has cut 0, so the directory is
            // empty and the default one is used. Without a newline the whole value is the
            // directory and the location is empty.
            const size_t cut = value.find('\n');
            const std::string directory = value.substr(0, cut);
            if (!insertDictionaryRow(
                    sys, locations, version,
                    {{"OWNER", owner},
                     {"TABLE_NAME", table},
                     {"LOCATION", cut == std::string::npos ? std::string() : value.substr(cut + 1)},
                     {"DIRECTORY_OWNER", "SYS"},
                     {"DIRECTORY_NAME", directory.empty() ? settings["DEFAULT_DIRECTORY_NAME"] : directory}},
                    err))
                return false;
        }
    }
    return true;
}

// For each partitioned table, writes one row of totals, then a row per key column, then a row per
// partition. Tables are known by their stored PARTITION.TYPE clause. The first failed insert ends
// the call, and rows already written stay unless the caller rolls back.
bool listPartitionedTables(sqlite3 *sys, int version, std::string *err)
{
    const DictionaryView &tables = kViews[5], &partitions = kViews[6], &keys = kViews[7];
    // Enough for all three views, as the lowest number among the columns of each is 80000.
    if (!viewExists(tables, version))
        return true;
    std::vector<std::pair<std::string, std::string>> partitioned;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys,
                           "SELECT C.OWNER, C.TABLE_NAME FROM STORED_TABLE_CLAUSES C, ALL_TABLES T"
                           " WHERE C.COLUMN_NAME = 'PARTITION.TYPE'"
                           " AND T.OWNER = C.OWNER AND T.TABLE_NAME = C.TABLE_NAME ORDER BY 1, 2",
                           -1, &st, nullptr) != SQLITE_OK) {
        *err = sqlite3_errmsg(sys);
        return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        partitioned.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                                 reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    for (const auto &[owner, table] : partitioned) {
        std::map<std::string, std::string> settings = prefixedTableSettings(sys, owner, table, "PARTITION.");
        // The reference stays good although later [] reads may add entries, because std::map does
        // not move its elements on insertion.
        const std::string &key = settings["KEY"];
        std::vector<std::string> columns;
        // Splits the key at its commas; min turns "not found" into the end of the text. For "A,B":
        // at 0 finds the comma at 1 and takes A, at 2 finds none and takes B up to 3, then at
        // becomes 4 and the loop ends. An empty key still gives one column, with an empty name.
        for (size_t at = 0; at <= key.size();) {
            const size_t comma = std::min(key.find(',', at), key.size());
            columns.push_back(key.substr(at, comma - at));
            at = comma + 1;
        }
        // An interval table reports the fixed count 1048575 in its PARTITION_COUNT, while its
        // TAB_PARTITIONS rows still follow the stored COUNT.
        const bool interval = !settings["INTERVAL"].empty();
        if (!insertDictionaryRow(sys, tables, version,
                                 {{"OWNER", owner},
                                  {"TABLE_NAME", table},
                                  {"PARTITIONING_TYPE", settings["TYPE"]},
                                  {"SUBPARTITIONING_TYPE", "NONE"},
                                  {"PARTITION_COUNT", interval ? "1048575" : settings["COUNT"]},
                                  {"DEF_SUBPARTITION_COUNT", "0"},
                                  {"PARTITIONING_KEY_COUNT", std::to_string(columns.size())},
                                  {"SUBPARTITIONING_KEY_COUNT", "0"},
                                  {"STATUS", "VALID"},
                                  {"DEF_TABLESPACE_NAME", "USERS"},
                                  {"DEF_PCT_FREE", "10"},
                                  {"DEF_INI_TRANS", "1"},
                                  {"DEF_LOGGING", "NONE"},
                                  {"DEF_COMPRESSION", "NONE"},
                                  {"DEF_BUFFER_POOL", "DEFAULT"},
                                  {"INTERVAL", settings["INTERVAL"]},
                                  {"IS_NESTED", "NO"}},
                                 err))
            return false;
        for (size_t i = 0; i < columns.size(); ++i)
            if (!insertDictionaryRow(sys, keys, version,
                                     {{"OWNER", owner},
                                      {"NAME", table},
                                      {"OBJECT_TYPE", "TABLE"},
                                      {"COLUMN_NAME", columns[i]},
                                      {"COLUMN_POSITION", std::to_string(i + 1)}},
                                     err))
                return false;
        // A missing or empty COUNT becomes 0, so the table gets no partition rows.
        const int count = std::atoi(settings["COUNT"].c_str());
        for (int p = 1; p <= count; ++p) {
            // The keys of partitionKey without their "PARTITION." prefix.
            const auto value = [&](const char *column) {
                // Cuts the first ten characters, the length of "PARTITION.", as the keys in
                // settings lack them. A setting that was not stored comes back empty, and the row
                // below then uses its default, such as 10 for PCT_FREE or USERS for the
                // tablespace.
                return settings[partitionKey(p, column).substr(std::string("PARTITION.").size())];
            };
            // Kept in a variable because the row needs both the text and its length, which is
            // counted in bytes.
            const std::string high = value("HIGH_VALUE");
            if (!insertDictionaryRow(
                    sys, partitions, version,
                    {{"TABLE_OWNER", owner},
                     {"TABLE_NAME", table},
                     {"COMPOSITE", "NO"},
                     {"PARTITION_NAME", value("PARTITION_NAME")},
                     {"SUBPARTITION_COUNT", "0"},
                     {"HIGH_VALUE", high},
                     {"HIGH_VALUE_LENGTH", std::to_string(high.size())},
                     {"PARTITION_POSITION", std::to_string(p)},
                     {"TABLESPACE_NAME",
                      value("TABLESPACE_NAME").empty() ? std::string("USERS") : value("TABLESPACE_NAME")},
                     {"PCT_FREE", value("PCT_FREE").empty() ? "10" : value("PCT_FREE")},
                     {"INI_TRANS", value("INI_TRANS").empty() ? "1" : value("INI_TRANS")},
                     {"LOGGING", value("LOGGING").empty() ? "YES" : value("LOGGING")},
                     {"COMPRESSION", value("COMPRESSION").empty() ? "DISABLED" : value("COMPRESSION")},
                     {"BUFFER_POOL", "DEFAULT"},
                     {"INTERVAL", "NO"},
                     {"SEGMENT_CREATED", "YES"}},
                    err))
                return false;
        }
    }
    return true;
}

// Tells whether the statement names one of the views in kViews. No version is asked, so a view
// that the current version lacks counts as named too.
bool namesTableDictionary(const std::string &sql)
{
    // Built on the first call and kept for the life of the process; C++ makes this initialization
    // run once even when threads arrive together. A view added to kViews is picked up here without
    // further change.
    static const std::unordered_set<std::string> names = [] {
        std::unordered_set<std::string> all;
        for (const DictionaryView &view : kViews)
            for (std::string &name : viewNames(view))
                all.insert(std::move(name));
        return all;
    }();
    return namesAnyOf(sql, names);
}

} // namespace standin
