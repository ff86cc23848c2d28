#pragma once

// The Oracle object kinds whose New and Design commands the main window runs: where a new object
// of the kind lives, which servers have it and what Design does when nothing
// of the kind is selected. A table of data, so the commands stay one routine for every kind.

#include <QString>
#include <QStringList>
#include <array>

enum class NewObjectTarget {
    Schema, // a schema-level kind: the passed or selected open schema
    Server, // a server-level kind: the passed or selected connection
};

enum class WhenNothingSelected {
    CreateNew, // Design opens the designer of a new object
    Nothing,
};

struct OracleObjectKind
{
    int typeId;
    NewObjectTarget target;
    std::array<int, 4> serverTypes; // 0 ends the list
    WhenNothingSelected whenNothingSelected;

    bool servedBy(int serverType) const;
};

// The kind of a type id, or null.
const OracleObjectKind *OracleObjectKindOfType(int typeId);

// The anonymous block that refreshes materialized views at once: one string literal holding the
// comma-separated qualified names, its single quotes doubled.
QString MaterializedViewRefreshBlock(const QStringList &qualifiedNames);

// The table of the rows of a materialized view log.
QString MaterializedViewLogTableName(const QString &logName);
