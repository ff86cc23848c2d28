#pragma once

// The table BIG the row-reading benchmarks load: 8 columns of numbers, texts and dates, written as a
// schema database file of the stand-in server. Each row's NOTE is `note` followed by the row's number.

#include <sqlite3.h>

#include <string>

inline bool BuildBigTableFile(const std::string &path, int rows, const std::string &note)
{
    sqlite3 *db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK)
        return false;
    const std::string sql =
        "PRAGMA journal_mode=WAL;"
        "CREATE TABLE BIG (ID NUMBER, NAME VARCHAR2(40), CREATED DATE, AMOUNT NUMBER(10,2), CODE "
        "VARCHAR2(10), QTY NUMBER, NOTE VARCHAR2(200), FLAG NUMBER);"
        "WITH RECURSIVE N(I) AS (SELECT 1 UNION ALL SELECT I + 1 FROM N WHERE I < " +
        std::to_string(rows) +
        ") "
        "INSERT INTO BIG SELECT I, 'name ' || I, '2020-01-01 10:00:00', (I % 100000) / 100.0, "
        "'C' || (I % 97), I % 1000, '" +
        note + "' || I, I % 2 FROM N;";
    const bool ok = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}
