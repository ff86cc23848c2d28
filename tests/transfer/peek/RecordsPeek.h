#pragma once

// Runs records_peek over a file and answers what it printed and its exit code.

#include <QProcess>
#include <QString>
#include <QStringList>

struct PeekResult
{
    QString output;
    int exitCode = -1;
};

inline PeekResult runRecordsPeek(const QString &format, const QString &path, const QStringList &options)
{
    QProcess peek;
    peek.start(QStringLiteral(KORVANE_RECORDS_PEEK), QStringList{format, path} + options);
    if (!peek.waitForFinished(60000))
        return {};
    return {QString::fromUtf8(peek.readAllStandardOutput()), peek.exitCode()};
}

// The folder of the small import files the tables of cases read.
inline QString peekFixture(const QString &name)
{
    return qEnvironmentVariable("KORVANE_SOURCE_DIR", QStringLiteral(".")) + "/tests/transfer/fixtures/" +
           name;
}
