/*
 * Turns a driver's native type id into a universal type code with a readable type name, and works
 * out which schema, table and column a result column most likely comes from. The constructor
 * settles the type by server type, while the path and the original-name setters supply the names.
 * mostPossibleSourcePath merges both sets of names, and getUpdatePathUsingConnection formats the
 * merged path as an identifier for the given connection.
 */
#include "access/SQLDatasetField.h"

#include "Common/ServerType.h"
#include "access/SQLContext.h"
#include "model/format/FormatIdent.h"

namespace {
QString describe(int32_t serverType, UniversalDbDataType code)
{
    switch (serverType) {
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        return UDDT_DescribeMySQLType(code);
    case kServerTypePostgreSQL:
        return UDDT_DescribePgSQLType(code);
    case kServerTypeOracle:
        return UDDT_DescribeOracleType(code);
    case kServerTypeSQLite:
        return UDDT_DescribeSQLiteType(code);
    case kServerTypeSQLServer:
        return UDDT_DescribeMSSQLType(code);
    default:
        return QString("");
    }
}
} // namespace

SQLDatasetField::SQLDatasetField() : composedName(""), m_path(QStringList{QString("")}), type("") {}

SQLDatasetField::SQLDatasetField(uint32_t apiTypeId, int32_t serverType, bool isBinary)
    : composedName(""), m_path(QStringList{QString("")}), api_typeid(apiTypeId), m_serverType(serverType)
{
    UniversalDbDataType code = -1;
    switch (serverType) {
    case kServerTypePostgreSQL:
        code = UniversalDbDataTypeFromPgSQLTypeID(apiTypeId);
        break;
    case kServerTypeOracle:
        code = UniversalDbDataTypeFromOracleTypeID(apiTypeId);
        break;
    case kServerTypeSQLite:
        code = UniversalDbDataTypeFromSQLiteTypeID(apiTypeId);
        break;
    case kServerTypeSQLServer:
        code = UniversalDbDataTypeFromMSSQLTypeID(apiTypeId);
        break;
    case kServerTypeMySQL:
    case kServerTypeMariaDB:
        code = UniversalDbDataTypeFromMySQLTypeID(apiTypeId);
        // MySQL gives blob and text columns the same type ids, so isBinary decides. Text data
        // moves 37 to 36 and 38 to 42 down to 31 to 35; binary data moves the character codes 29
        // and 30 to 27 and 28.
        if (!isBinary && code >= 37 && code <= 42)
            code = code == 37 ? 36 : static_cast<UniversalDbDataType>(code - 7);
        else if (isBinary && (code == 29 || code == 30))
            code = static_cast<UniversalDbDataType>(code - 2);
        break;
    default:
        // -1 lies outside the ranges of all the code-based typeIs tests, so they answer false for
        // such a field.
        enumtype = -1;
        type = "";
        return;
    }
    enumtype = code;
    type = describe(serverType, code);
}

void SQLDatasetField::setPathname(const NonFlattenPath &path)
{
    m_path = path;
    // Negative indexes count from the end: in a.b.c the table is b. A path of one component leaves
    // the earlier table name in place.
    if (path.numComponents() > 1)
        setTableName(path.pathComponentAtIndex(-2));
    // This overwrites composedName, so a name made unique through setComposedName has to be set
    // after the path.
    composedName = path.fullPathUnderSeparator(".");
}

NonFlattenPath SQLDatasetField::mostPossibleSourcePath() const
{
    // Null, not empty, means the driver gave no original name; without any of the three the
    // displayed path is the best answer.
    if (ori_name.isNull() && ori_table.isNull() && ori_scope.isNull())
        return m_path;
    QString schema = ori_scope;
    if (schema.isNull() && m_path.numComponents() >= 3)
        schema = m_path.pathComponentAtIndex(-3);
    const QString table = !ori_table.isNull() ? ori_table : m_table;
    const QString column = !ori_name.isNull() ? ori_name : m_path.lastPathComponent();
    QStringList parts;
    // A schema is used only in front of a table. With path a.b.c and only the original name x
    // known, the result is a.b.x.
    if (!schema.isNull() && !table.isNull())
        parts << schema;
    if (!table.isNull())
        parts << table;
    parts << column;
    return NonFlattenPath(parts);
}

QString SQLDatasetField::getUpdatePathUsingConnection(const SQLContext *connection) const
{
    const NonFlattenPath source = mostPossibleSourcePath();
    // A bare column stays unqualified, but still goes by its original name if one is known: path n
    // with original name id formats id.
    if (m_path.numComponents() < 2)
        return FormatIdent(source.lastPathComponent(), connection);
    return FormatIdent2(source, connection);
}

void SQLDatasetField::setTypeWithUDDTAndAPITypeID(UniversalDbDataType code, uint32_t apiTypeId)
{
    // The code is stored as given, without the constructor's MySQL text and binary adjustment; the
    // type name follows the server type set at construction.
    enumtype = code;
    api_typeid = apiTypeId;
    type = describe(m_serverType, code);
}
