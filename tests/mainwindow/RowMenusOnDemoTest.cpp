// The object list's row menus in the whole program on the demo connection: the items a row's own
// object offers, what they send to the server and what they leave there, and the names their
// questions and windows show.

#include "Common/ObjectTypeId.h"
#include "DeleteConfirmation.h"
#include "DemoProgramFixture.h"
#include "access/SQLResult.h"
#include "app/TextFunctions.h"
#include "designers/table/TableDesign.h"
#include "designers/table/TableIndexesPage.h"
#include "mainwindow/commands/MenuModel.h"
#include "mainwindow/commands/ResourceMenus.h"
#include "model/TAdmQuery.h"
#include "platform/Localized.h"
#include "support/RunEventsUntil.h"
#include "support/SentStatementLog.h"
#include "support/WhenModal.h"
#include "transfer/export/ExportWizardWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMessageBox>
#include <QTableWidget>
#include <QTest>

namespace {

class RowMenusOnDemo : public DemoProgramWindow
{
protected:
    void TearDown() override
    {
        statements.stop();
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *wizard = qobject_cast<ExportWizardWindow *>(top); wizard && wizard->isVisible())
                wizard->close();
        DemoProgramWindow::TearDown();
    }
    // The list's row of that text selected alone, once it is listed.
    void selectListed(const QString &name) { selectListed(QStringList{name}); }
    // The list's rows of these texts selected, once they are listed.
    void selectListed(const QStringList &names)
    {
        QAbstractItemModel *model = main->objectListModel();
        const auto rowOf = [&](const QString &name) {
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->index(r, 0).data().toString() == name)
                    return r;
            return -1;
        };
        ColorOutlineView *list = main->majoroutlineview();
        list->clearSelection();
        for (const QString &name : names) {
            ASSERT_TRUE(RunEventsUntil([&] { return rowOf(name) >= 0; }, 20000)) << name.toStdString();
            list->selectionModel()->select(model->index(rowOf(name), 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        }
        list->setFocus();
        QCoreApplication::processEvents();
    }
    QStringList listed() const
    {
        QStringList names;
        QAbstractItemModel *model = main->objectListModel();
        for (int r = 0; r < model->rowCount(); ++r)
            names << model->index(r, 0).data().toString();
        return names;
    }
    // The menu a right click on the selected row opens, as it shows.
    QMenu *rowMenu()
    {
        ColorOutlineView *list = main->majoroutlineview();
        const QPoint at = list->visualRect(list->selectionModel()->selectedRows().value(0)).center();
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
        QCoreApplication::sendEvent(list->viewport(), &event);
        QMenu *menu = nullptr;
        RunEventsUntil([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); },
                       5000);
        return menu;
    }
    static QAction *itemTitled(const QMenu *menu, const char *key)
    {
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->text() == Localized(key) || item->text() == GetNeedPopupFormat(Localized(key)))
                return item;
        return nullptr;
    }
    QString firstValue(const QString &sql) const
    {
        std::unique_ptr<SQLResult> r = main->GetSelectedServer()->sqlConnection()->queryString(sql);
        const QVariant row = r ? r->fetchRowAsArray() : QVariant();
        if (r)
            r->fetchIsOver();
        return row.toList().value(0).toString();
    }

    SentStatementLog statements;
};

