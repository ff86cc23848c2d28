// The debugger window as the routine designer starts it (the starter program/main.cpp installs), on
// the demo schema of the stand-in: it stops at a margin breakpoint with the current line marked,
// lists the frame's variables and the call stack, refuses a value that is not a number, changes one
// that is, and ends with the routine's output. A picture of the stopped window is kept under
// KORVANE_DEBUGGER_SCREENSHOT when that names a file.

#include "access/SQLConnectionBase.h"
#include "access/SQLResult.h"
#include "designers/debugger/DebuggerVariableType.h"
#include "designers/debugger/DemoStandin.h"
#include "designers/debugger/OracleDebugger.h"
#include "designers/debugger/SplitViewMoveButton.h"
#include "mainwindow/DebuggerStarter.h"
#include "model/KRVBreakPoint.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmStoredProc.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "query/editor/KRVQueryEditor.h"
#include "support/GuiThreadWatched.h"
#include "support/SlowServer.h"
#include "ui/controls/TableCells.h"

#include <Qsci/qsciscintillabase.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDeadlineTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QString kRaiseBlock = "DECLARE\n  P NUMBER := 10;\n  S NUMBER;\nBEGIN\n  RAISE_SALARY(7839, P, S);\n"
                            "  DBMS_OUTPUT.PUT_LINE(S);\n  ROLLBACK;\nEND;";

// Runs the event loop until the condition holds; false after a minute.
template <class F> bool waitUntil(F condition)
{
    QDeadlineTimer deadline(60000);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

QStringList column(QTableWidget *table, int column)
{
    QStringList texts;
    for (int row = 0; row < table->rowCount(); ++row)
        texts << (table->item(row, column) ? table->item(row, column)->text() : QString());
    return texts;
}

// The menu a right click opens on the widget, as the user gets it: null when none opens.
QMenu *rightClick(QWidget *widget, const QPoint &position)
{
    if (QWidget *open = QApplication::activePopupWidget())
        open->close();
    QTest::mousePress(widget, Qt::RightButton, {}, position);
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    QApplication::sendEvent(widget, &menuEvent);
    QTest::mouseRelease(widget, Qt::RightButton, {}, position);
    // A menu pops up at once.
    return qobject_cast<QMenu *>(QApplication::activePopupWidget());
}

QAction *item(QMenu *menu, const char *name)
{
    return menu ? menu->findChild<QAction *>(QString::fromLatin1(name)) : nullptr;
}

// Answers each input box that shows with the next text (nothing: Cancel), keeping what it asked.
class InputBoxAnswers
{
public:
    explicit InputBoxAnswers(QList<std::optional<QString>> answers) : m_answers(std::move(answers))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            QWidget *box = QApplication::activeModalWidget();
            auto *field = box ? box->findChild<QLineEdit *>("getinfofield") : nullptr;
            if (!field || !field->isVisible() || m_answers.isEmpty())
                return;
            const auto *label = box->findChild<QLabel *>("getinfolabel");
            asked << QStringList{box->windowTitle(), label ? label->text() : QString(), field->text()};
            const std::optional<QString> answer = m_answers.takeFirst();
            if (answer)
                field->setText(*answer);
            box->findChild<QPushButton *>(answer ? "GetInfoOKButton" : "GetInfoCancelButton")->click();
        });
        m_poll.start(10);
    }
    // Title, label and the value shown, per box.
    QList<QStringList> asked;

private:
    QList<std::optional<QString>> m_answers;
    QTimer m_poll;
};

class DebuggerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_process = StartDemoStandin(moreServerArgs());
        ASSERT_TRUE(m_process);
        server = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
        server->setName("KORVANE_DEMO");
        server->sqlConnection()->setAddressNoCopy(DemoAddress(*m_process));
        ASSERT_TRUE(server->Activate());
        server->GetSchemas(true);
        TAdmObjectSpacePtr schema = server->FindDatabase("DEMO");
        ASSERT_TRUE(schema);
        schema->GetStoredProcs();
        routine = std::dynamic_pointer_cast<TAdmStoredProc>(schema->FindStoredProc("RAISE_SALARY"));
        ASSERT_TRUE(routine);
        InstallDebugger();
    }
    void TearDown() override
    {
        // Closed, the window goes once its run has ended.
        QPointer<OracleDebugger> d = OracleDebugger::current();
        if (d)
            d->close();
        EXPECT_TRUE(waitUntil([&] { return d.isNull(); }));
    }
    virtual std::vector<std::string> moreServerArgs() const { return {}; }
    const korvane::test::StandinServerProcess &standin() const { return *m_process; }
    // SIGKILL, as a server lost.
    void killStandin() { m_process->kill(); }
    OracleDebugger *start()
    {
        if (!StartDebugger({server->sqlConnection(), routine, kRaiseBlock}))
            return nullptr;
        return OracleDebugger::shared();
    }
    static QString log(OracleDebugger *d) { return d->logTextView()->toPlainText(); }
    void addBreakPoint(int64_t line)
    {
        server->addBreakPoint(std::make_shared<KRVBreakPoint>(
            KRVBreakPoint{"DEMO", "RAISE_SALARY", OracleBreakPointObjectType(routine.get()), line}));
    }
    // Started and stopped with the frame's variables shown; null when it never stops.
    OracleDebugger *startStopped()
    {
        OracleDebugger *d = start();
        if (!d || !waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }))
            return nullptr;
        return d;
    }
    // A click on the value cell's button in the row, which selects it first.
    static void pressValueButton(OracleDebugger *d, int row)
    {
        QTableWidget *table = d->dataAndWatchTableView();
        table->selectRow(row);
        const QRect cell = table->visualRect(table->model()->index(row, 1));
        const QPoint at = TextFieldButtonRect(cell, d->valueCell()->buttonWidth()).center();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    }
    static bool runToTheEnd(OracleDebugger *d)
    {
        d->stepAction(0)->trigger();
        return waitUntil([&] { return log(d).contains("DBMS Output:") && !d->debugging(); });
    }

    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmStoredProc> routine;

private:
    std::unique_ptr<korvane::test::StandinServerProcess> m_process;
};

} // namespace

