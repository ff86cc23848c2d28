// The export wizard as a new user reaches it: the program's whole install list, the demo connection
// as the demo set-up saves it (no saved password), Export Wizard on a table of the object list and
// Export Result in a query tab; the wizard driven through its widgets, the files read back by
// python3, the profile saved and opened again. With KORVANE_SCREENSHOT_DIR set, pictures of the
// wizard's steps are saved there.

#include "DeleteConfirmation.h"
#include "KorvaneMainResourcesLookups.h"
#include "MainWindowFixture.h"
#include "access/SQLResult.h"
#include "grid/TableView.h"
#include "mainwindow/ObjectIcons.h"
#include "mainwindow/TransferWizardOpener.h"
#include "model/EntityKinds.h"
#include "model/TAdmProfile.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "platform/UserDefaults.h"
#include "query/window/QueryView.h"
#include "support/GuiThreadWatched.h"
#include "support/HeaderTitlesFit.h"
#include "support/ReplaceQuestion.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "support/TestHome.h"
#include "support/WhenModal.h"
#include "tests/grid/GridLookups.h"
#include "tests/transfer/InProgramSupport.h"
#include "transfer/TAdmExportProfile.h"
#include "transfer/export/ExportRules.h"
#include "transfer/export/ExportWizardWindow.h"
#include "transfer/wizard/ImportWizard.h"
#include "ui/controls/ColorOutlineView.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <algorithm>

namespace {

// An export's run and its files take longer than the common wait allows.
bool WaitForExport(const std::function<bool()> &condition)
{
    return WaitFor(condition, 30000);
}

void WriteFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray ReadFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Presses a button of the next message box once it shows (of that object name when one is given).
void AnswerNextBox(const char *name, QMessageBox::StandardButton answer, QString *text = nullptr)
{
    WhenModal(name, [answer, text](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box) << "a message box";
        if (text)
            *text = box->text();
        box->button(answer)->click();
    });
}

QStringList ReadCsv(const QString &path)
{
    QProcess python;
    python.start("python3",
                 {"-c",
                  "import csv,sys\nfor r in csv.reader(open(sys.argv[1], newline='')): print('|'.join(r))",
                  path});
    python.waitForFinished(30000);
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

class ExportWizardInProgram : public DemoMainWindow
{
protected:
    void SetUp() override
    {
        DemoMainWindow::SetUp();
        InstallHooksOnce();
        main = started();
        folder = QString::fromStdString(korvane::test::TestHomePath()) + "/exported";
        QDir(folder).removeRecursively();
    }
    void TearDown() override
    {
        for (ExportWizardWindow *window : wizards()) {
            WaitForExport([window] { return !window->isRunning(); });
            window->close();
        }
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (qobject_cast<TableView *>(item->identifier()) ||
                qobject_cast<QueryView *>(item->identifier()))
                item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        DemoMainWindow::TearDown();
    }
    static QList<ExportWizardWindow *> wizards()
    {
        QList<ExportWizardWindow *> found;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *wizard = qobject_cast<ExportWizardWindow *>(top); wizard && wizard->isVisible())
                found << wizard;
        return found;
    }
    void selectListed(const QString &name, bool alone = true)
    {
        ColorOutlineView *list = main->majoroutlineview();
        // The focus first, as a click gives it: coming from the tree it clears the list's selection.
        list->setFocus();
        QCoreApplication::processEvents();
        if (alone)
            list->clearSelection();
        QAbstractItemModel *model = main->objectListModel();
        ASSERT_TRUE(WaitForExport([&] {
            for (int r = 0; r < model->rowCount(); ++r)
                if (model->index(r, 0).data().toString() == name)
                    return true;
            return false;
        }));
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name)
                list->selectionModel()->select(model->index(r, 0),
                                               QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QCoreApplication::processEvents();
    }
    // New Query of the main window: the query tab it opened.
    QueryView *newQueryTab()
    {
        main->NewQuery(nullptr);
        QueryView *tab = nullptr;
        EXPECT_TRUE(WaitForExport([&] {
            for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
                if (auto *found = qobject_cast<QueryView *>(item->identifier()))
                    tab = found;
            return tab != nullptr;
        }));
        return tab;
    }
    // Export Wizard of the main window on the list's selection: the one wizard it opened.
    ExportWizardWindow *openWizard()
    {
        main->ExportWizard(nullptr);
        const QList<ExportWizardWindow *> open = wizards();
        EXPECT_EQ(open.size(), 1);
        return open.size() == 1 ? open.first() : nullptr;
    }
    // Export Wizard on DEPT and EMP selected together in the demo schema's table list.
    ExportWizardWindow *openOnDeptAndEmp()
    {
        SelectDemoSchema(main.get(), 1);
        selectListed("DEPT");
        selectListed("EMP", false);
        return openWizard();
    }
    // Start on the run step, and the run's end.
    static void startAndWait(ExportWizardWindow *wizard)
    {
        click(wizard, "exportStart");
        ASSERT_TRUE(WaitForExport([&] { return wizard->logText().endsWith(QString(50, '-') + "\n\n"); }))
            << wizard->logText().toStdString();
        ASSERT_TRUE(WaitForExport([wizard] { return !wizard->isRunning(); })) << "the run's end";
        QCoreApplication::processEvents();
    }
    template <class T> static T *child(ExportWizardWindow *wizard, const char *name)
    {
        T *found = wizard->findChild<T *>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static void click(ExportWizardWindow *wizard, const char *name)
    {
        if (auto *button = child<QPushButton>(wizard, name))
            button->click();
        QCoreApplication::processEvents();
        // A step that reads the objects' columns goes on once they are in.
        RunEventsUntil([&] { return !wizard->isReadingColumns(); }, 20000);
    }
    // The pop-up's item of that text, reached with the arrow keys as the user does.
    static void chooseWithKeys(QComboBox *box, const QString &text)
    {
        box->setFocus();
        for (int i = 0; i < box->count() && box->currentText() != text; ++i)
            QTest::keyClick(box, Qt::Key_Down);
        ASSERT_EQ(box->currentText(), text);
    }
    // The Save button, the name typed into the box it asks with; the saved profile's file.
    static QByteArray saveNamed(ExportWizardWindow *wizard, const QString &name)
    {
        QTimer::singleShot(0, [name] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            box->setTextValue(name);
            box->accept();
        });
        click(wizard, "exportSave");
        return ReadFile(wizard->profile()->profilePath);
    }
    void screenshot(ExportWizardWindow *wizard, const QString &name) const
    {
        const QString dir = qEnvironmentVariable("KORVANE_SCREENSHOT_DIR");
        if (!dir.isEmpty())
            wizard->grab().save(
                dir + "/exportwizard-" +
                QString::fromStdString(::testing::UnitTest::GetInstance()->current_test_info()->name())
                    .left(12) +
                "-" + name + ".png");
    }
    // From the type step to a finished run: the type row, the folder, the options, Start.
    void runThrough(ExportWizardWindow *wizard, int type, const std::function<void()> &onColumns = {})
    {
        ASSERT_NO_FATAL_FAILURE(toRunStep(wizard, type, onColumns));
        startAndWait(wizard);
        screenshot(wizard, "run");
    }
    // From the type step to the run step: the type row, the folder, the options.
    void toRunStep(ExportWizardWindow *wizard, int type, const std::function<void()> &onColumns = {})
    {
        child<QListWidget>(wizard, "exportTypes")->setCurrentRow(type);
        screenshot(wizard, "type");
        click(wizard, "exportContinue");
        ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabObjects);
        child<QLineEdit>(wizard, "exportFolder")->setText(folder);
        screenshot(wizard, "objects");
        click(wizard, "exportContinue");
        if (!wizard->queryMode()) {
            ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabColumns);
            if (onColumns)
                onColumns();
            screenshot(wizard, "columns");
            click(wizard, "exportContinue");
        }
        ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabOptions);
        child<QCheckBox>(wizard, "exportTitles")->setChecked(true);
        screenshot(wizard, "options");
        click(wizard, "exportContinue");
        ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabRun);
    }
    QStringList demoRows(const QString &sql)
    {
        QStringList found;
        SQLConnectionBase *c = main->GetSelectedServer()->sqlConnection().get();
        std::unique_ptr<SQLResult> r = c->queryString(sql);
        for (QVariant row = r ? r->fetchRowAsArray() : QVariant(); row.isValid();
             row = r->fetchRowAsArray()) {
            QStringList values;
            for (const QVariant &v : row.toList())
                values << v.toString();
            found << values.join('|');
        }
        if (r)
            r->fetchIsOver();
        return found;
    }

    // The item of the selected row's menu whose text starts with the key's text.
    QAction *rowMenuItem(const char *key)
    {
        const QList<TAdmObjectPtr> rows = main->GetSelectedRowObjects();
        QMenu *menu = rows.isEmpty()
                          ? nullptr
                          : ResourcesEntityMenu(main->resources(), nullptr,
                                                GetTypeIdForEntity(rows.first().get()), rows.first().get());
        for (QAction *item : menu ? menu->actions() : QList<QAction *>())
            if (item->text().startsWith(Localized(key)))
                return item;
        return nullptr;
    }
    bool listed(const QString &name) const
    {
        QAbstractItemModel *model = main->objectListModel();
        for (int r = 0; r < model->rowCount(); ++r)
            if (model->index(r, 0).data().toString() == name)
                return true;
        return false;
    }

    std::unique_ptr<MainWindowUnderTest> main;
    QString folder;
};

// Keeps the wizard's log as each close of the window finds it.
class LogAtClose : public QObject
{
public:
    LogAtClose(ExportWizardWindow *wizard, QString *log) : m_wizard(wizard), m_log(log)
    {
        wizard->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close && m_wizard)
            *m_log = m_wizard->logText();
        return false;
    }

private:
    QPointer<ExportWizardWindow> m_wizard;
    QString *m_log;
};

// The same on a server whose statements can be made slow, the wizard on the EMP table at its run step.
class ExportWizardOnSlowServer : public OnSlowServer<ExportWizardInProgram>
{
protected:
    void TearDown() override
    {
        UserDefaults::standard().setValue("exportfetchrowspercycle", QVariant());
        OnSlowServer<ExportWizardInProgram>::TearDown();
    }
    // MANY with 6400 rows, the wizard on it at its run step, a complete file of an earlier run in the
    // folder, and the server's statements on MANY slow, so the run is under way when the test acts.
    ExportWizardWindow *atRunStepOnMany()
    {
        QStringList fill{"CREATE TABLE MANY (ID NUMBER, NAME VARCHAR2(40))"};
        for (int i = 0; i < 100; ++i)
            fill << QString("INSERT INTO MANY VALUES (%1, 'row %1')").arg(i);
        for (int step = 100; step < 6400; step *= 2)
            fill << QString("INSERT INTO MANY SELECT ID + %1, NAME FROM MANY").arg(step);
        runAsDemo(fill);
        SelectDemoSchema(main.get(), 1);
        selectListed("MANY");
        ExportWizardWindow *wizard = openWizard();
        if (wizard)
            toRunStep(wizard, kExportCSV);
        WriteFile(folder + "/MANY.csv", previous);
        SlowStatements(*server, "MANY", 800);
        return wizard;
    }
    // Start, Yes to replacing the earlier file, and Pause at once: the writer holds at its first block.
    void startAndPause(ExportWizardWindow *wizard)
    {
        AnswerNextBox("exportFileExists", QMessageBox::Yes);
        click(wizard, "exportStart");
        ASSERT_TRUE(wizard->isRunning());
        click(wizard, "exportPause");
        EXPECT_EQ(child<QPushButton>(wizard, "exportPause")->text(), Localized("resume"));
        auto *processed = child<QLabel>(wizard, "exportProcessed");
        ASSERT_TRUE(WaitForExport([processed] { return processed->text().toInt() > 0; }))
            << "the first rows are written into the new file";
    }
    QStringList leftOvers() const
    {
        return QDir(folder).entryList({"MANY.csv.tmp-*"}, QDir::Files | QDir::Hidden);
    }

