// The object information pane in the running main window against the stand-in: the pages a table
// offers and what each shows, the used-by tree that fetches on expand, header sorting, column copy,
// the DBA view of a DBA user's lists and a tablespace's objects. With KORVANE_SCREENSHOT_DIR set,
// a picture of the window with the pane is saved there.

#include "MainWindowFixture.h"
#include "app/QueryLogFile.h"
#include "mainwindow/ConnectionTreeModel.h"
#include "mainwindow/InformationPanes.h"
#include "mainwindow/KorvaneMain.h"
#include "mainwindow/KorvaneMainResources.h"
#include "mainwindow/commands/MenuModel.h"
#include "mainwindow/objectlist/ObjectListModel.h"
#include "model/oracle/TAdmXMLSchema.h"
#include "support/GuiThreadWatched.h"
#include "support/TestHome.h"
#include "ui/controls/ColorOutlineView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>

#include <filesystem>
#include <fstream>

namespace {

// EMP is used by the view EMPS (itself used by EMP_REPORT) and by HR's synonym EMP_SYN, which
// nothing uses. The segments put EMP and a partition of SALES in USERS, BONUS elsewhere.
const char *const kSeed =
    "DELETE FROM STORED_DEPENDENCIES; DELETE FROM STORED_SEGMENTS;"
    "INSERT INTO STORED_DEPENDENCIES (OWNER, NAME, TYPE, REFERENCED_OWNER, REFERENCED_NAME,"
    " REFERENCED_TYPE) VALUES ('SCOTT', 'EMPS', 'VIEW', 'SCOTT', 'EMP', 'TABLE'),"
    " ('HR', 'EMP_SYN', 'SYNONYM', 'SCOTT', 'EMP', 'TABLE'),"
    " ('SCOTT', 'EMP_REPORT', 'VIEW', 'SCOTT', 'EMPS', 'VIEW'),"
    " ('SCOTT', 'EMP', 'TABLE', 'SCOTT', 'DEPT', 'TABLE');"
    "INSERT INTO STORED_SEGMENTS (OWNER, SEGMENT_NAME, PARTITION_NAME, SEGMENT_TYPE,"
    " TABLESPACE_NAME, BYTES) VALUES ('SCOTT', 'EMP', NULL, 'TABLE', 'USERS', 65536),"
    " ('SCOTT', 'SALES', 'P1', 'TABLE PARTITION', 'USERS', 2097152),"
    " ('SCOTT', 'BONUS', NULL, 'TABLE', 'OTHER', 65536);";

class InformationPaneOnStandin : public MainWindow
{
protected:
    // An object listed by its kind's button, and the texts its DDL page holds, in this order.
    struct DdlOfObject
    {
        const char *button, *name;
        QStringList parts;
    };
    // Scott's schema opened with the pane shown: each object's DDL page holds its parts in order.
    template <size_t N> void expectDdlPagesHold(const DdlOfObject (&kinds)[N])
    {
        start("scott");
        ASSERT_TRUE(open("tiger"));
        selectSchema("SCOTT");
        showPane();
        for (const DdlOfObject &kind : kinds) {
            SCOPED_TRACE(kind.button);
            ASSERT_TRUE(main->PerformNamedAction(kind.button, nullptr));
            QCoreApplication::processEvents();
            selectListed(kind.name);
            selectPage(InformationPage::DDL);
            // The page kept from the kind before reads the new object's text on the connection's worker.
            RunEventsUntil([&] { return !pane()->pageText(InformationPage::DDL).isEmpty(); }, 20000);
            const QString ddl = pane()->pageText(InformationPage::DDL);
            qsizetype at = 0;
            for (const QString &part : kind.parts) {
                at = ddl.indexOf(part, at);
                EXPECT_GE(at, 0) << part.toStdString() << " in " << ddl.toStdString();
                at = std::max<qsizetype>(at, 0) + part.size();
            }
        }
    }
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = MainWindow::serverArgs();
        for (const char *arg : {"--user", "system:manager:dba", "--dictionary"})
            args.emplace_back(arg);
        args.push_back(seedPath());
        return args;
    }
    std::string seedPath() const { return korvane::test::TestHomePath() + "/information-seed.sql"; }
    virtual std::string seed() const { return kSeed; }
    void SetUp() override
    {
        std::filesystem::create_directories(korvane::test::TestHomePath());
        std::ofstream(seedPath()) << seed();
        MainWindow::SetUp();
        runAsScott({"CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY)",
                    "CREATE TABLE EMP (EMPNO NUMBER(4) PRIMARY KEY, ENAME VARCHAR2(10), HIRED DATE)",
                    "CREATE VIEW EMPS AS SELECT EMPNO, ENAME FROM EMP"});
    }
    void TearDown() override
    {
        stopLogging();
        main.reset();
        MainWindow::TearDown();
    }
    void start(const QString &login)
    {
        saveConnection("KORVANE_DEMO", login);
        main = started<KorvaneMain>();
        tree = main->connectionTreeModel();
    }
    // Opens the connection row with the password.
    TAdmServerPtr open(const QString &password)
    {
        const QModelIndex row = tree->index(0, 0);
        main->connectionTree()->setFocus();
        main->connectionTree()->setCurrentIndex(row);
        PasswordPromptAnswer answer(password);
        main->OpenConnection(nullptr);
        RunEventsUntil([&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); },
                       20000);
        return selectedOpenServer(*main);
    }
    QModelIndex child(const QModelIndex &parent, const QString &text) const
    {
        return ChildNamed(tree, parent, text);
    }
    void selectSchema(const QString &name)
    {
        QModelIndex schema = child(tree->index(0, 0), name);
        // Another user's schema stands in the group of the other schemas.
        if (const QModelIndex others = child(tree->index(0, 0), "Other Schemas");
            !schema.isValid() && others.isValid()) {
            main->connectionTree()->expand(others);
            QCoreApplication::processEvents();
            schema = child(others, name);
        }
        QStringList shown;
        for (int r = 0; r < tree->rowCount(tree->index(0, 0)); ++r)
            shown << tree->index(r, 0, tree->index(0, 0)).data().toString();
        ASSERT_TRUE(schema.isValid()) << name.toStdString() << " among " << shown.join(',').toStdString();
        main->connectionTree()->setCurrentIndex(schema);
        RunPostedCalls(); // the selection's queued updates
        // Other users' schemas open when asked for.
        if (main->objectListModel()->rowCount() == 0)
            main->OpenDatabase(nullptr);
        RunPostedCalls(); // the opening's queued updates
    }
    // Selects the listed object of that name with the list focused, as a click does, and waits for
    // the shown page's read unless told not to.
    void selectListed(const QString &name, bool waitForRead = true)
    {
        ObjectListModel *model = main->objectListModel();
        for (int r = 0; r < model->rowCount(); ++r) {
            if (model->index(r, 0).data().toString() == name) {
                main->majoroutlineview()->setFocus();
                main->majoroutlineview()->selectRowAlone(r);
                QCoreApplication::processEvents();
                if (waitForRead)
                    waitForPage();
                return;
            }
        }
        QStringList listed;
        for (int r = 0; r < model->rowCount(); ++r)
            listed << model->index(r, 0).data().toString();
        ADD_FAILURE() << "not listed: " << name.toStdString() << " among " << listed.join(',').toStdString();
    }
    void showPane()
    {
        if (!pane()->isShown())
            qobject_cast<QToolButton *>(main->mainTab()->bottomBarButtonWithKey("more info"))->click();
        QCoreApplication::processEvents();
        ASSERT_TRUE(pane()->isShown());
    }
    // Clicks the page's segment, as the user picks a page, and waits for what it reads.
    void selectPage(InformationPage page)
    {
        auto *segments = pane()->tabBar()->findChild<QTabBar *>("informationSegmentedControl");
        ASSERT_TRUE(segments);
        const int index = int(pane()->offeredPages().indexOf(page));
        ASSERT_GE(index, 0) << pane()->pageLabel(page).toStdString();
        QTest::mouseClick(segments, Qt::LeftButton, {}, segments->tabRect(index).center());
        ASSERT_EQ(pane()->selectedPage(), page) << pane()->pageLabel(page).toStdString();
        waitForPage();
    }
    // A page's list or text shows once its read on the connection's worker is in.
    void waitForPage()
    {
        ASSERT_TRUE(RunEventsUntil([&] { return !pane()->isLoading(); }, 20000));
    }
    QStringList column(InformationPage page, int column, const QModelIndex &parent = {}) const
    {
        QAbstractItemModel *model = pane()->pageView(page)->model();
        QStringList texts;
        for (int r = 0; r < model->rowCount(parent); ++r)
            texts << model->index(r, column, parent).data().toString();
        return texts;
    }
    QModelIndex rowNamed(InformationPage page, const QString &name) const
    {
        return ChildNamed(pane()->pageView(page)->model(), {}, name);
    }
    // The statements sent from here on go to a log file of the test's own.
    void startLogging()
    {
        logPath = QString::fromStdString(korvane::test::TestHomePath()) + "/statements.log";
        QFile::remove(logPath);
        m_savedLog = g_hQueryLogFile;
        m_savedLogging = g_logQuery;
        g_hQueryLogFile = fopen(logPath.toLocal8Bit().constData(), "w");
        g_logQuery = true;
    }
    void stopLogging()
    {
        if (logPath.isEmpty())
            return;
        fclose(g_hQueryLogFile);
        g_hQueryLogFile = m_savedLog;
        g_logQuery = m_savedLogging;
        logPath.clear();
    }
    // The dependency statements sent since logging started.
    QStringList dependencyStatements() const
    {
        fflush(g_hQueryLogFile);
        QFile file(logPath);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QStringList found;
        for (const QString &line : QString::fromUtf8(file.readAll()).split('\n')) {
            if (line.contains("_DEPENDENCIES"))
                found << line;
        }
        return found;
    }
    InformationView *pane() const { return main->objectInformationView(); }
    // Scott's schema listing the kind of the button, with the pane shown.
    void listInPane(const char *kindButton)
    {
        start("scott");
        ASSERT_TRUE(open("tiger"));
        selectSchema("SCOTT");
        showPane();
        ASSERT_TRUE(main->PerformNamedAction(kindButton, nullptr));
        QCoreApplication::processEvents();
    }
    // Registers scott's XML schema http://x/orders.xsd with the document, before the window is up.
    void registerOrdersSchema(const QString &document)
    {
        runAsScott(
            {"BEGIN\nXDB.DBMS_XMLSchema.REGISTERSCHEMA(\nschemaurl => 'http://x/orders.xsd',\nschemadoc => '" +
             document +
             "',\nlocal => TRUE,\ngenTypes => FALSE,\ngenBean => FALSE,\ngenTables => FALSE,\nforce => "
             "FALSE,\nowner => 'SCOTT'\n);\nEND;"});
    }

    std::unique_ptr<KorvaneMain> main;
    ConnectionTreeModel *tree = nullptr;
    QString logPath;

