#pragma once

// The statements of standins/demo/demo-plsql.sql, as the stand-in runs them when the demo schema is
// new: each ends at a line holding "/".

#include <QFile>
#include <QStringList>

inline QStringList DemoUnitStatements()
{
    QFile file(qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/standins/demo/demo-plsql.sql");
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList statements;
    QString statement;
    for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
        if (line.trimmed() == "/") {
            statements << statement;
            statement.clear();
        } else if (!statement.isEmpty() || !line.trimmed().isEmpty()) {
            statement += line + "\n";
        }
    }
    return statements;
}
