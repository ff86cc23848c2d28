/*
 * Turns a listed object's type and some facts about the connection into the pages the information
 * pane offers, and supplies what those pages need to sort, query and copy.
 * NextInformationSortOrder steps a column's sort state, while the comparators order two entries
 * and leave the comparison of texts to finderCompare. Tablespace rows are maps read by column
 * name, so the keys in their comparators have to match the names that TablespaceObjectsStatement
 * selects. The functions keep no state between calls.
 */
#include "mainwindow/InformationPages.h"

#include "Common/ObjectTypeId.h"
#include "Common/ServerType.h"
#include "mainwindow/Dependency.h"
#include "platform/FinderCompare.h"
#include "platform/NullValue.h"

using P = InformationPage;

// Appends pages in display order to Information, so a type without a case of its own gets that
// single page. A PostgreSQL user at version 80100 gets Information, MemberOf and Members; at 80099
// the list ends with MemberOf, and a MySQL user has Information alone.
QList<InformationPage> InformationPagesForType(int typeId, const InformationPageFacts &facts)
{
    QList<InformationPage> pages{P::Information};
    switch (typeId) {
    case kTypeIdTable:
    case kTypeIdView:
    case kTypeIdTableGroup:
    case kTypeIdViewGroup:
        pages << P::Columns << P::Using << P::UsedBy << P::DDL;
        break;
    case kTypeIdProcedure:
    case kTypeIdFunction:
    case kTypeIdRoutineGroup:
    case kTypeIdMaterializedView:
        // The test does not look at typeId, so tableValuedFunction may be set only while such a
        // function is selected. Columns goes in first to give the same page order as for a table.
        if (facts.serverType == kServerTypeSQLServer && facts.tableValuedFunction)
            pages << P::Columns;
        pages << P::Using << P::UsedBy << P::DDL;
        break;
    case kTypeIdSequence:
    case kTypeIdType:
    case kTypeIdSynonym:
    case kTypeIdPublicSynonym:
    case kTypeIdPackage:
    case kTypeIdMaterializedViewLog:
        pages << P::Using << P::UsedBy << P::DDL;
        break;
    case kTypeIdIndex:
        pages << P::Using << P::DDL;
        break;
    case kTypeIdTablespace:
        pages << P::Objects << P::DDL;
        break;
    case kTypeIdXMLSchema:
        pages << P::SchemaDocument << P::Using << P::UsedBy << P::DDL;
        break;
    case kTypeIdJava:
        // An absent javaType equals neither text, so with no Java object selected only Information
        // remains, as it does for "JAVA RESOURCE".
        if (facts.javaType == QLatin1String("JAVA SOURCE"))
            pages << P::DDL;
        else if (facts.javaType == QLatin1String("JAVA CLASS"))
            pages << P::UsedBy << P::Using;
        break;
    case kTypeIdEvent:
    case kTypeIdCast:
    case kTypeIdDatabaseLink:
    case kTypeIdPublicDatabaseLink:
    case kTypeIdTrigger:
    case kTypeIdDirectory:
    case kTypeIdEventGroup:
    case kTypeIdForeignServer:
    case kTypeIdQuery:
    case kTypeIdQueryGroup:
        pages << P::DDL;
        break;
    case kTypeIdServerUser:
    case kTypeIdDatabaseUser:
        if (facts.serverType == kServerTypePostgreSQL || facts.serverType == kServerTypeOracle ||
            facts.serverType == kServerTypeSQLServer)
            pages << P::MemberOf;
        if (facts.serverType == kServerTypePostgreSQL && facts.serverVersion >= 80100)
            pages << P::Members;
        break;
    case kTypeIdServerRole:
    case kTypeIdDatabaseRole:
        pages << P::Members;
        // On SQL Server a server role stops at Members and a database role adds MemberOf; on
        // Oracle both kinds get the two pages.
        if (facts.serverType == kServerTypeOracle ||
            (facts.serverType == kServerTypeSQLServer && typeId == kTypeIdDatabaseRole))
            pages << P::MemberOf;
        break;
    default:
        break;
    }
    return pages;
}

// The match is exact and case-sensitive: "TABLE" gives 1, but "Table", the form INITCAP produces
// in TablespaceObjectsStatement, gives -1. Several texts may share an id, as "TYPE" and "TYPE
// BODY" share 23, so the id cannot be turned back into the text.
int TAdmTypeIdFromDatabaseTypeString(const QString &text)
{
    static const struct
    {
        const char *text;
        int typeId;
    } kTypes[] = {
        {"TABLE", 1},
        {"TOAST TABLE", 1},
        {"INTERNAL TABLE", 1},
        {"SYSTEM TABLE", 1},
        {"VIEW", 4},
        {"PROCEDURE", 5},
        {"FUNCTION", 6},
        {"LANGUAGE", 20},
        {"SEQUENCE", 22},
        {"TYPE", 23},
        {"TYPE BODY", 23},
        {"OPERATOR", 24},
        {"CAST", 33},
        {"CONVERSION", 34},
        {"OPERATOR CLASS", 35},
        {"SYNONYM", 41},
        {"PACKAGE", 51},
        {"PACKAGE BODY", 51},
        {"TRIGGER", 53},
        {"INDEX", 55},
        {"MATERIALIZED VIEW", 56},
        {"MATERIALIZED VIEW LOG", 57},
        {"JAVA SOURCE", 70},
        {"JAVA CLASS", 70},
        {"JAVA RESOURCE", 70},
        {"XML SCHEMA", 72},
        {"RECYCLE BIN", 73},
    };
    for (const auto &row : kTypes) {
        if (text == QLatin1String(row.text))
            return row.typeId;
    }
    return -1;
}