private:
    FILE *m_savedLog = nullptr;
    bool m_savedLogging = false;
};

} // namespace

TEST_F(InformationPaneOnStandin, ATableShowsItsInformationColumnsDependenciesAndDDL)
{
    // Each page reads on the connection's worker: nothing of it on the GUI thread.
    const GuiThreadWatched watched;
    start("scott");
    ASSERT_TRUE(open("tiger"));
    selectSchema("SCOTT");
    showPane();
    selectListed("EMP");

    EXPECT_EQ(
        pane()->offeredPages(),
        QList<InformationPage>({InformationPage::Information, InformationPage::Columns,
                                InformationPage::Using, InformationPage::UsedBy, InformationPage::DDL}));
    for (InformationPage page : {InformationPage::Information, InformationPage::Columns,
                                 InformationPage::Using, InformationPage::UsedBy})
        QAbstractItemModelTester tester(pane()->pageView(page)->model(),
                                        QAbstractItemModelTester::FailureReportingMode::Fatal);

    // Information: the table's own labels, with its name among the values.
    EXPECT_EQ(pane()->selectedPage(), InformationPage::Information);
    const QStringList labels = column(InformationPage::Information, 0);
    ASSERT_FALSE(labels.isEmpty());
    EXPECT_TRUE(column(InformationPage::Information, 1).contains("EMP"))
        << column(InformationPage::Information, 1).join('|').toStdString();

    selectPage(InformationPage::Columns);
    EXPECT_EQ(column(InformationPage::Columns, 0), QStringList({"EMPNO", "ENAME", "HIRED"}));
    EXPECT_EQ(column(InformationPage::Columns, 1), QStringList({"NUMBER(4,0)", "VARCHAR2(10 BYTE)", "DATE"}));

    selectPage(InformationPage::Using);
    EXPECT_EQ(column(InformationPage::Using, 0), QStringList({"DEPT"}));
    EXPECT_EQ(column(InformationPage::Using, 2), QStringList({"TABLE"}));

    selectPage(InformationPage::UsedBy);
    QStringList usedBy = column(InformationPage::UsedBy, 0);
    usedBy.sort();
    EXPECT_EQ(usedBy, QStringList({"EMPS", "EMP_SYN"}));

    selectPage(InformationPage::DDL);
    EXPECT_TRUE(pane()->pageText(InformationPage::DDL).contains("CREATE TABLE"))
        << pane()->pageText(InformationPage::DDL).toStdString();
    EXPECT_TRUE(pane()->pageText(InformationPage::DDL).contains("EMP"));

    // Another table keeps the page that is shown.
    selectPage(InformationPage::Columns);
    selectListed("DEPT");
    EXPECT_EQ(pane()->selectedPage(), InformationPage::Columns);
    EXPECT_EQ(column(InformationPage::Columns, 0), QStringList({"DEPTNO"}));
    saveScreenshot(main->window(), "information-pane-table");
}

