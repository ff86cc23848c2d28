// Autosave survives a killed program: a child process edits a query tab with a short autosave delay
// and is killed at fixed offsets (after its first autosave but for the first); a fresh process then
// recovers. The recovered text is exactly the last completed autosave or the one in flight, the
// registry parses, and Cancel deletes the files.

#include "model/OracleStandinFixture.h"
#include "query/window/AutosaveController.h"
#include "query/window/AutosaveKillTexts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>
#include <functional>

namespace {

class AutosaveKill : public OracleServerOnStandin
{
protected:
    // Runs the child to its end (with the password it types at a prompt, if any); its output lines.
    QStringList runChild(const QStringList &arguments, const std::optional<QString> &password = std::nullopt)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("PASSWORD");
        if (password)
            environment.insert("PASSWORD", *password);
        child.setProcessEnvironment(environment);
        child.start(KORVANE_AUTOSAVE_CHILD, arguments);
        EXPECT_TRUE(child.waitForFinished(60000));
        EXPECT_EQ(child.exitCode(), 0) << child.readAllStandardError().toStdString();
        return QString::fromUtf8(child.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    }
    static int numberAfter(const QString &line, const QString &word)
    {
        static const QRegularExpression number(QStringLiteral("^(\\w+) (-?\\d+)"));
        const QRegularExpressionMatch m = number.match(line);
        return m.hasMatch() && m.captured(1) == word ? m.captured(2).toInt() : -2;
    }
    // The recovery files (a write the kill cut short may leave its temporary file, which no entry names).
    QStringList recoveryFiles(const QString &folder) const
    {
        static const QRegularExpression name(QStringLiteral("^ \\(Autosaved\\)( - \\d+)?$"));
        return QDir(folder).entryList(QDir::Files).filter(name);
    }
    // Reads the child's output into output while it does not satisfy done, up to the bound.
    static void readUntil(QProcess &child, QString &output, const std::function<bool(const QString &)> &done,
                          int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done(output) && clock.elapsed() < milliseconds) {
            child.waitForReadyRead(10);
            output += QString::fromUtf8(child.readAllStandardOutput());
        }
    }
    static QList<int> numbersAfter(const QStringList &lines, const QString &word)
    {
        QList<int> numbers;
        for (const QString &line : lines)
            if (numberAfter(line, word) != -2)
                numbers << numberAfter(line, word);
        return numbers;
    }
};

TEST_F(AutosaveKill, RecoversTheLastCompleteText)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    const QString port = QString::number(process()->port());
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/kill-queries";
    int killedAfterAutosave = 0;
    for (int offset : {0, 120, 250, 400, 700}) {
        QProcess child;
        child.start(KORVANE_AUTOSAVE_CHILD, {"edit", port, folder});
        ASSERT_TRUE(child.waitForStarted());
        QString output;
        readUntil(
            child, output, [](const QString &o) { return o.contains("ready\n"); }, 30000);
        ASSERT_TRUE(output.contains("ready\n")) << child.readAllStandardError().toStdString();
        // The later offsets count from the first completed autosave, however slow the machine is.
        if (offset > 0)
            readUntil(
                child, output, [](const QString &o) { return o.contains("autosaved 0\n"); }, 30000);
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < offset) {
            child.waitForReadyRead(10);
            output += QString::fromUtf8(child.readAllStandardOutput());
        }
        child.kill(); // SIGKILL: nothing of the child runs after this
        child.waitForFinished();
        output += QString::fromUtf8(child.readAllStandardOutput());
        int last = -1;
        for (const QString &line : output.split('\n', Qt::SkipEmptyParts))
            if (numberAfter(line, "autosaved") >= 0)
                last = numberAfter(line, "autosaved");
        if (last >= 0)
            ++killedAfterAutosave;

        const QStringList recovered = runChild({"recover", port, folder});
        QList<int> texts;
        int entries = -1;
        for (const QString &line : recovered) {
            if (numberAfter(line, "recovered") != -2) {
                texts << numberAfter(line, "recovered");
                EXPECT_TRUE(line.endsWith("edited 1")) << line.toStdString();
            }
            if (numberAfter(line, "entries") >= 0)
                entries = numberAfter(line, "entries");
        }
        if (last >= 0) {
            ASSERT_EQ(texts.size(), 1) << offset << " " << recovered.join('|').toStdString();
            EXPECT_TRUE(texts[0] == last || texts[0] == last + 1) << texts[0] << " after " << last;
        } else {
            // Killed before the first autosave finished: nothing, or that first text whole.
            EXPECT_TRUE(texts.isEmpty() || texts == QList<int>{0}) << recovered.join('|').toStdString();
        }
        // The reopened editor keeps its entry and file.
        EXPECT_EQ(entries, static_cast<int>(texts.size()));

        // Cancel deletes every listed file and entry.
        const QStringList discarded = runChild({"discard", port, folder});
        EXPECT_TRUE(discarded.contains("entries 0")) << discarded.join('|').toStdString();
        EXPECT_EQ(recoveryFiles(folder + "/SCOTT"), QStringList()) << offset;
        // A file a kill left between its write and its entry is not listed: the next run starts clean.
        for (const QString &file : QDir(folder + "/SCOTT").entryList(QDir::Files))
            QFile::remove(folder + "/SCOTT/" + file);
    }
    // Every run but the first dies after an autosave.
    EXPECT_GE(killedAfterAutosave, 4);
}

