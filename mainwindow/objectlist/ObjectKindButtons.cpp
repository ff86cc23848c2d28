/*
 * Answers, for a type id, an action name or a menu tag, what the object list and its surrounding
 * controls should show or run. Most lookups ask the shared kind rows first and turn to a local
 * table or switch only when no row claims the id, so a row takes precedence over a local entry for
 * the same id. The local tables are function-level constants built on first use and not changed
 * afterwards. Lookups that find nothing answer null, an empty text, zero or a default-made value,
 * so callers have to allow for that.
 */
#include "mainwindow/objectlist/ObjectKindButtons.h"

#include "Common/ObjectTypeId.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "mainwindow/objectlist/ObjectListRules.h"

#include <QHash>

QString ObjectKindButton::layoutRoutine() const
{
    QString name = action;
    // The last character goes whatever it is, so the action must end in its colon; one without it
    // would lose a letter of its name.
    name.chop(1);
    return name + QLatin1String("Prepare");
}

// Shared rows come first and the literal ones after, which matters because the searches below take
// the first match. A literal row that gives only action and type id keeps the struct's defaults:
// shape B, plain layout, list brought forward, security item not relabelled.
const QList<ObjectKindButton> &ObjectKindButtons()
{
    using S = KindShape;
    using L = KindLayout;
    // Built once, on the first call. The searches below return pointers into this list, and they
    // stay valid because it is const and lives until the program ends.
    static const QList<ObjectKindButton> kinds = [] {
        // A listed kind's button and how it switches the list are in its row.
        QList<ObjectKindButton> list;
        for (const OracleObjectKind &row : OracleObjectKindRows()) {
            const OracleObjectKind::Switching &how = row.switching;
            // The values are matched to the fields by position, so this order has to follow the
            // declaration of ObjectKindButton. The two flags at the end are both bool, and
            // swapping them would still compile.
            list << ObjectKindButton{QString::fromLatin1(row.list.button),
                                     row.typeId,
                                     how.shape,
                                     how.layout,
                                     how.bringsListForward,
                                     how.relabelsSecurityItem};
        }
        // The kinds other server types list.
        list << QList<ObjectKindButton>{
            {"EventButton:", kTypeIdEvent, S::A, L::Plain},
            {"LanguageButton:", kTypeIdLanguage},
            {"DomainButton:", kTypeIdDomain},
            {"OperatorButton:", kTypeIdOperator},
            {"AggregateButton:", kTypeIdAggregate},
            {"TriggerFunctionButton:", kTypeIdTriggerFunction},
            {"CastButton:", kTypeIdCast},
            {"ConversionButton:", kTypeIdConversion},
            {"OperatorClassButton:", kTypeIdOperatorClass},
            {"ForeignServerButton:", kTypeIdForeignServer},
            {"DatabaseUserButton:", kTypeIdDatabaseUser, S::B, L::Plain, true, true},
            {"DatabaseRoleButton:", kTypeIdDatabaseRole, S::B, L::Plain, true, true},
            {"ApplicationRoleButton:", kTypeIdApplicationRole, S::B, L::Plain, true, true},
            {"PartitionFuncButton:", kTypeIdPartitionFunction},
            {"PartitionSchemeButton:", kTypeIdPartitionScheme},
            {"DatabaseTriggerButton:", kTypeIdDatabaseTrigger},
            {"ServerTriggerButton:", kTypeIdServerTrigger},
            {"LinkedServerButton:", kTypeIdLinkedServer},
            {"AssemblyButton:", kTypeIdAssembly},
        };
        return list;
    }();
    return kinds;
}

// The comparison is exact, with case and the trailing colon counting: "EventButton:" finds its
// row, "EventButton" gives null.
const ObjectKindButton *ObjectKindButtonForAction(const QString &action)
{
    for (const ObjectKindButton &kind : ObjectKindButtons()) {
        if (kind.action == action)
            return &kind;
    }
    return nullptr;
}

const ObjectKindButton *ObjectKindButtonForType(int typeId)
{
    for (const ObjectKindButton &kind : ObjectKindButtons()) {
        if (kind.typeId == typeId)
            return &kind;
    }
    return nullptr;
}

// The toolbar lookup comes first and its answer is final: when it finds a kind, the local list is
// not consulted, even if that kind has no button and the result is null.
const ObjectKindButton *TreeSelectionLayoutKind(int typeId)
{
    // The tree's group rows and objects: a listed kind's group row bears the id of its row's toolbar
    // item (the functions group lays out the routines); users and roles have no group row. These are
    // the other server types' groups.
    if (const OracleObjectKind *kind = OracleObjectKindOfToolbarItem(typeId))
        return ObjectKindButtonForType(kind->typeId);
    // Narrower than the button table on purpose of selection: a foreign server or a database user
    // has a button, yet gets null here unless the toolbar lookup claims its id.
    static const QList<int> prepared = {kTypeIdEvent,    kTypeIdLanguage,   kTypeIdDomain,
                                        kTypeIdOperator, kTypeIdAggregate,  kTypeIdTriggerFunction,
                                        kTypeIdCast,     kTypeIdConversion, kTypeIdOperatorClass};
    return prepared.contains(typeId) ? ObjectKindButtonForType(typeId) : nullptr;
}

