/*
 * Pure functions over fixed tables and statement templates that answer what an index form may
 * show, how its controls translate into stored numbers and back, and which catalog query fills a
 * list. They share no mutable state and need no call order: each answer depends on the arguments
 * and the constant tables alone. Titles and grid identifiers are the keys that tie the functions
 * together, so the same spelling has to be kept in the tables and in the literals further down.
 */
#include "designers/objects/IndexDesignRules.h"

#include "model/format/FormatIdent.h"

namespace {

// The %1 and %2 places below stand without quotes, so the text put there must already be a
// complete SQL literal.
const char *const kTablespaceList =
    "SELECT TABLESPACE_NAME FROM SYS.USER_TABLESPACES ORDER BY TABLESPACE_NAME";
const char *const kSchemaList = "SELECT USERNAME FROM SYS.ALL_USERS ORDER BY USERNAME";
const char *const kTableList = "SELECT TABLE_NAME FROM SYS.ALL_TABLES WHERE OWNER = %1 ORDER BY TABLE_NAME";
const char *const kColumnList =
    "SELECT COLUMN_NAME FROM SYS.ALL_TAB_COLUMNS WHERE OWNER = %1 AND TABLE_NAME = "
    "%2 ORDER BY COLUMN_NAME";
const char *const kClusterList =
    "SELECT CLUSTER_NAME FROM SYS.ALL_CLUSTERS WHERE OWNER = %1 ORDER BY CLUSTER_NAME";
const char *const kIndextypeList =
    "SELECT INDEXTYPE_NAME FROM SYS.ALL_INDEXTYPES WHERE OWNER = %1 ORDER BY INDEXTYPE_NAME";

struct TypeTitle
{
    int32_t type;
    const char *title;
    int32_t since; // the first server version offering it
};
// Read in both directions, type to title and title to type, so titles must stay unique. Row order
// is also the order in which IndexTypeTitlesForVersion returns them.
const TypeTitle kTypeTitles[] = {
    {kIndexTypeNonUnique, "Non-unique", 0}, {kIndexTypeUnique, "Unique", 0},
    {kIndexTypeBitmap, "Bitmap", 0},        {kIndexTypeDomain, "Domain", kIndexVersionDomain},
    {kIndexTypeCluster, "Cluster", 0},
};

struct GridHeader
{
    const char *identifier;
    const char *key;
};
const GridHeader kGridHeaders[] = {
    {"Dummy", ""},
    {"Column", "field"},
    {"Order", "order"},
    {"JoinSchema", "schema"},
    {"JoinTable", "table"},
    {"JoinColumn", "field"},
    {"JoinLeftSchema", "leftschema"},
    {"JoinLeftTable", "lefttable"},
    {"JoinLeftColumn", "leftfield"},
    {"JoinRightSchema", "rightschema"},
    {"JoinRightTable", "righttable"},
    {"JoinRightColumn", "rightfield"},
};

} // namespace

QString OracleIndexTypeTitleFromTAdmIndexType(int32_t type)
{
    for (const TypeTitle &row : kTypeTitles)
        if (row.type == type)
            return QString::fromLatin1(row.title);
    // This title has no row in the table, so translating it back gives kIndexTypeNone.
    return QStringLiteral("Unknown");
}

int32_t TAdmIndexTypeFromOracleIndexTypeTitle(const QString &title)
{
    for (const TypeTitle &row : kTypeTitles)
        if (title == QLatin1String(row.title))
            return row.type;
    return kIndexTypeNone;
}

QStringList IndexTypeTitlesForVersion(int32_t version)
{
    QStringList titles;
    for (const TypeTitle &row : kTypeTitles)
        if (version >= row.since)
            titles << QString::fromLatin1(row.title);
    return titles;
}

IndexControlStates IndexControlStatesFor(int32_t type, bool compressOn, bool parallelOn)
{
    const bool domain = type == kIndexTypeDomain;
    const bool bitmapOrDomain = domain || type == kIndexTypeBitmap;
    IndexControlStates s;
    s.tablespace = !domain;
    s.compressBox = !bitmapOrDomain;
    // The field needs both an available box and a tick: a bitmap index with compressOn still true
    // gets a disabled field.
    s.compressField = s.compressBox && compressOn;
    s.parallelField = parallelOn;
    s.reverse = !bitmapOrDomain;
    s.logging = !domain;
    s.visibility = !domain;
    s.online = !bitmapOrDomain && type != kIndexTypeCluster;
    s.noSort = !bitmapOrDomain;
    s.computeStatistics = !domain;
    s.physicalAttributes = !domain;
    return s;
}

