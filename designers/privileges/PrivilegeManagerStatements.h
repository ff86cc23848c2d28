#pragma once

// The GRANT and REVOKE statements of the privilege manager's Save, from the records of the selected
// object as loaded and as edited, and the log of their run. Pure functions: the window asks for them
// on Save, the tests with tables of records.
//
// Records map a grantee key to a TAdmObjectPrivDef whose privDict holds privilege type to state.
// Grantees come in key order and privileges in type order, so the texts are stable.

#include "designers/privileges/PrivilegeDictionary.h"

#include <QStringList>

class FormatContext;

using PrivilegeRecord = std::shared_ptr<TAdmObjectPrivDef>;

// The record stored under key, or null (also when the entry is a nested dictionary).
PrivilegeRecord PrivilegeRecordAt(const PrivilegeRecordDictionary *records, const QString &key);
// The dictionary nested under key, or null.
std::shared_ptr<PrivilegeRecordDictionary> PrivilegeRecordsAt(const PrivilegeRecordDictionary *records,
                                                              const QString &key);

// The name a statement uses for the record's grantee: the grantee object's name, else the name the
// server reported.
QString PrivilegeGranteeName(const TAdmObjectPrivDef &record);

// The object of an ON clause: "schema"."object"; a Java object with its kind before that ("JAVA
// SOURCE ..."; a Java class names no kind, so a blank stands first); "DIRECTORY "d"".
QString OracleQualifiedObjectText(const QString &schema, const QString &name,
                                  const FormatContext *connection);
QString OracleJavaObjectText(const QString &javaType, const QString &schema, const QString &name,
                             const FormatContext *connection);
QString OracleDirectoryObjectText(const QString &name, const FormatContext *connection);

// The statements for one object (objectText empty: the server's system privileges, where the option
// is the admin option and there is no ON clause). Removed grantees first, then the edited ones.
QStringList OracleObjectPrivilegeStatements(const PrivilegeRecordDictionary *loaded,
                                            const PrivilegeRecordDictionary *edited,
                                            const QString &objectText, const FormatContext *connection);

// The statements for one column of a table. A column privilege is taken away at table level, so a
// revoke is followed by the grants that restore the grantee's table privileges (tableLoaded) and the
// privileges on the table's other columns (otherColumns: column name to its loaded records).
QStringList OracleColumnPrivilegeStatements(const PrivilegeRecordDictionary *loaded,
                                            const PrivilegeRecordDictionary *edited,
                                            const PrivilegeRecordDictionary *tableLoaded,
                                            const PrivilegeRecordDictionary *otherColumns,
                                            const QString &tableText, const QString &quotedColumn,
                                            const FormatContext *connection);

// The run log after one more statement: error empty means it succeeded.
QString AppendPrivilegeStatementLog(const QString &log, const QString &statement, const QString &error);
