#include "mainwindow/BottomBarEnabling.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "mainwindow/kinds/BottomBarRule.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "mainwindow/objectlist/ObjectListRules.h"

#include <QList>

namespace {

using States = QMap<QString, bool>;
using F = BottomBarFacts;

using Rule = BottomBarRule;

Rule ruleOf(int type)
{
    // A listed kind's rule is in its row, and the groups beside it take it; these are the kinds
    // other server types list.
    if (const OracleObjectKind *kind = OracleObjectKindRowOf(ObjectListKindOf(type)))
        return kind->bottomBar;
    static const QList<QPair<QList<int>, Rule>> rules = {
        {{kTypeIdEvent, kTypeIdEventGroup, kTypeIdDatabaseUser, kTypeIdDatabaseRole, kTypeIdApplicationRole,
          kTypeIdDatabaseTrigger, kTypeIdServerTrigger, kTypeIdLinkedServer},
         Rule::Basic},
        {{kTypeIdLanguage, kTypeIdDomain, kTypeIdOperator, kTypeIdAggregate, kTypeIdTriggerFunction,
          kTypeIdCast, kTypeIdConversion, kTypeIdOperatorClass, kTypeIdForeignServer},
         Rule::BasicWithArrow},
    };
    for (const auto &[types, rule] : rules) {
        if (types.contains(type))
            return rule;
    }
    return Rule::None;
}

void set(States &states, std::initializer_list<const char *> keys, bool on)
{
    for (const char *key : keys)
        states.insert(QString::fromLatin1(key), on);
}

// Refresh segment, "add" and "refresh" follow the connection; "remove" and "edit" the selection too.
States basic(const F &f, bool withArrow)
{
    States s;
    const bool selected = f.connected && f.selection != F::Nothing;
    set(s, {kRefreshSegmentKey, "add", "refresh"}, f.connected);
    if (withArrow)
        set(s, {"addWithArrow"}, f.connected);
    set(s, {"remove", "edit"}, selected);
    return s;
}

bool isProfile(const F &f)
{
    return f.selection == F::ImportProfile || f.selection == F::ExportProfile;
}

// A selected profile opens, is removed and exports unless it imports; it is neither added nor edited.
void profileSelected(States &s, const F &f)
{
    set(s, {kRefreshSegmentKey, "remove", "open", "refresh"}, true);
    set(s, {"add", "edit"}, false);
    set(s, {"export"}, f.selection == F::ExportProfile);
}

States table(const F &f)
{
    States s;
    set(s,
        {kRefreshSegmentKey, "add", "addWithArrow", "remove", "edit", "open", "import", "export", "refresh"},
        false);
    if (!f.connected)
        return s;
    if (isProfile(f)) {
        profileSelected(s, f);
        set(s, {"addWithArrow"}, false);
        set(s, {"import"}, f.selection == F::ImportProfile);
        return s;
    }
    const bool selected = f.selection == F::Object;
    set(s, {kRefreshSegmentKey, "add", "addWithArrow", "import", "refresh"}, true);
    set(s, {"remove", "edit", "open", "export"}, selected);
    return s;
}

States view(const F &f)
{
    States s;
    set(s, {kRefreshSegmentKey, "add", "remove", "edit", "open", "export", "refresh"}, false);
    if (!f.connected)
        return s;
    const bool selected = f.selection != F::Nothing;
    if (f.serverType == kServerTypeSQLite && f.serverVersion <= 2999999) {
        set(s, {kRefreshSegmentKey, "refresh"}, true);
        set(s, {"add"}, f.holderIsMain);
        set(s, {"remove", "edit"}, selected && f.holderIsMain);
        set(s, {"open", "export"}, selected);
        return s;
    }
    if (isProfile(f)) {
        profileSelected(s, f);
        return s;
    }
    set(s, {kRefreshSegmentKey, "add", "refresh"}, true);
    set(s, {"remove", "edit", "open", "export"}, selected);
    return s;
}

States storedProc(const F &f)
{
    States s;
    const bool selected = f.connected && f.selection != F::Nothing;
    set(s, {kRefreshSegmentKey, "add", "refresh"}, f.connected);
    set(s, {"remove", "edit", "execute"}, selected);
    return s;
}

States query(const F &f)
{
    States s;
    set(s, {kRefreshSegmentKey, "add", "remove", "edit", "open", "export", "refresh"}, false);
    if (!f.connected)
        return s;
    if (isProfile(f)) {
        profileSelected(s, f);
        return s;
    }
    set(s, {kRefreshSegmentKey, "add", "refresh"}, true);
    set(s, {"remove", "edit", "open", "export"}, f.selection != F::Nothing);
    return s;
}

States tablespace(const F &f)
{
    States s;
    const bool selected = f.selection != F::Nothing;
    set(s, {kRefreshSegmentKey, "refresh"}, f.connected);
    set(s, {"add"}, f.connected && (selected || f.serverVersion >= 80000));
    // Delete has nothing to act on without a chosen tablespace.
    set(s, {"remove", "edit"}, f.connected && selected);
    return s;
}

States databaseLink(const F &f)
{
    States s;
    set(s, {kRefreshSegmentKey, "refresh"}, f.connected);
    set(s, {"add"}, f.connected && f.holderIsCurrentSchema);
    set(s, {"remove", "edit"}, f.connected && f.selection != F::Nothing);
    return s;
}

States java(const F &f)
{
    States s;
    const bool selected = f.connected && f.selection != F::Nothing;
    set(s, {kRefreshSegmentKey, "add", "refresh"}, f.connected);
    set(s, {"remove"}, selected);
    set(s, {"edit"}, selected && f.objectKind == QLatin1String("JAVA SOURCE"));
    return s;
}

States recycleBin(const F &f)
{
    States s;
    const bool selected = f.connected && f.selection != F::Nothing;
    set(s, {kRefreshSegmentKey, "refresh"}, f.connected);
    set(s, {"flashback"}, selected && f.objectKind == QLatin1String("TABLE"));
    set(s, {"purge"},
        selected && (f.objectKind == QLatin1String("TABLE") || f.objectKind == QLatin1String("INDEX")));
    return s;
}

States serverRole(const F &f)
{
    States s;
    const bool selected = f.connected && f.selection != F::Nothing;
    set(s, {kRefreshSegmentKey, "refresh"}, f.connected);
    set(s, {"add"}, f.connected && f.serverType != kServerTypeSQLServer);
    set(s, {"remove"}, selected && f.serverType != kServerTypeSQLServer);
    set(s, {"edit"}, selected);
    return s;
}

} // namespace

