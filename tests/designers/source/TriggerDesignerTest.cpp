// The trigger designer in the program on the stand-in with the demo schema: a new row trigger on
// EMP built from the form, previewed, saved, fired and read back; the enabled box alone; the kinds
// on a view and on the schema; the compound body left for a schema trigger. With
// KORVANE_SCREENSHOT_DIR set, pictures are saved there.
#include "DesignersOnDemo.h"
#include "SourceDesignerDriving.h"
#include "support/DesignerJobs.h"
#include "support/SlowServer.h"

#include "Common/ObjectTypeId.h"
#include "access/SQLResult.h"
#include "designers/source/TriggerDesign.h"
#include "model/oracle/TAdmTrigger_oracle.h"
#include "query/editor/KRVQueryEditor.h"
#include "support/GuiThreadWatched.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

namespace {

class TriggerDesignerOnDemo : public SourceDesignersOnDemo
{
protected:
    TriggerDesign *newTrigger()
    {
        listKind(kTypeIdTrigger);
        if (!main->PerformNamedAction("NewTrigger:", nullptr))
            return nullptr;
        return openTabs<TriggerDesign>().value(0);
    }
    TriggerDesign *doubleClick(const QString &name)
    {
        listKind(kTypeIdTrigger);
        selectListed(name);
        DoubleClickCurrentRow(main->majoroutlineview());
        for (TriggerDesign *designer : openTabs<TriggerDesign>())
            if (designer->originalTrigger() && designer->originalTrigger()->name() == name)
                return designer;
        return nullptr;
    }
    QString value(const QString &query) const
    {
        auto result = main->GetSelectedServer()->sqlConnection()->queryString(query);
        return result ? result->fetchRowAsArray().toList().value(0).toString() : QString("<none>");
    }
    void run(const QString &statement) const
    {
        main->GetSelectedServer()->sqlConnection()->queryString(statement);
        ASSERT_EQ(main->GetSelectedServer()->sqlConnection()->getLastErrorMessage(), "")
            << statement.toStdString();
    }
    static void tick(QTableWidget *grid, const QString &entry)
    {
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->item(row, 1)->text() == entry)
                grid->item(row, 0)->setCheckState(Qt::Checked);
    }
    static QStringList rows(QTableWidget *grid)
    {
        QStringList names;
        for (int row = 0; row < grid->rowCount(); ++row)
            names << grid->item(row, 1)->text() +
                         (grid->item(row, 0)->checkState() == Qt::Checked ? "*" : "");
        return names;
    }
    QMessageBox *sourceAlert() const { return main->window()->findChild<QMessageBox *>("sourceAlert"); }
    // The tab of the trigger New Trigger opened last and nobody saved yet.
    static TriggerDesign *unsavedTab()
    {
        for (TriggerDesign *d : openTabs<TriggerDesign>())
            if (d->originalTrigger()->isNewDesignItem())
                return d;
        return nullptr;
    }
};

