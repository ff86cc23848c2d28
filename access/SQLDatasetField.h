/*
 * Holds what is known about one result column and answers questions about its type. Names come in
 * two sets: the path shown in the result, and the original names reported for the source, which
 * take precedence when the source path is built. Type questions go by ranges of the universal
 * code, except the Oracle ones, which compare the driver's own type id. The constructor or
 * setTypeWithUDDTAndAPITypeID therefore has to set code and id before the answers mean anything.
 */
#pragma once

#include "Common/ServerType.h"
#include "access/UniversalDbDataType.h"
#include "model/format/NonFlattenPath.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <cstdint>

class SQLContext;

// One column of a result: names and source, the driver's native type id and the universal type code.
// The boolean, length and value fields are read and written directly by the data grid.
class SQLDatasetField
{
public:
    SQLDatasetField();
    SQLDatasetField(uint32_t apiTypeId, int32_t serverType, bool isBinary);
    static SQLDatasetField initWithAPITypeID(uint32_t apiTypeId, int32_t serverType, bool isBinary)
    {
        return SQLDatasetField(apiTypeId, serverType, isBinary);
    }

    void setPathname(const NonFlattenPath &path);
    // The reference points into this field, so it lasts no longer than the field and changes with
    // setPathname.
    const NonFlattenPath &pathname() const { return m_path; }
    QString name() const { return m_path.lastPathComponent(); }
    QString getComposedName() const { return composedName; }
    // The display/key name; normally derived from the path (result sets make it unique).
    void setComposedName(const QString &name) { composedName = name; }
    // Used as the source table while no original table is known. A later setPathname with two or
    // more components replaces it.
    void setTableName(const QString &table) { m_table = table; }
    QString tableName() const { return m_table; }
    // A null argument leaves that part unknown, and mostPossibleSourcePath then falls back to the
    // path or the table name.
    void setOriginalTableAndName(const QString &table, const QString &name)
    {
        ori_table = table;
        ori_name = name;
    }
    void setOriginalTableScope(const QString &schema) { ori_scope = schema; }
    QString originalTableName() const { return ori_table; }
    QString originalFieldName() const { return ori_name; }
    QString originalSchemaName() const { return ori_scope; }
    NonFlattenPath mostPossibleSourcePath() const;
    QString getUpdatePathUsingConnection(const SQLContext *connection) const;

    void setTypeWithUDDTAndAPITypeID(UniversalDbDataType code, uint32_t apiTypeId);
    // Replaces only the readable name; the code behind the typeIs tests stays as it was.
    void setType(const QString &typeName) { type = typeName; }
    QString getType() const { return type; }
    UniversalDbDataType typeEnum() const { return enumtype; }
    uint32_t getTypeIDOfAPI() const { return api_typeid; }
    int32_t serverType() const { return m_serverType; }
    void setEnumValues(const QStringList &values) { asEnumValues = values; }
    QStringList enumValues() const { return asEnumValues; }
    void setNCharType(bool v) { isNCharType = v; }
    bool getIsNCharType() const { return isNCharType; }

    // The code ranges nest: 6 to 9 are decimal as well as numeric, so a caller that treats
    // decimals apart has to test typeIsDecimal first.
    bool typeIsNumeric() const { return enumtype >= 1 && enumtype <= 9; }
    bool typeIsDecimal() const { return enumtype >= 6 && enumtype <= 9; }
    bool typeIsTimestamp() const { return enumtype == 10 || enumtype == 11; }
    bool typeIsTime() const { return enumtype == 12 || enumtype == 15; }
    bool typeIsDatetime() const { return enumtype == 13; }
    bool typeIsDate() const { return enumtype == 14; }
    bool typeIsGeometry() const { return enumtype == 18; }
    bool typeIsBits() const { return enumtype == 22 || enumtype == 23; }
    bool typeIsEnum() const { return enumtype == 24; }
    bool typeIsSet() const { return enumtype == 25; }
    bool typeIsBinary() const { return enumtype == 27 || enumtype == 28; }
    // Covers the text codes 31 to 36 too; only 29 and 30 are characters without being text.
    bool typeIsCharacters() const { return enumtype >= 29 && enumtype <= 36; }
    bool typeIsText() const { return enumtype >= 31 && enumtype <= 36; }
    // The constructor moves MySQL codes out of this range when the column is not binary, so such a
    // column answers to typeIsText instead.
    bool typeIsBLOB() const { return enumtype >= 37 && enumtype <= 42; }
    bool typeIsFile() const { return enumtype == 43; }
    bool typeIsNTY() const { return enumtype == 44; }
    // This test and the three after it answer false whatever the code or server.
    bool typeIsUUID() const { return false; }
    bool typeIsJSON() const { return false; }
    bool typeIsSQLiteUnknown() const { return false; }
    bool typeIsMSSQLMoney() const { return false; }

    // Type ids are numbered by each driver for itself, so the Oracle tests check the server first;
    // 112 from another server must not match here.
    bool typeIsOracleCLOB() const { return isOracle() && api_typeid == 112; }
    bool typeIsOracleLONG() const { return isOracle() && api_typeid == 8; }
    // Several native ids share one answer here, so code that needs to tell them apart has to read
    // getTypeIDOfAPI.
    bool typeIsOracleRAW() const
    {
        return isOracle() && (api_typeid == 15 || api_typeid == 23 || api_typeid == 24 || api_typeid == 95);
    }
    bool typeIsOracleDate() const
    {
        return isOracle() && (api_typeid == 12 || api_typeid == 156 || api_typeid == 184);
    }
    bool typeIsOracleTimestamp() const { return isOracle() && (api_typeid == 187 || api_typeid == 232); }
    bool typeIsOracleTimestampWithTimezone() const { return isOracle() && api_typeid == 188; }
    bool typeIsOracleDSInterval() const { return isOracle() && api_typeid == 190; }
    bool typeIsOracleYMInterval() const { return isOracle() && api_typeid == 189; }

    QString composedName;
    bool primarykey = false;
    bool allownull = false;
    bool autoincrement = false;
    bool isunsigned = false;
    bool edited = false;
    bool editing = false;
    bool iseditable = true;
    uint32_t length = 0;
    QVariant oldvalue;
    QVariant newvalue;

private:
    bool isOracle() const { return m_serverType == kServerTypeOracle; }

    NonFlattenPath m_path;
    QString m_table;
    QString type;
    // 0 lies outside the ranges tested above, so a field without a type matches none of them.
    UniversalDbDataType enumtype = 0;
    // All bits set stands for no driver type given yet.
    uint32_t api_typeid = 0xffffffffu;
    QStringList asEnumValues;
    // These three stay null until set, and null is what marks them as unknown.
    QString ori_name;
    QString ori_table;
    QString ori_scope;
    bool isNCharType = false;
    // Picks the type-name table and gates the Oracle tests. It has no setter, so it is fixed at
    // construction for users of the public interface.
    int32_t m_serverType = 0;

    // Lets SQLResult reach the private names and type directly, past the setters.
    friend class SQLResult;
};
