#pragma once

// The large texts the autosave kill test writes: text n is about 1.5 MB, every line naming n, so a
// recovery file that is truncated or mixes two texts matches none of them.

#include <QString>

inline QString AutosaveKillText(int n)
{
    const QString line = QStringLiteral("select %1 as text_number, 'ä line of the text' from dual;\n").arg(n);
    return QStringLiteral("-- text %1\n").arg(n) + line.repeated(1500000 / line.size());
}

// The n of a text that is exactly text n; -1 for anything else.
inline int AutosaveKillTextNumber(const QString &text)
{
    if (!text.startsWith(QStringLiteral("-- text ")))
        return -1;
    bool ok = false;
    const int n = text.mid(8, text.indexOf(QLatin1Char('\n')) - 8).toInt(&ok);
    return ok && text == AutosaveKillText(n) ? n : -1;
}

// What the typing child types, one line into each of two new query tabs.
inline constexpr const char *kAutosaveKillTypedLines[] = {"select ename from emp where deptno = 10",
                                                          "select dname from dept"};

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

// Starts the child, reads its output until it holds marker (or 30 s pass), then kills it (SIGKILL:
// nothing of the child runs after this); its whole output.
inline QString KillChildOnceItPrinted(const QString &program, const QStringList &arguments,
                                      const QString &marker)
{
    QProcess child;
    child.start(program, arguments);
    if (!child.waitForStarted())
        return QString();
    QString output;
    QElapsedTimer clock;
    clock.start();
    while (!output.contains(marker) && clock.elapsed() < 30000) {
        child.waitForReadyRead(20);
        output += QString::fromUtf8(child.readAllStandardOutput());
    }
    child.kill();
    child.waitForFinished();
    return output + QString::fromUtf8(child.readAllStandardOutput());
}

// A child run to its end with the demo password in its environment: its output lines.
struct AutosaveChildRun
{
    bool finished = false;
    int exitCode = -1;
    QStringList lines;
    QString errors;
};
inline AutosaveChildRun RunAutosaveChild(const QString &program, const QStringList &arguments)
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("PASSWORD", "tiger");
    child.setProcessEnvironment(environment);
    child.start(program, arguments);
    AutosaveChildRun run;
    run.finished = child.waitForFinished(60000);
    run.exitCode = child.exitCode();
    run.lines = QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(child.readAllStandardError());
    return run;
}

// The lines that begin with the word and a blank.
inline QStringList AutosaveLinesStarting(const QStringList &lines, const QString &word)
{
    QStringList found;
    for (const QString &line : lines)
        if (line.startsWith(word + QLatin1Char(' ')))
            found << line;
    return found;
}