TEST_F(TriggerDesignerOnDemo, ARowTriggerIsBuiltPreviewedSavedFiredAndReadBack)
{
    // The owner's tables, a table's columns and the reload after Save are read off the GUI thread.
    const GuiThreadWatched watched;
    EXPECT_TRUE(DesignerRegistry::shared().holds("TriggerDesign"));
    TriggerDesign *designer = newTrigger();
    ASSERT_TRUE(designer);
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(designer->triggerTypePopupButton()->currentText(), "TABLE");
    EXPECT_EQ(designer->editorView()->string(), "BEGIN\n  NULL;\nEND;");
    EXPECT_TRUE(designer->compoundButton()->isVisibleTo(designer->triggerPage()))
        << "the stand-in is 11 or later";

    // Nothing to fire on: refused before a name is asked for.
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_TRUE(sourceAlert());
    EXPECT_EQ(sourceAlert()->informativeText(), Localized("selectoneevent"));
    delete sourceAlert();

    designer->tableOwnerComboBox()->setEditText("DEMO");
    EXPECT_TRUE(designer->tableNameComboBox()->findText("EMP") >= 0);
    designer->tableNameComboBox()->setEditText("EMP");
    EXPECT_EQ(designer->columnTableView()->rowCount(), 0) << "the columns show once UPDATE is ticked";
    designer->updateButton()->setChecked(true);
    EXPECT_TRUE(designer->selectAllButton()->isEnabled());
    EXPECT_TRUE(rows(designer->columnTableView()).contains("SAL"));
    tick(designer->columnTableView(), "SAL");
    designer->rowRadioButton()->setChecked(true);
    EXPECT_TRUE(designer->whenTextField()->isEnabled());
    QTest::keyClicks(designer->whenTextField(), "NEW.SAL > 0");
    designer->editorView()->setString("BEGIN\n  :NEW.COMM := 7;\nEND;");
    EXPECT_TRUE(designer->isModified());
    saveScreenshot(main->window(), "trigger-table-form");
    EXPECT_EQ(
        previewText(designer).toStdString(),
        "CREATE OR REPLACE TRIGGER \"<trigger_name>\"\n BEFORE UPDATE OF SAL ON DEMO.EMP\nFOR EACH ROW\n ENABLE\n"
        "WHEN (NEW.SAL > 0)\nBEGIN\n  :NEW.COMM := 7;\nEND;");
    saveScreenshot(main->window(), "trigger-table");

    {
        NameBoxAnswer answer(QString("CAP_SAL"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(answer.asked, 1);
    }
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->tabTitle(), "CAP_SAL @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(
        value("SELECT TRIGGER_TYPE || ' ' || TRIGGERING_EVENT || ' ' || STATUS FROM SYS.ALL_TRIGGERS WHERE "
              "TRIGGER_NAME = 'CAP_SAL'"),
        "BEFORE EACH ROW UPDATE ENABLED");
    run("UPDATE EMP SET SAL = SAL + 1 WHERE EMPNO = 7788");
    EXPECT_EQ(value("SELECT COMM FROM EMP WHERE EMPNO = 7788"), "7") << "the trigger fired";
    run("UPDATE EMP SET JOB = 'CLERK' WHERE EMPNO = 7566");
    EXPECT_EQ(value("SELECT NVL(COMM, -1) FROM EMP WHERE EMPNO = 7566"), "-1") << "not an UPDATE OF SAL";

    // Read back in a new tab: owner, table, the ticked column and no edit.
    designer->performCloseTab();
    TriggerDesign *reopened = doubleClick("CAP_SAL");
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->tableOwnerComboBox()->currentText(), "DEMO");
    EXPECT_EQ(reopened->tableNameComboBox()->currentText(), "EMP");
    EXPECT_TRUE(reopened->updateButton()->isChecked());
    EXPECT_TRUE(reopened->rowRadioButton()->isChecked());
    EXPECT_TRUE(rows(reopened->columnTableView()).contains("SAL*"))
        << rows(reopened->columnTableView()).join(' ').toStdString();
    EXPECT_EQ(reopened->whenTextField()->text(), "NEW.SAL > 0");
    EXPECT_EQ(reopened->editorView()->string(), "BEGIN\n  :NEW.COMM := 7;\nEND;");
    EXPECT_FALSE(reopened->isModified());
    EXPECT_EQ(previewText(reopened), "") << "nothing edited";

    // The enabled box alone runs ALTER TRIGGER only.
    reopened->tabViewSegmentedControl()->setCurrentIndex(0);
    reopened->enabledButton()->setChecked(false);
    EXPECT_EQ(previewText(reopened), "ALTER TRIGGER CAP_SAL DISABLE;") << "no CREATE";
    reopened->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(value("SELECT STATUS FROM SYS.ALL_TRIGGERS WHERE TRIGGER_NAME = 'CAP_SAL'"), "DISABLED");
    EXPECT_FALSE(reopened->enabledButton()->isChecked());
    EXPECT_FALSE(reopened->isModified());

    // A trigger that follows the demo's: the FOLLOWS row is saved and read back.
    reopened->NewButton();
    TriggerDesign *follower = unsavedTab();
    ASSERT_TRUE(follower);
    follower->tableOwnerComboBox()->setEditText("DEMO");
    follower->tableNameComboBox()->setEditText("EMP");
    follower->insertButton()->setChecked(true);
    follower->rowRadioButton()->setChecked(true);
    follower->addFollowButton()->click();
    follower->addFollowButton()->click();
    ASSERT_EQ(follower->followsTableView()->rowCount(), 2);
    // Each cell offers its choices: the connection's schemas, then the triggers of the row's schema.
    const auto choose = [follower](int column, const QString &item) {
        QTableWidget *grid = follower->followsTableView();
        grid->setCurrentCell(0, column);
        grid->editItem(grid->item(0, column));
        // The cell's editor; one closed before waits hidden for its deletion.
        QComboBox *box = nullptr;
        for (QComboBox *editor : grid->viewport()->findChildren<QComboBox *>())
            if (editor->isVisibleTo(grid->viewport()))
                box = editor;
        QStringList offered;
        for (int i = 0; box && i < box->count(); ++i)
            offered << box->itemText(i);
        if (box)
            box->setCurrentText(item);
        // Another cell chosen: the edit is taken.
        grid->setCurrentCell(1, column);
        return offered;
    };
    const QStringList schemas = choose(0, "DEMO");
    EXPECT_TRUE(schemas.contains("DEMO")) << schemas.join(',').toStdString();
    const QStringList triggers = choose(1, "EMP_BIU");
    for (const char *trigger : {"CAP_SAL", "EMP_BIU", "EMP_DETAILS_INS"})
        EXPECT_TRUE(triggers.contains(trigger)) << trigger << " in " << triggers.join(',').toStdString();
    EXPECT_EQ(follower->followsTableView()->item(0, 1)->text(), "EMP_BIU");
    EXPECT_TRUE(previewText(follower).contains("FOR EACH ROW\n FOLLOWS DEMO.EMP_BIU ENABLE\n"))
        << "the empty row stays out: " << previewText(follower).toStdString();
    follower->tabViewSegmentedControl()->setCurrentIndex(0);
    {
        NameBoxAnswer answer(QString("AFTER_BIU"));
        follower->saveBtn()->click();
        WaitForDesignerJobs();
    }
    EXPECT_EQ(saveErrorText(), "");
    follower->followsTableView()->horizontalHeader()->resizeSection(1, 150);
    follower->performCloseTab();
    TriggerDesign *again = doubleClick("AFTER_BIU");
    ASSERT_TRUE(again);
    ASSERT_EQ(again->followsTableView()->rowCount(), 1);
    EXPECT_EQ(again->followsTableView()->item(0, 0)->text(), "DEMO");
    EXPECT_EQ(again->followsTableView()->item(0, 1)->text(), "EMP_BIU");
    EXPECT_EQ(again->followsTableView()->horizontalHeader()->sectionSize(1), 150) << "the width kept";
    EXPECT_FALSE(again->isModified());
}

