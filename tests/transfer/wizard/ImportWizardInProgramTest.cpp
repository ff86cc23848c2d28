// The import wizard as a new user reaches it: the program's whole install list, the demo connection
// as the demo set-up saves it (no saved password, its save folder), the menu item Import Wizard,
// a CSV, XML and JSON file walked through the eight steps with the real widgets, a run, the profile
// saved and opened again. With KORVANE_SCREENSHOT_DIR set, pictures of steps 2, 6, 7 and 8 and of
// the run are saved there.

#include "MainWindowFixture.h"
#include "mainwindow/ConnectionTreeDragDrop.h"
#include "mainwindow/commands/MainMenuBar.h"
#include "mainwindow/kinds/ActionTags.h"
#include "model/SafePath.h"
#include "model/TAdmObjectSpace.h"
#include "model/TAdmProfile.h"
#include "model/TAdmTable.h"
#include "platform/AtomicFile.h"
#include "platform/Localized.h"
#include "support/ReplaceQuestion.h"
#include "support/RunEventsUntil.h"
#include "support/SlowServer.h"
#include "support/TestHome.h"
#include "support/WhenModal.h"
#include "tests/transfer/InProgramSupport.h"
#include "transfer/export/OldExportArchive.h"
#include "transfer/import/HttpPeer.h"
#include "transfer/import/ImportFieldMapping.h"
#include "transfer/import/ImportObject.h"
#include "transfer/import/OldArchiveWriter.h"
#include "transfer/import/StandinRows.h"
#include "transfer/wizard/ImportWizard.h"
#include "ui/controls/ColorOutlineView.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <linux/capability.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A folder this thread cannot change while it lives: its write bits off and, for root, who passes over
// them, the thread's power to override them. An empty path changes nothing.
class UnwritableFolder
{
public:
    explicit UnwritableFolder(const QString &path) : m_path(path)
    {
        if (m_path.isEmpty())
            return;
        m_permissions = QFile::permissions(m_path);
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::ExeOwner);
        m_header.version = _LINUX_CAPABILITY_VERSION_3;
        m_header.pid = 0;
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct lowered[2] = {m_saved[0], m_saved[1]};
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            lowered[capability / 32].effective &= ~(1u << (capability % 32));
        m_lowered = ::syscall(SYS_capset, &m_header, lowered) == 0;
    }
    ~UnwritableFolder()
    {
        if (m_lowered)
            ::syscall(SYS_capset, &m_header, m_saved);
        if (!m_path.isEmpty())
            QFile::setPermissions(m_path, m_permissions);
    }
    UnwritableFolder(const UnwritableFolder &) = delete;
    UnwritableFolder &operator=(const UnwritableFolder &) = delete;

private:
    QString m_path;
    QFile::Permissions m_permissions;
    __user_cap_header_struct m_header{};
    __user_cap_data_struct m_saved[2]{};
    bool m_lowered = false;
};

class ImportWizardInProgram : public DemoMainWindow
{
protected:
    void SetUp() override
    {
        DemoMainWindow::SetUp();
        InstallHooksOnce();
        // The demo set-up gives the connection the folder the connection window gives a new one.
        saveFolder = home() + "/KORVANE_DEMO";
        const QVariantMap settings{
            {SavedConnectionKey::Name, "KORVANE_DEMO"}, {SavedConnectionKey::UserName, "demo"},
            {SavedConnectionKey::ConnectionMode, 1},    {SavedConnectionKey::ServiceName, "KORVANE_DEMO"},
            {SavedConnectionKey::SavePassword, 0},      {SavedConnectionKey::SavePath, saveFolder},
        };
        auto saved = TAdmServer::CreateServerFromServerDictionary(settings, 3);
        ASSERT_TRUE(saved);
        TAdmServer::servers() << saved;
        TAdmServer::saveOneServerToPlist(saved.get());
        TAdmServer::servers().clear();
        main = started();
    }
    void TearDown() override
    {
        for (ImportWizard *wizard : ImportWizard::openWizards())
            delete wizard;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        DemoMainWindow::TearDown();
    }
    static QString home() { return QString::fromStdString(korvane::test::TestHomePath()); }
    QString write(const QString &name, const QByteArray &text)
    {
        const QString path = home() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    std::shared_ptr<TAdmObjectSpace> demo() const
    {
        return main->FindServer("KORVANE_DEMO")->FindDatabase("DEMO");
    }
    // The Import Wizard item of the main menu, validated as when its menu opens, and triggered.
    QAction *importWizardItem()
    {
        for (QAction *entry : main->mainMenuBar()->items()) {
            QMenu *menu = main->mainMenuBar()->menuOf(entry);
            for (QAction *item : menu ? menu->actions() : QList<QAction *>())
                if (MenuTag(item) == kTagImportTable) {
                    emit menu->aboutToShow();
                    return item;
                }
        }
        return nullptr;
    }
    ImportWizard *openFromMenu()
    {
        const qsizetype before = ImportWizard::openWizards().size();
        // The user reaches the menu bar in the main window.
        QApplication::setActiveWindow(main->window());
        QAction *item = importWizardItem();
        EXPECT_TRUE(item && item->isEnabled());
        if (!item)
            return nullptr;
        item->trigger();
        QCoreApplication::processEvents();
        return ImportWizard::openWizards().size() > before ? ImportWizard::openWizards().last() : nullptr;
    }
    // Save As clicked in the Save button's menu.
    static void clickSaveAs(ImportWizard *wizard)
    {
        click(wizard, "btnSaveMenu");
        auto *menu = wizard->findChild<QMenu *>();
        ASSERT_TRUE(menu && RunEventsUntil([&] { return menu->isVisible(); }, 5000));
        QAction *saveAs = nullptr;
        for (QAction *item : menu->actions())
            if (item->text() == Localized("saveas"))
                saveAs = item;
        ASSERT_TRUE(saveAs);
        const QPoint at = menu->actionGeometry(saveAs).center();
        QTest::mouseMove(menu, at);
        QTest::mouseClick(menu, Qt::LeftButton, {}, at);
    }
    template <typename T> static T *find(ImportWizard *wizard, const char *name)
    {
        T *found = wizard->findChild<T *>(name);
        EXPECT_TRUE(found) << name;
        return found;
    }
    static std::unique_ptr<QMimeData> droppedFiles(const QStringList &paths)
    {
        auto data = std::make_unique<QMimeData>();
        QList<QUrl> urls;
        for (const QString &path : paths)
            urls << QUrl::fromLocalFile(path);
        data->setUrls(urls);
        return data;
    }
    static QStringList listedSources(ImportWizard *wizard)
    {
        QStringList rows;
        auto *list = find<QListWidget>(wizard, "tblImportSourceEntries");
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        return rows;
    }
    static QString page(ImportWizard *wizard)
    {
        auto *pages = wizard->findChild<QStackedWidget *>();
        return pages->currentWidget()->objectName();
    }
    static void click(ImportWizard *wizard, const char *button)
    {
        QPushButton *b = find<QPushButton>(wizard, button);
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << button;
        b->click();
        QCoreApplication::processEvents();
    }
    static QString enabledSteps(ImportWizard *wizard)
    {
        auto *list = find<QListWidget>(wizard, "stepList");
        QString cells;
        for (int i = 0; i < list->count(); ++i)
            cells += list->item(i)->flags() & Qt::ItemIsEnabled ? QString::number(i + 1) : QString("-");
        return cells;
    }
    // Counts the rows of a table of the demo schema on a connection of the test's own.
    int rowsOf(const QString &table, const QString &where = QString())
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        EXPECT_TRUE(s->Activate());
        std::unique_ptr<SQLResult> result = s->sqlConnection()->queryString(
            "SELECT COUNT(*) FROM " + table + (where.isEmpty() ? "" : " WHERE " + where));
        int count = -1;
        if (result) {
            count = result->fetchRowAsArray().toList().value(0).toInt();
            result->fetchIsOver();
        }
        s->Close();
        return count;
    }
    void runOnServer(const QString &statement)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        ASSERT_TRUE(s->Activate());
        s->sqlConnection()->queryString(statement);
        EXPECT_EQ(s->sqlConnection()->getLastErrorMessage().toStdString(), "") << statement.toStdString();
        s->Close();
    }
    // The rows of a query on a connection of the test's own, ordered by the first column, values joined
    // with "|", null as "<null>".
    std::vector<std::string> rowsRead(const QString &columns, const QString &table, const QString &where)
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        EXPECT_TRUE(s->Activate());
        const std::vector<std::string> rows =
            StandinRows(*s->sqlConnection(), table + " WHERE " + where, columns);
        s->Close();
        return rows;
    }
    // Walks steps 2 to 8 for a file into a new table; step 3 is left as it shows.
    // From the first step to the table mapping of step 5, the file's field names in its first row.
    void walkToTheTableMapping(ImportWizard *wizard, int format, const QString &file,
                               const std::function<void()> &onStep3 = {})
    {
        find<QButtonGroup>(wizard, "radImportDataFormat")->button(format)->click();
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step2");
        EXPECT_FALSE(find<QPushButton>(wizard, "btnRemoveSelectedEntries")->isEnabled()) << "an empty list";
        EXPECT_FALSE(find<QPushButton>(wizard, "btnRemoveAllEntries")->isEnabled()) << "an empty list";
        if (file.startsWith("http", Qt::CaseInsensitive))
            wizard->addSourceURL(file);
        else
            wizard->addSourceFiles({file});
        saveScreenshot(wizard, "import-wizard-step2");
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard).left(5), "step3");
        if (onStep3)
            onStep3();
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step4");
        if (format == kImportCSV)
            expectFieldNamesInRowOne(wizard);
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step5");
    }
    void walkIntoNewTable(ImportWizard *wizard, int format, const QString &file, const QString &table,
                          const std::function<void()> &onStep3 = {})
    {
        walkToTheTableMapping(wizard, format, file, onStep3);
        if (::testing::Test::HasFatalFailure())
            return;
        auto *grid = find<QTableWidget>(wizard, "tblTableMapping");
        ASSERT_EQ(grid->rowCount(), 1);
        qobject_cast<QComboBox *>(grid->cellWidget(0, 1))->setEditText(table);
        EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Checked) << "a new table";
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step6");
        saveScreenshot(wizard, "import-wizard-step6-new-table");
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step7");
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "stepMax");
    }
    // From the first step to the row range and value formats of step 4, the file the only source.
    void walkToTheValuePage(ImportWizard *wizard, int format, const QString &file)
    {
        find<QButtonGroup>(wizard, "radImportDataFormat")->button(format)->click();
        click(wizard, "btnNext");
        wizard->addSourceFiles({file});
        click(wizard, "btnNext");
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step4");
    }
    // The encoding chosen in step 2's box as the user chooses it: the list opened, its row clicked.
    static void chooseEncoding(ImportWizard *wizard, const QString &name)
    {
        auto *box = find<QComboBox>(wizard, "popEncoding");
        const int row = box->findText(name);
        ASSERT_GE(row, 0) << name.toStdString();
        box->showPopup();
        QAbstractItemView *list = box->view();
        const QModelIndex item = list->model()->index(row, 0);
        list->scrollTo(item);
        QCoreApplication::processEvents();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(item).center());
        QCoreApplication::processEvents();
        ASSERT_EQ(box->currentText(), name);
        ASSERT_FALSE(list->isVisible());
    }
    // An old saved job of the CSV file (field names in its first row) into a new table OLDJOB, as the
    // old program archived it.
    static QByteArray oldSavedJob(const QString &csv)
    {
        TAdmOldImportProfile job;
        job.filePath = csv.toStdString();
        job.rowsRangeLocation = 2;
        job.fieldDelimiter = ',';
        job.m_cFloatingPoint = '.';
        std::memcpy(job.m_acDateFormat, "YMD", 3);
        job.fToNewTable = 1;
        job.tableName = {"DEMO", "OLDJOB"};
        job.fields = {{"OID", "NUMBER", 0}, {"ONAME", "VARCHAR2", 20}, {"OSAL", "NUMBER", 0}};
        job.stringQuote = "\"";
        const std::string bytes = OldArchiveWriter::archive(job, true);
        return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
    }
    // A text file's fields are named by its first line, its data from the second, as step 4 starts.
    static void expectFieldNamesInRowOne(ImportWizard *wizard)
    {
        EXPECT_EQ(find<QLineEdit>(wizard, "txtFieldNameRow")->text().toStdString(), "1");
        EXPECT_EQ(find<QLineEdit>(wizard, "txtFirstRow")->text().toStdString(), "2");
    }
    void runToTheEnd(ImportWizard *wizard)
    {
        click(wizard, "btnStart");
        ASSERT_TRUE(WaitFor([&] { return wizard->steps().status() == ImportWizardSteps::Finished; }));
        QCoreApplication::processEvents();
    }
    // The CSV file walked into a new table from the menu's wizard, saved as a profile of that name,
    // and the profile as the schema lists it (null when it is not listed).
    // The tests share one home: a profile an earlier one saved under the name would be asked about first.
    void forgetProfile(const QString &name) const { QFile::remove(saveFolder + "/DEMO/" + name + ".kopi"); }
    std::shared_ptr<TAdmProfile> savedProfile(const QString &csv, const QString &table, const QString &name)
    {
        forgetProfile(name);
        SelectDemoSchema(main.get(), 1);
        ImportWizard *wizard = openFromMenu();
        if (!wizard)
            return nullptr;
        walkIntoNewTable(wizard, kImportCSV, csv, table);
        {
            PasswordPromptAnswer answer(name, "getinfofield");
            click(wizard, "btnSave");
        }
        delete wizard;
        for (const auto &p : demo()->tableProfiles())
            if (p->name() == name)
                return p;
        return nullptr;
    }

    std::unique_ptr<MainWindowUnderTest> main;
    QString saveFolder;
};

constexpr char kSixRows[] = "ID,NAME,SAL\n1,Ann,100\n2,Bob,200\n3,Cid,300\n4,Dan,400\n5,Eve,500\n6,Fay,600\n";

// The same on a server whose statements can be made slow.
class ImportWizardOnSlowServer : public OnSlowServer<ImportWizardInProgram>
{
protected:
    // The wizard on its last step, the six rows into a new table of that name.
    ImportWizard *readyToImport(const QString &table)
    {
        SelectDemoSchema(main.get(), 1);
        ImportWizard *wizard = openFromMenu();
        if (wizard)
            walkIntoNewTable(wizard, kImportCSV, write("six.csv", kSixRows), table);
        return wizard;
    }
    // The wizard on its last step, the CSV file into the existing table in that mode; null when a step
    // did not come.
    ImportWizard *readyToImportInto(const QString &csv, const QString &table, int32_t mode)
    {
        SelectDemoSchema(main.get(), 1);
        ImportWizard *wizard = openFromMenu();
        if (!wizard)
            return nullptr;
        walkToTheTableMapping(wizard, kImportCSV, csv);
        if (::testing::Test::HasFatalFailure())
            return nullptr;
        auto *grid = find<QTableWidget>(wizard, "tblTableMapping");
        qobject_cast<QComboBox *>(grid->cellWidget(0, 1))->setEditText(table);
        click(wizard, "btnNext");
        click(wizard, "btnNext");
        if (page(wizard) != "step7")
            return nullptr;
        find<QButtonGroup>(wizard, "radImportMode")->button(mode)->click();
        click(wizard, "btnNext");
        return page(wizard) == "stepMax" ? wizard : nullptr;
    }
    // Start pressed, then held until the run's first row's insert waits at the server; *slowed counts
    // the inserts held so far.
    ::testing::AssertionResult startUntilTheFirstInsertWaits(ImportWizard *wizard, int *slowed)
    {
        if (SlowStatements(*server, "insert into", 1500) < 0)
            return ::testing::AssertionFailure() << "the server holds no statement";
        click(wizard, "btnStart");
        *slowed = 0;
        if (!RunEventsUntil(
                [&] {
                    *slowed += std::max(0, SlowStatements(*server, "insert into", 1500));
                    return *slowed >= 1;
                },
                60000))
            return ::testing::AssertionFailure() << "the first insert to reach the server";
        return ::testing::AssertionSuccess();
    }
};

} // namespace

