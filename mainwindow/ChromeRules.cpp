/*
 * Turns plain facts about the main window into texts, pane rectangles, toolbar lists, a client
 * launch and push routes, without touching a window itself. The functions work from their
 * arguments, and the one lasting state they offer is the action list inside
 * StatusIndicatorCallers, which its owner keeps. Status text is picked by StatusBarText from the
 * type tables above it, and toolbar labels come from one shared list of kind items. A divider drag
 * passes through snapping and then through the limits. Expected failures come back as an empty
 * optional, a fallback label or a filled problem text.
 */
#include "mainwindow/ChromeRules.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "access/DBSocketAddress.h"
#include "access/oracle/OracleAPISocket.h"
#include "cloud/ProjectMember.h"
#include "mainwindow/kinds/OracleObjectKinds.h"
#include "mainwindow/objectlist/ObjectListRules.h"
#include "platform/Localized.h"

#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QTextBoundaryFinder>
#include <QUrl>
#include <algorithm>

// ---- Status text

namespace {

// FillFormat receives its values as strings, so counts are turned into text here even where the
// format says %d or %ld.
QString Number(qsizetype n)
{
    return QString::number(n);
}

// The status line counts "0 table", "1 table", "2 tables": below two takes the singular.
QString CountNoun(qsizetype n, const QString &singularKey, const QString &pluralKey)
{
    return Localized(n < 2 ? singularKey : pluralKey);
}

QString Noun(const StatusListKind &kind, qsizetype n)
{
    return CountNoun(n, kind.singular, kind.plural);
}

QString ServerNoun(qsizetype n)
{
    return CountNoun(n, QStringLiteral("lowercaseserver"), QStringLiteral("lowercaseservers"));
}

} // namespace

// The shared kind rows are asked first and win over the switch, so a type found there never
// reaches the cases below. StatusBarText relies on the table type always giving a list, because it
// dereferences that result unchecked as its fallback.
std::optional<StatusListKind> StatusListForType(int typeId)
{
    using H = StatusListHolder;
    const auto kind = [](const char *list, H holder, const char *one, const char *many) {
        return StatusListKind{QString::fromLatin1(list), holder, QString::fromLatin1(one),
                              QString::fromLatin1(many)};
    };
    // A listed kind and the groups beside it count the kind's list.
    if (const OracleObjectKind *row = OracleObjectKindRowOf(ObjectListKindOf(typeId)))
        return kind(row->status.list, row->status.holder, row->status.one, row->status.many);
    // The kinds other server types list.
    switch (typeId) {
    case kTypeIdEvent:
    case kTypeIdEventGroup:
        return kind("events", H::ObjectSpace, "lowercaseevent", "lowercaseevents");
    case kTypeIdDatabaseUser:
        return kind("users", H::Database, "lowercaseusers", "lowercaseusers");
    case kTypeIdDatabaseRole:
        return kind("databaseroles", H::Database, "lowercaserole", "lowercaseroles");
    case kTypeIdApplicationRole:
        return kind("applicationroles", H::Database, "lowercaserole", "lowercaseroles");
    default:
        return std::nullopt;
    }
}

// The holder is Connection for each of these types, so a case names only its list and its two
// nouns. A type outside the switch gives none, and StatusBarText then goes on to the tree row.
std::optional<StatusListKind> ConnectionStatusListForType(int typeId)
{
    const auto kind = [](const char *list, const char *one, const char *many) {
        return StatusListKind{QString::fromLatin1(list), StatusListHolder::Connection,
                              QString::fromLatin1(one), QString::fromLatin1(many)};
    };
    switch (typeId) {
    case kTypeIdQuery:
        return kind("queries", "lowercasequery", "lowercasequeries");
    case kTypeIdTablespace:
        return kind("tablespaces", "lowercasetablespace", "lowercasetablespaces");
    case kTypeIdPublicSynonym:
        return kind("publicsynonyms", "lowercasepublicsynonym", "lowercasepublicsynonyms");
    case kTypeIdPublicDatabaseLink:
        return kind("publicdatabaselinks", "lowercasepublicdatabaselink", "lowercasepublicdatabaselinks");
    case kTypeIdDirectory:
        return kind("directories", "lowercasedirectory", "lowercasedirectories");
    case kTypeIdServerTrigger:
        return kind("triggers", "lowercaseservertrigger", "lowercaseservertriggers");
    case kTypeIdLinkedServer:
        return kind("linkedServers", "lowercaselinkedserver", "lowercaselinkedservers");
    default:
        return std::nullopt;
    }
}