TEST_F(TriggerDesignerOnDemo, ViewAndSchemaTriggersShowTheirOwnControls)
{
    TriggerDesign *designer = newTrigger();
    ASSERT_TRUE(designer);
    designer->triggerTypePopupButton()->setCurrentIndex(kTriggerOnView);
    EXPECT_FALSE(designer->columnTableView()->isVisibleTo(designer->triggerPage()));
    EXPECT_FALSE(designer->beforeRadioButton()->isVisibleTo(designer->triggerPage()));
    designer->tableOwnerComboBox()->setEditText("DEMO");
    EXPECT_TRUE(designer->tableNameComboBox()->findText("EMP_DETAILS") >= 0);
    EXPECT_LT(designer->tableNameComboBox()->findText("EMP"), 0) << "views only";
    designer->tableNameComboBox()->setEditText("EMP_DETAILS");
    designer->insertButton()->setChecked(true);
    EXPECT_EQ(
        previewText(designer).toStdString(),
        "CREATE OR REPLACE TRIGGER \"<trigger_name>\"\n INSTEAD OF INSERT ON DEMO.EMP_DETAILS\n ENABLE\nBEGIN\n  "
        "NULL;\nEND;");
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    saveScreenshot(main->window(), "trigger-view");
    designer->editorView()->setString(
        "BEGIN\n  INSERT INTO EMP (EMPNO, ENAME, JOB, SAL, DEPTNO)\n    SELECT :NEW.EMPNO, "
        ":NEW.ENAME, :NEW.JOB, :NEW.SAL, DEPTNO FROM DEPT WHERE DNAME = :NEW.DNAME;\nEND;");
    {
        // The demo's own trigger holds the first name: the name is asked for again.
        auto answer = std::make_unique<NameBoxAnswer>(QString("EMP_BIU"));
        std::unique_ptr<NameBoxAnswer> second;
        int taken = 0;
        WhenModal("triggerNameTaken", [&](QWidget *alert) {
            ++taken;
            EXPECT_EQ(qobject_cast<QMessageBox *>(alert)->informativeText(), Localized("triggernameinvalid"));
            answer.reset();
            second = std::make_unique<NameBoxAnswer>(QString("EMP_DETAILS_ADD"));
            qobject_cast<QMessageBox *>(alert)->buttons().first()->click();
        });
        designer->saveBtn()->click();
        WaitForDesignerJobs();
        EXPECT_EQ(taken, 1);
    }
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(
        value("SELECT TRIGGER_TYPE || ' ' || BASE_OBJECT_TYPE FROM SYS.ALL_TRIGGERS WHERE TRIGGER_NAME = "
              "'EMP_DETAILS_ADD'"),
        "INSTEAD OF VIEW");
    // The demo's own view trigger would insert the row a second time.
    run("DROP TRIGGER EMP_DETAILS_INS");
    run("INSERT INTO EMP_DETAILS (EMPNO, ENAME, JOB, SAL, DNAME) VALUES (7900, 'JAMES', 'CLERK', 950, 'SALES')");
    EXPECT_EQ(value("SELECT COUNT(*) FROM EMP WHERE EMPNO = 7900"), "1") << "the view takes the insert";

    // A compound body typed for a table stays in its slot; a schema trigger saves the normal body.
    designer->NewButton();
    TriggerDesign *schema = unsavedTab();
    ASSERT_TRUE(schema);
    schema->compoundButton()->setChecked(true);
    EXPECT_TRUE(schema->editorView()->string().startsWith("COMPOUND TRIGGER"));
    schema->editorView()->setString(
        "COMPOUND TRIGGER\n  AFTER STATEMENT IS BEGIN NULL; END AFTER STATEMENT;\nEND;");
    schema->triggerTypePopupButton()->setCurrentIndex(kTriggerOnSchema);
    EXPECT_EQ(schema->editorView()->string(), "BEGIN\n  NULL;\nEND;");
    EXPECT_EQ(schema->modifiedTrigger()->statement(), "BEGIN\n  NULL;\nEND;");
    EXPECT_EQ(schema->pageTabView()->indexOf(schema->triggerPage()), 0);
    EXPECT_LT(schema->pageTabView()->indexOf(schema->advancedTab()), 0)
        << "no advanced page for a schema trigger";
    EXPECT_FALSE(schema->tableNameComboBox()->isVisibleTo(schema->triggerPage()));
    schema->tableOwnerComboBox()->setEditText("DEMO");
    schema->afterRadioButton()->setChecked(true);
    EXPECT_TRUE(rows(schema->columnTableView()).contains("CREATE"));
    EXPECT_TRUE(rows(schema->columnTableView()).contains("LOGON")) << "AFTER events";
    tick(schema->columnTableView(), "CREATE");
    EXPECT_EQ(
        previewText(schema).toStdString(),
        "CREATE OR REPLACE TRIGGER \"<trigger_name>\"\n AFTER CREATE ON DEMO.SCHEMA\n ENABLE\nBEGIN\n  NULL;\nEND;");
    schema->tabViewSegmentedControl()->setCurrentIndex(0);
    saveScreenshot(main->window(), "trigger-schema");
    // Back on a table, the compound body typed before is there again.
    schema->triggerTypePopupButton()->setCurrentIndex(kTriggerOnTable);
    EXPECT_EQ(schema->editorView()->string(),
              "COMPOUND TRIGGER\n  AFTER STATEMENT IS BEGIN NULL; END AFTER STATEMENT;\nEND;");
    schema->triggerTypePopupButton()->setCurrentIndex(kTriggerOnSchema);
    tick(schema->columnTableView(), "CREATE");
    run("CREATE TABLE DDL_LOG (WHAT VARCHAR2(100))");
    schema->editorView()->setString(
        "DECLARE\n  W VARCHAR2(100) := ORA_DICT_OBJ_TYPE || ' ' || ORA_DICT_OBJ_NAME;\nBEGIN\n  INSERT INTO DDL_LOG "
        "VALUES (W);\nEND;");
    {
        NameBoxAnswer answer(QString("ON_CREATE"));
        schema->saveBtn()->click();
        WaitForDesignerJobs();
    }
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(value("SELECT TRIGGER_TYPE || ' ' || TRIGGERING_EVENT || ' ' || BASE_OBJECT_TYPE FROM "
                    "SYS.ALL_TRIGGERS WHERE TRIGGER_NAME = 'ON_CREATE'"),
              "AFTER EVENT CREATE SCHEMA");
    run("CREATE TABLE NEW_ONE (N NUMBER)");
    EXPECT_EQ(value("SELECT WHAT FROM DDL_LOG"), "TABLE NEW_ONE") << "the trigger fired";
    EXPECT_EQ(schema->tableOwnerComboBox()->currentText(), "DEMO") << "the saved trigger's schema";
}