    const QByteArray previous = "ID,NAME\n1,the complete file of an earlier run\n";
    ExportWizardWindow *atRunStepOnEmp()
    {
        SelectDemoSchema(main.get(), 1);
        selectListed("EMP");
        ExportWizardWindow *wizard = openWizard();
        if (wizard)
            toRunStep(wizard, kExportCSV);
        return wizard;
    }
    // Start, the server holding the run's statement on EMP for far longer than any wait of a test:
    // returns once a statement of the run is held.
    void startHeldOnEmp(ExportWizardWindow *wizard)
    {
        constexpr uint32_t kHeld = 600000;
        ASSERT_GE(SlowStatements(*server, "EMP", kHeld), 0);
        click(wizard, "exportStart");
        ASSERT_TRUE(wizard->isRunning());
        // Setting the same delay again keeps the statement held and counts it once it is.
        int held = 0;
        ASSERT_TRUE(
            RunEventsUntil([&] { return (held += SlowStatements(*server, "EMP", kHeld)) > 0; }, 60000))
            << "a statement of the run is held";
    }
};

} // namespace

TEST_F(ExportWizardInProgram, ExportWizardOnEmpWritesTheSixRowsAndSavesAProfileThatOpensAgain)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    main->ExportWizard(nullptr);
    ASSERT_EQ(wizards().size(), 1);
    ExportWizardWindow *wizard = wizards().first();
    EXPECT_EQ(
        wizard->windowTitle().toStdString(),
        (Localized("exportwizard") + " - " + Localized("untitled") + " @DEMO (KORVANE_DEMO)").toStdString());
    const QTableWidget *objects = child<QTableWidget>(wizard, "exportObjects");
    // The schema's tables and its view, the selected table ticked.
    ASSERT_EQ(objects->rowCount(), 3);
    EXPECT_EQ(objects->item(0, 2)->text(), "DEPT");
    EXPECT_EQ(objects->item(2, 2)->text(), "EMP_DETAILS");
    EXPECT_EQ(objects->item(0, 0)->checkState(), Qt::Unchecked);
    EXPECT_EQ(objects->item(1, 0)->checkState(), Qt::Checked) << "the selected table";
    EXPECT_EQ(objects->item(2, 0)->checkState(), Qt::Unchecked);
    // The kind is a narrow icon column, the object list's icon of each kind.
    EXPECT_EQ(objects->columnWidth(1), objects->columnWidth(0));
    const char *const kinds[] = {"Table", "Table", "View"};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        EXPECT_TRUE(objects->item(r, 1)->text().isEmpty());
        EXPECT_EQ(objects->item(r, 1)->toolTip(), kinds[r]);
        EXPECT_EQ(objects->item(r, 1)->icon().cacheKey(), ObjectImage(QString("OV_") + kinds[r]).cacheKey());
    }
    saveScreenshot(wizard, "export-wizard-step1");
    // On the objects step the source name is 95 wide, wider only as far as its title needs, and the
    // file name takes the rest.
    click(wizard, "exportContinue");
    ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabObjects);
    const QHeaderView *header = objects->horizontalHeader();
    EXPECT_EQ(objects->columnWidth(2), std::max(95, header->sectionSizeHint(2)));
    EXPECT_EQ(header->sectionPosition(3) + objects->columnWidth(3), objects->viewport()->width());
    EXPECT_GT(objects->columnWidth(3), objects->columnWidth(2));
    EXPECT_TRUE(CutHeaderTitles(header).isEmpty()) << CutHeaderTitles(header).join(", ").toStdString();
    click(wizard, "exportHome");

    runThrough(wizard, kExportCSV);
    const QString path = folder + "/EMP.csv";
    EXPECT_EQ(wizard->logText(),
              QString("[Msg] [Exp] Export Format - csv\n[Msg] [Exp] Getting and Exporting data "
                      "...\n[Msg] [Exp] Export Table [EMP]\n[Msg] [Exp] Export to - ") +
                  path + "\n[Msg] [Exp] Finished - Successfully\n" + QString(50, '-') + "\n\n");
    QStringList file = ReadCsv(path);
    ASSERT_EQ(file.size(), 7);
    EXPECT_EQ(file.takeFirst(), "EMPNO|ENAME|JOB|MGR|HIREDATE|SAL|COMM|DEPTNO");
    QStringList names;
    for (const QString &line : file)
        names << line.section('|', 0, 1);
    names.sort();
    EXPECT_EQ(names, demoRows("SELECT EMPNO, ENAME FROM EMP ORDER BY EMPNO"));
    EXPECT_EQ(child<QPushButton>(wizard, "exportStart")->text(), Localized("close"));

    // Saved as a profile in a file of the user's choice, and opened again as a file handed to the program.
    const QString profilePath = folder + "/daily.kope";
    ASSERT_TRUE(wizard->SaveAs(profilePath));
    ASSERT_TRUE(QFile::exists(profilePath));
    wizard->close();
    QCoreApplication::processEvents();
    TransferWizardRequest handed;
    handed.exporting = true;
    handed.profilePath = profilePath;
    handed.entityType = 1;
    ASSERT_TRUE(OpenTransferWizard(handed));
    ASSERT_EQ(wizards().size(), 1);
    ExportWizardWindow *again = wizards().first();
    const QTableWidget *reopened = child<QTableWidget>(again, "exportObjects");
    ASSERT_EQ(reopened->rowCount(), 3);
    EXPECT_EQ(reopened->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(reopened->item(1, 3)->text(), "EMP.csv");
    EXPECT_TRUE(child<QCheckBox>(again, "exportTitles")->isChecked());
    EXPECT_EQ(child<QLineEdit>(again, "exportFolder")->text(), folder);
    again->close();
}

// The wizard opened by the user, by the list's Export button on a table or its Open button on a saved
// profile, reads the schema's object list and the profile's column lists on the connection's worker:
// the GUI thread sends nothing while it serves the click.
TEST_F(ExportWizardInProgram, TheWizardOpensByItsButtonWithItsListsReadOffTheGuiThread)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    ExportWizardWindow *first = openWizard();
    ASSERT_TRUE(first);
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        box->setTextValue("weekly");
        box->accept();
    });
    ASSERT_TRUE(first->Save());
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const struct
    {
        const char *listed;
        const char *button;
    } cases[] = {{"EMP", "export"}, {"weekly", "open"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.listed);
        selectListed(c.listed);
        QWidget *button = main->mainTab()->bottomBarButtonWithKey(c.button);
        ASSERT_TRUE(button && button->isVisible() && button->isEnabled()) << c.button;
        {
            GuiThreadWatched watched;
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_TRUE(WaitForExport([&] { return wizards().size() == 1; }));
        }
        ExportWizardWindow *wizard = wizards().first();
        const QTableWidget *objects = child<QTableWidget>(wizard, "exportObjects");
        ASSERT_EQ(objects->rowCount(), 3);
        EXPECT_EQ(objects->item(1, 2)->text(), "EMP");
        EXPECT_EQ(objects->item(1, 0)->checkState(), Qt::Checked);
        EXPECT_EQ(objects->item(0, 0)->checkState(), Qt::Unchecked);
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ExportWizardInProgram, TwoOfTheColumnsInColumnOrderAndEachFileTypeReadBack)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    main->ExportWizard(nullptr);
    ASSERT_EQ(wizards().size(), 1);
    ExportWizardWindow *wizard = wizards().first();
    runThrough(wizard, kExportCSV, [&] {
        QListWidget *columns = child<QListWidget>(wizard, "exportColumns");
        ASSERT_EQ(columns->count(), 8);
        QStringList listed;
        for (int i = 0; i < columns->count(); ++i)
            listed << columns->item(i)->text();
        EXPECT_EQ(listed, QStringList({"EMPNO", "ENAME", "JOB", "MGR", "HIREDATE", "SAL", "COMM", "DEPTNO"}))
            << "the table's column order";
        for (int i = 0; i < columns->count(); ++i)
            columns->item(i)->setCheckState(i == 1 || i == 5 ? Qt::Checked : Qt::Unchecked);
        EXPECT_FALSE(child<QCheckBox>(wizard, "exportAllFields")->isChecked());
    });
    const QStringList file = ReadCsv(folder + "/EMP.csv");
    ASSERT_EQ(file.size(), 7);
    EXPECT_EQ(file.first(), "ENAME|SAL");
    ASSERT_TRUE(wizard->SaveAs(folder + "/two.kope"));
    QFile saved(folder + "/two.kope");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray xml = saved.readAll();
    EXPECT_LT(xml.indexOf("SFieldName=\"ENAME\""), xml.indexOf("SFieldName=\"SAL\""));
    EXPECT_EQ(xml.count("<SField "), 2);
}

TEST_F(ExportWizardInProgram, ExportResultOfAQueryTabWritesBothResultsIntoOneFile)
{
    SelectDemoSchema(main.get(), 1);
    QueryView *tab = newQueryTab();
    ASSERT_TRUE(tab);
    tab->setSQLEditorString("SELECT DNAME FROM DEPT ORDER BY DEPTNO;\nSELECT ENAME FROM EMP ORDER BY EMPNO");
    tab->setSqlEdited(true);
    ASSERT_TRUE(tab->exportResultButton()->isEnabled());
    tab->exportResultButton()->click();
    ASSERT_EQ(wizards().size(), 1);
    ExportWizardWindow *wizard = wizards().first();
    EXPECT_TRUE(wizard->queryMode());
    EXPECT_EQ(child<QListWidget>(wizard, "exportSteps")->count(), 4) << "no columns step";
    const QString file = Localized("untitled") + ".csv";
    runThrough(wizard, kExportCSV);
    QStringList expected = {"DNAME"};
    expected += demoRows("SELECT DNAME FROM DEPT ORDER BY DEPTNO");
    expected += demoRows("SELECT ENAME FROM EMP ORDER BY EMPNO");
    EXPECT_EQ(ReadCsv(folder + "/" + file), expected) << "the second result without its titles";
    EXPECT_TRUE(wizard->logText().contains("[Msg] [Exp] Export to - " + folder + "/" + file + "\n"))
        << wizard->logText().toStdString();
    EXPECT_FALSE(child<QPushButton>(wizard, "exportSave")->isVisible()) << "an unnamed query is not saved";
    wizard->close();
    tab->setSqlEdited(false);
}

