// The server console opened from the main window's File menu, in the whole program on the demo
// connection as the demo set-up saves it (no saved password): it logs on by itself, off the main
// thread, and after the server was lost and is back, the next statement runs.

#include "DemoProgramFixture.h"
#include "access/DBSocketAddress.h"
#include "access/SQLConnection.h"
#include "app/ApplicationFolders.h"
#include "app/TextFunctions.h"
#include "mainwindow/KorvaneMainResources.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "query/ServerConsole.h"
#include "support/GuiThreadWatched.h"
#include "support/RunEventsUntil.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ConsoleInProgram : public DemoProgramWindow
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoProgramWindow::serverArgs();
        args.emplace_back("--fault-control");
        return args;
    }
    void TearDown() override
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (qobject_cast<ServerConsole *>(widget))
                widget->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        DemoProgramWindow::TearDown();
    }
    TAdmServerPtr demo() const
    {
        for (const TAdmServerPtr &s : TAdmServer::servers())
            if (s->name() == "KORVANE_DEMO")
                return s;
        return nullptr;
    }
    static ServerConsole *shownConsole()
    {
        for (QWidget *widget : QApplication::topLevelWidgets())
            if (auto *console = qobject_cast<ServerConsole *>(widget); console && console->isVisible())
                return console;
        return nullptr;
    }
    // File > Console... on the KORVANE_DEMO row, the password box answered as told; the console once
    // its log-on ended, or null when none opened. The command comes as an event, as a click's does.
    ServerConsole *consoleFromTheFileMenu(std::optional<QString> password, int *asked = nullptr)
    {
        main->connectionTree()->setCurrentIndex(ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO"));
        QAction *item = nullptr;
        for (QAction *action : main->resources()->fileMenu()->actions())
            if (action->text() == Localized("consolemenu"))
                item = action;
        EXPECT_TRUE(item);
        if (!item)
            return nullptr;
        PasswordPromptAnswer answer(std::move(password));
        QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
        RunEventsUntil([&] { return shownConsole() || answer.asked > 0; }, 10000);
        RunEventsUntil([&] { return shownConsole() != nullptr; }, 500);
        if (asked)
            *asked = answer.asked;
        ServerConsole *console = shownConsole();
        if (console) {
            EXPECT_TRUE(RunEventsUntil([&] { return !console->isRunning(); }, 20000)) << "the log-on to end";
        }
        return console;
    }
    static QString run(ServerConsole *console, const QString &statement)
    {
        const qsizetype before = console->screen->toPlainText().size();
        QTest::keyClicks(console->screen, statement);
        QTest::keyClick(console->screen, Qt::Key_Return);
        EXPECT_TRUE(RunEventsUntil([&] { return !console->isRunning(); }, 20000)) << "the statement to end";
        return console->screen->toPlainText().mid(before);
    }
};

// The connection closed in the tree: the console asks the password, keeps it to itself and logs on;
// a wrong one is told by the server's message before the first prompt; Cancel opens nothing. Opened
// in the tree first, the console asks nothing.
TEST_F(ConsoleInProgram, TheDemoConnectionAsSavedLogsOnOrSaysWhyNot)
{
    GuiThreadWatched watched;
    const struct
    {
        const char *name;
        bool openedInTheTree;
        std::optional<QString> password;
        int asked;
        bool opens;
        const char *screenStart; // the screen after the log-on
    } cases[] = {
        {"the right password", false, QString("demo"), 1, true, "sql> "},
        {"a wrong password", false, QString("nope"), 1, true,
         "ORA-01017: invalid username/password; logon denied\nsql> "},
        {"cancelled", false, std::nullopt, 1, false, ""},
        {"opened in the tree first", true, QString("unused"), 0, true, "sql> "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.openedInTheTree)
            SelectDemoSchema(main.get());
        int asked = -1;
        ServerConsole *console = consoleFromTheFileMenu(c.password, &asked);
        EXPECT_EQ(asked, c.asked);
        ASSERT_EQ(console != nullptr, c.opens);
        if (!console)
            continue;
        EXPECT_EQ(console->screen->toPlainText(), c.screenStart);
        EXPECT_TRUE(console->windowTitle().contains("KORVANE_DEMO")) << console->windowTitle().toStdString();
        const QString printed = run(console, "select 1 from dual;");
        if (c.password == QString("nope")) {
            EXPECT_TRUE(printed.startsWith("select 1 from dual;\nORA-01017")) << printed.toStdString();
        } else {
            EXPECT_TRUE(printed.contains("| 1    |\n+------+\n1 rows in set (")) << printed.toStdString();
        }
        EXPECT_FALSE(printed.contains("ORA-01012")) << printed.toStdString();
        // The typed password stays with the console's own connection.
        const TAdmServerPtr saved = demo();
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->Active(), c.openedInTheTree);
        if (!c.openedInTheTree) {
            EXPECT_EQ(saved->sqlConnection()->address()->password(), "");
        }
        QPointer<ServerConsole> closing = console;
        console->close();
        EXPECT_TRUE(RunEventsUntil([&] { return !closing; }, 5000));
    }
}