// The schema's own global XML schema is its to delete, compile and purge: the row menu offers the
// three as the bottom bar's Delete does, and its Delete removes it from the server.
TEST_F(RowMenusOnDemo, TheSchemasOwnGlobalXMLSchemaIsDeletedCompiledAndPurgedFromItsRowMenu)
{
    runAsDemo(
        {"BEGIN\nXDB.DBMS_XMLSchema.REGISTERSCHEMA(\nschemaurl => 'http://x.test/o''q.xsd',\nschemadoc => "
         "'<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\"><xs:element name=\"o\" "
         "type=\"xs:string\"/></xs:schema>',\nlocal => FALSE,\ngenTypes => FALSE,\ngenBean => "
         "FALSE,\ngenTables => FALSE,\nforce => FALSE,\nowner => 'DEMO'\n);\nEND;"});
    SelectDemoSchema(main.get(), kTypeIdXMLSchema);
    selectListed("http://x.test/o'q.xsd");
    QMenu *menu = rowMenu();
    ASSERT_TRUE(menu);
    QAction *remove = itemTitled(menu, "deletexmlschema");
    ASSERT_TRUE(remove);
    EXPECT_TRUE(remove->isEnabled());
    QAction *maintain = MenuItemWithTag(menu, kMaintainTag);
    ASSERT_TRUE(maintain && maintain->menu());
    maintain->menu()->popup(menu->geometry().topRight() + QPoint(0, menu->actionGeometry(maintain).top()));
    QCoreApplication::processEvents();
    for (const char *key : {"compile", "purgexmlschema"}) {
        QAction *item = itemTitled(maintain->menu(), key);
        ASSERT_TRUE(item) << key;
        EXPECT_TRUE(item->isEnabled()) << key;
    }
    maintain->menu()->hide();
    menu->hide();

    EXPECT_FALSE(TriggerAndConfirmDelete(remove).isEmpty()) << "asked";
    EXPECT_EQ(firstValue("SELECT COUNT(*) FROM ALL_XML_SCHEMAS WHERE SCHEMA_URL = 'http://x.test/o''q.xsd'"),
              "0");
}

// Duplicate Table of a table keyed by a plain TIMESTAMP: the copy's key column is written without
// NULL, and the copy on the server has the key with the column NOT NULL.
TEST_F(RowMenusOnDemo, DuplicateTableWritesATimestampKeyColumnWithoutNull)
{
    runAsDemo({"CREATE TABLE TS_T (ts timestamp primary key, n number)"});
    SelectDemoSchema(main.get(), kTypeIdTable);
    selectListed("TS_T");
    QMenu *menu = rowMenu();
    QAction *duplicate = itemTitled(menu, "duplicatetable");
    ASSERT_TRUE(duplicate && duplicate->isEnabled());
    menu->hide();
    statements.start("duplicate-table.log");
    duplicate->trigger();
    ASSERT_TRUE(RunEventsUntil([&] { return listed().contains("TS_T_copy"); }, 20000));
    const QStringList created = statements.sentStartingWith({"CREATE TABLE"});
    ASSERT_EQ(created.size(), 1) << created.join('\n').toStdString();
    EXPECT_TRUE(created[0].contains("\"TS\" TIMESTAMP(6),")) << created[0].toStdString();
    EXPECT_FALSE(created[0].contains("TIMESTAMP(6) NULL")) << created[0].toStdString();
    EXPECT_TRUE(created[0].contains("PRIMARY KEY")) << created[0].toStdString();
    EXPECT_EQ(firstValue("SELECT NULLABLE FROM ALL_TAB_COLUMNS WHERE OWNER = 'DEMO' AND TABLE_NAME = "
                         "'TS_T_copy' AND COLUMN_NAME = 'TS'"),
              "N");
    EXPECT_EQ(firstValue("SELECT COUNT(*) FROM ALL_CONSTRAINTS WHERE OWNER = 'DEMO' AND TABLE_NAME = "
                         "'TS_T_copy' AND CONSTRAINT_TYPE = 'P'"),
              "1");
}

// The table designer's Indexes tab, opened by the row menu's Design Table, shows each column of an
// index with its order as the dictionary gives it.
TEST_F(RowMenusOnDemo, TheIndexesTabShowsAnAscendingColumnWithItsOrder)
{
    runAsDemo({"CREATE INDEX EMP_ENAME ON EMP (ENAME)", "CREATE INDEX EMP_SAL_D ON EMP (SAL DESC, EMPNO)"});
    SelectDemoSchema(main.get(), kTypeIdTable);
    selectListed("EMP");
    QMenu *menu = rowMenu();
    QAction *design = itemTitled(menu, "designtable");
    ASSERT_TRUE(design && design->isEnabled());
    menu->hide();
    design->trigger();
    TableDesign_oracle *designer = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
                if (auto *d = qobject_cast<TableDesign_oracle *>(item->identifier()))
                    designer = d;
            return designer && !designer->indexdefs().isEmpty();
        },
        20000));
    designer->selectPage(TABLE_INDEX_ID);
    TableIndexesPage *page = designer->indexesPage();
    ASSERT_TRUE(page);
    QStringList shown;
    for (int r = 0; r < page->model->rowCount(); ++r)
        shown << page->model->index(r, IndexesGridModel::Name).data().toString() + ": " +
                     page->model->index(r, IndexesGridModel::Fields).data().toString();
    shown.sort();
    EXPECT_EQ(shown.join(" | ").toStdString(), "EMP_ENAME: ENAME ASC | EMP_SAL_D: SAL DESC, EMPNO ASC");
}

