// An object renamed from the object list while its designer is open: the designer's tab takes the new
// name and its Save works on the renamed object, never creating a second one under the old name.
#include "DesignersOnDemo.h"
#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/IndexDesign.h"
#include "designers/objects/SynonymDesign.h"
#include "designers/objects/TablespaceDesign.h"
#include "designers/source/SourceDesigners.h"
#include "designers/source/TriggerDesign.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableOptionsPage.h"
#include "grid/SQLExecuter.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/window/QueryWindowInstall.h"
#include "query/window/ViewDesign.h"
#include "support/DesignerJobs.h"
#include "support/SentStatementLog.h"
#include "ui/tabs/KRVWindowControllerTabViewItem.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

class RenameFollowedOnDemo : public DesignersOnDemo
{
protected:
    // The tablespace's rename needs the administrator's rights.
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = DesignersOnDemo::serverArgs();
        args[1] = "demo:demo:dba";
        return args;
    }
    void beforeDemo() override { InstallViewDesigners(); }
    void SetUp() override
    {
        DesignersOnDemo::SetUp();
        InstallSourceDesigners();
    }
    QStringList beforeStart() const override
    {
        return {"CREATE VIEW V_OLD AS SELECT ENAME FROM EMP",
                "CREATE TABLE T_OLD (ID NUMBER)",
                "CREATE SEQUENCE S_OLD",
                "CREATE SYNONYM SY_OLD FOR DEMO.EMP",
                "CREATE TABLE T_HOST (ID NUMBER)",
                "CREATE INDEX I_OLD ON T_HOST (ID)",
                "CREATE TRIGGER TR_OLD BEFORE INSERT ON T_HOST FOR EACH ROW BEGIN NULL; END;",
                "CREATE TABLESPACE TS_OLD DATAFILE '/u01/first.dbf' SIZE 10M"};
    }
    void TearDown() override
    {
        m_log.stop();
        for (ViewDesign *designer : openTabs<ViewDesign>())
            designer->setSqlEdited(false);
        DesignersOnDemo::TearDown();
    }
    // Rename on the listed row's menu, the new name typed into the cell and Return; answers once the
    // list shows the new name.
    bool renameListed(const QString &from, const QString &to)
    {
        selectListed(from);
        ColorOutlineView *list = main->majoroutlineview();
        list->setFocus();
        QMenu *menu = list->colorDelegate().menuForRow(list, list->currentIndex().row());
        QAction *rename = nullptr;
        for (QAction *action : menu ? menu->actions() : QList<QAction *>())
            if (action->text() == Localized("rename"))
                rename = action;
        if (!rename || !rename->isEnabled())
            return false;
        rename->trigger();
        auto *editor = list->viewport()->findChild<QLineEdit *>();
        if (!editor || editor->text() != from)
            return false;
        editor->setText(to);
        QTest::keyClick(editor, Qt::Key_Return);
        return RunEventsUntil([&] { return listed().contains(to) && !listed().contains(from); }, 10000);
    }
    SentStatementLog m_log;
};

// Per kind: the list, the designer opened by the Design button, an edit made on its page and its Save
// button clicked, waiting for the save to end.
struct Kind
{
    const char *name;
    int typeId;
    QString oldName;
    QString newName;
    std::function<QObject *(const QString &)> design;
    std::function<void(QObject *)> editAndSave;
    bool serverLevel = false; // listed under the connection, not the schema
    bool quotedName = true;   // the statements write the name in double quotes
};

