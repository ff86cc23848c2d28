#pragma once

// What the Data Synchronization tab gathers, the reasons a choice cannot run, and the settings it gives
// the record delegate. Without widgets, so that the rules are tested alone.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>

class DBRecordsSyncDelegate;
class SQLConnectionBase;

struct DataSynchronizeChoice
{
    QString sourceConnection;
    QString sourceSchema;
    QString targetSchema;
    // A database link of the source schema through which the target schema is reached; empty: the target
    // schema is on the source's connection.
    QString databaseLink;
    // Source and target tables; empty: every pair of tables with the same name.
    QList<QPair<QString, QString>> tablePairs;
    bool insert = true;
    bool update = true;
    bool remove = true;
    bool bothDirections = false;
    bool apply = true;
    bool commitOnError = false;
    QString scriptPath; // empty: no script

    // Bits 1 update, 2 insert, 4 delete.
    int32_t mode() const;
    QStringList sourcePath() const { return {sourceSchema}; }
    // [schema], or [link, schema] for a target reached through a link.
    QStringList targetPath() const;
};

// "SOURCE" or "SOURCE TARGET" (also "SOURCE=TARGET") a line; blank lines are skipped.
QList<QPair<QString, QString>> ParseTablePairs(const QString &text);
// Why the choice cannot run, as the text the user reads; empty when it can.
QString DataSynchronizeRefusal(const DataSynchronizeChoice &choice);
// The delegate's mode, direction, apply, commit and table pairs.
void ConfigureRecordSync(DBRecordsSyncDelegate &delegate, const DataSynchronizeChoice &choice);
// The run the tab starts, on the caller's thread, with the delegate configured: one connection's
// settings for both sides (one session sees both schemas), the walk, and the log's last line. False
// when no synchronizer could be made (the connections' encodings differ).
bool RunRecordSync(DBRecordsSyncDelegate &delegate, const DataSynchronizeChoice &choice,
                   SQLConnectionBase *connection);
