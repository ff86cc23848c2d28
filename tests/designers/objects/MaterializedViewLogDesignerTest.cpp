// The materialized view log designer in the program on the stand-in: New Materialized View Log on
// EMP saved with a primary key, row ids and a filter column, the list showing it and the designer bound to it
// with the options it has fixed; then altered: cache turned on and off, SEQUENCE added, and an unchanged log
// saving nothing. With KORVANE_SCREENSHOT_DIR set, pictures of the designer are saved.
#include "DesignersOnDemo.h"
#include "support/DesignerJobs.h"

#include "designers/common/PhysicalAttributes.h"
#include "designers/objects/MaterializedViewLogDesign.h"
#include "model/TAdmSchema.h"
#include "model/oracle/TAdmMaterializedViewLog.h"
#include "support/GuiThreadWatched.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>

namespace {

class MaterializedViewLogDesignerOnDemo : public DesignersOnDemo
{
protected:
    static void choose(QComboBox *box, const QString &title)
    {
        ASSERT_GE(box->findText(title), 0) << title.toStdString();
        box->setCurrentIndex(box->findText(title));
    }
    QString logFlags() const
    {
        auto result = main->GetSelectedServer()->sqlConnection()->queryString(
            "SELECT L.PRIMARY_KEY || L.ROWIDS || L.SEQUENCE || L.FILTER_COLUMNS || ':' || TRIM(T.CACHE) FROM SYS.ALL_MVIEW_LOGS L, "
            "SYS.ALL_TABLES T WHERE L.LOG_OWNER = 'DEMO' AND L.MASTER = 'EMP' AND T.OWNER = L.LOG_OWNER AND "
            "T.TABLE_NAME = L.LOG_TABLE");
        const QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
        return row.isEmpty() ? QString() : row.first().toString();
    }
    // The sheet's controls the designer leaves enabled on its server.
    static QList<PhysicalAttributesControl> enabledControls(MaterializedViewLogDesign *designer)
    {
        QList<PhysicalAttributesControl> enabled;
        for (int which = kPAPctFree; which <= kPAFreelistGroups; ++which)
            if (designer->physicalAttributesSheet()->control(PhysicalAttributesControl(which))->isEnabled())
                enabled << PhysicalAttributesControl(which);
        return enabled;
    }
    static void chooseMaster(MaterializedViewLogDesign *designer, const QString &name)
    {
        designer->tabViewSegmentedControl()->setCurrentIndex(0);
        QComboBox *master = designer->masterTableComboBox();
        master->setCurrentIndex(master->findText(name));
    }
};

TEST_F(MaterializedViewLogDesignerOnDemo, ANewLogOnEmpIsCreatedListedAndBound)
{
    // The masters and the saved log are read off the GUI thread.
    const GuiThreadWatched watched;
    EXPECT_TRUE(DesignerRegistry::shared().holds("MaterializedViewLogDesign"));
    listKind(57);
    ASSERT_TRUE(main->PerformNamedAction("NewMaterializedViewLog:", nullptr));
    ASSERT_EQ(openTabs<MaterializedViewLogDesign>().size(), 1);
    MaterializedViewLogDesign *designer = openTabs<MaterializedViewLogDesign>().first();
    WaitForDesignerJobs();
    EXPECT_EQ(designer->tabTitle(), Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_TRUE(designer->saveAsBtn() == nullptr || designer->saveAsBtn()->isHidden());
    EXPECT_GE(designer->masterTableComboBox()->findText("EMP"), 0);
    EXPECT_GE(designer->tablespacePopupButton()->findText("USERS"), 0);
    EXPECT_FALSE(designer->parallelTextField()->isEnabled());

    chooseMaster(designer, "EMP");
    designer->primaryKeyButton()->click();
    designer->rowIdButton()->click();
    EXPECT_TRUE(designer->isModified());
    saveScreenshot(main->window(), "mviewlog-design");
    EXPECT_EQ(previewText(designer), "CREATE MATERIALIZED VIEW LOG ON DEMO.EMP WITH PRIMARY KEY,ROWID;");
    // The grid offers EMP's columns outside its primary key; a tick makes a filter column.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    QTableWidget *grid = designer->filterColumnsTableView();
    QStringList offered;
    for (int row = 0; row < grid->rowCount(); ++row)
        offered << grid->item(row, 1)->text();
    EXPECT_EQ(offered, QStringList({"ENAME", "JOB", "MGR", "HIREDATE", "SAL", "COMM", "DEPTNO"}));
    grid->item(static_cast<int>(offered.indexOf("SAL")), 0)->setCheckState(Qt::Checked);
    EXPECT_EQ(previewText(designer),
              "CREATE MATERIALIZED VIEW LOG ON DEMO.EMP WITH PRIMARY KEY,ROWID (\"SAL\");");
    saveScreenshot(main->window(), "mviewlog-preview");

    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_TRUE(listed().contains("EMP"));
    ASSERT_TRUE(designer->materializedViewLog());
    EXPECT_EQ(designer->materializedViewLog()->name(), "EMP");
    EXPECT_TRUE(designer->materializedViewLog()->primaryKey());
    EXPECT_TRUE(designer->materializedViewLog()->rowId());
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(designer->tabTitle(), "EMP @DEMO (KORVANE_DEMO)");
    // The options the log records are fixed; the master too.
    EXPECT_TRUE(designer->primaryKeyButton()->isChecked());
    EXPECT_FALSE(designer->primaryKeyButton()->isEnabled());
    EXPECT_FALSE(designer->masterTableComboBox()->isEnabled());
    EXPECT_EQ(previewText(designer), "");
    EXPECT_EQ(designer->cachePopupButton()->currentText(), "NOCACHE");
    EXPECT_EQ(designer->cachePopupButton()->findText(""), -1);
    EXPECT_EQ(logFlags(), "YESYESNOYES:N");

    // Caching on, then off again: only that clause each time.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    choose(designer->cachePopupButton(), "CACHE");
    EXPECT_EQ(previewText(designer), "ALTER MATERIALIZED VIEW LOG ON DEMO.EMP CACHE;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(logFlags(), "YESYESNOYES:Y");
    EXPECT_TRUE(designer->materializedViewLog()->cache());
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    choose(designer->cachePopupButton(), "NOCACHE");
    EXPECT_EQ(previewText(designer), "ALTER MATERIALIZED VIEW LOG ON DEMO.EMP NOCACHE;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(logFlags(), "YESYESNOYES:N");

    // SEQUENCE added; ROWID, which the log has, is not repeated.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    designer->sequenceButton()->click();
    EXPECT_EQ(previewText(designer), "ALTER MATERIALIZED VIEW LOG ON DEMO.EMP ADD SEQUENCE;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(logFlags(), "YESYESYESYES:N");
    EXPECT_FALSE(designer->sequenceButton()->isEnabled());

    // Edited back to what the log is: Save runs nothing and clears the mark.
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    choose(designer->cachePopupButton(), "CACHE");
    choose(designer->cachePopupButton(), "NOCACHE");
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(previewText(designer), "");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_FALSE(designer->isModified());
    EXPECT_EQ(logFlags(), "YESYESYESYES:N");

    // A second log on the same master is refused by the server and leaves the new designer edited.
    ASSERT_TRUE(main->PerformNamedAction("NewMaterializedViewLog:", nullptr));
    ASSERT_EQ(openTabs<MaterializedViewLogDesign>().size(), 2);
    MaterializedViewLogDesign *second = openTabs<MaterializedViewLogDesign>().last();
    chooseMaster(second, "EMP");
    second->saveBtn()->click();
    WaitForDesignerJobs();
    EXPECT_TRUE(saveErrorText().contains("ORA-12000")) << saveErrorText().toStdString();
    dismissSaveError();
    EXPECT_TRUE(second->isModified());
}

// The degree field shows what the statement takes: "3z" stayed on screen while the statement said
// PARALLEL with no degree at all.
TEST_F(MaterializedViewLogDesignerOnDemo, TheDegreeFieldShowsWhatTheStatementTakes)
{
    struct Case
    {
        QString typed;
        QString shown;
        QString statement;
        bool untick = false; // the box turned off again after typing
    };
    const QList<Case> cases = {
        {"3z", "3", "CREATE MATERIALIZED VIEW LOG ON DEMO.EMP PARALLEL 3;"},
        {"1e2", "12", "CREATE MATERIALIZED VIEW LOG ON DEMO.EMP PARALLEL 12;"},
        {"-4", "4", "CREATE MATERIALIZED VIEW LOG ON DEMO.EMP PARALLEL 4;"},
        // The degree typed is the degree sent; a box turned off sends no parallel clause.
        {"2", "2", "CREATE MATERIALIZED VIEW LOG ON DEMO.EMP PARALLEL 2;"},
        {"4", "4", "CREATE MATERIALIZED VIEW LOG ON DEMO.EMP;", true},
    };
    listKind(57);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        ASSERT_TRUE(main->PerformNamedAction("NewMaterializedViewLog:", nullptr));
        MaterializedViewLogDesign *designer = openTabs<MaterializedViewLogDesign>().last();
        WaitForDesignerJobs();
        chooseMaster(designer, "EMP");
        QTest::mouseClick(designer->parallelButton(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, designer->parallelButton()->height() / 2));
        ASSERT_TRUE(designer->parallelTextField()->isEnabled());
        QTest::keyClicks(designer->parallelTextField(), c.typed);
        EXPECT_EQ(designer->parallelTextField()->text(), c.shown);
        if (c.untick) {
            QTest::mouseClick(designer->parallelButton(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(4, designer->parallelButton()->height() / 2));
            EXPECT_FALSE(designer->parallelTextField()->isEnabled());
        }
        EXPECT_EQ(previewText(designer), c.statement);
    }
}

// The storage sheet's values go into the log table's clauses and the stand-in keeps them.
TEST_F(MaterializedViewLogDesignerOnDemo, ThePhysicalAttributesSheetSetsTheLogTablesStorage)
{
    listKind(57);
    ASSERT_TRUE(main->PerformNamedAction("NewMaterializedViewLog:", nullptr));
    ASSERT_EQ(openTabs<MaterializedViewLogDesign>().size(), 1);
    MaterializedViewLogDesign *designer = openTabs<MaterializedViewLogDesign>().first();
    chooseMaster(designer, "EMP");
    designer->rowIdButton()->click();
    designer->setModifiedFlag(false);
    designer->physicalAttributesButton()->click();
    PhysicalAttributes *sheet = designer->physicalAttributesSheet();
    ASSERT_TRUE(sheet->isVisible());
    // From 10g on the server manages PCTUSED, INITRANS, MAXTRANS and the free lists.
    EXPECT_EQ(enabledControls(designer), (QList<PhysicalAttributesControl>{
                                             kPAPctFree, kPAInitial, kPAInitialUnit, kPANext, kPANextUnit,
                                             kPAMinExtents, kPAMaxExtents, kPAPctIncrease, kPABufferPool}));
    auto *pctFree = qobject_cast<QLineEdit *>(sheet->control(kPAPctFree));
    pctFree->selectAll();
    QTest::keyClicks(pctFree, "20");
    sheet->findChild<QPushButton *>("OKButton")->click();
    EXPECT_TRUE(designer->isModified());
    EXPECT_EQ(previewText(designer).toStdString(),
              "CREATE MATERIALIZED VIEW LOG ON DEMO.EMP PCTFREE 20 WITH ROWID;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    auto result = main->GetSelectedServer()->sqlConnection()->queryString(
        "SELECT T.PCT_FREE FROM SYS.ALL_MVIEW_LOGS L, SYS.ALL_TABLES T WHERE L.LOG_OWNER = 'DEMO' AND L.MASTER = "
        "'EMP' AND T.OWNER = L.LOG_OWNER AND T.TABLE_NAME = L.LOG_TABLE");
    const QVariantList row = result ? result->fetchRowAsArray().toList() : QVariantList();
    EXPECT_EQ(row.value(0).toString(), "20");
}

template <const char *Banner>
class MaterializedViewLogDesignerOnRelease : public MaterializedViewLogDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = MaterializedViewLogDesignerOnDemo::serverArgs();
        args.insert(args.end(), {"--banner", Banner});
        return args;
    }
};
constexpr char kLogRelease806[] = "Oracle8 Enterprise Edition Release 8.0.6.0.0 - Production";
using MaterializedViewLogDesignerOn806 = MaterializedViewLogDesignerOnRelease<kLogRelease806>;

TEST_F(MaterializedViewLogDesignerOn806, TheStatementsSaySnapshotLog)
{
    listKind(57);
    ASSERT_TRUE(main->PerformNamedAction("NewMaterializedViewLog:", nullptr));
    ASSERT_EQ(openTabs<MaterializedViewLogDesign>().size(), 1);
    MaterializedViewLogDesign *designer = openTabs<MaterializedViewLogDesign>().first();
    chooseMaster(designer, "EMP");
    designer->primaryKeyButton()->click();
    EXPECT_EQ(previewText(designer).toStdString(), "CREATE SNAPSHOT LOG ON DEMO.EMP WITH PRIMARY KEY;");
    EXPECT_EQ(enabledControls(designer).size(), kPAFreelistGroups + 1);
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_TRUE(listed().contains("EMP"));
}

} // namespace

// The administrator's login holds no EMP of its own; DEMO's log on EMP is designed there.
class MaterializedViewLogDesignerAsAdministrator : public MaterializedViewLogDesignerOnDemo
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = MaterializedViewLogDesignerOnDemo::serverArgs();
        args.insert(args.end(), {"--user", "demoadmin:demoadmin:dba"});
        return args;
    }
    QStringList beforeStart() const override
    {
        return {"CREATE MATERIALIZED VIEW LOG ON EMP WITH PRIMARY KEY"};
    }
    void saveMoreConnections() override { SaveDemoConnection("KORVANE_DEMO_ADMIN", "demoadmin"); }
};

