#pragma once

// The rules of the information pane, free of widgets: which pages a listed type offers, the object
// type id of a data dictionary type text, the three-state header sort and its comparators, and the
// text the columns page copies.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <cstdint>
#include <optional>

class Dependency;

enum class InformationPage {
    Information,
    Columns,
    Using,
    UsedBy,
    Members,
    MemberOf,
    Objects,
    SchemaDocument,
    DDL
};

struct InformationPageFacts
{
    int serverType = 0; // of the selected connection; 0 without one
    int serverVersion = 0;
    // The selected routine is a table-valued function (SQL Server).
    bool tableValuedFunction = false;
    // The selected Java object's type ("JAVA SOURCE", ...); none when no Java object is selected.
    std::optional<QString> javaType;
};

// The pages offered for a listed type, Information first.
QList<InformationPage> InformationPagesForType(int typeId, const InformationPageFacts &facts);

// The object type id of a type text as the dictionary writes it ("PACKAGE BODY" 51); -1 when unknown.
int TAdmTypeIdFromDatabaseTypeString(const QString &text);

// A header click moves a column from unsorted (0) to ascending (1), descending (-1) and back.
int NextInformationSortOrder(int order);

// The information pane's comparators: a non-zero flag sorts ascending, zero descending.
int SortInformationBy_name(const QString &first, const QString &second, uintptr_t ascending);
int SortString(const QString &first, const QString &second, uintptr_t ascending);
int SortDependencyBy_name(const Dependency *first, const Dependency *second, uintptr_t ascending);
int SortDependencyBy_owner(const Dependency *first, const Dependency *second, uintptr_t ascending);
int SortDependencyBy_type(const Dependency *first, const Dependency *second, uintptr_t ascending);
int SortDependencyBy_deptype(const Dependency *first, const Dependency *second, uintptr_t ascending);
int SortTablespaceObjectsBy_name(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending);
int SortTablespaceObjectsBy_owner(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending);
int SortTablespaceObjectsBy_type(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending);
int SortTablespaceObjectsBy_size(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending);
// A missing date (the null marker) comes before a present one in ascending order.
int SortTablespaceObjectsBy_created(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending);
int SortTablespaceObjectsBy_lastddl(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending);

// The tablespace-objects statement: with the DBA views when the user has the rights, else the
// user's own segments.
QString TablespaceObjectsStatement(bool dbaUser, const QString &tablespaceLiteral);

// What the columns page copies: the names (column 0) or the types, one per line, no line end after
// the last; empty when there is nothing to copy.
QString CopiedColumnsText(const QStringList &names, const QStringList &types, int column);
