#pragma once

// The identity clause of a column as a 12c server shows it (ALL_TAB_IDENTITY_COLS and the sequence's
// next number): what a CREATE TABLE writes in place of the sequence's NEXTVAL default, so that a copy
// of the table hands out values of its own after the rows it holds.

#include <QString>

// generation "ALWAYS" or "BY DEFAULT"; options as IDENTITY_OPTIONS writes them ("START WITH: 1,
// INCREMENT BY: 1, ..."); next the sequence's LAST_NUMBER (empty: the options' START WITH).
QString OracleIdentityClause(const QString &generation, bool onNull, const QString &options,
                             const QString &next);

// The clause a copy's table is made with before its rows arrive: ALWAYS would refuse their values, so
// BY DEFAULT until the rows are in and the table's own clause is written again.
QString OracleIdentityClauseTakingRows(const QString &clause);