// The owner box shows the schema the trigger is on: a new trigger's, and a schema trigger's as read.
TEST_F(TriggerDesignerOnDemo, TheOwnerBoxShowsTheSchema)
{
    TriggerDesign *fresh = newTrigger();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->tableOwnerComboBox()->currentText(), "DEMO") << "a new trigger";
    saveScreenshot(main->window(), "trigger-new-owner");
    EXPECT_GE(fresh->tableNameComboBox()->findText("EMP"), 0) << "the schema's tables";
    // The statement names the schema the box shows.
    fresh->tableNameComboBox()->setEditText("EMP");
    fresh->insertButton()->setChecked(true);
    EXPECT_TRUE(previewText(fresh).contains(" BEFORE INSERT ON DEMO.EMP\n"))
        << previewText(fresh).toStdString();
    fresh->tabViewSegmentedControl()->setCurrentIndex(0);
    fresh->triggerTypePopupButton()->setCurrentIndex(kTriggerOnSchema);
    EXPECT_EQ(fresh->tableOwnerComboBox()->currentText(), "DEMO") << "a new schema trigger";
    run("CREATE OR REPLACE TRIGGER ON_DROP AFTER DROP ON DEMO.SCHEMA BEGIN NULL; END;");
    main->PerformNamedAction("RefreshTrigger:", nullptr);
    TriggerDesign *read = doubleClick("ON_DROP");
    ASSERT_TRUE(read);
    EXPECT_EQ(read->tableOwnerComboBox()->currentText(), "DEMO") << "a schema trigger as read";
    saveScreenshot(main->window(), "trigger-schema-owner");
}