TEST_F(DebuggerWindow, StopsAtTheBreakpointShowsTheFrameAndEndsWithTheOutput)
{
    // The stopped unit's source is read off the GUI thread.
    const GuiThreadWatched watched;
    server->addBreakPoint(std::make_shared<KRVBreakPoint>(
        KRVBreakPoint{"DEMO", "RAISE_SALARY", OracleBreakPointObjectType(routine.get()), 14}));
    OracleDebugger *d = start();
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->isVisible());
    // A second start while the run is active is refused.
    EXPECT_FALSE(StartDebugger({server->sqlConnection(), routine, kRaiseBlock}));
    EXPECT_TRUE(waitUntil([&] { return d->findChild<QMessageBox *>("debuggerrunning") != nullptr; }));
    delete d->findChild<QMessageBox *>("debuggerrunning");
    ASSERT_TRUE(waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }))
        << log(d).toStdString() << d->editorView()->string().toStdString() << "/"
        << d->editorView()->getEditorIdentifiers().join(",").toStdString();
    EXPECT_TRUE(log(d).startsWith("Procedure Debug Started\nBreakpoint 1 added.\n")) << log(d).toStdString();
    EXPECT_EQ(d->editorPopupButton()->currentText(), "\"DEMO\".\"RAISE_SALARY\"");
    EXPECT_TRUE(d->editorView()->string().contains("P_NEW_SAL := ROUND"));
    EXPECT_EQ(d->currentInfo().lineNumber, 14);
    const QStringList names = column(d->dataAndWatchTableView(), 0);
    const QStringList values = column(d->dataAndWatchTableView(), 1);
    ASSERT_TRUE(names.contains("P_PERCENT")) << names.join(',').toStdString();
    EXPECT_EQ(values[names.indexOf("P_PERCENT")], "11");
    EXPECT_EQ(values[names.indexOf("P_NEW_SAL")], "NULL");
    EXPECT_FALSE(names.contains("ROUND"));
    // Breakpoints during the run, then the call stack.
    EXPECT_EQ(column(d->breakPointAndStackTableView(), 4), QStringList{"Succeed"});
    d->breakPointAndStackControl()->setCurrentIndex(1);
    EXPECT_EQ(column(d->breakPointAndStackTableView(), 0), QStringList{"DEMO.RAISE_SALARY (Line 15)"});

    if (const char *file = getenv("KORVANE_DEBUGGER_SCREENSHOT"); file && *file)
        d->grab().save(QString::fromLocal8Bit(file));

    // A watch is a variable of the frame.
    d->AddWatchWithString("NOPE");
    EXPECT_TRUE(waitUntil([&] { return d->findChild<QMessageBox *>("variablenotdeclared") != nullptr; }));
    delete d->findChild<QMessageBox *>("variablenotdeclared");
    d->AddWatchWithString("V_SAL");
    ASSERT_EQ(d->watchList().size(), 1);
    EXPECT_EQ(d->watchList()[0].variableValue, "5000");

    // A value is one literal: a text left open is refused here, and so is a text for a variable the
    // unit declares a number, before the server hears of it. A negative and a decimal number are
    // assigned.
    const int percent = int(names.indexOf("P_PERCENT"));
    const auto shown = [&] { return column(d->dataAndWatchTableView(), 1).value(percent); };
    for (const auto &[variable, typed, key] : {std::tuple{"V_SAL", "'12", "inputnotliteral"},
                                               std::tuple{"P_PERCENT", "12a", "inputnotnumerical"}}) {
        d->setValueOfRow(int(names.indexOf(variable)), QString(typed));
        EXPECT_TRUE(waitUntil([&] { return d->findChild<QMessageBox *>(key) != nullptr; })) << typed;
        EXPECT_EQ(d->findChildren<QMessageBox *>().size(), 1) << typed;
        qDeleteAll(d->findChildren<QMessageBox *>());
    }
    EXPECT_EQ(shown(), "11");
    for (const char *value : {"-5", "2.5"}) {
        d->setValueOfRow(percent, QString(value));
        EXPECT_TRUE(waitUntil([&] { return shown() == value; }))
            << value << " shows " << shown().toStdString();
    }
    d->setValueOfRow(int(names.indexOf("P_PERCENT")), QString());
    EXPECT_TRUE(waitUntil([&] { return d->findChild<QMessageBox *>("noinputvalue") != nullptr; }));
    delete d->findChild<QMessageBox *>("noinputvalue");
    d->setValueOfRow(int(names.indexOf("P_PERCENT")), QString("50"));
    EXPECT_TRUE(waitUntil(
        [&] { return column(d->dataAndWatchTableView(), 1).value(names.indexOf("P_PERCENT")) == "50"; }));

    d->stepAction(0)->trigger();
    // The end is told once the block has returned on the target session: after its output.
    ASSERT_TRUE(waitUntil([&] { return log(d).contains("DBMS Output:") && !d->debugging(); }))
        << log(d).toStdString();
    EXPECT_TRUE(log(d).endsWith("\nDBMS Output:\n7500\n\nDebug Session Ended.\nProcedure Debug Finished\n"
                                "----------------------------------\n\n"))
        << log(d).toStdString();
    EXPECT_FALSE(d->stepAction(1)->isEnabled());
    // The run's watch names stay with the connection.
    EXPECT_EQ(server->getWatchList(), QVariantList{"V_SAL"});
    d->breakPointAndStackControl()->setCurrentIndex(0);
    EXPECT_EQ(column(d->breakPointAndStackTableView(), 3), QStringList{"15"})
        << "the breakpoint stays listed";
}

// Stop ends the run and keeps the connection's breakpoints: the next run stops at the same line. The
// log has each entry on a line of its own, the target's error and the session's end included.
TEST_F(DebuggerWindow, StopKeepsTheBreakpointsForTheNextRunAndLogsEachEntryOnItsLine)
{
    addBreakPoint(14);
    OracleDebugger *d = startStopped();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->currentInfo().lineNumber, 14);
    d->stepAction(5)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !d->debugging() && log(d).contains("Procedure Debug Finished"); }))
        << log(d).toStdString();
    ASSERT_TRUE(server->breakPointList());
    ASSERT_EQ(server->breakPointList()->size(), 1);
    EXPECT_EQ(server->breakPointList()->first()->lineNumber, 14);
    EXPECT_EQ(column(d->breakPointAndStackTableView(), 3), QStringList{"15"}) << "Stop keeps the list shown";
    for (const QString &entry : {QString("Debug Session Ended."), QString("Procedure Debug Finished")}) {
        const qsizetype at = log(d).indexOf(entry);
        ASSERT_GE(at, 0) << log(d).toStdString();
        EXPECT_TRUE(at == 0 || log(d)[at - 1] == '\n') << log(d).toStdString();
    }

    ASSERT_TRUE(start());
    ASSERT_TRUE(waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }))
        << log(d).toStdString();
    EXPECT_EQ(d->currentInfo().lineNumber, 14);
    EXPECT_EQ(column(d->breakPointAndStackTableView(), 3), QStringList{"15"});
    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
}

