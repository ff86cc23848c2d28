/*
 * Maps a server's column type number to the shared type code, and that code to a type name or to
 * the value converter's class. The steps are meant to be chained: Oracle type 112 becomes code 34,
 * which is described as CLOB and has class 2. The functions keep no state.
 */
#include "access/UniversalDbDataType.h"

UniversalDbDataType UniversalDbDataTypeFromOracleTypeID(uint32_t id)
{
    // Several Oracle numbers share a code: 5, 9, 96, 105 and 106 all become 29. A number that is
    // not listed is unknown, not an error.
    switch (id) {
    case 3:
    case 68:
        return 3;
    case 4:
    case 21:
    case 100:
        return 6;
    case 22:
    case 101:
        return 7;
    case 2:
    case 6:
    case 7:
        return 9;
    case 187:
        return 10;
    case 188:
    case 232:
        return 11;
    case 186:
        return 12;
    case 12:
    case 156:
    case 184:
        return 13;
    case 185:
        return 15;
    case 189:
    case 190:
        return 17;
    case 5:
    case 9:
    case 96:
    case 105:
    case 106:
        return 29;
    case 1:
    case 11:
    case 94:
    case 97:
    case 104:
        return 30;
    case 8:
    case 112:
        return 34;
    case 15:
    case 23:
    case 24:
    case 95:
        return 37;
    case 113:
        return 41;
    case 114:
    case 115:
        return 43;
    case 108:
        return 44;
    default:
        return -1;
    }
}

UniversalDbDataType UniversalDbDataTypeFromMySQLTypeID(uint32_t)
{
    return -1;
}
UniversalDbDataType UniversalDbDataTypeFromPgSQLTypeID(uint32_t)
{
    return -1;
}
UniversalDbDataType UniversalDbDataTypeFromSQLiteTypeID(uint32_t)
{
    return -1;
}
UniversalDbDataType UniversalDbDataTypeFromMSSQLTypeID(uint32_t)
{
    return -1;
}

QString UDDT_DescribeOracleType(UniversalDbDataType c)
{
    // The integer codes share one name: Oracle type 3 becomes code 3 and is shown as INTEGER.
    if (c >= 1 && c <= 5)
        return "INTEGER";
    switch (c) {
    case 6:
        return "FLOAT";
    case 7:
        return "DOUBLE PRECISION";
    case 9:
        return "DECIMAL";
    case 10:
        return "TIMESTAMP";
    case 11:
        return "TIMESTAMP WITH LOCAL TIME ZONE";
    case 12:
        return "TIMESTAMP WITH TIME ZONE";
    case 13:
    case 14:
    case 15:
        return "DATE";
    case 29:
    case 30:
        return "VARCHAR2";
    case 31:
    case 32:
    case 33:
    case 34:
    case 36:
        return "CLOB";
    case 37:
    case 38:
    case 39:
    case 40:
    case 41:
        return "BLOB";
    case 43:
        return "BFILE";
    default:
        return "UNKNOWN";
    }
}

QString UDDT_DescribeMySQLType(UniversalDbDataType)
{
    return "unknown";
}
QString UDDT_DescribePgSQLType(UniversalDbDataType)
{
    return "unknown";
}
QString UDDT_DescribeSQLiteType(UniversalDbDataType)
{
    return "UNKNOWN";
}
QString UDDT_DescribeMSSQLType(UniversalDbDataType)
{
    return "UNKNOWN";
}

int UDDT_FormatForType(UniversalDbDataType c)
{
    // Codes outside the table, with -1 for unknown, leave here as text, so the tests below see 0
    // to 44 alone.
    if (c < 0 || c > 44)
        return 1;
    if (c >= 1 && c <= 9)
        return 3;
    if (c >= 10 && c <= 16)
        return 4;
    if (c >= 29 && c <= 36)
        return 2;
    // Code 41, from Oracle type 113, ends here as raw data.
    if (c == 0 || c >= 37)
        return 0;
    return -1; // 17-28: the converter decides by server type
}