// EMP's column list is slow to come: the pane is asked for DEPT's meanwhile.
class SlowEmpColumnsOnStandin : public InformationPaneOnStandin
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = InformationPaneOnStandin::serverArgs();
        args.insert(args.end(), {"--delay-statement", "1500:TABLE_NAME = 'EMP'"});
        return args;
    }
};

TEST_F(SlowEmpColumnsOnStandin, AColumnListComingAfterAnotherObjectWasSelectedIsNeverShown)
{
    const GuiThreadWatched watched;
    start("scott");
    ASSERT_TRUE(open("tiger"));
    selectSchema("SCOTT");
    showPane();
    selectListed("DEPT");
    selectPage(InformationPage::Columns);
    ASSERT_EQ(column(InformationPage::Columns, 0), QStringList({"DEPTNO"}));

    QStringList shown;
    QAbstractItemModel *model = pane()->pageView(InformationPage::Columns)->model();
    QObject::connect(model, &QAbstractItemModel::modelReset, model,
                     [&] { shown << column(InformationPage::Columns, 0).join(','); });
    // EMP chosen, then DEPT again while EMP's columns are still being read; the window answers
    // meanwhile.
    selectListed("EMP", false);
    ASSERT_TRUE(pane()->isLoading()) << "EMP's read is slow";
    selectListed("DEPT");
    EXPECT_EQ(column(InformationPage::Columns, 0), QStringList({"DEPTNO"}));
    EXPECT_FALSE(shown.join('|').contains("EMPNO")) << shown.join('|').toStdString();
}