// The facts are tried in a fixed order: an open object space, then a type counted on the
// connection, then the tree row alone. The first branch always returns, so the later ones never
// see a status with an object space.
QString StatusBarText(const StatusBarFacts &f)
{
    const QString selected = Localized(QStringLiteral("numberofselected"));
    if (f.hasObjectSpace) {
        const std::optional<StatusListKind> kind = StatusListForType(f.selectedType);
        // A type without a list of its own borrows the table nouns. The fallback is evaluated on
        // each call, even when kind holds a value, so the table lookup must succeed whatever is
        // selected.
        const QString noun = Noun(kind.value_or(*StatusListForType(kTypeIdTable)), f.count);
        // Selected list rows outrank the tree: 3 selected of 12 listed fills the format with 3 and
        // 12, whichever tree row is current.
        if (f.selectedRows > 0)
            return FillFormat(selected, {Number(f.selectedRows), Number(f.count)});
        if (f.row == StatusTreeRow::ObjectSpaceOrGroup)
            return FillFormat(QStringLiteral("%d %@"), {Number(f.count), noun});
        // With nothing selected in the list, a tree row that is neither the object space nor a
        // group counts as the one selected object, so 12 listed objects give 1 and 12.
        return FillFormat(selected, {Number(1), Number(f.count)});
    }
    // When the type has no connection list this block returns nothing, and control falls to the
    // tree row switch.
    if (f.connectionLevel) {
        if (const std::optional<StatusListKind> kind = ConnectionStatusListForType(f.selectedType)) {
            // The selection text takes its total from selectionTotal, while the plain count below
            // uses count. A caller has to fill both.
            if (f.selectedRows > 0)
                return FillFormat(selected, {Number(f.selectedRows), Number(f.selectionTotal)});
            return FillFormat(QStringLiteral("%ld %@"), {Number(f.count), Noun(*kind, f.count)});
        }
    }
    switch (f.row) {
    case StatusTreeRow::CloudHeading:
        return FillFormat(QStringLiteral("%d %@"),
                          {Number(f.cloudProjects), CountNoun(f.cloudProjects, QStringLiteral("project"),
                                                              QStringLiteral("projects"))});
    case StatusTreeRow::LocalHeading: {
        // The inner phrase is filled first and then set into the outer format as its third value.
        // Each number picks its own noun: 5 servers with 1 local one give the plural outside and
        // the singular inside.
        const QString phrase = FillFormat(Localized(QStringLiteral("inmyconnections")),
                                          {Number(f.localServers), ServerNoun(f.localServers)});
        return FillFormat(QStringLiteral("%d %@, %@"), {Number(f.servers), ServerNoun(f.servers), phrase});
    }
    case StatusTreeRow::Project:
    case StatusTreeRow::CloudConnection:
        return FillFormat(Localized(QStringLiteral("nobjectinproject")),
                          {Number(f.projectServers), ServerNoun(f.projectServers), f.projectName});
    case StatusTreeRow::LocalConnection:
        return FillFormat(
            QStringLiteral("%d %@, %@"),
            {Number(f.servers), ServerNoun(f.servers),
             FillFormat(Localized(QStringLiteral("incurrentgroup")), {Number(f.localServers)})});
    default:
        // Object rows arriving without an object space end here too, as do None and Other, and the
        // status line is then empty.
        return QStringLiteral("");
    }
}

QString SyncingTitleSuffix()
{
    return FillFormat(QStringLiteral(" \u2014 %@"), {QStringLiteral("Syncing...")});
}

namespace {
// "Syncing... — name": the suffix moved before the program's name.
QString SyncingBeforeName(const QString &programName)
{
    // The first three characters of the suffix are space, dash and space. Moving them behind the
    // word gives "Syncing... — " before the name. A separator of another length in
    // SyncingTitleSuffix needs both threes changed.
    return SyncingTitleSuffix().mid(3) + SyncingTitleSuffix().left(3) + programName;
}
} // namespace

