#include "standins/server/TableDictionary.h"

#include "standins/server/Dictionary.h"
#include "standins/server/DictionaryViews.h"
#include "standins/server/RewriterTokens.h"
#include "standins/server/TableMaintenance.h"

#include <sqlite3.h>

#include <iterator>
#include <map>
#include <vector>

namespace standin {

namespace {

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
const ViewColumn kExternalLocationsColumns[] = {
    {"OWNER", "VARCHAR2(128)", 90000},          {"TABLE_NAME", "VARCHAR2(128)", 90000},
    {"LOCATION", "VARCHAR2(4000)", 90000},      {"DIRECTORY_OWNER", "CHAR(3)", 90000},
    {"DIRECTORY_NAME", "VARCHAR2(128)", 90000},
};

const DictionaryView kViews[] = {
    {"TRIGGERS", kTriggersColumns, std::size(kTriggersColumns)},
    {"TRIGGER_COLS", kTriggerColsColumns, std::size(kTriggerColsColumns)},
    {"TRIGGER_ORDERING", kTriggerOrderingColumns, std::size(kTriggerOrderingColumns)},
    {"EXTERNAL_TABLES", kExternalTablesColumns, std::size(kExternalTablesColumns)},
    {"EXTERNAL_LOCATIONS", kExternalLocationsColumns, std::size(kExternalLocationsColumns)},
};

} // namespace

bool createTableDictionary(sqlite3 *sys, int version, std::string *err)
{
    for (const DictionaryView &view : kViews)
        if (!createDictionaryView(sys, view, version, err))
            return false;
    return true;
}

bool clearTableDictionary(sqlite3 *sys, int version, std::string *err)
{
    for (const DictionaryView &view : kViews)
        if (viewExists(view, version) && !runSql(sys, "DELETE FROM " + view.table(), err))
            return false;
    return true;
}

bool listExternalTables(sqlite3 *sys, int version, std::string *err)
{
    const DictionaryView &tables = kViews[3], &locations = kViews[4];
    if (!viewExists(tables, version))
        return true;
    std::vector<std::pair<std::string, std::string>> external;
    sqlite3_stmt *st = nullptr;
    if (sqlite3_prepare_v2(sys,
                           "SELECT C.OWNER, C.TABLE_NAME FROM STORED_TABLE_CLAUSES C, ALL_TABLES T"
                           " WHERE C.COLUMN_NAME = 'ORGANIZATION' AND C.VALUE = 'EXTERNAL'"
                           " AND T.OWNER = C.OWNER AND T.TABLE_NAME = C.TABLE_NAME ORDER BY 1, 2",
                           -1, &st, nullptr) != SQLITE_OK) {
        *err = sqlite3_errmsg(sys);
        return false;
    }
    while (sqlite3_step(st) == SQLITE_ROW)
        external.emplace_back(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)),
                              reinterpret_cast<const char *>(sqlite3_column_text(st, 1)));
    sqlite3_finalize(st);
    for (const auto &[owner, table] : external) {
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
            if (key.rfind("LOCATION.", 0) != 0)
                continue;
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

bool namesTableDictionary(const std::string &sql)
{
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
