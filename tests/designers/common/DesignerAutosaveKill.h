#pragma once

// The test side of a designer's autosave kill: its child program run to the end on the stand-in,
// and the lines of the child's output by their first word.

#include "model/OracleStandinFixture.h"
#include "query/window/AutosaveKillTexts.h"

class DesignerAutosaveKill : public OracleServerOnStandin
{
protected:
    explicit DesignerAutosaveKill(QString child) : m_child(std::move(child)) {}
    QStringList runChild(const QStringList &arguments)
    {
        const AutosaveChildRun run = RunAutosaveChild(m_child, arguments);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
        return run.lines;
    }
    static QStringList linesStarting(const QStringList &lines, const QString &word)
    {
        return AutosaveLinesStarting(lines, word);
    }

private:
    QString m_child;
};
