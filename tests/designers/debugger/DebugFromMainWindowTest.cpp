// Debug Stored Procedure on the object list, in the main window started as the program starts it on
// the demo connection: the routine's designer opens, asks for the IN values, and the debugger window
// stops at the connection's breakpoint and ends with the routine's output.

#include "Common/ObjectTypeId.h"
#include "DesignersOnDemo.h"
#include "KorvaneMainResourcesLookups.h"
#include "access/SQLResult.h"
#include "app/ApplicationFolders.h"
#include "designers/debugger/OracleDebugger.h"
#include "designers/source/PackageBodyDesign.h"
#include "designers/source/PackageDesign.h"
#include "designers/source/PackageInputWindow.h"
#include "designers/source/SourceDesignerDriving.h"
#include "designers/source/SourceDesigners.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/commands/MenuModel.h"
#include "mainwindow/window/KorvaneMainWindow.h"
#include "model/KRVBreakPoint.h"
#include "model/oracle/TAdmOracleSource.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/window/QueryView.h"
#include "query/window/QueryWindowInstall.h"
#include "support/DemoUnits.h"
#include "support/DesignerJobs.h"
#include "support/GuiThreadWatched.h"
#include "ui/controls/TableCells.h"
#include "ui/dialogs/OnlineDocument.h"

#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <Qsci/qsciscintillabase.h>
#include <atomic>
#include <functional>
#include <thread>

namespace {

// The title of the last input window answered.
QString &answeredInputTitle()
{
    static QString title;
    return title;
}

// Types the values into the input window once it shows.
void answerInput(const QStringList &values)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, values] {
        QWidget *window = QApplication::activeModalWidget();
        if (!window || window->objectName() != QLatin1String("paramInputWindow"))
            return;
        timer->stop();
        timer->deleteLater();
        answeredInputTitle() = window->windowTitle();
        for (int i = 0; i < values.size(); ++i)
            window->findChild<QLineEdit *>(QStringLiteral("paramField%1").arg(i))->setText(values[i]);
        window->findChild<QPushButton *>("paramInputOkButton")->click();
    });
    timer->start();
}

class DebugFromMainWindow : public DesignersOnDemo
{
protected:
    QStringList beforeStart() const override { return DemoUnitStatements(); }
    void SetUp() override
    {
        DesignersOnDemo::SetUp();
        InstallSourceDesigners();
        InstallQueryTabs();
        InstallDebugger();
    }
    void TearDown() override
    {
        QPointer<OracleDebugger> d = OracleDebugger::current();
        if (d)
            d->close();
        RunEventsUntil(
            [&d] {
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                return d.isNull();
            },
            60000);
        DesignersOnDemo::TearDown();
    }
    // Debug Stored Procedure on RAISE_SALARY, as the object list's context menu item runs it, with a
    // breakpoint at the line; the debugger once it shows the stop's variables, else null.
    OracleDebugger *debugRaiseSalaryStoppedAt(int64_t line)
    {
        main->GetSelectedServer()->addBreakPoint(std::make_shared<KRVBreakPoint>(
            KRVBreakPoint{"DEMO", "RAISE_SALARY", "TAdmStoredProc_oracle", line}));
        return debugRaiseSalaryToTheStop();
    }
    // Debug Stored Procedure on RAISE_SALARY with the connection's breakpoints; the debugger once it
    // shows the stop's variables, else null.
    OracleDebugger *debugRaiseSalaryToTheStop()
    {
        listKind(6);
        selectListed("RAISE_SALARY");
        answerInput({"7839", "10"});
        if (!main->resources())
            return nullptr;
        PerformResourcesAction(main->resources(), "DebugStoredProc:", nullptr);
        // The routine's arguments are read first, as a job of its designer.
        WaitForDesignerJobs();
        OracleDebugger *d = OracleDebugger::current();
        if (!d || !waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }))
            return nullptr;
        return d;
    }
    // Stopped at a line, the program quits as the call starts it and its loop runs until it returns.
    void expectQuitDuringAStopEndsTheRun(const std::function<void()> &quit)
    {
        QPointer<OracleDebugger> d = debugRaiseSalaryStoppedAt(9);
        ASSERT_TRUE(d);
        ASSERT_EQ(d->currentInfo().lineNumber, 9);
        std::atomic<bool> returned{false};
        std::thread watchdog([&returned] {
            for (int i = 0; i < 600 && !returned.load(); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            if (!returned.load()) {
                fprintf(stderr, "quitting during a stop hangs\n");
                std::_Exit(3);
            }
        });
        // The log outlives a window that goes.
        QString logged;
        QTextDocument *document = d->logTextView()->document();
        QObject listening;
        QObject::connect(document, &QTextDocument::contentsChanged, &listening,
                         [&logged, document] { logged = document->toPlainText(); });
        quit();
        QCoreApplication::exec();
        returned = true;
        watchdog.join();
        // The controller's end and the target's answer come from two sessions, in either order.
        EXPECT_TRUE(logged.contains("Debug Session Ended.\n") &&
                    logged.contains("Procedure Debug Finished\n"))
            << logged.toStdString();
        // Still there, it holds no session.
        if (d) {
            EXPECT_FALSE(d->debugging());
            EXPECT_FALSE(d->session()) << "its threads are done";
        }
    }
    template <class F> static bool waitUntil(F condition) { return RunEventsUntil(condition, 60000); }
};