TEST_F(ImportWizardInProgram, ACsvFileWalksTheStepsRunsAndIsSavedAsAProfile)
{
    const QString csv = write("six.csv", kSixRows);
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    EXPECT_TRUE(wizard->isVisible());
    EXPECT_EQ(wizard->windowTitle(),
              Localized("importwizard") + " - " + Localized("untitled") + " @DEMO (KORVANE_DEMO)");
    EXPECT_EQ(page(wizard), "step1");
    EXPECT_EQ(find<QButtonGroup>(wizard, "radImportDataFormat")->buttons().size(), 4);
    EXPECT_FALSE(find<QPushButton>(wizard, "btnBack")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(wizard, "btnSave")->isVisible());
    {
        // The step list lies on a light rounded panel drawn on the window colour.
        auto *panel = find<QWidget>(wizard, "stepBackground");
        const QRect list = find<QListWidget>(wizard, "stepList")->geometry();
        const QImage picture = panel->grab().toImage();
        const QColor window = panel->palette().color(QPalette::Window);
        const QColor inside = picture.pixelColor(list.left() + 12, list.bottom() - 12);
        const QColor outside = picture.pixelColor(1, 1);
        const auto lightened = [](int channel) { return qRound(channel * 0.4 + 255 * 0.6); };
        EXPECT_NEAR(inside.red(), lightened(window.red()), 2);
        EXPECT_NEAR(inside.blue(), lightened(window.blue()), 2);
        EXPECT_EQ(outside, window);
    }

    // An empty source list keeps Last on step 2.
    {
        ConfirmationAnswer answer("none");
        click(wizard, "btnLast");
        EXPECT_EQ(answer.alerts, QStringList{Localized("noimportfile")});
    }
    EXPECT_EQ(page(wizard), "step2");
    EXPECT_EQ(enabledSteps(wizard), "12------");
    click(wizard, "btnFirst");

    walkIntoNewTable(wizard, kImportCSV, csv, "IMP1", [&] {
        EXPECT_EQ(find<QButtonGroup>(wizard, "radFieldDelimiter")->checkedId(), 2) << "comma";
        EXPECT_EQ(find<QComboBox>(wizard, "comboTextQualifier")->currentText(), "\"");
    });
    EXPECT_EQ(enabledSteps(wizard), "12345678");
    EXPECT_TRUE(find<QPushButton>(wizard, "btnSave")->isVisible());
    EXPECT_TRUE(find<QPushButton>(wizard, "btnStart")->isEnabled());
    saveScreenshot(wizard, "import-wizard-step8");
    EXPECT_FALSE(demo()->FindTable("IMP1"));
    runToTheEnd(wizard);
    // The table the run created is in the main window's list without a refresh by hand.
    EXPECT_TRUE(WaitFor([&] { return demo()->FindTable("IMP1") != nullptr; }));
    EXPECT_EQ(find<QLabel>(wizard, "importprocessed")->text(), "6");
    EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), "6");
    EXPECT_EQ(find<QLabel>(wizard, "labelStepProgress")->text(), Localized("importfinish"));
    EXPECT_EQ(find<QPushButton>(wizard, "btnStart")->text(), Localized("close"));
    EXPECT_TRUE(find<QPushButton>(wizard, "btnViewLog")->isVisible());
    const QString shown = find<QPlainTextEdit>(wizard, "logView")->toPlainText();
    EXPECT_TRUE(shown.contains("[Msg] [Imp] Processed: 6, Added: 6")) << shown.toStdString();
    EXPECT_EQ(enabledSteps(wizard), "-------8");
    saveScreenshot(wizard, "import-wizard-run");
    EXPECT_EQ(rowsOf("IMP1"), 6);
    QFile log(wizard->logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << wizard->logPath().toStdString();
    EXPECT_EQ(wizard->logPath(), saveFolder + "/DEMO/log.txt");
    EXPECT_EQ(QString(log.readAll()).count("Import start"), 1);

    // Save asks for the name; another extension becomes the profile's.
    {
        PasswordPromptAnswer name(QString("daily.xml"), "getinfofield");
        click(wizard, "btnSave");
        EXPECT_EQ(name.asked, 1);
    }
    const QString profile = saveFolder + "/DEMO/daily.kopi";
    EXPECT_TRUE(QFile::exists(profile));
    EXPECT_EQ(wizard->profilePath(), profile);
    EXPECT_EQ(wizard->windowTitle(), Localized("importwizard") + " - daily @DEMO (KORVANE_DEMO)");
    QStringList listed;
    for (const auto &p : demo()->tableProfiles())
        listed << p->name();
    EXPECT_TRUE(listed.contains("daily")) << listed.join(',').toStdString();
    // The main window's list shows the saved profile selected.
    const auto selected =
        std::dynamic_pointer_cast<TAdmProfile>(main->listedObjectAt(main->majoroutlineview()->selectedRow()));
    ASSERT_TRUE(selected);
    EXPECT_EQ(selected->name(), "daily");
    EXPECT_FALSE(selected->isExportProfile());
    click(wizard, "btnStart"); // "close"
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(ImportWizard::openWizards().isEmpty());

    // A name that would leave the folder is refused and writes nothing.
    // The user clicks beside the rows of the main window's list.
    main->window()->activateWindow();
    main->majoroutlineview()->clearSelection();
    QCoreApplication::processEvents();
    ImportWizard *second = openFromMenu();
    ASSERT_TRUE(second);
    walkIntoNewTable(second, kImportCSV, csv, "IMP2");
    {
        PasswordPromptAnswer name(QString("../../x"), "getinfofield");
        click(second, "btnSave");
    }
    EXPECT_TRUE(second->profilePath().isEmpty());
    EXPECT_FALSE(QFile::exists(saveFolder + "/x.kopi"));
    EXPECT_FALSE(QFile::exists(home() + "/x.kopi"));
    EXPECT_TRUE(second->findChild<QMessageBox *>("importprofilenameinvalid"));
}

// A CSV file with ISO dates, imported with every default of the value page: the date column is proposed
// as a date and every row arrives with its date.
TEST_F(ImportWizardInProgram, ACsvWithIsoDatesImportsWithTheDefaults)
{
    const QString csv = write("dated.csv", "ID,NAME,BORN\n1,Ann,2001-02-28\n2,Bob,1999-12-31 23:59:59\n"
                                           "3,Cid,2024-01-05T08:30:00\n");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkIntoNewTable(wizard, kImportCSV, csv, "DATED");
    const ImportFieldMapping &mapping =
        wizard->profile()->enabledImportObjects().first()->getImportFieldMapping();
    ASSERT_EQ(mapping.getTargetFields().size(), 3);
    EXPECT_EQ(mapping.getTargetFields()[2]->getType(), "TIMESTAMP") << "a date column";
    runToTheEnd(wizard);
    saveScreenshot(wizard, "import-wizard-iso-dates");
    EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), "3")
        << find<QPlainTextEdit>(wizard, "logView")->toPlainText().toStdString();
    EXPECT_EQ(rowsOf("DATED", "TO_CHAR(BORN, 'YYYY-MM-DD HH24:MI:SS') IN ('2001-02-28 00:00:00', "
                              "'1999-12-31 23:59:59', '2024-01-05 08:30:00')"),
              3);
}

// Under a locale whose short date has only blanks between its parts the date delimiter shows the
// default, not an unseen blank; a separator typed with a stray blank is the one the import reads.
TEST_F(ImportWizardInProgram, TheDateDelimiterIsNeverAnUnseenBlank)
{
    struct LocaleForTheTest
    {
        QLocale before;
        ~LocaleForTheTest() { QLocale::setDefault(before); }
    } restored;
    QLocale::setDefault(QLocale::c());
    runOnServer("CREATE TABLE DOTTED (ID NUMBER, NAME VARCHAR2(10), BORN DATE)");
    const QString csv = write("dotted.csv", "ID,NAME,BORN\n1,Ann,28.02.2001\n2,Bob,31.12.1999\n");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkToTheValuePage(wizard, kImportCSV, csv);
    if (HasFatalFailure())
        return;
    auto *dateDelimiter = find<QLineEdit>(wizard, "txtDateDelimiter");
    EXPECT_EQ(dateDelimiter->text(), "/")
        << "the locale's short date is " << QLocale().dateFormat(QLocale::ShortFormat).toStdString();
    dateDelimiter->setFocus();
    QTest::keyClick(dateDelimiter, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(dateDelimiter, " .");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step5");
    EXPECT_EQ(wizard->profile()->strDateSeparator, '.');
    EXPECT_EQ(dateDelimiter->text(), ".");
    auto *grid = find<QTableWidget>(wizard, "tblTableMapping");
    qobject_cast<QComboBox *>(grid->cellWidget(0, 1))->setEditText("DOTTED");
    ASSERT_EQ(grid->item(0, 2)->checkState(), Qt::Unchecked) << "the existing table with its DATE column";
    for (int step = 5; step < 8; ++step)
        click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "stepMax");
    runToTheEnd(wizard);
    EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), "2")
        << find<QPlainTextEdit>(wizard, "logView")->toPlainText().toStdString();
    EXPECT_EQ(rowsOf("DOTTED", "TO_CHAR(BORN, 'YYYY-MM-DD') IN ('2001-02-28', '1999-12-31')"), 2);
}

// A new table typed on step 5 stays the target after going back to the value page and changing
// the rows read there, whether the source's name or the table the file was dropped on was proposed.
TEST_F(ImportWizardInProgram, ATargetTypedOnStepFiveSurvivesChangesOnTheValuePage)
{
    const QString csv = write("EMP.csv", "EMPNO,ENAME,SAL\n7839,KING,5000\n7698,BLAKE,2850\n");
    SelectDemoSchema(main.get(), 1);
    ConnectionTreeDragDrop *dd = main->dragAndDrop();
    dd->confirm = [](const QString &, const QString &) { return true; };
    for (const bool droppedOnEmp : {false, true}) {
        SCOPED_TRACE(droppedOnEmp ? "dropped on EMP" : "Import Wizard menu item");
        ImportWizard *wizard = nullptr;
        if (droppedOnEmp) {
            const QModelIndex schemaRow = main->treeIndexOf(TAdmObjectPtr(demo()));
            main->connectionTree()->expand(schemaRow);
            const QModelIndex tablesRow =
                ChildNamed(main->connectionTreeModel(), schemaRow, Localized("tables"));
            main->connectionTree()->expand(tablesRow);
            const QModelIndex empRow = ChildNamed(main->connectionTreeModel(), tablesRow, "EMP");
            ASSERT_TRUE(empRow.isValid());
            const auto dropped = droppedFiles({csv});
            ASSERT_TRUE(dd->acceptDrop(main->connectionTree(), dropped.get(), empRow, -1, {}));
            ASSERT_EQ(ImportWizard::openWizards().size(), 1);
            wizard = ImportWizard::openWizards().first();
        } else {
            wizard = openFromMenu();
            ASSERT_TRUE(wizard);
            find<QButtonGroup>(wizard, "radImportDataFormat")->button(kImportCSV)->click();
            click(wizard, "btnNext");
            wizard->addSourceFiles({csv});
        }
        ASSERT_EQ(page(wizard), "step2");
        for (int step = 3; step <= 5; ++step)
            click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step5");
        auto *grid = find<QTableWidget>(wizard, "tblTableMapping");
        auto target = [&] { return qobject_cast<QComboBox *>(grid->cellWidget(0, 1)); };
        ASSERT_EQ(target()->currentText(), "EMP");
        EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Unchecked) << "the existing table";
        target()->setEditText("EMP_IMP");
        EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Checked);
        click(wizard, "btnNext");
        click(wizard, "btnBack");
        click(wizard, "btnBack");
        ASSERT_EQ(page(wizard), "step4");
        expectFieldNamesInRowOne(wizard);
        auto *dateOrder = find<QComboBox>(wizard, "txtDateFormat");
        dateOrder->setCurrentIndex((dateOrder->currentIndex() + 1) % dateOrder->count());
        emit dateOrder->activated(dateOrder->currentIndex());
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step5");
        EXPECT_EQ(target()->currentText(), "EMP_IMP");
        EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Checked);
        const std::shared_ptr<ImportObject> object = wizard->profile()->enabledImportObjects().first();
        EXPECT_EQ(object->getTargetTableName(), "EMP_IMP");
        EXPECT_TRUE(object->isNewTable());
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step6");
        QStringList fields;
        for (const auto &field : object->getImportFieldMapping().getTargetFields())
            fields << field->getName();
        EXPECT_EQ(fields, (QStringList{"EMPNO", "ENAME", "SAL"})) << "a new table from the header row";
        delete wizard;
    }
}

// A save that cannot write its file says why and leaves the wizard as it was; a save that can writes a
// file its owner alone may read.
TEST_F(ImportWizardInProgram, AProfileThatCannotBeSavedShowsTheErrorAndKeepsThePath)
{
    const QString csv = write("six.csv", kSixRows);
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkIntoNewTable(wizard, kImportCSV, csv, "IMP1");
    // Back on the value page the user types another date separator, then goes on to the end.
    for (int step = 8; step > 4; --step)
        click(wizard, "btnBack");
    ASSERT_EQ(page(wizard), "step4");
    auto *dateDelimiter = find<QLineEdit>(wizard, "txtDateDelimiter");
    EXPECT_FALSE(dateDelimiter->text().isEmpty()) << "the box starts with the locale's separator";
    dateDelimiter->selectAll();
    QTest::keyClicks(dateDelimiter, "-");
    for (int step = 4; step < 8; ++step)
        click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "stepMax");
    const QString title = wizard->windowTitle();
    const QString tip = find<QPushButton>(wizard, "btnSave")->toolTip();
    // The schema's profile folder cannot be made: a file holds its name (the tests may run as root,
    // for whom no permission bit stops a write).
    ASSERT_TRUE(QDir(saveFolder + "/DEMO").removeRecursively());
    QDir().mkpath(saveFolder);
    write("KORVANE_DEMO/DEMO", "not a folder");
    {
        PasswordPromptAnswer name(QString("weekly"), "getinfofield");
        click(wizard, "btnSave");
    }
    auto *error = wizard->findChild<QMessageBox *>("profileNotSaved");
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->informativeText().contains(saveFolder + "/DEMO/weekly.kopi"))
        << error->informativeText().toStdString();
    EXPECT_TRUE(wizard->profilePath().isEmpty());
    EXPECT_EQ(wizard->windowTitle(), title);
    EXPECT_EQ(find<QPushButton>(wizard, "btnSave")->toolTip(), tip);
    error->close();

    ASSERT_TRUE(QFile::remove(saveFolder + "/DEMO"));
    {
        PasswordPromptAnswer name(QString("weekly"), "getinfofield");
        click(wizard, "btnSave");
    }
    const QString saved = saveFolder + "/DEMO/weekly.kopi";
    EXPECT_EQ(wizard->profilePath(), saved);
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("DateSeparator=\"-\"")) << "the separator typed on the value page\n"
                                                      << text.toStdString();
    EXPECT_EQ(find<QPushButton>(wizard, "btnSave")->toolTip(), saved);
    const QFile::Permissions others =
        QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    EXPECT_EQ(QFile::permissions(saved) & (others | QFile::ReadOwner | QFile::WriteOwner),
              QFile::ReadOwner | QFile::WriteOwner);
}