TEST_F(DebuggerWindow, ClosingDuringAStopTerminatesTheRun)
{
    server->addBreakPoint(std::make_shared<KRVBreakPoint>(
        KRVBreakPoint{"DEMO", "RAISE_SALARY", OracleBreakPointObjectType(routine.get()), 9}));
    QPointer<OracleDebugger> d = start();
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }))
        << log(d).toStdString();
    EXPECT_EQ(d->currentInfo().lineNumber, 9);
    d->stepAction(1)->trigger();
    ASSERT_TRUE(waitUntil([&] { return d->currentInfo().lineNumber == 11; })) << log(d).toStdString();
    d->close();
    EXPECT_FALSE(d->isVisible());
    // The window goes once the target has ended.
    EXPECT_TRUE(waitUntil([&] { return d.isNull(); }));
}

TEST_F(DebuggerWindow, ABreakpointUncheckedInOneRunDoesNotStopTheNext)
{
    addBreakPoint(14);
    OracleDebugger *d = startStopped();
    ASSERT_TRUE(d);
    QTableWidgetItem *enable = d->breakPointAndStackTableView()->item(0, 0);
    ASSERT_TRUE(enable);
    enable->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(waitUntil([&] { return log(d).contains("Breakpoint 1 disabled.\n"); }))
        << log(d).toStdString();
    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();

    d->logTextView()->clear();
    ASSERT_EQ(start(), d);
    ASSERT_TRUE(waitUntil([&] { return log(d).contains("DBMS Output:") && !d->debugging(); }))
        << log(d).toStdString();
    EXPECT_EQ(d->currentInfo().lineNumber, -1);
    EXPECT_TRUE(log(d).contains("\nDBMS Output:\n5550\n")) << log(d).toStdString();
}

TEST_F(DebuggerWindow, WatchesComeFromTheEditorsMenuAndTheWatchTablesMenu)
{
    addBreakPoint(14);
    OracleDebugger *d = startStopped();
    ASSERT_TRUE(d);
    QTableWidget *table = d->dataAndWatchTableView();
    QWidget *cells = table->viewport();
    const auto rowCentre = [&](int row) { return table->visualItemRect(table->item(row, 0)).center(); };
    const QPoint belowRows(10, cells->height() - 5);

    // The data list has no menu.
    EXPECT_EQ(rightClick(cells, belowRows), nullptr);

    // The editor's menu adds the selected name.
    const QString text = d->editorView()->string();
    const auto select = [&](const QString &word) {
        const qsizetype at = text.indexOf(word);
        ASSERT_GE(at, 0) << word.toStdString();
        d->editorView()->setSelectedRange({intptr_t(at), intptr_t(word.size())});
    };
    QWidget *editorCells = d->editorView()->scintillaView()->viewport();
    select("V_SAL");
    QMenu *editorMenu = rightClick(editorCells, {40, 40});
    ASSERT_TRUE(item(editorMenu, "addtowatchlist"));
    item(editorMenu, "addtowatchlist")->trigger();
    ASSERT_EQ(d->watchList().size(), 1);
    EXPECT_EQ(d->watchList()[0].variableName, "V_SAL");
    EXPECT_EQ(d->watchList()[0].variableValue, "5000");
    // A word that is no variable of the frame is refused.
    select("ROUND");
    item(rightClick(editorCells, {40, 40}), "addtowatchlist")->trigger();
    EXPECT_TRUE(waitUntil([&] { return d->findChild<QMessageBox *>("variablenotdeclared") != nullptr; }));
    delete d->findChild<QMessageBox *>("variablenotdeclared");
    EXPECT_EQ(d->watchList().size(), 1);

    d->dataAndWatchControl()->setCurrentIndex(1);
    EXPECT_EQ(column(table, 0), QStringList{"V_SAL"});
    EXPECT_EQ(column(table, 1), QStringList{"5000"});

    // Add Watch opens a row whose name the user types; a name that is no variable goes away.
    const auto addWatchNamed = [&](const QString &name) {
        QMenu *menu = rightClick(cells, belowRows);
        ASSERT_TRUE(item(menu, "addwatch") && item(menu, "deletewatch"));
        EXPECT_FALSE(item(menu, "deletewatch")->isEnabled());
        item(menu, "addwatch")->trigger();
        QLineEdit *editor = nullptr;
        ASSERT_TRUE(
            waitUntil([&] { return (editor = cells->findChild<QLineEdit *>()) && editor->isVisible(); }));
        editor->setText(name);
        QTest::keyClick(editor, Qt::Key_Return);
    };
    addWatchNamed("NOPE");
    EXPECT_TRUE(waitUntil([&] { return d->findChild<QMessageBox *>("variablenotdeclared") != nullptr; }));
    delete d->findChild<QMessageBox *>("variablenotdeclared");
    EXPECT_TRUE(waitUntil([&] { return column(table, 0) == QStringList{"V_SAL"}; }))
        << column(table, 0).join(',').toStdString();
    addWatchNamed("P_PERCENT");
    EXPECT_TRUE(waitUntil([&] {
        return column(table, 1) == QStringList({"5000", "11"});
    })) << column(table, 1).join(',').toStdString();
    EXPECT_EQ(column(table, 0), QStringList({"V_SAL", "P_PERCENT"}));

    // While an unnamed row waits for its name, Add Watch only selects it.
    d->AddWatch();
    d->AddWatch();
    EXPECT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->currentRow(), 2);

    // Delete Watch removes the row clicked.
    for (const int row : {2, 0}) {
        QMenu *menu = rightClick(cells, rowCentre(row));
        ASSERT_TRUE(item(menu, "deletewatch"));
        EXPECT_TRUE(item(menu, "deletewatch")->isEnabled());
        item(menu, "deletewatch")->trigger();
    }
    EXPECT_EQ(column(table, 0), QStringList{"P_PERCENT"});

    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
    EXPECT_EQ(server->getWatchList(), QVariantList{"P_PERCENT"});
    // The next run starts with no watch: the names stay with the connection only.
    d->dataAndWatchControl()->setCurrentIndex(0);
    d = startStopped();
    ASSERT_TRUE(d);
    d->dataAndWatchControl()->setCurrentIndex(1);
    EXPECT_EQ(table->rowCount(), 0);
    EXPECT_TRUE(d->watchList().isEmpty());
    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
}

