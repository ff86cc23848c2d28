// Execute SQL File opened from the main window's File menu on a schema of the demo connection: a file
// whose statements name another schema says so before anything runs, and runs only when the user
// answers that it should; names inside strings and comments are no reason to ask.
// With KORVANE_SCREENSHOT_DIR set, pictures of the window and of the question are saved there.

#include "Common/ObjectTypeId.h"
#include "DemoProgramFixture.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "platform/Localized.h"
#include "query/ExecuteBatch.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

class ExecuteSqlFileSchemas : public DemoProgramWindow
{
protected:
    // The demo user may change other schemas, as the dump's user often may; OTHER is the schema the
    // file is to run in.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoMainWindow::serverArgs();
        for (std::string &arg : args)
            if (arg == "demo:demo")
                arg = "demo:demo:dba";
        args.insert(args.end(), {"--user", "other:other"});
        return args;
    }
    // The window the File menu's Execute SQL File item opens on the selected schema.
    ExecuteBatch *openOnSchema(const QString &schema)
    {
        PasswordPromptAnswer answer(QString("demo"));
        ConnectionTreeModel *tree = main->connectionTreeModel();
        main->connectionTree()->setCurrentIndex(ChildNamed(tree, {}, "KORVANE_DEMO"));
        main->OpenConnection(nullptr);
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000));
        // Schemas other than the login's are grouped below it.
        const QModelIndex connection = ChildNamed(tree, {}, "KORVANE_DEMO");
        QModelIndex row = ChildNamed(tree, connection, schema);
        if (!row.isValid()) {
            const QModelIndex others = ChildNamed(tree, connection, Localized("otherschemas"));
            main->connectionTree()->expand(others);
            QCoreApplication::processEvents();
            row = ChildNamed(tree, others, schema);
        }
        EXPECT_TRUE(row.isValid()) << schema.toStdString() << " is not in the tree";
        main->connectionTree()->setCurrentIndex(row);
        main->didSelectConnectionTree();
        QCoreApplication::processEvents();
        QAction *item = nullptr;
        for (QAction *action : main->resources()->fileMenu()->actions())
            if (action->text().startsWith(Localized("executebatchfile")))
                item = action;
        EXPECT_TRUE(item);
        if (!item)
            return nullptr;
        item->trigger();
        ExecuteBatch *window = nullptr;
        RunEventsUntil(
            [&] {
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (auto *found = qobject_cast<ExecuteBatch *>(widget); found && found->isVisible())
                        window = found;
                return window != nullptr;
            },
            10000);
        return window;
    }
    QString writeFile(const QByteArray &content)
    {
        const QString path = dir.filePath("restore.sql");
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return path;
    }
    // Rows of the table as the server holds them; -1 when it has no such table.
    int rowsOf(const QString &table)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        if (!s->Activate())
            return -2;
        auto *connection = dynamic_cast<SQLConnection *>(s->sqlConnection().get());
        std::unique_ptr<SQLResult> rows = connection->queryString("SELECT COUNT(*) FROM " + table);
        const int count = rows ? rows->fetchRowAsArray().toList().value(0).toInt() : -1;
        if (rows)
            rows->fetchIsOver();
        s->Close();
        return count;
    }
    QTemporaryDir dir;
};

// A dump of DEMO made with its defaults names DEMO in every statement.
const QByteArray kDumpOfDemo = "-- Dumped from \"ELSEWHERE\".\"CUST\"\n"
                               "DROP TABLE \"DEMO\".\"CUST\" CASCADE CONSTRAINTS;\n"
                               "CREATE TABLE \"DEMO\".\"CUST\" (\"ID\" NUMBER);\n"
                               "INSERT INTO \"DEMO\".\"CUST\" (\"ID\") VALUES (1);\n"
                               "COMMIT;\n";