// Save As names the file in its panel as Save names a profile: an extension typed other than the
// profile's is replaced by it, never kept in front of it; a name ending in a number keeps its number.
TEST_F(ImportWizardInProgram, SaveAsReplacesATypedExtensionWithTheProfiles)
{
    const QString csv = write("six.csv", kSixRows);
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkIntoNewTable(wizard, kImportCSV, csv, "IMP1");
    ASSERT_EQ(page(wizard), "stepMax");
    const QString folder = saveFolder + "/DEMO";
    const struct
    {
        const char *typed;
        const char *file;
    } cases[] = {
        {"plain", "plain.kopi"},      {"kept.kopi", "kept.kopi"}, {"other.csv", "other.kopi"},
        {"upper.KOPI", "upper.kopi"}, {"v1.2", "v1.2.kopi"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        QString panelFolder;
        bool answered = false;
        // The user types the name into the panel's name field and presses Return.
        WhenModal([&](QWidget *modal) {
            auto *panel = qobject_cast<QFileDialog *>(modal);
            ASSERT_TRUE(panel);
            panelFolder = panel->directory().absolutePath();
            auto *name = panel->findChild<QLineEdit *>("fileNameEdit");
            ASSERT_TRUE(name);
            name->clear();
            QTest::keyClicks(name, c.typed);
            QTest::keyClick(name, Qt::Key_Return);
            answered = true;
        });
        ASSERT_NO_FATAL_FAILURE(clickSaveAs(wizard));
        ASSERT_TRUE(RunEventsUntil([&] { return answered && !QApplication::activeModalWidget(); }, 10000));
        EXPECT_EQ(panelFolder, folder);
        const QString expected = folder + "/" + c.file;
        EXPECT_EQ(wizard->profilePath(), expected);
        EXPECT_TRUE(QFile::exists(expected));
    }
    // No file with the typed extension left in front of the profile's.
    EXPECT_EQ(QDir(folder).entryList({"*.csv*", "*.KOPI*", "*.kopi.kopi"}, QDir::Files | QDir::CaseSensitive),
              QStringList());
}

// Save's name or Save As's panel, typed over a profile that is there already in another extension: the
// question names the file that would be written; No keeps it and asks for a name again (the name box
// comes back, the panel stays), Yes saves over it.
TEST_F(ImportWizardInProgram, SavingOverAProfileThereAlreadyAsksAboutTheFileWritten)
{
    const QString csv = write("six.csv", kSixRows);
    const QString folder = saveFolder + "/DEMO";
    const auto contentOf = [](const QString &path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray earlier = "an earlier profile";
    const struct
    {
        const char *name;
        bool saveAs;
    } cases[] = {{"Save", false}, {"Save As", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SelectDemoSchema(main.get(), 1);
        ImportWizard *wizard = openFromMenu();
        ASSERT_TRUE(wizard);
        walkIntoNewTable(wizard, kImportCSV, csv, "IMP1");
        ASSERT_EQ(page(wizard), "stepMax");
        QDir().mkpath(folder);
        const QString taken = folder + "/taken.kopi";
        {
            QFile file(taken);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write(earlier);
        }
        // The name box takes the name and OK; the panel its name field and Return.
        ReplaceQuestionAnswers answers;
        NameOverAFileAnsweringNoThenYes(
            taken,
            [saveAs = c.saveAs](QWidget *modal) {
                auto *field = modal->findChild<QLineEdit *>(saveAs ? "fileNameEdit" : "getinfofield");
                ASSERT_TRUE(field);
                field->clear();
                QTest::keyClicks(field, "taken.csv");
                if (saveAs)
                    QTest::keyClick(field, Qt::Key_Return);
                else
                    QTest::mouseClick(modal->findChild<QPushButton *>("GetInfoOKButton"), Qt::LeftButton);
            },
            answers);
        if (c.saveAs)
            ASSERT_NO_FATAL_FAILURE(clickSaveAs(wizard));
        else
            click(wizard, "btnSave");
        ASSERT_TRUE(RunEventsUntil(
            [&] { return answers.asked.size() == 2 && !QApplication::activeModalWidget(); }, 10000))
            << answers.asked.join("|").toStdString();
        EXPECT_EQ(answers.asked, QStringList(2, Localized("exportfileexists").arg("taken.kopi")));
        EXPECT_EQ(answers.named, 2) << "No asks for a name again";
        EXPECT_EQ(answers.afterNo, earlier) << "No keeps the file";
        EXPECT_EQ(wizard->profilePath(), taken);
        EXPECT_TRUE(contentOf(taken).contains("IMP1")) << contentOf(taken).toStdString();
        EXPECT_EQ(QDir(folder).entryList({"taken*"}, QDir::Files), QStringList{"taken.kopi"});
        delete wizard;
    }
}

TEST_F(ImportWizardInProgram, ASavedProfileOpensOnStepOneAndKeepsItsMappings)
{
    const QString csv = write("six.csv", kSixRows);
    const std::shared_ptr<TAdmProfile> listed = savedProfile(csv, "IMP3", "daily");
    const QString path = saveFolder + "/DEMO/daily.kopi";
    ASSERT_TRUE(QFile::exists(path));
    ASSERT_TRUE(listed);
    struct Opening
    {
        const char *how;
        std::function<void()> open;
    };
    const QList<Opening> openings = {
        {"double click", [&] { main->ImportWizard(nullptr, listed); }},
        {"handed file", [&] { main->openFile(path); }},
    };
    for (const Opening &opening : openings) {
        SCOPED_TRACE(opening.how);
        opening.open();
        QCoreApplication::processEvents();
        ASSERT_EQ(ImportWizard::openWizards().size(), 1);
        ImportWizard *loaded = ImportWizard::openWizards().first();
        EXPECT_EQ(page(loaded), "step1");
        EXPECT_EQ(enabledSteps(loaded), "1-------");
        EXPECT_EQ(loaded->windowTitle(), Localized("importwizard") + " - daily @DEMO (KORVANE_DEMO)");
        EXPECT_EQ(find<QButtonGroup>(loaded, "radFieldDelimiter")->checkedId(), 2)
            << "the comma row, not other";
        EXPECT_TRUE(find<QLineEdit>(loaded, "txtOtherDelimiter")->text().isEmpty());
        // A second Open brings the same wizard forward.
        opening.open();
        EXPECT_EQ(ImportWizard::openWizards().size(), 1);
        for (int step = 2; step <= 6; ++step)
            click(loaded, "btnNext");
        EXPECT_EQ(page(loaded), "step6");
        EXPECT_EQ(find<QLineEdit>(loaded, "txtTargetTableName")->text(), "IMP3") << "the loaded mapping";
        auto *grid = find<QTableWidget>(loaded, "tblFieldMapping");
        EXPECT_EQ(grid->rowCount(), 3);
        click(loaded, "btnLast");
        EXPECT_EQ(page(loaded), "stepMax");
        delete loaded;
    }
}

// A saved profile whose source file is gone: opening it says so in one box, which Return closes, and
// no box without a text follows.
TEST_F(ImportWizardInProgram, AProfileWhoseFileIsGoneSaysSoInOneBox)
{
    const QString csv = write("gone.csv", kSixRows);
    const std::shared_ptr<TAdmProfile> listed = savedProfile(csv, "IMPGONE", "gone");
    ASSERT_TRUE(listed);
    ASSERT_TRUE(QFile::remove(csv));

    // Each box as it comes: its texts, then Return pressed on it.
    QStringList boxes;
    QList<QPointer<QMessageBox>> seen;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // The user's key reaches a box once it is the active window.
        if (!box || seen.contains(box) || QApplication::activeWindow() != box)
            return;
        seen << box;
        boxes << box->text() + " | " + box->informativeText();
        // Return presses the default button wherever in the box the focus is.
        if (!box->defaultButton() || box->buttons().size() != 1 ||
            box->defaultButton() != box->buttons().first())
            boxes.last() += " | not its one button the default";
        // Return goes where the keyboard focus is, as the user's key does.
        QWidget *focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : box, Qt::Key_Return);
        if (box->isVisible()) {
            boxes.last() += " | Return left it open";
            box->done(0);
        }
    });
    poll.start(10);
    main->ImportWizard(nullptr, listed);
    ASSERT_TRUE(RunEventsUntil([] { return !ImportWizard::openWizards().isEmpty(); }, 10000));
    // A box queued as the wizard opens has come by the time a second one would.
    ASSERT_TRUE(RunEventsUntil([&] { return !boxes.isEmpty(); }, 10000));
    RunEventsUntil([&] { return boxes.size() > 1; }, 500);
    poll.stop();
    const QString told = LocalizedWithArguments("importfilenotexist", {csv});
    EXPECT_EQ(boxes, QStringList{Localized("error") + " | " + told}) << boxes.join("\n").toStdString();
    ASSERT_EQ(ImportWizard::openWizards().size(), 1);
    EXPECT_EQ(page(ImportWizard::openWizards().first()), "step1");
}

// With a local and a cloud connection of one name, a handed profile opens on the connection of the
// project it names and takes that project again, and one naming a project the account does not hold
// opens nothing.
TEST_F(ImportWizardInProgram, AHandedProfileOpensOnTheConnectionOfItsOwnProject)
{
    const QString csv = write("six.csv", kSixRows);
    SelectDemoSchema(main.get(), 1);
    const TAdmServerPtr local = main->GetSelectedServer();
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkIntoNewTable(wizard, kImportCSV, csv, "IMP3");
    forgetProfile("daily");
    {
        PasswordPromptAnswer name(QString("daily"), "getinfofield");
        click(wizard, "btnSave");
    }
    delete wizard;
    QFile file(saveFolder + "/DEMO/daily.kopi");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    const QByteArray localNames = "ConnectionProjectName=\"\" ConnectionProjectOwnerKorvaneID=\"\"";
    ASSERT_TRUE(saved.contains(localNames)) << saved.toStdString();

    CloudTwin cloud(local);
    ASSERT_TRUE(cloud.server);
    cloud.server->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
    ASSERT_TRUE(cloud.server->Activate());
    cloud.server->GetSchemas();
    struct Case
    {
        const char *file, *project;
        TAdmServerPtr server;
    };
    const QList<Case> cases = {
        {"team.kopi", "Team", cloud.server},
        {"mine.kopi", "", local},
        {"gone.kopi", "Gone", nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        QByteArray text = saved;
        if (*c.project)
            text.replace(localNames, QByteArray("ConnectionProjectName=\"") + c.project +
                                         "\" ConnectionProjectOwnerKorvaneID=\"owner-7\"");
        const QString path = write(c.file, text);
        const qsizetype refusals = main->window()->findChildren<QMessageBox *>("profileNotLoaded").size();
        main->openFile(path);
        QCoreApplication::processEvents();
        if (!c.server) {
            EXPECT_TRUE(ImportWizard::openWizards().isEmpty()) << "no connection of that name is taken";
            EXPECT_EQ(main->window()->findChildren<QMessageBox *>("profileNotLoaded").size(), refusals + 1);
            continue;
        }
        ASSERT_EQ(ImportWizard::openWizards().size(), 1);
        ImportWizard *loaded = ImportWizard::openWizards().first();
        EXPECT_EQ(loaded->profile()->getDatabase(), c.server->FindDatabase("DEMO"));
        EXPECT_EQ(loaded->profile()->projectName, c.project) << "saved again with its project";
        EXPECT_EQ(loaded->profile()->projectOwnerKorvaneID, *c.project ? "owner-7" : "");
        delete loaded;
    }
}

TEST_F(ImportWizardInProgram, ExistingTableModesAndUpdate)
{
    // EMP has the key EMPNO; a source with it offers every mode, one without only Append and Copy.
    const QString keyed = write("emp.csv", "EMPNO,SAL\n7839,9999\n7566,1111\n");
    const QString unkeyed = write("names.csv", "ENAME\nZED\n");
    SelectDemoSchema(main.get(), 1);
    struct Case
    {
        QString file;
        QList<bool> modes;
    };
    const QList<Case> cases = {
        {keyed, {true, true, true, true, true}},
        {unkeyed, {true, false, false, false, true}},
    };
    for (const Case &c : cases) {
        ImportWizard *wizard = openFromMenu();
        ASSERT_TRUE(wizard);
        find<QButtonGroup>(wizard, "radImportDataFormat")->button(kImportCSV)->click();
        click(wizard, "btnNext");
        wizard->addSourceFiles({c.file});
        click(wizard, "btnNext");
        click(wizard, "btnNext");
        expectFieldNamesInRowOne(wizard);
        click(wizard, "btnNext");
        auto *grid = find<QTableWidget>(wizard, "tblTableMapping");
        qobject_cast<QComboBox *>(grid->cellWidget(0, 1))->setEditText("EMP");
        EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Unchecked) << "typing an existing name";
        click(wizard, "btnNext");
        EXPECT_EQ(find<QTableWidget>(wizard, "tblFieldMapping")->columnCount(), 3) << "existing-table layout";
        saveScreenshot(wizard, "import-wizard-step6");
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step7");
        QList<bool> enabled;
        for (QAbstractButton *mode : find<QButtonGroup>(wizard, "radImportMode")->buttons())
            enabled << mode->isEnabled();
        EXPECT_EQ(enabled, c.modes) << c.file.toStdString();
        saveScreenshot(wizard, "import-wizard-step7");
        if (c.file == keyed) {
            find<QButtonGroup>(wizard, "radImportMode")->button(kImportUpdate)->click();
            click(wizard, "btnNext");
            runToTheEnd(wizard);
            EXPECT_EQ(find<QLabel>(wizard, "importupdated")->text(), "2");
            EXPECT_EQ(rowsOf("EMP", "SAL = 9999 AND EMPNO = 7839"), 1);
            EXPECT_EQ(rowsOf("EMP"), 6) << "no row added";
        }
        delete wizard;
    }
}

