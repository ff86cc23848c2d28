#pragma once

// Statements the main thread sends on a shared connection run on the connection's serial worker; the
// main thread waits with its event loop running (no user input), so the windows keep painting and
// answering while the server works. The keep-alive ping pauses meanwhile: it would talk on the same
// session from the main thread.

#include <QString>
#include <QVariantList>
#include <functional>

class SQLConnectionBase;

void WithConnectionOnWorker(SQLConnectionBase &connection, const std::function<void()> &work);

// The statement's rows as dictionaries, fetched batchRows at a time; the server's message in error
// (empty on success).
QVariantList RowsOnWorker(SQLConnectionBase &connection, const QString &statement, QString *error,
                          int batchRows = 100);