TEST_F(InformationPaneOnStandin, AUsedByRowWithoutDependantsLosesItsTriangleAfterOneExpand)
{
    // An expanded row's list is read on the connection's worker.
    const GuiThreadWatched watched;
    start("scott");
    ASSERT_TRUE(open("tiger"));
    selectSchema("SCOTT");
    showPane();
    selectListed("EMP");
    selectPage(InformationPage::UsedBy);
    auto *view = qobject_cast<QTreeView *>(pane()->pageView(InformationPage::UsedBy));
    ASSERT_TRUE(view);
    QAbstractItemModel *model = view->model();

    const QModelIndex synonym = rowNamed(InformationPage::UsedBy, "EMP_SYN");
    const QModelIndex emps = rowNamed(InformationPage::UsedBy, "EMPS");
    ASSERT_TRUE(synonym.isValid() && emps.isValid());
    EXPECT_TRUE(model->hasChildren(synonym)) << "unread lists look expandable";
    EXPECT_TRUE(model->hasChildren(emps));

    view->expand(synonym);
    QCoreApplication::processEvents();
    waitForPage();
    EXPECT_FALSE(model->hasChildren(rowNamed(InformationPage::UsedBy, "EMP_SYN"))) << "nothing uses it";
    EXPECT_EQ(model->rowCount(rowNamed(InformationPage::UsedBy, "EMP_SYN")), 0);

    view->expand(emps);
    QCoreApplication::processEvents();
    waitForPage();
    const QModelIndex expanded = rowNamed(InformationPage::UsedBy, "EMPS");
    EXPECT_TRUE(model->hasChildren(expanded));
    EXPECT_EQ(column(InformationPage::UsedBy, 0, expanded), QStringList({"EMP_REPORT"}));
    EXPECT_EQ(column(InformationPage::UsedBy, 1, expanded), QStringList({"SCOTT"}));
    // The tester fetches every row's children itself, announcing each insertion it checks.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
}

TEST_F(InformationPaneOnStandin, HeaderClicksSortAscendingDescendingThenTheSourceOrder)
{
    start("scott");
    ASSERT_TRUE(open("tiger"));
    selectSchema("SCOTT");
    showPane();
    selectListed("EMP");
    auto *table = qobject_cast<QTableView *>(pane()->pageView(InformationPage::Information));
    ASSERT_TRUE(table);
    const QStringList source = column(InformationPage::Information, 0);
    ASSERT_GE(source.size(), 2);
    QStringList ascending = source, descending = source;
    std::sort(ascending.begin(), ascending.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    std::sort(descending.begin(), descending.end(),
              [](const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) > 0; });
    ASSERT_NE(source, ascending) << "the fixture must show the order change";

    QHeaderView *header = table->horizontalHeader();
    const auto click = [&](int section) {
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
        QCoreApplication::processEvents();
    };
    const struct
    {
        const char *name;
        int section;
        const QStringList *order;
        bool indicator;
        Qt::SortOrder indicated;
    } clicks[] = {
        {"first Name click", 0, &ascending, true, Qt::AscendingOrder},
        {"a Value click changes nothing", 1, &ascending, true, Qt::AscendingOrder},
        {"second Name click", 0, &descending, true, Qt::DescendingOrder},
        {"third Name click", 0, &source, false, Qt::AscendingOrder},
    };
    for (const auto &c : clicks) {
        click(c.section);
        EXPECT_EQ(column(InformationPage::Information, 0), *c.order) << c.name;
        EXPECT_EQ(header->isSortIndicatorShown(), c.indicator) << c.name;
        if (c.indicator) {
            EXPECT_EQ(header->sortIndicatorSection(), 0) << c.name;
            EXPECT_EQ(header->sortIndicatorOrder(), c.indicated) << c.name;
        }
    }
}

