// The server console: its printers and line table as tables of cases, and the window driven with keys
// (offscreen), on the stand-in server where a statement runs.

#include "model/OracleStandinFixture.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"

#include "access/SQLConnection.h"
#include "query/ConsoleOutput.h"
#include "query/NSLineIndexedTextViewProxy.h"
#include "query/ServerConsole.h"
#include "support/access/TabuRows.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <functional>
#include <thread>

namespace {

using korvane::test::MakeTabuRow;
using korvane::test::TabuValue;

class RecordingSink : public ConsoleSink
{
public:
    void print(const QString &text) override
    {
        printed += text;
        if (slowFirstPrint) {
            slowFirstPrint = false;
            std::this_thread::sleep_for(std::chrono::milliseconds(800));
        }
    }
    bool shouldAbandon() override { return abandon; }
    QString printed;
    bool abandon = false;
    bool slowFirstPrint = false;
};

struct Rows
{
    explicit Rows(const std::vector<std::vector<TabuValue>> &values, uint32_t columns)
    {
        tabu_table_init_rows(&table, columns);
        for (const auto &row : values)
            tabu_table_add_row(&table, MakeTabuRow(row));
    }
    ~Rows() { tabu_table_free(table); }
    tabu_table table{nullptr, 0, 0};
};

QString Decode(const char *bytes, uint64_t length)
{
    return QString::fromUtf8(bytes, static_cast<qsizetype>(length));
}

TEST(ConsoleOutput, TableOfIdAndName)
{
    RecordingSink sink;
    ConsoleResultPrinter printer(&sink, Decode);
    Rows rows({{"1", "abc"}, {"22", std::nullopt}}, 2);
    ASSERT_TRUE(printer.displayTable({{"ID", "NAME"}, {false, true}}, rows.table));
    EXPECT_EQ(sink.printed, "+----+------+\n| ID | NAME |\n+----+------+\n| 1  | abc  |\n| 22 | NULL |\n"
                            "+----+------+\n2 rows in set");
}

TEST(ConsoleOutput, VerticalRecordsEmptySetAndWidths)
{
    RecordingSink sink;
    ConsoleResultPrinter printer(&sink, Decode);
    Rows rows({{"1", std::nullopt}}, 2);
    ASSERT_TRUE(printer.displayVertical({{"ID", "NAME"}, {false, true}}, rows.table));
    const QString stars(27, u'*');
    EXPECT_EQ(sink.printed, stars + " 1. row " + stars + "\nID  : 1\nNAME: NULL\n1 rows in set");

    RecordingSink empty;
    Rows none({}, 1);
    ConsoleResultPrinter(&empty, Decode).displayTable({{"X"}, {false}}, none.table);
    EXPECT_EQ(empty.printed, "Empty set");

    // A nullable column of short values and a two-letter name is 4 wide; rows past 1,024 do not widen.
    std::vector<std::vector<TabuValue>> many(1030, {std::string("abc")});
    many.push_back({std::string("a much longer value")});
    Rows wide(many, 1);
    EXPECT_EQ(ConsoleResultPrinter::ColumnWidths({{"ID"}, {true}}, wide.table), std::vector<uint64_t>{4});
}

TEST(ConsoleOutput, LongDisplayIsAbandonedAfterTheRedisplayTime)
{
    RecordingSink sink;
    sink.abandon = true;
    sink.slowFirstPrint = true; // the header block takes 0.8 s
    std::vector<std::vector<TabuValue>> values(2000, {std::string(20, 'x')});
    Rows rows(values, 1);
    EXPECT_FALSE(ConsoleResultPrinter(&sink, Decode).displayTable({{"V"}, {false}}, rows.table));
    EXPECT_FALSE(sink.printed.contains("rows in set"));
}

TEST(ConsoleOutput, LineTableAndColumnCut)
{
    struct Row
    {
        QString text;
        std::vector<uint64_t> offsets;
    };
    // The screen's document keeps CR LF as one character and ends a line at a lone CR or U+2029 too.
    const Row rows[] = {{"", {0}},
                        {"abc", {0}},
                        {"abc\n", {0, 4}},
                        {"x\ny\n", {0, 2, 4}},
                        {"x\ny", {0, 2}},
                        {"a\r\nb", {0, 2}},
                        {"\r\n\r\nc", {0, 1, 2}},
                        {"a\rb" + QString(QChar::ParagraphSeparator) + "c\n", {0, 2, 4, 6}},
                        {"a\r\rb", {0, 2, 3}}};
    for (const Row &row : rows) {
        ConsoleLineTable table;
        table.textAppended(0, row.text);
        EXPECT_EQ(table.offsets(), row.offsets) << row.text.toStdString();
    }
    // Appended in pieces, a line split across appends included.
    ConsoleLineTable pieces;
    uint64_t at = 0;
    for (const QString piece : {"ab", "c\nx", "", "\n\ny"}) {
        pieces.textAppended(at, piece);
        at += piece.size();
    }
    EXPECT_EQ(pieces.offsets(), (std::vector<uint64_t>{0, 4, 6, 7}));
    ConsoleLineTable table;
    table.textAppended(0, "x\ny\n");
    table.charactersDeleted(0, 2);
    EXPECT_EQ(table.offsets(), (std::vector<uint64_t>{0, 2}));
    table.charactersDeleted(1, 0);
    EXPECT_EQ(table.offsets(), (std::vector<uint64_t>{0, 2}));

    EXPECT_EQ(ColumnCutFragments(QString(200, u'a'), 80), (std::vector<int>{80, 80, 40}));
    EXPECT_EQ(ColumnCutFragments(QString(10, u'a') + "\n" + QString(5, u'b'), 80), (std::vector<int>{11, 5}));
    EXPECT_EQ(ColumnCutFragments("ab\r\ncd", 80), (std::vector<int>{3, 1, 2}));
}

// A run holds the screen's updates off: appends do not scroll, and each redisplay shows the end of the
// output so far while the updates stay off.
TEST(ConsoleScreen, RedisplayWhileARunHoldsTheUpdatesShowsTheEnd)
{
    QPlainTextEdit screen;
    screen.resize(400, 200);
    screen.show();
    NSLineIndexedTextViewProxy output(&screen);
    screen.setUpdatesEnabled(false);
    for (int i = 0; i < 500; ++i)
        output.addText(QString("row %1\n").arg(i));
    QScrollBar *bar = screen.verticalScrollBar();
    EXPECT_LT(bar->value(), bar->maximum());
    EXPECT_EQ(output.numberOfLines(), 501u);
    EXPECT_EQ(output.startIndexForLine(500), output.length());
    output.displayIfNeeded();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_FALSE(screen.updatesEnabled());
    screen.setUpdatesEnabled(true);
    output.addText("prompt> ");
    EXPECT_EQ(bar->value(), bar->maximum());
}

TEST(ConsoleHistory, KeepsOneLessThanItsLimitAndNoRepeats)
{
    ConsoleHistory history(200);
    history.record("a;");
    history.record("a;");
    EXPECT_EQ(history.entries().size(), 1u);
    for (int i = 0; i < 199; ++i)
        history.record(QString("s%1;").arg(i));
    EXPECT_EQ(history.entries().size(), 199u);
    EXPECT_EQ(history.entries().front(), "s0;");
}

class ConsoleWindow : public OracleServerOnStandin
{
protected:
    // A console on scott's login, once its log-on ended; the consoles of a test share one stand-in.
    ServerConsole *openConsole(const std::vector<std::string> &serverOptions = {})
    {
        auto *console = new ServerConsole;
        if (!server)
            server = open(kBanner112, "", serverOptions);
        if (server)
            console->setConnectionSettingsFrom(dynamic_cast<SQLConnection *>(server->sqlConnection().get()));
        console->PrepareShow();
        console->show();
        waitIdle(console);
        return console;
    }
    static QString text(ServerConsole *console) { return console->screen->toPlainText(); }
    static void type(ServerConsole *console, const QString &line)
    {
        QTest::keyClicks(console->screen, line);
        QTest::keyClick(console->screen, Qt::Key_Return);
    }
    static void waitIdle(ServerConsole *console)
    {
        RunEventsUntil([console] { return !console->isRunning(); }, 20000);
    }
    std::shared_ptr<TAdmServer_oracle> server;
};

TEST_F(ConsoleWindow, ContinuationDelimiterAndGuards)
{
    std::unique_ptr<ServerConsole> console(openConsole());
    EXPECT_EQ(text(console.get()), "sql> ");
    // A line of blanks is no statement begun: the primary prompt again, not the continuation one.
    type(console.get(), "   ");
    EXPECT_EQ(text(console.get()), "sql>    \nsql> ");
    type(console.get(), "select 1");
    EXPECT_EQ(text(console.get()), "sql>    \nsql> select 1\n  -> ");
    console.reset(openConsole());
    type(console.get(), "DELIMITER //");
    EXPECT_EQ(console->delimiter(), "//");
    EXPECT_FALSE(console->isRunning());
    EXPECT_TRUE(text(console.get()).endsWith("DELIMITER //\nsql> "));
    // Typing with the caret in the output inserts at the end of the input.
    QTextCursor start = console->screen->textCursor();
    start.setPosition(0);
    start.setPosition(2, QTextCursor::KeepAnchor); // a selection may lie in the output
    console->screen->setTextCursor(start);
    QTest::keyClicks(console->screen, "x");
    EXPECT_TRUE(text(console.get()).startsWith("sql> DELIMITER"));
    EXPECT_TRUE(text(console.get()).endsWith("sql> x"));
    // A paste with the output selected goes to the end too; Backspace never deletes output.
    QApplication::clipboard()->setText("y");
    start.setPosition(1);
    start.setPosition(3, QTextCursor::KeepAnchor);
    console->screen->setTextCursor(start);
    console->screen->paste();
    EXPECT_TRUE(text(console.get()).startsWith("sql> DELIMITER"));
    EXPECT_TRUE(text(console.get()).endsWith("sql> xy")) << text(console.get()).toStdString();
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(console->screen, Qt::Key_Backspace);
    EXPECT_TRUE(text(console.get()).endsWith("DELIMITER //\nsql> "));
    QTest::keyClick(console->screen, Qt::Key_Up);
    EXPECT_TRUE(text(console.get()).endsWith("sql> DELIMITER //"));
    QTest::keyClick(console->screen, Qt::Key_Down);
    EXPECT_TRUE(text(console.get()).endsWith("sql> "));
}

TEST_F(ConsoleWindow, ExitQuitAndBackslashQCloseTheConsole)
{
    struct Case
    {
        QStringList lines;
        bool closes;
    } cases[] = {
        {{"exit"}, true},
        {{"QUIT;"}, true},
        {{"  \\q  "}, true},
        {{"exit 1"}, false},
        {{"select 1", "exit"}, false},
        {{"quit_now;"}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lines.join(" / ").toStdString());
        std::unique_ptr<ServerConsole> console(openConsole());
        for (const QString &line : c.lines)
            type(console.get(), line);
        EXPECT_EQ(console->isVisible(), !c.closes);
    }
}

TEST_F(ConsoleWindow, StatementsRunAndPrintTablesRecordsAndErrors)
{
    std::unique_ptr<ServerConsole> console(openConsole());
    ASSERT_TRUE(server);
    type(console.get(), "create table T (ID number not null, NAME varchar2(10));");
    waitIdle(console.get());
    EXPECT_TRUE(text(console.get()).contains("Query OK, 0 rows affected ("))
        << text(console.get()).toStdString();
    type(console.get(), "insert into T values (1, 'abc');");
    waitIdle(console.get());
    type(console.get(), "insert into T values (22, NULL);");
    waitIdle(console.get());
    type(console.get(), "select ID, NAME from T");
    type(console.get(), "order by ID;");
    waitIdle(console.get());
    EXPECT_TRUE(text(console.get())
                    .contains("| ID   | NAME |\n+------+------+\n| 1    | abc  |\n| 22   | NULL |\n"
                              "+------+------+\n2 rows in set ("))
        << text(console.get()).toStdString();
    EXPECT_EQ(console->history().back(), "select ID, NAME from T\norder by ID;");
    type(console.get(), "select NAME from T where ID = 1\\G");
    waitIdle(console.get());
    EXPECT_TRUE(
        text(console.get()).contains(QString(27, u'*') + " 1. row " + QString(27, u'*') + "\nNAME: abc\n"));
    type(console.get(), "select * from NOPE;");
    waitIdle(console.get());
    EXPECT_TRUE(text(console.get()).contains("ORA-00942: table or view does not exist\nsql> "));
    // A statement that succeeds with a warning: the warning once, and no rows affected line.
    type(console.get(), "create force view V as select * from NOPE;");
    waitIdle(console.get());
    const QString afterView = text(console.get()).section("create force view", -1);
    EXPECT_EQ(afterView.count("ORA-24344"), 1) << afterView.toStdString();
    EXPECT_TRUE(afterView.contains("\nWarning: ORA-24344")) << afterView.toStdString();
    EXPECT_FALSE(afterView.contains("Query OK")) << afterView.toStdString();
}

TEST_F(ConsoleWindow, ReturnWhileRunningStopsTheDisplayAndPrintsCaretC)
{
    std::unique_ptr<ServerConsole> console(openConsole());
    ASSERT_TRUE(server);
    QTest::keyClicks(console->screen, "select 1 from dual;");
    QTest::keyClick(console->screen, Qt::Key_Return);
    ASSERT_TRUE(console->isRunning());
    // The worker has its result and waits for the main thread to print it.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    QTest::keyClick(console->screen, Qt::Key_Return);
    waitIdle(console.get());
    EXPECT_TRUE(text(console.get()).endsWith("\n^C\nsql> ")) << text(console.get()).toStdString();
}

// An output whose values hold CR LF, more than 1,000 lines long: the screen keeps its last 1,000 lines,
// cut at a line's start, and the prompt after it is in view.
TEST_F(ConsoleWindow, AnOutputOfCrLfLinesIsTrimmedToWholeLinesWithThePromptInView)
{
    std::unique_ptr<ServerConsole> console(openConsole());
    ASSERT_TRUE(server);
    // Lines pasted into the input count as the screen holds them.
    QApplication::clipboard()->setText("create table CRLF\r\n(V varchar2(10));");
    console->screen->paste();
    QTest::keyClick(console->screen, Qt::Key_Return);
    waitIdle(console.get());
    EXPECT_EQ(console->lineIndexedOutput()->numberOfLines(),
              static_cast<uint64_t>(console->screen->document()->blockCount()));
    type(console.get(), "insert into CRLF values ('a' || chr(13) || chr(10) || 'b');");
    waitIdle(console.get());
    for (int i = 0; i < 5; ++i) {
        type(console.get(), "insert into CRLF select V from CRLF;");
        waitIdle(console.get());
    }
    type(console.get(), "select x.V from CRLF x, CRLF y;");
    waitIdle(console.get());
    QApplication::processEvents();
    const QString shown = text(console.get());
    ASSERT_TRUE(shown.contains("1024 rows in set")) << shown.right(300).toStdString();
    QTextDocument *document = console->screen->document();
    EXPECT_EQ(document->blockCount(), 1000);
    EXPECT_EQ(console->lineIndexedOutput()->numberOfLines(), static_cast<uint64_t>(document->blockCount()));
    const QString first = document->firstBlock().text();
    EXPECT_TRUE(first == "| a" || first == "b |") << first.toStdString();
    EXPECT_TRUE(shown.endsWith("sql> "));
    QScrollBar *bar = console->screen->verticalScrollBar();
    EXPECT_EQ(bar->value(), bar->maximum());
    EXPECT_TRUE(console->screen->viewport()->rect().contains(console->screen->cursorRect()))
        << "the prompt is off screen";
}

TEST_F(ConsoleWindow, TrimKeepsTheLastThousandLines)
{
    std::unique_ptr<ServerConsole> console(openConsole());
    QString lines;
    for (int i = 0; i < 1500; ++i)
        lines += QString("line %1\n").arg(i);
    console->lineIndexedOutput()->addText(lines);
    console->TrimBigHistory();
    EXPECT_EQ(console->lineIndexedOutput()->numberOfLines(), 1000u);
    EXPECT_TRUE(text(console.get()).startsWith("line 501\n")) << text(console.get()).left(20).toStdString();
    EXPECT_EQ(console->inputStart(), console->lineIndexedOutput()->length());
}

} // namespace