// -1 means compression is off. When it is on, an empty or non-numeric field converts to 0, not to
// -1.
int64_t IndexCompressionValue(int32_t type, bool compressOn, const QString &field)
{
    if (type == kIndexTypeDomain || !compressOn)
        return -1;
    return field.trimmed().toLongLong();
}

// Off is stored as degree 1, whatever the field still holds.
int64_t IndexDegreeValue(bool parallelOn, const QString &field)
{
    return parallelOn ? field.trimmed().toLongLong() : 1;
}

// Each option owns a separate bit, so sums never collide: online with statistics gives 1 + 65536 =
// 65537.
int64_t IndexBuildOptionsValue(bool online, bool noSort, bool computeStatistics)
{
    return (online ? 1 : 0) + (noSort ? 256 : 0) + (computeStatistics ? 65536 : 0);
}

// Zero is shown as empty too, which matches the way empty text is read back as 0. With offValue 1,
// a value of 4 gives "4", while 1 and 0 give an empty field.
QString IndexNumberFieldText(int64_t value, int64_t offValue)
{
    return value == offValue || value == 0 ? QString() : QString::number(value);
}

bool IsIndexBitmapJoin(int32_t version, const QString &typeTitle, bool bitmapJoinOn)
{
    return version >= kIndexVersionBitmapJoin && typeTitle == QLatin1String("Bitmap") && bitmapJoinOn;
}

QStringList IndexKeyGridColumns(int32_t type, bool bitmapJoin, int32_t version)
{
    // The join layout returns before the version test, so it never carries an Order column.
    QStringList columns{QStringLiteral("Dummy")};
    if (bitmapJoin)
        return columns << QStringLiteral("JoinSchema") << QStringLiteral("JoinTable")
                       << QStringLiteral("JoinColumn");
    columns << QStringLiteral("Column");
    if ((type == kIndexTypeNonUnique || type == kIndexTypeUnique) && version >= kIndexVersionCompress)
        columns << QStringLiteral("Order");
    return columns;
}

QStringList IndexConditionGridColumns()
{
    return {QStringLiteral("JoinLeftSchema"), QStringLiteral("JoinLeftTable"),
            QStringLiteral("JoinLeftColumn"), QStringLiteral("JoinRightSchema"),
            QStringLiteral("JoinRightTable"), QStringLiteral("JoinRightColumn")};
}

QString IndexGridHeaderKey(const QString &identifier)
{
    for (const GridHeader &row : kGridHeaders)
        if (identifier == QLatin1String(row.identifier))
            return QString::fromLatin1(row.key);
    return QString();
}

// The match is case-sensitive; other text, "asc" included, selects entry 0, which
// IndexOrderOfPopupIndex turns into an empty order.
int IndexOrderPopupIndex(const QString &order)
{
    if (order == QLatin1String("ASC"))
        return 1;
    return order == QLatin1String("DESC") ? 2 : 0;
}

QString IndexOrderOfPopupIndex(int index)
{
    if (index == 2)
        return QStringLiteral("DESC");
    return index == 1 ? QStringLiteral("ASC") : QStringLiteral("");
}

// dropRow is a gap counted before the move, and the gaps on either side of the source change
// nothing. Moving down subtracts one because removing the source shifts later rows up: 1 dropped
// at 3 lands at 2, while 3 dropped at 1 lands at 1.
std::optional<int> IndexReorderTarget(int source, int dropRow)
{
    if (dropRow == source || dropRow == source + 1)
        return std::nullopt;
    return source < dropRow ? dropRow - 1 : dropRow;
}

QString IndexTablespaceListStatement()
{
    return QString::fromLatin1(kTablespaceList);
}

QString IndexSchemaListStatement()
{
    return QString::fromLatin1(kSchemaList);
}

QString IndexTableListStatement(const QString &schema, const FormatContext *context)
{
    return QString::fromLatin1(kTableList).arg(FormatValue(schema, context));
}

QString IndexColumnListStatement(const QString &schema, const QString &table, const FormatContext *context)
{
    // Both values go in through one arg call; chained calls would replace a "%2" occurring inside
    // the schema text.
    return QString::fromLatin1(kColumnList).arg(FormatValue(schema, context), FormatValue(table, context));
}

QString IndexClusterListStatement(const QString &schema, const FormatContext *context)
{
    return QString::fromLatin1(kClusterList).arg(FormatValue(schema, context));
}

QString IndexIndextypeListStatement(const QString &schema, const FormatContext *context)
{
    return QString::fromLatin1(kIndextypeList).arg(FormatValue(schema, context));
}
