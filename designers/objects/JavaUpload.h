#pragma once

// The upload of a file's bytes into a Java object: the temporary table created, the bytes inserted
// as one BLOB bind, the Java statement reading them, and the table dropped. It runs on a private
// connection like the shared one, never on the shared one: ending the session that holds the
// table's rows would throw away everything else on that session (uncommitted work, package state,
// server output). The table is dropped from a fresh session that holds no rows in it, and a table
// an earlier run left behind is dropped first; when another session still holds rows in it,
// nothing runs.

#include <QByteArray>
#include <QString>
#include <QStringList>

class SQLConnection;
class TaskTicket;

struct JavaUploadOutcome
{
    bool javaCreated = false;
    QStringList errors; // the server's messages, in the order they came
};

// Job code. statements: the four of JavaCreateSQLs; leftoverQuery answers a row when the table is there.
JavaUploadOutcome RunJavaUpload(const TaskTicket &job, SQLConnection *shared, const QStringList &statements,
                                const QString &leftoverQuery, const QByteArray &bytes);