// The visible alert of that name on the window, or null.
QMessageBox *shownAlert(QWidget *window, const char *name)
{
    for (QMessageBox *box : window->findChildren<QMessageBox *>(QString::fromLatin1(name)))
        if (box->isVisible())
            return box;
    return nullptr;
}

// The titles of a window's menu bar.
QStringList barTitles(QMainWindow *window)
{
    QStringList titles;
    for (QAction *entry : window->menuBar()->actions())
        titles << entry->text();
    return titles;
}

QAction *barItem(QMainWindow *window, const QString &menuTitle, const char *key)
{
    for (QAction *entry : window->menuBar()->actions())
        if (entry->text() == menuTitle && entry->menu())
            for (QAction *item : entry->menu()->actions())
                if (item->text() == Localized(QString::fromLatin1(key)))
                    return item;
    return nullptr;
}

} // namespace

TEST_F(DebugFromMainWindow, TheObjectListsDebugStopsAtTheBreakpointAndEndsWithTheOutput)
{
    // The designer's source and the stopped unit's are read off the GUI thread.
    const GuiThreadWatched watched;
    OracleDebugger *d = debugRaiseSalaryStoppedAt(14);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->currentInfo().lineNumber, 14);
    EXPECT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);
    // The values are asked for the debug run, and the log names the procedure's run as one.
    EXPECT_EQ(answeredInputTitle(), Localized("debug"));
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return d->logTextView()->toPlainText().contains("DBMS Output:"); }))
        << d->logTextView()->toPlainText().toStdString();
    EXPECT_TRUE(d->logTextView()->toPlainText().contains("P_NEW_SAL = 5550"))
        << d->logTextView()->toPlainText().toStdString();
    ASSERT_TRUE(waitUntil([&] { return d->logTextView()->toPlainText().contains("Debug Finished"); }));
    EXPECT_TRUE(d->logTextView()->toPlainText().startsWith("Procedure Debug Started\n"))
        << d->logTextView()->toPlainText().toStdString();
    EXPECT_TRUE(d->logTextView()->toPlainText().contains("Procedure Debug Finished\n"))
        << d->logTextView()->toPlainText().toStdString();
}

// With several tabs of one object allowed, Debug opens a designer of its own and debugs in it.
TEST_F(DebugFromMainWindow, WithSeveralTabsAllowedDebugOpensOneDesignerAndDebugsInIt)
{
    const QVariantMap saved = GetPreferencesDictionary();
    const auto restore = qScopeGuard([saved] { StorePreferencesDictionary(saved); });
    QVariantMap preferences = saved;
    preferences.insert("AllowMultipleInstances", true);
    StorePreferencesDictionary(preferences);

    OracleDebugger *d = debugRaiseSalaryStoppedAt(14);
    ASSERT_TRUE(d) << "the debugger stopped at the breakpoint";
    EXPECT_EQ(d->currentInfo().lineNumber, 14);
    EXPECT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !d->debugging(); })) << d->logTextView()->toPlainText().toStdString();
}