// A record the server refuses ends the run unless the advanced sheet's continue-on-error box is on
// (it is at first): the records after it are not sent.
TEST_F(ImportWizardInProgram, ARefusedRecordEndsTheRunUnlessContinueOnErrorIsOn)
{
    SelectDemoSchema(main.get(), 1);
    const struct
    {
        bool continueOnError;
        const char *processed, *added;
        int stored;
    } cases[] = {{false, "2", "1", 1}, {true, "3", "2", 2}};
    int run = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.continueOnError);
        const int first = 8001 + 10 * run++;
        const QString csv = write(
            QString("refused%1.csv").arg(run),
            QString("EMPNO,ENAME\n%1,AAA\nnot a number,BBB\n%2,CCC\n").arg(first).arg(first + 2).toUtf8());
        ImportWizard *wizard = openFromMenu();
        ASSERT_TRUE(wizard);
        walkToTheTableMapping(wizard, kImportCSV, csv);
        qobject_cast<QComboBox *>(find<QTableWidget>(wizard, "tblTableMapping")->cellWidget(0, 1))
            ->setEditText("EMP");
        click(wizard, "btnNext");
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step7");
        bool shownOn = false;
        QTimer::singleShot(0, [&] {
            auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(sheet);
            auto *box = sheet->findChild<QCheckBox *>("chkContinueOnErr");
            ASSERT_TRUE(box);
            shownOn = box->isChecked();
            if (box->isChecked() != c.continueOnError)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
            sheet->accept();
        });
        click(wizard, "btnAdvanced");
        EXPECT_TRUE(shownOn) << "on at first";
        click(wizard, "btnNext");
        runToTheEnd(wizard);
        const QString log = find<QPlainTextEdit>(wizard, "logView")->toPlainText();
        EXPECT_EQ(find<QLabel>(wizard, "importprocessed")->text(), c.processed) << log.toStdString();
        EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), c.added) << log.toStdString();
        EXPECT_EQ(find<QLabel>(wizard, "importerrors")->text(), "1");
        EXPECT_TRUE(log.contains("ORA-01722")) << log.toStdString();
        EXPECT_EQ(rowsOf("EMP", QString("EMPNO IN (%1, %2)").arg(first).arg(first + 2)), c.stored);
        delete wizard;
    }
}

// A table without a primary key: the modes that match rows wait until the user marks a key column on
// the field mapping page; the saved profile keeps that key, so opened again it still offers Update and
// Append and its run matches the records on it.
TEST_F(ImportWizardInProgram, AKeyMarkedForATableWithoutOneIsKeptByItsProfile)
{
    runOnServer("CREATE TABLE NOKEY (EMPNO NUMBER(4), ENAME VARCHAR2(10), SAL NUMBER)");
    runOnServer("INSERT INTO NOKEY VALUES (7001, 'A', 1)");
    runOnServer("INSERT INTO NOKEY VALUES (7002, 'B', 2)");
    const QString csv = write("nokey.csv", "EMPNO,ENAME,SAL\n7002,BEE,20\n7003,CEE,30\n");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkToTheTableMapping(wizard, kImportCSV, csv);
    ASSERT_FALSE(HasFatalFailure());
    auto *tables = find<QTableWidget>(wizard, "tblTableMapping");
    qobject_cast<QComboBox *>(tables->cellWidget(0, 1))->setEditText("NOKEY");
    ASSERT_EQ(tables->item(0, 2)->checkState(), Qt::Unchecked) << "the existing table";
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step6");
    auto *grid = find<QTableWidget>(wizard, "tblFieldMapping");
    ASSERT_EQ(grid->rowCount(), 3);
    auto modesEnabled = [&](ImportWizard *w) {
        QList<bool> enabled;
        for (QAbstractButton *mode : find<QButtonGroup>(w, "radImportMode")->buttons())
            enabled << mode->isEnabled();
        return enabled;
    };
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step7");
    EXPECT_EQ(modesEnabled(wizard), (QList<bool>{true, false, false, false, true})) << "no key yet";
    click(wizard, "btnBack");
    ASSERT_EQ(page(wizard), "step6");
    // The user marks EMPNO as the key: Space on its key cell.
    ASSERT_EQ(grid->item(0, 0)->text(), "EMPNO");
    grid->setFocus();
    grid->setCurrentCell(0, 2);
    QTest::keyClick(grid, Qt::Key_Space);
    QCoreApplication::processEvents();
    ASSERT_EQ(grid->item(0, 2)->checkState(), Qt::Checked);
    saveScreenshot(wizard, "import-wizard-nokey-step6-key");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step7");
    EXPECT_EQ(modesEnabled(wizard), (QList<bool>{true, true, true, true, true}));
    find<QButtonGroup>(wizard, "radImportMode")->button(kImportUpdateAppend)->click();
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "stepMax");
    {
        PasswordPromptAnswer name(QString("nokey"), "getinfofield");
        click(wizard, "btnSave");
    }
    delete wizard;

    std::shared_ptr<TAdmProfile> listed;
    for (const auto &p : demo()->tableProfiles())
        if (p->name() == "nokey")
            listed = p;
    ASSERT_TRUE(listed);
    main->ImportWizard(nullptr, listed);
    QCoreApplication::processEvents();
    ASSERT_EQ(ImportWizard::openWizards().size(), 1);
    ImportWizard *loaded = ImportWizard::openWizards().first();
    for (int step = 2; step <= 6; ++step)
        click(loaded, "btnNext");
    ASSERT_EQ(page(loaded), "step6");
    grid = find<QTableWidget>(loaded, "tblFieldMapping");
    ASSERT_EQ(grid->item(0, 0)->text(), "EMPNO");
    EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Checked) << "the key the profile saved";
    click(loaded, "btnNext");
    ASSERT_EQ(page(loaded), "step7");
    EXPECT_EQ(modesEnabled(loaded), (QList<bool>{true, true, true, true, true}));
    EXPECT_EQ(find<QButtonGroup>(loaded, "radImportMode")->checkedId(), kImportUpdateAppend)
        << "the saved mode, not Append";
    saveScreenshot(loaded, "import-wizard-nokey-loaded-step7");
    click(loaded, "btnNext");
    ASSERT_EQ(page(loaded), "stepMax");
    runToTheEnd(loaded);
    saveScreenshot(loaded, "import-wizard-nokey-run");
    EXPECT_EQ(find<QLabel>(loaded, "importupdated")->text(), "1");
    EXPECT_EQ(find<QLabel>(loaded, "importadded")->text(), "1");
    EXPECT_EQ(find<QLabel>(loaded, "labelStepProgress")->text(), Localized("importfinish"));
    EXPECT_EQ(rowsRead("EMPNO, ENAME, SAL", "NOKEY", "1 = 1"),
              (std::vector<std::string>{"7001|A|1", "7002|BEE|20", "7003|CEE|30"}));
    delete loaded;
}

// A text file's first line names the fields without the user typing the rows of step 4: the header is
// not imported as data. A format that names its fields itself starts from its first record, also when
// a text format was chosen before it.
TEST_F(ImportWizardInProgram, ATextFilesHeaderLineNamesTheFieldsAsStepFourStarts)
{
    const QString csv = write("header.csv", "ID,NAME,SAL\n1,Ann,100\n2,Bob,200\n3,Cid,300\n");
    const QString xml = write("header.xml", "<rows><row><ID>1</ID></row><row><ID>2</ID></row></rows>");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkToTheTableMapping(wizard, kImportCSV, csv); // step 4 shows row 1 and row 2
    if (HasFatalFailure())
        return;
    auto *grid = find<QTableWidget>(wizard, "tblTableMapping");
    qobject_cast<QComboBox *>(grid->cellWidget(0, 1))->setEditText("HDR1");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step6");
    QStringList fields;
    for (const auto &field :
         wizard->profile()->enabledImportObjects().first()->getImportFieldMapping().getTargetFields())
        fields << field->getName();
    EXPECT_EQ(fields.join(',').toStdString(), "ID,NAME,SAL");
    click(wizard, "btnNext");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "stepMax");
    runToTheEnd(wizard);
    EXPECT_EQ(rowsRead("ID, NAME, SAL", "HDR1", "1 = 1"),
              (std::vector<std::string>{"1|Ann|100", "2|Bob|200", "3|Cid|300"}));
    delete wizard;

    ImportWizard *other = openFromMenu();
    ASSERT_TRUE(other);
    ASSERT_NO_FATAL_FAILURE(walkToTheValuePage(other, kImportCSV, csv));
    expectFieldNamesInRowOne(other);
    click(other, "btnFirst");
    click(other, "btnNext");
    click(other, "btnRemoveAllEntries");
    click(other, "btnFirst");
    ASSERT_NO_FATAL_FAILURE(walkToTheValuePage(other, kImportXML, xml));
    EXPECT_EQ(find<QLineEdit>(other, "txtFieldNameRow")->text(), "");
    EXPECT_EQ(find<QLineEdit>(other, "txtFirstRow")->text(), "") << "no record skipped";
    delete other;
}

TEST_F(ImportWizardInProgram, StopAsksAndViewLogHoldsThisRunOnly)
{
    QByteArray many = "ID,NAME\n";
    for (int i = 0; i < 20000; ++i)
        many += QByteArray::number(i) + ",name" + QByteArray::number(i) + "\n";
    const QString csv = write("many.csv", many);
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkIntoNewTable(wizard, kImportCSV, csv, "MANY");
    click(wizard, "btnStart");
    ASSERT_TRUE(WaitFor([&] { return find<QLabel>(wizard, "importprocessed")->text().toInt() >= 20; }));
    // Pause, then Stop cancelled: the run stays paused.
    click(wizard, "btnPause");
    EXPECT_EQ(find<QPushButton>(wizard, "btnPause")->text(), Localized("resume"));
    click(wizard, "btnStart");
    auto *question = wizard->findChild<QMessageBox *>("stopQuestion");
    ASSERT_TRUE(question);
    EXPECT_EQ(question->informativeText(), Localized("rusurestopimport"));
    for (QAbstractButton *button : question->buttons())
        if (button->text() == Localized("cancel"))
            button->click();
    QCoreApplication::processEvents();
    const QString held = find<QLabel>(wizard, "importprocessed")->text();
    QTest::qWait(200); // a paused import counts on no further: a count would show within it
    EXPECT_TRUE(wizard->profile()->pauseImport.load());
    EXPECT_EQ(find<QLabel>(wizard, "importprocessed")->text(), held);
    // Stop answered OK ends the run.
    click(wizard, "btnStart");
    question = wizard->findChildren<QMessageBox *>("stopQuestion").last();
    for (QAbstractButton *button : question->buttons())
        if (button->text() == Localized("ok"))
            button->click();
    ASSERT_TRUE(WaitFor([&] { return wizard->steps().status() == ImportWizardSteps::Finished; }));
    EXPECT_EQ(find<QPushButton>(wizard, "btnStart")->text(), Localized("close"));
    QFile log(wizard->logPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString(log.readAll()).split('\n', Qt::SkipEmptyParts);
    EXPECT_TRUE(lines.last().endsWith("[Msg] [Imp] Finished - Stopped before completion"));
    EXPECT_EQ(lines.filter("Import start").size(), 1) << "this run's lines only";
    EXPECT_LT(rowsOf("MANY"), 20000);
    delete wizard;

    // Closing the window during a run asks as Stop does and goes once the run ended.
    wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkIntoNewTable(wizard, kImportCSV, csv, "MANY2");
    click(wizard, "btnStart");
    ASSERT_TRUE(WaitFor([&] { return find<QLabel>(wizard, "importprocessed")->text().toInt() >= 20; }));
    EXPECT_FALSE(wizard->close()) << "not while the run goes on";
    question = wizard->findChild<QMessageBox *>("stopQuestion");
    ASSERT_TRUE(question);
    for (QAbstractButton *button : question->buttons())
        if (button->text() == Localized("ok"))
            button->click();
    ASSERT_TRUE(WaitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return ImportWizard::openWizards().isEmpty();
    }));
    EXPECT_LT(rowsOf("MANY2"), 20000);
}

TEST_F(ImportWizardInProgram, XmlAndJsonSourcesChooseTheirRowTag)
{
    const QString xml = write(
        "rows.xml", "<rows><row><ID>1</ID><NAME>a</NAME></row><row><ID>2</ID><NAME>b</NAME></row></rows>");
    const QString json =
        write("rows.json", R"({"items":[{"ID":1,"NAME":"a"},{"ID":2,"NAME":"b"},{"ID":3,"NAME":"c"}]})");
    SelectDemoSchema(main.get(), 1);
    struct Case
    {
        int format;
        QString file, table, tag;
        QString firstItem;
        int rows;
        bool typed; // typed with the editing ended, else chosen from the list
    };
    const QList<Case> cases = {
        {kImportXML, xml, "IMPX", "row", Localized("tagAt2ndLevel"), 2, true},
        {kImportJSON, json, "IMPJ", "items", Localized("chooseJsonTag"), 3, false},
    };
    for (const Case &c : cases) {
        ImportWizard *wizard = openFromMenu();
        ASSERT_TRUE(wizard);
        walkIntoNewTable(wizard, c.format, c.file, c.table, [&] {
            EXPECT_EQ(page(wizard), "step3b");
            auto *tag = find<QComboBox>(wizard, "comboTagNameForRow");
            ASSERT_GE(tag->count(), 2);
            EXPECT_EQ(tag->itemText(0), c.firstItem);
            EXPECT_EQ(tag->findText(""), c.format == kImportJSON ? 1 : -1)
                << "JSON alone offers an empty tag";
            const int index = tag->findText(c.tag);
            ASSERT_GE(index, 0) << c.tag.toStdString();
            if (c.typed) {
                const auto typeAndEnd = [&](const QString &text) {
                    tag->lineEdit()->selectAll();
                    QTest::keyClicks(tag->lineEdit(), text);
                    QTest::keyClick(tag->lineEdit(), Qt::Key_Return);
                };
                const auto rowTag = [&] {
                    return wizard->profile()->importObjects().first()->getRowDelimiter();
                };
                // A text that begins no item falls back to the first item, which clears the row tag.
                typeAndEnd("zz");
                EXPECT_EQ(tag->currentText(), c.firstItem);
                EXPECT_EQ(rowTag(), "");
                // A text running past an item takes that item ("rows" is listed first and is no match).
                typeAndEnd(c.tag + "x");
                EXPECT_EQ(tag->currentText(), c.tag);
                EXPECT_EQ(rowTag(), c.tag);
            } else {
                tag->setCurrentIndex(index);
                emit tag->activated(index);
            }
            EXPECT_EQ(find<QCheckBox>(wizard, "chkIncludeTagAttr")->isVisible(), c.format == kImportXML);
        });
        click(wizard, "btnBack");
        click(wizard, "btnBack");
        ASSERT_EQ(page(wizard), "step6");
        auto *type =
            qobject_cast<QComboBox *>(find<QTableWidget>(wizard, "tblFieldMapping")->cellWidget(0, 3));
        ASSERT_TRUE(type);
        EXPECT_EQ(type->findText("BFILE"), -1) << "no BFILE on Oracle";
        EXPECT_GE(type->findText("VARCHAR2"), 0);
        click(wizard, "btnNext");
        // The advanced sheet shows only the options of an Oracle connection.
        QStringList boxes;
        bool emptyAsNullEnabled = true;
        QTimer::singleShot(0, [&] {
            auto *sheet = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            ASSERT_TRUE(sheet);
            for (QCheckBox *box : sheet->findChildren<QCheckBox *>())
                boxes << box->objectName();
            auto *emptyAsNull = sheet->findChild<QCheckBox *>("chkEmptyStringAsNull");
            emptyAsNullEnabled = emptyAsNull->isEnabled();
            emptyAsNull->setChecked(true);
            sheet->accept();
        });
        click(wizard, "btnAdvanced");
        EXPECT_EQ(boxes, (QStringList{"chkEmptyStringAsNull", "chkContinueOnErr"}));
        EXPECT_EQ(emptyAsNullEnabled, c.format != kImportJSON);
        EXPECT_EQ(wizard->profile()->fUseEmptyStringAsNull, c.format != kImportJSON);
        click(wizard, "btnNext");
        runToTheEnd(wizard);
        EXPECT_EQ(rowsOf(c.table), c.rows) << c.file.toStdString();
        delete wizard;
    }
}

