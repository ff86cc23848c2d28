#pragma once

// Rules of the main window's chrome that need no window: the status text, the three-pane layout,
// the toolbar's identifiers and labels, the cloud account item, the version check, the command-line
// client's launch, the update feed and the cloud notifications' routing.

#include "app/TextFunctions.h"
#include "mainwindow/kinds/StatusListHolder.h"

#include <QJsonDocument>
#include <QMap>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class ImmutableDBSocketAddress;

// ---- Status text

struct StatusListKind
{
    QString list;
    StatusListHolder holder = StatusListHolder::ObjectSpace;
    QString singular, plural; // bundle keys
};
// The list a listed type id counts at the object-space level; none for other types.
std::optional<StatusListKind> StatusListForType(int typeId);
// The nouns of the types counted on the connection when no object space is selected; none for others.
std::optional<StatusListKind> ConnectionStatusListForType(int typeId);

enum class StatusTreeRow {
    None,
    ObjectSpaceOrGroup, // a schema, a database or a group row
    OtherObjectRow,     // any other row below an object space
    CloudHeading,
    LocalHeading,
    Project,
    CloudConnection,
    LocalConnection,
    Other
};
struct StatusBarFacts
{
    int selectedType = 1;
    bool hasObjectSpace = false;
    bool connectionLevel = false; // no object space, and a type counted on the connection
    qsizetype count = 0;          // the listed kind's count
    qsizetype selectionTotal = 0; // connection level: the total the selection text uses
    int selectedRows = 0;         // of the object list
    StatusTreeRow row = StatusTreeRow::None;
    qsizetype servers = 0, localServers = 0, projectServers = 0, cloudProjects = 0;
    QString projectName;
};
QString StatusBarText(const StatusBarFacts &facts);

// The window title's suffix while a sync runs, and the registry of the actions holding it: every
// start registers, so the indicator stops when the last registered action ends.
QString SyncingTitleSuffix();
// The title with the suffix, and without it again. A title ending in the program's name gets it before
// the name: the platform adds the name to every title that does not end in it, which would show it twice.
QString TitleWithSyncing(const QString &title, const QString &programName);
QString TitleWithoutSyncing(const QString &title, const QString &programName);
class StatusIndicatorCallers
{
public:
    // YES when the indicator is to start (the first caller).
    bool start(const QString &action);
    // YES when the indicator is to stop (no caller remains).
    bool stop(const QString &action);
    const QStringList &callers() const { return m_callers; }

private:
    QStringList m_callers;
};

// ---- Three-pane layout

constexpr int kTreePaneMinimum = 190, kObjectAreaMinimum = 520, kActivityPaneMinimum = 200;
constexpr int kPaneHeightMinimum = 120, kDividerSnap = 5;

struct PaneLayoutInput
{
    int width = 0, height = 0, divider = 0;
    int treeWidth = 0, activityWidth = 0; // the panes' current widths
    bool treeShown = true;
    bool activityLaidOut = false; // wanted and signed in
};
struct PaneFrames
{
    QRect tree, main, activity;
    bool operator==(const PaneFrames &) const = default;
};
// The side panes keep at least their minimums; the object area takes the rest and then reclaims
// what the side panes have beyond theirs. The panes and their dividers fill the width exactly.
PaneFrames PositionSplitViewSubViews(const PaneLayoutInput &input);
// Where a divider may go and where it snaps. divider: 0 between tree and object area, 1 before the
// activity pane. signedIn NO fixes divider 1 at the window's width.
int ConstrainMinCoordinate(int divider, int treeWidth, bool treeShown, int dividerThickness, bool signedIn,
                           int windowWidth);
int ConstrainMaxCoordinate(int divider, int boundsWidth, int activityWidth, bool activityShown, bool signedIn,
                           int windowWidth);
int ConstrainSplitPosition(int divider, int proposed, int boundsWidth, int dividerThickness);
// Where a dragged divider goes for the position the mouse proposes: onto its snap target when it lies
// that close, then inside its limits, so that no pane is left below its minimum.
struct DividerLimits
{
    int boundsWidth = 0, windowWidth = 0, dividerThickness = 0;
    int treeWidth = 0, activityWidth = 0;
    bool treeShown = true, activityShown = false, signedIn = false;
};
int DividerDragPosition(int divider, int proposed, const DividerLimits &limits);

// ---- Toolbar

QString ToolbarSeparatorIdentifier();
QString ToolbarSpaceIdentifier();
QString ToolbarFlexibleSpaceIdentifier();
QString ToolbarCloudItemIdentifier();
QStringList ToolbarAllowedItemIdentifiers(const QString &toolbarIdentifier);
QStringList ToolbarDefaultItemIdentifiers(const QString &toolbarIdentifier);
QStringList ToolbarSelectableItemIdentifiers(const QString &toolbarIdentifier);

struct ToolbarKindItem
{
    QString identifier;
    int typeId = -1;
    QString action; // the kind's action ("TableButton:")
    bool hasTag = true;
};
// The object-kind items; none for other identifiers.
std::optional<ToolbarKindItem> ToolbarKindItemForIdentifier(const QString &identifier);
std::optional<ToolbarKindItem> ToolbarKindItemForType(int typeId);
// The label key of an item: the identifier in lower case without spaces.
QString ToolbarLabelKey(const QString &identifier);
// The key of the name the customize list shows for an item; the cloud item is named by its account.
QString ToolbarPaletteLabelKey(const QString &identifier);

struct PullDownLabel
{
    QString key;
    int iconType = 40;
    bool operator==(const PullDownLabel &) const = default;
};
// The "Others" pull-down: the listed kind when no item of its own is on the toolbar (onToolbar
// answers for an item's tag).
PullDownLabel OthersItemLabel(int selectedType, const std::function<bool(int tag)> &onToolbar);
// The "ManageUsers" pull-down; serverType -1 without a connection.
PullDownLabel SecurityItemLabel(int selectedType, int serverType);

// The account name the cloud item shows: at most 20 UTF-16 units, cut between whole characters.
QString CloudAccountDisplayName(const QString &firstName);

// ---- Version check

struct VersionParts
{
    QString major, minor, patch;
    bool operator==(const VersionParts &) const = default;
};
VersionParts ParseShortVersion(const QString &shortVersion);
QString VersionCheckAddress(const QString &format, const QString &shortVersion);

// ---- Command-line client

struct ClientLaunch
{
    QString program;
    QStringList arguments;
    QMap<QString, QString> environment; // variables to set in the child, over ours
    QString problem;                    // why nothing may start; empty when it may
};
// client: the client's executable; terminal: the terminal program; ours: our environment's values of
// ORACLE_HOME, TNS_ADMIN, LD_LIBRARY_PATH and DYLD_LIBRARY_PATH (absent when unset).
ClientLaunch BuildClientLaunch(const QString &terminal, const QString &client,
                               const ImmutableDBSocketAddress &address, const QMap<QString, QString> &ours);

// ---- Cloud

QString QuitProjectJson(const QString &userUUID);
// The object type id a connection-group push re-synchronises; none when nothing happens. 0 gives 38
// on the main controller itself.
std::optional<int> PushVGroupTypeId(int vgroupType);
enum class PushRoute { Nothing, ReloadProject, RefreshQueries, SyncVGroup };
PushRoute PushRouteFor(int objectType, int fileType);
QString VGroupSyncActionName(qint64 vgroupTypeId, const QString &serverName, const QString &catalogName,
                             const QString &schemaName, const QString &projectUUID);