TEST_F(InformationPaneOnStandin, CopiedColumnTypesLieOnePerLine)
{
    start("scott");
    ASSERT_TRUE(open("tiger"));
    selectSchema("SCOTT");
    showPane();
    selectListed("EMP");
    selectPage(InformationPage::Columns);
    QTableView *columns = pane()->columnsTableView();
    const struct
    {
        int column;
        const char *copied;
    } cases[] = {{0, "EMPNO\nENAME\nHIRED"}, {1, "NUMBER(4,0)\nVARCHAR2(10 BYTE)\nDATE"}};
    for (const auto &c : cases) {
        QApplication::clipboard()->setText("before");
        columns->setFocus();
        columns->clearSelection();
        columns->selectColumn(c.column);
        QTest::keySequence(columns, QKeySequence::Copy);
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied) << c.column;
        // The Edit menu's Copy asks the focused widget for its "copy".
        QApplication::clipboard()->setText("before");
        ASSERT_TRUE(QMetaObject::invokeMethod(columns, "copy"));
        EXPECT_EQ(QApplication::clipboard()->text(), c.copied) << c.column;
    }
    // Off the columns page nothing is copied.
    QApplication::clipboard()->setText("before");
    selectPage(InformationPage::Information);
    pane()->copyColumnsToPasteboard();
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
}

TEST_F(InformationPaneOnStandin, ADBAUsersListsComeFromTheDBAViewDownTheTree)
{
    start("system");
    const TAdmServerPtr server = open("manager");
    ASSERT_TRUE(server);
    ASSERT_TRUE(server->DBAUser()) << "the stand-in gives system the DBA rights";
    selectSchema("SCOTT");
    showPane();
    selectListed("EMP");
    startLogging();
    selectPage(InformationPage::UsedBy);
    const QStringList sent = dependencyStatements();
    ASSERT_EQ(sent.size(), 1) << sent.join('\n').toStdString();
    EXPECT_TRUE(sent[0].contains("FROM SYS.DBA_DEPENDENCIES")) << sent[0].toStdString();
    EXPECT_TRUE(sent[0].contains("REFERENCED_NAME = 'EMP'")) << sent[0].toStdString();

    auto *view = qobject_cast<QTreeView *>(pane()->pageView(InformationPage::UsedBy));
    view->expand(rowNamed(InformationPage::UsedBy, "EMPS"));
    QCoreApplication::processEvents();
    waitForPage();
    const QStringList after = dependencyStatements();
    ASSERT_EQ(after.size(), 2) << after.join('\n').toStdString();
    EXPECT_TRUE(after[1].contains("FROM SYS.DBA_DEPENDENCIES")) << "the child asks as its root did";
    EXPECT_TRUE(after[1].contains("REFERENCED_NAME = 'EMPS'")) << after[1].toStdString();
    EXPECT_EQ(column(InformationPage::UsedBy, 0, rowNamed(InformationPage::UsedBy, "EMPS")),
              QStringList({"EMP_REPORT"}));
}

TEST_F(InformationPaneOnStandin, AnXmlSchemaShowsItsSchemaDocument)
{
    const QString document =
        "<?xml version=\"1.0\"?>\n<xsd:schema "
        "xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">\n<!-- orders -->\n</xsd:schema>";
    registerOrdersSchema(document);
    ASSERT_NO_FATAL_FAILURE(listInPane("XMLSchemaButton:"));
    selectListed("http://x/orders.xsd");
    ASSERT_TRUE(pane()->offeredPages().contains(InformationPage::SchemaDocument));
    selectPage(InformationPage::SchemaDocument);
    EXPECT_EQ(pane()->pageText(InformationPage::SchemaDocument), document);
}

// Two Java classes of scott, Greeter using Helper.
class JavaDependenciesOnStandin : public InformationPaneOnStandin
{
protected:
    std::string seed() const override
    {
        return std::string(kSeed) +
               "INSERT INTO ALL_OBJECTS (OWNER, OBJECT_NAME, OBJECT_ID, OBJECT_TYPE, CREATED, LAST_DDL_TIME,"
               " TIMESTAMP, STATUS, TEMPORARY, GENERATED, SECONDARY) VALUES"
               " ('SCOTT', 'Greeter', 81101, 'JAVA CLASS', '2026-01-02 10:00:00', '2026-01-02 10:00:00',"
               " '2026-01-02:10:00:00', 'VALID', 'N', 'N', 'N'),"
               " ('SCOTT', 'Helper', 81102, 'JAVA CLASS', '2026-01-02 10:00:00', '2026-01-02 10:00:00',"
               " '2026-01-02:10:00:00', 'VALID', 'N', 'N', 'N');"
               "INSERT INTO STORED_DEPENDENCIES (OWNER, NAME, TYPE, REFERENCED_OWNER, REFERENCED_NAME,"
               " REFERENCED_TYPE) VALUES ('SCOTT', 'Greeter', 'JAVA CLASS', 'SCOTT', 'Helper', 'JAVA CLASS');";
    }
};