TEST_F(RenameFollowedOnDemo, ADesignerOpenWhileItsObjectIsRenamedInTheListSavesUnderTheNewName)
{
    const auto first = [](auto tabs) -> QObject * { return tabs.size() == 1 ? tabs.first() : nullptr; };
    const QList<Kind> kinds = {
        {"view", kTypeIdView, "V_OLD", "V_NEW",
         [&](const QString &name) { return first(reopenListed<ViewDesign>(name, false)); },
         [](QObject *designer) {
             auto *view = static_cast<ViewDesign *>(designer);
             view->editor()->setString("SELECT ENAME, JOB FROM EMP");
             view->bottomBarView()->findChild<QToolButton *>("save")->click();
             RunEventsUntil([view] { return !view->isSaving(); }, 60000);
         }},
        {"table", kTypeIdTable, "T_OLD", "T_NEW",
         [&](const QString &name) { return first(reopenListed<TableDesign>(name, false)); },
         [](QObject *designer) {
             auto *table = static_cast<TableDesign *>(designer);
             QTest::keyClicks(table->commentPage()->txtComment, "kept");
             table->saveBtn()->click();
             WaitForDesignerJobs();
         }},
        {"sequence", kTypeIdSequence, "S_OLD", "S_NEW",
         [&](const QString &name) { return first(reopenListed<SequenceDesign_oracle>(name, false)); },
         [](QObject *designer) {
             auto *sequence = static_cast<SequenceDesign_oracle *>(designer);
             sequence->tabViewSegmentedControl()->setCurrentIndex(0);
             sequence->txtIncrement()->selectAll();
             QTest::keyClicks(sequence->txtIncrement(), "5");
             sequence->saveBtn()->click();
             WaitForDesignerJobs();
         }},
        {"synonym", kTypeIdSynonym, "SY_OLD", "SY_NEW",
         [&](const QString &name) { return first(reopenListed<SynonymDesign>(name, false)); },
         [](QObject *designer) {
             auto *synonym = static_cast<SynonymDesign *>(designer);
             synonym->tabViewSegmentedControl()->setCurrentIndex(0);
             QComboBox *target = synonym->comboObjName();
             target->lineEdit()->selectAll();
             QTest::keyClicks(target->lineEdit(), "DEPT");
             target->setEditText("DEPT"); // the inline completion may have run ahead
             QTest::keyClick(target->lineEdit(), Qt::Key_Return);
             WaitForDesignerJobs();
             synonym->saveBtn()->click();
             WaitForDesignerJobs();
         },
         false, false},
        {"index", kTypeIdIndex, "I_OLD", "I_NEW",
         [&](const QString &name) { return first(reopenListed<IndexDesign>(name, false)); },
         [](QObject *designer) {
             auto *index = static_cast<IndexDesign *>(designer);
             index->tabViewSegmentedControl()->setCurrentIndex(0);
             index->physicalAttributesButton()->click();
             PhysicalAttributes *sheet = index->physicalAttributesSheet();
             auto *pctFree = qobject_cast<QLineEdit *>(sheet->control(kPAPctFree));
             pctFree->selectAll();
             QTest::keyClicks(pctFree, "30");
             sheet->findChild<QPushButton *>("OKButton")->click();
             index->saveBtn()->click();
             WaitForDesignerJobs();
         },
         false, false},
        {"trigger", kTypeIdTrigger, "TR_OLD", "TR_NEW",
         [&](const QString &name) { return first(reopenListed<TriggerDesign>(name, false)); },
         [](QObject *designer) {
             auto *trigger = static_cast<TriggerDesign *>(designer);
             trigger->editorView()->setString("BEGIN\n  :NEW.ID := 1;\nEND;");
             trigger->saveBtn()->click();
             WaitForDesignerJobs();
         },
         false, false},
        {"tablespace", kTypeIdTablespace, "TS_OLD", "TS_NEW",
         [&](const QString &name) { return first(reopenListed<TablespaceDesign_oracle>(name, false)); },
         [](QObject *designer) {
             auto *tablespace = static_cast<TablespaceDesign_oracle *>(designer);
             tablespace->tabViewSegmentedControl()->setCurrentIndex(1);
             QCoreApplication::processEvents();
             tablespace->addFileButton()->click();
             QTableWidget *files = tablespace->fileTableView();
             const int row = files->rowCount() - 1;
             files->item(row, 0)->setText("second.dbf");
             files->item(row, 1)->setText("10");
             files->item(row, 2)->setText("M");
             tablespace->saveBtn()->click();
             WaitForDesignerJobs();
         },
         true, false},
    };
    for (const Kind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        const auto list = [&] { kind.serverLevel ? listServerKind(kind.typeId) : listKind(kind.typeId); };
        list();
        QObject *designer = kind.design(kind.oldName);
        ASSERT_TRUE(designer);
        auto *tab = qobject_cast<KRVViewController *>(designer);
        // The name, then its place (a table's design tab names its kind between them).
        ASSERT_TRUE(tab->tabTitle().startsWith(kind.oldName + " ")) << tab->tabTitle().toStdString();

        ASSERT_TRUE(renameListed(kind.oldName, kind.newName)) << listed().join(',').toStdString();
        EXPECT_TRUE(tab->tabTitle().startsWith(kind.newName + " ")) << tab->tabTitle().toStdString();
        EXPECT_TRUE(tabOf(designer) && tabOf(designer)->label().startsWith(kind.newName + " "));

        m_log.start(QStringLiteral("rename-%1.log").arg(kind.name));
        kind.editAndSave(designer);
        EXPECT_FALSE(saveError()) << saveErrorText().toStdString();
        dismissSaveError();
        QStringList sent = m_log.sentStartingWith({"CREATE ", "ALTER ", "COMMENT ", "RENAME "});
        m_log.stop();
        sent.removeIf([](const QString &statement) { return statement.startsWith("ALTER SESSION"); });
        ASSERT_FALSE(sent.isEmpty());
        for (const QString &statement : sent) {
            EXPECT_TRUE(statement.contains(kind.quotedName ? "\"" + kind.newName + "\"" : kind.newName))
                << statement.toStdString();
            EXPECT_FALSE(statement.contains(kind.oldName)) << statement.toStdString();
        }
        // The list read again after the save holds the renamed object alone.
        list();
        EXPECT_TRUE(listed().contains(kind.newName)) << listed().join(',').toStdString();
        EXPECT_FALSE(listed().contains(kind.oldName)) << listed().join(',').toStdString();
    }
}