// A saved query named with a slash is asked about by the name the list shows, and the Export Wizard
// opened on it lists the saved queries so, without one deleted before.
TEST_F(RowMenusOnDemo, SavedQueriesAreNamedAsListedInTheDeleteQuestionAndTheExportWizard)
{
    SelectDemoSchema(main.get(), kTypeIdQuery);
    const QString folder = TAdmQuery::folderOfHolder(main->GetSelectedDatabase().get());
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *file : {"a:b.sql", "a:b_copy.sql"}) {
        QFile sql(folder + "/" + file);
        ASSERT_TRUE(sql.open(QIODevice::WriteOnly));
        sql.write("SELECT DNAME FROM DEPT");
    }
    main->RefreshByEntityId(kTypeIdQuery);
    selectListed("a/b_copy");
    QMenu *menu = rowMenu();
    QAction *remove = itemTitled(menu, "deletequery");
    ASSERT_TRUE(remove && remove->isEnabled());
    menu->hide();
    const QString asked = TriggerAndConfirmDelete(remove);
    EXPECT_TRUE(asked.contains("a/b_copy?")) << asked.toStdString();
    EXPECT_FALSE(QFile::exists(folder + "/a:b_copy.sql"));

    selectListed("a/b");
    menu = rowMenu();
    QAction *exportItem = itemTitled(menu, "exportwizard");
    ASSERT_TRUE(exportItem && exportItem->isEnabled());
    menu->hide();
    exportItem->trigger();
    ExportWizardWindow *wizard = nullptr;
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            for (QWidget *top : QApplication::topLevelWidgets())
                if (auto *w = qobject_cast<ExportWizardWindow *>(top); w && w->isVisible())
                    wizard = w;
            return wizard != nullptr;
        },
        20000));
    const auto *objects = wizard->findChild<QTableWidget *>("exportObjects");
    ASSERT_TRUE(objects);
    QStringList sources;
    for (int r = 0; r < objects->rowCount(); ++r)
        sources << objects->item(r, 2)->text();
    EXPECT_EQ(sources.join(", ").toStdString(), "a/b") << "the deleted a/b_copy is not listed";
}

} // namespace

namespace {

// Maintain > Compile for Debug from a routine's row: the list read again keeps the routine selected, as
// a materialized view log's redrawn row stays, so the next command acts on it; the selection was lost.
TEST_F(RowMenusOnDemo, ARoutineCompiledForDebugStaysSelected)
{
    SelectDemoSchema(main.get(), kTypeIdProcedure);
    selectListed("RAISE_SALARY");
    QMenu *menu = rowMenu();
    ASSERT_TRUE(menu);
    QAction *maintain = MenuItemWithTag(menu, kMaintainTag);
    ASSERT_TRUE(maintain && maintain->menu());
    maintain->menu()->popup(menu->geometry().topRight() + QPoint(0, menu->actionGeometry(maintain).top()));
    QCoreApplication::processEvents();
    QAction *debug = itemTitled(maintain->menu(), "compilefordebug");
    ASSERT_TRUE(debug && debug->isEnabled());
    statements.start("statements.log");
    QTest::mouseClick(maintain->menu(), Qt::LeftButton, {}, maintain->menu()->actionGeometry(debug).center());
    menu->hide();
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            return !statements.sentStartingWith({"ALTER PROCEDURE"}).isEmpty() &&
                   !QApplication::activePopupWidget();
        },
        20000))
        << "the compile sent";
    QCoreApplication::processEvents();
    const QString sent = statements.sentStartingWith({"ALTER PROCEDURE"}).value(0);
    EXPECT_TRUE(sent.contains("RAISE_SALARY") && sent.contains("COMPILE DEBUG")) << sent.toStdString();
    ColorOutlineView *list = main->majoroutlineview();
    QStringList selected;
    for (const QModelIndex &row : list->selectionModel()->selectedRows())
        selected << row.data().toString();
    EXPECT_EQ(selected, QStringList{"RAISE_SALARY"});
    EXPECT_TRUE(listed().contains("DEPT_HEADCOUNT")) << "the list read again";
}

