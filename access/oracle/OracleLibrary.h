#pragma once

// The Oracle client library, opened at run time and reference-counted: every Oracle socket loads it on
// creation and unloads it when destroyed. Every call goes through the Krv... entry-point table.

#include "access/oracle/OracleClientAPI.h"

#include <QString>
#include <QStringList>
#include <cstdint>

#define KRV_DECLARE_ENTRY_POINT(ret, name, params)                                                           \
    using name##_fn = ret(*) params;                                                                         \
    extern name##_fn Krv##name;
KRV_OCI_ENTRY_POINTS(KRV_DECLARE_ENTRY_POINT)
#undef KRV_DECLARE_ENTRY_POINT

extern const char *const OracleDateFormat;        // "YYYY-MM-DD HH24:MI:SS"
extern const char *const OracleTimestampFormat;   // "YYYY-MM-DD HH24:MI:SS.FF"
extern const char *const OracleTimestampTZFormat; // "YYYY-MM-DD HH24:MI:SS.FF TZR"

// YES when the library is (or already was) open; NO after the failure window.
bool LoadOracleLibrary();
// After decrementing: the dlclose result when the count reached zero, otherwise the new count.
int64_t UnloadOracleLibrary();
bool IsOracleLibraryLoaded();
int64_t OracleLibraryRetainCount();

// 1 date, 2 timestamp, 3 timestamp with zone; nullptr for any other kind.
const char *OracleDateTimeFormat(int kind);
// The driver works in character set 873 ("AL32UTF8", standard UTF-8) whatever the encoding.
uint16_t OracleCharsetIDFromStringEncoding(uint64_t encoding);

// The files tried, in order: under ORACLE_HOME when it is set (null oracleHome: unset), else bare names.
QStringList OracleLibraryCandidates(const char *oracleHome);