TEST_F(JavaDependenciesOnStandin, AJavaClassListsWhatItUsesAndWhatUsesIt)
{
    ASSERT_NO_FATAL_FAILURE(listInPane("JavaButton:"));
    selectListed("Greeter");
    QCoreApplication::processEvents();
    EXPECT_EQ(pane()->offeredPages(),
              QList<InformationPage>(
                  {InformationPage::Information, InformationPage::UsedBy, InformationPage::Using}));
    selectPage(InformationPage::Using);
    EXPECT_EQ(column(InformationPage::Using, 0), QStringList({"Helper"}));
    EXPECT_EQ(column(InformationPage::Using, 2), QStringList({"JAVA CLASS"}));
    selectListed("Helper");
    selectPage(InformationPage::UsedBy);
    EXPECT_EQ(column(InformationPage::UsedBy, 0), QStringList({"Greeter"}));
}

TEST_F(InformationPaneOnStandin, AnXmlSchemasListsAskByItsInternalName)
{
    registerOrdersSchema("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"/>");
    ASSERT_NO_FATAL_FAILURE(listInPane("XMLSchemaButton:"));
    selectListed("http://x/orders.xsd");
    auto *xmlSchema = dynamic_cast<TAdmXMLSchema *>(main->GetSelectedRowObjects().value(0).get());
    ASSERT_TRUE(xmlSchema);
    ASSERT_FALSE(xmlSchema->internalObjectName().isEmpty());
    startLogging();
    selectPage(InformationPage::UsedBy);
    const QStringList sent = dependencyStatements();
    ASSERT_EQ(sent.size(), 1) << "no used-by list was asked for";
    EXPECT_TRUE(sent[0].contains("REFERENCED_NAME = '" + xmlSchema->internalObjectName() + "'"))
        << sent[0].toStdString();
    EXPECT_TRUE(sent[0].contains("REFERENCED_TYPE = 'XML SCHEMA'")) << sent[0].toStdString();
}

// A public synonym's lists are asked as PUBLIC's, from the dictionary view the login may read.
TEST_F(InformationPaneOnStandin, APublicSynonymsListsAskAsPublicFromTheViewTheLoginReads)
{
    {
        auto s = TAdmServer::GetInstanceByServerType(3);
        s->sqlConnection()->setAddressNoCopy(address("system", "manager"));
        ASSERT_TRUE(s->Activate());
        s->sqlConnection()->queryString("CREATE PUBLIC SYNONYM PS1 FOR SCOTT.EMP");
        ASSERT_EQ(s->sqlConnection()->getLastErrorMessage(), "");
        s->Close();
    }
    const struct
    {
        const char *login, *password, *view;
    } cases[] = {{"scott", "tiger", "SYS.ALL_DEPENDENCIES"}, {"system", "manager", "SYS.DBA_DEPENDENCIES"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.login);
        main.reset();
        TAdmServer::servers().clear();
        start(c.login);
        ASSERT_TRUE(open(c.password));
        selectSchema("SCOTT");
        showPane();
        ASSERT_TRUE(main->PerformNamedAction("PublicSynonymButton:", nullptr));
        QCoreApplication::processEvents();
        selectListed("PS1");
        startLogging();
        selectPage(InformationPage::UsedBy);
        const QStringList sent = dependencyStatements();
        stopLogging();
        ASSERT_EQ(sent.size(), 1) << "no used-by list was asked for";
        for (const QString &part :
             {QString("FROM %1 ").arg(c.view), QString("REFERENCED_OWNER = 'PUBLIC'"),
              QString("REFERENCED_NAME = 'PS1'"), QString("REFERENCED_TYPE = 'SYNONYM'")})
            EXPECT_TRUE(sent[0].contains(part)) << sent[0].toStdString();
    }
}

// Each kind's information rows are labelled with a text of the bundle, never a bare key.
TEST_F(InformationPaneOnStandin, EveryKindsInformationRowsAreLabelledWithATextOfTheBundle)
{
    runAsScott({"CREATE INDEX EMP_ENAME_IX ON EMP (ENAME)",
                "CREATE TRIGGER EMP_BI BEFORE INSERT ON EMP FOR EACH ROW\nBEGIN\nNULL;\nEND;",
                "CREATE PACKAGE EMP_PKG AS\nPROCEDURE HIRE;\nEND EMP_PKG;",
                "CREATE PROCEDURE RAISE_ALL IS\nBEGIN\nNULL;\nEND;", "CREATE SEQUENCE EMP_SEQ",
                "CREATE SYNONYM EMP_SYN FOR EMP", "CREATE MATERIALIZED VIEW LOG ON DEPT"});
    QFile file(qEnvironmentVariable("KORVANE_SOURCE_DIR") + "/resources/en.lproj/Localizable.strings");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QHash<QString, QString> strings = ParseStringsTable(file.readAll());
    const QStringList texts = strings.values();
    const struct
    {
        const char *button, *name;
    } kinds[] = {{"TableButton:", "EMP"},
                 {"ViewButton:", "EMPS"},
                 {"IndexButton:", "EMP_ENAME_IX"},
                 {"TriggerButton:", "EMP_BI"},
                 {"PackageButton:", "EMP_PKG"},
                 {"StoredProcButton:", "RAISE_ALL"},
                 {"SequenceButton:", "EMP_SEQ"},
                 {"SynonymButton:", "EMP_SYN"},
                 {"MaterializedViewLogButton:", "DEPT"}};
    start("scott");
    ASSERT_TRUE(open("tiger"));
    selectSchema("SCOTT");
    showPane();
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.button);
        ASSERT_TRUE(main->PerformNamedAction(kind.button, nullptr));
        QCoreApplication::processEvents();
        selectListed(kind.name);
        const QStringList labels = column(InformationPage::Information, 0);
        ASSERT_FALSE(labels.isEmpty());
        EXPECT_TRUE(column(InformationPage::Information, 1).contains(kind.name));
        // Without the bundle the pane shows the keys; with it, their texts.
        for (const QString &label : labels)
            EXPECT_TRUE(strings.contains(label) || texts.contains(label))
                << "no text for " << label.toStdString();
    }
}