// A broken XML file: every record before the fault arrives, the one just before it too, and the run
// says where the fault is; with the fault in the document's end tag every record arrives.
TEST_F(ImportWizardInProgram, AMalformedXmlFileImportsTheRecordsBeforeItsFault)
{
    SelectDemoSchema(main.get(), 1);
    const struct
    {
        const char *table;
        QByteArray tail;
        int rows;
    } cases[] = {
        {"IMPXB", "<row><ID>3</ID><NAME>c</NAM></row>\n</rows>\n", 2},
        {"IMPXE", "</ROWS>\n", 2},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        const QString xml =
            write(QString("%1.xml").arg(c.table), "<rows>\n<row><ID>1</ID><NAME>a</NAME></row>\n"
                                                  "<row><ID>2</ID><NAME>b</NAME></row>\n" +
                                                      c.tail);
        ImportWizard *wizard = openFromMenu();
        ASSERT_TRUE(wizard);
        walkIntoNewTable(wizard, kImportXML, xml, c.table);
        runToTheEnd(wizard);
        const QString log = find<QPlainTextEdit>(wizard, "logView")->toPlainText();
        EXPECT_TRUE(log.contains("Parse error:")) << log.toStdString();
        EXPECT_TRUE(log.contains("Line 4")) << log.toStdString();
        EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), QString::number(c.rows)) << log.toStdString();
        EXPECT_EQ(rowsOf(c.table), c.rows);
        EXPECT_EQ(rowsRead("ID, NAME", c.table, "1 = 1"), (std::vector<std::string>{"1|a", "2|b"}));
        delete wizard;
    }
}

// An XML file read in the encoding chosen in step 2's box when the document names none; its byte-order
// mark or declaration, when it has one, says otherwise. The row tag, the source fields and the rows on
// the server carry the names as written.
TEST_F(ImportWizardInProgram, AnXmlFileIsReadInTheChosenEncodingUnlessItNamesItsOwn)
{
    SelectDemoSchema(main.get(), 1);
    const QByteArray latin1 = "<rows>\n<row><ID>1</ID><NAME>M\xFCller</NAME></row>\n"
                              "<row><ID>2</ID><NAME>G\xE4rtner</NAME></row>\n</rows>\n";
    const QByteArray utf8 = QString::fromLatin1(latin1).toUtf8();
    const struct
    {
        const char *table;
        QByteArray document;
    } cases[] = {
        {"IMPXLATIN", latin1},
        {"IMPXDECLARED", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + utf8},
        {"IMPXMARKED", "\xEF\xBB\xBF" + utf8},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        ImportWizard *wizard = openFromMenu();
        ASSERT_TRUE(wizard);
        find<QButtonGroup>(wizard, "radImportDataFormat")->button(kImportXML)->click();
        click(wizard, "btnNext");
        wizard->addSourceFiles({write(QString("%1.xml").arg(c.table), c.document)});
        ASSERT_NO_FATAL_FAILURE(chooseEncoding(wizard, "iso-8859-1"));
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step3b");
        EXPECT_GE(find<QComboBox>(wizard, "comboTagNameForRow")->findText("row"), 0)
            << "the record tag offered";
        click(wizard, "btnNext");
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step5");
        auto *tables = find<QTableWidget>(wizard, "tblTableMapping");
        ASSERT_EQ(tables->rowCount(), 1);
        qobject_cast<QComboBox *>(tables->cellWidget(0, 1))->setEditText(c.table);
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step6");
        auto *fields = find<QTableWidget>(wizard, "tblFieldMapping");
        QStringList sources;
        for (int row = 0; row < fields->rowCount(); ++row)
            sources << fields->item(row, 1)->text();
        EXPECT_EQ(sources, (QStringList{"ID", "NAME"}));
        click(wizard, "btnNext");
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "stepMax");
        runToTheEnd(wizard);
        const QString log = find<QPlainTextEdit>(wizard, "logView")->toPlainText();
        EXPECT_FALSE(log.contains("Parse error:")) << log.toStdString();
        EXPECT_EQ(rowsRead("ID, NAME", c.table, "1 = 1"),
                  (std::vector<std::string>{"1|M\xC3\xBCller", "2|G\xC3\xA4rtner"}));
        delete wizard;
    }
}

TEST_F(ImportWizardInProgram, WebAddressesAreDownloadedAndALoadedProfileAsksFirst)
{
    HttpPeer peer;
    peer.route("/web.csv", {"200 OK", "", "ID,NAME\n1,a\n2,b\n3,c\n"});
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    // The default text alone is no address; the list stays as it was.
    wizard->addSourceURL("http://");
    auto *invalid = wizard->findChild<QMessageBox *>("urlinvalid");
    ASSERT_TRUE(invalid);
    EXPECT_EQ(invalid->informativeText(), Localized("urlinvalid"));
    invalid->done(0);
    EXPECT_TRUE(listedSources(wizard).isEmpty());
    const QString address = peer.url("/web.csv").replace("http://", "HTTP://");
    {
        ConfirmationAnswer failures("none");
        walkIntoNewTable(wizard, kImportCSV, address, "IMPW");
        EXPECT_TRUE(failures.alerts.isEmpty()) << failures.alerts.join('\n').toStdString();
    }
    EXPECT_EQ(listedSources(wizard).size(), 1);
    runToTheEnd(wizard);
    EXPECT_EQ(rowsOf("IMPW"), 3);
    {
        PasswordPromptAnswer name(QString("web"), "getinfofield");
        click(wizard, "btnSave");
    }
    delete wizard;
    const QString path = saveFolder + "/DEMO/web.kopi";
    ASSERT_TRUE(QFile::exists(path));

    struct Case
    {
        const char *answer;
        QString enabled;
        bool keepsMapping;
    };
    for (const Case &c : {Case{"cancel", "1-------", false}, Case{"ok", "1-------", true}}) {
        SCOPED_TRACE(c.answer);
        {
            ConfirmationAnswer answer("downloadQuestion", c.answer);
            main->openFile(path);
            ASSERT_TRUE(WaitFor([&] { return !answer.confirmations.isEmpty(); }, 5000));
            WaitFor([] { return ImportWizard::openWizards().size() == 1; }, 10000);
        }
        ASSERT_EQ(ImportWizard::openWizards().size(), 1);
        ImportWizard *loaded = ImportWizard::openWizards().first();
        EXPECT_EQ(enabledSteps(loaded), c.enabled);
        EXPECT_EQ(listedSources(loaded).size(), 1);
        EXPECT_EQ(listedSources(loaded).value(0).toLower(), peer.url("/web.csv").toLower());
        EXPECT_EQ(loaded->steps().mappingPrepared(), c.keepsMapping);
        delete loaded;
    }
}

TEST_F(ImportWizardInProgram, DroppedFilesOpenOnStepTwoInTheirOrder)
{
    // A name holding " | " is one file, not two.
    const QString odd = write("a | b.csv", "ID\n1\n2\n");
    const QString plain = write("second.csv", "ID\n7\n");
    SelectDemoSchema(main.get(), 1);
    ConnectionTreeDragDrop *dd = main->dragAndDrop();
    QStringList questions;
    dd->confirm = [&](const QString &, const QString &message) {
        questions << message;
        return true;
    };
    const QModelIndex schemaRow = main->treeIndexOf(TAdmObjectPtr(demo()));
    const auto dropped = droppedFiles({odd, plain});
    ASSERT_EQ(dd->validateDrop(main->connectionTree(), dropped.get(), schemaRow, -1), Qt::CopyAction);
    ASSERT_TRUE(dd->acceptDrop(main->connectionTree(), dropped.get(), schemaRow, -1, {}));
    EXPECT_TRUE(questions.isEmpty()) << "one format opens one wizard without asking";
    ASSERT_EQ(ImportWizard::openWizards().size(), 1);
    ImportWizard *wizard = ImportWizard::openWizards().first();
    EXPECT_EQ(page(wizard), "step2");
    EXPECT_EQ(listedSources(wizard), (QStringList{odd, plain}));
    EXPECT_EQ(find<QButtonGroup>(wizard, "radImportDataFormat")->checkedId(), kImportCSV);
    click(wizard, "btnNext");
    click(wizard, "btnNext");
    expectFieldNamesInRowOne(wizard);
    click(wizard, "btnNext");
    auto *grid = find<QTableWidget>(wizard, "tblTableMapping");
    ASSERT_EQ(grid->rowCount(), 2);
    EXPECT_EQ(grid->item(0, 0)->text(), "a | b");
    qobject_cast<QComboBox *>(grid->cellWidget(0, 1))->setEditText("DROP1");
    qobject_cast<QComboBox *>(grid->cellWidget(1, 1))->setEditText("DROP2");
    for (int step = 6; step <= 8; ++step)
        click(wizard, "btnNext");
    runToTheEnd(wizard);
    EXPECT_EQ(rowsOf("DROP1"), 2);
    EXPECT_EQ(rowsOf("DROP2"), 1);
    wizard->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // A JSON and a CSV file on a table: asked once, one wizard per format in the formats' order,
    // each offering the table, the second cascaded from the first.
    demo()->GetTables();
    const auto drop1 = demo()->FindTable("DROP1");
    ASSERT_TRUE(drop1);
    main->connectionTree()->expand(schemaRow);
    const QModelIndex tablesRow = ChildNamed(main->connectionTreeModel(), schemaRow, Localized("tables"));
    main->connectionTree()->expand(tablesRow);
    const QModelIndex tableRow = ChildNamed(main->connectionTreeModel(), tablesRow, "DROP1");
    ASSERT_TRUE(tableRow.isValid());
    const QString json = write("more.json", R"([{"ID": 9}])");
    const auto two = droppedFiles({json, plain});
    ASSERT_EQ(dd->validateDrop(main->connectionTree(), two.get(), tableRow, -1), Qt::CopyAction);
    ASSERT_TRUE(dd->acceptDrop(main->connectionTree(), two.get(), tableRow, -1, {}));
    ASSERT_EQ(questions.size(), 1);
    EXPECT_TRUE(questions.first().contains("2") && questions.first().contains(Localized("importwizard")))
        << questions.first().toStdString();
    ASSERT_EQ(ImportWizard::openWizards().size(), 2);
    ImportWizard *csvWizard = ImportWizard::openWizards()[0], *jsonWizard = ImportWizard::openWizards()[1];
    EXPECT_EQ(listedSources(csvWizard), QStringList{plain});
    EXPECT_EQ(listedSources(jsonWizard), QStringList{json});
    EXPECT_EQ(find<QButtonGroup>(jsonWizard, "radImportDataFormat")->checkedId(), kImportJSON);
    EXPECT_EQ(jsonWizard->pos(), csvWizard->pos() + QPoint(22, 22));
    click(csvWizard, "btnNext");
    click(csvWizard, "btnNext");
    click(csvWizard, "btnNext");
    ASSERT_EQ(page(csvWizard), "step5");
    auto *targets = find<QTableWidget>(csvWizard, "tblTableMapping");
    ASSERT_EQ(targets->rowCount(), 1);
    EXPECT_EQ(qobject_cast<QComboBox *>(targets->cellWidget(0, 1))->currentText(), "DROP1");

    // Anything the wizard cannot read is refused on the table.
    const auto sheet = droppedFiles({write("book.xlsx", "x")});
    EXPECT_EQ(dd->validateDrop(main->connectionTree(), sheet.get(), tableRow, -1), Qt::IgnoreAction);
    EXPECT_FALSE(dd->acceptDrop(main->connectionTree(), sheet.get(), tableRow, -1, {}));
    EXPECT_EQ(ImportWizard::openWizards().size(), 2);

    // On the listed tables: one wizard for the schema, with no table offered.
    const auto onList = droppedFiles({plain});
    ASSERT_EQ(dd->validateDrop(main->majoroutlineview(), onList.get(), QModelIndex(), -1), Qt::CopyAction);
    ASSERT_TRUE(dd->acceptDrop(main->majoroutlineview(), onList.get(), QModelIndex(), -1, {}));
    ASSERT_EQ(ImportWizard::openWizards().size(), 3);
    ImportWizard *listWizard = ImportWizard::openWizards()[2];
    EXPECT_EQ(listedSources(listWizard), QStringList{plain});
    click(listWizard, "btnNext");
    click(listWizard, "btnNext");
    click(listWizard, "btnNext");
    ASSERT_EQ(page(listWizard), "step5");
    EXPECT_EQ(qobject_cast<QComboBox *>(find<QTableWidget>(listWizard, "tblTableMapping")->cellWidget(0, 1))
                  ->currentText(),
              "second");
}

TEST_F(ImportWizardInProgram, ALogFileThatCannotBeOpenedStopsTheStart)
{
    const QString csv = write("six.csv", kSixRows);
    // A folder where the log file would be.
    QFile::remove(saveFolder + "/DEMO/log.txt");
    ASSERT_TRUE(QDir().mkpath(saveFolder + "/DEMO/log.txt"));
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkIntoNewTable(wizard, kImportCSV, csv, "NOLOG");
    {
        ConfirmationAnswer answer("none");
        click(wizard, "btnStart");
        ASSERT_EQ(answer.alerts.size(), 1);
    }
    EXPECT_EQ(wizard->steps().status(), ImportWizardSteps::Ready);
    EXPECT_EQ(page(wizard), "stepMax");
    EXPECT_EQ(rowsOf("NOLOG"), -1) << "no table was made";
}

