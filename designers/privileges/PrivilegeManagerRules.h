#pragma once

// The privilege manager's rules that need no window: which groups its object tree shows for each
// server type, the titles of the filter's kind pop-up, the add panel's columns and check-box states,
// the cycle of a grid cell, and the reordering of the filter list by dragging.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// The object type ids of the tree's group nodes.
namespace PrivilegeGroup {
constexpr int Tables = 1;
constexpr int Views = 4;
constexpr int Routines = 5;
constexpr int Tablespaces = 19;
constexpr int Languages = 20;
constexpr int Sequences = 22;
constexpr int Types = 23;
constexpr int TriggerFunctions = 32;
constexpr int Databases = 36;
constexpr int Schemas = 37;
constexpr int System = 38;
constexpr int Packages = 51;
constexpr int MaterializedViews = 56;
constexpr int Directories = 64;
constexpr int Java = 70;
} // namespace PrivilegeGroup

// The key of a group's localized text and the name of its icon; empty for an unknown id.
QString PrivilegeGroupKey(int groupId, int serverType);
QString PrivilegeGroupIcon(int groupId, int serverType);
// The groups under the root "system" node, under an active catalog and under an active schema.
QList<int> PrivilegeRootGroups(int serverType);
QList<int> PrivilegeCatalogGroups(int serverType);
QList<int> PrivilegeSchemaGroups(int serverType, int version);
// Whether a table or view, and a stored routine, list their columns in the tree.
bool PrivilegeTableHasColumns(int serverType, int version);
bool PrivilegeRoutineHasColumns(int serverType);

// The kind titles of the filter pop-up, in order ("System" stands for the server level).
QStringList PrivilegeFilterKindTitles(int serverType, int version);

// The add panel's privilege-list columns: "Privilege", "Grant", then "GrantOption" and "Deny"
// where the server type has them.
QStringList PrivilegeAddColumns(int serverType, int version, bool catalogSelected);
// The state a check box of the add panel's privilege list stores.
int PrivilegeAddStateForCheck(const QString &column, bool checked);
// Whether the add panel's check box of that column shows checked for a state (none: no state).
bool PrivilegeAddCheckShown(const QString &column, std::optional<int> state);

// A grid click: absent or 0 -> 1 -> 2 -> 0; a denied state stays.
int PrivilegeNextClickState(std::optional<int> state);

// The drag of one filter row: its index as 8 bytes in the machine's order.
inline constexpr const char *kPrivilegeReorderType = "PboardType for privilege reordering";
QByteArray PrivilegeDragData(quint64 row);
std::optional<quint64> PrivilegeDragRow(const QByteArray &data);
// Where the row taken from `from` goes when dropped between rows before `to`; none when the drop
// moves nothing (and is refused).
std::optional<int> PrivilegeDropIndex(int from, int to);