TEST_F(DebuggerWindow, TheBreakpointTablesMenuDeletesEnablesAndDisables)
{
    for (const int64_t line : {9, 14})
        addBreakPoint(line);
    OracleDebugger *d = startStopped();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->currentInfo().lineNumber, 9);
    QTableWidget *table = d->breakPointAndStackTableView();
    QWidget *cells = table->viewport();
    ASSERT_EQ(column(table, 3), QStringList({"10", "15"}));
    const auto marked = [&](int64_t line) {
        return (d->editorView()->scintillaView()->SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                                                static_cast<unsigned long>(line)) &
                0x1e) != 0;
    };
    EXPECT_TRUE(marked(14));
    const auto checks = [&] {
        QStringList states;
        for (int row = 0; row < table->rowCount(); ++row)
            states << (table->item(row, 0)->checkState() == Qt::Checked ? "on" : "off");
        return states;
    };

    // Below the rows there is nothing to delete.
    QMenu *menu = rightClick(cells, {10, cells->height() - 5});
    ASSERT_TRUE(item(menu, "deletebreakpoint"));
    EXPECT_FALSE(item(menu, "deletebreakpoint")->isEnabled());
    // The table may show a state before the server's answer for it is logged: both are awaited.
    item(menu, "disableallbreakpoints")->trigger();
    ASSERT_TRUE(waitUntil([&] {
        return log(d).contains("Breakpoint 1 disabled.\nBreakpoint 2 disabled.\n") &&
               checks() == QStringList({"off", "off"});
    })) << log(d).toStdString();
    item(rightClick(cells, {10, cells->height() - 5}), "enableallbreakpoints")->trigger();
    ASSERT_TRUE(waitUntil([&] {
        return log(d).contains("Breakpoint 1 enabled.\nBreakpoint 2 enabled.\n") &&
               checks() == QStringList({"on", "on"});
    })) << log(d).toStdString();

    // Delete on the second row: the list, the server and the editor's marker lose it.
    menu = rightClick(cells, table->visualItemRect(table->item(1, 1)).center());
    ASSERT_TRUE(item(menu, "deletebreakpoint"));
    EXPECT_TRUE(item(menu, "deletebreakpoint")->isEnabled());
    item(menu, "deletebreakpoint")->trigger();
    ASSERT_TRUE(waitUntil([&] { return log(d).contains("Breakpoint 2 removed.\n"); }))
        << log(d).toStdString();
    EXPECT_EQ(column(table, 3), QStringList{"10"});
    EXPECT_EQ(server->breakPointList()->size(), 1);
    EXPECT_FALSE(marked(14));
    EXPECT_TRUE(marked(9));

    // The call stack has no menu.
    d->breakPointAndStackControl()->setCurrentIndex(1);
    EXPECT_EQ(rightClick(cells, {10, cells->height() - 5}), nullptr);
    d->breakPointAndStackControl()->setCurrentIndex(0);

    // The deleted breakpoint no longer stops the run.
    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
    EXPECT_TRUE(log(d).contains("\nDBMS Output:\n5550\n")) << log(d).toStdString();
}

TEST(DebuggerValueLiteral, AssignsOneLiteralWhateverIsTyped)
{
    const struct
    {
        const char *typed;
        const char *literal; // null: refused
    } cases[] = {
        {"50", "50"},
        {"-5", "-5"},
        {"+3", "3"},
        {"2.5", "2.5"},
        {"-.5", "-.5"},
        {"1e3", "1e3"},
        {" 7 ", "7"},
        {"null", "NULL"},
        {"'O''Brien'", "'O''Brien'"},
        {"''", "''"},
        {"abc", "'abc'"},
        {"12a", "'12a'"},
        {"29-DEC-26", "'29-DEC-26'"},
        {"O'Brien", "'O''Brien'"},
        {"1; DELETE FROM EMP", "'1; DELETE FROM EMP'"},
        {"'12", nullptr},
        {"'a'b'", nullptr},
        {"'a' || X", nullptr},
    };
    for (const auto &c : cases) {
        const std::optional<QString> literal = DebuggerValueLiteral(c.typed);
        if (c.literal)
            EXPECT_EQ(literal, QString(c.literal)) << c.typed;
        else
            EXPECT_FALSE(literal) << c.typed << " " << literal->toStdString();
    }
}

TEST(DebuggerCallTip, NamesAFrameVariableThenAWatchIgnoringCase)
{
    const QList<KRVDebuggerVariable> data = {{"V_SAL", "5000"}, {"P_NEW_SAL", "NULL"}};
    const QList<KRVDebuggerVariable> watch = {{"v_sal", "1"}, {"V_DEPT", "10"}};
    const struct
    {
        const char *word;
        int64_t style;
        const char *tip; // null: none
    } cases[] = {
        {"V_SAL", 7, "V_SAL := 5000"},
        {"V_SAL", 11, "V_SAL := 5000"},
        {"v_Sal", 0, "V_SAL := 5000"},
        {"p_new_sal", 7, "P_NEW_SAL := NULL"},
        {"V_DEPT", 7, "V_DEPT := 10"},
        {"V_SAL", 4, nullptr},
        {"V_SAL", 5, nullptr},
        {"V_SA", 7, nullptr},
        {"", 0, nullptr},
    };
    for (const auto &c : cases) {
        const QString tip = DebuggerCallTip(data, watch, c.word, c.style);
        if (c.tip)
            EXPECT_EQ(tip, c.tip) << c.word << " " << c.style;
        else
            EXPECT_TRUE(tip.isNull()) << c.word << " " << c.style << " " << tip.toStdString();
    }
}

