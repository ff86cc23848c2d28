#pragma once

// The statements the program sends, caught through its query log into a file of the test's own; the
// log the program had is put back at stop.

#include "app/QueryLogFile.h"
#include "support/TestHome.h"

#include <QFile>
#include <QString>
#include <QStringList>
#include <cstdio>
#include <initializer_list>

#include <gtest/gtest.h>

class SentStatementLog
{
public:
    ~SentStatementLog() { stop(); }
    void start(const QString &fileName)
    {
        stop();
        m_path = QString::fromStdString(korvane::test::TestHomePath()) + "/" + fileName;
        QFile::remove(m_path);
        m_savedLog = g_hQueryLogFile;
        m_savedLogging = g_logQuery;
        g_hQueryLogFile = fopen(m_path.toLocal8Bit().constData(), "w");
        g_logQuery = true;
    }
    void stop()
    {
        if (m_path.isEmpty())
            return;
        fclose(g_hQueryLogFile);
        g_hQueryLogFile = m_savedLog;
        g_logQuery = m_savedLogging;
        m_path.clear();
    }
    // The statements sent since start that begin with one of the heads, in their order.
    QStringList sentStartingWith(std::initializer_list<const char *> heads) const
    {
        fflush(g_hQueryLogFile);
        QFile file(m_path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList sent;
        for (const QString &entry : QString::fromUtf8(file.readAll()).split("\n\n")) {
            const QString statement = entry.section('\n', 1).trimmed();
            for (const char *head : heads)
                if (statement.startsWith(head))
                    sent << statement;
        }
        return sent;
    }

private:
    QString m_path;
    FILE *m_savedLog = nullptr;
    bool m_savedLogging = false;
};
