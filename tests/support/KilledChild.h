#pragma once

// A run of this test program on one of its tests, switched on by a variable of its environment: read
// until the child says "held <home>\n<settings file>\n", then killed with SIGKILL, so that the files it
// leaves are what a crash at that moment leaves. The child prints that line where it waits (HeldAt).

#include "support/TestHome.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <iostream>
#include <string>

struct KilledChild
{
    QString home, settings; // as the child said them; empty when it never came there
    bool killed = false;    // it ended by the kill
    std::string told;       // what it printed, for a failure's message
};

inline KilledChild KillOnceHeld(const QString &test, const QString &variable)
{
    KilledChild result;
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(variable, QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + test});
    if (!child.waitForStarted(30000)) {
        result.told = "the child did not start";
        return result;
    }
    QString output;
    static const QRegularExpression held(QStringLiteral("held (.+)\n(.+)\n"));
    // Each wait ends with the child's next output or its end; a child that says nothing more ends it.
    while (!held.match(output).hasMatch() && child.state() == QProcess::Running &&
           child.waitForReadyRead(120000))
        output += QString::fromUtf8(child.readAllStandardOutput());
    const QRegularExpressionMatch said = held.match(output);
    child.kill(); // SIGKILL: nothing of the child runs after this
    const bool ended = child.state() == QProcess::NotRunning || child.waitForFinished(30000);
    result.killed = ended && child.exitStatus() == QProcess::CrashExit;
    result.told = (output + QString::fromUtf8(child.readAllStandardError())).toStdString();
    if (said.hasMatch()) {
        result.home = said.captured(1);
        result.settings = said.captured(2);
    }
    return result;
}

// The child's line, once it is where the kill is to come.
inline void SayHeld(const QString &settings)
{
    std::cout << "held " << korvane::test::TestHomePath() << "\n" << settings.toStdString() << std::endl;
}