// A query tab's text run and then exported: the log names the query's kind and its (empty) name, the
// line whole, with no placeholder left in it.
TEST_F(ExportWizardInProgram, TheLogOfAnUnsavedQuerysExportNamesItsKindAndAnEmptyName)
{
    SelectDemoSchema(main.get(), 1);
    QueryView *tab = newQueryTab();
    ASSERT_TRUE(tab);
    tab->setSQLEditorString("SELECT DNAME FROM DEPT ORDER BY DEPTNO");
    tab->setSqlEdited(true);
    QTest::mouseClick(tab->runButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForExport([tab] { return tab->currentResultDatasetView() && !tab->isRunningSQL(); }));
    QTest::mouseClick(tab->exportResultButton(), Qt::LeftButton);
    ASSERT_TRUE(WaitForExport([] { return wizards().size() == 1; }));
    ExportWizardWindow *wizard = wizards().first();
    runThrough(wizard, kExportCSV);
    const QString file = folder + "/" + Localized("untitled") + ".csv";
    EXPECT_EQ(wizard->logText().toStdString(),
              (QString("[Msg] [Exp] Export Format - csv\n[Msg] [Exp] Getting and Exporting data ...\n"
                       "[Msg] [Exp] Export Query []\n[Msg] [Exp] Export to - ") +
               file + "\n[Msg] [Exp] Finished - Successfully\n" + QString(50, '-') + "\n\n")
                  .toStdString());
    EXPECT_EQ(ReadCsv(file), QStringList({"DNAME"}) + demoRows("SELECT DNAME FROM DEPT ORDER BY DEPTNO"));
    wizard->close();
    tab->setSqlEdited(false);
}

TEST_F(ExportWizardInProgram, TheTableWindowsSelectedRowsAreWrittenAsTheGridHoldsThem)
{
    SelectDemoSchema(main.get(), 1);
    QAbstractItemModel *list = main->objectListModel();
    ASSERT_TRUE(WaitForExport([&] { return list->rowCount() > 0; }));
    int row = -1;
    for (int r = 0; r < list->rowCount(); ++r)
        if (list->index(r, 0).data().toString() == "EMP")
            row = r;
    ASSERT_GE(row, 0);
    ColorOutlineView *view = main->majoroutlineview();
    view->selectRowAlone(row);
    const QPoint at = view->visualRect(list->index(row, 0)).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, at);
    TableView *window = nullptr;
    ASSERT_TRUE(WaitForExport([&] {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (auto *found = qobject_cast<TableView *>(item->identifier()))
                window = found;
        return window && !TableWindowGettingResult(window) && !GridBusy(window->datasetView()) &&
               GridRowCount(window->datasetView()) == 6;
    }));
    QCoreApplication::processEvents(); // the grid's queued updates of the load
    SQLDatasetView *grid = window->datasetView();
    GridTable(grid)->clearSelection();
    GridTable(grid)->selectRow(1);
    GridTable(grid)->selectionModel()->select(GridTable(grid)->model()->index(3, 0),
                                              QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList shown;
    for (int r : {1, 3})
        shown << GridTable(grid)->model()->index(r, 0).data().toString();
    ASSERT_EQ(GridSelectedRows(grid).size(), 2);
    ASSERT_TRUE(window->exportWithAmount("dataofselectedrows"));
    ASSERT_EQ(wizards().size(), 1);
    ExportWizardWindow *wizard = wizards().first();
    EXPECT_EQ(child<QTableWidget>(wizard, "exportObjects")->rowCount(), 1) << "the grid's object alone";
    runThrough(wizard, kExportCSV);
    const QStringList file = ReadCsv(folder + "/EMP.csv");
    ASSERT_EQ(file.size(), 3) << file.join('\n').toStdString();
    EXPECT_EQ(file[1].section('|', 0, 0), shown[0]);
    EXPECT_EQ(file[2].section('|', 0, 0), shown[1]);
    EXPECT_FALSE(child<QPushButton>(wizard, "exportSave")->isVisible()) << "selected rows are not saved";
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // This page: every row the grid holds, in its order; all data: a statement of its own.
    for (const char *choice : {"datainthispage", "alldata"}) {
        SCOPED_TRACE(choice);
        QFile::remove(folder + "/EMP.csv");
        ASSERT_TRUE(window->exportWithAmount(choice));
        ASSERT_EQ(wizards().size(), 1);
        ExportWizardWindow *page = wizards().first();
        runThrough(page, kExportCSV);
        const QStringList rows = ReadCsv(folder + "/EMP.csv");
        ASSERT_EQ(rows.size(), 7);
        QStringList numbers, expected;
        for (int r = 0; r < 6; ++r) {
            numbers << rows[r + 1].section('|', 0, 0);
            expected << GridTable(grid)->model()->index(r, 0).data().toString();
        }
        if (QString(choice) == "alldata") {
            numbers.sort();
            expected = demoRows("SELECT EMPNO FROM EMP ORDER BY EMPNO");
        }
        EXPECT_EQ(numbers, expected);
        page->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST_F(ExportWizardInProgram, TheStepChecksStopTheWizardWhereTheUserMustAct)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    struct Case
    {
        const char *name;
        std::function<void(ExportWizardWindow *)> edit; // on the objects step
        const char *sheet;                              // empty: the columns step is reached
    };
    const Case cases[] = {
        {"no folder", [](ExportWizardWindow *w) { child<QLineEdit>(w, "exportFolder")->clear(); },
         "exportdirectoryentered"},
        {"a relative folder",
         [](ExportWizardWindow *w) { child<QLineEdit>(w, "exportFolder")->setText("out"); },
         "exportdirectoryinvlaid"},
        {"the last checked object unchecked",
         [](ExportWizardWindow *w) {
             child<QTableWidget>(w, "exportObjects")->item(1, 0)->setCheckState(Qt::Unchecked);
         },
         "selectoneexportfile"},
        {"a cleared file name unchecks its object",
         [](ExportWizardWindow *w) {
             auto *objects = child<QTableWidget>(w, "exportObjects");
             objects->item(1, 3)->setText("");
             EXPECT_EQ(objects->item(1, 0)->checkState(), Qt::Unchecked);
         },
         "selectoneexportfile"},
        {"a checked object without a file name",
         [](ExportWizardWindow *w) {
             auto *objects = child<QTableWidget>(w, "exportObjects");
             objects->item(1, 3)->setText("");
             objects->item(1, 0)->setCheckState(Qt::Checked);
         },
         "filenameentered"},
        {"a name of its own gets the type's extension",
         [](ExportWizardWindow *w) {
             child<QTableWidget>(w, "exportObjects")->item(1, 3)->setText("orders");
             click(w, "exportBack");
             child<QListWidget>(w, "exportTypes")->setCurrentRow(kExportJSON);
             click(w, "exportContinue");
             EXPECT_EQ(child<QTableWidget>(w, "exportObjects")->item(1, 3)->text(), "orders.json");
         },
         ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        main->ExportWizard(nullptr);
        ASSERT_EQ(wizards().size(), 1);
        ExportWizardWindow *wizard = wizards().first();
        click(wizard, "exportContinue");
        child<QLineEdit>(wizard, "exportFolder")->setText(folder);
        c.edit(wizard);
        click(wizard, "exportContinue");
        const QList<QMessageBox *> sheets = wizard->findChildren<QMessageBox *>();
        if (*c.sheet) {
            ASSERT_EQ(sheets.size(), 1);
            EXPECT_EQ(sheets.first()->objectName().toStdString(), c.sheet);
            EXPECT_EQ(wizard->currentTab(), ExportWizardWindow::kTabObjects);
            sheets.first()->close();
        } else {
            EXPECT_TRUE(sheets.isEmpty());
            EXPECT_EQ(wizard->currentTab(), ExportWizardWindow::kTabColumns);
        }
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Changing the type after the columns step rebuilds every column record with all columns selected.
    main->ExportWizard(nullptr);
    ExportWizardWindow *wizard = wizards().first();
    click(wizard, "exportContinue");
    child<QLineEdit>(wizard, "exportFolder")->setText(folder);
    click(wizard, "exportContinue");
    QListWidget *columns = child<QListWidget>(wizard, "exportColumns");
    ASSERT_EQ(columns->count(), 8);
    columns->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(wizard->selectedColumnsList().first()->allFields());
    click(wizard, "exportHome");
    child<QListWidget>(wizard, "exportTypes")->setCurrentRow(kExportXML);
    click(wizard, "exportContinue");
    click(wizard, "exportContinue");
    ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabColumns);
    EXPECT_TRUE(wizard->selectedColumnsList().first()->allFields());
    EXPECT_EQ(columns->item(0)->checkState(), Qt::Checked);
    // Deselect All with all fields off leaves no column: the columns step stops there.
    child<QCheckBox>(wizard, "exportAllFields")->setChecked(false);
    click(wizard, "exportDeselectAllColumns");
    click(wizard, "exportContinue");
    ASSERT_EQ(wizard->findChildren<QMessageBox *>().size(), 1);
    EXPECT_EQ(wizard->findChildren<QMessageBox *>().first()->objectName(), "selectonecolumn");
    EXPECT_EQ(wizard->currentTab(), ExportWizardWindow::kTabColumns);
}

// A one-character setting outside ASCII is written as its character in the file's encoding, or refused
// on the options step when the file cannot hold it so (a lone 0xA7 in a UTF-8 file is no character).
TEST_F(ExportWizardInProgram, OneCharacterSettingsAreWrittenInTheFilesEncodingOrRefused)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    struct Case
    {
        const char *name;
        int type;
        qulonglong encoding;
        QString delimiter; // the Other row's text (Text files), else the comma
        QString qualifier;
        QString decimal;
        QByteArray head; // the file's first bytes (octal escapes); empty: refused
    };
    const QString section(QChar(0xA7)), guillemet(QChar(0xAB)), euro(QChar(0x20AC));
    const Case cases[] = {
        {"section sign in ISO Latin 1", kExportText, 5, section, "", ".", "EMPNO\247ENAME\247JOB"},
        {"section sign in Mac OS Roman", kExportText, 30, section, "", ".", "EMPNO\244ENAME\244JOB"},
        {"guillemet qualifier in ISO Latin 1", kExportCSV, 5, "", guillemet, ".",
         "\253EMPNO\253,\253ENAME\253"},
        {"middle dot as decimal symbol, a Latin-1 character", kExportCSV, 4, "", "", QString(QChar(0xB7)),
         "EMPNO,ENAME"},
        {"section sign in UTF-8", kExportText, 4, section, "", ".", ""},
        {"section sign in UTF-16, formatted in UTF-8", kExportText, 10, section, "", ".", ""},
        {"guillemet qualifier in UTF-8", kExportCSV, 4, "", guillemet, ".", ""},
        {"euro sign as decimal symbol", kExportCSV, 4, "", "", euro, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(folder).removeRecursively();
        ExportWizardWindow *wizard = openWizard();
        ASSERT_TRUE(wizard);
        child<QListWidget>(wizard, "exportTypes")->setCurrentRow(c.type);
        click(wizard, "exportContinue");
        child<QLineEdit>(wizard, "exportFolder")->setText(folder);
        auto *encoding = child<QComboBox>(wizard, "exportEncoding");
        ASSERT_GE(encoding->findData(c.encoding), 0);
        encoding->setCurrentIndex(encoding->findData(c.encoding));
        click(wizard, "exportContinue");
        click(wizard, "exportContinue");
        ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabOptions);
        child<QCheckBox>(wizard, "exportTitles")->setChecked(true);
        if (!c.delimiter.isEmpty()) {
            child<QListWidget>(wizard, "exportFieldDelimiter")->setCurrentRow(4);
            child<QLineEdit>(wizard, "exportOtherDelimiter")->setText(c.delimiter);
        }
        child<QComboBox>(wizard, "exportQualifier")->setEditText(c.qualifier);
        child<QLineEdit>(wizard, "exportDecimalSymbol")->setText(c.decimal);
        click(wizard, "exportContinue");
        const QList<QMessageBox *> sheets = wizard->findChildren<QMessageBox *>();
        if (c.head.isEmpty()) {
            ASSERT_EQ(sheets.size(), 1);
            EXPECT_EQ(sheets.first()->objectName(), "exportwizardsettingnotonebyte");
            EXPECT_EQ(wizard->currentTab(), ExportWizardWindow::kTabOptions);
            delete sheets.first();
            // End skips to the run step past the check; Start refuses there too, before any file is made.
            click(wizard, "exportEnd");
            ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabRun);
            click(wizard, "exportStart");
            EXPECT_FALSE(wizard->isRunning());
            EXPECT_EQ(wizard->currentTab(), ExportWizardWindow::kTabOptions);
            ASSERT_EQ(wizard->findChildren<QMessageBox *>().size(), 1);
            EXPECT_TRUE(QDir(folder).isEmpty()) << "no file";
        } else {
            ASSERT_TRUE(sheets.isEmpty());
            ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabRun);
            startAndWait(wizard);
            QFile file(folder + (c.type == kExportCSV ? "/EMP.csv" : "/EMP.txt"));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
            const QByteArray written = file.readAll();
            EXPECT_TRUE(written.startsWith(c.head)) << written.left(80).toHex(' ').toStdString();
        }
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Two tables selected in the object list: both are checked, both files written.
TEST_F(ExportWizardInProgram, EveryTableOfTheListsSelectionIsCheckedAndWritten)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("DEPT");
    selectListed("EMP", false);
    ASSERT_EQ(main->GetSelectedRowObjects().size(), 2);
    ExportWizardWindow *wizard = openWizard();
    ASSERT_TRUE(wizard);
    const QTableWidget *objects = child<QTableWidget>(wizard, "exportObjects");
    ASSERT_EQ(objects->rowCount(), 3);
    EXPECT_EQ(objects->item(0, 0)->checkState(), Qt::Checked) << "DEPT";
    EXPECT_EQ(objects->item(1, 0)->checkState(), Qt::Checked) << "EMP";
    EXPECT_EQ(objects->item(2, 0)->checkState(), Qt::Unchecked) << "the view";
    runThrough(wizard, kExportCSV);
    EXPECT_TRUE(wizard->logText().contains("Finished - Successfully")) << wizard->logText().toStdString();
    QStringList dept = ReadCsv(folder + "/DEPT.csv");
    ASSERT_FALSE(dept.isEmpty());
    EXPECT_EQ(dept.takeFirst(), "DEPTNO|DNAME|LOC");
    dept.sort();
    EXPECT_EQ(dept, demoRows("SELECT DEPTNO, DNAME, LOC FROM DEPT ORDER BY DEPTNO"));
    EXPECT_EQ(ReadCsv(folder + "/EMP.csv").size(), 7);
}