// The statement names the master in its schema: on the administrator's login ON EMP named the table
// of whichever schema the session last worked in, and once the user had looked at the login's own
// schema the cache change of DEMO's log was refused (ORA-00942).
TEST_F(MaterializedViewLogDesignerAsAdministrator, DemosLogIsAlteredInItsSchemaFromAnotherLogin)
{
    QAbstractItemModel *tree = main->connectionTreeModel();
    {
        PasswordPromptAnswer answer(QString("demoadmin"));
        main->connectionTree()->setCurrentIndex(ChildNamed(tree, {}, "KORVANE_DEMO_ADMIN"));
        main->OpenConnection(nullptr);
        ASSERT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000));
    }
    const QModelIndex others =
        ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO_ADMIN"), Localized("otherschemas"));
    ASSERT_TRUE(others.isValid());
    main->connectionTree()->expand(others);
    const QModelIndex demo = ChildNamed(tree, others, "DEMO");
    ASSERT_TRUE(demo.isValid());
    main->setSelectedType(57);
    main->connectionTree()->setCurrentIndex(demo);
    main->didSelectConnectionTree();
    auto schema = std::dynamic_pointer_cast<TAdmSchema>(main->GetSelectedDatabase());
    ASSERT_TRUE(schema);
    ASSERT_TRUE(schema->Activate());
    main->didSelectConnectionTree();
    main->majoroutlineview()->setFocus();
    QCoreApplication::processEvents();
    const QList<MaterializedViewLogDesign *> opened = reopenListed<MaterializedViewLogDesign>("EMP", true);
    ASSERT_EQ(opened.size(), 1);
    MaterializedViewLogDesign *designer = opened.first();
    WaitForDesignerJobs();
    // The user looks at the login's own schema meanwhile: the session now works in that one.
    main->connectionTree()->setCurrentIndex(
        ChildNamed(tree, ChildNamed(tree, {}, "KORVANE_DEMO_ADMIN"), "DEMOADMIN"));
    main->didSelectConnectionTree();
    QCoreApplication::processEvents();
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    choose(designer->cachePopupButton(), "CACHE");
    EXPECT_EQ(previewText(designer), "ALTER MATERIALIZED VIEW LOG ON DEMO.EMP CACHE;");
    designer->saveBtn()->click();
    WaitForDesignerJobs();
    ASSERT_FALSE(saveError()) << saveErrorText().toStdString();
    EXPECT_EQ(logFlags(), "YESNONONO:Y");
}