// While a command runs the screen is its output's, as during the log-on: letters, Backspace, the history
// keys and a paste change nothing of it, so nothing typed lands in the output; once the prompt is back
// the screen takes input again.
TEST_F(ConsoleWindow, WhileACommandRunsNothingTypedEntersTheScreen)
{
    constexpr uint32_t kSlowMs = 1500;
    std::unique_ptr<ServerConsole> console(openConsole({"--fault-control"}));
    ASSERT_TRUE(server);
    type(console.get(), "create table SLOWK (ID number);");
    waitIdle(console.get());
    ASSERT_GE(SlowStatements(*process(), "from SLOWK", kSlowMs), 0);
    type(console.get(), "select ID from SLOWK;");
    ASSERT_TRUE(console->isRunning());
    const QString atRun = text(console.get());
    EXPECT_TRUE(console->screen->isReadOnly()) << "the screen takes no input while the command runs";
    const struct
    {
        const char *what;
        std::function<void()> act;
    } keys[] = {
        {"letters", [&] { QTest::keyClicks(console->screen, "abc"); }},
        {"Backspace", [&] { QTest::keyClick(console->screen, Qt::Key_Backspace); }},
        {"Up", [&] { QTest::keyClick(console->screen, Qt::Key_Up); }},
        {"Down", [&] { QTest::keyClick(console->screen, Qt::Key_Down); }},
        {"a paste",
         [&] {
             QApplication::clipboard()->setText("zz");
             QTest::keyClick(console->screen, Qt::Key_V, Qt::ControlModifier);
             console->screen->paste();
         }},
    };
    for (const auto &key : keys) {
        SCOPED_TRACE(key.what);
        ASSERT_TRUE(console->isRunning()) << "the statement still runs";
        key.act();
        EXPECT_EQ(text(console.get()), atRun);
    }
    waitIdle(console.get());
    EXPECT_EQ(SlowStatements(*process(), "from SLOWK", kSlowMs), 1) << "the statement was the slow one";
    const QString done = text(console.get());
    EXPECT_TRUE(done.startsWith(atRun)) << done.toStdString();
    EXPECT_EQ(done.count("Empty set ("), 1) << done.toStdString();
    EXPECT_TRUE(done.endsWith("\nsql> ")) << done.toStdString();
    EXPECT_FALSE(done.contains("abc") || done.contains("zz")) << done.toStdString();
    EXPECT_FALSE(console->screen->isReadOnly());
    QTest::keyClicks(console->screen, "x");
    EXPECT_TRUE(text(console.get()).endsWith("\nsql> x")) << text(console.get()).toStdString();
    SlowStatements(*process(), "", 0);
}