// Two saved queries selected in the list: the schema's saved queries are listed, both checked, and
// each is written to its own file.
TEST_F(ExportWizardInProgram, EverySavedQueryOfTheListsSelectionIsCheckedAndWritten)
{
    SelectDemoSchema(main.get(), 8);
    const TAdmObjectSpacePtr schema = main->GetSelectedDatabase();
    ASSERT_TRUE(schema);
    main->GetSelectedServer()->setSavepath(QDir::homePath() + "/saved");
    const QString queries = TAdmQuery::folderOfHolder(schema.get());
    ASSERT_TRUE(QDir().mkpath(queries));
    const struct
    {
        const char *name, *sql;
    } saved[] = {{"depts", "SELECT DNAME FROM DEPT ORDER BY DEPTNO"},
                 {"names", "SELECT ENAME FROM EMP ORDER BY EMPNO"},
                 {"unused", "SELECT 1 FROM DUAL"}};
    for (const auto &q : saved) {
        QFile file(queries + "/" + q.name + ".sql");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(q.sql);
    }
    main->RefreshByEntityId(8);
    selectListed("depts");
    selectListed("names", false);
    ASSERT_EQ(main->GetSelectedRowObjects().size(), 2);
    ExportWizardWindow *wizard = openWizard();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(wizard->queryMode());
    const QTableWidget *objects = child<QTableWidget>(wizard, "exportObjects");
    ASSERT_EQ(objects->rowCount(), 3);
    EXPECT_EQ(objects->item(0, 2)->text(), "depts");
    EXPECT_EQ(objects->item(0, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(objects->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(objects->item(2, 0)->checkState(), Qt::Unchecked) << "unused";
    runThrough(wizard, kExportCSV);
    EXPECT_TRUE(wizard->logText().contains("Finished - Successfully")) << wizard->logText().toStdString();
    for (const char *name : {"depts", "names"})
        EXPECT_TRUE(wizard->logText().contains(QString("[Msg] [Exp] Export Query [%1]\n").arg(name)))
            << wizard->logText().toStdString();
    EXPECT_EQ(ReadCsv(folder + "/depts.csv"), QStringList({"DNAME"}) + demoRows(saved[0].sql));
    EXPECT_EQ(ReadCsv(folder + "/names.csv"), QStringList({"ENAME"}) + demoRows(saved[1].sql));
    EXPECT_FALSE(QFile::exists(folder + "/unused.csv"));
}

// The object list's menu and its file names: Select All, Deselect All, Export To Same File, and a
// typed name that would leave the folder.
TEST_F(ExportWizardInProgram, TheObjectListsMenuAndTypedNamesStayInTheFolder)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    ExportWizardWindow *wizard = openWizard();
    ASSERT_TRUE(wizard);
    click(wizard, "exportContinue");
    child<QLineEdit>(wizard, "exportFolder")->setText(folder);
    QTableWidget *objects = child<QTableWidget>(wizard, "exportObjects");
    const auto checks = [&] {
        QList<Qt::CheckState> states;
        for (int r = 0; r < objects->rowCount(); ++r)
            states << objects->item(r, 0)->checkState();
        return states;
    };
    const auto action = [&](const char *name) {
        QAction *found = objects->findChild<QAction *>(name);
        EXPECT_TRUE(found && objects->actions().contains(found)) << name;
        return found;
    };
    ASSERT_EQ(objects->contextMenuPolicy(), Qt::ActionsContextMenu);
    action("exportFileDeselectAll")->trigger();
    EXPECT_EQ(checks(), QList<Qt::CheckState>(3, Qt::Unchecked));
    EXPECT_FALSE(action("exportFileExportToSameFile")->isEnabled()) << "nothing to export";
    click(wizard, "exportContinue");
    QList<QMessageBox *> sheets = wizard->findChildren<QMessageBox *>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first()->objectName(), "selectoneexportfile");
    sheets.first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    action("exportFileSelectAll")->trigger();
    EXPECT_EQ(checks(), QList<Qt::CheckState>(3, Qt::Checked));
    ASSERT_TRUE(action("exportFileExportToSameFile")->isEnabled());
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        box->setTextValue("../all");
        box->accept();
    });
    action("exportFileExportToSameFile")->trigger();
    for (int r = 0; r < objects->rowCount(); ++r)
        EXPECT_EQ(objects->item(r, 3)->text(), "all.csv") << r;

    // A typed name is a name of the folder's: its folder part is dropped.
    action("exportFileDeselectAll")->trigger();
    objects->item(1, 3)->setText("../../" + QFileInfo(folder).fileName() + "-escaped.csv");
    EXPECT_EQ(objects->item(1, 3)->text(), QFileInfo(folder).fileName() + "-escaped.csv");
    EXPECT_EQ(objects->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_EQ(wizard->exportFilesList()[1]->exportFileName(), QFileInfo(folder).fileName() + "-escaped.csv");
    click(wizard, "exportEnd");
    ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabRun);
    startAndWait(wizard);
    EXPECT_EQ(ReadCsv(folder + "/" + QFileInfo(folder).fileName() + "-escaped.csv").size(), 6);
    EXPECT_FALSE(
        QFile::exists(QFileInfo(folder).path() + "/" + QFileInfo(folder).fileName() + "-escaped.csv"));
}

// Next from the file type step opens the objects step on the file name of the first checked entry:
// what the user types then is that entry's file name, whether Return or the Next click ends it.
TEST_F(ExportWizardInProgram, TypingAfterNextRenamesTheFirstCheckedEntrysFile)
{
    SelectDemoSchema(main.get(), 1);
    const struct
    {
        const char *name;
        bool withReturn;
    } cases[] = {{"with Return", true}, {"ended by Next", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        selectListed("EMP");
        ExportWizardWindow *wizard = openWizard();
        ASSERT_TRUE(wizard);
        wizard->activateWindow();
        QTest::mouseClick(child<QPushButton>(wizard, "exportContinue"), Qt::LeftButton);
        ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabObjects);
        child<QLineEdit>(wizard, "exportFolder")->setText(folder);
        QTableWidget *objects = child<QTableWidget>(wizard, "exportObjects");
        EXPECT_EQ(objects->currentRow(), 1) << "EMP, the checked entry";
        EXPECT_EQ(objects->currentColumn(), 3) << "its file name";
        auto *editor = qobject_cast<QLineEdit *>(objects->indexWidget(objects->currentIndex()));
        ASSERT_TRUE(editor && editor->isVisible()) << "the name cell is being edited";
        EXPECT_EQ(editor->selectedText().toStdString(), "EMP.csv") << "typing replaces the name";
        QTest::keyClicks(editor, "emp-daily.csv");
        if (c.withReturn)
            QTest::keyClick(editor, Qt::Key_Return);
        QTest::mouseClick(child<QPushButton>(wizard, "exportContinue"), Qt::LeftButton);
        RunEventsUntil([&] { return !wizard->isReadingColumns(); }, 20000);
        EXPECT_EQ(wizard->currentTab(), ExportWizardWindow::kTabColumns);
        EXPECT_EQ(objects->item(1, 3)->text().toStdString(), "emp-daily.csv");
        EXPECT_EQ(wizard->exportFilesList()[1]->exportFileName().toStdString(), "emp-daily.csv");
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A saved profile is listed with the tables and runs again from there; a save that cannot be made
// says why and keeps the profile's path.
TEST_F(ExportWizardInProgram, ASavedProfileIsListedAndRunsAgainAndAFailedSaveSaysSo)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    ExportWizardWindow *wizard = openWizard();
    ASSERT_TRUE(wizard);
    runThrough(wizard, kExportCSV);
    ASSERT_TRUE(child<QPushButton>(wizard, "exportSave")->isVisible());
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        box->setTextValue("nightly");
        box->accept();
    });
    ASSERT_TRUE(wizard->Save());
    const QString saved = wizard->profile()->profilePath;
    ASSERT_TRUE(QFile::exists(saved)) << saved.toStdString();
    EXPECT_TRUE(saved.endsWith("/nightly.kope"));
    EXPECT_EQ(QFileInfo(saved).permissions() & (QFile::ReadOther | QFile::ReadGroup), QFile::Permissions());
    const QString title = wizard->windowTitle();
    // The main window's list shows the saved profile selected.
    const auto selected =
        std::dynamic_pointer_cast<TAdmProfile>(main->listedObjectAt(main->majoroutlineview()->selectedRow()));
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->name(), "nightly");
    EXPECT_TRUE(selected->isExportProfile());

    QDir().mkpath(folder);
    QFile blocker(folder + "/plain-file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_FALSE(wizard->SaveAs(folder + "/plain-file/other.kope"));
    QList<QMessageBox *> sheets = wizard->findChildren<QMessageBox *>();
    ASSERT_EQ(sheets.size(), 1);
    EXPECT_EQ(sheets.first()->objectName(), "exportProfileNotSaved");
    EXPECT_TRUE(sheets.first()->text().contains(folder + "/plain-file/other.kope"));
    EXPECT_FALSE(sheets.first()->informativeText().isEmpty());
    sheets.first()->close();
    EXPECT_EQ(wizard->profile()->profilePath, saved);
    EXPECT_EQ(wizard->windowTitle(), title);
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Listed with the tables; Open there opens it, and it writes the file again.
    QFile::remove(folder + "/EMP.csv");
    selectListed("nightly");
    ASSERT_EQ(main->GetSelectedRowObjects().size(), 1);
    main->PerformNamedAction("OpenTable:", nullptr);
    ASSERT_EQ(wizards().size(), 1) << "Open on the profile opens it";
    ExportWizardWindow *again = wizards().first();
    EXPECT_EQ(again->profile()->name(), "nightly");
    EXPECT_EQ(child<QLineEdit>(again, "exportFolder")->text(), folder);
    click(again, "exportEnd");
    ASSERT_EQ(again->currentTab(), ExportWizardWindow::kTabRun);
    startAndWait(again);
    EXPECT_TRUE(again->logText().contains("Finished - Successfully")) << again->logText().toStdString();
    EXPECT_EQ(ReadCsv(folder + "/EMP.csv").size(), 7);
}