TEST_F(InformationPaneOnStandin, ADirectoryShowsTheServersDDL)
{
    runAs("system", "manager", {"CREATE DIRECTORY D_IN AS '/data/it''s in'"});
    start("system");
    ASSERT_TRUE(open("manager"));
    selectSchema("SCOTT");
    showPane();
    ASSERT_TRUE(main->PerformNamedAction("DirectoryButton:", nullptr));
    QCoreApplication::processEvents();
    selectListed("D_IN");
    selectPage(InformationPage::DDL);
    EXPECT_EQ(pane()->pageText(InformationPage::DDL),
              "CREATE OR REPLACE DIRECTORY \"D_IN\" AS '/data/it''s in'");
}

// A trigger's, a package's and a type's DDL pane shows the server's text, a body after its declaration.
TEST_F(InformationPaneOnStandin, TriggersPackagesAndTypesShowTheServersDDL)
{
    runAsScott({"CREATE TRIGGER EMP_BI BEFORE INSERT ON EMP FOR EACH ROW\nBEGIN\nNULL;\nEND;",
                "ALTER TRIGGER EMP_BI DISABLE", "CREATE PACKAGE EMP_PKG AS\nPROCEDURE HIRE;\nEND EMP_PKG;",
                "CREATE PACKAGE BODY EMP_PKG AS\nPROCEDURE HIRE IS\nBEGIN\nNULL;\nEND;\nEND EMP_PKG;",
                "CREATE TYPE POINT_T AS OBJECT (X NUMBER)"});
    const DdlOfObject kinds[] = {
        {"TriggerButton:",
         "EMP_BI",
         {"CREATE OR REPLACE TRIGGER \"SCOTT\".\"EMP_BI\" BEFORE INSERT ON EMP", "NULL;",
          "\n/\nALTER TRIGGER \"SCOTT\".\"EMP_BI\" DISABLE"}},
        {"PackageButton:",
         "EMP_PKG",
         {"CREATE OR REPLACE PACKAGE \"SCOTT\".\"EMP_PKG\"", "PROCEDURE HIRE;", "\n/\n",
          "CREATE OR REPLACE PACKAGE BODY \"SCOTT\".\"EMP_PKG\"", "PROCEDURE HIRE IS"}},
        {"TypeButton:", "POINT_T", {"CREATE OR REPLACE TYPE \"SCOTT\".\"POINT_T\"", "AS OBJECT (X NUMBER)"}},
    };
    expectDdlPagesHold(kinds);
}