// A breakpoint set in the routine's margin stops the run; a line typed above it and saved, the next
// run stops at the same statement, one line further down.
TEST_F(DebugFromMainWindow, ARoutineEditedAboveItsBreakpointStopsAtTheSameStatementNextTime)
{
    listKind(6);
    selectListed("RAISE_SALARY");
    DoubleClickCurrentRow(main->majoroutlineview());
    ASSERT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);
    StoredProcedureView_oracle *designer = openTabs<StoredProcedureView_oracle>().first();
    QsciScintillaBase *view = designer->editorView()->scintillaView();
    designer->editorView()->breakPointMarginClicked(
        intptr_t(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 14UL)));
    const QString statement = "P_NEW_SAL := ROUND(V_SAL * (1 + P_PERCENT / 100), 2);";
    OracleDebugger *d = debugRaiseSalaryToTheStop();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->currentInfo().lineNumber, 14);
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !d->debugging(); })) << d->logTextView()->toPlainText().toStdString();

    designer->editorView()->goToLine(9);
    view->setFocus();
    QTest::keyClicks(view, "V_SAL := V_SAL;");
    QTest::keyClick(view, Qt::Key_Return);
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(designer->isModified());

    d = debugRaiseSalaryToTheStop();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->currentInfo().lineNumber, 15);
    EXPECT_EQ(d->editorView()->string().split('\n').value(15).trimmed(), statement);
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !d->debugging(); })) << d->logTextView()->toPlainText().toStdString();
}

// The routine's designer takes no typing while the run it started stops there, and takes it again
// however the run ends: the last step, Stop, or the debugger window closed.
TEST_F(DebugFromMainWindow, TheRoutinesDesignerTakesNoTypingDuringARunAndTakesItAfterItsEnd)
{
    listKind(6);
    selectListed("RAISE_SALARY");
    DoubleClickCurrentRow(main->majoroutlineview());
    ASSERT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);
    StoredProcedureView_oracle *designer = openTabs<StoredProcedureView_oracle>().first();
    QsciScintillaBase *view = designer->editorView()->scintillaView();
    ClickBreakPointMargin(designer, 9);
    ASSERT_EQ(designer->recordedBreakPoints(), QList<int64_t>{9});
    const QString source = designer->editorView()->string();
    const std::function<void(OracleDebugger *)> ends[] = {
        [](OracleDebugger *d) { d->stepAction(0)->trigger(); },
        [](OracleDebugger *d) { d->stepAction(5)->trigger(); },
        [](OracleDebugger *d) { d->close(); },
    };
    for (size_t end = 0; end < std::size(ends); ++end) {
        SCOPED_TRACE(end);
        // Debug Procedure of the list's menu, as the user chooses it.
        listKind(6);
        selectListed("RAISE_SALARY");
        answerInput({"7839", "10"});
        QAction *debug = nullptr;
        for (QAction *item : main->resources()->GetEntityMenuByContext(nullptr, 6, nullptr)->actions())
            if (MenuItemAction(item) == "DebugStoredProc:")
                debug = item;
        ASSERT_TRUE(debug);
        debug->trigger();
        WaitForDesignerJobs();
        QPointer<OracleDebugger> d = OracleDebugger::current();
        ASSERT_TRUE(d && waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }));
        ASSERT_EQ(d->currentInfo().lineNumber, 9);

        designer->editorView()->goToLine(9);
        view->setFocus();
        QTest::keyClicks(view, "V_SAL := 0;");
        EXPECT_EQ(designer->editorView()->string().toStdString(), source.toStdString())
            << "nothing typed lands in the text";
        EXPECT_FALSE(designer->isModified());
        // A designer opened during the stop is read-only too.
        PackageDesign *opened = nullptr;
        if (end == 0) {
            listKind(kTypeIdPackage);
            selectListed("EMP_PKG");
            DoubleClickCurrentRow(main->majoroutlineview());
            ASSERT_EQ(openTabs<PackageDesign>().size(), 1);
            opened = openTabs<PackageDesign>().first();
            const QString text = opened->editorView()->string();
            opened->editorView()->scintillaView()->setFocus();
            QTest::keyClicks(opened->editorView()->scintillaView(), "X");
            EXPECT_EQ(opened->editorView()->string().toStdString(), text.toStdString());
        }

        ends[end](d);
        ASSERT_TRUE(waitUntil([&] { return !d || !d->debugging(); }));
        EXPECT_TRUE(designer->editorView()->isEditable()) << "editable once the run is over";
        if (opened) {
            EXPECT_TRUE(opened->editorView()->isEditable());
        }
    }
    view->setFocus();
    QTest::keyClicks(view, "X");
    EXPECT_NE(designer->editorView()->string(), source) << "typing lands again";
}