TEST_F(ExecuteSqlFileSchemas, AFileNamingAnotherSchemaAsksFirstAndRunsOnlyWhenTold)
{
    runAsDemo({"CREATE TABLE CUST (ID NUMBER)", "INSERT INTO CUST (ID) VALUES (1)",
               "INSERT INTO CUST (ID) VALUES (2)", "COMMIT"});
    const QString path = writeFile(kDumpOfDemo);
    const struct
    {
        const char *name;
        const char *button;
        int demoRows;  // the rows DEMO.CUST holds after the answer
        int otherRows; // -1: OTHER has no such table
        const char *ran;
    } cases[] = {
        {"cancelled", "cancelRun", 2, -1, "execution canceled by user\nwent through 0 queries\n"},
        {"run as it is", "runAsItIs", 1, -1, "execution finished\nwent through 4 queries\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ExecuteBatch *window = openOnSchema("OTHER");
        ASSERT_TRUE(window);
        window->fileTextField->setText(path);
        QStringList asked;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = window->findChild<QMessageBox *>("otherSchemaQuestion");
            if (!box || !box->isVisible())
                return;
            asked << box->text();
            EXPECT_EQ(window->lblQueries->text(), "0") << "nothing ran before the answer";
            saveScreenshot(box, (std::string("execute-file-other-schema-") + c.button).c_str());
            auto *button = box->findChild<QPushButton *>(c.button);
            ASSERT_TRUE(button);
            button->click();
        });
        answer.start(10);
        window->cmdStart->click();
        ASSERT_TRUE(RunEventsUntil(
            [&] { return !asked.isEmpty() && !window->isWorkerRunning() && !window->isExecuting(); }, 20000));
        answer.stop();
        QCoreApplication::processEvents();
        ASSERT_EQ(asked.size(), 1);
        EXPECT_EQ(asked.first(), Localized("executebatchotherschemamessage").arg("DEMO", "OTHER"));
        const QString log = window->logTextView->toPlainText();
        EXPECT_TRUE(log.contains(c.ran)) << log.toStdString();
        saveScreenshot(window, (std::string("execute-file-after-") + c.button).c_str());
        EXPECT_EQ(rowsOf("DEMO.CUST"), c.demoRows);
        EXPECT_EQ(rowsOf("OTHER.CUST"), c.otherRows);
        window->close();
        RunEventsUntil(
            [] {
                for (QWidget *widget : QApplication::topLevelWidgets())
                    if (qobject_cast<ExecuteBatch *>(widget))
                        return false;
                return true;
            },
            10000);
    }
}

// Statements without a schema, or naming the chosen one, run without a question, however many
// other schemas their strings and comments name.
TEST_F(ExecuteSqlFileSchemas, NamesInStringsAndCommentsOrOfTheChosenSchemaRunUnasked)
{
    const QString path =
        writeFile("/* DROP TABLE \"DEMO\".\"CUST\"; */\n"
                  "CREATE TABLE T_NOTE (TEXT VARCHAR2(60));\n"
                  "-- INSERT INTO DEMO.T_NOTE VALUES ('x');\n"
                  "INSERT INTO \"OTHER\".\"T_NOTE\" (TEXT) VALUES ('DELETE FROM DEMO.CUST');\n"
                  "SELECT COUNT(*) FROM DEMO.EMP;\n"
                  "COMMIT;\n");
    ExecuteBatch *window = openOnSchema("OTHER");
    ASSERT_TRUE(window);
    window->fileTextField->setText(path);
    window->cmdStart->click();
    ASSERT_TRUE(RunEventsUntil([&] { return !window->isWorkerRunning() && !window->isExecuting(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->findChild<QMessageBox *>("otherSchemaQuestion"));
    const QString log = window->logTextView->toPlainText();
    EXPECT_TRUE(log.contains("execution finished\nwent through 4 queries\n0 error(s)")) << log.toStdString();
    EXPECT_EQ(rowsOf("OTHER.T_NOTE"), 1);
    EXPECT_EQ(rowsOf("DEMO.T_NOTE"), -1);
    window->close();
}

// The file button's chooser opens wide enough, and a folder's sizes, kinds and dates show whole in
// its detail columns.
TEST_F(ExecuteSqlFileSchemas, TheFileChooserShowsEachDetailWhole)
{
    writeFile(QByteArray(348, 'x'));
    ExecuteBatch *window = openOnSchema("OTHER");
    ASSERT_TRUE(window);
    QStringList cut;
    QSize shownSize;
    bool looked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!chooser || looked)
            return;
        auto *details = chooser->findChild<QTreeView *>("treeView");
        auto *name = chooser->findChild<QLineEdit *>("fileNameEdit");
        if (!details || !name)
            return;
        if (chooser->directory().absolutePath() != QDir(dir.path()).absolutePath()) {
            // Typed into the name field, a folder's path opens that folder.
            name->setText(dir.path());
            QTest::keyClick(name, Qt::Key_Return);
            return;
        }
        const QAbstractItemModel *model = details->model();
        const QModelIndex folder = details->rootIndex();
        if (model->rowCount(folder) == 0 || model->index(0, 1, folder).data().toString().isEmpty())
            return; // the folder's entries are still being read
        QCoreApplication::processEvents();
        looked = true;
        shownSize = chooser->size();
        const QFontMetrics metrics(details->font());
        for (int column = 1; column < model->columnCount(folder); ++column) {
            const QString text = model->index(0, column, folder).data().toString();
            if (metrics.horizontalAdvance(text) > details->columnWidth(column))
                cut << QStringLiteral("%1 in %2").arg(text).arg(details->columnWidth(column));
        }
        chooser->reject();
    });
    poll.start(20);
    QTest::mouseClick(window->fileChooser, Qt::LeftButton);
    poll.stop();
    ASSERT_TRUE(looked);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
    EXPECT_GE(shownSize.width(), 800);
    window->close();
}