// A console whose server went away: the statement that meets the loss says so, and once the server is
// back the next statement runs on a new session. Killed and started again on its port, or the session
// dropped unanswered by the server.
TEST_F(ConsoleInProgram, TheNextStatementAfterTheServerIsBackRuns)
{
    const QString count = "select count(*) from emp;";
    const QString counted = "| COUNT(*) |\n+----------+\n| 6        |\n";
    const struct
    {
        const char *name;
        std::function<void()> cut;
        std::function<void()> back;
        const char *told; // the loss as the statement that meets it prints it
    } ways[] = {
        {"killed and started again", [&] { server->kill(); },
         [&] {
             const int port = server->port();
             ASSERT_TRUE(server->start(port));
             ASSERT_EQ(server->port(), port);
             ASSERT_EQ(server->setFaults({}), 0);
         },
         "ORA-"},
        {"the session dropped", [&] { ASSERT_EQ(server->setFaults(standin::FaultSwitches(1, 3113)), 0); },
         [&] { EXPECT_EQ(server->setFaults({}), 1) << "the statement met the drop"; }, "ORA-03113"},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.name);
        ServerConsole *console = consoleFromTheFileMenu(QString("demo"));
        ASSERT_TRUE(console);
        EXPECT_TRUE(run(console, count).contains(counted));
        way.cut();
        const QString lost = run(console, count);
        EXPECT_TRUE(lost.startsWith(count + "\n" + way.told)) << lost.toStdString();
        EXPECT_FALSE(lost.contains(counted));
        way.back();
        for (int again = 0; again < 2; ++again) {
            const QString printed = run(console, count);
            EXPECT_TRUE(printed.contains(counted)) << again << ": " << printed.toStdString();
        }
        QPointer<ServerConsole> closing = console;
        console->close();
        EXPECT_TRUE(RunEventsUntil([&] { return !closing; }, 5000));
    }
}

// The terminal the client starts in cannot start: the sheet says so and offers to choose another,
// which the next start of the client from the Tools menu uses.
TEST_F(ConsoleInProgram, ATerminalThatCannotStartIsReplacedFromItsSheet)
{
    QTemporaryDir dir;
    // A stand-in terminal that writes down the command line it was given.
    const QString terminal = dir.filePath("terminal");
    {
        QFile script(terminal);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.tmp\"\n"
                     "mv \"$0.tmp\" \"$0.record\"\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    const QString client = dir.filePath("sqlplus");
    ASSERT_TRUE(QFile::copy(terminal, client));
    QFile(client).setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QVariantMap preferences = GetPreferencesDictionary();
    preferences.insert("SQLPlusPath", client);
    preferences.insert("TerminalPath", dir.filePath("no-such-terminal"));
    SetUserDefaultValue("preferences", preferences);

    main->connectionTree()->setCurrentIndex(ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO"));
    auto *window = qobject_cast<QMainWindow *>(main->window());
    ASSERT_TRUE(window);
    QAction *item = nullptr;
    for (QAction *entry : window->menuBar()->actions())
        for (QAction *action : entry->menu() ? entry->menu()->actions() : QList<QAction *>())
            if (action->text() == "SQL*Plus")
                item = action;
    ASSERT_TRUE(item) << "the Tools menu starts the client";

    QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
    QMessageBox *sheet = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] { return (sheet = window->findChild<QMessageBox *>("sqlplusFailed")) && sheet->isVisible(); },
        5000));
    EXPECT_EQ(sheet->text(), FillFormat(Localized("sqlplusnotstarted"), {dir.filePath("no-such-terminal")}));
    EXPECT_EQ(sheet->informativeText(), Localized("terminalchooseinfo"));
    QAbstractButton *choose = nullptr;
    for (QAbstractButton *button : sheet->buttons())
        if (button->text() == Localized("terminalchoose"))
            choose = button;
    ASSERT_TRUE(choose);
    QTest::mouseClick(choose, Qt::LeftButton);
    QFileDialog *panel = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] { return (panel = window->findChild<QFileDialog *>("terminalPanel")) && panel->isVisible(); },
        5000));
    // The terminal picked in the panel, then its Open button clicked.
    panel->selectFile(terminal);
    auto *buttons = panel->findChild<QDialogButtonBox *>();
    QPushButton *open = buttons ? buttons->button(QDialogButtonBox::Open) : nullptr;
    ASSERT_TRUE(open);
    QTest::mouseClick(open, Qt::LeftButton);
    ASSERT_TRUE(RunEventsUntil(
        [&] { return GetPreferencesDictionary().value("TerminalPath").toString() == terminal; }, 5000))
        << "the chosen terminal is kept";
    EXPECT_FALSE(panel->isVisible());

    QMetaObject::invokeMethod(item, &QAction::trigger, Qt::QueuedConnection);
    ASSERT_TRUE(RunEventsUntil([&] { return QFile::exists(terminal + ".record"); }, 10000))
        << "the chosen terminal started";
    QFile record(terminal + ".record");
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QStringList arguments = QString::fromUtf8(record.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(arguments.size(), 3) << arguments.join(' ').toStdString();
    EXPECT_EQ(arguments.value(0), "-e");
    EXPECT_EQ(arguments.value(1), client);
    EXPECT_TRUE(arguments.value(2).startsWith("demo@")) << arguments.value(2).toStdString();
}

} // namespace