TEST_F(ImportWizardInProgram, ThePagesKeepTheirRules)
{
    const QString text = write("six.txt", QByteArray(kSixRows).replace(',', ';'));
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    find<QButtonGroup>(wizard, "radImportDataFormat")->button(kImportText)->click();
    click(wizard, "btnNext");
    // The same file twice is listed twice.
    wizard->addSourceFiles({text});
    wizard->addSourceFiles({text});
    EXPECT_EQ(listedSources(wizard), (QStringList{text, text}));
    find<QListWidget>(wizard, "tblImportSourceEntries")->setCurrentRow(1);
    click(wizard, "btnRemoveSelectedEntries");
    EXPECT_EQ(listedSources(wizard), QStringList{text});
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step3a");
    // Text offers the delimiter list; two typed qualifier characters leave the first.
    auto *qualifier = find<QComboBox>(wizard, "comboTextQualifier");
    qualifier->lineEdit()->clear();
    QTest::keyClicks(qualifier->lineEdit(), "ab");
    EXPECT_EQ(qualifier->currentText(), "a");
    qualifier->setEditText("\"");
    find<QButtonGroup>(wizard, "radFieldDelimiter")->button(1)->click();
    click(wizard, "btnNext");
    // Empty rows take their defaults on the way into step 5.
    find<QLineEdit>(wizard, "txtLastRow")->clear();
    find<QLineEdit>(wizard, "txtFieldNameRow")->clear();
    click(wizard, "btnNext");
    EXPECT_EQ(find<QLineEdit>(wizard, "txtLastRow")->text(), "");
    EXPECT_EQ(find<QLineEdit>(wizard, "txtFieldNameRow")->text(), "0");
    EXPECT_EQ(wizard->profile()->lastRow, 0);
    EXPECT_EQ(wizard->profile()->fieldNameRow, 0);
    EXPECT_EQ(wizard->profile()->delimiter, ';');
    // With the field names read from row 1 the source has its three fields.
    click(wizard, "btnBack");
    QTest::keyClicks(find<QLineEdit>(wizard, "txtFieldNameRow"), "1");
    click(wizard, "btnNext");
    click(wizard, "btnNext");
    auto *fields = find<QTableWidget>(wizard, "tblFieldMapping");
    EXPECT_EQ(fields->rowCount(), 3);
    // Edits of a new table's fields: each cell's value goes to the mapping, the grid shows it again.
    struct Edit
    {
        int row, column;
        QString text;
        QString shown; // the cell after the grid reloaded
    };
    const QList<Edit> edits = {
        {1, 4, "40", "40"},                               // NAME's length
        {1, 4, "-5", "40"},                               // a negative length is ignored
        {1, 4, "abc", ""},                                // not a number: 0, shown empty
        {2, 2, "SALARY", "SALARY"}, {2, 2, "", "SALARY"}, // an empty name is ignored
    };
    ImportFieldMapping &mapping = wizard->profile()->enabledImportObjects().first()->getImportFieldMapping();
    for (const Edit &e : edits) {
        SCOPED_TRACE(e.text.toStdString());
        fields->item(e.row, e.column)->setText(e.text);
        QCoreApplication::processEvents();
        EXPECT_EQ(fields->item(e.row, e.column)->text(), e.shown);
        EXPECT_EQ(enabledSteps(wizard), "123456--") << "typing resets the step list to 6";
    }
    EXPECT_EQ(mapping.getTargetFields().value(2)->getName(), "SALARY");
    fields->item(0, 0)->setCheckState(Qt::Unchecked);
    QCoreApplication::processEvents();
    EXPECT_FALSE(mapping.getSourceFields().value(0)->getUsed());
    fields->item(0, 5)->setCheckState(Qt::Checked);
    QCoreApplication::processEvents();
    EXPECT_TRUE(mapping.getTargetFields().value(0)->getKey());
    fields->item(0, 0)->setCheckState(Qt::Checked);
    QCoreApplication::processEvents();
    click(wizard, "btnNext");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "stepMax");
    // Back from the start page: the choosing buttons again.
    click(wizard, "btnBack");
    EXPECT_EQ(wizard->steps().status(), ImportWizardSteps::Choosing);
    EXPECT_FALSE(find<QPushButton>(wizard, "btnStart")->isEnabled());
    EXPECT_FALSE(find<QPushButton>(wizard, "btnSave")->isVisible());
    EXPECT_TRUE(find<QPushButton>(wizard, "btnCancel")->isVisible());
    // A delimiter changed after step 7 takes steps 4 to 8 out of reach.
    find<QListWidget>(wizard, "stepList")->setCurrentRow(2);
    wizard->SelectStep(3);
    ASSERT_EQ(page(wizard), "step3a");
    find<QButtonGroup>(wizard, "radFieldDelimiter")->button(0)->click();
    EXPECT_EQ(enabledSteps(wizard), "123-----");
    delete wizard;
}

// Old saved jobs left in the schema's folder are converted when the schema lists its profiles: the
// converted import profile opens in the wizard with its source, options and mapping, and runs.
TEST_F(ImportWizardInProgram, OldSavedJobsInTheSchemaFolderAreConvertedWhenItsProfilesAreListed)
{
    const QString csv = write("six.csv", kSixRows);
    const QString folder = saveFolder + "/DEMO";
    ASSERT_TRUE(QDir().mkpath(folder));
    // The test of an unwritable log leaves a folder in the log file's place.
    QDir(folder + "/log.txt").removeRecursively();
    QFile old(folder + "/monthly.imp");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(oldSavedJob(csv));
    old.close();
    QFile oldExport(folder + "/weekly.exp");
    ASSERT_TRUE(oldExport.open(QIODevice::WriteOnly));
    oldExport.write(OldExportArchive(10002));
    oldExport.close();

    SelectDemoSchema(main.get(), 1);
    main->RefreshTable(nullptr); // the table list lists the folder's profiles
    QCoreApplication::processEvents();
    saveScreenshot(main->window(), "import-profiles-after-conversion");
    EXPECT_TRUE(QFile::exists(folder + "/monthly.imp.old"));
    EXPECT_TRUE(QFile::exists(folder + "/weekly.exp.old"));
    std::shared_ptr<TAdmProfile> converted;
    QStringList listed;
    for (const auto &p : demo()->tableProfiles()) {
        listed << p->name() + "." + QFileInfo(p->filePath()).suffix();
        if (p->name() == "monthly")
            converted = p;
    }
    EXPECT_TRUE(listed.contains("monthly.kopi")) << listed.join(',').toStdString();
    EXPECT_TRUE(listed.contains("weekly.kope")) << listed.join(',').toStdString();
    ASSERT_TRUE(converted);

    main->ImportWizard(nullptr, converted);
    QCoreApplication::processEvents();
    ASSERT_EQ(ImportWizard::openWizards().size(), 1);
    ImportWizard *wizard = ImportWizard::openWizards().first();
    EXPECT_EQ(wizard->windowTitle(), Localized("importwizard") + " - monthly @DEMO (KORVANE_DEMO)");
    click(wizard, "btnNext");
    EXPECT_EQ(listedSources(wizard), QStringList{csv});
    click(wizard, "btnNext");
    EXPECT_EQ(find<QButtonGroup>(wizard, "radFieldDelimiter")->checkedId(), 2) << "comma";
    EXPECT_EQ(find<QComboBox>(wizard, "comboTextQualifier")->currentText(), "\"");
    click(wizard, "btnNext");
    EXPECT_EQ(find<QLineEdit>(wizard, "txtFieldNameRow")->text(), "1");
    EXPECT_EQ(find<QLineEdit>(wizard, "txtFirstRow")->text(), "2");
    click(wizard, "btnNext");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step6");
    EXPECT_EQ(find<QLineEdit>(wizard, "txtTargetTableName")->text(), "OLDJOB");
    auto *grid = find<QTableWidget>(wizard, "tblFieldMapping");
    QStringList targets;
    for (int row = 0; row < grid->rowCount(); ++row)
        targets << (grid->item(row, 2) ? grid->item(row, 2)->text() : QString("-"));
    EXPECT_EQ(targets, (QStringList{"OID", "ONAME", "OSAL"}));
    click(wizard, "btnLast");
    ASSERT_EQ(page(wizard), "stepMax");
    runToTheEnd(wizard);
    EXPECT_EQ(rowsOf("OLDJOB"), 6);
}

// An old saved job that cannot be read is moved aside all the same; the Refresh that tried it says so
// once on the main window, naming the file and where it is kept, and the next Refresh says nothing.
TEST_F(ImportWizardInProgram, AnOldSavedJobThatCannotBeConvertedIsToldOnTheMainWindow)
{
    SelectDemoSchema(main.get(), 1);
    const auto told = [&] { return main->window()->findChildren<QMessageBox *>("oldProfilesNotConverted"); };
    ASSERT_TRUE(told().isEmpty());
    const QString folder = saveFolder + "/DEMO";
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char *name : {"broken.imp", "torn.exp"}) {
        QFile old(folder + "/" + name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not an archive");
    }
    const auto refresh = [&] { main->PerformNamedAction("RefreshTableAndDiagramView:", nullptr); };
    refresh();
    ASSERT_TRUE(RunEventsUntil([&] { return !told().isEmpty(); }, 10000));
    ASSERT_EQ(told().size(), 1);
    QMessageBox *box = told().first();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->text(), Localized("oldprofilesnotconverted"));
    const QString text = box->informativeText();
    for (const char *name : {"broken.imp", "torn.exp"}) {
        EXPECT_TRUE(text.contains(folder + "/" + name + ".old")) << name << ": " << text.toStdString();
        EXPECT_TRUE(QFile::exists(folder + "/" + name + ".old")) << name;
    }
    EXPECT_TRUE(text.contains("error: unarchive failed")) << text.toStdString();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_FALSE(box->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(told().isEmpty()) << "told once";
}

// An old saved job whose conversion cannot write beside it says why on the main window's sheet, naming
// the file: a folder that takes no change keeps the old file whole under its own name; a profile file
// that cannot be saved leaves the old file moved aside, whole.
TEST_F(ImportWizardInProgram, AnOldSavedJobWhoseConversionCannotWriteSaysWhyOnTheMainWindow)
{
    const QString csv = write("six.csv", kSixRows);
    const QString folder = saveFolder + "/DEMO";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QByteArray bytes = oldSavedJob(csv);
    // A name the old file's ".old" fits, where the profile file's temporary file is too long a name.
    const QString longName = QString(240, 'm');
    const struct
    {
        const char *name;
        QString file;
        bool readOnlyFolder;
        QString reason;
        QString keptAs;
    } cases[] = {
        {"a folder that takes no change", "monthly", true,
         "error: old profile cannot be renamed to `" + folder +
             "/monthly.imp.old': " + QString::fromLocal8Bit(std::strerror(EACCES)),
         folder + "/monthly.imp"},
        {"a profile file that cannot be saved", longName, false,
         "error: new profile cannot be saved: " + folder + "/" + longName + ".kopi: cannot create a file",
         folder + "/" + longName + ".imp.old"},
    };
    SelectDemoSchema(main.get(), 1);
    const auto told = [&] { return main->window()->findChildren<QMessageBox *>("oldProfilesNotConverted"); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &name : QDir(folder).entryList(QDir::Files))
            QFile::remove(folder + "/" + name);
        const QString old = folder + "/" + c.file + ".imp";
        QFile file(old);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        {
            UnwritableFolder unwritable(c.readOnlyFolder ? folder : QString());
            main->PerformNamedAction("RefreshTableAndDiagramView:", nullptr);
            ASSERT_TRUE(RunEventsUntil([&] { return !told().isEmpty(); }, 10000));
        }
        ASSERT_EQ(told().size(), 1);
        QMessageBox *box = told().first();
        const QString text = box->informativeText();
        EXPECT_TRUE(text.contains("log: profile path `" + old + "'")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.reason)) << text.toStdString();
        QFile kept(c.keptAs);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), bytes) << "the old file whole";
        EXPECT_EQ(QFileInfo::exists(old), c.readOnlyFolder);
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_TRUE(told().isEmpty());
    }
}

// The first save of a new profile killed part-way leaves its temporary file, and the profile's name is
// never saved again: the list of the schema's profiles removes what a dead writer left, of import and
// export profiles alike, and keeps a live save's file and every file of another name.
TEST_F(ImportWizardInProgram, WhatAKilledFirstSaveLeftGoesWhenTheProfilesAreListed)
{
    const QString folder = saveFolder + "/DEMO";
    ASSERT_TRUE(QDir().mkpath(folder));
    auto temporariesOf = [&](const QString &name) {
        return QDir(folder).entryList({name + ".tmp-??????"}, QDir::Files | QDir::Hidden);
    };
    // A writer in a process of its own, killed with -9 after half the file; or alive, waiting on a pipe.
    auto writer = [&](const QString &name, int *wait) -> pid_t {
        const pid_t pid = ::fork();
        if (pid == 0) {
            FILE *fp = OpenFileStreamAtomically(folder + "/" + name, false);
            if (fp) {
                std::fputs("<?xml version=\"1.0\"?>\n<ImportProfile Ver=\"2.0\">", fp);
                std::fflush(fp);
            }
            char byte = 0;
            if (wait)
                while (::read(*wait, &byte, 1) < 0 && errno == EINTR) {
                }
            ::raise(SIGKILL);
            ::_exit(1);
        }
        return pid;
    };
    auto killed = [&](const QString &name) {
        const pid_t pid = writer(name, nullptr);
        ASSERT_GT(pid, 0);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    };
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    const pid_t live = writer("under-way.kopi", &pipeEnds[0]);
    ASSERT_GT(live, 0);
    // The live writer ends with the test however the test ends.
    struct Reaped
    {
        pid_t pid;
        ~Reaped()
        {
            if (pid <= 0) // never a process group, never every process
                return;
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
    } reaped{live};
    ASSERT_TRUE(RunEventsUntil([&] { return temporariesOf("under-way.kopi").size() == 1; }, 20000));
    struct Row
    {
        const char *name;
        bool removed;
    };
    const Row rows[] = {
        {"first-save.kopi", true},   // an import profile's first save
        {"Second-Save.KOPI", true},  // the extension in capitals, as the list reads it
        {"first-export.kope", true}, // an export profile's
        {"notes.txt", false},        // no profile
    };
    for (const Row &r : rows)
        killed(r.name);
    const QString notOurs = folder + "/first-save.kopi.tmp-a1B2";
    QFile other(notOurs);
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    for (const Row &r : rows)
        ASSERT_EQ(temporariesOf(r.name).size(), 1) << r.name;

    SelectDemoSchema(main.get(), 1);
    main->RefreshTable(nullptr); // the table list lists the folder's profiles
    QCoreApplication::processEvents();
    for (const Row &r : rows)
        EXPECT_EQ(temporariesOf(r.name).isEmpty(), r.removed) << r.name;
    EXPECT_TRUE(QFile::exists(notOurs)) << "not the pattern of a temporary file";
    EXPECT_EQ(temporariesOf("under-way.kopi").size(), 1) << "a save under way keeps its file";
    for (const auto &p : demo()->tableProfiles())
        EXPECT_FALSE(p->name().contains("-save", Qt::CaseInsensitive) || p->name() == "under-way")
            << p->name().toStdString();

    ASSERT_EQ(::write(pipeEnds[1], "x", 1), 1);
    bool ended = false;
    ASSERT_TRUE(
        RunEventsUntil([&] { return ended = ended || ::waitpid(live, nullptr, WNOHANG) == live; }, 20000));
    reaped.pid = 0; // reaped already
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    main->RefreshTable(nullptr);
    QCoreApplication::processEvents();
    EXPECT_TRUE(temporariesOf("under-way.kopi").isEmpty()) << "its writer is gone now";
}

TEST_F(ImportWizardInProgram, AProfileFileThatCannotBeReadOpensNoWizard)
{
    SelectDemoSchema(main.get(), 1);
    struct Case
    {
        const char *name;
        QByteArray text;
    };
    const QList<Case> cases = {
        {"broken.kopi", "<not xml"},
        {"elsewhere.kopi", "<?xml version=\"1.0\"?><Ver version=\"2.0\"><General ConnectionName=\"NOWHERE\" "
                           "DatabaseName=\"DEMO\"/></Ver>"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = write(c.name, c.text);
        const qsizetype before = main->window()->findChildren<QMessageBox *>("profileNotLoaded").size();
        main->openFile(path);
        QCoreApplication::processEvents();
        EXPECT_TRUE(ImportWizard::openWizards().isEmpty());
        EXPECT_EQ(main->window()->findChildren<QMessageBox *>("profileNotLoaded").size(), before + 1);
    }
}

// The rows go to the server on the run's thread: while each insert is slow the loop keeps turning,
// Start has turned into Stop so no second run begins, and the counts show on the main thread.
TEST_F(ImportWizardOnSlowServer, TheWizardAnswersWhileTheRunWaitsForTheServer)
{
    ImportWizard *wizard = readyToImport("SLOW_SIX");
    ASSERT_TRUE(wizard);
    ASSERT_FALSE(HasFailure());
    ASSERT_GE(SlowStatements(*server, "insert into", 300), 0);
    LoopTurnsWhile served([wizard] { return wizard->steps().status() == ImportWizardSteps::Running; });
    click(wizard, "btnStart");
    EXPECT_EQ(wizard->steps().status(), ImportWizardSteps::Running) << "Start came back before the rows went";
    EXPECT_EQ(find<QPushButton>(wizard, "btnStart")->text(), Localized("stop"));
    ASSERT_TRUE(
        RunEventsUntil([&] { return wizard->steps().status() == ImportWizardSteps::Finished; }, 60000))
        << "the run's end";
    EXPECT_GE(served.turns(), 3) << "the loop turned while the server was slow";
    EXPECT_EQ(SlowStatements(*server, "", 0), 6) << "each row's insert was slow";
    EXPECT_EQ(find<QLabel>(wizard, "importprocessed")->text(), "6") << "the final counts shown";
    EXPECT_EQ(rowsOf("SLOW_SIX"), 6);
}

// Closing the wizard while an insert waits for the server asks as Stop does; the run stops after the
// rows on their way (the six records travel in one execute, which a stop does not cut), and the
// window goes once the run ended.
TEST_F(ImportWizardOnSlowServer, ClosingDuringASlowRunStopsItAndGoesAfter)
{
    ImportWizard *wizard = readyToImport("STOPPED_SIX");
    ASSERT_TRUE(wizard);
    ASSERT_FALSE(HasFailure());
    // The close comes once the first row's insert waits at the server.
    int slowed = 0;
    ASSERT_TRUE(startUntilTheFirstInsertWaits(wizard, &slowed));
    EXPECT_FALSE(wizard->close()) << "not while the run goes on";
    auto *question = wizard->findChild<QMessageBox *>("stopQuestion");
    ASSERT_TRUE(question);
    for (QAbstractButton *button : question->buttons())
        if (button->text() == Localized("ok"))
            button->click();
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return ImportWizard::openWizards().isEmpty();
        },
        60000))
        << "the wizard to go after the run";
    slowed += SlowStatements(*server, "", 0);
    EXPECT_EQ(rowsOf("STOPPED_SIX"), slowed) << "every row sent is whole on the server";
}

