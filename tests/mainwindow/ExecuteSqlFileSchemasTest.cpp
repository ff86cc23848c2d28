// Execute SQL File opened from the main window's File menu on a schema of the demo connection: a file
// whose statements name another schema says so before anything runs, and runs only when the user
// answers that it should; names inside strings and comments are no reason to ask.
// With KORVANE_SCREENSHOT_DIR set, pictures of the window and of the question are saved there.

#include "Common/ObjectTypeId.h"
#include "DemoProgramFixture.h"
#include "DumpThroughMenu.h"
#include "access/SQLConnection.h"
#include "access/SQLResult.h"
#include "mainwindow/KorvaneMainResources.h"
#include "platform/Localized.h"
#include "query/ExecuteBatch.h"
#include "support/RunEventsUntil.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace {

// The tests here click through the File menu's Execute SQL File window and then check the outcome
// from outside it. A test writes its script with writeFile, gets the window for a schema from
// openOnSchema, starts the run and waits until the window reports neither a running worker nor an
// execution. What the run did is read from the window's log and, over a session apart from the
// window's, by rowsOf. The demo login serves both sides, so its rights in the other schemas carry
// the whole class.
class ExecuteSqlFileSchemas : public DemoProgramWindow
{
protected:
    // The demo user may change other schemas, as the dump's user often may; OTHER is the schema the
    // file is to run in.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DemoMainWindow::serverArgs();
        // The base's login is changed in place, not added a second time. The match is on the whole
        // argument, so a base that spells the login differently would leave it without the dba
        // part.
        for (std::string &arg : args)
            if (arg == "demo:demo")
                arg = "demo:demo:dba";
        args.insert(args.end(), {"--user", "other:other"});
        return args;
    }
    // The window the File menu's Execute SQL File item opens on the selected schema.
    ExecuteBatch *openOnSchema(const QString &schema)
    {
        // The prompt's answer is a local object that lives until the method returns, so it is
        // still there while the wait below lets the connection open.
        PasswordPromptAnswer answer(QString("demo"));
        QAbstractItemModel *tree = main->connectionTreeModel();
        main->connectionTree()->setCurrentIndex(ChildNamed(tree, {}, "KORVANE_DEMO"));
        main->OpenConnection(nullptr);
        // Opening finishes while events run, so the schema rows are looked up only after the
        // selected server says it is active.
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000));
        // Schemas other than the login's are grouped below it.
        const QModelIndex connection = ChildNamed(tree, {}, "KORVANE_DEMO");
        QModelIndex row = ChildNamed(tree, connection, schema);
        // DEMO, the login's own schema, is looked for directly below the connection. OTHER is not
        // found there, so its group is expanded, and events run before the group is searched, to
        // let its rows arrive.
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
        // The text is compared by its start, so whatever follows the localized words in the menu
        // does not matter. The loop has no break: with several matches the last one is taken.
        for (QAction *action : main->resources()->fileMenu()->actions())
            if (action->text().startsWith(Localized("executebatchfile")))
                item = action;
        EXPECT_TRUE(item);
        if (!item)
            return nullptr;
        item->trigger();
        ExecuteBatch *window = nullptr;
        // The result of this wait is not checked here. After 10 seconds without a visible window
        // the method returns null, which callers have to test before they use it.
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
    // Each call in a test writes the same file name, and WriteOnly empties what was there, so one
    // script replaces another. The QFile is destroyed on return, which closes it and puts the
    // content on disk before the caller hands the path to the window.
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
        // The count comes over its own demo session, so the table has to be named with its schema.
        // The two negative answers keep failures apart: -2 means no session could be opened, -1
        // that the query gave no result, which the tests read as a missing table.
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        if (!s->Activate())
            return -2;
        auto *connection = dynamic_cast<SQLConnection *>(s->sqlConnection().get());
        std::unique_ptr<SQLResult> rows = connection->queryString("SELECT COUNT(*) FROM " + table);
        // An empty row list would give 0 here, as value(0) then yields an invalid QVariant and
        // toInt() turns that into 0.
        const int count = rows ? rows->fetchRowAsArray().toList().value(0).toInt() : -1;
        if (rows)
            rows->fetchIsOver();
        s->Close();
        return count;
    }
    // Made anew for each test and removed with its files when the fixture is destroyed.
    QTemporaryDir dir;
};