// A value other than 0 and 1 leads to 0. The result is not the comparators' flag: -1 is non-zero
// and would sort ascending there, so a descending sort has to pass 0.
int NextInformationSortOrder(int order)
{
    return order == 0 ? 1 : order == 1 ? -1 : 0;
}

namespace {

// Descending order swaps the operands instead of negating the result, so equal texts compare equal
// either way.
int collated(const QString &first, const QString &second, uintptr_t ascending)
{
    return ascending ? finderCompare(first, second) : finderCompare(second, first);
}

// A key the row lacks reads as an empty text.
QString valueText(const QVariantMap &row, const char *key)
{
    return row.value(QLatin1String(key)).toString();
}

int rowCollated(const QVariantMap &first, const QVariantMap &second, const char *key, uintptr_t ascending)
{
    return collated(valueText(first, key), valueText(second, key), ascending);
}

// Swaps the operands up front, so the rule for missing dates turns round with the direction: a
// missing first date against a present second one gives -1 ascending and 1 descending. Two missing
// dates are equal. A key the row lacks counts as missing just like a stored null marker.
int dateCollated(const QVariantMap &first, const QVariantMap &second, const char *key, uintptr_t ascending)
{
    const QVariant a = (ascending ? first : second).value(QLatin1String(key));
    const QVariant b = (ascending ? second : first).value(QLatin1String(key));
    const bool aMissing = !a.isValid() || IsNullValue(a), bMissing = !b.isValid() || IsNullValue(b);
    if (aMissing || bMissing)
        return aMissing == bMissing ? 0 : aMissing ? -1 : 1;
    return finderCompare(a.toString(), b.toString());
}

} // namespace

int SortInformationBy_name(const QString &first, const QString &second, uintptr_t ascending)
{
    return collated(first, second, ascending);
}

int SortString(const QString &first, const QString &second, uintptr_t ascending)
{
    return collated(first, second, ascending);
}

// Both pointers must be non-null, here and in the three comparators that follow.
int SortDependencyBy_name(const Dependency *first, const Dependency *second, uintptr_t ascending)
{
    return collated(first->name(), second->name(), ascending);
}

int SortDependencyBy_owner(const Dependency *first, const Dependency *second, uintptr_t ascending)
{
    return collated(first->owner(), second->owner(), ascending);
}

int SortDependencyBy_type(const Dependency *first, const Dependency *second, uintptr_t ascending)
{
    return collated(first->type(), second->type(), ascending);
}

int SortDependencyBy_deptype(const Dependency *first, const Dependency *second, uintptr_t ascending)
{
    return collated(first->deptype(), second->deptype(), ascending);
}

int SortTablespaceObjectsBy_name(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending)
{
    return rowCollated(first, second, "NAME", ascending);
}

int SortTablespaceObjectsBy_owner(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending)
{
    return rowCollated(first, second, "OWNER", ascending);
}

int SortTablespaceObjectsBy_type(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending)
{
    return rowCollated(first, second, "TYPE", ascending);
}

int SortTablespaceObjectsBy_size(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending)
{
    return rowCollated(first, second, "SIZE", ascending);
}

int SortTablespaceObjectsBy_created(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending)
{
    return dateCollated(first, second, "CREATED", ascending);
}

int SortTablespaceObjectsBy_lastddl(const QVariantMap &first, const QVariantMap &second, uintptr_t ascending)
{
    return dateCollated(first, second, "LAST_DDL_TIME", ascending);
}

// The literal goes into the statement as it is, so it must arrive quoted and escaped.
QString TablespaceObjectsStatement(bool dbaUser, const QString &tablespaceLiteral)
{
    // The (+) outer join keeps segments without a matching object row; their CREATED and
    // LAST_DDL_TIME are null, which dateCollated allows for. A partition shows as
    // SEGMENT:PARTITION, and 1572864 bytes become a SIZE of 1.5.
    static const char *const kStatement =
        "SELECT %1 \"OWNER\", DECODE(PARTITION_NAME, NULL, SEGMENT_NAME, SEGMENT_NAME || ':' || PARTITION_NAME) "
        "\"NAME\", INITCAP(SEGMENT_TYPE) \"TYPE\", ROUND(NVL(BYTES / 1048576, 0), 3) \"SIZE\", DOB.CREATED, "
        "DOB.LAST_DDL_TIME FROM %2 DSE, %3 DOB WHERE DOB.OWNER (+) = %4 AND DOB.OBJECT_NAME (+) = "
        "DSE.SEGMENT_NAME AND TABLESPACE_NAME = %5";
    const QString statement = QString::fromLatin1(kStatement);
    // The multi-argument arg fills all the places in one pass, so a percent sign and digit inside
    // the tablespace literal are not taken for another place.
    if (dbaUser)
        return statement.arg(QStringLiteral("DSE.OWNER"), QStringLiteral("DBA_SEGMENTS"),
                             QStringLiteral("DBA_OBJECTS"), QStringLiteral("DSE.OWNER"), tablespaceLiteral);
    // USER_SEGMENTS has no owner column, so USER stands in both for the selected owner and in the
    // join.
    return statement.arg(QStringLiteral("USER"), QStringLiteral("USER_SEGMENTS"),
                         QStringLiteral("ALL_OBJECTS"), QStringLiteral("USER"), tablespaceLiteral);
}

// A negative column means no selection and gives an empty text; any column above 0 copies the
// types.
QString CopiedColumnsText(const QStringList &names, const QStringList &types, int column)
{
    if (column < 0)
        return QString();
    return (column == 0 ? names : types).join(QLatin1Char('\n'));
}
