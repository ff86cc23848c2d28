// The Execute SQL File block loop over generated files and a recording statement runner.

#include "query/BatchFileRunner.h"
#include "access/SQLConnection.h"
#include "query/ClientCommands.h"
#include "query/KorvaneSplitter.h"

#include <QBuffer>
#include <QStringDecoder>
#include <atomic>
#include <gtest/gtest.h>
#include <set>
#include <thread>

namespace {

// Takes the server's place: it keeps what it is sent, in order, and fails the statements whose
// numbers a test lists beforehand.
class RecordingRunner : public BatchStatementRunner
{
public:
    BatchStatementAnswer runStatement(const QString &statement) override
    {
        // The append comes first, so the list's size is already the 1-based number of this
        // statement when the sets are searched: the third call looks up 3.
        statements.append(statement);
        BatchStatementAnswer answer;
        if (failing.count(statements.size()))
            answer.error = QStringLiteral("ORA-00942: table or view does not exist");
        answer.compiledWithErrors = invalid.count(statements.size()) != 0;
        return answer;
    }
    QStringList statements;
    std::set<qsizetype> failing; // 1-based
    std::set<qsizetype> invalid; // 1-based: created with compilation errors
};

// Writes the low byte of a code unit first, so U+00E9 becomes E9 00. It works on QChar units, so a
// character beyond U+FFFF goes out as its two surrogates.
QByteArray Utf16LE(const QString &text, bool mark)
{
    QByteArray bytes = mark ? QByteArray("\xFF\xFE") : QByteArray();
    for (QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray Utf32LE(const QString &text)
{
    // The length is given because the mark contains zero bytes; without it the array would end
    // after FF FE, which is the UTF-16 mark.
    QByteArray bytes("\xFF\xFE\x00\x00", 4);
    // toUcs4 joins surrogate pairs, so one character gives one group of four bytes, lowest first.
    for (char32_t u : text.toUcs4()) {
        for (int i = 0; i < 4; ++i)
            bytes.append(static_cast<char>((u >> (8 * i)) & 0xFF));
    }
    return bytes;
}

// Holds what a test reads after the run. It lives on the heap, so the runner keeps its address
// when RunFile hands the result back. The two progress values stay -1 if the observer is not
// called.
struct FileRun
{
    RecordingRunner runner;
    std::unique_ptr<BatchFileRunner> batch;
    qint64 maximum = -1;
    qint64 lastValue = -1;
};

// Runs a script from memory to its end on the calling thread. The connection, buffer and observer
// end with this call, so callers read only counters, logs and flags from the batch afterwards.
std::unique_ptr<FileRun> RunFile(const QByteArray &content, uint64_t encoding, int serverType = 3,
                                 std::set<qsizetype> failing = {}, bool continueOnError = true)
{
    auto run = std::make_unique<FileRun>();
    run->runner.failing = std::move(failing);
    SQLConnection connection(serverType);
    run->batch = std::make_unique<BatchFileRunner>(encoding);
    run->batch->continueOnError = continueOnError;
    QBuffer file;
    file.setData(content);
    file.open(QIODevice::ReadOnly);
    BatchFileRunner::Observer observer;
    // The lambdas refer to the local pointer, which works because the observer is used within this
    // call.
    observer.progressMaximum = [&](qint64 m) { run->maximum = m; };
    observer.progressValue = [&](qint64 v) { run->lastValue = v; };
    run->batch->run(&file, &connection, &run->runner, observer);
    return run;
}

// The statements differ by number, so one that is lost, run twice or out of order shows up in a
// comparison. Numbered(2) gives "SELECT 1 FROM dual" and "SELECT 2 FROM dual".
QStringList Numbered(int count)
{
    QStringList list;
    for (int i = 1; i <= count; ++i)
        list << QStringLiteral("SELECT %1 FROM dual").arg(i);
    return list;
}

// The last statement also gets its semicolon and line end, so tests of an unfinished last
// statement write their text by hand.
QByteArray Script(const QStringList &statements)
{
    return (statements.join(";\n") + ";\n").toUtf8();
}

TEST(BatchFileRunner, FilesOfEveryShapeRunEveryStatementWhole)
{
    const QString e = QString::fromUtf8("\xC3\xA9");
    const QString longStatement = "SELECT '" + QString(20000, u'x') + "' FROM dual";
    // A character whose first byte is the block's last byte (offset 8191).
    QString cutPrefix = "SELECT '" + QString(8191 - 8, u'a');
    // "SELECT '" has 8 characters and 8183 a's follow, which fills offsets 0 to 8190. The two
    // bytes of the accented letter then fall at 8191 and 8192, on either side of the block
    // boundary.
    const QStringList cut = {cutPrefix + e + "' FROM dual", "SELECT 2 FROM dual"};
    const QString wideSpaces(3000, QChar(0x3000)); // ideographic spaces: 9,000 bytes of UTF-8
    struct Row
    {
        const char *name;
        QByteArray content;
        uint64_t encoding;
        int serverType;
        QStringList expected;
    };
    // In the MySQL row 8180 blanks and the 10 bytes of "SELECT 0;" with its line end put DELIMITER
    // at offset 8190, so the block boundary cuts the word after "DE". In the PL/SQL row the slash
    // on its own line ends the block and is not sent, while the block keeps the semicolon after
    // END.
    const Row rows[] = {
        {"empty file", QByteArray(), 4, 3, {}},
        {"last statement without a semicolon",
         "SELECT 1 FROM dual;\nSELECT 2 FROM dual",
         4,
         3,
         {"SELECT 1 FROM dual", "SELECT 2 FROM dual"}},
        {"statement longer than 8 KiB",
         Script({longStatement, "SELECT 2 FROM dual"}),
         4,
         3,
         {longStatement, "SELECT 2 FROM dual"}},
        {"character cut at byte 8192", Script(cut), 4, 3, cut},
        {"8 KiB of line ends first", QByteArray(9000, '\n') + Script(Numbered(3)), 4, 3, Numbered(3)},
        // No byte below 128 in the first block (the splitter drops the leading white space).
        {"UTF-8 without ASCII in its first 8 KiB",
         (wideSpaces + "SELECT 1 FROM dual;\n").toUtf8() + Script(Numbered(2)), 4, 3,
         QStringList{"SELECT 1 FROM dual"} + Numbered(2)},
        {"Latin-1 without ASCII", QByteArray(100, '\xE9'), 5, 3, {QString(100, QChar(0xE9))}},
        {"PL/SQL block keeps its END",
         "BEGIN NULL; END;\n/\nSELECT 1 FROM dual;",
         4,
         3,
         {"BEGIN NULL; END;", "SELECT 1 FROM dual"}},
        {"UTF-16 with a mark", Utf16LE(Script(Numbered(2000)), true), 10, 3, Numbered(2000)},
        {"UTF-32 with a mark", Utf32LE("SELECT '" + e + "' FROM dual;\n" + Script(Numbered(900))), 0x8C000100,
         3, QStringList{"SELECT '" + e + "' FROM dual"} + Numbered(900)},
        {"MySQL delimiter change near a block boundary",
         QByteArray(8180, ' ') + "SELECT 0;\nDELIMITER $$\nSELECT 1$$\nSELECT 2$$\n",
         4,
         1,
         {"SELECT 0", "SELECT 1", "SELECT 2"}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<FileRun> run = RunFile(row.content, row.encoding, row.serverType);
        QStringList ran = run->runner.statements;
        // The delimiter command reaches the runner as a statement for server type 1, so it is
        // taken out of a copy before comparing with the SQL that matters here.
        if (row.serverType == 1)
            ran.removeAll(QStringLiteral("DELIMITER $$")); // the splitter's own command statement
        EXPECT_EQ(ran, row.expected);
        EXPECT_TRUE(run->batch->errorLogs().isEmpty()) << run->batch->errorLogs().join("\n").toStdString();
        // Progress counts bytes of the file and not characters, and it includes a byte order mark,
        // so it must reach the content's full size.
        EXPECT_EQ(run->batch->processedBytes(), static_cast<uint64_t>(row.content.size()));
    }
}

// What a script holds for the client that runs it never reaches the server: a remark is a comment,
// a setting is one note naming it, a command that would change what the rest means is refused with
// its reason, EXECUTE runs its call and EXIT ends the run; comments alone are no statement.
TEST(BatchFileRunner, ClientCommandsAndCommentsAreNotSentToTheServer)
{
    struct Row
    {
        const char *name;
        QByteArray content;
        QStringList sent;
        QStringList skipped; // the lines the notes name, in order
        QStringList refused; // the lines the error lines name, in order
    };
    // Quotes and semicolons in a remark or prompt are plain text: "it's free; take it" neither
    // opens a string nor ends a statement. For a prompt the semicolon stays in the note, whereas
    // "set serveroutput on;" is noted without it. In the rows with "EXIT;" and "quit;" the
    // statement that follows is missing from the sent list because the run has ended.
    const Row rows[] = {
        {"SET before a statement, on its own line",
         "SET DEFINE OFF\nCREATE TABLE T (A NUMBER);\n",
         {"CREATE TABLE T (A NUMBER)"},
         {"SET DEFINE OFF"},
         {}},
        {"a remark header, settings and prompts before the first statement",
         "rem\nrem Copyright (c) the authors\nREMARK it's free; take it\nSET ECHO OFF\nPROMPT Don't stop;\n"
         "Prompt ******  Creating REGIONS table ....\n\nCREATE TABLE regions (region_id NUMBER);\n"
         "REM done\nINSERT INTO regions VALUES (1);\n",
         {"CREATE TABLE regions (region_id NUMBER)", "INSERT INTO regions VALUES (1)"},
         {"SET ECHO OFF", "PROMPT Don't stop;", "Prompt ******  Creating REGIONS table ...."},
         {}},
        {"every kind of command",
         "CONNECT scott/tiger@orcl\nSPOOL out.log\nPROMPT Making the tables\n@make.sql\n@@more.sql\n"
         "SELECT 1 FROM dual;\nEXEC dbms_output.put_line('x');\nSPOOL OFF\nDISCONNECT\nEXIT;\n"
         "DROP TABLE T;\n",
         {"SELECT 1 FROM dual", "BEGIN dbms_output.put_line('x'); END;"},
         {"SPOOL out.log", "PROMPT Making the tables", "SPOOL OFF", "DISCONNECT"},
         {"CONNECT scott/tiger@orcl", "@make.sql", "@@more.sql"}},
        {"lower case, ended by a semicolon",
         "set serveroutput on;\nquit;\nSELECT 1 FROM dual;\n",
         {},
         {"set serveroutput on"},
         {}},
        {"abbreviations",
         "COL name FORMAT a20\nDEF x = 1\nDESC t\nSTA other.sql\nSELECT 1 FROM dual;\n",
         {"SELECT 1 FROM dual"},
         {"COL name FORMAT a20", "DESC t"},
         {"DEF x = 1", "STA other.sql"}},
        {"the server's own SET statements go",
         "SET TRANSACTION READ ONLY;\nSET ROLE ALL;\nSET CONSTRAINTS ALL DEFERRED;\n",
         {"SET TRANSACTION READ ONLY", "SET ROLE ALL", "SET CONSTRAINTS ALL DEFERRED"},
         {},
         {}},
        {"a comment after the last statement",
         "SELECT 1 FROM dual;\n-- the end\n",
         {"SELECT 1 FROM dual"},
         {},
         {}},
        {"comments only", "-- one\n/* two\n three */\n\n-- four;\n", {}, {}, {}},
        {"a statement keeps its own leading comment",
         "-- the first\nSELECT 1 FROM dual;\n",
         {"-- the first\nSELECT 1 FROM dual"},
         {},
         {}},
        {"a command after a comment",
         "-- settings\nSET ECHO ON\nSELECT 2 FROM dual;\n",
         {"SELECT 2 FROM dual"},
         {"SET ECHO ON"},
         {}},
        {"a PL/SQL unit after a remark and a command",
         "REM the unit\nSET SERVEROUTPUT ON\nCREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;\n/\nEXIT\n",
         {"CREATE OR REPLACE PROCEDURE p IS\nBEGIN\n  NULL;\nEND;"},
         {"SET SERVEROUTPUT ON"},
         {}},
        {"words of SQL that start like a command stay",
         "SELECT 'EXIT' FROM dual;\nSAVEPOINT s;\nDELETE FROM t;\nRENAME a TO b;\nCREATE SEQUENCE s\n START WITH 1;\n",
         {"SELECT 'EXIT' FROM dual", "SAVEPOINT s", "DELETE FROM t", "RENAME a TO b",
          "CREATE SEQUENCE s\n START WITH 1"},
         {},
         {}},
        {"a line that is no command and no statement takes its line, and goes to the server",
         "LODE costs costs.csv\nREM next\nPrompt ******  Populating SALES table ....\nLODE sales sales.csv\n"
         "SELECT 1 FROM dual;\nSETTLE_UP;\nSTART_JOB now\nCOMMIT;\n",
         {"LODE costs costs.csv", "LODE sales sales.csv", "SELECT 1 FROM dual", "SETTLE_UP", "START_JOB now",
          "COMMIT"},
         {"Prompt ******  Populating SALES table ...."},
         {}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const std::unique_ptr<FileRun> run = RunFile(row.content, 4);
        EXPECT_EQ(run->runner.statements, row.sent);
        // A refused command counts as a finished query, a skipped one or a remark does not. The
        // row with all kinds of command sends 2 and refuses 3, which makes 5.
        EXPECT_EQ(run->batch->numberOfFinishedQuery(),
                  static_cast<uint64_t>(row.sent.size() + row.refused.size()));
        QStringList notes = run->batch->notes();
        // The note about the script's end is compared with the batch's own flag and then removed,
        // so the notes that remain pair one to one with the skipped lines.
        const bool ended = !notes.isEmpty() && notes.last().startsWith("Ended before query");
        EXPECT_EQ(ended, run->batch->endedByScript());
        if (ended)
            notes.removeLast();
        // The sizes must agree before the loop, which uses the index of one list in the other.
        ASSERT_EQ(notes.size(), row.skipped.size()) << notes.join("\n").toStdString();
        for (qsizetype i = 0; i < notes.size(); ++i)
            EXPECT_TRUE(notes.at(i).endsWith(" not sent to the server: " + row.skipped.at(i)))
                << notes.at(i).toStdString();
        // Refusals are logged as errors, yet the run goes on, since RunFile continues on errors by
        // default. The ": " searched for after the line makes sure that the line is named to its
        // end, with the reason behind it.
        const QStringList errors = run->batch->errorLogs();
        ASSERT_EQ(errors.size(), row.refused.size()) << errors.join("\n").toStdString();
        for (qsizetype i = 0; i < errors.size(); ++i)
            EXPECT_TRUE(errors.at(i).contains(": client command not run: " + row.refused.at(i) + ": "))
                << errors.at(i).toStdString();
    }
    // A line that starts no statement and names no command goes to the server as it stands, alone: the
    // server's error says what is wrong with it, and the lines after it are not glued to it.
    const std::unique_ptr<FileRun> unknown =
        RunFile("LODE costs costs.csv\nREM costs\nselct 1 from dual;\nSELECT 1 FROM dual;\n", 4);
    // The remark between the two statements leaves no note and does not join either of them.
    EXPECT_EQ(unknown->batch->notes(), QStringList());
    EXPECT_EQ(unknown->runner.statements,
              (QStringList{"LODE costs costs.csv", "selct 1 from dual", "SELECT 1 FROM dual"}));
    // The log shows each note after the errors.
    BatchLogInfo info;
    // With no errors in the list the count line says 0 and the note follows directly.
    info.notes = {"Skipped before query 1: client command not sent to the server: SPOOL OFF"};
    EXPECT_TRUE(messageLogString(info).endsWith(
        "0 error(s) encountered\nSkipped before query 1: client command not sent to the server: SPOOL OFF"))
        << messageLogString(info).toStdString();
}

// One table of the client's commands for the splitter and the run: every command, written in full and
// as short as the client takes it, is one the splitter does not take for SQL (the statement after it
// starts its own, a unit included) and one the run acts on as the table says.
TEST(BatchFileRunner, EveryClientCommandIsRunSkippedOrRefusedAndTheSplitterAgrees)
{
    using oracleclient::Action;
    for (const oracleclient::Command *command = oracleclient::begin(); command != oracleclient::end();
         ++command) {
        // Built from pointer and length, so the name need not end in a zero byte.
        const QString name = QString::fromLatin1(command->name.data(), qsizetype(command->name.size()));
        // Tries the full name as the table spells it and the shortest accepted form in lower case,
        // which covers both abbreviation and case.
        for (const QString &word : {name, name.left(qsizetype(command->shortest)).toLower()}) {
            // A line of free text may hold a quote and a semicolon; others hold what the client takes.
            const QString line = word + (command->action == Action::Block ? " p(1)"
                                         : command->textToLineEnd         ? " it's; free"
                                                                          : " x");
            SCOPED_TRACE(line.toStdString());
            // The unit has semicolons of its own, so it stays in one piece only if the splitter
            // sees CREATE as the start of a new statement and not as more of the command's line.
            const QString unit = "CREATE OR REPLACE PROCEDURE p (n NUMBER) IS\nBEGIN\n  NULL;\nEND;";
            // The header's apostrophe would open a string and swallow the rest of the script if
            // the remark were read as SQL.
            const QByteArray content =
                ("REM header; it's\n" + line + "\n" + unit + "\n/\nSELECT 1 FROM dual;\n").toUtf8();
            // The splitter: the command's line and the unit are one piece only when the line is text to
            // its end (a semicolon in it ends nothing); the unit keeps its semicolons.
            SQLConnection connection(3);
            const QStringList pieces = KorvaneSplitter(&connection, QString::fromUtf8(content)).queries();
            ASSERT_FALSE(pieces.isEmpty());
            // The pieces are joined before searching, because the unit may share its piece with
            // the line before it. What counts is that its text is unbroken.
            EXPECT_TRUE(pieces.join("\n").contains(unit)) << pieces.join("\n|\n").toStdString();
            const std::unique_ptr<FileRun> run = RunFile(content, 4);
            const QStringList notes = run->batch->notes();
            const QStringList errors = run->batch->errorLogs();
            const QStringList sent = run->runner.statements;
            switch (command->action) {
            case Action::Remark:
                EXPECT_EQ(sent, (QStringList{unit, "SELECT 1 FROM dual"}));
                EXPECT_TRUE(notes.isEmpty() && errors.isEmpty());
                break;
            case Action::Skip:
                // One note only: the remark above the command is passed over in silence. The note
                // must end with the whole line, including a semicolon inside free text.
                ASSERT_EQ(notes.size(), 1);
                EXPECT_TRUE(notes.first().endsWith(": " + line));
                EXPECT_EQ(sent, (QStringList{unit, "SELECT 1 FROM dual"}));
                EXPECT_TRUE(errors.isEmpty());
                break;
            case Action::Refuse:
                ASSERT_EQ(errors.size(), 1);
                // The number is 1 because nothing was sent before the command and the remark does
                // not count.
                EXPECT_EQ(errors.first(), QStringLiteral("Error at query 1: client command not run: %1: %2")
                                              .arg(line, QString::fromLatin1(command->reason)));
                EXPECT_EQ(sent, (QStringList{unit, "SELECT 1 FROM dual"}));
                break;
            case Action::Block:
                // The call is wrapped as a block and sent in its place before the unit, so "EXEC
                // p(1)" arrives as "BEGIN p(1); END;".
                EXPECT_EQ(sent, (QStringList{"BEGIN p(1); END;", unit, "SELECT 1 FROM dual"}));
                break;
            case Action::End:
                // The unit and the SELECT come after the command, so nothing at all may have been
                // sent.
                EXPECT_TRUE(sent.isEmpty());
                EXPECT_TRUE(run->batch->endedByScript());
                break;
            // Table entries are for commands the run handles itself; an entry with this action
            // fails the test.
            case Action::Send:
                ADD_FAILURE() << "a command of the table is sent to the server";
                break;
            }
        }
    }
}

// The run's clock stands while the run is paused and stops with the run.
// A unit the server took with compilation errors is named in the warning as the server keeps it.
TEST(BatchFileRunner, TheCompilationWarningNamesTheUnit)
{
    // An unquoted name is shown in upper case and a quoted one as written, without its quotes.
    // Blanks around the dot go, so scott . "Pkg" becomes SCOTT.Pkg. Words such as FORCE or
    // EDITIONABLE are left out, COMPILE BODY does not turn a package into a package body, and text
    // that names no unit is called "Statement".
    const struct
    {
        const char *statement, *warning;
    } rows[] = {
        {"CREATE OR REPLACE PACKAGE BODY region_api AS\nEND;",
         "Package body REGION_API created with compilation errors."},
        {"create or replace editionable procedure hr.add_job_history (p NUMBER) IS BEGIN NULL; END;",
         "Procedure HR.ADD_JOB_HISTORY created with compilation errors."},
        {"CREATE TRIGGER \"Audit Trg\" BEFORE INSERT ON t FOR EACH ROW BEGIN NULL; END;",
         "Trigger Audit Trg created with compilation errors."},
        {"ALTER PACKAGE scott . \"Pkg\" COMPILE BODY", "Package SCOTT.Pkg altered with compilation errors."},
        {"CREATE OR REPLACE FORCE VIEW v_emp AS SELECT nope FROM emp",
         "View V_EMP created with compilation errors."},
        {"BEGIN NULL; END;", "Statement created with compilation errors."},
    };
    for (const auto &row : rows)
        EXPECT_EQ(CompilationWarningText(row.statement), row.warning) << row.statement;
}

// The run needs its own thread here, because the test has to read the clock while the run is
// waiting.
TEST(BatchFileRunner, TheClockStopsWithTheRun)
{
    RecordingRunner runner;
    SQLConnection connection(3);
    BatchFileRunner batch(4);
    QBuffer file;
    file.setData(Script(Numbered(3)));
    file.open(QIODevice::ReadOnly);
    // Set before the thread starts, so the run cannot get a statement in before it pauses.
    batch.pause = true;
    // Written by the worker and read here, hence atomic.
    std::atomic<bool> started{false};
    BatchFileRunner::Observer observer;
    observer.progressMaximum = [&](qint64) { started = true; };
    std::thread worker([&] { batch.run(&file, &connection, &runner, observer); });
    // Paused before its first statement: once it waits, its clock stands however long it waits.
    double paused = -1;
    // Polls for at most 1000 rounds of 10 ms, about ten seconds. Two equal readings are not enough
    // by themselves: a clock that has not started also stands still, so the run must have
    // announced its maximum as well.
    for (int i = 0; i < 1000; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        const double now = batch.elapsedSeconds();
        if (started && now == paused)
            break;
        paused = now;
    }
    ASSERT_TRUE(started) << "the run began";
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // Exact equality of doubles is meant: a standing clock must return the very same value.
    EXPECT_EQ(batch.elapsedSeconds(), paused) << "the clock stood while paused";
    // The pause has to be lifted before the join, or the join would wait for a run that is itself
    // waiting.
    batch.pause = false;
    worker.join();
    // Read after the join, since the runner's list has no lock and the worker must be done with
    // it.
    EXPECT_EQ(runner.statements.size(), 3);
    const double ended = batch.elapsedSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(batch.elapsedSeconds(), ended) << "the clock stopped with the run";
}

TEST(BatchFileRunner, HundredThousandStatementsWithCountersAndProgress)
{
    const QByteArray content = Script(Numbered(100000));
    const std::unique_ptr<FileRun> run = RunFile(content, 4);
    EXPECT_EQ(run->batch->numberOfFinishedQuery(), 100000u);
    // The size is asserted before last() is taken, which needs a list that is not empty.
    ASSERT_EQ(run->runner.statements.size(), 100000);
    EXPECT_EQ(run->runner.statements.last(), "SELECT 100000 FROM dual");
    // The maximum is one more than the file's size, and the last value reported must stay under
    // it. The lower bound of half the size shows that reports kept coming well into the file.
    EXPECT_EQ(run->maximum, content.size() + 1);
    EXPECT_GT(run->lastValue, content.size() / 2);
    EXPECT_LT(run->lastValue, run->maximum);
}

TEST(BatchFileRunner, ErrorsContinueOrStop)
{
    const QByteArray content = Script(Numbered(5));
    const std::unique_ptr<FileRun> going = RunFile(content, 4, 3, {3}, true);
    // The failed statement counts as gone through, so all 5 are counted and the error names number
    // 3.
    EXPECT_EQ(going->batch->numberOfFinishedQuery(), 5u);
    EXPECT_EQ(going->batch->errorLogs(),
              QStringList{"Error at query 3: ORA-00942: table or view does not exist"});

    const std::unique_ptr<FileRun> stopping = RunFile(content, 4, 3, {3}, false);
    // Stopping takes effect after the failing statement, which is itself counted: 1, 2 and 3 are
    // done, 4 and 5 are not begun.
    EXPECT_EQ(stopping->batch->numberOfFinishedQuery(), 3u);
    BatchLogInfo info;
    info.continueOnError = false;
    info.finished = 3;
    info.errors = stopping->batch->errorLogs();
    // The signal is copied as the run left it. The log must still blame the error and not the
    // user, whose wording is tested with the paused run.
    info.stopAsked = stopping->batch->stopSignal.load();
    EXPECT_TRUE(
        messageLogString(info).contains(" error occurred, execution terminated\nwent through 3 queries\n"));
}

TEST(BatchFileRunner, WrongEncodingStopsWithTheByteRange)
{
    // E9 opens a three-byte sequence in UTF-8, but a quote follows where a continuation byte is
    // needed, so decoding fails near the start of the file.
    QByteArray latin1 = "SELECT '\xE9' FROM dual;\n";
    // The padding takes the file past 8192 bytes, so the reported range (0, 8191) is seen to be
    // that of the first block and not of the file. The good statements in that block are not run
    // either.
    while (latin1.size() <= 9000)
        latin1 += "SELECT 1 FROM dual;\n";
    const std::unique_ptr<FileRun> run = RunFile(latin1, 4);
    EXPECT_TRUE(run->batch->stoppedByEncodingError());
    EXPECT_EQ(
        run->batch->errorLogs(),
        QStringList{"Wrong file encoding at file offset range (0, 8191), execution is stopped.  (0 queries "
                    "has been run so far)"});
    // A file that ends inside a character does not decode, nor does one that is no UTF-8 at all.
    for (const QByteArray &broken : {QByteArray("SELECT 1 FROM dual;\n\xE3\x80"), QByteArray(100, '\xE9')}) {
        const std::unique_ptr<FileRun> cut = RunFile(broken, 4);
        EXPECT_TRUE(cut->batch->stoppedByEncodingError()) << broken.toHex().toStdString();
        // The first input has a complete statement before the two bytes of a cut character. It
        // must not run, because the text around it did not decode.
        EXPECT_TRUE(cut->runner.statements.isEmpty());
    }
}

TEST(BatchFileRunner, StopWhilePausedRunsNothingMore)
{
    RecordingRunner runner;
    SQLConnection connection(3);
    BatchFileRunner batch(4);
    batch.pause = true;
    QBuffer file;
    file.setData(Script(Numbered(5)));
    file.open(QIODevice::ReadOnly);
    std::thread worker([&] { batch.run(&file, &connection, &runner); });
    // Gives the worker time to reach its wait, so that the stop normally meets a paused run.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    // The pause stays on: the stop signal alone has to end the wait, otherwise the join below
    // would not return.
    batch.stopSignal = true;
    worker.join();
    EXPECT_TRUE(runner.statements.isEmpty());
    BatchLogInfo info;
    // The log is worded from this flag, with no error in the list, which gives the user's cancel
    // instead of an error.
    info.stopAsked = true;
    EXPECT_TRUE(messageLogString(info).contains(" execution canceled by user\nwent through 0 queries\n"));
}

TEST(BatchFileRunner, LogText)
{
    BatchLogInfo info;
    info.serverName = "demo";
    info.databaseName = "S";
    info.path = "/tmp/a.sql";
    // Both times are fixed and four seconds apart, so the whole text can be compared and a mix-up
    // of start and present time would show.
    info.startTime = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5));
    info.now = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 9));
    info.finished = 2;
    // The error count in the text is not set by the test; it follows from this list having one
    // entry.
    info.errors = {"Error at query 2: x"};
    EXPECT_EQ(messageLogString(info),
              "[Execute Batch log]\nServer: demo\nDatabase: S\nBatch file: /tmp/a.sql\n"
              "(2026-01-02 03:04:05) execution started\n(2026-01-02 03:04:09) execution "
              "finished\nwent through 2 queries\n1 error(s) encountered\nError at query 2: x");
    // The same details with the running flag on: the line with the present time then says
    // "executing" instead of "execution finished".
    info.running = true;
    EXPECT_TRUE(messageLogString(info).contains("(2026-01-02 03:04:09) executing\n"));
}

} // namespace