// A data tab open while its view or table is renamed in the list: its tab shows the new name and its
// Reload reads the renamed object (the old name is gone: ORA-00942).
TEST_F(RenameFollowedOnDemo, ADataTabOpenWhileItsObjectIsRenamedInTheListReloadsTheRenamedObject)
{
    struct DataKind
    {
        const char *name;
        int typeId;
        QString oldName;
        QString newName;
        QString titlePrefix; // a view's data tab names its kind first
    };
    const DataKind kinds[] = {
        {"view", kTypeIdView, "V_OLD", "V_NEW", "[" + Localized("view") + "] "},
        {"table", kTypeIdTable, "T_OLD", "T_NEW", ""},
    };
    runAsDemo({"INSERT INTO T_OLD VALUES (7)"});
    for (const DataKind &kind : kinds) {
        SCOPED_TRACE(kind.name);
        listKind(kind.typeId);
        TableView *data = doubleClickListed(kind.oldName);
        ASSERT_TRUE(data) << "a data tab opened";
        KRVTabViewItem *tab = nullptr;
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *windowItem = dynamic_cast<KRVWindowControllerTabViewItem *>(item))
                if (windowItem->windowController() == data)
                    tab = item;
        ASSERT_TRUE(tab);
        ASSERT_TRUE(tab->label().startsWith(kind.titlePrefix + kind.oldName + " @"))
            << tab->label().toStdString();
        const int rows = GridRowCount(data->datasetView());
        ASSERT_GT(rows, 0);

        ASSERT_TRUE(renameListed(kind.oldName, kind.newName)) << listed().join(',').toStdString();
        EXPECT_TRUE(tab->label().startsWith(kind.titlePrefix + kind.newName + " @"))
            << tab->label().toStdString();

        m_log.start(QStringLiteral("rename-data-%1.log").arg(kind.name));
        QAction *reload = data->menuAction("ReloadDataButton:");
        ASSERT_TRUE(reload);
        reload->trigger();
        const auto fetched = [&] {
            return m_log.sentStartingWith({"SELECT ", "select "}).join('\n').contains(kind.newName);
        };
        EXPECT_TRUE(
            RunEventsUntil([&] { return fetched() && !data->sqlExecuter()->isGettingResult(); }, 30000))
            << "the reload ran";
        const QStringList sent = m_log.sentStartingWith({"SELECT ", "select "});
        m_log.stop();
        for (const QString &statement : sent)
            EXPECT_FALSE(statement.contains(kind.oldName)) << statement.toStdString();
        EXPECT_TRUE(data->sqlExecuter()->lastErrorMessage().isEmpty())
            << data->sqlExecuter()->lastErrorMessage().toStdString();
        EXPECT_EQ(GridRowCount(data->datasetView()), rows);
        tab->tabView()->tabControl()->closeTab(tab);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
