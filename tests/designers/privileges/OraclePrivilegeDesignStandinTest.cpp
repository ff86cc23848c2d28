// The Oracle privilege editor on the stand-in server: a user's system and object privileges load
// into the pages, edits become statements that the server runs, the add dialog's tree reads the
// server's schemas lazily, a duplicate grants what the source held, and a user without the
// dictionary rights sees the server's message and an empty page.

#include "OracleStandinFixture.h"
#include "access/ConnectionWorker.h"
#include "designers/privileges/PrivilegeDesign_oracle.h"
#include "designers/privileges/PrivilegeTreeReads.h"
#include "platform/Localized.h"
#include "support/PostedCalls.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "ui/dialogs/KRVScrollableAlert.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>
#include <functional>

// Readable failures: a text as its text.
inline void PrintTo(const QString &text, std::ostream *out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Gives the editor a place to report edits: it calls setModifiedFlag on its delegate, and the
// tests read the result straight from flag. It starts false, so a true value means an edit came
// through.
class Flag : public PrivilegeDesignDelegate
{
public:
    bool modifiedFlag() const override { return flag; }
    void setModifiedFlag(bool f) override { flag = f; }
    bool flag = false;
};

// openServer must run first, because editorFor and rows use the connection it opens. The editors
// are locals of the tests and keep a pointer to this fixture's flag, which outlives them.
class OraclePrivilegeEditor : public OracleServerOnStandin
{
protected:
    // scott (a DBA) owns the objects; hr holds the privileges.
    void openServer(const std::vector<std::string> &options = {})
    {
        // The options go to the server when it is started. This method returns void because the
        // ASSERT macros below can only be used in a function without a return value.
        server = open("Oracle Database 11g Enterprise Edition Release 11.2.0.4.0 - 64bit Production", "dba",
                      options);
        ASSERT_TRUE(server && server->Activate());
        // The order matters: the objects exist before the grants that name them. Quoted "mixed"
        // keeps its lower case, so a statement that names it without quotes would miss it. HR gets
        // plain grants, grants with an option and a grant on two columns, so that each kind of row
        // has a source.
        for (const char *sql :
             {"CREATE TABLE ORDERS (ID NUMBER, AMOUNT NUMBER, NOTE VARCHAR2(20))",
              "CREATE TABLE \"mixed\" (X NUMBER)", "CREATE VIEW V AS SELECT ID FROM ORDERS",
              "CREATE PROCEDURE P AS BEGIN NULL; END;", "CREATE DIRECTORY D AS '/tmp/d'",
              "CREATE MATERIALIZED VIEW MV AS SELECT ID FROM ORDERS",
              "GRANT CREATE SESSION TO HR WITH ADMIN OPTION", "GRANT CREATE TABLE TO HR",
              "GRANT SELECT ON ORDERS TO HR WITH GRANT OPTION", "GRANT UPDATE (AMOUNT, NOTE) ON ORDERS TO HR",
              "GRANT EXECUTE ON P TO HR", "GRANT READ ON DIRECTORY D TO HR", "GRANT SELECT ON MV TO HR"})
            ASSERT_EQ(runStatement(*server, sql), QString()) << sql;
        // The user list is read before HR is looked up in it, and read again by any test that
        // creates a user later.
        server->GetUsers(true);
        hr = server->FindUserByName("HR");
        ASSERT_TRUE(hr);
    }
    // Without a duplicate name the editor comes back with its pages still unread, and a test calls
    // load or asks for one list. With a name, refresh already reads both lists of that source
    // user, and the wait below covers them.
    std::unique_ptr<PrivilegeDesign_oracle> editorFor(const TAdmNamedObjectPtr &grantee,
                                                      const QString &duplicate = {})
    {
        auto editor = std::make_unique<PrivilegeDesign_oracle>();
        editor->setDelegate(&flag);
        editor->setSQLConnection(server->sqlConnection());
        editor->setUserObject(grantee);
        editor->setDuplicateUserObjectName(duplicate);
        editor->PrepareShow();
        editor->refresh();
        // EXPECT rather than ASSERT, since a method that returns a value cannot use ASSERT. A
        // timeout marks the test failed but still hands back the editor.
        EXPECT_TRUE(loaded(*editor));
        return editor;
    }
    // The pages' reads run on the connection's worker: yes once none is on its way.
    static bool loaded(const PrivilegeDesign_oracle &editor)
    {
        // Runs the event loop for up to 60 seconds, because the answers arrive through it. True
        // means only that no read is pending: it is also true at once when none was started, and
        // after a read that the server refused.
        return RunEventsUntil([&] { return !editor.isLoading(); }, 60000);
    }
    // Shows both pages, as the user does, and waits for their reads.
    static void load(PrivilegeDesign_oracle &editor)
    {
        // Both reads are started before the one wait, so the wait ends when the later of the two
        // has been answered.
        editor.GetSystemPrivilegeList();
        editor.GetObjectPrivilegeList();
        EXPECT_TRUE(loaded(editor)) << "the pages to load";
    }
    // Returns the first column of each row as text, so a query that needs several values joins
    // them with ||. A query without a result gives an empty list, the same as one that finds no
    // rows.
    QStringList rows(const QString &sql)
    {
        QStringList out;
        std::unique_ptr<SQLResult> result = server->sqlConnection()->queryString(sql);
        // An invalid QVariant marks the end of the rows, and also stands for a missing result, so
        // the loop body never runs on a null pointer.
        for (QVariant row = result ? result->fetchRowAsArray() : QVariant(); row.isValid();
             row = result->fetchRowAsArray())
            out << row.toList().value(0).toString();
        if (result)
            result->fetchIsOver();
        return out;
    }
    static QStringList systemRows(const PrivilegeDesign_oracle &editor)
    {
        QStringList out;
        for (const PrivilegeMapping &row : editor.modifiedSystemPrivilegeList()) {
            // The list also holds privileges the user does not have, so those without a grant are
            // left out. CREATE SESSION held with its option comes out as "Create Session admin".
            if (row.grant())
                out << row.privilegeName() + (row.grantOption() ? " admin" : "");
        }
        return out;
    }
    // Takes the type letter from the editor's list and the name from column 2 of the table, which
    // works because row r of the table is entry r of the list. The directory D, of type d, gives
    // "d D".
    static QStringList pageRows(const PrivilegeDesign_oracle &editor)
    {
        QStringList out;
        PrivilegeTableModel *table = editor.objectPrivilegeTableModel();
        for (int r = 0; r < table->rowCount(); ++r)
            out << QString(QChar(editor.modifiedObjectPrivilegeList().at(r)->type())) + " " +
                       table->index(r, 2).data().toString();
        return out;
    }
    // Looks a privilege's column up by its identifier, so the tests don't depend on the column
    // order. Returns -1 when the page has no such column.
    static int column(const PrivilegeDesign_oracle &editor, const QString &identifier)
    {
        const QList<PrivilegeColumn> &columns = editor.objectPrivilegeTableModel()->columns();
        for (int i = 0; i < columns.size(); ++i) {
            if (columns.at(i).identifier == identifier)
                return i;
        }
        return -1;
    }
    // Takes the statements once and runs them in the order given, since a REVOKE may have to come
    // before the GRANT that restores part of it. A failing statement is reported and the rest
    // still run. With an empty grantee the statements name the editor's own user, as in TO "HR".
    QStringList saveAll(PrivilegeDesign_oracle &editor, const QString &grantee = {})
    {
        const QStringList statements = editor.GetAddChangeSQLArray(grantee);
        for (const QString &sql : statements)
            EXPECT_EQ(runStatement(*server, sql), QString()) << sql.toStdString();
        return statements;
    }
    std::shared_ptr<TAdmServer_oracle> server;
    TAdmNamedObjectPtr hr;
    Flag flag;
};

TEST_F(OraclePrivilegeEditor, PagesShowWhatTheGranteeHolds)
{
    // An ASSERT that fails inside openServer leaves only that method. The macro ends the test too,
    // so nothing goes on with a null server or hr.
    ASSERT_NO_FATAL_FAILURE(openServer());
    auto editor = editorFor(hr);
    EXPECT_FALSE(editor->gotSystemPrivilegeList()) << "a page loads when it is shown";
    load(*editor);
    EXPECT_EQ(systemRows(*editor), (QStringList{"Create Session admin", "Create Table"}));
    // The one grant UPDATE (AMOUNT, NOTE) becomes two column rows after their table. Counting from
    // 0, ORDERS is row 1 and ORDERS (NOTE) row 3, the numbers used by the clicks in the next test.
    EXPECT_EQ(pageRows(*editor),
              (QStringList{"d D", "T ORDERS", "C ORDERS (AMOUNT)", "C ORDERS (NOTE)", "P P", "M MV"}))
        << "kind order, then names; the materialized view once, without its container table";
    // Nothing was edited, so loading by itself must not produce a statement.
    EXPECT_TRUE(editor->GetAddChangeSQLArray(QString()).isEmpty());
    const int select = column(*editor, "Select");
    ASSERT_GE(select, 0);
    // Row 1 is ORDERS, where HR holds SELECT; a held privilege shows as a picture in its cell.
    EXPECT_TRUE(editor->objectPrivilegeTableModel()->index(1, select).data(Qt::DecorationRole).isValid());
}

TEST_F(OraclePrivilegeEditor, TheWorkedExampleAndDroppedOptionsRunOnTheServer)
{
    ASSERT_NO_FATAL_FAILURE(openServer());
    auto editor = editorFor(hr);
    load(*editor);
    PrivilegeTableModel *page = editor->objectPrivilegeTableModel();
    const int update = column(*editor, "Update");
    // NOTE's UPDATE: granted -> with option -> not held.
    editor->OnClickObjectPrivilegeTable(page->index(3, update));
    editor->OnClickObjectPrivilegeTable(page->index(3, update));
    // 0 is the state of a privilege that is not held, reached here after two clicks.
    EXPECT_EQ(editor->modifiedObjectPrivilegeList().at(3)->privilege("Update"), 0);
    EXPECT_TRUE(flag.flag);
    // SELECT on ORDERS: with option -> not held -> granted: loses its option.
    const int select = column(*editor, "Select");
    editor->OnClickObjectPrivilegeTable(page->index(1, select));
    editor->OnClickObjectPrivilegeTable(page->index(1, select));
    // CREATE SESSION keeps the grant, loses the admin option.
    PrivilegeTableModel *system = editor->systemPrivilegeTableModel();
    // CREATE TYPE, one of the server's map, is offered and granted.
    bool typeListed = false;
    // The rows are found by name, as their position depends on the server's list of privileges.
    // Column 0 is the name, column 1 the grant and column 2 the admin option.
    for (int r = 0; r < system->rowCount(); ++r) {
        if (system->index(r, 0).data().toString() == "Create Session")
            system->setData(system->index(r, 2), Qt::Unchecked, Qt::CheckStateRole);
        if (system->index(r, 0).data().toString() == "Create Type") {
            typeListed = true;
            system->setData(system->index(r, 1), Qt::Checked, Qt::CheckStateRole);
        }
    }
    EXPECT_TRUE(typeListed) << "the system page lists CREATE TYPE";
    // Oracle cannot take away an option alone, so CREATE SESSION and SELECT are revoked and
    // granted again without it. It also revokes UPDATE only for the whole table, not by column, so
    // dropping NOTE revokes UPDATE on ORDERS and grants AMOUNT back. Both object revokes share one
    // statement, which must run before the two grants.
    EXPECT_EQ(
        saveAll(*editor),
        (QStringList{R"(REVOKE CREATE SESSION FROM "HR")", R"(GRANT CREATE SESSION TO "HR")",
                     R"(GRANT CREATE TYPE TO "HR")", R"(REVOKE SELECT, UPDATE ON "SCOTT"."ORDERS" FROM "HR")",
                     R"(GRANT SELECT ON "SCOTT"."ORDERS" TO "HR")",
                     R"(GRANT UPDATE ("AMOUNT") ON "SCOTT"."ORDERS" TO "HR")"}));
    // The dictionary is asked as well, since statements that run without an error could still
    // leave the wrong rights: NOTE is gone and AMOUNT survived the revoke.
    EXPECT_EQ(rows("SELECT COLUMN_NAME || ' ' || PRIVILEGE FROM SYS.DBA_COL_PRIVS WHERE GRANTEE = 'HR'"),
              QStringList{"AMOUNT UPDATE"});
    EXPECT_EQ(
        rows(
            "SELECT PRIVILEGE || ' ' || GRANTABLE FROM SYS.DBA_TAB_PRIVS WHERE GRANTEE = 'HR' AND TABLE_NAME = "
            "'ORDERS'"),
        QStringList{"SELECT NO"});
    EXPECT_EQ(
        rows(
            "SELECT ADMIN_OPTION FROM SYS.DBA_SYS_PRIVS WHERE GRANTEE = 'HR' AND PRIVILEGE = 'CREATE SESSION'"),
        QStringList{"NO"});
    // saveAll runs the statements past the editor, which must therefore be told that its lists are
    // out of date before load reads them again.
    editor->PrivilegeListsNeedUpdate();
    load(*editor);
    EXPECT_TRUE(editor->GetAddChangeSQLArray(QString()).isEmpty()) << "the pages match the server again";
}

TEST_F(OraclePrivilegeEditor, AddDialogTreeIsLazyAndCached)
{
    ASSERT_NO_FATAL_FAILURE(openServer());
    auto editor = editorFor(hr);
    // The tree disables what the page already holds, so the object page is read before the dialog
    // opens. The system page plays no part and stays unread.
    editor->GetObjectPrivilegeList();
    ASSERT_TRUE(loaded(*editor));
    // Opens the add dialog, runs the given steps while it is shown and closes it with Save. The
    // connection is single-shot because the dialog is opened twice: a lasting one would call the
    // first run's steps again, after the function they refer to has gone.
    const auto run = [&](const std::function<void(PrivilegeObjectTreeModel *)> &inside) {
        QObject::connect(
            editor.get(), &PrivilegeDesign::addObjectPrivilegeWindowShown, editor.get(),
            [&] {
                inside(editor->addObjPriv_objectTreeModel());
                // An ASSERT that fails in the steps returns from the steps only, so this click
                // still comes and the dialog does not stay open.
                editor->addObjectPrivilegeWindow()->findChild<QPushButton *>("Save")->click();
            },
            Qt::SingleShotConnection);
        editor->addObjectPrivilege();
    };
    int tablesLoaded = 0;
    run([&](PrivilegeObjectTreeModel *tree) {
        ASSERT_EQ(tree->rowCount(), 2);
        EXPECT_EQ(tree->index(0, 0).data().toString(), Localized("schemas"));
        EXPECT_EQ(tree->index(1, 0).data().toString(), Localized("directories"));
        const QModelIndex scott = ReadTreePath(tree, {Localized("schemas"), "SCOTT"});
        ASSERT_TRUE(scott.isValid());
        // The groups are read when the schema is opened, so their rows are counted only after this
        // read.
        ASSERT_TRUE(ReadTreeChildren(tree, scott));
        QStringList groups;
        for (int r = 0; r < tree->rowCount(scott); ++r)
            groups << tree->index(r, 0, scott).data().toString();
        EXPECT_EQ(groups.size(), 8);
        EXPECT_EQ(groups.first(), Localized("tables"));
        const QModelIndex orders =
            ReadTreePath(tree, {Localized("schemas"), "SCOTT", Localized("tables"), "ORDERS"});
        ASSERT_TRUE(orders.isValid());
        EXPECT_FALSE(tree->flags(orders).testFlag(Qt::ItemIsEnabled)) << "already on the page";
        const QModelIndex directory = ReadTreePath(tree, {Localized("directories"), "D"});
        ASSERT_TRUE(directory.isValid());
        EXPECT_FALSE(tree->flags(directory).testFlag(Qt::ItemIsEnabled)) << "READ on D is on the page";
        // An entry already on the page is ticked as well as disabled: it shows as chosen but
        // cannot be chosen a second time.
        EXPECT_EQ(tree->data(directory, Qt::CheckStateRole).toInt(), Qt::Checked);
        const QModelIndex mixed =
            ReadTreePath(tree, {Localized("schemas"), "SCOTT", Localized("tables"), "mixed"});
        ASSERT_TRUE(mixed.isValid());
        tree->setData(mixed, Qt::Checked, Qt::CheckStateRole);
        // The dialog has its own table of privileges. Ticking Select there while "mixed" is ticked
        // in the tree makes the one grant expected after Save.
        PrivilegeTableModel *rowsModel = editor->addObjPriv_objectPrivilegeTableModel();
        for (int r = 0; r < rowsModel->rowCount(); ++r) {
            if (rowsModel->index(r, 0).data().toString() == "Select")
                rowsModel->setData(rowsModel->index(r, 1), Qt::Checked, Qt::CheckStateRole);
        }
        const QModelIndex tables = ReadTreePath(tree, {Localized("schemas"), "SCOTT", Localized("tables")});
        ASSERT_TRUE(ReadTreeChildren(tree, tables));
        tablesLoaded = tree->rowCount(tables);
    });
    // The count starts at 0, so this also fails when the dialog was never shown and the steps
    // never ran. ORDERS and "mixed" are the two tables that must be there.
    EXPECT_GE(tablesLoaded, 2);
    EXPECT_EQ(saveAll(*editor), QStringList{R"(GRANT SELECT ON "SCOTT"."mixed" TO "HR")"});
    // V$MYSTAT holds the figures of the session that asks, so the count is taken over the editor's
    // own connection. The query counts itself: if the first call gives 40 and nothing runs in
    // between, the second gives 41.
    const auto executeCount = [&] {
        return rows("SELECT VALUE FROM V$MYSTAT WHERE \"STATISTIC#\" = 13").value(0).toLongLong();
    };
    const qint64 before = executeCount();
    run([&](PrivilegeObjectTreeModel *tree) {
        EXPECT_TRUE(
            ReadTreePath(tree, {Localized("schemas"), "SCOTT", Localized("tables"), "mixed"}).isValid());
    });
    EXPECT_EQ(executeCount(), before + 1) << "the second run reads no schema again (only the count ran)";
}

TEST_F(OraclePrivilegeEditor, ADuplicateGrantsEverythingTheSourceHeld)
{
    ASSERT_NO_FATAL_FAILURE(openServer());
    // This user is created after openServer read the user list, so the list is read again before
    // COPY1 is looked up.
    ASSERT_EQ(runStatement(*server, "CREATE USER COPY1 IDENTIFIED BY pw"), QString());
    server->GetUsers(true);
    auto editor = editorFor(server->FindUserByName("COPY1"), "HR");
    EXPECT_TRUE(editor->gotSystemPrivilegeList() && editor->gotObjectPrivilegeList()) << "both at once";
    // Every entry counts as changed and has no original, because COPY1 holds nothing yet. That
    // makes each one a grant to write, with nothing to revoke.
    for (const TAdmObjectPrivilegePtr &entry : editor->modifiedObjectPrivilegeList()) {
        EXPECT_TRUE(entry->modified());
        EXPECT_FALSE(entry->originalObjectPrivilege());
    }
    saveAll(*editor, "COPY1");
    // Joins system, object and column privileges with their options into one sorted list. The
    // single arg call fills all three %1 places. The user's name is not in the output, so the
    // lists of two users can be compared directly.
    const auto held = [&](const char *grantee) {
        return rows(
            QString(
                "SELECT PRIVILEGE || ' ' || ADMIN_OPTION FROM SYS.DBA_SYS_PRIVS WHERE GRANTEE = '%1' "
                "UNION ALL SELECT TABLE_NAME || ' ' || PRIVILEGE || ' ' || GRANTABLE FROM SYS.DBA_TAB_PRIVS "
                "WHERE GRANTEE = '%1' UNION ALL SELECT COLUMN_NAME || ' ' || PRIVILEGE FROM "
                "SYS.DBA_COL_PRIVS WHERE GRANTEE = '%1' ORDER BY 1")
                .arg(grantee));
    };
    EXPECT_EQ(held("COPY1"), held("HR"));
}

TEST_F(OraclePrivilegeEditor, AUserWithoutTheDictionaryRightsSeesTheMessage)
{
    ASSERT_NO_FATAL_FAILURE(openServer());
    // A second server object logs in as hr to the same running server. editorFor is not used below
    // because it would give the editor the first connection, which has the DBA's rights.
    auto asHr = std::dynamic_pointer_cast<TAdmServer_oracle>(TAdmServer::GetInstanceByServerType(3));
    asHr->sqlConnection()->setAddressNoCopy(std::make_shared<DBSocketAddress>(
        QString("hr"), QString("127.0.0.1"), QString::number(process()->port()), QString(""), 0,
        QString("ORCL"), QString("SERVICE_NAME"), 0, false, QString(""), 0, QString(""), QString("hr"),
        QString("hr"), QString(""), QByteArray(), false, QString("")));
    ASSERT_TRUE(asHr->Activate());
    auto editor = std::make_unique<PrivilegeDesign_oracle>();
    editor->setDelegate(&flag);
    editor->setSQLConnection(asHr->sqlConnection());
    editor->setUserObject(hr);
    editor->PrepareShow();
    // Each page says in one line why it is empty; no alert box.
    load(*editor);
    // Looks through the open windows for the alert by its object name, since the message belongs
    // on the page instead.
    for (QWidget *w : QApplication::topLevelWidgets())
        EXPECT_NE(w->objectName(), "privilegeLoadAlert");
    for (QWidget *page : {editor->systemPrivilegeTabViewItem(), editor->objectPrivilegeTabViewItem()}) {
        auto *note = page->findChild<QLabel *>("unreadablePrivileges");
        ASSERT_TRUE(note) << page->objectName().toStdString();
        EXPECT_FALSE(note->isHidden());
        EXPECT_EQ(note->text(), LocalizedWithArguments("privilegesunreadable",
                                                       {"ORA-00942: table or view does not exist"}));
        // The page named "S" is the system page. On both pages the note takes the place of the
        // table, so an unreadable list does not look like an empty one.
        EXPECT_TRUE(page->findChild<QTableView *>(page->objectName() == "S" ? "systemPrivilegeTableView"
                                                                            : "objectPrivilegeTableView")
                        ->isHidden());
    }
    // A refused read leaves the page marked as not loaded. It also must not count as a user who
    // holds nothing, so no statement may come out of it.
    EXPECT_FALSE(editor->gotSystemPrivilegeList());
    EXPECT_FALSE(editor->gotObjectPrivilegeList());
    EXPECT_EQ(editor->objectPrivilegeTableModel()->rowCount(), 0);
    EXPECT_TRUE(editor->GetAddChangeSQLArray(QString()).isEmpty());
}

// A page's read on its way when the lists must be read again (a save went through) shows what the
// server held before: its answer is dropped and the newer read's shown; an editor that goes meanwhile
// meets no answer.
TEST_F(OraclePrivilegeEditor, AReadOnItsWayIsDroppedWhenTheListsNeedUpdate)
{
    // This test holds statements back with SlowStatements, so its server is started with
    // --fault-control, which the other tests of this fixture leave out.
    ASSERT_NO_FATAL_FAILURE(openServer({"--fault-control"}));
    auto editor = editorFor(hr);
    int shown = 0;
    // Each answer put on the page resets the model, so the resets count the answers shown. The
    // connection is made after editorFor, so resets from setting up are not counted.
    QObject::connect(editor->systemPrivilegeTableModel(), &QAbstractItemModel::modelReset, [&] { ++shown; });
    // Holds statements that contain DBA_SYS_PRIVS for 1.5 seconds, which leaves the first read
    // unanswered while the calls below are made.
    SlowStatements(*process(), "DBA_SYS_PRIVS", 1500);
    editor->GetSystemPrivilegeList();
    EXPECT_TRUE(editor->isLoading()) << "the read ran on the calling thread";
    // The second call finds a read on its way and starts no other. After PrivilegeListsNeedUpdate
    // that read is out of date, so the third call does start a new one: three calls, two
    // statements.
    editor->GetSystemPrivilegeList();
    editor->PrivilegeListsNeedUpdate();
    editor->GetSystemPrivilegeList();
    EXPECT_TRUE(loaded(*editor));
    // The call with an empty text ends the delay and returns how many statements it had held.
    EXPECT_EQ(SlowStatements(*process(), "", 0), 2) << "one read asked twice, then the newer one";
    EXPECT_EQ(shown, 1) << "the older answer was shown too";
    EXPECT_TRUE(editor->gotSystemPrivilegeList());
    EXPECT_EQ(systemRows(*editor), (QStringList{"Create Session admin", "Create Table"}));

    SlowStatements(*process(), "DBA_TAB_PRIVS", 1500);
    editor->GetObjectPrivilegeList();
    ASSERT_TRUE(editor->isLoading());
    // The editor goes while its read is still held at the server.
    editor.reset();
    // The worker belongs to the connection and not to the editor, so the read goes on after the
    // reset and can still be waited for.
    SerialWorker &worker = WorkerOfConnection(*server->sqlConnection());
    EXPECT_TRUE(RunEventsUntil([&] { return worker.pending() == 0; }, 60000)) << "the read to end";
    // Delivers whatever the finished read has posted, so an answer wrongly sent to the destroyed
    // editor would strike here, inside the test.
    QCoreApplication::processEvents();
    EXPECT_EQ(SlowStatements(*process(), "", 0), 1);
}

} // namespace