namespace {

struct LeftRow
{
    // Several ids may share one set of commands, as an event and its group do.
    QList<int> types;
    LeftControlActions actions;
};

// The listed kinds' commands are in their rows; these are the kinds other server types list.
const QList<LeftRow> &leftRows()
{
    // Some action names end in a colon and some do not. They are handed out exactly as written, so
    // the spelling here must be the one the receiver expects.
    static const QList<LeftRow> rows = {
        {{kTypeIdEvent, kTypeIdEventGroup}, {"NewEvent:", "DeleteEvent:", "DesignEvent:"}},
        {{kTypeIdLanguage}, {"NewLanguage:", "DropLanguage", "LanguageProperties"}},
        {{kTypeIdDomain}, {"NewDomain:", "DropDomain", "DomainProperties"}},
        {{kTypeIdOperator}, {"NewOperator:", "DropOperator", "OperatorProperties"}},
        {{kTypeIdAggregate}, {"NewAggregate:", "DropAggregate", "AggregateProperties"}},
        {{kTypeIdTriggerFunction},
         {"NewTriggerFunction:", "DeleteTriggerFunction:", "DesignTriggerFunction:"}},
        {{kTypeIdCast}, {"NewCast:", "DropCast", "CastProperties"}},
        {{kTypeIdConversion}, {"NewConversion:", "DropConversion", "ConversionProperties"}},
        {{kTypeIdOperatorClass}, {"NewOperatorClass:", "DropOperatorClass", "OperatorClassProperties"}},
        {{kTypeIdDatabaseUser}, {"NewDatabaseUser:", "DeleteDatabaseUser:", "DesignDatabaseUser:"}},
        {{kTypeIdDatabaseRole}, {"NewDatabaseRole:", "DeleteDatabaseRole:", "DesignDatabaseRole:"}},
        {{kTypeIdApplicationRole},
         {"NewApplicationRole:", "DeleteApplicationRole:", "DesignApplicationRole:"}},
        {{kTypeIdForeignServer}, {"NewForeignServer:", "DropForeignServer", "ForeignServerProperties"}},
    };
    return rows;
}

} // namespace

// The listed type is first reduced to its kind, so ids that share a kind get the same three
// commands from that kind's row.
LeftControlActions LeftControlActionsOfType(int listedType)
{
    if (const OracleObjectKind *kind = OracleObjectKindRowOf(ObjectListKindOf(listedType))) {
        const OracleObjectKind::Selectors &bar = kind->selectors;
        return {QString::fromLatin1(bar.add), QString::fromLatin1(bar.remove), QString::fromLatin1(bar.edit)};
    }
    for (const LeftRow &row : leftRows()) {
        if (row.types.contains(listedType))
            return row.actions;
    }
    // Kinds with a button but no commands here, such as partition functions or linked servers, end
    // at this point with three empty texts unless a shared row has answered.
    return {};
}

// Works from the type id alone and does not consult the shared kind rows, so a new kind needs a
// case of its own here to get a right-hand command.
QString RightControlActionOfType(int listedType, RightControl control, bool exportProfileSelected)
{
    switch (listedType) {
    case kTypeIdTable:
    case kTypeIdTableGroup:
        return control == RightControl::Open     ? QStringLiteral("OpenTable:")
               : control == RightControl::Import ? QStringLiteral("ImportWizard:")
               : control == RightControl::Export ? QStringLiteral("ExportWizard:")
                                                 : QString();
    case kTypeIdView:
    case kTypeIdViewGroup:
        return control == RightControl::Open     ? QStringLiteral("OpenView:")
               : control == RightControl::Export ? QStringLiteral("ExportWizard:")
                                                 : QString();
    case kTypeIdProcedure:
    case kTypeIdFunction:
    case kTypeIdRoutineGroup:
        // The control is not looked at for routines and packages: open, import, export and other
        // all give the same execute command.
        return QStringLiteral("ExecuteStoredProc:");
    case kTypeIdPackage:
        return QStringLiteral("ExecutePackage:");
    case kTypeIdQuery:
    case kTypeIdQueryGroup:
    case kTypeIdMaterializedView:
        // A selected saved profile turns open into export. For a query, open gives "ExportWizard:"
        // with a profile selected and "OpenQuery:" without one, while export gives the wizard
        // either way.
        if (control == RightControl::Export || (control == RightControl::Open && exportProfileSelected))
            return QStringLiteral("ExportWizard:");
        if (control == RightControl::Open)
            return listedType == kTypeIdMaterializedView ? QStringLiteral("OpenMaterializedView:")
                                                         : QStringLiteral("OpenQuery:");
        return QString();
    default:
        return QString();
    }
}

