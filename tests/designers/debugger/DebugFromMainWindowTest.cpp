// Debug Stored Procedure on the object list, in the main window started as the program starts it on
// the demo connection: the routine's designer opens, asks for the IN values, and the debugger window
// stops at the connection's breakpoint and ends with the routine's output.

#include "DesignersOnDemo.h"
#include "designers/debugger/OracleDebugger.h"
#include "designers/source/StoredProcedureView_oracle.h"
#include "mainwindow/KorvaneMainResources.h"
#include "model/KRVBreakPoint.h"
#include "support/DemoUnits.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTextEdit>
#include <QTimer>

namespace {

class DebugFromMainWindow : public DesignersOnDemo
{
protected:
    QStringList beforeStart() const override { return DemoUnitStatements(); }
    void SetUp() override
    {
        DesignersOnDemo::SetUp();
        InstallSourceDesigners();
        InstallDebugger();
    }
    void TearDown() override
    {
        QPointer<OracleDebugger> d = OracleDebugger::current();
        if (d)
            d->close();
        QElapsedTimer clock;
        clock.start();
        while (d && clock.elapsed() < 60000) {
            QTest::qWait(10);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        DesignersOnDemo::TearDown();
    }
    template <class F> static bool waitUntil(F condition)
    {
        QElapsedTimer clock;
        clock.start();
        while (!condition() && clock.elapsed() < 60000)
            QTest::qWait(10);
        return condition();
    }
};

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
        for (int i = 0; i < values.size(); ++i)
            window->findChild<QLineEdit *>(QStringLiteral("paramField%1").arg(i))->setText(values[i]);
        window->findChild<QPushButton *>("paramInputOkButton")->click();
    });
    timer->start();
}

} // namespace

TEST_F(DebugFromMainWindow, TheObjectListsDebugStopsAtTheBreakpointAndEndsWithTheOutput)
{
    TAdmServer *server = main->GetSelectedServer().get();
    server->addBreakPoint(
        std::make_shared<KRVBreakPoint>(KRVBreakPoint{"DEMO", "RAISE_SALARY", "TAdmStoredProc_oracle", 14}));
    listKind(6);
    selectListed("RAISE_SALARY");
    answerInput({"7839", "10"});
    // The command of the object list's context menu item.
    ASSERT_TRUE(main->resources());
    main->resources()->performAction("DebugStoredProc:", nullptr);
    OracleDebugger *d = OracleDebugger::current();
    ASSERT_TRUE(d);
    ASSERT_TRUE(waitUntil([&] { return d->dataAndWatchTableView()->rowCount() > 0; }))
        << d->logTextView()->toPlainText().toStdString();
    EXPECT_EQ(d->currentInfo().lineNumber, 14);
    EXPECT_EQ(openTabs<StoredProcedureView_oracle>().size(), 1);
    d->stepAction(0)->trigger();
    ASSERT_TRUE(waitUntil([&] { return d->logTextView()->toPlainText().contains("DBMS Output:"); }))
        << d->logTextView()->toPlainText().toStdString();
    EXPECT_TRUE(d->logTextView()->toPlainText().contains("P_NEW_SAL = 5550"))
        << d->logTextView()->toPlainText().toStdString();
}