namespace {

// Closes every modal message box, keeping the server's messages they showed.
class BoxesTold
{
public:
    // A modal box blocks the code that opened it but runs its own event loop, in which this timer
    // still fires. Every 10 ms it notes the text of the active box and ends it with done(0), which
    // lets the blocked code go on.
    BoxesTold()
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                told << box->informativeText() + box->text();
                box->done(0);
            }
        });
        m_poll.start(10);
    }
    // One entry for each box closed, so its size is the number of times the user was told.
    QStringList told;

private:
    // The timer is a member, so boxes are closed only during the object's lifetime; the blocks
    // below use that to keep each attempt's messages apart.
    QTimer m_poll;
};

// The add dialog's schema list read with the server gone is told once and stays unread: expanded again
// once the server is back, it lists the schemas.
TEST_F(OraclePrivilegeEditor, AnAddDialogListReadWithTheServerGoneIsToldOnceAndReadAgainLater)
{
    ASSERT_NO_FATAL_FAILURE(openServer());
    auto editor = editorFor(hr);
    editor->GetObjectPrivilegeList();
    ASSERT_TRUE(loaded(*editor));
    QObject::connect(
        editor.get(), &PrivilegeDesign::addObjectPrivilegeWindowShown, editor.get(),
        [&] {
            PrivilegeObjectTreeModel *tree = editor->addObjPriv_objectTreeModel();
            QTreeView *view = nullptr;
            // The view is picked by the model it shows, because the dialog may hold other trees.
            for (QTreeView *candidate : editor->addObjectPrivilegeWindow()->findChildren<QTreeView *>())
                if (candidate->model() == tree)
                    view = candidate;
            ASSERT_TRUE(view);
            const QModelIndex schemas = tree->index(0, 0);
            ASSERT_EQ(schemas.data().toString(), Localized("schemas"));
            // The row chosen, then opened with the arrow key, as the user does.
            const auto expandByKey = [&] {
                view->setFocus();
                QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(schemas).center());
                QTest::keyClick(view, Qt::Key_Right);
                EXPECT_TRUE(RunEventsUntil([&] { return !tree->isReading(); }, 30000));
            };
            // The port is kept so that the server can come back on it: the connection still holds
            // the old address.
            const int port = process()->port();
            process()->kill();
            {
                BoxesTold boxes;
                expandByKey();
                // The box may appear after the tree has stopped reading, so it is waited for
                // separately.
                EXPECT_TRUE(RunEventsUntil([&] { return !boxes.told.isEmpty(); }, 20000))
                    << "the failure is told";
                // Runs a few more rounds of posted calls, so that a second box for the same
                // failure would show up before the count.
                RunPostedCalls(3);
                EXPECT_EQ(boxes.told.size(), 1) << boxes.told.join("; ").toStdString();
            }
            EXPECT_EQ(tree->rowCount(schemas), 0);
            // No rows together with canFetchMore tells a failed read from a schema list that is
            // really empty.
            EXPECT_TRUE(tree->canFetchMore(schemas)) << "nothing would read it again";

            ASSERT_TRUE(process()->start(port));
            // The Right key expands a collapsed row but moves on from an expanded one, so the row
            // is collapsed before the key is pressed again.
            view->collapse(schemas);
            {
                BoxesTold boxes;
                expandByKey();
                RunPostedCalls(3);
                EXPECT_EQ(boxes.told, QStringList());
            }
            EXPECT_GE(tree->rowCount(schemas), 2) << "SCOTT and HR at least";
            editor->addObjectPrivilegeWindow()->findChild<QPushButton *>("Save")->click();
        },
        Qt::SingleShotConnection);
    // The steps above run inside this call, while the dialog is shown; their click on Save lets it
    // return.
    editor->addObjectPrivilege();
}

} // namespace