TEST_F(DebuggerWindow, AVariableUnderTheRestingMouseShowsItsValue)
{
    addBreakPoint(14);
    OracleDebugger *d = startStopped();
    ASSERT_TRUE(d);
    QsciScintillaBase *view = d->editorView()->scintillaView();
    const auto restOn = [&](const QString &word, int occurrence) {
        qsizetype at = -1;
        for (int i = 0; i <= occurrence; ++i)
            at = d->editorView()->string().indexOf(word, at + 1);
        const auto position = static_cast<unsigned long>(at + 1);
        // The mouse rests on what the user sees: a window of its first size shows only the top lines.
        view->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, position, long(position));
        d->editorView()->mouseDwellEnded();
        d->editorView()->mouseDwellStarted(
            int(view->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(position))),
            int(view->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(position))));
        return view->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0;
    };
    EXPECT_TRUE(restOn("V_SAL", 1)) << "a variable in the body";
    EXPECT_FALSE(restOn("EMPNO", 1)) << "a column is no variable";
    EXPECT_FALSE(restOn("BEGIN", 0)) << "a keyword";
    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
}

// A value's tip, shown as the mouse rests on a variable, goes when the mouse leaves the text for
// another pane, and when the run moves on to another stop: it would show a value of the stop that was.
TEST_F(DebuggerWindow, AValuesTipGoesWhenTheMouseLeavesTheTextOrTheRunMovesOn)
{
    addBreakPoint(9);
    OracleDebugger *d = startStopped();
    ASSERT_TRUE(d);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d));
    QsciScintillaBase *view = d->editorView()->scintillaView();
    const auto tipShown = [&] { return view->SendScintilla(QsciScintillaBase::SCI_CALLTIPACTIVE) != 0; };
    const auto restOnTheVariable = [&] {
        const auto position = static_cast<unsigned long>(d->editorView()->string().indexOf("(V_SAL") + 2);
        view->SendScintilla(QsciScintillaBase::SCI_SCROLLRANGE, position, long(position));
        const QPoint at(
            int(view->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0UL, long(position))),
            int(view->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0UL, long(position))) + 2);
        QTest::mouseMove(view->viewport(), at - QPoint(4, 0));
        QTest::mouseMove(view->viewport(), at);
        return waitUntil(tipShown);
    };
    ASSERT_TRUE(restOnTheVariable()) << "the mouse at rest on a variable shows its value";
    QTest::mouseMove(d->logTextView(), d->logTextView()->rect().center());
    EXPECT_TRUE(waitUntil([&] { return !tipShown(); })) << "the mouse left the text";

    ASSERT_TRUE(restOnTheVariable());
    const int stoppedAt = d->currentInfo().lineNumber;
    d->stepAction(1)->trigger();
    ASSERT_TRUE(waitUntil([&] { return d->currentInfo().lineNumber != stoppedAt && !d->stepping(); }))
        << log(d).toStdString();
    EXPECT_FALSE(tipShown()) << "the run stopped on another line";
    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
}

TEST(SplitViewMoveButtonDrag, KeepsTheFirstPaneAtItsMinimumAndTheSecondAtZeroOrMore)
{
    const struct
    {
        SplitPaneSizes before;
        int delta;
        SplitPaneSizes after;
    } cases[] = {
        {{300, 300}, 40, {340, 260}}, {{300, 300}, -40, {260, 340}}, {{300, 300}, -200, {160, 440}},
        {{160, 440}, -5, {160, 440}}, {{300, 300}, 350, {600, 0}},   {{600, 0}, 10, {600, 0}},
        {{100, 500}, 20, {160, 440}},
    };
    for (const auto &c : cases) {
        const SplitPaneSizes after = DraggedPaneSizes(c.before, c.before.first + c.before.second, c.delta,
                                                      SplitViewMoveButton::kMinimumWidth);
        EXPECT_EQ(after, c.after) << c.before.first << "/" << c.before.second << " by " << c.delta << ": "
                                  << after.first << "/" << after.second;
    }
}

TEST(SplitViewMoveButtonDrag, TheCornerButtonMovesBothDividersAndStopsAtTheMinimums)
{
    QPointer<OracleDebugger> d = OracleDebugger::shared();
    d->show();
    ASSERT_TRUE(waitUntil([&] { return d->isVisible(); }));
    SplitViewMoveButton *button = d->splitViewMoveButton();
    ASSERT_TRUE(button && button->isVisible());
    QSplitter *top = button->horizontalSplitView(), *middle = button->verticalSplitView();
    ASSERT_TRUE(top && middle);
    // In the breakpoint pane's lower right corner.
    EXPECT_EQ(button->geometry().right(), button->parentWidget()->width() - 1);
    const auto dragBy = [&](const QPoint &delta) {
        const QPoint from = button->mapToGlobal(QPoint(7, 7));
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(7, 7), QPointF(from), Qt::LeftButton,
                          Qt::LeftButton, {});
        QApplication::sendEvent(button, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(7, 7) + delta, QPointF(from + delta), Qt::NoButton,
                         Qt::LeftButton, {});
        QApplication::sendEvent(button, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(7, 7) + delta, QPointF(from + delta),
                            Qt::LeftButton, Qt::NoButton, {});
        QApplication::sendEvent(button, &release);
    };
    // The divider itself stops at 150 points from the left.
    QSplitterHandle *divider = top->handle(1);
    const QPoint grip = divider->rect().center();
    QTest::mousePress(divider, Qt::LeftButton, {}, grip);
    QMouseEvent far(QEvent::MouseMove, QPointF(grip - QPoint(1000, 0)),
                    QPointF(divider->mapToGlobal(grip - QPoint(1000, 0))), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(divider, &far);
    QTest::mouseRelease(divider, Qt::LeftButton, {}, grip - QPoint(1000, 0));
    EXPECT_EQ(top->sizes()[0], KRVDebugger::kMinimumBreakPointPaneWidth);
    top->setSizes({380, 380});
    const int left = top->sizes()[0], upper = middle->sizes()[0];
    dragBy({30, 20});
    EXPECT_EQ(top->sizes()[0], left + 30);
    EXPECT_EQ(middle->sizes()[0], upper + 20);
    // Far up and left: the panes stop at their minimums, and the button stays in the corner.
    dragBy({-2000, -2000});
    EXPECT_EQ(top->sizes()[0], SplitViewMoveButton::kMinimumWidth);
    EXPECT_EQ(middle->sizes()[0], SplitViewMoveButton::kMinimumHeight);
    QCoreApplication::processEvents();
    EXPECT_EQ(button->geometry().right(), button->parentWidget()->width() - 1);
    d->close();
    EXPECT_TRUE(waitUntil([&] { return d.isNull(); }));
}

