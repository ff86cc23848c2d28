// What the designers read as they open (their pickers' lists, a directory's path, the default folder
// of a tablespace's files) on a slow server: the reads run as jobs on the connection's worker, so the
// window keeps answering while the server takes its time; a newer load of a list drops the older
// one's late answer; a tab closed during a read goes without a crash, a list's read not waited for.
#include "DesignersOnDemo.h"
#include "support/DesignerJobs.h"
#include "support/SlowServer.h"

#include "designers/objects/CollectionTypeDesign.h"
#include "designers/objects/DirectoryDesign.h"
#include "designers/objects/IndexDesign.h"
#include "designers/objects/IndexGridModel.h"
#include "designers/objects/JavaDesign.h"
#include "designers/objects/MaterializedViewLogDesign.h"
#include "designers/objects/SynonymDesign.h"
#include "designers/objects/TablespaceDesign.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

namespace {

constexpr uint32_t kSlowMilliseconds = 1500;

class OpeningReads : public OnSlowServer<DesignersOnDemo>
{
protected:
    std::vector<std::string> serverArgs() const override
    {
        std::vector<std::string> args = OnSlowServer<DesignersOnDemo>::serverArgs();
        args[1] = "demo:demo:dba"; // the synonym lists read the DBA views
        return args;
    }
    QStringList beforeStart() const override
    {
        return {"CREATE SYNONYM SYN_EMP FOR DEMO.EMP", "CREATE OR REPLACE DIRECTORY E AS '/e'",
                "CREATE TYPE NCT AS TABLE OF NCHAR (3)", "CREATE INDEX EMP_ENAME ON EMP (ENAME)",
                "CREATE OR REPLACE AND COMPILE JAVA SOURCE NAMED \"Greeter\" AS public class Greeter { }"};
    }

public:
    int slow(const char *text, uint32_t milliseconds = kSlowMilliseconds)
    {
        return SlowStatements(*server, text, milliseconds);
    }
    // Nothing left on the shared connection's worker: every late answer was handed over or dropped.
    bool workerIdle() { return WorkerIdle(*main->GetSelectedServer()->sqlConnection()); }
    // Opens the demo connection again from the tree, as the user does.
    void reopen()
    {
        PasswordPromptAnswer answer(QString("demo"));
        main->connectionTree()->setCurrentIndex(main->connectionTreeModel()->index(0, 0));
        main->OpenConnection(nullptr);
        ASSERT_TRUE(RunEventsUntil([&] { return main->GetSelectedServer()->Active(); }, 60000))
            << "the connection to open again";
    }
    static void close(ObjectDesignerTab *designer)
    {
        KRVTabViewItem *item = tabOf(designer);
        ASSERT_TRUE(item);
        item->tabView()->tabControl()->closeTab(item);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // The command run on the list of the kind (a connection's list for a server kind), with the row
    // named selected; the designer tab it opened.
    template <class Designer>
    ObjectDesignerTab *openBy(const char *command, int kind, const char *selected = nullptr,
                              bool serverKind = false)
    {
        serverKind ? listServerKind(kind) : listKind(kind);
        if (selected)
            selectListed(selected);
        if (!main->PerformNamedAction(command, nullptr) || openTabs<Designer>().isEmpty())
            return nullptr;
        return openTabs<Designer>().last();
    }
    ObjectDesignerTab *designSynonym() { return openBy<SynonymDesign>("DesignSynonym:", 41, "SYN_EMP"); }
    ObjectDesignerTab *newMaterializedViewLog()
    {
        return openBy<MaterializedViewLogDesign>("NewMaterializedViewLog:", 57);
    }
    ObjectDesignerTab *designDirectory()
    {
        return openBy<DirectoryDesign>("DesignDirectory:", 64, "E", true);
    }
    ObjectDesignerTab *designCollectionType()
    {
        return openBy<CollectionTypeDesign>("TypeProperties", 23, "NCT");
    }
    ObjectDesignerTab *newTablespace() { return openBy<TablespaceDesign_oracle>("NewTablespace:", 19); }
    ObjectDesignerTab *designIndex() { return openBy<IndexDesign>("DesignIndex:", 55, "EMP_ENAME"); }
    ObjectDesignerTab *newIndex() { return openBy<IndexDesign>("NewIndex:", 55); }
    ObjectDesignerTab *designJava() { return openBy<JavaDesign>("DesignJava:", 70, "Greeter"); }
    ObjectDesignerTab *newJava() { return openBy<JavaDesign>("NewJava:", 70); }
};

bool synonymSchemasListed(ObjectDesignerTab *designer)
{
    return static_cast<SynonymDesign *>(designer)->comboObjSchema()->findText("DEMO") >= 0;
}

bool logTablespacesListed(ObjectDesignerTab *designer)
{
    return static_cast<MaterializedViewLogDesign *>(designer)->tablespacePopupButton()->findText("USERS") >=
           0;
}

bool directoryPathShown(ObjectDesignerTab *designer)
{
    return static_cast<DirectoryDesign *>(designer)->txtPathName()->text() == "/e";
}

bool collectionElementShown(ObjectDesignerTab *designer)
{
    return static_cast<CollectionTypeDesign *>(designer)->comboDataType()->currentText() == "NCHAR";
}

bool collectionTypesListed(ObjectDesignerTab *designer)
{
    return static_cast<CollectionTypeDesign *>(designer)->comboUDTName()->findText("NCT") >= 0;
}

bool indexDefinitionShown(ObjectDesignerTab *designer)
{
    auto *index = static_cast<IndexDesign *>(designer);
    return index->comboTableName()->currentText() == "EMP" && index->keyGridModel()->rowCount() == 1;
}

bool indexTablespacesListed(ObjectDesignerTab *designer)
{
    return static_cast<IndexDesign *>(designer)->popTablespace()->findText("USERS") >= 0;
}

bool indexTablesListed(ObjectDesignerTab *designer)
{
    return static_cast<IndexDesign *>(designer)->comboTableName()->findText("DEPT") >= 0;
}

bool javaSourceShown(ObjectDesignerTab *designer)
{
    return static_cast<JavaDesign *>(designer)->editor()->string().contains("class Greeter");
}

bool javaDirectoriesListed(ObjectDesignerTab *designer)
{
    return static_cast<JavaDesign *>(designer)->comboDirectory()->findText("E") >= 0;
}

bool tablespaceFolderRead(ObjectDesignerTab *designer)
{
    return static_cast<TablespaceDesign_oracle *>(designer)->filePath() == "/u01/oradata/ORCL/";
}

// A designer whose opening reads something, the text of the read's statement, whether a close goes
// before the read ended (a picker's list nothing else waits behind) and whether the designer shows
// what it read.
struct SlowRead
{
    const char *kind;
    ObjectDesignerTab *(OpeningReads::*open)();
    const char *slowText;
    bool closesAtOnce;
    bool (*shown)(ObjectDesignerTab *);
};

const SlowRead kSlowReads[] = {
    {"the synonym's schemas", &OpeningReads::designSynonym, "SYS.ALL_USERS", true, &synonymSchemasListed},
    {"the materialized view log's tablespaces", &OpeningReads::newMaterializedViewLog, "USER_TABLESPACES",
     true, &logTablespacesListed},
    {"the directory's path", &OpeningReads::designDirectory, "ALL_DIRECTORIES", false, &directoryPathShown},
    {"the collection type's definition", &OpeningReads::designCollectionType, "ALL_COLL_TYPES", false,
     &collectionElementShown},
    // The definition's read waits behind this list on the connection's worker, and the close for it.
    {"the collection type's element types", &OpeningReads::designCollectionType, "ALL_TYPES WHERE", false,
     &collectionTypesListed},
    {"the tablespace's default folder", &OpeningReads::newTablespace, "DBA_DATA_FILES", false,
     &tablespaceFolderRead},
    {"the index's definition", &OpeningReads::designIndex, "INDEX_NAME = 'EMP_ENAME'", false,
     &indexDefinitionShown},
    {"the index's tablespaces", &OpeningReads::newIndex, "USER_TABLESPACES", true, &indexTablespacesListed},
    {"the index's tables", &OpeningReads::newIndex, "ALL_TABLES WHERE OWNER", true, &indexTablesListed},
    {"the Java source's text", &OpeningReads::designJava, "DBMS_JAVA.RESOLVER", false, &javaSourceShown},
    {"the Java designer's directories", &OpeningReads::newJava, "ALL_DIRECTORIES ORDER BY", true,
     &javaDirectoriesListed},
};

TEST_F(OpeningReads, TheWindowKeepsAnsweringWhileADesignerReads)
{
    for (const SlowRead &read : kSlowReads) {
        SCOPED_TRACE(read.kind);
        slow(read.slowText);
        QPointer<ObjectDesignerTab> designer = (this->*read.open)();
        ASSERT_TRUE(designer);
        EXPECT_TRUE(designer->isProcessing()) << "the open came back before the read";
        LoopTurnsWhile loading([&] { return designer && designer->isProcessing(); });
        EXPECT_TRUE(WaitForDesignerJobs());
        EXPECT_GE(loading.turns(), 3) << "the loop turned while the server was slow";
        EXPECT_GE(slow("", 0), 1) << "the read's statement was the slow one";
        EXPECT_TRUE(read.shown(designer));
        EXPECT_FALSE(designer->isModified()) << "what came late marks nothing edited";
        close(designer);
        EXPECT_TRUE(RunEventsUntil([&] { return !designer; }, 60000)) << "the tab to close";
    }
}

TEST_F(OpeningReads, ATabClosedDuringAReadGoesWithoutACrash)
{
    for (const SlowRead &read : kSlowReads) {
        SCOPED_TRACE(read.kind);
        slow(read.slowText);
        QPointer<ObjectDesignerTab> designer = (this->*read.open)();
        ASSERT_TRUE(designer);
        close(designer);
        EXPECT_TRUE(RunEventsUntil([&] { return !designer; }, 60000)) << "the tab to close";
        if (read.closesAtOnce) {
            EXPECT_GT(WorkerOfConnection(*main->GetSelectedServer()->sqlConnection()).pending(), 0)
                << "the tab went while its list was still on its way";
        }
        // A late list meets no designer.
        EXPECT_TRUE(workerIdle()) << "the slow read to end";
        EXPECT_FALSE(designer);
        EXPECT_GE(slow("", 0), 1) << "the read's statement was the slow one";
        EXPECT_EQ(sheets("closeAlert"), 0);
    }
}

// The user closes a designer's tab while its list is on its way, then the connection: the session goes
// only once the worker is done with it, and the late list meets no designer.
TEST_F(OpeningReads, ClosingTheConnectionDuringADroppedReadWaitsForIt)
{
    for (const SlowRead &read : kSlowReads) {
        if (!read.closesAtOnce)
            continue;
        SCOPED_TRACE(read.kind);
        slow(read.slowText);
        const std::shared_ptr<SQLConnectionBase> connection = main->GetSelectedServer()->sqlConnection();
        SerialWorker &worker = WorkerOfConnection(*connection);
        QPointer<ObjectDesignerTab> designer = (this->*read.open)();
        ASSERT_TRUE(designer);
        close(designer);
        ASSERT_TRUE(RunEventsUntil([&] { return !designer; }, 60000)) << "the tab to close";
        ASSERT_GT(worker.pending(), 0) << "the list is still on its way";
        main->CloseConnection(nullptr); // the menu item's command
        EXPECT_FALSE(connection->isConnected());
        EXPECT_EQ(worker.pending(), 0) << "the close waited for the statement on its way";
        EXPECT_GE(slow("", 0), 1) << "the read's statement was the slow one";
        EXPECT_TRUE(workerIdle());
        reopen();
    }
}

// Types the link and ends the editing, as the user does; the schema list reloads.
void chooseLink(SynonymDesign *designer, const QString &link)
{
    designer->tabViewSegmentedControl()->setCurrentIndex(0);
    QLineEdit *edit = designer->comboDBLink()->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, link);
    designer->comboDBLink()->setEditText(link); // the inline completion may have run ahead
    QTest::keyClick(edit, Qt::Key_Return);
}

// The local schemas are asked, then at once the schemas over a link that reaches nothing: the local
// answer comes back after the second load began and is dropped, so the list never shows it.
TEST_F(OpeningReads, ANewerLoadOfAListDropsTheOlderOnesLateAnswer)
{
    auto *designer = static_cast<SynonymDesign *>(designSynonym());
    ASSERT_TRUE(designer);
    WaitForDesignerJobs();
    chooseLink(designer, "FAR");
    WaitForDesignerJobs();
    ASSERT_EQ(designer->comboObjSchema()->count(), 0) << "no schemas over the link";
    slow("SYS.ALL_USERS");
    int shown = 0;
    QObject::connect(designer->comboObjSchema()->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int first, int last) { shown += last - first + 1; });
    chooseLink(designer, "");
    chooseLink(designer, "FAR");
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_GE(slow("", 0), 1) << "the local load was the slow one";
    EXPECT_EQ(shown, 0) << "the local schemas came back late and were shown";
    EXPECT_EQ(designer->comboObjSchema()->count(), 0);
}