// A dump of DEMO made with its defaults names DEMO in every statement.
const QByteArray kDumpOfDemo = "-- Dumped from \"ELSEWHERE\".\"CUST\"\n"
                               "DROP TABLE \"DEMO\".\"CUST\" CASCADE CONSTRAINTS;\n"
                               "CREATE TABLE \"DEMO\".\"CUST\" (\"ID\" NUMBER);\n"
                               "INSERT INTO \"DEMO\".\"CUST\" (\"ID\") VALUES (1);\n"
                               "COMMIT;\n";

// Both cases share one server, so their order counts. Cancelling comes first and must leave the
// two rows of CUST; running then drops the table, creates it again and inserts one row, leaving 1.
// The other way round, the cancelled case would find 1 row instead of 2.
TEST_F(ExecuteSqlFileSchemas, AFileNamingAnotherSchemaAsksFirstAndRunsOnlyWhenTold)
{
    // Two rows against the single one in the dump: the row count alone tells whether the dump
    // replaced the table.
    runAsDemo({"CREATE TABLE CUST (ID NUMBER)", "INSERT INTO CUST (ID) VALUES (1)",
               "INSERT INTO CUST (ID) VALUES (2)", "COMMIT"});
    const QString path = writeFile(kDumpOfDemo);
    const struct
    {
        // The button is given by its object name, so the case does not depend on the language of
        // its text. The four queries of the second case are DROP, CREATE, INSERT and COMMIT; the
        // comment line at the top of the dump is not counted.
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
        // Polling finds the question whether the click on Start returns at once or is held until
        // the box is answered. A tick without a visible box does nothing. Each tick that finds one
        // adds its text, so the later check for exactly one entry also shows that the button
        // closed the box and that no second question followed.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto *box = window->findChild<QMessageBox *>("otherSchemaQuestion");
            if (!box || !box->isVisible())
                return;
            asked << box->text();
            // This has to be read while the box is still open; after the click the counter may
            // already move.
            EXPECT_EQ(window->lblQueries->text(), "0") << "nothing ran before the answer";
            saveScreenshot(box, (std::string("execute-file-other-schema-") + c.button).c_str());
            auto *button = box->findChild<QPushButton *>(c.button);
            ASSERT_TRUE(button);
            button->click();
        });
        answer.start(10);
        window->cmdStart->click();
        // The question is part of the condition because a window that has not begun to work looks
        // just like one that has finished: without it the wait could end before anything was
        // asked.
        ASSERT_TRUE(RunEventsUntil(
            [&] { return !asked.isEmpty() && !window->isWorkerRunning() && !window->isExecuting(); }, 20000));
        answer.stop();
        QCoreApplication::processEvents();
        ASSERT_EQ(asked.size(), 1);
        // DEMO is the schema the statements name and OTHER the one the window was opened on.
        // ELSEWHERE stands only in the dump's comment, so it must not turn up in the question.
        EXPECT_EQ(asked.first(), Localized("executebatchotherschemamessage").arg("DEMO", "OTHER"));
        const QString log = window->logTextView->toPlainText();
        EXPECT_TRUE(log.contains(c.ran)) << log.toStdString();
        saveScreenshot(window, (std::string("execute-file-after-") + c.button).c_str());
        EXPECT_EQ(rowsOf("DEMO.CUST"), c.demoRows);
        // The statements carry DEMO by name, so even the confirmed run creates nothing in OTHER,
        // and -1 is expected in both cases.
        EXPECT_EQ(rowsOf("OTHER.CUST"), c.otherRows);
        window->close();
        // topLevelWidgets() lists hidden windows too, so this waits until the closed window is
        // really destroyed and the next case starts without it.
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
    // Four statements count: CREATE, INSERT, SELECT and COMMIT. The SELECT does name DEMO outside
    // strings and comments, yet it only reads there, and no question is expected for it. The
    // CREATE has no schema, so where its table lands shows which schema the run works in.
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
    // Nothing here would answer a question. If one came up and held the run, this wait would end
    // after 20 seconds and fail the test.
    ASSERT_TRUE(RunEventsUntil([&] { return !window->isWorkerRunning() && !window->isExecuting(); }, 20000));
    QCoreApplication::processEvents();
    EXPECT_FALSE(window->findChild<QMessageBox *>("otherSchemaQuestion"));
    const QString log = window->logTextView->toPlainText();
    EXPECT_TRUE(log.contains("execution finished\nwent through 4 queries\n0 error(s)")) << log.toStdString();
    // The login is demo, but the unqualified CREATE has to take effect in the chosen schema: the
    // table is in OTHER with its one row, and DEMO has none of that name.
    EXPECT_EQ(rowsOf("OTHER.T_NOTE"), 1);
    EXPECT_EQ(rowsOf("DEMO.T_NOTE"), -1);
    window->close();
}