// A stop in a unit without stored source to show (the block the target runs, reached by stepping out
// of the routine; the trigger its UPDATE fires, reached by stepping into it) gets the stop's entry in
// the unit menu with an empty editor and "no source" in the log, and each entry of the menu still
// shows its own unit.
TEST_F(DebuggerWindow, AStopWithoutSourceGetsItsOwnEntryAndAnEmptyEditor)
{
    const struct
    {
        const char *unit;
        int64_t breakPoint;
        int command;
        const char *title;
        int64_t objectType;
        QStringList stack;
    } cases[] = {
        {"the block", 14, 3, "\"\".\"\"", 0, {}},
        {"the trigger",
         15,
         2,
         "\"DEMO\".\"EMP_BIU\"",
         3,
         {"DEMO.EMP_BIU (Line 3)", "DEMO.RAISE_SALARY (Line 16)"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.unit);
        for (const KRVBreakPointPtr &old : QList<KRVBreakPointPtr>(*server->breakPointList()))
            server->removeBreakPoint(old);
        addBreakPoint(c.breakPoint);
        OracleDebugger *d = startStopped();
        ASSERT_TRUE(d);
        d->logTextView()->clear();
        d->breakPointAndStackControl()->setCurrentIndex(0);
        QComboBox *units = d->editorPopupButton();
        ASSERT_EQ(units->count(), 1);
        const QString routineText = d->editorView()->string();
        ASSERT_TRUE(routineText.contains("PROCEDURE RAISE_SALARY"));
        d->stepAction(c.command)->trigger();
        ASSERT_TRUE(waitUntil([&] {
            return d->currentInfo().objectName != "RAISE_SALARY" && !d->stepping();
        })) << log(d).toStdString();
        EXPECT_GE(d->currentInfo().lineNumber, 0);
        EXPECT_EQ(d->currentInfo().objectType, c.objectType);
        ASSERT_EQ(units->count(), 2);
        EXPECT_EQ(units->currentIndex(), 1);
        EXPECT_EQ(units->itemText(1), c.title);
        EXPECT_TRUE(d->editorView()->string().isEmpty()) << d->editorView()->string().toStdString();
        EXPECT_EQ(log(d), QString(c.title) + ": no source\n");
        EXPECT_EQ(d->dataAndWatchTableView()->rowCount(), 0) << "no text, no variables";
        // The block's own frame is not listed.
        d->breakPointAndStackControl()->setCurrentIndex(1);
        EXPECT_EQ(column(d->breakPointAndStackTableView(), 0), c.stack);

        // Each entry shows its own unit: the routine with its breakpoint, the other nothing.
        const auto choose = [&](int index) {
            units->setCurrentIndex(index);
            emit units->activated(index);
        };
        choose(0);
        EXPECT_EQ(d->editorView()->string(), routineText);
        EXPECT_NE(d->editorView()->scintillaView()->SendScintilla(QsciScintillaBase::SCI_MARKERGET,
                                                                  static_cast<unsigned long>(c.breakPoint)) &
                      0x1e,
                  0);
        choose(1);
        EXPECT_TRUE(d->editorView()->string().isEmpty());
        choose(0);
        EXPECT_EQ(d->editorView()->string(), routineText);
        ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
        EXPECT_EQ(log(d).count("no source"), 1) << log(d).toStdString();
    }
}

// The value cell's button in the selected row asks for the new value in an input box titled with the
// stop's unit and labelled with the variable; Cancel changes nothing, a number is assigned and changes
// what the routine computes. Once the run is over the button asks nothing.
TEST_F(DebuggerWindow, TheValueButtonAsksForANewValueWhileARunIsStopped)
{
    addBreakPoint(14);
    OracleDebugger *d = startStopped();
    ASSERT_TRUE(d);
    QTableWidget *table = d->dataAndWatchTableView();
    const int row = int(column(table, 0).indexOf("P_PERCENT"));
    ASSERT_GE(row, 0) << column(table, 0).join(',').toStdString();
    const auto pressButton = [&] { pressValueButton(d, row); };

    InputBoxAnswers answers({std::nullopt, QString("20")});
    pressButton();
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_EQ(answers.asked[0], QStringList({"DEMO.RAISE_SALARY", "P_PERCENT", "11"}));
    EXPECT_EQ(column(table, 1).value(row), "11") << "cancelled";
    pressButton();
    ASSERT_EQ(answers.asked.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return column(table, 1).value(row) == "20"; }))
        << column(table, 1).join(',').toStdString() << log(d).toStdString();

    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
    EXPECT_TRUE(log(d).contains("\nDBMS Output:\n6000\n")) << log(d).toStdString();
    // The box would show while the click is handled.
    InputBoxAnswers after({QString("30")});
    ASSERT_LT(row, table->rowCount()) << "the last stop's variables stay listed";
    pressButton();
    EXPECT_TRUE(after.asked.isEmpty());
}