// The tables of DEMO are asked, then at once those of a schema without tables: DEMO's answer comes back
// after the second load began and is dropped.
TEST_F(OpeningReads, ANewerLoadOfTheIndexsTablesDropsTheOlderOnesLateAnswer)
{
    auto *designer = static_cast<IndexDesign *>(newIndex());
    ASSERT_TRUE(designer);
    WaitForDesignerJobs();
    QComboBox *schemas = designer->comboTableSchema();
    const auto chooseSchema = [&](const QString &schema) {
        schemas->setCurrentText(schema);
        emit schemas->lineEdit()->editingFinished();
    };
    chooseSchema("NOBODY");
    WaitForDesignerJobs();
    ASSERT_EQ(designer->comboTableName()->count(), 0);
    slow("ALL_TABLES WHERE OWNER");
    int shown = 0;
    QObject::connect(designer->comboTableName()->model(), &QAbstractItemModel::rowsInserted,
                     [&](const QModelIndex &, int first, int last) { shown += last - first + 1; });
    chooseSchema("DEMO");
    chooseSchema("NOBODY");
    EXPECT_TRUE(WaitForDesignerJobs());
    EXPECT_EQ(slow("", 0), 2) << "both loads reached the server";
    EXPECT_EQ(shown, 0) << "DEMO's tables came back late and were shown";
    EXPECT_EQ(designer->comboTableName()->count(), 0);
}

} // namespace