// A statement waits for a slow server on a thread of its own: the loop keeps turning and the one
// result prints once when it comes. A console closed during a run goes at once; the run's late end
// finds no console.
TEST_F(ConsoleWindow, ASlowStatementLeavesTheConsoleAnswering)
{
    constexpr uint32_t kSlowMs = 1500;
    std::unique_ptr<ServerConsole> console(openConsole({"--fault-control"}));
    ASSERT_TRUE(server);
    type(console.get(), "create table SLOWT (ID number);");
    waitIdle(console.get());
    ASSERT_GE(SlowStatements(*process(), "from SLOWT", kSlowMs), 0);
    {
        LoopTurnsWhile served([&] { return console->isRunning(); });
        type(console.get(), "select ID from SLOWT;");
        EXPECT_TRUE(console->isRunning()) << "Return came back before the statement ran";
        waitIdle(console.get());
        EXPECT_GE(served.turns(), 3) << "the loop turned while the server was slow";
        EXPECT_EQ(SlowStatements(*process(), "from SLOWT", kSlowMs), 1) << "the statement was the slow one";
        EXPECT_EQ(text(console.get()).count("Empty set ("), 1) << text(console.get()).toStdString();
    }
    EXPECT_TRUE(text(console.get()).endsWith("sql> "));

    type(console.get(), "select ID from SLOWT where ID = 8;");
    ASSERT_TRUE(console->isRunning());
    // The close comes while the statement waits at the server.
    int slowed = 0;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            slowed += std::max(0, SlowStatements(*process(), "from SLOWT", kSlowMs));
            return slowed >= 1;
        },
        20000))
        << "the statement to reach the server";
    QPointer<ServerConsole> closing = console.release();
    closing->close();
    EXPECT_TRUE(RunEventsUntil([&] { return !closing; }, 5000)) << "the console to go at once";
    RunEventsFor(kSlowMs + 500); // the detached worker's end, handed to no console: nothing to wait on
    SlowStatements(*process(), "", 0);
}
