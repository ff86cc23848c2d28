#pragma once

// The rules of the privilege editor's pages and add dialog, over plain data: which privilege rows
// the ticked objects offer, how a tick or a check box changes the state, how ticked objects become
// entries, and the order of the Oracle entries. The widgets only show what these answer.

#include "designers/privileges/PrivilegeMapping.h"
#include "designers/privileges/TAdmObjectPrivilege.h"
#include "designers/privileges/TAdmObjectTreeNode.h"

#include <QList>
#include <QSet>
#include <QStringList>
#include <array>
#include <optional>

// Per kind group (PrivilegeKindGroup order): how many nodes are ticked, and the privileges it
// supports (absent: the group takes no part in the offered rows).
using PrivilegeKindCounters = std::array<qint64, kPrivilegeKindGroupCount>;
using PrivilegeNameLists = std::array<std::optional<QStringList>, kPrivilegeKindGroupCount>;

// The intersection of the lists of every ticked group that has a list, in the order database,
// directory, tablespace, schema, language, table, view, stored procedure, package, materialized
// view, sequence, type, Java, column; empty when none.
QSet<QString> OfferedPrivilegeNames(const PrivilegeKindCounters &counters, const PrivilegeNameLists &lists);
// Brings rows sorted by name in line with the offered names: rows that stay keep their ticks, new
// rows start unticked, the order stays by name.
void UpdatePrivilegeRows(QList<PrivilegeMapping> &rows, const QSet<QString> &offered);

// A tick of a tree node; answers whether the offered rows must be recomputed (a group's counter
// went from 0 to 1 or from 1 to 0). A node that is not grantable ignores it; counters stay >= 0.
bool TickPrivilegeNode(TAdmObjectTreeNode &node, bool ticked, PrivilegeKindCounters &counters);
// Whether a node may open in the tree (children not built yet count as expandable).
bool PrivilegeNodeExpandable(const TAdmObjectTreeNode &node, int serverType);

// The check boxes of a privilege row, column "Grant", "WithGrantOption" or "Deny". The generic
// rules know Deny; Oracle's (withDeny false) have none.
void SetPrivilegeRowValue(PrivilegeMapping &row, const QString &column, bool value, bool withDeny);

// The ticked, enabled nodes of the tree (depth first) as new entries, modified, each carrying its
// group's list at 0 and the ticked rows (grant 1, with option 2, deny 3). Answers flag, or true
// when a row was applied.
bool AddPrivsWithArray(const QList<TAdmObjectTreeNodePtr> &nodes, const QList<PrivilegeMapping> &rows,
                       const PrivilegeNameLists &lists, int serverType,
                       QList<TAdmObjectPrivilegePtr> &entries, bool flag);

// The bulk actions on entries: every privilege an entry carries takes the state; answers whether a
// state changed. Every entry given is marked modified.
bool SetEntriesPrivilegeState(const QList<TAdmObjectPrivilegePtr> &entries, int state);

// Oracle entries: by kind (d T C V P F l J j M K Q Y, others last; a table and a column are not told
// apart by kind), then schema, object and column name.
int getTypePriority_oracle(char kind);
bool SortObjectPrivilege_oracle(const TAdmObjectPrivilege &a, const TAdmObjectPrivilege &b);

// One row of the Oracle object-privilege query into the entries: the kind from OBJECT_TYPE (package
// bodies and unknown kinds skipped), a new entry with its group's list at 0 when there is none, the
// state 2 with GRANTABLE "YES", else 1. A materialized view and its container table answer two
// rows each: the table's entry never stays beside the materialized view's, whatever the order. A
// privilege name the name table does not know is skipped.
void AddObjectPrivilegeRow(QList<TAdmObjectPrivilegePtr> &entries, const QString &owner, const QString &name,
                           const QString &objectType, const QString &privilege, const QString &grantable,
                           const PrivilegeNameLists &lists);
// One row of the column-privilege query into the column entries.
void AddColumnPrivilegeRow(QList<TAdmObjectPrivilegePtr> &entries, const QString &owner, const QString &table,
                           const QString &column, const QString &privilege, const QString &grantable,
                           const QStringList &columnNames);
// The display name of a privilege as the Oracle dictionary spells it; empty when unknown.
QString OraclePrivilegeDisplayName(const QString &dictionaryName);