// A package whose body does not compile is named in the log as created with compilation errors, and
// the schema's package list marks it as not valid beside a package that compiled.
TEST_F(ExecuteSqlFileSchemas, APackageThatDoesNotCompileIsNamedInTheLogAndMarkedInTheList)
{
    const QString path =
        writeFile("create or replace package good_api as procedure ok; end;\n/\n"
                  "create or replace package body good_api as procedure ok is begin null; end; "
                  "end;\n/\n"
                  "create or replace package bad_api as procedure add_one; end;\n/\n"
                  "create or replace package body bad_api as procedure add_one is begin nope; "
                  "end; end;\n/\n");
    ExecuteBatch *window = openOnSchema("DEMO");
    ASSERT_TRUE(window);
    window->fileTextField->setText(path);
    window->cmdStart->click();
    ASSERT_TRUE(RunEventsUntil([&] { return !window->isWorkerRunning() && !window->isExecuting(); }, 20000));
    QCoreApplication::processEvents();
    const QString log = window->logTextView->toPlainText();
    EXPECT_TRUE(log.contains("Warning at query 4: Package body BAD_API created with compilation errors."))
        << log.toStdString();
    EXPECT_EQ(window->lblProcessed->text(), "3") << log.toStdString();
    saveScreenshot(window, "execute-file-invalid-package");
    window->close();

    main->setSelectedType(kTypeIdPackage);
    main->didSelectConnectionTree();
    QCoreApplication::processEvents();
    ObjectListModel *list = main->objectListModel();
    const auto iconOf = [&](const QString &name) {
        for (int r = 0; r < list->rowCount(); ++r)
            if (list->index(r, 0).data().toString() == name)
                return list->index(r, 0).data(Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
        return QImage();
    };
    ASSERT_TRUE(
        RunEventsUntil([&] { return !iconOf("BAD_API").isNull() && !iconOf("GOOD_API").isNull(); }, 20000));
    const QImage invalid = main->resources()->entityIconByContext(nullptr, 52).pixmap(16).toImage();
    const QImage valid = main->resources()->entityIconByContext(nullptr, kTypeIdPackage).pixmap(16).toImage();
    ASSERT_NE(invalid, valid);
    EXPECT_EQ(iconOf("BAD_API"), invalid);
    EXPECT_EQ(iconOf("GOOD_API"), valid);
    saveScreenshot(main->window(), "package-list-invalid-mark");
}

} // namespace