// The demo connection as a new user has it: no save folder, no saved password. The text killed in
// the editor is in the user's own fallback folder, readable by the user alone; recovery asks the
// password as the main window does, keeps entry and file while the prompt is cancelled, and reopens
// the text once the password is given.
TEST_F(AutosaveKill, WithoutSaveFolderOrSavedPasswordTheTextComesBackAfterThePassword)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    const QString port = QString::number(process()->port());
    const QString output =
        KillChildOnceItPrinted(KORVANE_AUTOSAVE_CHILD, {"edit", port, "-"}, "autosaved 1\n");
    const QList<int> autosaved = numbersAfter(output.split('\n', Qt::SkipEmptyParts), "autosaved");
    ASSERT_FALSE(autosaved.isEmpty()) << output.toStdString();

    const QString fallback = AutosaveFallbackFolder();
    const QStringList files = recoveryFiles(fallback);
    ASSERT_EQ(files.size(), 1) << fallback.toStdString();
    const QFileInfo file(fallback + "/" + files.first());
    EXPECT_EQ(file.permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              0);

    // The prompt cancelled: nothing opens, and the text waits for the next start.
    QStringList recovered = runChild({"recover", port, "-"});
    EXPECT_EQ(numbersAfter(recovered, "asked"), QList<int>{1}) << recovered.join('|').toStdString();
    EXPECT_TRUE(numbersAfter(recovered, "recovered").isEmpty());
    EXPECT_EQ(numbersAfter(recovered, "entries"), QList<int>{1});
    EXPECT_TRUE(file.exists());

    // The password given: the last text comes back.
    recovered = runChild({"recover", port, "-"}, QString("tiger"));
    EXPECT_EQ(numbersAfter(recovered, "asked"), QList<int>{1});
    const QList<int> texts = numbersAfter(recovered, "recovered");
    ASSERT_EQ(texts.size(), 1) << recovered.join('|').toStdString();
    EXPECT_TRUE(texts[0] == autosaved.last() || texts[0] == autosaved.last() + 1) << texts[0];

    const QStringList discarded = runChild({"discard", port, "-"});
    EXPECT_TRUE(discarded.contains("entries 0")) << discarded.join('|').toStdString();
    EXPECT_EQ(recoveryFiles(fallback), QStringList());
}

// Typed, then killed once the text has rested: both new tabs' lines come back whole, listed under the
// tabs' titles.
TEST_F(AutosaveKill, WhatWasTypedComesBackUnderItsTabsTitle)
{
    auto server = open(kBanner112);
    ASSERT_TRUE(server);
    const QString port = QString::number(process()->port());
    const QString folder = QString::fromStdString(korvane::test::TestHomePath()) + "/typed-queries";
    QProcess child;
    child.start(KORVANE_AUTOSAVE_CHILD, {"type", port, folder});
    ASSERT_TRUE(child.waitForStarted());
    // Both recovery files written after the typing (the ticks are minutes apart), or a minute passed.
    QString output;
    readUntil(
        child, output, [](const QString &o) { return o.count("autosaved ") >= 2; }, 60000);
    child.kill(); // SIGKILL
    child.waitForFinished();
    ASSERT_TRUE(output.contains("typed\n"))
        << output.toStdString() << child.readAllStandardError().toStdString();
    ASSERT_EQ(output.count("autosaved "), 2) << output.toStdString();

    const QStringList recovered = runChild({"recover", port, folder});
    QStringList listed, texts;
    for (const QString &line : recovered) {
        if (line.startsWith("listed "))
            listed << line.mid(7);
        if (line.startsWith("text "))
            texts << line.mid(5);
    }
    listed.sort();
    texts.sort();
    EXPECT_EQ(listed, QStringList({"Query 1", "Query 2"})) << recovered.join('|').toStdString();
    QStringList typed;
    for (const char *line : kAutosaveKillTypedLines)
        typed << QString::fromUtf8(line);
    typed.sort();
    EXPECT_EQ(texts, typed) << recovered.join('|').toStdString();

    const QStringList discarded = runChild({"discard", port, folder});
    EXPECT_TRUE(discarded.contains("entries 0")) << discarded.join('|').toStdString();
}

} // namespace