// The body's debug setting as the server stores it.
QString bodyDebugSetting(SQLConnectionBase &connection)
{
    auto result = connection.queryString(
        "SELECT PARAM_VALUE FROM SYS.ALL_STORED_SETTINGS WHERE OWNER = 'DEMO' AND OBJECT_NAME = 'EMP_PKG' "
        "AND OBJECT_TYPE = 'PACKAGE BODY' AND PARAM_NAME = 'plsql_debug'");
    return result ? result->fetchRowAsArray().toList().value(0).toString() : QString();
}

// A new user's road: a click in the strip of the routine's designer beside a line, then Debug from
// the object list; the debugger opens over the main window showing the routine, stops there, and
// keeps the routine shown after the end, so that a click in its own strip sets the next run's stop.
TEST_F(DebugFromMainWindow, TheStripClickedInTheDesignerStopsTheRunThereWithTheUnitShown)
{
    main->window()->move(300, 200);
    listKind(6);
    selectListed("RAISE_SALARY");
    DoubleClickCurrentRow(main->majoroutlineview());
    ASSERT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);
    StoredProcedureView_oracle *designer = openTabs<StoredProcedureView_oracle>().first();
    ClickBreakPointMargin(designer, 14);
    ASSERT_EQ(designer->recordedBreakPoints(), QList<int64_t>{14});
    OracleDebugger *d = debugRaiseSalaryToTheStop();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->currentInfo().lineNumber, 14);
    EXPECT_TRUE(main->window()->frameGeometry().contains(d->frameGeometry().center()))
        << "over the main window, not in the screen's corner";
    ASSERT_EQ(d->editorPopupButton()->count(), 1) << "the unit shown first is the one stopped in";
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !d->debugging(); })) << d->logTextView()->toPlainText().toStdString();
    EXPECT_TRUE(d->editorView()->string().contains("PROCEDURE RAISE_SALARY")) << "the unit stays shown";

    // The debugger's strip: the designer's breakpoint taken away, one set two lines up.
    ClickBreakPointMargin(d->editorView(), 14);
    ClickBreakPointMargin(d->editorView(), 12);
    EXPECT_EQ(designer->recordedBreakPoints(), QList<int64_t>{12})
        << "the designer shows what the connection records";
    // No run has tried the new breakpoint yet: its status is empty, not "Failed", until one places it.
    const auto breakPointsTab = [&] {
        QTabBar *tabs = d->breakPointAndStackControl();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(0).center());
        return d->breakPointAndStackTableView();
    };
    QTableWidget *breakPoints = breakPointsTab();
    ASSERT_EQ(breakPoints->rowCount(), 1);
    EXPECT_EQ(breakPoints->item(0, 3)->text(), "13");
    EXPECT_EQ(breakPoints->item(0, 4)->text(), "");
    d = debugRaiseSalaryToTheStop();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->currentInfo().lineNumber, 12);
    breakPoints = breakPointsTab();
    ASSERT_EQ(breakPoints->rowCount(), 1);
    EXPECT_EQ(breakPoints->item(0, 4)->text(), "Succeed");
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !d->debugging(); })) << d->logTextView()->toPlainText().toStdString();
}

