#pragma once

#include <QString>
#include <cstdint>

// A 16-bit code shared by every server: 1-9 numeric (6-9 decimal), 10-11 timestamp, 12 and 15 time,
// 13 date and time, 14 date, 16 other date or time, 17 interval, 18 geometry, 22-23 bits,
// 24 enumeration, 25 set, 27-28 binary, 29-36 characters (31-36 long text), 37-42 large objects,
// 43 server file, 44 object type; -1 unknown.
using UniversalDbDataType = int16_t;

UniversalDbDataType UniversalDbDataTypeFromOracleTypeID(uint32_t typeId);
UniversalDbDataType UniversalDbDataTypeFromMySQLTypeID(uint32_t typeId);
UniversalDbDataType UniversalDbDataTypeFromPgSQLTypeID(uint32_t typeId);
UniversalDbDataType UniversalDbDataTypeFromSQLiteTypeID(uint32_t typeId);
UniversalDbDataType UniversalDbDataTypeFromMSSQLTypeID(uint32_t typeId);

QString UDDT_DescribeOracleType(UniversalDbDataType code);
QString UDDT_DescribeMySQLType(UniversalDbDataType code);
QString UDDT_DescribePgSQLType(UniversalDbDataType code);
QString UDDT_DescribeSQLiteType(UniversalDbDataType code);
QString UDDT_DescribeMSSQLType(UniversalDbDataType code);

// Conversion class for the value converter: 3 number, 4 date and time text, 2 text, 0 raw data,
// 1 text, -1 decided by server type.
int UDDT_FormatForType(UniversalDbDataType code);