// A collection type has no body: its row menu offers no Design Type Body and its delete question no
// Drop Body Only; an object type with a body offers both. Drop Body Only on a selection holding both
// drops the one body there is and names the type left without one; nothing passed unsaid.
TEST_F(RowMenusOnDemo, DropBodyOnlyAndDesignTypeBodyAreOfferedWhereABodyCanBe)
{
    runAsDemo({"CREATE TYPE NAMES_T AS TABLE OF VARCHAR2(30)"});
    SelectDemoSchema(main.get(), kTypeIdType);
    const auto bodyCount = [&] {
        return firstValue("SELECT COUNT(*) FROM ALL_OBJECTS WHERE OBJECT_NAME = 'ADDRESS_T' AND "
                          "OBJECT_TYPE = 'TYPE BODY'");
    };
    ASSERT_EQ(bodyCount(), "1");
    // Opens the row menu, answers whether Design Type Body is enabled, and clicks Delete Type there;
    // the question's buttons are read and the one titled by `answer` clicked.
    const auto deleteFromMenu = [&](const char *answer, bool *designBodyEnabled) {
        QStringList buttons;
        QMenu *menu = rowMenu();
        QAction *designBody = itemTitled(menu, "designtypebody");
        QAction *remove = itemTitled(menu, "deletetype");
        EXPECT_TRUE(designBody && remove && remove->isEnabled());
        if (!designBody || !remove)
            return buttons;
        *designBodyEnabled = designBody->isEnabled();
        WhenModal("deleteConfirmation", [&](QWidget *modal) {
            auto *box = qobject_cast<QMessageBox *>(modal);
            ASSERT_TRUE(box);
            QAbstractButton *chosen = nullptr;
            for (QAbstractButton *button : box->buttons()) {
                buttons << button->text();
                if (button->text() == Localized(answer))
                    chosen = button;
            }
            ASSERT_TRUE(chosen) << answer;
            QTest::mouseClick(chosen, Qt::LeftButton);
        });
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(remove).center());
        QCoreApplication::processEvents();
        return buttons;
    };

    selectListed("NAMES_T");
    bool designBody = true;
    const QStringList collectionButtons = deleteFromMenu("cancel", &designBody);
    EXPECT_FALSE(designBody) << "a collection type has no body to design";
    EXPECT_EQ(collectionButtons.join(", ").toStdString(),
              (Localized("ok") + ", " + Localized("cancel")).toStdString());

    selectListed("ADDRESS_T");
    designBody = false;
    EXPECT_TRUE(deleteFromMenu("cancel", &designBody).contains(Localized("dropbodyonly")));
    EXPECT_TRUE(designBody);

    QString told;
    WhenModal("nobodytodrop", [&](QWidget *modal) {
        told = static_cast<QMessageBox *>(modal)->text();
        static_cast<QMessageBox *>(modal)->accept();
    });
    selectListed({"ADDRESS_T", "NAMES_T"});
    EXPECT_TRUE(deleteFromMenu("dropbodyonly", &designBody).contains(Localized("dropbodyonly")));
    ASSERT_TRUE(RunEventsUntil([&] { return !told.isEmpty(); }, 20000)) << "the type without a body is named";
    EXPECT_EQ(told, Localized("nobodytodrop").arg("NAMES_T"));
    EXPECT_EQ(bodyCount(), "0");
    EXPECT_EQ(firstValue("SELECT COUNT(*) FROM ALL_TYPES WHERE TYPE_NAME IN ('ADDRESS_T', 'NAMES_T')"), "2")
        << "both types stay";
    EXPECT_TRUE(RunEventsUntil([&] { return listed().contains("ADDRESS_T") && listed().contains("NAMES_T"); },
                               20000));
}

} // namespace