// A click in the margin of the package body's designer records a breakpoint in the body; Debug
// Package on the object list offers to compile the body for debugging, compiles it, and the run of
// the unit chosen stops there with the body's source shown at that line.
TEST_F(DebugFromMainWindow, DebugPackageCompilesTheBodyAndStopsAtItsMarginBreakpoint)
{
    const std::shared_ptr<SQLConnectionBase> connection = main->GetSelectedServer()->sqlConnection();
    ASSERT_EQ(bodyDebugSetting(*connection), "FALSE");
    listKind(kTypeIdPackage);
    selectListed("EMP_PKG");
    DoubleClickCurrentRow(main->majoroutlineview());
    ASSERT_EQ(openTabs<PackageDesign>().size(), 1);
    PackageDesign *spec = openTabs<PackageDesign>().first();
    spec->packageBtn()->click();
    ASSERT_EQ(openTabs<PackageBodyDesign>().size(), 1);
    PackageBodyDesign *body = openTabs<PackageBodyDesign>().first();
    QsciScintillaBase *view = body->editorView()->scintillaView();
    body->editorView()->breakPointMarginClicked(
        intptr_t(view->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 26UL)));
    EXPECT_EQ(body->recordedBreakPoints(), QList<int64_t>{26});
    EXPECT_FALSE(body->isModified()) << "a breakpoint is no edit";
    // The package interface has no executable lines: it records nothing of the body's.
    EXPECT_TRUE(spec->recordedBreakPoints().isEmpty());

    bool asked = false;
    WhenModal("compiledebugpackage", [&asked](QWidget *modal) {
        asked = true;
        auto *box = static_cast<QMessageBox *>(modal);
        EXPECT_EQ(box->text(), Localized("compiledebugpackage"));
        box->buttons().first()->click();
    });
    WhenModal("paramInputWindow", [](QWidget *modal) {
        auto *window = static_cast<PackageInputWindow *>(modal);
        EXPECT_EQ(window->windowTitle(), Localized("debug"));
        window->procedurePopUp()->setCurrentText("PAYROLL(NUMBER)");
        emit window->procedurePopUp()->textActivated("PAYROLL(NUMBER)");
        window->textFieldArray().at(0)->setText("10");
        window->findChild<QPushButton *>("paramInputOkButton")->click();
    });
    listKind(kTypeIdPackage);
    selectListed("EMP_PKG");
    PerformResourcesAction(main->resources(), "DebugPackage:", nullptr);
    EXPECT_TRUE(asked);
    EXPECT_EQ(bodyDebugSetting(*connection), "TRUE");
    OracleDebugger *d = OracleDebugger::current();
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitUntil([&] {
        return d->currentInfo().objectType == 2 && d->dataAndWatchTableView()->rowCount() > 0;
    })) << d->logTextView()->toPlainText().toStdString();
    EXPECT_EQ(d->currentInfo().objectName, "EMP_PKG");
    EXPECT_EQ(d->currentInfo().lineNumber, 26);
    EXPECT_EQ(d->editorPopupButton()->currentText(), "\"DEMO\".\"EMP_PKG\"");
    EXPECT_TRUE(d->editorView()->string().contains("PACKAGE BODY EMP_PKG"))
        << d->editorView()->string().toStdString();
    EXPECT_EQ(d->editorView()->string(), body->editorView()->string());
    // The line runs once per employee: a click in the debugger's margin takes the body's breakpoint
    // away, and the run goes to its end.
    QsciScintillaBase *shown = d->editorView()->scintillaView();
    d->editorView()->breakPointMarginClicked(
        intptr_t(shown->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, 26UL)));
    EXPECT_TRUE(body->recordedBreakPoints().isEmpty());
    EXPECT_EQ(view->SendScintilla(QsciScintillaBase::SCI_MARKERGET, 26UL) & 0x1e, 0)
        << "the body's designer shows what the connection records";
    ASSERT_TRUE(waitUntil([&] { return d->logTextView()->toPlainText().contains("Breakpoint 1 removed."); }))
        << d->logTextView()->toPlainText().toStdString();
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return d->logTextView()->toPlainText().contains("DBMS Output:"); }))
        << d->logTextView()->toPlainText().toStdString();
}