// A Copy into a table of five rows, stopped with the Stop button or cut by the server's kill: the
// window says the run was stopped or failed, never "finished", its counters are what the server holds
// (nothing added, nothing deleted), and the table read back keeps its five rows. While paused the
// window says so, not "Importing...".
TEST_F(ImportWizardOnSlowServer, AStoppedOrKilledCopyShowsWhatTheServerHolds)
{
    QByteArray many = "ID,NAME\n";
    for (int i = 1; i <= 20000; ++i)
        many += QByteArray::number(i) + ",name" + QByteArray::number(i) + "\n";
    const QString csv = write("many.csv", many);
    const QStringList five = {"9001|a", "9002|b", "9003|c", "9004|d", "9005|e"};
    const auto keptRows = [&] {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("demo", "demo"));
        EXPECT_TRUE(s->Activate());
        QStringList out;
        for (const std::string &row : StandinRows(*s->sqlConnection(), "KEEP5", "ID, NAME"))
            out << QString::fromStdString(row);
        s->Close();
        return out;
    };
    for (const bool kill : {false, true}) {
        SCOPED_TRACE(kill ? "the server killed" : "the Stop button");
        runAsDemo({"CREATE TABLE KEEP5 (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40))",
                   "INSERT INTO KEEP5 VALUES (9001, 'a')", "INSERT INTO KEEP5 VALUES (9002, 'b')",
                   "INSERT INTO KEEP5 VALUES (9003, 'c')", "INSERT INTO KEEP5 VALUES (9004, 'd')",
                   "INSERT INTO KEEP5 VALUES (9005, 'e')"});
        ImportWizard *wizard = readyToImportInto(csv, "KEEP5", kImportCopy);
        ASSERT_TRUE(wizard);
        click(wizard, "btnStart");
        ASSERT_TRUE(WaitFor([&] { return find<QLabel>(wizard, "importprocessed")->text().toInt() >= 20; }));
        auto *state = find<QLabel>(wizard, "labelStepProgress");
        const int port = server->port();
        if (kill) {
            server->kill();
        } else {
            click(wizard, "btnPause");
            EXPECT_EQ(state->text(), Localized("importpaused"));
            click(wizard, "btnPause");
            EXPECT_EQ(state->text(), Localized("importing") + "...");
            click(wizard, "btnStart");
            EXPECT_EQ(state->text(), Localized("importpaused")) << "held by the question";
            auto *question = wizard->findChildren<QMessageBox *>("stopQuestion").last();
            for (QAbstractButton *button : question->buttons())
                if (button->text() == Localized("ok"))
                    button->click();
        }
        ASSERT_TRUE(WaitFor([&] { return wizard->steps().status() == ImportWizardSteps::Finished; }));
        QCoreApplication::processEvents();
        saveScreenshot(wizard, kill ? "import-copy-killed" : "import-copy-stopped");
        EXPECT_EQ(state->text(), Localized(kill ? "importfailed" : "importcancel"));
        EXPECT_GT(find<QLabel>(wizard, "importprocessed")->text().toInt(), 0);
        EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), "0");
        EXPECT_EQ(find<QLabel>(wizard, "importdeleted")->text(), "0");
        delete wizard;
        if (kill) {
            ASSERT_TRUE(server->start(port));
        }
        EXPECT_EQ(keptRows(), five);
        runAsDemo({"DROP TABLE KEEP5"});
    }
}

// A Stop answered while the first row of the first, a middle or the last array of 2,500 records (a
// thousand to an execute) is held at the server, in Append and Copy: the held array lands whole, no
// array goes after it, and the table holds exactly what the window's and the log's counts say, a Copy
// stopped before its end rolled back to the table as it was.
TEST_F(ImportWizardOnSlowServer, AStopWhileAnArrayWaitsEndsTheRunAfterThatArray)
{
    constexpr int kRows = 2500, kArrayRows = 1000;
    QByteArray records = "ID,NAME\n";
    for (int i = 1; i <= kRows; ++i)
        records += QByteArray::number(i) + ",n" + QByteArray::number(i) + "\n";
    const QString csv = write("arrays.csv", records);
    const struct
    {
        const char *name;
        int held; // 1-based
    } arrays[] = {{"the first array", 1}, {"a middle array", 2}, {"the last array", 3}};
    for (const int32_t mode : {kImportAppend, kImportCopy}) {
        for (const auto &array : arrays) {
            SCOPED_TRACE(std::string(mode == kImportCopy ? "Copy, " : "Append, ") + array.name + " held");
            runAsDemo({"CREATE TABLE ARRAYS (ID NUMBER PRIMARY KEY, NAME VARCHAR2(40))",
                       "INSERT INTO ARRAYS VALUES (9001, 'kept')"});
            ImportWizard *wizard = readyToImportInto(csv, "ARRAYS", mode);
            ASSERT_TRUE(wizard);
            // The rows of one array run as statements each at the server: the arrays before go through.
            standin::StatementDelay held;
            held.milliseconds = 120000;
            held.text = "insert into \"DEMO\".\"ARRAYS\"";
            held.passFirst = uint32_t(kArrayRows * (array.held - 1));
            ASSERT_GE(server->setFaults({}, held), 0);
            click(wizard, "btnStart");
            int struck = 0;
            ASSERT_TRUE(RunEventsUntil(
                [&] {
                    struck += std::max(0, server->setFaults({}, held));
                    return struck >= 1;
                },
                60000))
                << "the chosen array's first row held at the server";
            click(wizard, "btnStart");
            auto *question = wizard->findChildren<QMessageBox *>("stopQuestion").last();
            ASSERT_TRUE(question);
            for (QAbstractButton *button : question->buttons())
                if (button->text() == Localized("ok"))
                    button->click();
            struck += SlowStatements(*server, "", 0);
            ASSERT_TRUE(WaitFor([&] { return wizard->steps().status() == ImportWizardSteps::Finished; }));
            QCoreApplication::processEvents();
            EXPECT_EQ(struck, 1) << "the held row alone: no array went after the stop";

            const int landed = std::min(kArrayRows * array.held, kRows);
            // A Copy commits only when the stop came after its last record was read.
            const bool kept = mode == kImportAppend || landed == kRows;
            const int added = kept ? landed : 0, deleted = mode == kImportCopy && kept ? 1 : 0;
            QFile log(wizard->logPath());
            ASSERT_TRUE(log.open(QIODevice::ReadOnly));
            const QStringList lines = QString(log.readAll()).split('\n', Qt::SkipEmptyParts);
            const std::string text = lines.join('\n').toStdString();
            EXPECT_TRUE(lines.last().endsWith("[Msg] [Imp] Finished - Stopped before completion")) << text;
            EXPECT_EQ(lines
                          .filter(QString::asprintf("[Msg] [Imp] Processed: %d, Added: %d, Updated: 0, "
                                                    "Deleted: %d, Error: 0",
                                                    landed, added, deleted))
                          .size(),
                      1)
                << text;
            EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), QString::number(added));
            EXPECT_EQ(find<QLabel>(wizard, "importdeleted")->text(), QString::number(deleted));
            EXPECT_EQ(find<QLabel>(wizard, "labelStepProgress")->text(), Localized("importcancel"));
            // The table: the old row unless the Copy replaced it, and records 1 to the added count.
            const long long sum = (long long)added * (added + 1) / 2 + (deleted ? 0 : 9001);
            EXPECT_EQ(
                rowsRead("COUNT(*), SUM(ID)", "ARRAYS", "1 = 1"),
                std::vector<std::string>{std::to_string(added + 1 - deleted) + "|" + std::to_string(sum)})
                << text;
            delete wizard;
            runAsDemo({"DROP TABLE ARRAYS"});
        }
    }
}

// Closes every modal box as it comes, recording the window it was shown over and its informative text.
class BoxesShown
{
public:
    explicit BoxesShown(const char *name = "box") : m_name(QString::fromLatin1(name))
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QWidget *over = box->parentWidget() ? box->parentWidget()->window() : nullptr;
            boxes << (over ? over->objectName() : QString("none")) + ": " + box->informativeText();
            titles << box->text();
            SaveScreenIfAsked(QStringLiteral("%1-%2").arg(m_name).arg(boxes.size()), box);
            box->done(0);
        });
        m_poll.start(10);
    }
    QStringList boxes;
    QStringList titles; // each box's message, above its informative text

private:
    QString m_name; // of the screen pictures taken with each box up
    QTimer m_poll;
};

// The server lost while the wizard is open: the move that needs it is refused with one box, over the
// wizard; once the server is back the same Next reconnects, lists the tables, fills the field mapping
// of the existing table, the run puts the rows on the server and the profile saves without an old error.
TEST_F(ImportWizardInProgram, ALostServerIsOneErrorAndTheNextMoveGoesOnOnceItIsBack)
{
    const QString csv = write("small.csv", "EMPNO,ENAME,SAL\n9001,NEWA,10\n9002,NEWB,20\n");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(walkToTheValuePage(wizard, kImportCSV, csv));
    expectFieldNamesInRowOne(wizard);
    QApplication::setActiveWindow(wizard); // the user works in the wizard
    ASSERT_TRUE(RunEventsUntil([&] { return QApplication::activeWindow() == wizard; }, 5000));
    const int port = server->port();
    server->kill();
    {
        BoxesShown shown("import-wizard-server-lost");
        click(wizard, "btnNext");
        EXPECT_TRUE(RunEventsUntil([&] { return !shown.boxes.isEmpty(); }, 20000)) << "the failure told";
        RunEventsFor(300); // the model's boxes come queued: a second would come within it
        ASSERT_EQ(shown.boxes.size(), 1) << shown.boxes.join("\n").toStdString();
        EXPECT_TRUE(shown.boxes.first().startsWith("ImportWizard: ORA-"))
            << shown.boxes.first().toStdString();
    }
    EXPECT_EQ(page(wizard), "step4") << "nothing read while the server is away";
    EXPECT_NE(QApplication::activeWindow(), main->window()) << "the wizard stays in front";

    ASSERT_TRUE(server->start(port));
    QTableWidget *grid = nullptr;
    {
        BoxesShown later;
        click(wizard, "btnNext");
        ASSERT_EQ(page(wizard), "step5") << later.boxes.join("\n").toStdString();
        EXPECT_EQ(later.boxes, QStringList()) << "no box once the server is back";
    }
    grid = find<QTableWidget>(wizard, "tblTableMapping");
    auto *target = qobject_cast<QComboBox *>(grid->cellWidget(0, 1));
    EXPECT_GE(target->findText("EMP"), 0) << "the schema's tables listed";
    target->setEditText("EMP");
    EXPECT_EQ(grid->item(0, 2)->checkState(), Qt::Unchecked) << "the existing table";

    // Lost again on the way to the field mapping: one box, the wizard stays on step 5 with its target.
    server->kill();
    {
        BoxesShown shown("import-wizard-server-lost-step5");
        click(wizard, "btnNext");
        EXPECT_TRUE(RunEventsUntil([&] { return !shown.boxes.isEmpty(); }, 20000)) << "the failure told";
        RunEventsFor(300); // the model's boxes come queued: a second would come within it
        EXPECT_EQ(shown.boxes.size(), 1) << shown.boxes.join("\n").toStdString();
    }
    ASSERT_EQ(page(wizard), "step5");
    ASSERT_TRUE(server->start(port));
    BoxesShown later;
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step6") << later.boxes.join("\n").toStdString();
    auto *mapping = find<QTableWidget>(wizard, "tblFieldMapping");
    EXPECT_EQ(mapping->rowCount(), 8) << "EMP's columns";
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step7") << later.boxes.join("\n").toStdString();
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "stepMax");
    runToTheEnd(wizard);
    EXPECT_EQ(rowsOf("EMP", "EMPNO IN (9001, 9002) AND SAL IN (10, 20)"), 2);
    // Lost and back once more before the save: the save and the list it refreshes show no old error.
    server->kill();
    ASSERT_TRUE(server->start(port));
    {
        PasswordPromptAnswer name(QString("small"), "getinfofield");
        click(wizard, "btnSave");
        RunEventsFor(300); // the model's boxes come queued: one would come within it
    }
    EXPECT_TRUE(QFile::exists(saveFolder + "/DEMO/small.kopi"));
    EXPECT_EQ(later.boxes, QStringList()) << "no box once the server is back";
}

// The server lost and back while nothing used the main window's session: the save of a profile touches
// no server, and the table list it refreshes proves the session first and reads on a new one, so no
// ORA-03113 box follows the save; the profile is there.
TEST_F(ImportWizardInProgram, AProfileSavedOnceTheServerIsBackShowsNoBox)
{
    const QString csv = write("small.csv", "EMPNO,ENAME,SAL\n9001,NEWA,10\n9002,NEWB,20\n");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    walkIntoNewTable(wizard, kImportCSV, csv, "BACKAGAIN");
    QApplication::setActiveWindow(wizard);
    const int port = server->port();
    server->kill();
    ASSERT_TRUE(server->start(port));
    BoxesShown shown("import-wizard-save-after-loss");
    {
        PasswordPromptAnswer name(QString("back-again"), "getinfofield");
        click(wizard, "btnSave");
        RunEventsFor(300); // the model's boxes come queued: one would come within it
    }
    EXPECT_EQ(shown.boxes.join('\n').toStdString(), "");
    EXPECT_TRUE(QFile::exists(saveFolder + "/DEMO/back-again.kopi"));
    bool listed = false;
    for (const auto &p : demo()->tableProfiles())
        listed = listed || p->name() == "back-again";
    EXPECT_TRUE(listed) << "the list read again";
    EXPECT_GE(demo()->tables().size(), 2) << "the tables read again";
}