// The answer in the value button's box is judged by the variable's declared type: a number variable
// refuses a text before anything is sent, a text variable takes it; the run computes with both.
TEST_F(DebuggerWindow, TheValueButtonRefusesATextForANumberVariableAndGivesItToATextOne)
{
    std::unique_ptr<SQLResult> result;
    ASSERT_FALSE(server->sqlConnection()->queryStringGrabsResult(
        "CREATE OR REPLACE PROCEDURE TAG_IT (P_COUNT IN OUT PLS_INTEGER) IS\n"
        "  V_TAG VARCHAR2(20) := 'none';\n"
        "BEGIN\n"
        "  V_TAG := V_TAG || P_COUNT;\n"
        "  DBMS_OUTPUT.PUT_LINE(V_TAG);\n"
        "END;",
        &result))
        << server->sqlConnection()->getLastErrorMessage().toStdString();
    TAdmObjectSpacePtr schema = server->FindDatabase("DEMO");
    schema->GetStoredProcs();
    routine = std::dynamic_pointer_cast<TAdmStoredProc>(schema->FindStoredProc("TAG_IT"));
    ASSERT_TRUE(routine);
    server->addBreakPoint(std::make_shared<KRVBreakPoint>(
        KRVBreakPoint{"DEMO", "TAG_IT", OracleBreakPointObjectType(routine.get()), 4}));
    ASSERT_TRUE(StartDebugger(
        {server->sqlConnection(), routine, "DECLARE\n  N PLS_INTEGER := 3;\nBEGIN\n  TAG_IT(N);\nEND;"}));
    OracleDebugger *d = OracleDebugger::shared();
    ASSERT_TRUE(waitUntil([&] { return column(d->dataAndWatchTableView(), 0).contains("V_TAG"); }))
        << log(d).toStdString();
    const QStringList names = column(d->dataAndWatchTableView(), 0);
    const auto shown = [&](const char *name) {
        return column(d->dataAndWatchTableView(), 1).value(names.indexOf(name));
    };
    ASSERT_EQ(shown("P_COUNT"), "3");

    InputBoxAnswers answers({QString("3x"), QString("7"), QString("ready")});
    pressValueButton(d, int(names.indexOf("P_COUNT")));
    ASSERT_EQ(answers.asked.size(), 1);
    EXPECT_TRUE(waitUntil([&] { return d->findChild<QMessageBox *>("inputnotnumerical") != nullptr; }));
    EXPECT_EQ(d->findChildren<QMessageBox *>().size(), 1) << "the server was not asked";
    qDeleteAll(d->findChildren<QMessageBox *>());
    EXPECT_EQ(shown("P_COUNT"), "3");
    pressValueButton(d, int(names.indexOf("P_COUNT")));
    ASSERT_TRUE(waitUntil([&] { return shown("P_COUNT") == "7"; })) << shown("P_COUNT").toStdString();
    pressValueButton(d, int(names.indexOf("V_TAG")));
    ASSERT_TRUE(waitUntil([&] { return shown("V_TAG") == "ready"; })) << shown("V_TAG").toStdString();
    EXPECT_TRUE(d->findChildren<QMessageBox *>().isEmpty());

    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
    EXPECT_TRUE(log(d).contains("\nDBMS Output:\nready7\n")) << log(d).toStdString();
}

TEST(DebuggerVariableType, ANumberIsWhatTheUnitDeclares)
{
    const QString unit = "CREATE OR REPLACE\nFUNCTION F (P_N IN OUT NOCOPY NUMBER, P_S IN VARCHAR2,\n"
                         "  P_I PLS_INTEGER) RETURN NUMBER IS\n"
                         "  -- V_C NUMBER in a comment declares nothing\n"
                         "  V_C VARCHAR2(10) := 'V_D NUMBER';\n"
                         "  V_K CONSTANT BINARY_DOUBLE := 1;\n"
                         "  V_SAL EMP.SAL%TYPE;\n"
                         "  V_D NUMBER(10, 2);\n"
                         "BEGIN\n  V_C := R.P_S;\n  RETURN P_N + V_D;\nEND;";
    const struct
    {
        const char *variable;
        bool number;
    } cases[] = {
        {"P_N", true},  {"p_i", true},    {"V_K", true}, {"V_D", true},   {"P_S", false},
        {"V_C", false}, {"V_SAL", false}, {"F", false},  {"NOPE", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DeclaredAsNumber(unit, c.variable), c.number) << c.variable;

    for (const char *typed : {"50", "-5", "+3", "2.5", "-.5", "1e3", " 7 ", "null"})
        EXPECT_TRUE(IsNumberValue(typed)) << typed;
    for (const char *typed : {"12a", "abc", "'12'", "1-2", "1e", ".", "5 5", ""})
        EXPECT_FALSE(IsNumberValue(typed)) << typed;
}

// Step Into the call of DEPT_HEADCOUNT adds its frame and its entry in the unit menu; a double click
// on the caller's frame shows the caller with that line selected, the current line staying with the
// stop; Step Out returns, selecting the caller's entry without a new one. A double click on a
// breakpoint shows its unit at its line.
TEST_F(DebuggerWindow, StepIntoAddsTheFrameAndItsUnitAndTheTablesOpenTheirLines)
{
    addBreakPoint(11);
    OracleDebugger *d = startStopped();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->currentInfo().lineNumber, 11);
    QComboBox *units = d->editorPopupButton();
    QTableWidget *table = d->breakPointAndStackTableView();
    KRVQueryViewer *editor = d->editorView();
    const QString routineText = editor->string();
    // The line of the current-line marker (marker 5), -1 for none.
    const auto debugLine = [&] {
        return editor->scintillaView()->SendScintilla(QsciScintillaBase::SCI_MARKERNEXT, 0UL, long(1 << 5));
    };
    const auto selectedLine = [&] {
        QsciScintillaBase *view = editor->scintillaView();
        return view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION,
                                   view->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
    };
    EXPECT_EQ(debugLine(), 11);
    d->breakPointAndStackControl()->setCurrentIndex(1);
    EXPECT_EQ(column(table, 0), QStringList{"DEMO.RAISE_SALARY (Line 12)"});

    d->stepAction(2)->trigger();
    ASSERT_TRUE(waitUntil([&] { return d->currentInfo().objectName == "DEPT_HEADCOUNT" && !d->stepping(); }))
        << log(d).toStdString();
    ASSERT_EQ(units->count(), 2);
    EXPECT_EQ(units->currentText(), "\"DEMO\".\"DEPT_HEADCOUNT\"");
    EXPECT_TRUE(editor->string().contains("FUNCTION DEPT_HEADCOUNT")) << editor->string().toStdString();
    const QString inner =
        QStringLiteral("DEMO.DEPT_HEADCOUNT (Line %1)").arg(d->currentInfo().lineNumber + 1);
    EXPECT_EQ(column(table, 0), QStringList({inner, "DEMO.RAISE_SALARY (Line 12)"}));

    // The caller's frame.
    table->selectRow(1);
    emit table->cellDoubleClicked(1, 0);
    EXPECT_EQ(units->currentIndex(), 0);
    EXPECT_EQ(editor->string(), routineText);
    EXPECT_EQ(selectedLine(), 11);
    EXPECT_EQ(debugLine(), -1) << "the stop is in the callee";

    d->stepAction(3)->trigger();
    ASSERT_TRUE(waitUntil([&] { return d->currentInfo().objectName == "RAISE_SALARY" && !d->stepping(); }))
        << log(d).toStdString();
    EXPECT_EQ(units->count(), 2) << "the caller's entry is selected again";
    EXPECT_EQ(units->currentIndex(), 0);
    EXPECT_EQ(column(table, 0).size(), 1);
    EXPECT_EQ(debugLine(), d->currentInfo().lineNumber);

    // The breakpoint's row shows its line.
    d->breakPointAndStackControl()->setCurrentIndex(0);
    units->setCurrentIndex(1);
    emit units->activated(1);
    ASSERT_TRUE(editor->string().contains("FUNCTION DEPT_HEADCOUNT"));
    table->selectRow(0);
    emit table->cellDoubleClicked(0, 1);
    EXPECT_EQ(units->currentIndex(), 0);
    EXPECT_EQ(editor->string(), routineText);
    EXPECT_EQ(selectedLine(), 11);
    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
}