// While a run stops at a breakpoint, Debug of a package or a routine refuses at once: no offer to
// compile, no input window, nothing compiled; the run goes on to its end.
TEST_F(DebugFromMainWindow, ASecondDebugWhileARunStopsRefusesBeforeItAsksAnything)
{
    const std::shared_ptr<SQLConnectionBase> connection = main->GetSelectedServer()->sqlConnection();
    OracleDebugger *d = debugRaiseSalaryStoppedAt(14);
    ASSERT_TRUE(d);
    ASSERT_EQ(bodyDebugSetting(*connection), "FALSE");
    // Whatever modal window shows is noted and cancelled, so that nothing waits on it.
    QStringList asked;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&asked] {
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
            asked << modal->objectName();
            modal->reject();
        }
    });
    watch.start(10);
    const auto refusal = [this]() -> QString {
        auto *alert = main->window()->findChild<QMessageBox *>("sourceAlert");
        const QString text = alert ? alert->informativeText() : QString();
        delete alert;
        return text;
    };
    for (const auto &[kind, name, action] : {std::tuple{kTypeIdPackage, "EMP_PKG", "DebugPackage:"},
                                             std::tuple{6, "RAISE_SALARY", "DebugStoredProc:"}}) {
        listKind(kind);
        selectListed(name);
        PerformResourcesAction(main->resources(), action, nullptr);
        EXPECT_EQ(refusal().toStdString(), Localized("debuggerrunning").toStdString()) << action;
    }
    watch.stop();
    EXPECT_EQ(asked.join(',').toStdString(), "");
    EXPECT_EQ(bodyDebugSetting(*connection), "FALSE");
    EXPECT_EQ(d->currentInfo().lineNumber, 14) << "the run still stops where it stopped";
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return !d->debugging(); })) << d->logTextView()->toPlainText().toStdString();
}

// While the debugger is key the menu bar has its Debug menu and its Edit items; the main window in
// front takes them away again.
TEST_F(DebugFromMainWindow, TheDebuggerKeyPutsItsDebugAndEditMenusInTheMenuBar)
{
    OracleDebugger *d = debugRaiseSalaryStoppedAt(9);
    ASSERT_TRUE(d);
    ASSERT_EQ(d->currentInfo().lineNumber, 9);
    const QString debug = Localized("debug"), edit = main->defaultEditMenu()->title();

    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    ASSERT_TRUE(waitUntil([&] { return barTitles(d).contains(debug); }))
        << barTitles(d).join(',').toStdString();
    ASSERT_TRUE(waitUntil([&] { return barTitles(main->mainWindow()).contains(debug); }));
    // Right after View, in the debugger's own bar as in the main window's.
    const QStringList titles = barTitles(d);
    EXPECT_EQ(titles.indexOf(debug), titles.indexOf(Localized("view")) + 1) << titles.join(',').toStdString();
    EXPECT_EQ(main->mainMenuBar()->menuOf(main->mainMenuBar()->itemWithTag(255)), d->debugMenu());
    EXPECT_TRUE(main->mainMenuBar()->itemWithTag(102));
    EXPECT_TRUE(barItem(d, edit, "zoomin")) << "the Edit menu holds the editor's zoom items";
    saveScreenshot(d, "debugger-stopped");
    // Help asks the window in front for its page: the debugger's, for the run's server.
    QString page;
    ASSERT_TRUE(QMetaObject::invokeMethod(QApplication::activeWindow(), "getDocumentURL",
                                          Qt::DirectConnection, Q_RETURN_ARG(QString, page)));
    const std::shared_ptr<SQLConnectionBase> connection = main->GetSelectedServer()->sqlConnection();
    EXPECT_EQ(page, Localized(OnlineDocument::documentKey(3, connection->version, "DEBUGGER", "GENERAL")));

    // The Debug menu's Step Over steps; its items follow the run.
    QAction *stepOver = barItem(d, debug, "stepover");
    ASSERT_TRUE(stepOver);
    EXPECT_TRUE(stepOver->isEnabled());
    stepOver->trigger();
    ASSERT_TRUE(waitUntil([&] { return d->currentInfo().lineNumber == 11; }))
        << d->logTextView()->toPlainText().toStdString();
    // The stop is whole once its values are read; a step asked before is refused.
    ASSERT_TRUE(waitUntil([&] { return !d->stepping(); }));
    // Zoom In reaches the editor.
    const long zoom = d->editorView()->scintillaView()->SendScintilla(QsciScintillaBase::SCI_GETZOOM);
    barItem(d, edit, "zoomin")->trigger();
    EXPECT_GT(d->editorView()->scintillaView()->SendScintilla(QsciScintillaBase::SCI_GETZOOM), zoom);

    main->mainWindow()->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main->mainWindow()));
    EXPECT_TRUE(waitUntil([&] { return !barTitles(main->mainWindow()).contains(debug); }));
    EXPECT_FALSE(barTitles(d).contains(debug));
    // The Edit entry is the current tab's again (tag 102 marks an extra Edit menu).
    EXPECT_FALSE(main->mainMenuBar()->itemWithTag(102));

    ASSERT_TRUE(waitUntil([&] { return !d->stepping(); }));
    d->stepAction(0)->trigger();
    // The target's output and the run's end arrive from two sessions in either order; the end's log
    // line is written where the step items are turned off.
    ASSERT_TRUE(waitUntil([&] {
        const QString log = d->logTextView()->toPlainText();
        return log.contains("DBMS Output:") && log.contains("Procedure Debug Finished");
    })) << d->logTextView()->toPlainText().toStdString();
    EXPECT_FALSE(stepOver->isEnabled());
}