// The file button's chooser opens wide enough, and a folder's sizes, kinds and dates show whole in
// its detail columns.
TEST_F(ExecuteSqlFileSchemas, TheFileChooserShowsEachDetailWhole)
{
    // One file with a size of its own is enough: it becomes row 0 of the folder, the row the check
    // below reads.
    writeFile(QByteArray(348, 'x'));
    ExecuteBatch *window = openOnSchema("OTHER");
    ASSERT_TRUE(window);
    QStringList cut;
    QSize shownSize;
    bool looked = false;
    QTimer poll;
    // Looks at the chooser in steps, one tick at a time: wait for it, send it to the folder, wait
    // for the entries, measure, close it. Each early return leaves the rest to a later tick, so
    // that the chooser's own events run in between.
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!chooser || looked)
            return;
        // These are the object names inside Qt's own file dialog; a chooser drawn by the platform
        // would have no such children.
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
        // Qt reads a folder in the background, so the row may be there before its details. An
        // empty size in column 1 would pass the width check without showing anything.
        if (model->rowCount(folder) == 0 || model->index(0, 1, folder).data().toString().isEmpty())
            return; // the folder's entries are still being read
        QCoreApplication::processEvents();
        looked = true;
        shownSize = chooser->size();
        const QFontMetrics metrics(details->font());
        // Starts at 1 because column 0 holds the file name, whose length is not the chooser's to
        // decide.
        for (int column = 1; column < model->columnCount(folder); ++column) {
            const QString text = model->index(0, column, folder).data().toString();
            if (metrics.horizontalAdvance(text) > details->columnWidth(column))
                cut << QStringLiteral("%1 in %2").arg(text).arg(details->columnWidth(column));
        }
        // Closing the chooser is what lets the click that opened it return to the test.
        chooser->reject();
    });
    // The timer has to run before the click: the lines after the click count on the chooser being
    // finished by then, and only the timer closes it.
    poll.start(20);
    QTest::mouseClick(window->fileChooser, Qt::LeftButton);
    poll.stop();
    // Checked first, since an empty list of cut texts would also come from a chooser that was not
    // measured.
    ASSERT_TRUE(looked);
    EXPECT_TRUE(cut.isEmpty()) << cut.join(" | ").toStdString();
    EXPECT_GE(shownSize.width(), 800);
    window->close();
}

// A package whose body does not compile is named in the log as created with compilation errors, and
// the schema's package list marks it as not valid beside a package that compiled.
TEST_F(ExecuteSqlFileSchemas, APackageThatDoesNotCompileIsNamedInTheLogAndMarkedInTheList)
{
    // The units are full of semicolons, so each one ends at a line with a lone slash. That makes
    // four queries, with the body of bad_api as the fourth; its statement "nope" refers to nothing
    // declared.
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
    // Three of the four: the body created with errors is not counted as processed.
    EXPECT_EQ(window->lblProcessed->text(), "3") << log.toStdString();
    saveScreenshot(window, "execute-file-invalid-package");
    window->close();

    // openOnSchema left DEMO selected in the tree, so choosing the type and repeating the
    // selection step brings up that schema's packages.
    main->setSelectedType(kTypeIdPackage);
    main->didSelectConnectionTree();
    QCoreApplication::processEvents();
    QAbstractItemModel *list = main->objectListModel();
    // The icon is turned into an image because images compare by their pixels, which QIcon does
    // not offer. A null image stands for a row not yet listed or without an icon, and the wait
    // below relies on that.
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
    // If both icons drew the same picture, the two comparisons after this would hold whichever
    // mark the list showed.
    ASSERT_NE(invalid, valid);
    EXPECT_EQ(iconOf("BAD_API"), invalid);
    EXPECT_EQ(iconOf("GOOD_API"), valid);
    saveScreenshot(main->window(), "package-list-invalid-mark");
}