// "Orders - App[*]" with the program name "App" loses its mark, then its name, and comes back as
// "Orders - Syncing... — App[*]". A title that does not end in the name gets the suffix at its
// end, still before the mark.
QString TitleWithSyncing(const QString &title, const QString &programName)
{
    // If stripping changes the title, the text is already in it. Returning early makes repeated
    // calls harmless, where a second pass would add the text twice.
    if (TitleWithoutSyncing(title, programName) != title)
        return title;
    // The edited mark stays last.
    const QString mark = QStringLiteral("[*]");
    QString shown = title;
    const bool marked = shown.endsWith(mark);
    if (marked)
        shown.chop(mark.size());
    // Every string ends with the empty string, so without the first test an empty program name
    // would take this branch and leave a dangling dash at the end.
    if (!programName.isEmpty() && shown.endsWith(programName)) {
        shown.chop(programName.size());
        shown += SyncingBeforeName(programName);
    } else {
        shown += SyncingTitleSuffix();
    }
    return marked ? shown + mark : shown;
}

// Both forms are undone. "Orders — Syncing... — App" loses the plain suffix and is "Orders — App"
// at once, while "Orders - Syncing... — App" has no such suffix and needs the replacement below. A
// title without either form comes back unchanged, which TitleWithSyncing uses as its test.
QString TitleWithoutSyncing(const QString &title, const QString &programName)
{
    QString shown = title;
    shown.remove(SyncingTitleSuffix());
    if (!programName.isEmpty())
        shown.replace(SyncingBeforeName(programName), programName);
    return shown;
}

// An action is held once however often it starts, so a single stop releases it. Starts are not
// counted.
bool StatusIndicatorCallers::start(const QString &action)
{
    // This has to be read before the append, since afterwards the list is never empty.
    const bool first = m_callers.isEmpty();
    if (!m_callers.contains(action))
        m_callers << action;
    return first;
}

// The answer tells only whether the list is empty now. Stopping an unknown action gives false
// while others remain, and true when none were registered.
bool StatusIndicatorCallers::stop(const QString &action)
{
    m_callers.removeAll(action);
    return m_callers.isEmpty();
}

// ---- Three-pane layout

PaneFrames PositionSplitViewSubViews(const PaneLayoutInput &in)
{
    // The side panes first take their wanted widths, raised to their minimums, and the object area
    // gets the rest. With width 1000, divider 1 and side panes of 300 each, that leaves it 398,
    // which is 122 short of 520, and the two steps at the end recover the difference.
    const int t = in.divider;
    PaneFrames f;
    QRect main(0, 0, in.width, in.height);
    QRect tree, activity;
    if (in.treeShown) {
        tree = QRect(0, 0, std::max(in.treeWidth, kTreePaneMinimum), in.height);
        main.setLeft(tree.width() + t);
        main.setWidth(in.width - tree.width() - t);
    }
    // The activity pane is placed after the tree because its position follows from the object
    // area's left edge and its reduced width. A pane that is not laid out keeps an empty
    // rectangle.
    if (in.activityLaidOut) {
        const int w = std::max(in.activityWidth, kActivityPaneMinimum);
        main.setWidth(main.width() - w - t);
        activity = QRect(main.x() + main.width() + t, 0, w, in.height);
    }
    // The tree gives way first, and never below its minimum. In the example it yields min(122,
    // 110) = 110, so it ends at 190 and the object area grows to 508.
    if (main.width() < kObjectAreaMinimum && in.treeShown && tree.width() > kTreePaneMinimum) {
        const int d = std::min(kObjectAreaMinimum - main.width(), tree.width() - kTreePaneMinimum);
        tree.setWidth(tree.width() - d);
        // moveLeft keeps the width, so the same amount is added afterwards. The right edge then
        // stays put, and the gap to the activity pane is still one divider.
        main.moveLeft(main.x() - d);
        main.setWidth(main.width() + d);
    }
    // The activity pane covers what is still missing: 12 in the example, giving 288 and 520, and
    // 190 + 1 + 520 + 1 + 288 is 1000 again. When both side panes are at their minimums the object
    // area stays narrower than 520.
    if (main.width() < kObjectAreaMinimum && in.activityLaidOut && activity.width() > kActivityPaneMinimum) {
        const int d = std::min(kObjectAreaMinimum - main.width(), activity.width() - kActivityPaneMinimum);
        // setLeft on a QRect leaves the right edge where it is, so the pane shrinks by d and still
        // ends at the window's edge.
        activity.setLeft(activity.x() + d);
        main.setWidth(main.width() + d);
    }
    f.tree = tree;
    f.main = main;
    f.activity = activity;
    return f;
}