// Quitting the program during a stop ends the run first: the controller terminates it, the target
// detaches, and the program's event loop returns. A watchdog fails the test instead of hanging.
TEST_F(DebugFromMainWindow, QuittingDuringAStopEndsTheRunAndReturns)
{
    expectQuitDuringAStopEndsTheRun([this] {
        main->terminate();
        // The program's loop ends as Quit ends it.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
    });
}

// Closing the main window asks as Quit does, from the program's loop, and takes the same road.
TEST_F(DebugFromMainWindow, ClosingTheMainWindowDuringAStopEndsTheRunAndReturns)
{
    expectQuitDuringAStopEndsTheRun([this] { main->mainWindow()->close(); });
}

// Debug on a query tab of the demo schema: its button stays hidden, a text that is no PL/SQL block
// is refused, and a block runs in the debugger, stopping at the connection's breakpoint in the
// routine it calls and ending with the block's output.
TEST_F(DebugFromMainWindow, AQueryTabsBlockRunsInTheDebugger)
{
    main->GetSelectedServer()->addBreakPoint(
        std::make_shared<KRVBreakPoint>(KRVBreakPoint{"DEMO", "RAISE_SALARY", "TAdmStoredProc_oracle", 14}));
    listKind(kTypeIdTable);
    main->NewQuery(nullptr);
    ASSERT_EQ(openTabs<QueryView>().size(), 1);
    QueryView *tab = openTabs<QueryView>().first();
    EXPECT_FALSE(tab->debugButton()->isVisible());
    EXPECT_FALSE(tab->debugButton()->isEnabled());

    for (const char *text : {"SELECT ENAME FROM EMP", "-- a comment\nBEGIN NULL; END;", ""}) {
        tab->setSQLEditorString(QString::fromUtf8(text));
        EXPECT_FALSE(tab->runAndDebugSQLForTargetEntity(tab->query())) << text;
        QMessageBox *alert = nullptr;
        ASSERT_TRUE(waitUntil([&] { return (alert = shownAlert(main->mainWindow(), "sqlnotaplsqlblock")); }))
            << text;
        EXPECT_EQ(alert->informativeText(), Localized("sqlnotaplsqlblock"));
        alert->close();
        EXPECT_FALSE(OracleDebugger::current() && OracleDebugger::current()->debugging()) << text;
    }

    tab->setSQLEditorString(
        "\n  declare\n  P NUMBER := 10;\n  S NUMBER;\nBEGIN\n  RAISE_SALARY(7839, P, S);\n"
        "  DBMS_OUTPUT.PUT_LINE('NEW ' || S);\n  ROLLBACK;\nEND;");
    tab->action_debug();
    OracleDebugger *d = OracleDebugger::current();
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }))
        << d->logTextView()->toPlainText().toStdString();
    EXPECT_EQ(d->currentInfo().objectName, "RAISE_SALARY");
    EXPECT_EQ(d->currentInfo().lineNumber, 14);
    // The query's connection keeps the breakpoints the run set.
    QTableWidget *breakPoints = d->breakPointAndStackTableView();
    ASSERT_EQ(breakPoints->rowCount(), 1);
    EXPECT_EQ(breakPoints->item(0, 4)->text(), "Succeed");
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return d->logTextView()->toPlainText().contains("DBMS Output:"); }))
        << d->logTextView()->toPlainText().toStdString();
    EXPECT_TRUE(d->logTextView()->toPlainText().contains("\nDBMS Output:\nNEW 5550\n"))
        << d->logTextView()->toPlainText().toStdString();
    EXPECT_TRUE(d->logTextView()->toPlainText().contains("Block Debug Started\n"))
        << d->logTextView()->toPlainText().toStdString();
}