// A Java source's DDL pane shows its text under its full name; an XML schema's its registration.
TEST_F(InformationPaneOnStandin, AJavaSourceAndAnXmlSchemaShowTheServersDDL)
{
    runAsScott({"CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"com/x/Hello\" AS\npublic class Hello {\n"
                "  static String hi() { return \"it's\"; }\n}"});
    registerOrdersSchema("<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"/>");
    const DdlOfObject kinds[] = {
        {"JavaButton:",
         "com/x/Hello",
         {"CREATE OR REPLACE AND RESOLVE NOFORCE JAVA SOURCE NAMED \"SCOTT\".\"com/x/Hello\" AS",
          "public class Hello {", "return \"it's\";"}},
        {"XMLSchemaButton:",
         "http://x/orders.xsd",
         {"XDB.DBMS_XMLSCHEMA.REGISTERSCHEMA(schemaurl => 'http://x/orders.xsd'",
          "schemadoc => '<xsd:schema xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\"/>'", "local => TRUE",
          "owner => 'SCOTT'", "END;"}},
    };
    expectDdlPagesHold(kinds);
}

TEST_F(InformationPaneOnStandin, ATablespaceListsItsObjects)
{
    ASSERT_NO_FATAL_FAILURE(listInPane("TablespaceButton:"));
    selectListed("USERS");
    EXPECT_EQ(pane()->offeredPages(),
              QList<InformationPage>(
                  {InformationPage::Information, InformationPage::Objects, InformationPage::DDL}));
    selectPage(InformationPage::Objects);
    QAbstractItemModelTester tester(pane()->pageView(InformationPage::Objects)->model(),
                                    QAbstractItemModelTester::FailureReportingMode::Fatal);
    QStringList rows;
    QAbstractItemModel *model = pane()->pageView(InformationPage::Objects)->model();
    for (int r = 0; r < model->rowCount(); ++r)
        rows << QStringList({model->index(r, 0).data().toString(), model->index(r, 1).data().toString(),
                             model->index(r, 2).data().toString(), model->index(r, 3).data().toString()})
                    .join('|');
    rows.sort();
    EXPECT_EQ(rows, QStringList({"EMP|SCOTT|Table|0.063", "SALES:P1|SCOTT|Table Partition|2"}));
    saveScreenshot(main->window(), "information-pane-tablespace");
}

// The pane's bar drags the divider between the object list and the pane, keeping 120 points for each.
// Maintain > Enable Row Movement on the one selected log or materialized view: its information page
// shows the row movement the server has now, without another click on the row.
TEST_F(InformationPaneOnStandin, AMaintenanceItemOnALogOrAViewShowsItsNewValueInThePaneAtOnce)
{
    runAsScott(
        {"CREATE MATERIALIZED VIEW LOG ON DEPT", "CREATE MATERIALIZED VIEW DEPTS AS SELECT * FROM DEPT"});
    start("scott");
    ASSERT_TRUE(open("tiger"));
    selectSchema("SCOTT");
    showPane();
    const struct
    {
        const char *button, *name;
        int typeId;
    } kinds[] = {{"MaterializedViewLogButton:", "DEPT", 57}, {"MaterializedViewButton:", "DEPTS", 56}};
    for (const auto &kind : kinds) {
        SCOPED_TRACE(kind.button);
        ASSERT_TRUE(main->PerformNamedAction(kind.button, nullptr));
        QCoreApplication::processEvents();
        selectListed(kind.name);
        const auto rowMovement = [&] {
            const QStringList labels = column(InformationPage::Information, 0);
            return column(InformationPage::Information, 1)
                .value(int(labels.indexOf(Localized("rowmovement"))));
        };
        ASSERT_EQ(rowMovement(), "DISABLED");
        QMenu *menu = main->resources()->GetEntityMenuByContext(
            nullptr, kind.typeId, main->selection().GetSelectedAdmObjectOfType(kind.typeId).get());
        ASSERT_TRUE(menu);
        QAction *maintain = MenuItemWithTag(menu, 99);
        ASSERT_TRUE(maintain && maintain->menu());
        QAction *enable = nullptr;
        for (QAction *item : maintain->menu()->actions())
            if (item->text() == Localized("enablerowmovement") && item->isVisible())
                enable = item;
        ASSERT_TRUE(enable);
        enable->trigger();
        EXPECT_TRUE(RunEventsUntil([&] { return rowMovement() == "ENABLED"; }, 20000))
            << rowMovement().toStdString();
    }
}

TEST_F(InformationPaneOnStandin, DraggingThePanesBarMovesTheDividerAboveIt)
{
    start("scott");
    showPane();
    QWidget *bar = pane()->tabBar();
    auto *split = qobject_cast<QSplitter *>(pane()->view()->parentWidget());
    ASSERT_TRUE(split) << "the pane lies in the main window's right split view";
    ASSERT_EQ(split->count(), 2);
    ASSERT_EQ(split->indexOf(pane()->view()), 1);
    main->window()->resize(1000, 800);
    RunEventsUntil([&] { return split->height() > 500; }, 5000);
    split->setSizes({400, split->height() - 400 - split->handleWidth()});
    QCoreApplication::processEvents();
    const auto drag = [&](int dy) {
        const QPoint at(4, bar->height() / 2);
        QTest::mousePress(bar, Qt::LeftButton, {}, at);
        QMouseEvent move(QEvent::MouseMove, QPointF(at.x(), at.y() + dy),
                         bar->mapToGlobal(QPointF(at.x(), at.y() + dy)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(bar, &move);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, at + QPoint(0, dy));
        QCoreApplication::processEvents();
        return split->sizes().value(0);
    };
    EXPECT_EQ(drag(-50), 350);
    EXPECT_EQ(drag(-1000), 120) << "the object list keeps 120 points";
    EXPECT_GT(drag(5000), 350);
    EXPECT_GE(split->sizes().value(1), 120) << "the pane keeps at least 120 points";
}