// Divider 0 may not cut into the tree's minimum. Divider 1 has to leave the tree and the object
// area's 520 to its left, and a hidden tree counts as width 0.
int ConstrainMinCoordinate(int divider, int treeWidth, bool treeShown, int t, bool signedIn, int windowWidth)
{
    if (divider == 0)
        return kTreePaneMinimum;
    return signedIn ? (treeShown ? treeWidth : 0) + t + kObjectAreaMinimum + t : windowWidth;
}

// For divider 0 the object area's minimum and a shown activity pane are kept free on the right:
// 1000 - 520 - 200 gives 280. Without a sign-in, divider 1 gets the window width here and in
// ConstrainMinCoordinate, so it cannot move.
int ConstrainMaxCoordinate(int divider, int boundsWidth, int activityWidth, bool activityShown, bool signedIn,
                           int windowWidth)
{
    if (divider == 0)
        return boundsWidth - kObjectAreaMinimum - (activityShown ? activityWidth : 0);
    return signedIn ? boundsWidth - kActivityPaneMinimum : windowWidth;
}

// The distance must be less than 5, so for divider 0 a proposal from 186 to 194 becomes 190, and
// 195 stays as it is. The limits are not applied here.
int ConstrainSplitPosition(int divider, int proposed, int boundsWidth, int t)
{
    const int target = divider == 0 ? kTreePaneMinimum : boundsWidth - kTreePaneMinimum - t;
    return std::abs(proposed - target) < kDividerSnap ? target : proposed;
}

// Snapping comes before the limits, so a snap target outside them cannot win.
int DividerDragPosition(int divider, int proposed, const DividerLimits &l)
{
    const int snapped = ConstrainSplitPosition(divider, proposed, l.boundsWidth, l.dividerThickness);
    const int lowest = ConstrainMinCoordinate(divider, l.treeWidth, l.treeShown, l.dividerThickness,
                                              l.signedIn, l.windowWidth);
    const int highest = ConstrainMaxCoordinate(divider, l.boundsWidth, l.activityWidth, l.activityShown,
                                               l.signedIn, l.windowWidth);
    // std::clamp needs a lower bound that is not above the upper one, and a narrow window can
    // break that. With 600 wide bounds and no activity pane, divider 0 has lowest 190 and highest
    // 80. Raising the upper bound lets the lower limit win, so the result is 190.
    return std::clamp(snapped, lowest, std::max(lowest, highest));
}

// ---- Toolbar

QString ToolbarSeparatorIdentifier()
{
    // This and the two identifiers below are the names AppKit gives its standard toolbar items, so
    // they must be kept letter for letter.
    return QStringLiteral("NSToolbarSeparatorItem");
}

QString ToolbarSpaceIdentifier()
{
    return QStringLiteral("NSToolbarSpaceItem");
}

QString ToolbarFlexibleSpaceIdentifier()
{
    return QStringLiteral("NSToolbarFlexibleSpaceItem");
}

QString ToolbarCloudItemIdentifier()
{
    return QStringLiteral("qcxToolbarItem");
}

namespace {

// Built during static initialisation, so the lists that use it are meant for calls made after
// that, not for initialisers in other source files.
const QString kCloudItem = ToolbarCloudItemIdentifier();

QStringList OracleKinds()
{
    return {"Directory",
            "PublicDatabaseLink",
            "PublicSynonym",
            "Tablespace",
            "DatabaseLink",
            "Index",
            "Java",
            "MaterializedView",
            "MaterializedViewLog",
            "Package",
            "Sequence",
            "Synonym",
            "Trigger",
            "Type",
            "XMLSchema",
            "RecycleBin"};
}

// "Foreign Server" is written with a space, as in KindItems. The lookup by identifier compares
// exactly, so both places must change together.
QStringList PostgreSQLKinds()
{
    return {"Tablespace",       "Cast",     "Foreign Server",  "Language", "Aggregate",
            "Conversion",       "Domain",   "TriggerFunction", "Trigger",  "Index",
            "MaterializedView", "Operator", "OperatorClass",   "Sequence", "Type"};
}

QStringList SQLServerKinds()
{
    return {"BackupDevice",  "LinkedServer",    "ServerTrigger", "Assembly", "DatabaseTrigger",
            "PartitionFunc", "PartitionScheme", "Index",         "Synonym",  "Trigger"};
}

// Spacers may be placed on a toolbar but not selected, so the allowed lists append them and the
// selectable lists leave them out.
QStringList Spacers()
{
    return {ToolbarSeparatorIdentifier(), ToolbarSpaceIdentifier(), ToolbarFlexibleSpaceIdentifier()};
}

QStringList OracleLikeDefault()
{
    return {
        "Connection", "ManageUsers", ToolbarSeparatorIdentifier(), "Table", "View",
        "Function",   "Others",      ToolbarSeparatorIdentifier(), "Query", ToolbarFlexibleSpaceIdentifier(),
        kCloudItem};
}

} // namespace