// A value set through the value cell's box, opened by its button or by a double click on the value and
// answered from the keyboard, leaves the debugger key with its Debug menu in the bar, whose Continue
// ends the run.
TEST_F(DebugFromMainWindow, AValueSetInItsBoxKeepsTheDebugMenuInTheBar)
{
    OracleDebugger *d = debugRaiseSalaryStoppedAt(14);
    ASSERT_TRUE(d);
    const QString debug = Localized("debug");
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d));
    ASSERT_TRUE(waitUntil([&] { return barTitles(d).contains(debug); }))
        << barTitles(d).join(',').toStdString();
    QTableWidget *table = d->dataAndWatchTableView();
    int row = -1;
    for (int r = 0; r < table->rowCount(); ++r)
        if (table->item(r, 0) && table->item(r, 0)->text() == "P_PERCENT")
            row = r;
    ASSERT_GE(row, 0);
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    const struct
    {
        const char *way;
        std::function<void()> open;
    } ways[] = {
        {"the cell's button",
         [&] {
             QTest::mouseClick(table->viewport(), Qt::LeftButton, {},
                               TextFieldButtonRect(cell, d->valueCell()->buttonWidth()).center());
         }},
        {"a double click on the value",
         [&] {
             QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(4, 4));
             QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.topLeft() + QPoint(4, 4));
         }},
    };
    for (const auto &w : ways) {
        SCOPED_TRACE(w.way);
        // The box shows the value with the caret after it: one more digit, then Return.
        const QString typed = table->item(row, 1)->text() + "0";
        bool asked = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *box = QApplication::activeModalWidget();
            auto *field = box ? box->findChild<QLineEdit *>("getinfofield") : nullptr;
            if (!field || !field->isVisible() || asked)
                return;
            asked = true;
            QTest::keyClicks(field, "0");
            QTest::keyClick(field, Qt::Key_Return);
        });
        answer.start(10);
        table->selectRow(row);
        w.open();
        ASSERT_TRUE(asked);
        ASSERT_TRUE(waitUntil([&] { return table->item(row, 1)->text() == typed; }))
            << table->item(row, 1)->text().toStdString();
        EXPECT_TRUE(waitUntil([&] { return QApplication::activeWindow() == d; }))
            << "the debugger is key again";
        EXPECT_TRUE(barTitles(d).contains(debug)) << barTitles(d).join(',').toStdString();
    }
    QAction *run = barItem(d, debug, "run");
    ASSERT_TRUE(run);
    ASSERT_TRUE(waitUntil([&] { return !d->stepping(); }));
    run->trigger();
    ASSERT_TRUE(waitUntil([&] { return !d->debugging(); })) << d->logTextView()->toPlainText().toStdString();
}