// A script written for the command-line client (a remark header, settings, lower-case unquoted names,
// inline and ALTER-added foreign keys, triggers, a sequence, a view), run with Execute SQL File into a
// schema, dumped with the schema's Dump SQL File and run into another schema, gives the same objects,
// keys, checks and rows each time.
class ExecuteSqlFileRoundTrip : public ExecuteSqlFileSchemas
{
protected:
    // Builds on the parent's arguments, so the dba login and OTHER stay and COPY is added as an
    // empty schema to run the dump into.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = ExecuteSqlFileSchemas::serverArgs();
        args.insert(args.end(), {"--user", "copy:copy"});
        return args;
    }
    // Execute SQL File of the file on the schema, as the user runs it; the log.
    QString runFile(const QString &schema, const QString &path)
    {
        // The log is copied out before the window is closed, as it lives in the window's text
        // view. An empty string means that no window opened. No question is answered here, so the
        // file must not write to a schema other than the chosen one.
        ExecuteBatch *window = openOnSchema(schema);
        EXPECT_TRUE(window);
        if (!window)
            return QString();
        window->fileTextField->setText(path);
        window->cmdStart->click();
        EXPECT_TRUE(
            RunEventsUntil([&] { return !window->isWorkerRunning() && !window->isExecuting(); }, 30000));
        QCoreApplication::processEvents();
        const QString log = window->logTextView->toPlainText();
        saveScreenshot(window, ("execute-file-round-trip-" + schema.toLower()).toStdString().c_str());
        window->close();
        QCoreApplication::processEvents();
        return log;
    }
    // The schema's objects, constraints and rows, counted by the server; `more` adds rows of its own
    // (a query of two columns whose %1 is the schema).
    QStringList counted(const QString &schema, const QString &more = QString())
    {
        // Each line has the form "label|count", and some labels carry a value as well: "ROWS
        // ORDERS 100|2" means two orders with 100 as the highest number. ORDER BY 1 gives two
        // schemas the same order of lines, so their lists can be compared as they are. When the
        // session or the query fails, the list holds a text saying so in place of the counts.
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        if (!s->Activate())
            return {"no session"};
        const QString query =
            QString(
                "SELECT 'OBJECT ' || OBJECT_TYPE, COUNT(*) FROM ALL_OBJECTS WHERE OWNER = '%1' GROUP BY "
                "OBJECT_TYPE UNION ALL SELECT 'CONSTRAINT ' || CONSTRAINT_TYPE, COUNT(*) FROM "
                "ALL_CONSTRAINTS WHERE OWNER = '%1' GROUP BY CONSTRAINT_TYPE UNION ALL SELECT "
                "'ROWS CUSTOMERS', COUNT(*) FROM %1.CUSTOMERS UNION ALL SELECT 'ROWS PRODUCTS', COUNT(*) "
                "FROM %1.PRODUCTS UNION ALL SELECT 'ROWS ORDERS ' || TO_CHAR(MAX(ORDER_ID)), COUNT(*) "
                "FROM %1.ORDERS UNION ALL SELECT 'ROWS ORDER_LINES', COUNT(*) FROM %1.ORDER_LINES UNION "
                "ALL SELECT 'VIEW TOTAL ' || TO_CHAR(SUM(TOTAL)), COUNT(*) FROM %1.ORDER_TOTALS%2 ORDER BY 1")
                .arg(schema, more.isEmpty() ? QString() : QStringLiteral(" UNION ALL ") + more.arg(schema));
        QStringList out;
        auto *connection = dynamic_cast<SQLConnection *>(s->sqlConnection().get());
        std::unique_ptr<SQLResult> rows = connection->queryString(query);
        if (!rows)
            out << connection->getLastErrorMessage();
        for (QVariant r = rows ? rows->fetchRowAsArray() : QVariant(); r.isValid();
             r = rows->fetchRowAsArray())
            out << r.toList().value(0).toString() + "|" + r.toList().value(1).toString();
        s->Close();
        return out;
    }
    // Opens the schema by a double click on its row in the tree, which selects it.
    void openInTree(const QString &schema)
    {
        // Looks only in the group of other schemas, so it does not find the login's own DEMO. An
        // ASSERT here leaves just this method; the calling test goes on after it.
        QAbstractItemModel *tree = main->connectionTreeModel();
        const QModelIndex connection = ChildNamed(tree, {}, "KORVANE_DEMO");
        const QModelIndex others = ChildNamed(tree, connection, Localized("otherschemas"));
        main->connectionTree()->expand(others);
        QCoreApplication::processEvents();
        const QModelIndex row = ChildNamed(tree, others, schema);
        ASSERT_TRUE(row.isValid());
        DoubleClickRow(main->connectionTree(), row);
        QCoreApplication::processEvents();
        const TAdmObjectSpacePtr space = main->GetSelectedServer()->FindDatabase(schema);
        ASSERT_TRUE(space && space->Active());
        ASSERT_EQ(main->GetSelectedDatabase(), space);
    }
};