// An unknown identifier is not an error: it falls to the last list, which has Index and Trigger
// but no Function. New kinds belong here and in ToolbarSelectableItemIdentifiers, which share the
// same helper lists.
QStringList ToolbarAllowedItemIdentifiers(const QString &id)
{
    const QStringList common = {"Connection", "ManageUsers", "Table", "View", "Function", "Others", "Query"};
    if (id == "mainsheettoolbar_oracle")
        return common + OracleKinds() + Spacers() + QStringList{kCloudItem};
    if (id == "mainsheettoolbar_mysql" || id == "mainsheettoolbar_mariadb")
        return common + QStringList{"Event"} + Spacers() + QStringList{kCloudItem};
    if (id == "mainsheettoolbar_pg")
        return common + PostgreSQLKinds() + Spacers() + QStringList{kCloudItem};
    if (id == "mainsheettoolbar_mssql")
        return common + SQLServerKinds() + Spacers() + QStringList{kCloudItem};
    return QStringList{"Connection", "ManageUsers", "Table", "View", "Others", "Query", "Index", "Trigger"} +
           Spacers() + QStringList{kCloudItem};
}

QStringList ToolbarDefaultItemIdentifiers(const QString &id)
{
    if (id == "mainsheettoolbar_oracle" || id == "mainsheettoolbar_pg" || id == "mainsheettoolbar_mssql")
        return OracleLikeDefault();
    if (id == "mainsheettoolbar_mysql" || id == "mainsheettoolbar_mariadb")
        return {"Connection",
                "ManageUsers",
                ToolbarSeparatorIdentifier(),
                "Table",
                "View",
                "Function",
                "Event",
                ToolbarSeparatorIdentifier(),
                "Query",
                ToolbarFlexibleSpaceIdentifier(),
                kCloudItem};
    QStringList ids = {
        "Connection", "ManageUsers", ToolbarSeparatorIdentifier(), "Table", "View",
        "Index",      "Trigger",     ToolbarSeparatorIdentifier(), "Query", ToolbarFlexibleSpaceIdentifier()};
    // Other identifiers that reach this point get the same default items without the cloud item,
    // though their allowed list still offers it.
    if (id == "mainsheettoolbar_sqlite")
        ids << kCloudItem;
    return ids;
}

// "Connection" is absent from each of these lists, although it is allowed and shown by default.
QStringList ToolbarSelectableItemIdentifiers(const QString &id)
{
    const QStringList common = {"ManageUsers", "Table", "View", "Function", "Others", "Query"};
    if (id == "mainsheettoolbar_oracle")
        return common + OracleKinds() + QStringList{kCloudItem};
    if (id == "mainsheettoolbar_mysql" || id == "mainsheettoolbar_mariadb")
        return {"ManageUsers", "Table", "View", "Function", "Event", "Others", "Query", kCloudItem};
    if (id == "mainsheettoolbar_pg")
        return common + PostgreSQLKinds() + QStringList{kCloudItem};
    if (id == "mainsheettoolbar_mssql")
        return common + SQLServerKinds() + QStringList{kCloudItem};
    return {"ManageUsers", "Table", "View", "Others", "Query", "Index", "Trigger", kCloudItem};
}