// A column left out of a saved profile stays out when the profile is opened again from the list: the
// reopened wizard shows the choice and the next run writes the file without the column.
TEST_F(ExportWizardInProgram, AProfilesColumnChoiceSurvivesOpeningItAgainFromTheList)
{
    ExportWizardWindow *wizard = openOnDeptAndEmp();
    ASSERT_TRUE(wizard);
    // The objects pop-up of the columns step on EMP, as the user picks it with the keyboard.
    const auto showEmp = [](ExportWizardWindow *shown) {
        chooseWithKeys(child<QComboBox>(shown, "exportColumnObjects"), "EMP");
    };
    ASSERT_NO_FATAL_FAILURE(toRunStep(wizard, kExportCSV, [&] {
        ASSERT_NO_FATAL_FAILURE(showEmp(wizard));
        QListWidget *columns = child<QListWidget>(wizard, "exportColumns");
        ASSERT_EQ(columns->count(), 8);
        ASSERT_EQ(columns->item(6)->text(), "COMM");
        columns->setFocus();
        columns->setCurrentRow(6);
        QTest::keyClick(columns, Qt::Key_Space);
        ASSERT_EQ(columns->item(6)->checkState(), Qt::Unchecked);
        EXPECT_FALSE(child<QCheckBox>(wizard, "exportAllFields")->isChecked());
    }));
    startAndWait(wizard);
    const std::string header = "EMPNO|ENAME|JOB|MGR|HIREDATE|SAL|DEPTNO";
    ASSERT_EQ(ReadCsv(folder + "/EMP.csv").value(0).toStdString(), header);
    const QByteArray xml = saveNamed(wizard, "daily");
    EXPECT_TRUE(xml.contains("AllFields=\"False\"")) << xml.toStdString();
    EXPECT_EQ(xml.count("<SField "), 7);
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    QFile::remove(folder + "/EMP.csv");
    QFile::remove(folder + "/DEPT.csv");
    selectListed("daily");
    ColorOutlineView *list = main->majoroutlineview();
    const QPoint at = list->visualRect(list->selectionModel()->selectedRows().value(0)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(WaitForExport([&] { return wizards().size() == 1; })) << "the double click opens the profile";
    ExportWizardWindow *again = wizards().first();
    EXPECT_EQ(again->profile()->name(), "daily");
    click(again, "exportContinue");
    click(again, "exportContinue");
    ASSERT_EQ(again->currentTab(), ExportWizardWindow::kTabColumns);
    ASSERT_NO_FATAL_FAILURE(showEmp(again));
    EXPECT_FALSE(child<QCheckBox>(again, "exportAllFields")->isChecked());
    QListWidget *columns = child<QListWidget>(again, "exportColumns");
    ASSERT_EQ(columns->count(), 8);
    QStringList unticked;
    for (int i = 0; i < columns->count(); ++i)
        if (columns->item(i)->checkState() != Qt::Checked)
            unticked << columns->item(i)->text();
    EXPECT_EQ(unticked.join(',').toStdString(), "COMM");
    click(again, "exportContinue");
    click(again, "exportContinue");
    ASSERT_EQ(again->currentTab(), ExportWizardWindow::kTabRun);
    startAndWait(again);
    EXPECT_TRUE(again->logText().contains(ExportLog::kSuccessful)) << again->logText().toStdString();
    EXPECT_EQ(ReadCsv(folder + "/EMP.csv").value(0).toStdString(), header) << "the next run leaves COMM out";
    EXPECT_EQ(ReadCsv(folder + "/DEPT.csv").value(0).toStdString(), "DEPTNO|DNAME|LOC");
}

// The name typed for Save gives the profile file's name: a different extension is replaced by the
// profile's, its own is kept, a dot inside the name stays.
TEST_F(ExportWizardInProgram, SaveReplacesADifferentExtensionOfTheTypedName)
{
    const auto profileFiles = [] {
        QStringList found;
        for (QDirIterator it(QString::fromStdString(korvane::test::TestHomePath()), {"*.kope"},
                             QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            found << it.next();
        return found;
    };
    SelectDemoSchema(main.get(), 1);
    const struct
    {
        const char *typed, *file;
    } cases[] = {{"daily", "daily.kope"},
                 {"daily.xml", "daily.kope"},
                 {"daily.kope", "daily.kope"},
                 {"v1.2 nightly.xml", "v1.2 nightly.kope"},
                 {"v1.2", "v1.2.kope"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        selectListed("EMP");
        ExportWizardWindow *wizard = openWizard();
        ASSERT_TRUE(wizard);
        ASSERT_NO_FATAL_FAILURE(toRunStep(wizard, kExportCSV));
        // A profile of that name an earlier save left is removed, so the one found is this Save's.
        QStringList before = profileFiles();
        for (const QString &path : QStringList(before))
            if (QFileInfo(path).fileName() == c.file && QFile::remove(path))
                before.removeOne(path);
        const QString typed = c.typed;
        QTimer::singleShot(0, [typed] {
            auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            box->setTextValue(typed);
            box->accept();
        });
        QTest::mouseClick(child<QPushButton>(wizard, "exportSave"), Qt::LeftButton);
        const QString saved = wizard->profile()->profilePath;
        EXPECT_EQ(QFileInfo(saved).fileName().toStdString(), c.file);
        EXPECT_TRUE(QFile::exists(saved));
        QStringList added = profileFiles();
        for (const QString &old : before)
            added.removeOne(old);
        EXPECT_EQ(added.join(',').toStdString(), saved.toStdString()) << "the one file the Save wrote";
        QFile::remove(saved);
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Save's name or Save As's panel, typed over a profile that is there already in another extension: the
// question names the file that would be written; No keeps it and asks for a name again, Yes saves over it.
TEST_F(ExportWizardInProgram, SavingOverAProfileThereAlreadyAsksAboutTheFileWritten)
{
    SelectDemoSchema(main.get(), 1);
    const auto contentOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // Where Save puts a profile named "replaced".
    selectListed("EMP");
    ExportWizardWindow *first = openWizard();
    ASSERT_TRUE(first);
    ASSERT_NO_FATAL_FAILURE(toRunStep(first, kExportCSV));
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        box->setTextValue("replaced");
        box->accept();
    });
    QTest::mouseClick(child<QPushButton>(first, "exportSave"), Qt::LeftButton);
    const QString replaced = first->profile()->profilePath;
    ASSERT_EQ(QFileInfo(replaced).fileName(), "replaced.kope");
    first->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    const QByteArray earlier = "an earlier profile";
    for (const char *button : {"exportSave", "exportSaveAs"}) {
        SCOPED_TRACE(button);
        WriteFile(replaced, earlier);
        selectListed("EMP");
        ExportWizardWindow *wizard = openWizard();
        ASSERT_TRUE(wizard);
        ASSERT_NO_FATAL_FAILURE(toRunStep(wizard, kExportCSV));
        // The user types the name into the name box or the panel's name field and presses Return.
        ReplaceQuestionAnswers answers;
        NameOverAFileAnsweringNoThenYes(
            replaced,
            [](QWidget *modal) {
                auto *field = qobject_cast<QFileDialog *>(modal)
                                  ? modal->findChild<QLineEdit *>("fileNameEdit")
                                  : modal->findChild<QLineEdit *>();
                ASSERT_TRUE(field);
                field->clear();
                QTest::keyClicks(field, "replaced.csv");
                QTest::keyClick(field, Qt::Key_Return);
            },
            answers);
        QTest::mouseClick(child<QPushButton>(wizard, button), Qt::LeftButton);
        ASSERT_TRUE(RunEventsUntil(
            [&] { return answers.asked.size() == 2 && !QApplication::activeModalWidget(); }, 10000))
            << answers.asked.join("|").toStdString();
        EXPECT_EQ(answers.asked, QStringList(2, Localized("exportfileexists").arg("replaced.kope")));
        EXPECT_EQ(answers.named, 2) << "No asks for a name again";
        EXPECT_EQ(answers.afterNo, earlier) << "No keeps the file";
        EXPECT_EQ(wizard->profile()->profilePath, replaced);
        EXPECT_NE(contentOf(replaced), earlier);
        EXPECT_FALSE(QFile::exists(QFileInfo(replaced).path() + "/replaced.csv"));
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// A name typed with a slash is the profile's whole name: the file keeps it with a colon, as every
// profile's file does, and the list shows it as typed.
TEST_F(ExportWizardInProgram, AProfileNamedWithASlashIsSavedAndListedWhole)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    ExportWizardWindow *wizard = openWizard();
    ASSERT_TRUE(wizard);
    runThrough(wizard, kExportCSV);
    QTimer::singleShot(0, [] {
        auto *box = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box);
        box->setTextValue("daily/EMP");
        box->accept();
    });
    QTest::mouseClick(child<QPushButton>(wizard, "exportSave"), Qt::LeftButton);
    const QString saved = wizard->profile()->profilePath;
    EXPECT_EQ(QFileInfo(saved).fileName(), "daily:EMP.kope") << saved.toStdString();
    ASSERT_TRUE(QFile::exists(saved));
    const auto selected =
        std::dynamic_pointer_cast<TAdmProfile>(main->listedObjectAt(main->majoroutlineview()->selectedRow()));
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->displayName(), "daily/EMP");
    wizard->close();
}

// A profile file from elsewhere that runs a query of its own: nothing runs until the user agreed.
TEST_F(ExportWizardInProgram, AHandedProfileShowsItsQueryBeforeItRuns)
{
    SelectDemoSchema(main.get(), 1);
    QDir().mkpath(folder);
    const QString path = folder + "/own.kopeq";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ExportProfile Ver=\"2.2\">\n  <General "
        "ConnectionProjectName=\"\" ConnectionProjectOwnerKorvaneID=\"\" ConnectionName=\"KORVANE_DEMO\" "
        "DatabaseName=\"DEMO\" SchemaName=\"\" ExportType=\"CSV\" ExportDirectoryBookmark=\"\" "
        "ExportDirectoryPath=\"" +
        folder.toUtf8() +
        "\" TargetCodepage=\"65001\" TimeStampFormat=\"\" IncludeTitle=\"True\" BlankIfZero=\"False\" "
        "AppendRecord=\"False\" ContinueOnError=\"False\" FieldDelimiter=\",\" DateFormat=\"MDY\" "
        "DateSeparator=\"/\" TimeSeparator=\":\" DecimalSeparator=\".\" TextQualifier=\"&quot;\" "
        "RowDelimiter=\"LF\" QueryString=\"SELECT ENAME FROM EMP ORDER BY EMPNO\" GeneratedSQL=\"False\"/>\n"
        "  <STable SType=\"Query\" STableName=\"own\" ExportFileName=\"../own.csv\" AllFields=\"True\"/>\n"
        "</ExportProfile>\n");
    file.close();
    // The same profile naming a type without a writer is refused with a message.
    {
        QFile original(path);
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        QByteArray xlsx = original.readAll().replace("ExportType=\"CSV\"", "ExportType=\"XLSX\"");
        original.close();
        QFile refused(folder + "/sheet.kopeq");
        ASSERT_TRUE(refused.open(QIODevice::WriteOnly));
        refused.write(xlsx);
        refused.close();
        TransferWizardRequest handed;
        handed.exporting = true;
        handed.profilePath = folder + "/sheet.kopeq";
        handed.entityType = 8;
        ASSERT_TRUE(OpenTransferWizard(handed));
        ASSERT_EQ(wizards().size(), 1);
        ExportWizardWindow *wizard = wizards().first();
        const QList<QMessageBox *> sheets = wizard->findChildren<QMessageBox *>();
        ASSERT_EQ(sheets.size(), 1);
        EXPECT_EQ(sheets.first()->objectName(), "exportwizardunsupportedtype");
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    for (const char *answer : {"cancel", "ok"}) {
        SCOPED_TRACE(answer);
        TransferWizardRequest handed;
        handed.exporting = true;
        handed.profilePath = path;
        handed.entityType = 8;
        ASSERT_TRUE(OpenTransferWizard(handed));
        ASSERT_EQ(wizards().size(), 1);
        ExportWizardWindow *wizard = wizards().first();
        EXPECT_TRUE(wizard->queryMode());
        click(wizard, "exportEnd");
        ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabRun);
        QString shown;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            ASSERT_TRUE(box);
            EXPECT_EQ(box->objectName(), "exportRunProfileQuery");
            shown = box->text() + "\n" + box->informativeText();
            box->button(QString(answer) == "ok" ? QMessageBox::Ok : QMessageBox::Cancel)->click();
        });
        click(wizard, "exportStart");
        EXPECT_TRUE(shown.contains("KORVANE_DEMO")) << shown.toStdString();
        EXPECT_TRUE(shown.contains("SELECT ENAME FROM EMP ORDER BY EMPNO"));
        if (QString(answer) == "cancel") {
            EXPECT_FALSE(wizard->isRunning());
            EXPECT_EQ(wizard->logText(), "");
            EXPECT_FALSE(QFile::exists(folder + "/own.csv"));
        } else {
            ASSERT_TRUE(WaitForExport([&] { return wizard->logText().endsWith(QString(50, '-') + "\n\n"); }));
            EXPECT_TRUE(WaitForExport([wizard] { return !wizard->isRunning(); })) << "the run's end";
            EXPECT_TRUE(wizard->logText().contains("Finished - Successfully"))
                << wizard->logText().toStdString();
            QStringList expected = {"ENAME"};
            expected += demoRows("SELECT ENAME FROM EMP ORDER BY EMPNO");
            EXPECT_EQ(ReadCsv(folder + "/own.csv"), expected) << "the stored name stays inside the folder";
        }
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// With a local and a cloud connection of one name, a profile saved on either opens again on the same
// one: the file keeps the cloud project and its owner, one without a project finds the local
// connection, and one naming a project the account does not hold opens nothing.
TEST_F(ExportWizardInProgram, AProfileOpensAgainOnTheConnectionOfItsOwnProject)
{
    SelectDemoSchema(main.get(), 1);
    const TAdmServerPtr local = main->GetSelectedServer();
    CloudTwin cloud(local);
    ASSERT_TRUE(cloud.server);
    cloud.server->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(cloud.server->Activate());
    cloud.server->GetSchemas();
    QDir().mkpath(folder);
    struct Case
    {
        const char *file;
        TAdmServerPtr server;
        const char *project, *owner;
    };
    const QList<Case> cases = {
        {"cloud.kope", cloud.server, "Team", "owner-7"},
        {"local.kope", local, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        TAdmExportProfile saved;
        saved.setup(c.server, c.server->FindDatabase("DEMO"), 1);
        ASSERT_TRUE(saved.saveProfile(folder + "/" + c.file));
        const QByteArray text = ReadFile(folder + "/" + c.file);
        EXPECT_TRUE(text.contains(QByteArray("ConnectionProjectName=\"") + c.project + "\""))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QByteArray("ConnectionProjectOwnerKorvaneID=\"") + c.owner + "\""));

        PasswordPromptAnswer answer(QString("demo"));
        // Handed to the program, the file opens from its event loop, as a second start's file does;
        // its connection and schema are found and activated off the GUI thread.
        const GuiThreadWatched watched;
        QTimer::singleShot(0, qApp, [&] { main->openFile(folder + "/" + c.file); });
        ASSERT_TRUE(RunEventsUntil([&] { return wizards().size() == 1; }, 20000)) << "the profile opens";
        ExportWizardWindow *wizard = wizards().first();
        EXPECT_EQ(wizard->profile()->connectionObject(), c.server);
        EXPECT_EQ(wizard->profile()->profileSchema(), c.server->FindDatabase("DEMO"));
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    QByteArray elsewhere = ReadFile(folder + "/cloud.kope");
    elsewhere.replace("ConnectionProjectName=\"Team\"", "ConnectionProjectName=\"Gone\"");
    WriteFile(folder + "/elsewhere.kope", elsewhere);
    main->openFile(folder + "/elsewhere.kope");
    QCoreApplication::processEvents();
    EXPECT_TRUE(wizards().isEmpty()) << "an unknown project binds to no connection of that name";
    QMessageBox *refused = nullptr;
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->objectName() == "exportProfileNotLoaded")
            refused = qobject_cast<QMessageBox *>(top);
    ASSERT_TRUE(refused) << "the user is told";
    refused->close();
}

// A cloud connection's profile written before profiles kept their project names none; opened from
// its schema's list and saved again, it is written with the project of the connection it is under.
TEST_F(ExportWizardInProgram, AnOlderCloudProfileSavedAgainIsWrittenWithItsProject)
{
    SelectDemoSchema(main.get(), 1);
    CloudTwin cloud(main->GetSelectedServer());
    ASSERT_TRUE(cloud.server);
    cloud.server->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(cloud.server->Activate());
    cloud.server->GetSchemas();
    auto listed = std::make_shared<TAdmExportProfile>();
    listed->setName("older");
    listed->setHolder(cloud.server->FindDatabase("DEMO"));
    listed->setTypeId(1);
    WriteFile(
        listed->filePath(),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ExportProfile Ver=\"2.2\">\n  <General "
        "ConnectionProjectName=\"\" ConnectionProjectOwnerKorvaneID=\"\" ConnectionName=\"KORVANE_DEMO\" "
        "DatabaseName=\"DEMO\" SchemaName=\"\" ExportType=\"CSV\" ExportDirectoryBookmark=\"\" "
        "ExportDirectoryPath=\"" +
            folder.toUtf8() +
            "\" TargetCodepage=\"65001\" TimeStampFormat=\"\" IncludeTitle=\"True\" BlankIfZero=\"False\" "
            "AppendRecord=\"False\" ContinueOnError=\"False\" FieldDelimiter=\",\" DateFormat=\"MDY\" "
            "DateSeparator=\"/\" TimeSeparator=\":\" DecimalSeparator=\".\" TextQualifier=\"\" "
            "RowDelimiter=\"LF\" QueryString=\"\" GeneratedSQL=\"True\"/>\n"
            "  <STable SType=\"Table\" STableName=\"EMP\" ExportFileName=\"EMP.csv\" AllFields=\"True\"/>\n"
            "</ExportProfile>\n");
    TransferWizardRequest request;
    request.exporting = true;
    request.profile = listed;
    ASSERT_TRUE(OpenTransferWizard(request));
    ASSERT_EQ(wizards().size(), 1);
    ExportWizardWindow *wizard = wizards().first();
    EXPECT_EQ(wizard->profile()->connectionObject(), cloud.server);
    click(wizard, "exportEnd");
    ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabRun);
    click(wizard, "exportSave");
    const QByteArray text = ReadFile(listed->filePath());
    EXPECT_TRUE(text.contains("ConnectionProjectName=\"Team\" ConnectionProjectOwnerKorvaneID=\"owner-7\""))
        << text.toStdString();
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The profile menu of the object list: Duplicate Profile copies the file beside it under a free name,
// Delete Profile removes the file after its question.
TEST_F(ExportWizardInProgram, TheProfileMenuDuplicatesAndDeletesTheProfile)
{
    SelectDemoSchema(main.get(), 1);
    auto placed = std::make_shared<TAdmExportProfile>();
    placed->setHolder(main->GetSelectedDatabase());
    placed->setTypeId(1);
    const QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ExportProfile Ver=\"2.2\">\n  <General "
        "ConnectionProjectName=\"\" ConnectionProjectOwnerKorvaneID=\"\" ConnectionName=\"KORVANE_DEMO\" "
        "DatabaseName=\"DEMO\" SchemaName=\"\" ExportType=\"CSV\" ExportDirectoryBookmark=\"\" "
        "ExportDirectoryPath=\"\" TargetCodepage=\"65001\" TimeStampFormat=\"\" IncludeTitle=\"True\" "
        "BlankIfZero=\"False\" AppendRecord=\"False\" ContinueOnError=\"False\" FieldDelimiter=\",\" "
        "DateFormat=\"MDY\" DateSeparator=\"/\" TimeSeparator=\":\" DecimalSeparator=\".\" TextQualifier=\"\" "
        "RowDelimiter=\"LF\" QueryString=\"\" GeneratedSQL=\"True\"/>\n"
        "  <STable SType=\"Table\" STableName=\"EMP\" ExportFileName=\"EMP.csv\" AllFields=\"True\"/>\n"
        "</ExportProfile>\n";
    const auto pathOf = [&](const QString &name) {
        placed->setName(name);
        return placed->filePath();
    };
    for (const char *name : {"daily", "daily_copy"})
        WriteFile(pathOf(name), text);
    main->RefreshTable(nullptr);
    selectListed("daily");
    QAction *duplicate = rowMenuItem("duplicateprofile");
    ASSERT_TRUE(duplicate);
    duplicate->trigger();
    EXPECT_EQ(ReadFile(pathOf("daily_copy2")), text) << "a free name beside daily and daily_copy";
    EXPECT_EQ(ReadFile(pathOf("daily")), text);
    selectListed("daily_copy2");

    // Delete Profile asks, then removes the file.
    QAction *remove = rowMenuItem("deleteprofile");
    ASSERT_TRUE(remove);
    EXPECT_FALSE(TriggerAndConfirmDelete(remove).isEmpty()) << "asked";
    EXPECT_FALSE(QFile::exists(pathOf("daily_copy2")));
    EXPECT_TRUE(QFile::exists(pathOf("daily")));
}

// A query's profile saved in the wizard is listed with the queries and its menu copies and deletes its
// file at once, without a restart; a delete that finds no file says so.
TEST_F(ExportWizardInProgram, AQueryProfileSavedInTheWizardIsDuplicatedAndDeletedFromItsMenu)
{
    SelectDemoSchema(main.get(), 8);
    const TAdmObjectSpacePtr schema = main->GetSelectedDatabase();
    ASSERT_TRUE(schema);
    const QString queries = TAdmQuery::folderOfHolder(schema.get());
    ASSERT_TRUE(QDir().mkpath(queries));
    WriteFile(queries + "/depts.sql", "SELECT DNAME FROM DEPT ORDER BY DEPTNO");
    main->RefreshByEntityId(8);
    selectListed("depts");
    ExportWizardWindow *wizard = openWizard();
    ASSERT_TRUE(wizard);
    ASSERT_TRUE(wizard->queryMode());
    runThrough(wizard, kExportCSV);
    const QByteArray text = saveNamed(wizard, "p/q");
    const QString saved = wizard->profile()->profilePath;
    ASSERT_EQ(QFileInfo(saved).fileName(), "p:q.kopeq") << saved.toStdString();
    ASSERT_FALSE(text.isEmpty());
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QString copy = QFileInfo(saved).path() + "/p:q_copy.kopeq";

    selectListed("p/q");
    QAction *duplicate = rowMenuItem("duplicateprofile");
    ASSERT_TRUE(duplicate);
    duplicate->trigger();
    EXPECT_EQ(ReadFile(copy), text) << "the copy beside it";
    ASSERT_TRUE(RunEventsUntil([&] { return listed("p/q_copy"); }, 20000));

    selectListed("p/q");
    QAction *remove = rowMenuItem("deleteprofile");
    ASSERT_TRUE(remove);
    const QString asked = TriggerAndConfirmDelete(remove);
    EXPECT_TRUE(asked.contains("p/q?")) << "named as listed: " << asked.toStdString();
    EXPECT_FALSE(QFile::exists(saved));
    EXPECT_FALSE(listed("p/q"));
    EXPECT_TRUE(QFile::exists(copy));

    // The copy's file removed behind the program's back: its delete removes nothing, and says so.
    selectListed("p/q_copy");
    ASSERT_TRUE(QFile::remove(copy));
    QString told;
    WhenModal("profilenotdeleted", [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        told = box->text();
        box->accept();
    });
    remove = rowMenuItem("deleteprofile");
    ASSERT_TRUE(remove);
    TriggerAndConfirmDelete(remove);
    EXPECT_TRUE(told.contains("p/q_copy")) << told.toStdString();
}

// Profiles saved in the schema's folder before the start are listed with its tables as soon as the
// connection opens, without a refresh.
TEST_F(ExportWizardInProgram, ProfilesSavedBeforeTheStartAreListedWhenTheConnectionOpens)
{
    const TAdmServerPtr demo = TAdmServer::findServer("KORVANE_DEMO", 3, QString());
    ASSERT_TRUE(demo);
    for (const char *file : {"early.kope", "early-in.kopi"})
        WriteFile(demo->savepath() + "/DEMO/" + file, "<?xml version=\"1.0\"?><Profile/>");
    SelectDemoSchema(main.get(), 1);
    QCoreApplication::processEvents();
    QStringList listed;
    QAbstractItemModel *model = main->objectListModel();
    for (int r = 0; r < model->rowCount(); ++r)
        listed << model->index(r, 0).data().toString();
    EXPECT_TRUE(listed.contains("early")) << listed.join(',').toStdString();
    EXPECT_TRUE(listed.contains("early-in")) << listed.join(',').toStdString();
}

// The export and the import wizard read as one program's: the same window size and step list, the
// step's title in bold above its page, and the step buttons at the right of one row under both.
TEST_F(ExportWizardInProgram, TheExportAndImportWizardsShareOneFrame)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    main->ExportWizard(nullptr);
    ASSERT_EQ(wizards().size(), 1);
    main->ImportWizard(nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(ImportWizard::openWizards().size(), 1);
    struct Frame
    {
        QWidget *window;
        const char *stepList, *next;
    };
    const Frame frames[] = {{wizards().first(), "exportSteps", "exportContinue"},
                            {ImportWizard::openWizards().first(), "stepList", "btnNext"}};
    for (const Frame &f : frames) {
        SCOPED_TRACE(f.window->objectName().toStdString());
        f.window->show();
        QCoreApplication::processEvents();
        EXPECT_EQ(f.window->size(), frames[0].window->size());
        auto *steps = f.window->findChild<QListWidget *>(f.stepList);
        ASSERT_TRUE(steps);
        EXPECT_EQ(steps->width(), frames[0].window->findChild<QListWidget *>(frames[0].stepList)->width());
        auto *title = f.window->findChild<QLabel *>("wizardStepTitle");
        ASSERT_TRUE(title);
        EXPECT_TRUE(title->font().bold());
        EXPECT_EQ(title->text(), steps->currentItem()->text());
        EXPECT_GT(title->geometry().left(), steps->geometry().right()) << "above the page, beside the list";
        auto *next = f.window->findChild<QPushButton *>(f.next);
        ASSERT_TRUE(next);
        EXPECT_GT(next->geometry().left(), f.window->width() / 2) << "the step buttons stand at the right";
        EXPECT_GT(next->geometry().top(), steps->geometry().bottom()) << "one row under the list and page";
        saveScreenshot(f.window, (std::string("wizard-frame-") + f.stepList).c_str());
    }
    ImportWizard::openWizards().first()->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The rows are read on the wizard's thread: the loop keeps turning while the server is slow, Start
// turns into Stop so no second run begins, and the one run writes its file.
TEST_F(ExportWizardOnSlowServer, TheWizardAnswersWhileTheRunWaitsForTheServer)
{
    ExportWizardWindow *wizard = atRunStepOnEmp();
    ASSERT_TRUE(wizard);
    ASSERT_FALSE(HasFailure());
    ASSERT_GE(SlowStatements(*server, "EMP", 1500), 0);
    LoopTurnsWhile served([wizard] { return wizard->isRunning(); });
    click(wizard, "exportStart");
    EXPECT_TRUE(wizard->isRunning()) << "Start came back before the rows were read";
    EXPECT_EQ(child<QPushButton>(wizard, "exportStart")->text(), Localized("stop"));
    ASSERT_TRUE(WaitForExport([wizard] { return !wizard->isRunning(); })) << "the run's end";
    EXPECT_GE(served.turns(), 3) << "the loop turned while the server was slow";
    EXPECT_GE(SlowStatements(*server, "", 0), 1) << "a statement of the run was the slow one";
    EXPECT_TRUE(wizard->logText().endsWith("Finished - Successfully\n" + QString(50, '-') + "\n\n"))
        << wizard->logText().toStdString();
    EXPECT_EQ(ReadCsv(folder + "/EMP.csv").size(), 7);
    EXPECT_EQ(child<QPushButton>(wizard, "exportStart")->text(), Localized("close"));
}

// Closing the wizard while the run waits for the server asks first; OK stops the run and the window
// closes once it ended, with no half-written file left in the folder. The server holds the run's
// statement until the close was asked and answered, whatever the machine's pace.
TEST_F(ExportWizardOnSlowServer, ClosingDuringASlowRunStopsItAndClosesAfter)
{
    QPointer<ExportWizardWindow> wizard = atRunStepOnEmp();
    ASSERT_TRUE(wizard);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(startHeldOnEmp(wizard));
    QString asked;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_TRUE(box) << "closing a running wizard asks first";
        asked = box->text();
        box->button(QMessageBox::Ok)->click();
    });
    // The log as the window had it when it closed (it is deleted on close).
    QString logAtClose;
    LogAtClose watch(wizard, &logAtClose);
    wizard->close();
    EXPECT_EQ(asked, Localized("doyouwanttostoptheexport"));
    EXPECT_TRUE(wizard && wizard->isRunning()) << "the run still waits for its statement";
    // The stop is asked: the server lets the statement go.
    EXPECT_GE(SlowStatements(*server, "", 0), 0);
    ASSERT_TRUE(WaitForExport([&] { return !wizard || !wizard->isVisible(); })) << "the window to close";
    EXPECT_TRUE(logAtClose.contains(QString::fromLatin1(ExportLog::kStopped))) << logAtClose.toStdString();
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

// Stop while the server holds the run's statement: the log says so at once, the stop breaks the
// statement, and the run ends stopped while the server still holds its delay; nothing is left in the
// folder.
TEST_F(ExportWizardOnSlowServer, StopBreaksTheStatementTheServerHolds)
{
    ExportWizardWindow *wizard = atRunStepOnEmp();
    ASSERT_TRUE(wizard);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(startHeldOnEmp(wizard));
    QString asked;
    AnswerNextBox(nullptr, QMessageBox::Ok, &asked);
    click(wizard, "exportStart");
    EXPECT_EQ(asked, Localized("doyouwanttostoptheexport"));
    EXPECT_TRUE(RunEventsUntil([&] { return wizard->logText().contains(ExportLog::kStopping); }, 10000))
        << wizard->logText().toStdString();
    // The delay is never let go: only the break can end the statement.
    ASSERT_TRUE(WaitForExport([wizard] { return !wizard->isRunning(); })) << "the run's end";
    EXPECT_TRUE(wizard->logText().contains(ExportLog::kStopped)) << wizard->logText().toStdString();
    EXPECT_FALSE(wizard->logText().contains("[Err]")) << wizard->logText().toStdString();
    EXPECT_EQ(SlowStatements(*server, "", 0), 0) << "no statement was held after the break";
    const QStringList left = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    EXPECT_TRUE(left.isEmpty()) << left.join(", ").toStdString();
}

// A killed export leaves its half-written file beside the one it was writing: the next export into the
// folder, of whatever file, removes it; a file of another kind or a name of another form stays.
TEST_F(ExportWizardInProgram, AnExportRemovesWhatKilledExportsLeftInItsFolder)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    ExportWizardWindow *wizard = openWizard();
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(toRunStep(wizard, kExportCSV));
    const QStringList left = {"T_HUGE.csv.tmp-MfX5e2", "OTHER.json.tmp-a1B2c3"};
    const QStringList kept = {"notes.txt", "T_HUGE.csv.tmp-short", "photo.png.tmp-Ab12Cd"};
    for (const QString &name : left + kept)
        WriteFile(folder + "/" + name, "half-written\n");
    startAndWait(wizard);
    EXPECT_TRUE(wizard->logText().contains(ExportLog::kSuccessful)) << wizard->logText().toStdString();
    QStringList expected = kept;
    expected << "EMP.csv";
    expected.sort();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Start over a file of the same name asks first, in the dump's words, No the default: No keeps the
// file and runs nothing, Yes runs; appending asks nothing, since nothing is replaced.
TEST_F(ExportWizardInProgram, StartAsksBeforeReplacingAFile)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    ExportWizardWindow *wizard = openWizard();
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(toRunStep(wizard, kExportCSV));
    const QByteArray previous = "an earlier export\n";
    WriteFile(folder + "/EMP.csv", previous);

    QString asked;
    bool noIsDefault = false;
    WhenModal("exportFileExists", [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        asked = box->text();
        noIsDefault = box->defaultButton() == box->button(QMessageBox::No);
        screenshot(wizard, "replace");
        box->button(QMessageBox::No)->click();
    });
    click(wizard, "exportStart");
    EXPECT_EQ(asked, Localized("exportfileexists").arg("EMP.csv"));
    EXPECT_TRUE(noIsDefault);
    EXPECT_FALSE(wizard->isRunning());
    EXPECT_EQ(wizard->logText(), "") << "nothing ran";
    EXPECT_EQ(child<QPushButton>(wizard, "exportStart")->text(), Localized("start"));
    EXPECT_EQ(ReadFile(folder + "/EMP.csv"), previous);

    AnswerNextBox("exportFileExists", QMessageBox::Yes);
    startAndWait(wizard);
    EXPECT_TRUE(wizard->logText().contains(ExportLog::kSuccessful)) << wizard->logText().toStdString();
    EXPECT_EQ(ReadCsv(folder + "/EMP.csv").size(), 7);
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Appending keeps what the file holds: no question.
    ExportWizardWindow *appending = openWizard();
    ASSERT_TRUE(appending);
    child<QListWidget>(appending, "exportTypes")->setCurrentRow(kExportCSV);
    click(appending, "exportContinue");
    child<QLineEdit>(appending, "exportFolder")->setText(folder);
    click(appending, "exportContinue");
    click(appending, "exportContinue");
    ASSERT_EQ(appending->currentTab(), ExportWizardWindow::kTabOptions);
    child<QCheckBox>(appending, "exportAppend")->setChecked(true);
    click(appending, "exportContinue");
    ASSERT_EQ(appending->currentTab(), ExportWizardWindow::kTabRun);
    startAndWait(appending);
    EXPECT_EQ(ReadCsv(folder + "/EMP.csv").size(), 13) << "six more rows after the seven";
}