// The header's "it's" has an unpaired quote: read as the start of a string, it would swallow the
// statements after it. Of the two orders, the first has no number and gets 100 from the trigger's
// sequence, while the second brings its own 7 and draws nothing. That is why the order lines can
// refer to 100 and 7.
const QByteArray kShopScript =
    "rem ------------------------------------------------------------\n"
    "rem  shop.sql: a small shop; it's free\n"
    "rem ------------------------------------------------------------\n"
    "SET ECHO OFF\nSET FEEDBACK 1\nPROMPT Creating the shop ....\n\n"
    "create table customers (\n  customer_id number(6) constraint customers_pk primary key,\n"
    "  name varchar2(40) not null,\n  email varchar2(60) constraint customers_email_u unique\n);\n"
    "create table products (\n  product_id number(6) primary key,\n  title varchar2(40) not null,\n"
    "  price number(8,2) check (price >= 0)\n);\n"
    "create table orders (\n  order_id number(8) constraint orders_pk primary key,\n"
    "  customer_id number(6) not null constraint orders_customer_fk references customers (customer_id),\n"
    "  ordered date,\n  status varchar2(10) default 'NEW'\n);\n"
    "create table order_lines (\n  order_id number(8) not null,\n  line_no number(3) not null,\n"
    "  product_id number(6) not null,\n  qty number(4) not null,\n"
    "  constraint order_lines_pk primary key (order_id, line_no)\n);\n"
    "alter table order_lines add constraint order_lines_order_fk foreign key (order_id) references orders "
    "(order_id) on delete cascade;\n"
    "alter table order_lines add constraint order_lines_product_fk foreign key (product_id) references "
    "products;\n"
    "create index orders_customer_i on orders (customer_id);\n"
    "create sequence orders_seq start with 100;\n"
    "create or replace trigger orders_bi before insert on orders for each row\nbegin\n"
    "  if :new.order_id is null then\n    select orders_seq.nextval into :new.order_id from dual;\n"
    "  end if;\nend;\n/\n"
    "create or replace trigger order_lines_bi before insert on order_lines for each row\nbegin\n"
    "  if :new.qty <= 0 then\n    raise_application_error(-20001, 'qty must be positive');\n  end if;\n"
    "end;\n/\n"
    "create or replace view order_totals as\n  select o.order_id, c.name, sum(l.qty * p.price) total\n"
    "  from orders o join customers c on c.customer_id = o.customer_id\n"
    "  join order_lines l on l.order_id = o.order_id\n  join products p on p.product_id = l.product_id\n"
    "  group by o.order_id, c.name;\n"
    "REM the rows\n"
    "insert into customers values (1, 'Ann', 'ann@example.com');\n"
    "insert into customers values (2, 'Bob', null);\n"
    "insert into products values (10, 'Pen', 1.5);\ninsert into products values (11, 'Ink', 4.25);\n"
    "insert into orders (customer_id) values (1);\n"
    "insert into orders (order_id, customer_id, status) values (7, 2, 'PAID');\n"
    "insert into order_lines values (100, 1, 10, 3);\ninsert into order_lines values (100, 2, 11, 1);\n"
    "insert into order_lines values (7, 1, 11, 2);\ncommit;\n"
    "comment on table orders is 'Orders of the shop';\n";

