#pragma once

// One statement with bind variables run for many rows in one execute: a row's values by bind
// position, the same data types and national-character flags for every row. What each row came to
// is read back from the outcome, row for row as one execute a row would have told it.

#include <QList>
#include <QString>
#include <QVariantList>
#include <cstdint>
#include <vector>

// A row that failed: its index among the rows, the server's error number and message.
struct BindRowError
{
    qsizetype row = 0;
    int32_t number = 0;
    QString message;
    bool operator==(const BindRowError &) const = default;
};

class BindArraySQL
{
public:
    BindArraySQL(const QString &query, const QList<int> &types, const QList<bool> &nchars);
    // The bytes are not copied: the caller keeps them valid until the statement has run.
    BindArraySQL(const char *cquery, uint32_t length, const QList<int> &types, const QList<bool> &nchars);

    QString query; // none (null) when the statement was given as bytes
    bool usecquery = false;
    const char *cquery = nullptr;
    uint32_t cquerylen = 0;
    QList<int> types;
    QList<bool> nchars;
    std::vector<QVariantList> rows;
    // Every row runs and each failed one is told; otherwise the first failed row ends the run, the
    // rows before it done, those after it not run.
    bool goesOnAfterErrors = false;

    // The outcome. The rows that ran: all of them, or up to the one that ended the run.
    qsizetype rowsRun = 0;
    // The failed rows among them, in row order. A failure of the whole execute (a lost link) is the
    // first row's: none of its rows is done.
    std::vector<BindRowError> errors;
    // Rows the statement changed, over every row done.
    uint64_t affectedRows = 0;

    void clearOutcome()
    {
        rowsRun = 0;
        errors.clear();
        affectedRows = 0;
    }
};