// A time-stamped run writes the stamped file but keeps the names the user gave in the list: a profile
// saved after it stores the plain name, so each run of the profile stamps it once, never a stamp on a stamp.
TEST_F(ExportWizardInProgram, AStampedRunKeepsThePlainNamesForTheSavedProfile)
{
    SelectDemoSchema(main.get(), 1);
    selectListed("EMP");
    ExportWizardWindow *wizard = openWizard();
    ASSERT_TRUE(wizard);
    child<QListWidget>(wizard, "exportTypes")->setCurrentRow(kExportCSV);
    click(wizard, "exportContinue");
    ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabObjects);
    child<QLineEdit>(wizard, "exportFolder")->setText(folder);
    auto *stamped = child<QCheckBox>(wizard, "exportTimestampBox");
    QTest::mouseClick(stamped, Qt::LeftButton, {}, stamped->rect().center());
    ASSERT_TRUE(stamped->isChecked());
    ASSERT_NO_FATAL_FAILURE(chooseWithKeys(child<QComboBox>(wizard, "exportTimestamp"), "YYYY-MM-DD"));
    for (int step = 0; step < 3; ++step)
        click(wizard, "exportContinue");
    ASSERT_EQ(wizard->currentTab(), ExportWizardWindow::kTabRun);
    startAndWait(wizard);
    const QStringList written = QDir(folder).entryList({"EMP*"}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << written.join(',').toStdString();
    const QString stamp = written.first().mid(4).chopped(4);
    EXPECT_TRUE(QRegularExpression("^\\d{4}-\\d{2}-\\d{2}$").match(stamp).hasMatch()) << stamp.toStdString();
    EXPECT_EQ(ReadCsv(folder + "/" + written.first()).size(), 6);
    EXPECT_EQ(child<QTableWidget>(wizard, "exportObjects")->item(1, 3)->text(), "EMP.csv");
    const QByteArray xml = saveNamed(wizard, "stamped");
    EXPECT_TRUE(xml.contains("ExportFileName=\"EMP.csv\"")) << xml.toStdString();
    EXPECT_FALSE(xml.contains(stamp.toUtf8())) << xml.toStdString();
}