namespace {

const QList<ToolbarKindItem> &KindItems()
{
    // Built once on first use and then shared. The rows come before the literal entries and both
    // lookups stop at the first match, so a row wins over a literal with the same identifier or
    // type.
    static const QList<ToolbarKindItem> items = [] {
        QList<ToolbarKindItem> list;
        // A listed kind's item is in its row; the saved queries' item bears no tag.
        for (const OracleObjectKind &kind : OracleObjectKindRows()) {
            // A row with a null item has no place on the toolbar and is skipped.
            if (kind.toolbar.item)
                list.append({QString::fromLatin1(kind.toolbar.item), kind.toolbar.typeId,
                             QString::fromLatin1(kind.list.button),
                             kind.viewMenuClass != ViewMenuClass::Query});
        }
        // The kinds other server types list.
        list << QList<ToolbarKindItem>{
            {"Event", kTypeIdEvent, "EventButton:"},
            {"Language", kTypeIdLanguage, "LanguageButton:"},
            {"Domain", kTypeIdDomain, "DomainButton:"},
            {"Operator", kTypeIdOperator, "OperatorButton:"},
            {"Aggregate", kTypeIdAggregate, "AggregateButton:"},
            {"TriggerFunction", kTypeIdTriggerFunction, "TriggerFunctionButton:"},
            {"Cast", kTypeIdCast, "CastButton:"},
            {"Conversion", kTypeIdConversion, "ConversionButton:"},
            {"OperatorClass", kTypeIdOperatorClass, "OperatorClassButton:"},
            {"PartitionFunc", kTypeIdPartitionFunction, "PartitionFuncButton:"},
            {"PartitionScheme", kTypeIdPartitionScheme, "PartitionSchemeButton:"},
            {"DatabaseTrigger", kTypeIdDatabaseTrigger, "DatabaseTriggerButton:"},
            {"ServerTrigger", kTypeIdServerTrigger, "ServerTriggerButton:"},
            {"LinkedServer", kTypeIdLinkedServer, "LinkedServerButton:"},
            {"Assembly", kTypeIdAssembly, "AssemblyButton:"},
            {"Foreign Server", kTypeIdForeignServer, "ForeignServerButton:"},
        };
        return list;
    }();
    return items;
}

} // namespace

std::optional<ToolbarKindItem> ToolbarKindItemForIdentifier(const QString &identifier)
{
    for (const ToolbarKindItem &item : KindItems())
        if (item.identifier == identifier)
            return item;
    return std::nullopt;
}

std::optional<ToolbarKindItem> ToolbarKindItemForType(int typeId)
{
    for (const ToolbarKindItem &item : KindItems())
        if (item.typeId == typeId)
            return item;
    return std::nullopt;
}

// "Foreign Server" becomes "foreignserver" and "TriggerFunction" becomes "triggerfunction". A new
// identifier therefore needs a text under its key in this form.
QString ToolbarLabelKey(const QString &identifier)
{
    return identifier.toLower().remove(u' ');
}

// Only names that differ from the plain label key need an entry, such as "ManageUsers", which is
// shown as "user". Any other identifier falls through to ToolbarLabelKey.
QString ToolbarPaletteLabelKey(const QString &identifier)
{
    static const QHash<QString, QString> named{
        {ToolbarSeparatorIdentifier(), QStringLiteral("separator")},
        {ToolbarSpaceIdentifier(), QStringLiteral("space")},
        {ToolbarFlexibleSpaceIdentifier(), QStringLiteral("flexiblespace")},
        {QStringLiteral("ManageUsers"), QStringLiteral("user")},
        {QStringLiteral("Others"), QStringLiteral("others")},
    };
    return named.value(identifier, ToolbarLabelKey(identifier));
}

// A group is first reduced to the kind it holds, and the kind is then looked up as a toolbar item.
// With the event group selected and no event item on the toolbar, the result is the key "event"
// with the event type.
PullDownLabel OthersItemLabel(int selectedType, const std::function<bool(int)> &onToolbar)
{
    int kind = -1;
    switch (selectedType) {
    case kTypeIdTable:
    case kTypeIdTableGroup:
        kind = kTypeIdTable;
        break;
    case kTypeIdView:
    case kTypeIdViewGroup:
        kind = kTypeIdView;
        break;
    case kTypeIdProcedure:
    case kTypeIdFunction:
    case kTypeIdRoutineGroup:
        kind = kTypeIdFunction;
        break;
    case kTypeIdEvent:
    case kTypeIdEventGroup:
        kind = kTypeIdEvent;
        break;
    default:
        // Other types name the pull-down only if they have an item and an id of at least 19. The
        // saved queries are left out by name because they can have an item too.
        if (selectedType != kTypeIdQuery && ToolbarKindItemForType(selectedType) && selectedType >= 19)
            kind = selectedType;
        break;
    }
    const std::optional<ToolbarKindItem> item = ToolbarKindItemForType(kind);
    // The general label serves both for no kind and for a kind already on the toolbar. An empty
    // onToolbar counts as nothing being there, and the test is needed because calling an empty
    // std::function throws.
    if (!item || (onToolbar && onToolbar(kind)))
        return {QStringLiteral("others"), kTypeIdOthersGroup};
    return {ToolbarLabelKey(item->identifier), kind};
}

