// The debugger window as the routine designer starts it (the starter program/main.cpp installs), on
// the demo schema of the stand-in: it stops at a margin breakpoint with the current line marked,
// lists the frame's variables and the call stack, refuses a value that is not a number, changes one
// that is, and ends with the routine's output. A picture of the stopped window is kept under
// KORVANE_DEBUGGER_SCREENSHOT when that names a file.

#include "access/SQLConnectionBase.h"
#include "designers/debugger/DemoStandin.h"
#include "designers/debugger/OracleDebugger.h"
#include "mainwindow/WindowOpeners.h"
#include "model/KRVBreakPoint.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmStoredProc.h"
#include "model/oracle/TAdmServer_oracle.h"
#include "query/editor/KRVQueryEditor.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTableWidget>
#include <QTextEdit>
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

class DebuggerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_process = StartDemoStandin();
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
    OracleDebugger *start()
    {
        if (!StartDebugger({server->sqlConnection(), routine, kRaiseBlock}))
            return nullptr;
        return OracleDebugger::shared();
    }
    static QString log(OracleDebugger *d) { return d->logTextView()->toPlainText(); }

    std::shared_ptr<TAdmServer_oracle> server;
    std::shared_ptr<TAdmStoredProc> routine;

private:
    std::unique_ptr<korvane::test::StandinServerProcess> m_process;
};

} // namespace

TEST_F(DebuggerWindow, StopsAtTheBreakpointShowsTheFrameAndEndsWithTheOutput)
{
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
    EXPECT_TRUE(log(d).startsWith("Function Debug Started\nAdd breakpoint 1 Successfully.\n"))
        << log(d).toStdString();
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

    // Only digits are assigned.
    d->setValueOfRow(int(names.indexOf("P_PERCENT")), QString("12a"));
    EXPECT_TRUE(waitUntil([&] { return d->findChild<QMessageBox *>("inputnotnumerical") != nullptr; }));
    delete d->findChild<QMessageBox *>("inputnotnumerical");
    d->setValueOfRow(int(names.indexOf("P_PERCENT")), QString());
    EXPECT_TRUE(waitUntil([&] { return d->findChild<QMessageBox *>("noinputvalue") != nullptr; }));
    delete d->findChild<QMessageBox *>("noinputvalue");
    d->setValueOfRow(int(names.indexOf("P_PERCENT")), QString("50"));
    EXPECT_TRUE(waitUntil(
        [&] { return column(d->dataAndWatchTableView(), 1).value(names.indexOf("P_PERCENT")) == "50"; }));

    d->stepAction(0)->trigger();
    // The target's output and the controller's end come from two sessions, in either order.
    ASSERT_TRUE(waitUntil([&] {
        return log(d).contains("DBMS Output:") && log(d).contains("Debug Session Ended.");
    })) << log(d).toStdString();
    EXPECT_TRUE(log(d).contains("Debug Session Ended.\nFunction Debug Finished\n"
                                "----------------------------------\n\n"))
        << log(d).toStdString();
    EXPECT_TRUE(log(d).contains("\nDBMS Output:\n7500\n\n")) << log(d).toStdString();
    EXPECT_FALSE(d->stepAction(1)->isEnabled());
    // The run's watch names stay with the connection.
    EXPECT_EQ(server->getWatchList(), QVariantList{"V_SAL"});
    EXPECT_EQ(d->breakPointAndStackTableView()->rowCount(), 0);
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
    server->addBreakPoint(std::make_shared<KRVBreakPoint>(
        KRVBreakPoint{"DEMO", "RAISE_SALARY", OracleBreakPointObjectType(routine.get()), 14}));
    OracleDebugger *d = start();
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }))
        << log(d).toStdString();
    QTableWidgetItem *enable = d->breakPointAndStackTableView()->item(0, 0);
    ASSERT_TRUE(enable);
    enable->setCheckState(Qt::Unchecked);
    ASSERT_TRUE(waitUntil([&] { return log(d).contains("Disable breakpoint 1 Successfully.\n"); }))
        << log(d).toStdString();
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return log(d).contains("DBMS Output:") && !d->debugging(); }))
        << log(d).toStdString();

    d->logTextView()->clear();
    ASSERT_EQ(start(), d);
    ASSERT_TRUE(waitUntil([&] { return log(d).contains("DBMS Output:") && !d->debugging(); }))
        << log(d).toStdString();
    EXPECT_EQ(d->currentInfo().lineNumber, -1);
    EXPECT_TRUE(log(d).contains("\nDBMS Output:\n5550\n")) << log(d).toStdString();
}