// Two files to replace are asked about in one question, in the plural.
TEST_F(ExportWizardInProgram, StartAsksOnceBeforeReplacingTwoFiles)
{
    ExportWizardWindow *wizard = openOnDeptAndEmp();
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(toRunStep(wizard, kExportCSV));
    WriteFile(folder + "/DEPT.csv", "an earlier export\n");
    WriteFile(folder + "/EMP.csv", "an earlier export\n");
    int asked = 0;
    QString text;
    WhenModal("exportFileExists", [&](QWidget *modal) {
        auto *box = qobject_cast<QMessageBox *>(modal);
        ASSERT_TRUE(box);
        ++asked;
        text = box->text();
        box->button(QMessageBox::No)->click();
    });
    click(wizard, "exportStart");
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(text.toStdString(), "DEPT.csv, EMP.csv already exist.\nDo you want to replace them?");
    EXPECT_FALSE(wizard->isRunning());
}

// Pause holds the run and its clock: the elapsed time shown stands still. Stop, then OK, during the
// write leaves the complete file of an earlier run byte for byte, and no temporary file beside it.
TEST_F(ExportWizardOnSlowServer, PauseHoldsTheClockAndStopKeepsTheEarlierFile)
{
    ExportWizardWindow *wizard = atRunStepOnMany();
    ASSERT_TRUE(wizard);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(startAndPause(wizard));
    auto *elapsed = child<QLabel>(wizard, "exportElapsed");
    QTest::qWait(300); // the clock's next sample sees the pause
    const QString held = elapsed->text();
    QTest::qWait(700); // a running clock would show a new second within it
    EXPECT_EQ(elapsed->text(), held) << "the clock ran while paused";
    EXPECT_TRUE(wizard->isRunning());
    screenshot(wizard, "paused");

    QString asked;
    AnswerNextBox(nullptr, QMessageBox::Ok, &asked);
    click(wizard, "exportStart");
    EXPECT_EQ(asked, Localized("doyouwanttostoptheexport"));
    ASSERT_TRUE(WaitForExport([wizard] { return !wizard->isRunning(); })) << "the run's end";
    QCoreApplication::processEvents();
    screenshot(wizard, "stopped");
    EXPECT_TRUE(wizard->logText().contains(ExportLog::kStopped)) << wizard->logText().toStdString();
    EXPECT_EQ(ReadFile(folder + "/MANY.csv"), previous) << "the stopped file took the earlier one's place";
    EXPECT_EQ(leftOvers(), QStringList());
}