// Names whose order tells the collation apart: digits as numbers, upper and lower case alike.
class TriggerDesignerOnNamedObjects : public TriggerDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TriggerDesignerOnDemo::serverArgs();
        args.insert(args.end(), {"--user", "u10:u10", "--user", "u2:u2"});
        return args;
    }
    QStringList beforeStart() const override
    {
        QStringList statements = TriggerDesignerOnDemo::beforeStart();
        for (const char *name : {"T10", "TZ", "T2", "\"tlow\""})
            statements << QString("CREATE TABLE %1 (N NUMBER)").arg(name);
        for (const char *name : {"V10", "VZ", "V2", "\"vlow\""})
            statements << QString("CREATE VIEW %1 AS SELECT 1 N FROM DUAL").arg(name);
        return statements;
    }
    // The box's entries among the given ones, in the box's order.
    static std::string listed(QComboBox *box, const QStringList &among)
    {
        QStringList names;
        for (int i = 0; i < box->count(); ++i)
            if (among.contains(box->itemText(i)))
                names << box->itemText(i);
        return names.join(", ").toStdString();
    }
};

// The owner, table and view pull-downs list their names in the order of the main window's lists.
TEST_F(TriggerDesignerOnNamedObjects, ThePullDownsListNamesAsTheMainWindowSortsThem)
{
    TriggerDesign *designer = newTrigger();
    ASSERT_TRUE(designer);
    EXPECT_EQ(listed(designer->tableOwnerComboBox(), {"DEMO", "U10", "U2"}), "DEMO, U2, U10");
    QComboBox *kind = designer->triggerTypePopupButton();
    const struct
    {
        Qt::Key key; // on the trigger type pull-down
        int kind;
        QStringList order;
    } cases[] = {
        {Qt::Key_Down, kTriggerOnView, {"V2", "V10", "vlow", "VZ"}},
        {Qt::Key_Up, kTriggerOnTable, {"T2", "T10", "tlow", "TZ"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        kind->setFocus();
        QTest::keyClick(kind, c.key);
        ASSERT_EQ(kind->currentIndex(), c.kind);
        ASSERT_EQ(designer->tableOwnerComboBox()->currentText(), "DEMO");
        EXPECT_EQ(listed(designer->tableNameComboBox(), c.order), c.order.join(", ").toStdString());
    }
}

class TriggerDesignerOnOldServer : public TriggerDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = TriggerDesignerOnDemo::serverArgs();
        args.insert(
            args.end(),
            {"--banner", "Oracle Database 10g Enterprise Edition Release 10.2.0.4.0 - 64bit Production"});
        return args;
    }
};