QMap<QString, bool> BottomBarEnabling(const BottomBarFacts &facts)
{
    switch (ruleOf(facts.listedType)) {
    case Rule::Table:
        return table(facts);
    case Rule::View:
        return view(facts);
    case Rule::StoredProc:
        return storedProc(facts);
    case Rule::Query:
        return query(facts);
    case Rule::Basic:
        return basic(facts, false);
    case Rule::BasicWithArrow:
        return basic(facts, true);
    case Rule::Tablespace:
        return tablespace(facts);
    case Rule::DatabaseLink:
        return databaseLink(facts);
    case Rule::Java:
        return java(facts);
    case Rule::XMLSchema: {
        BottomBarFacts gated = facts;
        gated.connected = facts.connected && facts.serverVersion >= 92000;
        return basic(gated, false);
    }
    case Rule::RecycleBin:
        return recycleBin(facts);
    case Rule::ServerRole:
        return serverRole(facts);
    case Rule::None:
        break;
    }
    return {};
}

BottomBarHolder BottomBarHolderOfType(int listedType)
{
    switch (listedType) {
    case kTypeIdQuery:
    case kTypeIdQueryGroup:
        return BottomBarHolder::SchemaOrServer;
    case kTypeIdLanguage:
    case kTypeIdCast:
    case kTypeIdForeignServer:
        return BottomBarHolder::SchemaOrCatalog;
    case kTypeIdTablespace:
    case kTypeIdPublicSynonym:
    case kTypeIdPublicDatabaseLink:
    case kTypeIdDirectory:
    case kTypeIdServerUser:
    case kTypeIdServerRole:
    case kTypeIdServerTrigger:
    case kTypeIdLinkedServer:
        return BottomBarHolder::Server;
    case kTypeIdDatabaseTrigger:
        return BottomBarHolder::Catalog;
    case kTypeIdDatabaseUser:
    case kTypeIdDatabaseRole:
    case kTypeIdApplicationRole:
        return BottomBarHolder::Database;
    default:
        return ruleOf(listedType) == Rule::None ? BottomBarHolder::None : BottomBarHolder::Schema;
    }
}