// A breakpoint of the connection on a unit that does not exist is refused by the server: the log has
// the failure line, its row "Failed", and the run stops at the other one all the same.
TEST_F(DebuggerWindow, ABreakpointOnAUnitThatDoesNotExistShowsFailed)
{
    addBreakPoint(14);
    server->addBreakPoint(std::make_shared<KRVBreakPoint>(
        KRVBreakPoint{"DEMO", "NO_SUCH_UNIT", OracleBreakPointObjectType(routine.get()), 3}));
    OracleDebugger *d = startStopped();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->currentInfo().lineNumber, 14);
    EXPECT_EQ(log(d).count("Error: add breakpoint failed!\n"), 1) << log(d).toStdString();
    QTableWidget *table = d->breakPointAndStackTableView();
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row)
        rows << table->item(row, 2)->text() + " " + table->item(row, 4)->text();
    rows.sort();
    EXPECT_EQ(rows, QStringList({"NO_SUCH_UNIT Failed", "RAISE_SALARY Succeed"}));
    ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
}

namespace {

class SlowDebuggerWindow : public DebuggerWindow
{
protected:
    std::vector<std::string> moreServerArgs() const override { return {"--fault-control"}; }
    void TearDown() override
    {
        SlowStatements(standin(), "", 0);
        DebuggerWindow::TearDown();
    }
    QString salary() const
    {
        std::unique_ptr<SQLResult> result =
            server->sqlConnection()->queryString("SELECT SAL FROM EMP WHERE EMPNO = 7839");
        const QString value = result ? result->fetchRowAsArray().toList().value(0).toString() : QString();
        if (result)
            result->fetchIsOver();
        return value;
    }
};

} // namespace

// The target's session starts slowly: the window answers meanwhile, and stops and ends as usual; a
// window closed meanwhile goes once its run ended, leaving the block's change undone.
TEST_F(SlowDebuggerWindow, TheWindowAnswersWhileTheTargetStartsAndAClosedOneGoesOnceTheRunEnded)
{
    addBreakPoint(14);
    const QString before = salary();
    for (const bool closed : {false, true}) {
        SCOPED_TRACE(closed ? "closed while the target starts" : "left open");
        ASSERT_GE(SlowStatements(standin(), "DBMS_DEBUG.INITIALIZE", 1500), 0);
        QPointer<OracleDebugger> d = start();
        ASSERT_TRUE(d);
        LoopTurnsWhile starting([&] { return d && d->debugging() && d->currentInfo().lineNumber < 0; });
        if (closed) {
            d->close();
            EXPECT_TRUE(waitUntil([&] { return d.isNull(); })) << "the window to go once its run ended";
        } else {
            ASSERT_TRUE(waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }))
                << log(d).toStdString();
            EXPECT_EQ(d->currentInfo().lineNumber, 14);
        }
        EXPECT_GT(starting.turns(), 0) << "the loop turned while the target started";
        EXPECT_EQ(SlowStatements(standin(), "", 0), 1) << "the start was the slow statement";
        if (!closed) {
            ASSERT_TRUE(runToTheEnd(d)) << log(d).toStdString();
            EXPECT_EQ(log(d).count("DBMS Output:"), 1);
            EXPECT_EQ(log(d).count("Procedure Debug Finished"), 1);
        }
        EXPECT_EQ(salary(), before) << "the block's change rolled back";
    }
}

// The debugger opens centred over the window that asked, moved inside the screen where it would leave
// it; never in the screen's corner for an owner away from it.
TEST(DebuggerPlacement, CentredOverTheOwnerInsideTheScreen)
{
    const QRect screen(0, 0, 1600, 1000);
    const struct
    {
        const char *what;
        QSize window;
        QRect owner;
        QRect available;
        QPoint expected;
    } cases[] = {
        {"centred", {800, 600}, {400, 200, 1000, 700}, screen, {500, 250}},
        {"kept inside the right and bottom edges", {800, 600}, {1000, 600, 600, 400}, screen, {800, 400}},
        {"kept inside the left and top edges", {800, 600}, {0, 0, 300, 200}, screen, {0, 0}},
        {"a second screen's area", {400, 300}, {1700, 100, 600, 500}, {1600, 0, 1280, 1024}, {1800, 200}},
        {"no screen known", {800, 600}, {-100, -50, 400, 300}, QRect(), {-300, -200}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PlacedOver(c.window, c.owner, c.available).topLeft(), c.expected) << c.what;
}

// The server lost while the run waits at a line: the step's session alone (the fault switch drops it)
// or the whole server, which answers the target's block and the step alike. The log tells the lost
// channel once, and the run ends.
TEST_F(SlowDebuggerWindow, AServerLostDuringAStopIsLoggedOnce)
{
    addBreakPoint(14);
    const struct
    {
        const char *what;
        bool killed;
    } cases[] = {{"the step's session dropped", false}, {"the server killed", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OracleDebugger *d = startStopped();
        ASSERT_TRUE(d);
        d->logTextView()->clear();
        if (c.killed) {
            killStandin();
        } else {
            ASSERT_EQ(standin().setFaults({1, 3113}), 0);
        }
        d->stepAction(1)->trigger();
        ASSERT_TRUE(waitUntil([&] { return !d->debugging() && log(d).contains("Procedure Debug Finished"); }))
            << log(d).toStdString();
        if (!c.killed) {
            EXPECT_EQ(standin().setFaults({}), 1) << "the step's statement was the one lost";
        }
        EXPECT_EQ(log(d).count("ORA-03113"), 1) << log(d).toStdString();
        EXPECT_TRUE(log(d).startsWith("Error: ORA-03113")) << log(d).toStdString();
    }
}