// The 22 queries are 4 tables, 2 alters, an index, a sequence, 2 triggers, a view, 9 inserts, the
// commit and the comment on the table; remarks, SET and PROMPT do not count. Constraints of type C
// are 7 NOT NULL columns and the price check, 8 in all. The view's total is 3 * 1.5 + 1 * 4.25 =
// 8.75 for order 100 and 2 * 4.25 = 8.5 for order 7, together 17.25.
TEST_F(ExecuteSqlFileRoundTrip, AScriptItsDumpAndTheDumpRunElsewhereHoldTheSameSchema)
{
    const QString log = runFile("OTHER", writeFile(kShopScript));
    EXPECT_TRUE(log.contains("execution finished\nwent through 22 queries\n0 error(s)")) << log.toStdString();
    const QStringList made = counted("OTHER");
    for (const char *expected :
         {"CONSTRAINT C|8", "CONSTRAINT P|4", "CONSTRAINT R|3", "CONSTRAINT U|1", "OBJECT SEQUENCE|1",
          "OBJECT TABLE|4", "OBJECT TRIGGER|2", "OBJECT VIEW|1", "ROWS CUSTOMERS|2", "ROWS ORDERS 100|2",
          "ROWS ORDER_LINES|3", "VIEW TOTAL 17.25|2"})
        EXPECT_TRUE(made.contains(expected)) << expected << "\n" << made.join("\n").toStdString();

    // The dump names no schema, so that it runs into another one as it is.
    openInTree("OTHER");
    const QString path = dir.filePath("other.sql");
    DumpThroughMenu dump;
    dump.schemaNames = false;
    dump.run(*main, path);
    EXPECT_EQ(dump.alerts.join("\n").toStdString(), "");
    const QString copied = runFile("COPY", path);
    // A fresh schema has nothing for the dump's drops to drop; nothing else fails.
    static const QRegularExpression error(QStringLiteral("^Error at query \\d+: (.*)$"),
                                          QRegularExpression::MultilineOption);
    // From each error line only the part before the first colon of its message is kept, the ORA
    // code. Without duplicates and sorted, the list does not depend on how many drops failed or in
    // which order: 00942 is Oracle's code for a missing table or view, 02289 for a missing
    // sequence.
    QStringList errors;
    for (auto it = error.globalMatch(copied); it.hasNext();)
        errors << it.next().captured(1).section(':', 0, 0);
    errors.removeDuplicates();
    errors.sort();
    EXPECT_EQ(errors.join(" ").toStdString(), "ORA-00942 ORA-02289") << copied.toStdString();
    // Compares the complete lists, so kinds of objects not spelled out above, such as indexes,
    // have to agree too.
    EXPECT_EQ(counted("COPY").join("\n").toStdString(), made.join("\n").toStdString());
}

// The same shop on a 12c server, with an identity column of a table of its own.
class ExecuteSqlFileRoundTrip12c : public ExecuteSqlFileRoundTrip
{
protected:
    // The banner makes the server present itself as 12.2; identity columns came to Oracle with
    // 12c.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = ExecuteSqlFileRoundTrip::serverArgs();
        args.insert(
            args.end(),
            {"--banner", "Oracle Database 12c Enterprise Edition Release 12.2.0.1.0 - 64bit Production"});
        return args;
    }
};

// Has to run after the shop script, whose products 10 and 11 it refers to. The first row leaves
// the number out and gets 50; the second passes null, which ON NULL turns into the next value, 51.
const QByteArray kReviewsScript =
    "create table reviews (\n  review_id number(8) generated by default on null as identity (start with 50),\n"
    "  product_id number(6) not null references products,\n  stars number(1) not null\n);\n"
    "insert into reviews (product_id, stars) values (10, 4);\n"
    "insert into reviews (review_id, product_id, stars) values (null, 11, 5);\ncommit;\n";