int RefreshControlTypeOfType(int listedType)
{
    // A listed kind and the groups beside it reload the kind's list.
    if (const OracleObjectKind *kind = OracleObjectKindRowOf(ObjectListKindOf(listedType)))
        return kind->typeId;
    // The other server types' kinds; application roles reload the database roles.
    static const QHash<int, int> refreshed = [] {
        QHash<int, int> table;
        for (int id : {kTypeIdEvent, kTypeIdLanguage, kTypeIdDomain, kTypeIdOperator, kTypeIdAggregate,
                       kTypeIdTriggerFunction, kTypeIdCast, kTypeIdConversion, kTypeIdOperatorClass,
                       kTypeIdDatabaseUser, kTypeIdDatabaseRole})
            table.insert(id, id);
        // The group reloads its members' list, so the event group answers the event type rather
        // than its own id.
        table.insert(kTypeIdEventGroup, kTypeIdEvent);
        table.insert(kTypeIdApplicationRole, kTypeIdDatabaseRole);
        return table;
    }();
    return refreshed.value(listedType, 0);
}

QList<AddMenuItem> AddMenuOfType(int listedType, int serverVersion)
{
    if (listedType == kTypeIdTable) {
        QList<AddMenuItem> items{{"normal", "NewTable:"}};
        // The bound is inclusive and the item goes between the other two: 90000 gives normal,
        // external, indexorganized, while 89999, or 0 without a connection, gives only normal and
        // indexorganized.
        if (serverVersion >= 90000)
            items.append(AddMenuItem{"external", "NewExternalTable:"});
        items.append(AddMenuItem{"indexorganized", "NewIndexOrganizedTable:"});
        return items;
    }
    if (listedType == kTypeIdType)
        return {{"object", "NewObjectType:"}, {"collection", "NewCollectionType:"}};
    return {};
}

ListedKindMarks ListedKindMarksOf(int typeId)
{
    using M = ListedKindMarks;
    if (const OracleObjectKind *kind = OracleObjectKindRowOf(ObjectListKindOf(typeId))) {
        // Each case returns. A class added to the enum without a case here would drop through to
        // the table below and be looked up by type id.
        switch (kind->viewMenuClass) {
        case ViewMenuClass::Others:
            return {M::Others, kind->viewMenuTag, kind->toolbar.typeId};
        case ViewMenuClass::Query:
            return {M::Query, kind->viewMenuTag};
        case ViewMenuClass::Security:
            return {M::Security, 0};
        }
    }
    // The kinds other server types list.
    static const QHash<int, ListedKindMarks> marks = [] {
        QHash<int, ListedKindMarks> table;
        // The first id of a row is also the tag of the kind's own toolbar item.
        const auto set = [&table](std::initializer_list<int> ids, int tag) {
            // Every id of the set gets the first one as its toolbar tag: the event group is stored
            // with tag 10014 and the toolbar tag of the event, so the order inside the braces
            // matters.
            for (int id : ids)
                table.insert(id, {M::Others, tag, *ids.begin()});
        };
        set({kTypeIdEvent, kTypeIdEventGroup}, 10014);
        set({kTypeIdLanguage}, 10018);
        set({kTypeIdDomain}, 10021);
        set({kTypeIdOperator}, 10023);
        set({kTypeIdAggregate}, 10019);
        set({kTypeIdTriggerFunction}, 10022);
        set({kTypeIdCast}, 10017);
        set({kTypeIdConversion}, 10020);
        set({kTypeIdOperatorClass}, 10024);
        // These ids share the general "others" tag and carry toolbar tag 0, as they have no
        // toolbar item of their own.
        for (int id : {118, 119, 120, 121})
            table.insert(id, {M::Others, kViewMenuOthersTag, 0});
        set({kTypeIdPartitionFunction}, 10051);
        set({kTypeIdPartitionScheme}, 10052);
        set({kTypeIdForeignServer}, 10065);
        for (int id : {kTypeIdDatabaseUser, kTypeIdDatabaseRole, kTypeIdApplicationRole})
            table.insert(id, {M::Security, 0});
        return table;
    }();
    // An unknown id gives default marks: class None and both tags 0.
    return marks.value(typeId);
}

PrivilegeTarget PrivilegeTargetOfTag(int tag)
{
    using P = PrivilegeTarget;
    // A listed kind's item is in its row: tables, views and routines are reached by their own
    // accessors, the others by their type.
    for (const OracleObjectKind &kind : OracleObjectKindRows()) {
        // Tag 0 is refused outright, since it would otherwise match any row whose set-privilege
        // tag is 0. It then falls to the default below and selects nothing.
        if (!tag || kind.tags.setPrivilege != tag)
            continue;
        switch (kind.typeId) {
        case kTypeIdTable:
            return {P::Table};
        case kTypeIdView:
            return {P::View};
        case kTypeIdProcedure:
            return {P::StoredProc};
        default:
            return {P::OfType, kind.typeId};
        }
    }
    // Reached only when no row carries the tag. These numbers are menu tags, not type ids: the 118
    // here is unrelated to the type id 118 in ListedKindMarksOf.
    switch (tag) {
    case 118:
        return {P::Database};
    case 126:
        return {P::Schema};
    case 806:
        return {P::OfType, kTypeIdLanguage};
    case 1206:
        return {P::OfType, kTypeIdTriggerFunction};
    default:
        return {};
    }
}