// The wording follows the server: a server user is a "login" on SQL Server, and a server role is a
// "group" on PostgreSQL. A serverType of -1 matches neither and gets the plain words.
PullDownLabel SecurityItemLabel(int selectedType, int serverType)
{
    switch (selectedType) {
    case kTypeIdServerUser:
        return {serverType == kServerTypeSQLServer ? QStringLiteral("login") : QStringLiteral("user"),
                kTypeIdServerUser};
    case kTypeIdServerRole:
        if (serverType == kServerTypePostgreSQL)
            return {QStringLiteral("group"), kTypeIdServerRole};
        return {serverType == kServerTypeSQLServer ? QStringLiteral("serverrole") : QStringLiteral("role"),
                kTypeIdServerRole};
    case kTypeIdDatabaseUser:
        return {QStringLiteral("databaseuser"), kTypeIdDatabaseUser};
    case kTypeIdDatabaseRole:
        return {QStringLiteral("databaserole"), kTypeIdDatabaseRole};
    case kTypeIdApplicationRole:
        return {QStringLiteral("applicationrole"), kTypeIdApplicationRole};
    default:
        return {QStringLiteral("user"), kTypeIdSecurityGroup};
    }
}

QString CloudAccountDisplayName(const QString &firstName)
{
    constexpr qsizetype kUnits = 20;
    if (firstName.size() <= kUnits)
        return firstName;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, firstName);
    finder.setPosition(kUnits);
    qsizetype end = kUnits;
    // Unit 20 may lie inside a character built from several units, such as an emoji. The cut then
    // moves forward to that character's end, so it is never split and the kept part can exceed 20
    // units.
    if (!finder.isAtBoundary()) {
        end = finder.toNextBoundary();
        if (end < 0)
            end = firstName.size();
    }
    const QString part = firstName.left(end);
    // If the moved cut reaches the end of the name, nothing was dropped, and no dots are added.
    return part == firstName ? firstName : FillFormat(QStringLiteral("%@..."), {part});
}

// ---- Version check

VersionParts ParseShortVersion(const QString &shortVersion)
{
    // Text after the first space is ignored, so "4.2 beta" gives 4, 2 and 0. QStringList::value
    // returns an empty string past the end, which makes missing and empty parts alike "0". A
    // fourth part is dropped, and nothing checks that the parts are digits.
    const QString number = shortVersion.section(u' ', 0, 0);
    const QStringList parts = number.split(u'.');
    const auto part = [&parts](int i) {
        const QString value = parts.value(i);
        return value.isEmpty() ? QStringLiteral("0") : value;
    };
    return {part(0), part(1), part(2)};
}

QString VersionCheckAddress(const QString &format, const QString &shortVersion)
{
    const VersionParts v = ParseShortVersion(shortVersion);
    // The values are passed in this order, so the format must place its six arguments the same
    // way.
    return FillFormat(
        format, {QStringLiteral("o"), QStringLiteral("m"), v.major, v.minor, v.patch, QStringLiteral("e")});
}

// ---- Command-line client