// The storage sheet opens inside the designer's window beside the log's settings: it opened over the
// middle of the window, hiding half of the Cache and Logging pop-ups; its first buffer pool item says
// DEFAULT, the pool it stands for, where it showed nothing.
TEST_F(MaterializedViewLogDesignerOnDemo, ThePhysicalAttributesSheetOpensInsideTheWindow)
{
    listKind(57);
    ASSERT_TRUE(main->PerformNamedAction("NewMaterializedViewLog:", nullptr));
    MaterializedViewLogDesign *designer = openTabs<MaterializedViewLogDesign>().first();
    WaitForDesignerJobs();
    chooseMaster(designer, "EMP");
    EXPECT_EQ(designer->filterColumnsTableView()->rowCount(), 7) << "EMP's columns outside its key";
    QWidget *window = main->window();
    QTest::mouseClick(designer->physicalAttributesButton(), Qt::LeftButton);
    PhysicalAttributes *sheet = designer->physicalAttributesSheet();
    ASSERT_TRUE(RunEventsUntil([&] { return sheet->isVisible(); }, 5000));
    saveScreenshot(window, "mviewlog-physical-attributes");
    EXPECT_TRUE(window->frameGeometry().contains(sheet->frameGeometry()))
        << QDebug::toString(sheet->frameGeometry()).toStdString() << " in "
        << QDebug::toString(window->frameGeometry()).toStdString();
    EXPECT_GE(sheet->height(), sheet->sizeHint().height()) << "every row shows";
    // Beside the log's settings: the pop-ups it hid half of stay in view.
    for (QWidget *control : std::initializer_list<QWidget *>{
             designer->cachePopupButton(), designer->loggingPopupButton(), designer->tablespacePopupButton(),
             designer->parallelTextField(), designer->filterColumnsTableView()}) {
        const QRect shown(control->mapToGlobal(QPoint()), control->size());
        EXPECT_FALSE(sheet->frameGeometry().intersects(shown))
            << control->objectName().toStdString() << " " << QDebug::toString(shown).toStdString()
            << " under " << QDebug::toString(sheet->frameGeometry()).toStdString();
    }
    auto *pool = qobject_cast<QComboBox *>(sheet->control(kPABufferPool));
    ASSERT_TRUE(pool);
    EXPECT_EQ(pool->itemText(0), "DEFAULT");
    EXPECT_EQ(pool->currentIndex(), 0);
    // The default pool is no clause: the statement says nothing of it.
    sheet->findChild<QPushButton *>("OKButton")->click();
    EXPECT_EQ(previewText(designer), "CREATE MATERIALIZED VIEW LOG ON DEMO.EMP;");
}