// A Russian user's import through the window: the value page starts with the locale's separators (the
// no-break space between thousands, the decimal comma), the text file's delimiter is a section sign typed
// as "other". The UTF-8 file arrives whole in EMP, without a stray byte, its numbers as numbers, and the
// empty MGR and COMM fields as null with "Empty text as NULL" off.
TEST_F(ImportWizardInProgram, ARussianTextFileWithASectionSignArrivesWholeWithItsEmptyNumbersNull)
{
    struct LocaleForTheTest
    {
        QLocale before;
        ~LocaleForTheTest() { QLocale::setDefault(before); }
    } restored;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const QString file = write("russian.txt", "EMPNO\xC2\xA7"
                                              "ENAME\xC2\xA7MGR\xC2\xA7SAL\xC2\xA7"
                                              "COMM\n"
                                              "9101\xC2\xA7\xC3\x84rger\xC2\xA7\xC2\xA7"
                                              "1\xC2\xA0"
                                              "234,5\xC2\xA7\n"
                                              "9102\xC2\xA7\"a\xC2\xA7"
                                              "b\"\xC2\xA7"
                                              "7839\xC2\xA7"
                                              "7,5\xC2\xA7"
                                              "3\n");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    find<QButtonGroup>(wizard, "radImportDataFormat")->button(kImportText)->click();
    click(wizard, "btnNext");
    wizard->addSourceFiles({file});
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step3a");
    find<QButtonGroup>(wizard, "radFieldDelimiter")->button(4)->click(); // other
    QTest::keyClicks(find<QLineEdit>(wizard, "txtOtherDelimiter"), QString::fromUtf8("\xC2\xA7"));
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step4");
    EXPECT_EQ(find<QLineEdit>(wizard, "txtThousandSeparator")->text(), QString(QChar(0xA0)))
        << "the locale's";
    EXPECT_EQ(find<QLineEdit>(wizard, "txtDecimalSymbol")->text(), ",");
    expectFieldNamesInRowOne(wizard);
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step5");
    auto *grid = find<QTableWidget>(wizard, "tblTableMapping");
    qobject_cast<QComboBox *>(grid->cellWidget(0, 1))->setEditText("EMP");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step6");
    QStringList mapped;
    for (const auto &field :
         wizard->profile()->enabledImportObjects().first()->getImportFieldMapping().getTargetFields())
        if (field->getSourceField())
            mapped << field->getName() + "=" + field->getSourceField()->getName();
    EXPECT_EQ(mapped, (QStringList{"EMPNO=EMPNO", "ENAME=ENAME", "MGR=MGR", "SAL=SAL", "COMM=COMM"}))
        << "the header split on the whole section sign";
    saveScreenshot(wizard, "import-wizard-russian-step6");
    click(wizard, "btnNext");
    EXPECT_FALSE(wizard->profile()->fUseEmptyStringAsNull);
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "stepMax");
    runToTheEnd(wizard);
    saveScreenshot(wizard, "import-wizard-russian-run");
    EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), "2")
        << find<QPlainTextEdit>(wizard, "logView")->toPlainText().toStdString();
    EXPECT_EQ(rowsRead("EMPNO, ENAME, MGR, SAL, COMM", "EMP", "EMPNO > 9100"),
              (std::vector<std::string>{"9101|\xC3\x84rger|<null>|1234.5|<null>", "9102|a\xC2\xA7"
                                                                                  "b|7839|7.5|3"}));
}

// Quit during a run asks the wizard's own question: Cancel keeps the run and the program; OK stops the
// run, the wizard goes once it ended, and the program then quits.
TEST_F(ImportWizardOnSlowServer, QuitAsksARunningImportAsItsCloseDoes)
{
    QPointer<ImportWizard> wizard = readyToImport("QUIT_SIX");
    ASSERT_TRUE(wizard);
    ASSERT_FALSE(HasFailure());
    // The quit comes once the first row's insert waits at the server.
    int slowed = 0;
    ASSERT_TRUE(startUntilTheFirstInsertWaits(wizard, &slowed));
    QAction *quit = MenuBarItemTitled(
        main->window(), Localized("quitapp").replace("%@", MainWindowUnderTest::applicationName()));
    ASSERT_TRUE(quit) << "the File menu's Quit";
    const auto answer = [&](const QString &button) {
        QMessageBox *question = nullptr;
        EXPECT_TRUE(RunEventsUntil(
            [&] {
                for (QMessageBox *box :
                     wizard ? wizard->findChildren<QMessageBox *>("stopQuestion") : QList<QMessageBox *>())
                    if (box->isVisible())
                        question = box;
                return question != nullptr;
            },
            20000))
            << "quitting asks the running wizard first";
        if (question)
            for (QAbstractButton *b : question->buttons())
                if (b->text() == button)
                    b->click();
        QCoreApplication::processEvents();
    };
    quit->trigger();
    answer(Localized("cancel"));
    ASSERT_TRUE(wizard);
    EXPECT_EQ(wizard->steps().status(), ImportWizardSteps::Running) << "Cancel keeps the run";
    EXPECT_TRUE(main->window()->isVisible()) << "and the program";

    quit->trigger();
    answer(Localized("ok"));
    ASSERT_TRUE(RunEventsUntil(
        [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !wizard;
        },
        60000))
        << "the wizard to go after the run";
    EXPECT_TRUE(RunEventsUntil([&] { return !main->window()->isVisible(); }, 20000))
        << "then the program quits";
    SlowStatements(*server, "", 0);
}

// A JSON file the reader cannot take: Next on the value page tells the reader's own title and text in
// one box over the wizard and stays there; once the user chooses the records' tag the same Next goes on.
TEST_F(ImportWizardInProgram, AJsonFileThatCannotBeReadIsToldOnceOnTheValuePage)
{
    SelectDemoSchema(main.get(), 1);
    const struct
    {
        const char *name;
        QByteArray document;
        QString title, text;
        QString tag; // chosen on step 3 afterwards; empty: the file stays unreadable
    } cases[] = {
        {"cut short", R"({"RECORDS":[{"EMPNO":1,)", "Parse JSON Error",
         "Failed to parse the JSON file.\nError:", ""},
        {"two first-level tags and the default choice", R"({"RECORDS":[{"EMPNO":1}],"META":{"v":1}})",
         "Parse JSON Error",
         "Failed to parse the JSON file.\nError:Too many tags at the first level. Please choose a tag!",
         "RECORDS"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImportWizard *wizard = openFromMenu();
        ASSERT_TRUE(wizard);
        ASSERT_NO_FATAL_FAILURE(walkToTheValuePage(wizard, kImportJSON, write("unread.json", c.document)));
        {
            BoxesShown shown("import-wizard-json-unread");
            click(wizard, "btnNext");
            EXPECT_TRUE(RunEventsUntil([&] { return !shown.boxes.isEmpty(); }, 20000)) << "the failure told";
            // A second box would come within it.
            RunEventsUntil([&] { return shown.boxes.size() > 1; }, 300);
            ASSERT_EQ(shown.boxes.size(), 1) << shown.boxes.join("\n").toStdString();
            EXPECT_EQ(shown.titles.first(), c.title);
            EXPECT_TRUE(shown.boxes.first().startsWith("ImportWizard: " + c.text))
                << shown.boxes.first().toStdString();
        }
        EXPECT_EQ(page(wizard), "step4") << "nothing to map";
        if (!c.tag.isEmpty()) {
            click(wizard, "btnBack");
            ASSERT_EQ(page(wizard), "step3b");
            auto *tag = find<QComboBox>(wizard, "comboTagNameForRow");
            tag->lineEdit()->selectAll();
            QTest::keyClicks(tag->lineEdit(), c.tag);
            QTest::keyClick(tag->lineEdit(), Qt::Key_Return);
            click(wizard, "btnNext");
            BoxesShown later;
            click(wizard, "btnNext");
            EXPECT_EQ(page(wizard), "step5") << later.boxes.join("\n").toStdString();
            EXPECT_EQ(later.boxes, QStringList());
        }
        delete wizard;
    }
}

// An XML file that breaks before its first field: Next on the value page tells the parser's reason and
// where in the file it is, in one box over the wizard, and stays there. A fault after it is the run's to
// tell, after the records before it.
TEST_F(ImportWizardInProgram, AnXmlFileThatCannotBeReadIsToldOnceOnTheValuePage)
{
    SelectDemoSchema(main.get(), 1);
    const struct
    {
        const char *name;
        QByteArray document;
        QString where; // the line and text the box names
    } cases[] = {
        {"no XML at all", "ID,NAME\n1,a\n", "Line 1 near 'ID,NAME'"},
        {"cut short before its first field", "<rows>\n<row>\n<I", "Line 3"},
        {"a mismatched end tag before its first field", "<rows>\n<row></rows>\n<row><ID>1</ID></row>\n",
         "Opening and ending tag mismatch: row line 2 and rows\nLine 2"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ImportWizard *wizard = openFromMenu();
        ASSERT_TRUE(wizard);
        ASSERT_NO_FATAL_FAILURE(walkToTheValuePage(wizard, kImportXML, write("unread.xml", c.document)));
        {
            BoxesShown shown("import-wizard-xml-unread");
            click(wizard, "btnNext");
            EXPECT_TRUE(RunEventsUntil([&] { return !shown.boxes.isEmpty(); }, 20000)) << "the failure told";
            // A second box would come within it.
            RunEventsUntil([&] { return shown.boxes.size() > 1; }, 300);
            ASSERT_EQ(shown.boxes.size(), 1) << shown.boxes.join("\n").toStdString();
            EXPECT_EQ(shown.titles.first(), "Parse XML Error");
            EXPECT_TRUE(shown.boxes.first().startsWith("ImportWizard: Failed to parse the XML file.\nError:"))
                << shown.boxes.first().toStdString();
            EXPECT_TRUE(shown.boxes.first().contains(c.where)) << shown.boxes.first().toStdString();
        }
        EXPECT_EQ(page(wizard), "step4") << "nothing to map";
        delete wizard;
    }
}

// A saved JSON profile whose file was broken since: opening it says why the file could not be read.
TEST_F(ImportWizardInProgram, ASavedJsonProfileWhoseFileBrokeSaysWhatTheReaderFound)
{
    const QString json = write("saved.json", R"({"RECORDS":[{"ID":1,"NAME":"a"}]})");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(walkIntoNewTable(wizard, kImportJSON, json, "SAVEDJ", [&] {
        auto *tag = find<QComboBox>(wizard, "comboTagNameForRow");
        tag->lineEdit()->selectAll();
        QTest::keyClicks(tag->lineEdit(), "RECORDS");
        QTest::keyClick(tag->lineEdit(), Qt::Key_Return);
    }));
    {
        PasswordPromptAnswer name(QString("savedjson"), "getinfofield");
        click(wizard, "btnSave");
    }
    delete wizard;
    write("saved.json", R"({"RECORDS":[{"ID":1,"NAME":)");

    std::shared_ptr<TAdmProfile> listed;
    for (const auto &p : demo()->tableProfiles())
        if (p->name() == "savedjson")
            listed = p;
    ASSERT_TRUE(listed);
    BoxesShown shown("import-wizard-json-profile-unread");
    main->ImportWizard(nullptr, listed);
    EXPECT_TRUE(RunEventsUntil([&] { return !shown.boxes.isEmpty(); }, 20000)) << "the failure told";
    ASSERT_EQ(shown.boxes.size(), 1) << shown.boxes.join("\n").toStdString();
    EXPECT_TRUE(shown.boxes.first().contains("analysis failed\nFailed to parse the JSON file.\nError:"))
        << shown.boxes.first().toStdString();
}

// The user's field mapping decides which member lands in which column, also between fields of the same
// names: ENAME takes the file's JOB and JOB its ENAME.
TEST_F(ImportWizardInProgram, AJsonMappingThatSwapsSameNamedFieldsStoresTheSwap)
{
    const QString json = write("swap.json", R"({"RECORDS":[{"EMPNO":9301,"ENAME":"ANNA","JOB":"CLERK"},)"
                                            R"({"EMPNO":9302,"ENAME":"BEN","JOB":"PILOT"}]})");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(walkToTheTableMapping(wizard, kImportJSON, json));
    qobject_cast<QComboBox *>(find<QTableWidget>(wizard, "tblTableMapping")->cellWidget(0, 1))
        ->setEditText("EMP");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step6");
    auto *grid = find<QTableWidget>(wizard, "tblFieldMapping");
    // Each target row's source chooser, typed into as the user does.
    const auto chooseSource = [&](const QString &target, const QString &source) {
        for (int row = 0; row < grid->rowCount(); ++row) {
            if (grid->item(row, 0)->text() != target)
                continue;
            auto *chooser = qobject_cast<QComboBox *>(grid->cellWidget(row, 1));
            ASSERT_TRUE(chooser);
            EXPECT_EQ(chooser->currentText(), target) << "matched by name at first";
            chooser->lineEdit()->selectAll();
            QTest::keyClicks(chooser->lineEdit(), source);
            QTest::keyClick(chooser->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(chooser->currentText(), source);
            return;
        }
        ADD_FAILURE() << "no row for " << target.toStdString();
    };
    chooseSource("ENAME", "JOB");
    chooseSource("JOB", "ENAME");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "step7");
    click(wizard, "btnNext");
    ASSERT_EQ(page(wizard), "stepMax");
    runToTheEnd(wizard);
    EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), "2")
        << find<QPlainTextEdit>(wizard, "logView")->toPlainText().toStdString();
    EXPECT_EQ(rowsRead("EMPNO, ENAME, JOB", "EMP", "EMPNO > 9300"),
              (std::vector<std::string>{"9301|CLERK|ANNA", "9302|PILOT|BEN"}));
    delete wizard;
}

// Numbers reach the server with the digits the file writes: beyond 64-bit integers, decimals and
// exponents, at the top of a record and inside a nested value. A null is no value (an SQL NULL), and
// a nested value's text keeps its strings escaped.
TEST_F(ImportWizardInProgram, JsonNumbersAndNullsArriveAsTheFileWritesThem)
{
    const QString json =
        write("numbers.json", R"({"RECORDS":[{"ID":1,"BIG":12345678901234567890123,)"
                              R"("DEC":0.10,"EXP":1e2,"NEST":{"n":[-2.5E-3,98765432109876543210]}},)"
                              R"({"ID":2,"BIG":null,"DEC":null,"EXP":null,"NEST":{"n":[null,"a\"b"]}}]})");
    SelectDemoSchema(main.get(), 1);
    ImportWizard *wizard = openFromMenu();
    ASSERT_TRUE(wizard);
    ASSERT_NO_FATAL_FAILURE(walkIntoNewTable(wizard, kImportJSON, json, "JNUMS"));
    runToTheEnd(wizard);
    EXPECT_EQ(find<QLabel>(wizard, "importadded")->text(), "2")
        << find<QPlainTextEdit>(wizard, "logView")->toPlainText().toStdString();
    EXPECT_EQ(rowsRead("ID, BIG, DEC, EXP, NEST", "JNUMS", "1 = 1"),
              (std::vector<std::string>{
                  R"(1|12345678901234567890123|0.10|1e2|{"n": [-2.5E-3, 98765432109876543210]})",
                  R"(2|<null>|<null>|<null>|{"n": [NULL, "a\"b"]})"}));
    EXPECT_EQ(rowsOf("JNUMS", "BIG IS NULL"), 1) << "no value, not the letters NULL";
    delete wizard;
}