ClientLaunch BuildClientLaunch(const QString &terminal, const QString &client,
                               const ImmutableDBSocketAddress &address, const QMap<QString, QString> &ours)
{
    // Each check returns early with problem filled and program still empty. The program and its
    // arguments are set only at the end, so a refused launch carries no half-built command.
    ClientLaunch launch;
    const QFileInfo file(client);
    if (client.isEmpty() || !file.isFile() || !file.isExecutable()) {
        launch.problem = Localized(QStringLiteral("sqlpluspath"));
        return launch;
    }
    // The login leads the client's argument: one that starts with "-" would read as an option.
    const QString login = address.login();
    if (login.startsWith(u'-')) {
        launch.problem = FillFormat(Localized(QStringLiteral("sqlplusbadlogin")), {login});
        return launch;
    }
    QString target;
    // In mode 1 the service name is used as the target directly. In other modes the socket class
    // builds the connect string.
    if (address.mode() == 1) {
        target = address.serviceName();
        if (target.startsWith(u'-')) {
            launch.problem = FillFormat(Localized(QStringLiteral("sqlplusbadlogin")), {target});
            return launch;
        }
    } else {
        // The builder is handed the problem field to explain a failure, and an empty string is
        // taken as that failure.
        target = OracleAPISocket::connectStringFor(address, &launch.problem);
        if (target.isEmpty())
            return launch;
    }
    // Only variables present in our environment are copied. One that is unset stays out of the map
    // instead of being set to an empty value.
    for (const char *name : {"ORACLE_HOME", "TNS_ADMIN"}) {
        if (ours.contains(QLatin1String(name)))
            launch.environment.insert(QLatin1String(name), ours.value(QLatin1String(name)));
    }
    // The library path of this system stands where the other system had DYLD_LIBRARY_PATH.
    const QString libraries = ours.contains(QStringLiteral("LD_LIBRARY_PATH"))
                                  ? ours.value(QStringLiteral("LD_LIBRARY_PATH"))
                                  : ours.value(QStringLiteral("DYLD_LIBRARY_PATH"));
    // The client's own directory goes behind the inherited path: "/opt/lib" with a client in
    // "/opt/ic" gives "/opt/lib:/opt/ic". LD_LIBRARY_PATH is preferred when both variables exist,
    // and with neither present the map gets no library path.
    if (ours.contains(QStringLiteral("LD_LIBRARY_PATH")) ||
        ours.contains(QStringLiteral("DYLD_LIBRARY_PATH")))
        launch.environment.insert(QStringLiteral("LD_LIBRARY_PATH"), libraries + u':' + file.absolutePath());
    launch.program = terminal;
    // The client's path and the login with its target are separate list entries, so spaces in
    // either do not split them. The absolute path keeps the command independent of the terminal's
    // working directory.
    launch.arguments = {QStringLiteral("-e"), file.absoluteFilePath(), login + u'@' + target};
    return launch;
}

// ---- Cloud

QString QuitProjectJson(const QString &userUUID)
{
    // Leaving a project is written as a removal whose list holds just the user's own id.
    return RemovalJson({userUUID});
}

// Numbers without a case, such as 4, 8 and 9, give none.
std::optional<int> PushVGroupTypeId(int vgroupType)
{
    switch (vgroupType) {
    case 0:
        return kTypeIdConnection;
    case 1:
        return kTypeIdQuery;
    case 2:
        return kTypeIdTable;
    case 3:
        return kTypeIdView;
    case 5:
        return kTypeIdIndex;
    case 6:
        return kTypeIdTrigger;
    case 7:
        // This is a present value, not none, so a caller that tests only has_value goes on with -1
        // and must handle it.
        return -1;
    case 10:
        return kTypeIdFunction;
    case 11:
        return kTypeIdEvent;
    default:
        return std::nullopt;
    }
}

// fileType matters only for object type 4, where 0 refreshes the queries and other values do
// nothing. Unknown object types are ignored.
PushRoute PushRouteFor(int objectType, int fileType)
{
    switch (objectType) {
    case 3:
    case 6:
    case 7:
        return PushRoute::ReloadProject;
    case 4:
        return fileType == 0 ? PushRoute::RefreshQueries : PushRoute::Nothing;
    case 5:
        return PushRoute::SyncVGroup;
    default:
        return PushRoute::Nothing;
    }
}

// Equal arguments give an equal name. StatusIndicatorCallers matches actions by their text, so a
// start and its stop need the same five values if this name is used there.
QString VGroupSyncActionName(qint64 vgroupTypeId, const QString &serverName, const QString &catalogName,
                             const QString &schemaName, const QString &projectUUID)
{
    return FillFormat(QStringLiteral("VgroupSync_%ld_%s_%s_%s_%s"),
                      {QString::number(vgroupTypeId), serverName, catalogName, schemaName, projectUUID});
}