TEST_F(TriggerDesignerOnOldServer, ADisabledNewTriggerIsCreatedThenDisabledAndErrorsKeepTheirLines)
{
    // The trigger list read again after the disable runs off the GUI thread.
    const GuiThreadWatched watched;
    TriggerDesign *designer = newTrigger();
    ASSERT_TRUE(designer);
    EXPECT_FALSE(designer->compoundButton()->isVisibleTo(designer->triggerPage())) << "no compound before 11";
    EXPECT_FALSE(designer->followsTableView()->isVisibleTo(designer->advancedTab()));
    designer->tableOwnerComboBox()->setEditText("DEMO");
    designer->tableNameComboBox()->setEditText("EMP");
    designer->insertButton()->setChecked(true);
    designer->enabledButton()->setChecked(false);
    EXPECT_EQ(
        previewText(designer).toStdString(),
        "CREATE OR REPLACE TRIGGER \"<trigger_name>\"\n BEFORE INSERT ON DEMO.EMP\nBEGIN\n  NULL;\nEND;\n/\n"
        "ALTER TRIGGER \"<trigger_name>\" DISABLE;");
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    {
        NameBoxAnswer answer(QString("QUIET_T"));
        designer->saveBtn()->click();
        WaitForDesignerJobs();
    }
    EXPECT_EQ(saveErrorText(), "");
    EXPECT_EQ(value("SELECT STATUS FROM SYS.ALL_TRIGGERS WHERE TRIGGER_NAME = 'QUIET_T'"), "DISABLED");
    EXPECT_FALSE(designer->enabledButton()->isChecked()) << "read back";
    EXPECT_FALSE(designer->isModified());

    // A body with an error on its third line is stored and listed at that line.
    designer->editorView()->setString("BEGIN\n  NULL;\n  NOPE;\nEND;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_EQ(saveErrorText(), "");
    ASSERT_FALSE(designer->errorList().isEmpty());
    EXPECT_EQ(designer->errorList().first().line, 3);
    EXPECT_TRUE(designer->isErrorTableShown());
    EXPECT_EQ(designer->editorView()->string(), "BEGIN\n  NULL;\n  NOPE;\nEND;");
    EXPECT_EQ(value("SELECT STATUS FROM SYS.ALL_TRIGGERS WHERE TRIGGER_NAME = 'QUIET_T'"), "DISABLED")
        << "made again, still disabled";
}

// On a slow server the trigger designer's statements run on the connection's worker: the nested
// table's column list of a view trigger, and the ALTER that disables a trigger made again on a server
// before 11.
class TriggerJobsOnSlowServer : public OnSlowServer<TriggerDesignerOnOldServer>
{
protected:
    QStringList beforeStart() const override
    {
        return TriggerDesignerOnOldServer::beforeStart()
               << "CREATE TYPE PHONES_T AS TABLE OF VARCHAR2 (20)"
               << "CREATE TABLE CONTACTS (ID NUMBER, PHONES PHONES_T)"
               << "CREATE VIEW CONTACTS_V AS SELECT ID, PHONES FROM CONTACTS";
    }
    int slow(const char *text, uint32_t milliseconds = 1500)
    {
        return SlowStatements(*server, text, milliseconds);
    }
    // A new trigger on the view with its nested table box ticked; the column list is on its way.
    TriggerDesign *onNestedTableOf(const QString &view)
    {
        TriggerDesign *designer = newTrigger();
        if (!designer)
            return nullptr;
        designer->triggerTypePopupButton()->setCurrentIndex(kTriggerOnView);
        designer->tableOwnerComboBox()->setEditText("DEMO");
        designer->tableNameComboBox()->setEditText(view);
        designer->nestedTableButton()->setChecked(true);
        return designer;
    }
    // Closed as the user closes it, the close question answered "do not save".
    void closeUnsaved(TriggerDesign *designer)
    {
        KRVTabViewItem *item = tabOf(designer);
        ASSERT_TRUE(item);
        item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::processEvents();
        for (QMessageBox *alert : main->window()->findChildren<QMessageBox *>("closeAlert"))
            for (QAbstractButton *button : alert->buttons())
                if (alert->isVisible() && button->text() == Localized("donotsave"))
                    button->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool workerIdle() { return WorkerIdle(*main->GetSelectedServer()->sqlConnection()); }
};

TEST_F(TriggerJobsOnSlowServer, TheNestedTableColumnsLoadWhileTheWindowAnswers)
{
    slow("ALL_COLL_TYPES");
    QPointer<TriggerDesign> designer = onNestedTableOf("CONTACTS_V");
    ASSERT_TRUE(designer);
    EXPECT_TRUE(designer->isProcessing()) << "the columns came before the server answered";
    LoopTurnsWhile loading([&] { return designer && designer->isProcessing(); });
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_GE(loading.turns(), 3) << "the loop turned while the server was slow";
    EXPECT_EQ(slow("", 0), 1) << "the column list was the slow statement";
    QComboBox *columns = designer->nestedTableComboBox();
    ASSERT_EQ(columns->count(), 1);
    EXPECT_EQ(columns->itemText(0), "PHONES");
    EXPECT_EQ(columns->currentText(), "") << "a new view's column is chosen anew";

    // The columns of one view are asked, then of a view without a nested table: the first answer
    // comes after the second load began and is dropped.
    designer->tableNameComboBox()->setEditText("EMP_DETAILS");
    EXPECT_TRUE(WaitForDesignerJobs());
    ASSERT_EQ(columns->count(), 0);
    int shown = 0;
    QObject::connect(columns->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int first, int last) { shown += last - first + 1; });
    slow("ALL_COLL_TYPES");
    designer->tableNameComboBox()->setEditText("CONTACTS_V");
    designer->tableNameComboBox()->setEditText("EMP_DETAILS");
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_EQ(slow("", 0), 2) << "both loads reached the server";
    EXPECT_EQ(shown, 0) << "the older view's columns came back late and were shown";
    EXPECT_EQ(columns->count(), 0);

    // Closed during a load: the tab goes at once, the late list meets no designer.
    slow("ALL_COLL_TYPES");
    designer->tableNameComboBox()->setEditText("CONTACTS_V");
    ASSERT_TRUE(designer->isProcessing());
    closeUnsaved(designer);
    EXPECT_TRUE(RunEventsUntil([&] { return !designer; }, 60000)) << "the tab to close";
    EXPECT_TRUE(workerIdle()) << "the slow load to end";
    EXPECT_EQ(slow("", 0), 1) << "the load reached the server";
}

TEST_F(TriggerJobsOnSlowServer, TheDisableAfterASaveRunsInTheSaveAndAClosedTabWaitsForIt)
{
    for (const char *name : {"SLOW_QUIET", "CLOSED_QUIET"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(newTrigger());
        QPointer<TriggerDesign> designer = unsavedTab();
        ASSERT_TRUE(designer);
        designer->tableOwnerComboBox()->setEditText("DEMO");
        designer->tableNameComboBox()->setEditText("EMP");
        designer->insertButton()->setChecked(true);
        designer->enabledButton()->setChecked(false);
        slow(" DISABLE");
        LoopTurnsWhile saving([&] { return designer && designer->isProcessing(); });
        {
            NameBoxAnswer answer{QString(name)};
            designer->saveBtn()->click();
            EXPECT_EQ(answer.asked, 1);
        }
        EXPECT_TRUE(designer->isProcessing()) << "Save came back before its statements ran";
        const bool closing = QString(name).startsWith("CLOSED");
        if (closing) {
            KRVTabViewItem *item = tabOf(designer);
            ASSERT_TRUE(item);
            item->tabView()->tabControl()->closeTab(item);
            EXPECT_TRUE(tabOf(designer)) << "the tab stays until its save ended";
            EXPECT_TRUE(RunEventsUntil([&] { return !designer || !tabOf(designer); }, 60000))
                << "the tab to close";
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_FALSE(designer);
            EXPECT_EQ(sheets("closeAlert"), 0) << "the saved tab closes without asking";
        } else {
            EXPECT_TRUE(WaitForDesignerJobs());
            EXPECT_FALSE(designer->isModified());
            EXPECT_FALSE(designer->enabledButton()->isChecked()) << "read back disabled";
        }
        EXPECT_GE(saving.turns(), 3) << "the loop turned while the server was slow";
        EXPECT_EQ(slow("", 0), 1) << "the disable was the slow statement";
        EXPECT_EQ(saveErrorText(), "");
        EXPECT_EQ(value(QString("SELECT STATUS FROM SYS.ALL_TRIGGERS WHERE TRIGGER_NAME = '%1'").arg(name)),
                  "DISABLED");
    }
}

} // namespace