// The reviews' rows and the identity's next value, as a row of counted().
const QString kReviewsCount = QStringLiteral(
    "SELECT 'ROWS REVIEWS ' || TO_CHAR(MAX(REVIEW_ID)), COUNT(*) FROM %1.REVIEWS UNION ALL SELECT "
    "'IDENTITY ' || GENERATION_TYPE, COUNT(*) FROM ALL_TAB_IDENTITY_COLS WHERE OWNER = '%1' GROUP BY "
    "GENERATION_TYPE");

// The shop's 22 queries and four more make 26. Two sequences are expected although the scripts
// create one: the other belongs to the identity column. In the dump that one must show only as the
// column's clause, which goes on at 52, one past the highest number held.
TEST_F(ExecuteSqlFileRoundTrip12c, AnIdentityColumnComesBackAsAnIdentityColumnWithoutASequenceOfItsOwn)
{
    const QString log = runFile("OTHER", writeFile(kShopScript + kReviewsScript));
    EXPECT_TRUE(log.contains("execution finished\nwent through 26 queries\n0 error(s)")) << log.toStdString();
    const QStringList made = counted("OTHER", kReviewsCount);
    for (const char *expected :
         {"OBJECT SEQUENCE|2", "OBJECT TABLE|5", "ROWS REVIEWS 51|2", "IDENTITY BY DEFAULT|1"})
        EXPECT_TRUE(made.contains(expected)) << expected << "\n" << made.join("\n").toStdString();

    openInTree("OTHER");
    const QString path = dir.filePath("other.sql");
    DumpThroughMenu dump;
    dump.schemaNames = false;
    dump.run(*main, path);
    EXPECT_EQ(dump.alerts.join("\n").toStdString(), "");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The column carries its clause, going on after the rows it holds; its sequence is the table's.
    EXPECT_TRUE(text.contains("GENERATED BY DEFAULT ON NULL AS IDENTITY (START WITH 52 "))
        << text.toStdString();
    EXPECT_FALSE(text.contains("ISEQ$$")) << text.toStdString();

    const QString copied = runFile("COPY", path);
    static const QRegularExpression error(QStringLiteral("^Error at query \\d+: (.*)$"),
                                          QRegularExpression::MultilineOption);
    QStringList errors;
    for (auto it = error.globalMatch(copied); it.hasNext();)
        errors << it.next().captured(1).section(':', 0, 0);
    errors.removeDuplicates();
    errors.sort();
    EXPECT_EQ(errors.join(" ").toStdString(), "ORA-00942 ORA-02289") << copied.toStdString();
    // This comparison has to come before the insert below, which adds a third review to the copy
    // and would make the lists differ.
    EXPECT_EQ(counted("COPY", kReviewsCount).join("\n").toStdString(), made.join("\n").toStdString());
    // A new row of the copy takes the next value, not one its rows hold.
    auto s = TAdmServer::GetInstanceByServerType(3);
    s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(s->Activate());
    auto *connection = dynamic_cast<SQLConnection *>(s->sqlConnection().get());
    std::unique_ptr<SQLResult> inserted;
    // The call answers false when the statement went through. Had the copy's identity started at
    // 50 again, this row would have got 50 and the maximum would have stayed 51.
    ASSERT_FALSE(connection->queryStringGrabsResult(
        "INSERT INTO COPY.REVIEWS (PRODUCT_ID, STARS) VALUES (10, 1)", &inserted))
        << connection->getLastErrorMessage().toStdString();
    // Read in the session that did the insert, which sees its own row without a commit.
    std::unique_ptr<SQLResult> rows = connection->queryString("SELECT MAX(REVIEW_ID) FROM COPY.REVIEWS");
    ASSERT_TRUE(rows);
    EXPECT_EQ(rows->fetchRowAsArray().toList().value(0).toString().toStdString(), "52");
    s->Close();
}

} // namespace