// The server lost part-way through the file (its process killed): the run ends unsuccessfully and
// says why, and the complete file of an earlier run is there byte for byte, with nothing beside it.
TEST_F(ExportWizardOnSlowServer, ALostServerKeepsTheEarlierFile)
{
    UserDefaults::standard().setValue("exportfetchrowspercycle", 1000);
    ExportWizardWindow *wizard = atRunStepOnMany();
    ASSERT_TRUE(wizard);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(startAndPause(wizard));
    server->kill();
    click(wizard, "exportPause"); // Resume: the next cycle's fetch finds the server gone
    ASSERT_TRUE(WaitForExport([wizard] { return !wizard->isRunning(); })) << "the run's end";
    QCoreApplication::processEvents();
    screenshot(wizard, "lost");
    const QString log = wizard->logText();
    EXPECT_TRUE(log.contains("[Err] [Exp] Error: ")) << log.toStdString();
    EXPECT_TRUE(log.contains(ExportLog::kUnsuccessful)) << log.toStdString();
    EXPECT_EQ(ReadFile(folder + "/MANY.csv"), previous);
    EXPECT_EQ(leftOvers(), QStringList());
}

// Quit during a run asks the wizard's own question: Cancel keeps the run and the program, OK stops
// the run, the wizard closes once it ended, and the program then quits; the earlier file is kept.
TEST_F(ExportWizardOnSlowServer, QuitAsksARunningExportAsItsCloseDoes)
{
    QPointer<ExportWizardWindow> wizard = atRunStepOnMany();
    ASSERT_TRUE(wizard);
    ASSERT_FALSE(HasFailure());
    ASSERT_NO_FATAL_FAILURE(startAndPause(wizard));
    QAction *quit = MenuBarItemTitled(
        main->window(), Localized("quitapp").replace("%@", MainWindowUnderTest::applicationName()));
    ASSERT_TRUE(quit) << "the File menu's Quit";

    QString asked;
    AnswerNextBox(nullptr, QMessageBox::Cancel, &asked);
    quit->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(asked, Localized("doyouwanttostoptheexport")) << "quitting asks the running wizard first";
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(wizard->isRunning()) << "Cancel keeps the run";
    EXPECT_TRUE(main->window()->isVisible()) << "and the program";

    asked.clear();
    QString logAtClose;
    LogAtClose watch(wizard, &logAtClose);
    AnswerNextBox(nullptr, QMessageBox::Ok, &asked);
    quit->trigger();
    EXPECT_EQ(asked, Localized("doyouwanttostoptheexport"));
    ASSERT_TRUE(WaitForExport([&] { return !wizard; })) << "the wizard closes once its run ended";
    EXPECT_TRUE(logAtClose.contains(QString::fromLatin1(ExportLog::kStopped))) << logAtClose.toStdString();
    ASSERT_TRUE(WaitForExport([&] { return !main->window()->isVisible(); })) << "then the program quits";
    EXPECT_EQ(ReadFile(folder + "/MANY.csv"), previous);
    EXPECT_EQ(leftOvers(), QStringList());
}

// Continue from the objects step reads their column lists on the connection's worker: while the
// server holds the read the wizard answers and shows itself busy on the objects step; the columns
// step shows once the list is in. A list the server refuses is told once and the wizard goes on.
TEST_F(ExportWizardOnSlowServer, TheColumnListsAreReadOnTheWorker)
{
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "refused" : "held");
        SelectDemoSchema(main.get(), 1);
        selectListed("EMP");
        ExportWizardWindow *wizard = openWizard();
        ASSERT_TRUE(wizard);
        child<QListWidget>(wizard, "exportTypes")->setCurrentRow(kExportCSV);
        click(wizard, "exportContinue");
        child<QLineEdit>(wizard, "exportFolder")->setText(folder);
        QPushButton *next = child<QPushButton>(wizard, "exportContinue");
        constexpr uint32_t kHold = 30000;
        const char *read = "ALL_TAB_COLUMNS";
        bool held = false, busy = false;
        int tabWhileHeld = -1;
        QTimer probe;
        if (refused) {
            standin::FaultSwitches faults;
            faults.dropAfterFetches = 0;
            faults.fetchText = read;
            faults.fetchFailCode = 1555;
            ASSERT_GE(server->setFaults(faults), 0);
        } else {
            ASSERT_GE(SlowStatements(*server, read, kHold), 0);
            QObject::connect(&probe, &QTimer::timeout, [&] {
                if (held || SlowStatements(*server, read, kHold) <= 0)
                    return;
                held = true;
                busy = wizard->isReadingColumns() && !next->isEnabled();
                tabWhileHeld = wizard->currentTab();
                SlowStatements(*server, "", 0);
            });
            probe.start(5);
        }
        QTest::mouseClick(next, Qt::LeftButton);
        ASSERT_TRUE(RunEventsUntil([&] { return !wizard->isReadingColumns(); }, 40000));
        probe.stop();
        EXPECT_EQ(wizard->currentTab(), ExportWizardWindow::kTabColumns) << "one step on";
        EXPECT_TRUE(next->isEnabled());
        const QList<QMessageBox *> sheets = wizard->findChildren<QMessageBox *>();
        if (refused) {
            EXPECT_GT(server->setFaults({}), 0) << "the list's fetch failed";
            ASSERT_EQ(sheets.size(), 1);
            EXPECT_EQ(sheets.first()->objectName(), "exportcolumnsunread");
            EXPECT_TRUE(sheets.first()->text().contains("ORA-01555")) << sheets.first()->text().toStdString();
        } else {
            EXPECT_TRUE(held);
            EXPECT_TRUE(busy);
            EXPECT_EQ(tabWhileHeld, ExportWizardWindow::kTabObjects);
            EXPECT_TRUE(sheets.isEmpty());
            EXPECT_EQ(child<QListWidget>(wizard, "exportColumns")->count(), 8);
        }
        wizard->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}
