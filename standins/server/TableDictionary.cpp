#include "standins/server/TableDictionary.h"

#include "standins/server/Dictionary.h"
#include "standins/server/DictionaryViews.h"
#include "standins/server/RewriterTokens.h"

#include <iterator>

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

bool namesTableDictionary(const std::string &sql)
{
    for (const Token &token : tokenize(sql)) {
        if (token.kind != Token::Word && token.kind != Token::Quoted)
            continue;
        const std::string name = identifierName(token);
        for (const DictionaryView &view : kViews)
            if (name == view.table() || name == "DBA_" + std::string(view.name))
                return true;
    }
    return false;
}

} // namespace standin
