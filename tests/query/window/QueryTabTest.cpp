// The query tab on the stand-in: saving and saving as into the schema's query folder, the name rules,
// the close prompt, outside changes of the file, and the main window's opener running a saved query.

#include "support/RunEventsUntil.h"
#include "tests/mainwindow/ScreenshotIfAsked.h"
#include "tests/query/window/PullDownUse.h"
#include "tests/query/window/QueryWindowFixture.h"

#include "app/ApplicationFolders.h"
#include "app/CloudCenter.h"
#include "grid/EditorViewers.h"
#include "grid/KRVSQLDatasetView.h"
#include "grid/SQLDatasetView.h"
#include "mainwindow/QueryTabOpener.h"
#include "mainwindow/TransferWizardOpener.h"
#include "model/TAdmQuery.h"
#include "model/TAdmSchema.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "query/window/AutosaveController.h"
#include "query/window/AutosaveRecovery.h"
#include "query/window/QueryView.h"
#include "query/window/QueryWindowInstall.h"
#include "support/TestHome.h"
#include "tests/grid/GridLookups.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace {

// Answers the modal name-refusal alert whenever it shows, recording its text.
class RefusalAnswer
{
public:
    // The alert is modal, so the save under test blocks in a nested event loop until someone
    // answers. An object of this class must therefore exist before the save is called; its timer
    // then ticks inside that nested loop. With ok true it presses OK, otherwise Cancel.
    explicit RefusalAnswer(bool ok) : m_ok(ok)
    {
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            // Ticks that find no modal box, or a box with another object name, do nothing, so an
            // unexpected dialogue is not dismissed here by mistake.
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "nameRefusedAlert")
                return;
            // The text is recorded before the click. Since the click closes the box, one alert
            // adds one entry, and the tests read the size of the list as the number of refusals.
            texts << box->informativeText();
            for (QAbstractButton *button : box->buttons())
                if (button->text() == Localized(m_ok ? "ok" : "cancel"))
                    button->click();
        });
        m_poll.start(10);
    }
    QStringList texts;

private:
    // Which button is pressed is fixed for the object's lifetime. A test that needs both answers
    // uses two objects in separate blocks, so that two timers never compete for one alert.
    bool m_ok;
    QTimer m_poll;
};

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here. Tests that care about the difference ask QFileInfo::exists instead.
QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file is truncated and rewritten under its own path, and closed when the QFile leaves scope,
// so the bytes are on disk when the function returns. The ASSERT leaves only this helper: a failed
// open is reported, but the calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Keeps the event loop turning so that timers, workers and file notices can arrive. No result is
// handed back, so a caller has to check the condition again after the call, as a timeout is
// otherwise silent.
void waitFor(const std::function<bool()> &condition, int milliseconds = 5000)
{
    RunEventsUntil(condition, milliseconds);
}

// Common ground of the tests: an activated server with the SCOTT schema, a query folder under the
// test home, and at most one tab that the fixture owns through the raw pointer tab. Tests that
// open further tabs, or let the opener create one, close those themselves.
class QueryTab : public QueryWindowOnStandin
{
protected:
    void SetUp() override
    {
        QueryWindowOnStandin::SetUp();
        server = open(kBanner112);
        ASSERT_TRUE(server);
        // The queries go below the test home, never into a real user's folder. The save path is
        // set before the schema is looked up, and the paths the tests expect are built from the
        // same string.
        folder = QString::fromStdString(korvane::test::TestHomePath()) + "/queries";
        server->setSavepath(folder);
        ASSERT_TRUE(server->Activate());
        server->GetSchemas(true);
        schema = server->FindDatabase("SCOTT");
        ASSERT_TRUE(schema);
        // The list of servers is global, so what is added here has to come out again in TearDown.
        // Otherwise the next test would find this test's server in it.
        TAdmServer::servers() << server;
    }
    // The order matters: sheets are closed first, then the tab is told that it closes while it is
    // still whole, then it is deleted, and the host widget that shows its view goes last. A test
    // that has already deleted its tab sets the pointer to null, which makes both steps on it
    // harmless.
    void TearDown() override
    {
        closeSheets();
        if (tab)
            tab->tabWillClose();
        delete tab;
        host.reset();
        TAdmServer::servers().removeAll(server);
    }

    // Adding the view to the layout makes it a child of host, which is where sheetNamed looks for
    // alerts. The host has to be really shown, because that lookup accepts visible boxes only. An
    // earlier tab is overwritten without being deleted, so a test that opens a second one disposes
    // of the first itself.
    void show(QueryView *view)
    {
        tab = view;
        host = std::make_unique<QWidget>();
        auto *layout = new QVBoxLayout(host.get());
        layout->addWidget(tab->view());
        host->resize(900, 700);
        host->show();
        QApplication::processEvents();
    }
    // Opens an unsaved query in the schema. The edited flag is set by hand after the text because
    // saveAsNewFile returns false for an unedited query; every later change of text that is meant
    // to be saved is followed by the same call.
    void openNew(const QString &text = "select 1 from dual")
    {
        show(QueryView::initWithSQLHolder(QString(), schema));
        tab->setSQLEditorString(text);
        tab->setSqlEdited(true);
    }
    // With folder F and name Monthly this gives F/SCOTT/Monthly.sql, the place the save tests
    // expect. Recovery files do not follow this pattern: they have no .sql ending, and their paths
    // are written out in the tests.
    QString pathOf(const QString &name) const { return folder + "/SCOTT/" + name + ".sql"; }
    // Installs the reply to the tab's question for a name and counts how often it is asked. The
    // same name is returned every time, so with a name that is refused the alert has to be
    // cancelled; pressing OK would ask again and get the same refused name.
    void answerName(const QString &name)
    {
        tab->saveNameAnswer = [this, name] {
            ++nameAsked;
            return std::optional<QString>(name);
        };
    }
    // Explain from the Run button's menu, as the user chooses it; the plan's tab, null on an error.
    KRVSQLDatasetView *explainFromTheRunMenu()
    {
        // The item is found by its data value, not by its text or place, so translation and
        // reordering of the menu do not matter. If none matches, the result is null, as for an
        // error.
        QAction *explain = nullptr;
        for (QAction *item : tab->runButton()->menu()->actions())
            if (item->data().toInt() == 2010)
                explain = item;
        if (!explain)
            return nullptr;
        explain->trigger();
        // Both flags have to clear, because the statement and the worker that serves it are
        // reported separately. A minute is allowed, far more than the default of five seconds, as
        // a real statement is run.
        waitFor([this] { return !tab->isRunningSQL() && !tab->isWorkerBusy(); }, 60000);
        QApplication::processEvents();
        // A failed explain shows as a sheet on the host, not as a return value of the trigger.
        // This check comes before the search for the plan's tab, so an error is not hidden by a
        // tab that happens to be there.
        if (sheetNamed("errorAlert"))
            return nullptr;
        QTabWidget *results = tab->tabViewForSQLResult();
        // Result tabs are told apart by their identifier. The plan's tab is also made the current
        // one, so that its grid is laid out and visible when a test measures the columns.
        for (int i = 0; i < results->count(); ++i)
            if (QueryBuildViewBase::tabIdentifier(results->widget(i)) == "explain") {
                results->setCurrentIndex(i);
                return qobject_cast<KRVSQLDatasetView *>(results->widget(i));
            }
        return nullptr;
    }
    // Several boxes of one name can be children of the host, for instance one already answered but
    // not yet deleted. Only a visible one counts as open. Needs a host, so it is used after show.
    QMessageBox *sheetNamed(const QString &name) const
    {
        for (QMessageBox *box : host->findChildren<QMessageBox *>(name))
            if (box->isVisible())
                return box;
        return nullptr;
    }
    // Presses a button by its localised text. The box must not be null. After the click the
    // function returns at once instead of continuing the loop, since the click may close the box
    // whose buttons are being walked; the events are processed first so that the answer has taken
    // effect for the caller.
    void press(QMessageBox *box, const QString &key)
    {
        for (QAbstractButton *button : box->buttons())
            if (button->text() == Localized(key)) {
                button->click();
                QApplication::processEvents();
                return;
            }
        FAIL() << "no button " << key.toStdString();
    }

    QString folder;
    QueryView *tab = nullptr;
    // Counts over the whole test and is not reset by answerName, so an unchanged value proves that
    // a save went through without asking.
    int nameAsked = 0;
};

// A signed-in sync client that records the queries handed to it and answers as told.
class RecordingSyncClient : public CloudCenter
{
public:
    bool isLogin() const override { return true; }
    QString uuid() const override { return "U-1"; }
    // The identity returned here is a made-up one. Only uuid has a counterpart in the test below,
    // which gives the server the same login user.
    QString korvaneID() const override { return "ada@example.com"; }
    bool hasQuerySyncClient() const override { return true; }
    // The path and the dirty flag are copied before done is called, because the callback may
    // change the flag. The answer comes within the call itself, so a test need not wait. With
    // online left at false the callback reports failure, and the query has to stay marked as
    // unsent.
    void addOrUpdateCloudQuery(const std::shared_ptr<TAdmQuery> &query, const QueryDone &done) override
    {
        sent << query->path();
        dirtyWhenSent = query->qcxDirtyFlag();
        if (done)
            done(online);
    }
    QStringList sent;
    // Both start as false: offline is the default answer, and dirtyWhenSent becomes true only if a
    // query was dirty when it was handed over.
    bool dirtyWhenSent = false, online = false;
};

TEST_F(QueryTab, ASavedQueryOfACloudConnectionGoesToTheSyncClientAndStaysDirtyUntilSent)
{
    RecordingSyncClient client;
    SetCloudCenter(&client);
    // Declared after the client, so it is destroyed first: the global pointer is cleared while the
    // client still exists, also when an ASSERT leaves the test early. TearDown then closes the tab
    // with no client set.
    const auto restore = qScopeGuard([] { SetCloudCenter(nullptr); });
    // The sync settings are staged through the Tmp setter and take effect with qcxCommitTmp, so
    // each change of them in these tests is followed by that call. The user set here is the one
    // the client reports as signed in.
    server->setQcxSyncTmp(true);
    server->setQcxLoginUserUUID("U-1");
    server->qcxCommitTmp();
    openNew("select 1 from dual");
    answerName("Shared");
    ASSERT_TRUE(tab->saveAsNewFile(false));
    EXPECT_EQ(client.sent, QStringList{pathOf("Shared")}) << "sent once it is written";
    EXPECT_TRUE(client.dirtyWhenSent) << "a local change until the cloud has it";
    // Pointers are compared, not contents. If the tab kept a copy of its own, the flag checked on
    // the next line could differ from the one on the query the schema lists.
    EXPECT_EQ(tab->query(), schema->FindQuery("Shared")) << "the listed query, whose flag the tree shows";
    EXPECT_TRUE(tab->query()->qcxDirtyFlag()) << "offline: still to send";

    // The same tab and query are now used with sync off. The save must still succeed and write the
    // file, yet the client's list stays at the one path from before.
    server->setQcxSyncTmp(false);
    server->qcxCommitTmp();
    tab->setSQLEditorString("select 2 from dual");
    tab->setSqlEdited(true);
    ASSERT_TRUE(tab->saveAsNewFile(false));
    EXPECT_EQ(client.sent.size(), 1) << "a local connection's query stays local";
}

TEST_F(QueryTab, SavesAndSavesAsIntoTheSchemasFolder)
{
    openNew("select 'ä' from dual");
    answerName("Monthly");
    ASSERT_TRUE(tab->saveAsNewFile(false));
    EXPECT_EQ(nameAsked, 1);
    // The letter ä takes two bytes in UTF-8, so the 20 characters of the text become 21 bytes.
    // Comparing bytes rather than strings would catch a file written in another encoding.
    EXPECT_EQ(contentOf(pathOf("Monthly")), QString("select 'ä' from dual").toUtf8());
    EXPECT_FALSE(tab->isSqlEdited());
    EXPECT_EQ(tab->entityName(), "Monthly");
    EXPECT_EQ(tab->query()->path(), pathOf("Monthly"));
    EXPECT_TRUE(tab->tabTitle().startsWith("Monthly"));

    // A saved, unedited query: neither save nor save as does anything.
    EXPECT_FALSE(tab->saveAsNewFile(false));
    EXPECT_FALSE(tab->saveAsNewFile(true));
    EXPECT_EQ(nameAsked, 1);

    // Edited: Save writes in place without asking; Save As asks and writes a second file.
    tab->setSQLEditorString("select 2 from dual");
    tab->setSqlEdited(true);
    ASSERT_TRUE(tab->saveAsNewFile(false));
    EXPECT_EQ(nameAsked, 1);
    EXPECT_EQ(contentOf(pathOf("Monthly")), "select 2 from dual");
    tab->setSQLEditorString("select 3 from dual");
    tab->setSqlEdited(true);
    answerName("Weekly");
    ASSERT_TRUE(tab->saveAsNewFile(true));
    EXPECT_EQ(contentOf(pathOf("Weekly")), "select 3 from dual");
    // Save As leaves the first file as the previous save wrote it and moves the tab to the new
    // one. A plain Save after this would go to Weekly, not to Monthly.
    EXPECT_EQ(contentOf(pathOf("Monthly")), "select 2 from dual");
    EXPECT_EQ(tab->entityName(), "Weekly");
}

TEST_F(QueryTab, RefusesNamesThatCannotBeItsFile)
{
    openNew();
    // Saving first gives the schema a query called Taken, which the duplicate cases below need.
    // Without it they would be accepted like any fresh name.
    answerName("Taken");
    ASSERT_TRUE(tab->saveAsNewFile(false));
    struct Case
    {
        QString name;
        QString refusal; // empty: accepted
    };
    const Case cases[] = {
        {"", "querynameinvalid"},
        {"   ", "querynameinvalid"},
        {"Taken", "querynameinvalid"},
        {" Taken ", "querynameinvalid"},
        {QString("a") + QChar(0) + "b", "querynameinvalid"},
        {"two\nlines", "querynameinvalid"},
        {"cr\rhere", "querynameinvalid"},
        {"../../x", ""},
        {"a/b", ""},
        {"fresh", ""},
    };
    for (const Case &c : cases) {
        // Cleared before each case so that an accepted name is compared with an empty reason and
        // not with the one left by the case before it.
        tab->lastNameRefusal.clear();
        EXPECT_EQ(tab->validateSaveFileName(c.name), c.refusal.isEmpty()) << c.name.toStdString();
        EXPECT_EQ(tab->lastNameRefusal, c.refusal) << c.name.toStdString();
    }

    // A name that looks like a path stays a file of the schema's folder; nothing outside is written.
    tab->setSqlEdited(true);
    answerName("../../x");
    ASSERT_TRUE(tab->saveAsNewFile(true));
    EXPECT_TRUE(QFileInfo(tab->query()->path()).absolutePath() == folder + "/SCOTT")
        << tab->query()->path().toStdString();
    // Taken literally, F/SCOTT/../../x.sql would be x.sql in the folder above F, which the second
    // check covers. This first one covers a result that climbs a single level, to F itself.
    EXPECT_FALSE(QFileInfo::exists(folder + "/x.sql"));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(folder).absolutePath() + "/x.sql"));

    // Refused in the dialogue: OK asks again, Cancel stops; the refusal names the reason.
    tab->setSqlEdited(true);
    // Exactly two answers are provided. Taken is refused, OK in the alert asks again, and Other is
    // accepted. A third question would take from an empty list, so the test also holds the
    // dialogue to two rounds.
    QStringList answers{"Taken", "Other"};
    tab->saveNameAnswer = [&answers] { return std::optional<QString>(answers.takeFirst()); };
    {
        RefusalAnswer again(true);
        ASSERT_TRUE(tab->saveAsNewFile(true));
        EXPECT_EQ(again.texts, QStringList{Localized("querynameinvalid")});
    }
    EXPECT_EQ(tab->entityName(), "Other");
    tab->setSqlEdited(true);
    answerName("Taken");
    {
        RefusalAnswer cancel(false);
        // Cancelling the alert ends the whole save, not just this attempt: the call returns false,
        // one refusal has been shown, and the tab keeps its edits for a later try.
        EXPECT_FALSE(tab->saveAsNewFile(true));
        EXPECT_EQ(cancel.texts.size(), 1);
    }
    EXPECT_TRUE(tab->isSqlEdited());
}

TEST_F(QueryTab, AFailedWriteIsShownAndKeepsTheEdits)
{
    openNew("select 'kept' from dual");
    answerName("Blocked");
    // This first save gives the query its file, so the later plain Save writes to a known path
    // without asking for a name and fails at the write itself.
    ASSERT_TRUE(tab->saveAsNewFile(false));
    // The file's place is taken by a folder: the write cannot replace it.
    ASSERT_TRUE(QFile::remove(pathOf("Blocked")));
    // A directory now carries the full file name, including .sql. It cannot be opened or replaced
    // as a file, which makes the write fail whatever rights the test runs with.
    ASSERT_TRUE(QDir().mkpath(pathOf("Blocked")));
    tab->setSQLEditorString("select 'new' from dual");
    tab->setSqlEdited(true);
    EXPECT_FALSE(tab->saveAsNewFile(false));
    EXPECT_TRUE(tab->isSqlEdited());
    EXPECT_TRUE(tab->tabTitle().startsWith("Blocked"));
    EXPECT_TRUE(sheetNamed("errorAlert"));
    // The failed save must not clear its way by removing what stands there, so the directory has
    // to be intact afterwards.
    EXPECT_TRUE(QFileInfo(pathOf("Blocked")).isDir());
}

TEST_F(QueryTab, AsksBeforeClosingEditedQueries)
{
    struct Case
    {
        bool saved;
        bool askNew;
        bool asks;
    };
    // An unsaved query asks only if the preference is on; with it off, the tab closes and its
    // edits are dropped. A query that has a file asks even with the preference off, because the
    // preference concerns new queries only.
    const Case cases[] = {{false, false, false}, {false, true, true}, {true, false, true}};
    for (const Case &c : cases) {
        SetUserDefaultValue("preferences", QVariantMap{{"fAskToSaveNewQueries", c.askNew}});
        openNew();
        if (c.saved) {
            answerName(QString("Saved%1").arg(c.askNew));
            ASSERT_TRUE(tab->saveAsNewFile(false));
            tab->setSQLEditorString("select 9 from dual");
            tab->setSqlEdited(true);
        }
        // The prompt is a sheet and does not block, so tabShouldClose answers false when it asks.
        // The tab then stays open until a button decides, and the test can look at the sheet
        // straight after the call.
        EXPECT_EQ(tab->tabShouldClose(nullptr), !c.asks) << c.saved << c.askNew;
        QMessageBox *alert = sheetNamed("closeAlert");
        EXPECT_EQ(alert != nullptr, c.asks);
        if (alert) {
            // The question names the tab's text, not a record.
            const QString name = tab->entityName().isEmpty() ? tab->untitledName() : tab->entityName();
            EXPECT_EQ(alert->informativeText(), LocalizedWithArguments("wanttosavetext", {name}));
            // Don't Save drops the edits.
            press(alert, "donotsave");
            // In both branches the flag ends up cleared: by the button here, and in the other case
            // by tabShouldClose itself when it lets the tab go without a question.
            EXPECT_FALSE(tab->isSqlEdited());
        } else {
            EXPECT_FALSE(tab->isSqlEdited());
        }
        closeSheets();
        // Each round takes its tab down in the same order as TearDown, because openNew in the next
        // round overwrites the pointer. Setting it to null keeps TearDown from deleting the last
        // one twice.
        tab->tabWillClose();
        delete tab;
        tab = nullptr;
        host.reset();
    }
    // Save in the prompt writes the file.
    SetUserDefaultValue("preferences", QVariantMap{});
    openNew();
    answerName("Closing");
    ASSERT_TRUE(tab->saveAsNewFile(false));
    tab->setSQLEditorString("select 'closing' from dual");
    tab->setSqlEdited(true);
    EXPECT_FALSE(tab->tabShouldClose(nullptr));
    // The Save button finishes the save before press returns, so the file and the flag can be
    // checked at once. No new name is needed, since the query already has one.
    press(sheetNamed("closeAlert"), "save");
    EXPECT_EQ(contentOf(pathOf("Closing")), "select 'closing' from dual");
    EXPECT_FALSE(tab->isSqlEdited());
}

TEST_F(QueryTab, PromptsForOutsideChangesOnly)
{
    QDir().mkpath(folder + "/SCOTT");
    // The file has to be there before GetQueries reads the folder; only then does FindQuery know
    // the query.
    writeFile(pathOf("Watched"), "select 'first' from dual");
    schema->GetQueries();
    std::shared_ptr<TAdmQuery> query = schema->FindQuery("Watched");
    ASSERT_TRUE(query);
    show(new QueryView(QString(""), query));
    EXPECT_EQ(tab->sqlString(), "select 'first' from dual");
    EXPECT_FALSE(tab->isSqlEdited());
    ASSERT_TRUE(tab->fileMonitor());

    // The tab's own save: no prompt.
    tab->setSQLEditorString("select 'own' from dual");
    tab->setSqlEdited(true);
    ASSERT_TRUE(tab->saveAsNewFile(false));
    // This is a fixed wait rather than waitFor because the test is about something that must not
    // happen. There is no condition to wait for, only a span in which a late notice would show up.
    QTest::qWait(300); // the watcher's word of the own save would come within it
    EXPECT_FALSE(tab->hasPendingModifiedAlert());
    EXPECT_FALSE(sheetNamed("modifiedFileAlert"));

    // Another program's write while the tab is in the background: the prompt waits for selection,
    // and the watch follows the file after the replacement.
    // A cloud connection's query is written by the sync: the prompt says the change came from the cloud.
    const struct
    {
        QByteArray outside;
        bool cloud;
        const char *message;
    } changes[] = {{"select 'outside' from dual", false, "modifiedfile"},
                   {"select 'again' from dual", false, "modifiedfile"},
                   {"select 'synced' from dual", true, "modifiedcloudfile"}};
    auto *connection = dynamic_cast<TAdmServer *>(schema->server());
    ASSERT_TRUE(connection);
    for (const auto &change : changes) {
        SCOPED_TRACE(change.message);
        const QByteArray &outside = change.outside;
        connection->setQcxSyncTmp(change.cloud);
        connection->qcxCommitTmp();
        writeFile(pathOf("Watched"), outside);
        // The notice arrives through the event loop at an unknown moment. Only the pending mark
        // may appear at this stage; the sheet must not, because the tab has not been selected yet.
        waitFor([this] { return tab->hasPendingModifiedAlert(); });
        ASSERT_TRUE(tab->hasPendingModifiedAlert());
        EXPECT_FALSE(sheetNamed("modifiedFileAlert"));
        // Selecting the tab turns the pending mark into the visible alert and clears the mark, so
        // that a further selection does not ask about the same change again.
        tab->tabDidSelect();
        QMessageBox *alert = sheetNamed("modifiedFileAlert");
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->text(), Localized(change.message));
        EXPECT_FALSE(tab->hasPendingModifiedAlert());
        press(alert, "usemodifiedcopy");
        // Taking the changed copy replaces the editor's text with the file's. As the next round
        // writes different bytes, this check cannot pass on text left over from the round before.
        EXPECT_EQ(tab->sqlString().toUtf8(), outside);
    }
    // The last change leaves the connection in cloud mode. It is put back to local before TearDown
    // closes the tab.
    connection->setQcxSyncTmp(false);
    connection->qcxCommitTmp();
}

TEST_F(QueryTab, TheOpenerRunsASavedQueryInANewTab)
{
    sql("CREATE TABLE DEPT (DEPTNO NUMBER PRIMARY KEY, DNAME VARCHAR2(14))");
    sql("INSERT INTO DEPT VALUES (10, 'ACCOUNTING')");
    sql("COMMIT");
    QDir().mkpath(folder + "/SCOTT");
    writeFile(pathOf("Departments"), "select DEPTNO, DNAME from DEPT");
    schema->GetQueries();
    std::shared_ptr<TAdmQuery> query = schema->FindQuery("Departments");
    ASSERT_TRUE(query);
    // Has to come before OpenQueryTab: it installs the query window as what that call opens. The
    // request then carries the query and, in the mask, the wish to run it on opening.
    InstallQueryTabs();
    QueryTabRequest request;
    request.query = query;
    request.runQueryTypeMask = kQueryTypeMaskRunOnOpen;
    ASSERT_TRUE(OpenQueryTab(request));
    QueryView *opened = nullptr;
    // The opener returns only success, not the view, so the new tab is looked up among the windows
    // registered with the schema. The fixture's own tab stays null in this test.
    for (QObject *window : schema->allWindows())
        if (auto *view = qobject_cast<QueryView *>(window))
            opened = view;
    ASSERT_TRUE(opened);
    EXPECT_TRUE(opened->isEntityEqualTo(query.get()));
    EXPECT_EQ(opened->sqlString(), "select DEPTNO, DNAME from DEPT");
    waitFor(
        [opened] {
            // The result view is part of the condition because the two idle flags alone would also
            // hold before the run has started, and the wait could then end too early.
            return !opened->isRunningSQL() && !opened->isWorkerBusy() && opened->currentResultDatasetView();
        },
        60000);
    ASSERT_TRUE(opened->currentResultDatasetView());
    // TearDown knows nothing of this view, so it is told here that it closes, while the server and
    // schema it works with still exist.
    opened->tabWillClose();
}

TEST_F(QueryTab, ExportResultOpensTheWizardOnTheResult)
{
    openNew("select 1 A from dual");
    // Without an opener the export is switched off in both places: the button is disabled, and a
    // direct call returns false instead of doing nothing silently.
    EXPECT_FALSE(tab->exportResultButton()->isEnabled()) << "no wizard installed";
    EXPECT_FALSE(tab->startExportWizard());
    // The first tab has to go before openNew replaces the pointer. The second one is opened with
    // the opener in place, and only its button is expected to be enabled.
    tab->tabWillClose();
    delete tab;
    tab = nullptr;

    QList<TransferWizardRequest> requests;
    SetTransferWizardOpener([&](const TransferWizardRequest &request) {
        requests.append(request);
        return true;
    });
    // The opener refers to the local list of requests. The guard is declared after that list and
    // so runs before it is destroyed, which leaves no moment at which the global opener points to
    // a dead list.
    const auto uninstall = qScopeGuard([] { SetTransferWizardOpener(nullptr); });
    sql("CREATE TABLE T (A NUMBER)");
    for (int i = 1; i <= 3; ++i)
        sql(QString("INSERT INTO T VALUES (%1)").arg(i));
    sql("COMMIT");
    openNew("select A from T");
    ASSERT_TRUE(tab->exportResultButton()->isEnabled());
    tab->action_run(2000);
    waitFor([this] { return !tab->isRunningSQL() && !tab->isWorkerBusy(); }, 60000);
    ASSERT_TRUE(tab->currentResultDatasetView());
    SQLDatasetView *grid = tab->currentResultDatasetView()->datasetViewObject();
    // A selection left by the run would bring up the option alert, and the click below would then
    // block on it with nobody to answer. This makes the first case one without selected rows.
    GridTable(grid)->clearSelection();

    // No selected rows: the wizard opens at once on all data, with the editor's text.
    tab->exportResultButton()->click();
    ASSERT_EQ(requests.size(), 1);
    EXPECT_TRUE(requests[0].exporting);
    EXPECT_EQ(requests[0].entityType, 8);
    EXPECT_EQ(requests[0].object, tab->query());
    EXPECT_EQ(requests[0].database, schema);
    EXPECT_EQ(requests[0].server, server);
    EXPECT_EQ(requests[0].sql, "select A from T");
    // Exporting everything passes the statement and no grid. The wizard gets a source grid only
    // when the selected rows are wanted, as the checks at the end of the test show.
    EXPECT_FALSE(requests[0].selectedRowsOnly);
    EXPECT_EQ(requests[0].sourceGrid, nullptr);

    // Selected rows: the option alert asks first; its answers in turn.
    GridTable(grid)->selectRow(1);
    struct Answer
    {
        int item;
        bool ok;
        bool opened;
        bool selectedOnly;
    };
    // Choosing item 1 with OK exports the selected rows, item 0 with OK exports all data although
    // a row is selected, and Cancel opens nothing whichever item was chosen.
    const Answer answers[] = {{1, true, true, true}, {0, true, true, false}, {1, false, false, false}};
    for (const Answer &a : answers) {
        requests.clear();
        QStringList items;
        QTimer poll;
        // The alert blocks startExportWizard, so it is answered from a timer that runs in its
        // event loop, as with the refused names. The choice is set before the button is clicked,
        // because the click ends the dialogue and its answer is read after that.
        QObject::connect(&poll, &QTimer::timeout, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "exportOption")
                return;
            auto *popUp = box->findChild<QComboBox *>("exportOptionPopUp");
            // Emptied on each visit so that a second tick on the same box would not list the items
            // twice. A missing combo box leaves the list empty, and the check after the call then
            // reports it.
            items.clear();
            for (int i = 0; popUp && i < popUp->count(); ++i)
                items << popUp->itemText(i);
            if (popUp)
                popUp->setCurrentIndex(a.item);
            for (QAbstractButton *button : box->buttons())
                if (button->text() == Localized(a.ok ? "ok" : "cancel"))
                    button->click();
        });
        poll.start(10);
        EXPECT_EQ(tab->startExportWizard(), a.opened) << a.item << a.ok;
        poll.stop();
        EXPECT_EQ(items, QStringList({"All Data", "Data of Selected Rows"}));
        // The list was cleared at the start of the round, so 1 or 0 refers to this answer alone.
        // The ASSERT also protects the reads of the first element below.
        ASSERT_EQ(requests.size(), a.opened ? 1 : 0);
        if (!a.opened)
            continue;
        EXPECT_EQ(requests[0].selectedRowsOnly, a.selectedOnly);
        EXPECT_EQ(requests[0].sourceGrid, a.selectedOnly ? GridObject(grid) : nullptr);
    }
}

// Explain from the Run button's menu on a join of two tables with aliases, one key named and one left to
// the server: the plan grid has the ten headings as written, and its objects are the tables and the
// keys' indexes as the dictionary names them, never an alias or a name of the server's own.
TEST_F(QueryTab, ExplainFromTheRunMenuNamesTheTablesAndTheKeysIndexes)
{
    sql("CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14))");
    sql("CREATE TABLE EMP (EMPNO NUMBER(4) CONSTRAINT PK_EMP PRIMARY KEY, ENAME VARCHAR2(10), DEPTNO NUMBER(2))");

    // Both keys are fixed by a constant, so the plan can reach each table through its key's index.
    // This yields four objects: two tables and two indexes. The tables are empty, as only the
    // names matter here.
    openNew("select e.ENAME, d.DNAME from EMP e, DEPT d where e.DEPTNO = d.DEPTNO and e.EMPNO = 7839 and "
            "d.DEPTNO = 10");
    KRVSQLDatasetView *plan = explainFromTheRunMenu();
    ASSERT_TRUE(plan && plan->datasetViewObject());
    QAbstractItemModel *model = GridModel(plan->datasetViewObject());
    QStringList headings;
    for (int c = 0; c < model->columnCount(); ++c)
        headings << model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(headings,
              (QStringList{"Operation", "Object", "Optimizer", "Cost", "Cardinality", "Bytes",
                           "Partition Start", "Partition ID", "Access Predicates", "Filter Predicates"}));
    QStringList objects;
    for (int r = 0; r < model->rowCount(); ++r)
        if (const QString object = model->data(model->index(r, 1), Qt::DisplayRole).toString();
            !object.isEmpty() && object != "[Null]")
            objects << object;
    // Sorting makes the check independent of the order of the plan's steps. It also puts the
    // generated SYS_C name last, after DEPT, EMP and PK_EMP, which is why it can be read at
    // position 3.
    objects.sort();
    // DEPT's key takes the name the server gives an unnamed key.
    ASSERT_EQ(objects.size(), 4) << objects.join(" ").toStdString();
    EXPECT_EQ(objects.mid(0, 3), (QStringList{"DEPT", "EMP", "PK_EMP"})) << objects.join(" ").toStdString();
    EXPECT_TRUE(QRegularExpression("^SYS_C\\d{7}$").match(objects[3]).hasMatch()) << objects[3].toStdString();
}

// The plan reads as a tree: each operation indented two blanks under its parent, no empty brackets after
// an operation without options, the figures the server gives in Cost, Cardinality and Bytes, and every
// column as wide as its heading and its text.
TEST_F(QueryTab, ExplainShowsThePlanAsATreeWithItsFiguresInColumnsWideEnough)
{
    sql("CREATE TABLE DEPT (DEPTNO NUMBER(2) PRIMARY KEY, DNAME VARCHAR2(14))");
    sql("CREATE TABLE EMP (EMPNO NUMBER(4) CONSTRAINT PK_EMP PRIMARY KEY, ENAME VARCHAR2(10), DEPTNO NUMBER(2))");
    for (const char *row :
         {"INSERT INTO DEPT VALUES (10, 'ACCOUNTING')", "INSERT INTO DEPT VALUES (20, 'RESEARCH')",
          "INSERT INTO EMP VALUES (7839, 'KING', 10)", "INSERT INTO EMP VALUES (7566, 'JONES', 20)",
          "INSERT INTO EMP VALUES (7788, 'SCOTT', 20)", "COMMIT"})
        sql(row);
    openNew("select e.ENAME, d.DNAME from EMP e, DEPT d where e.DEPTNO = d.DEPTNO and d.DEPTNO = 20");
    KRVSQLDatasetView *plan = explainFromTheRunMenu();
    ASSERT_TRUE(plan && plan->datasetViewObject());
    QAbstractItemModel *model = GridModel(plan->datasetViewObject());
    QStringList rows;
    for (int r = 0; r < model->rowCount(); ++r) {
        QStringList cells;
        // These are Operation, Object, Cost, Cardinality and Bytes by their place in the headings.
        // Column 2, the optimizer, is skipped, so a change in the order of the headings would have
        // to be followed here.
        for (int c : {0, 1, 3, 4, 5})
            cells << model->data(model->index(r, c), Qt::DisplayRole).toString();
        rows << cells.join(" | ");
    }
    // DEPT is read by its key (one row of two, 11 bytes on average), EMP whole (three rows of 32 bytes);
    // the statement joins them: 3 rows of 22 bytes.
    const QString key = rows.value(2).section(" | ", 1, 1);
    EXPECT_TRUE(key.startsWith("SYS_C")) << key.toStdString();
    // The rows are compared as one text, leading blanks included, so the depth of each step
    // counts: none for the statement, two for the table accesses, four for the index scan under
    // DEPT.
    EXPECT_EQ(rows.join("\n").toStdString(),
              QStringList({"SELECT STATEMENT | [Null] | 4 | 3 | 66",
                           "  TABLE ACCESS (BY INDEX ROWID) | DEPT | 2 | 1 | 11",
                           "    INDEX (RANGE SCAN) | " + key + " | 1 | 1 | 11",
                           "  TABLE ACCESS (FULL) | EMP | 2 | 3 | 33"})
                  .join("\n")
                  .toStdString());
    QTableView *grid = plan->datasetViewObject()->dbgrid();
    ASSERT_TRUE(grid);
    // The window is made large, and the events are processed so that the layout is done before
    // widths are read from it.
    grid->window()->resize(1400, 800);
    QApplication::processEvents();
    // A text wider than the limit of a column's width (long predicates) is the one cut.
    constexpr int kLimit = 480;
    for (int c = 0; c < model->columnCount(); ++c) {
        SCOPED_TRACE(model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString().toStdString());
        EXPECT_GE(grid->columnWidth(c), grid->horizontalHeader()->sectionSizeHint(c));
        int widest = 0;
        for (int r = 0; r < model->rowCount(); ++r)
            widest = std::max(widest, grid->fontMetrics().horizontalAdvance(
                                          model->data(model->index(r, c), Qt::DisplayRole).toString()));
        // A column whose widest text needs 200 pixels must be at least 200 wide; one that would
        // need 700 has to reach only 480. The heading is checked separately above, without this
        // limit.
        EXPECT_GE(grid->columnWidth(c), std::min(widest, kLimit));
    }
    SaveScreenshotIfAsked(grid->window(), "querytab-explain-tree");
}

TEST_F(QueryTab, TheAccessoryEditorButtonFollowsTheResultsAndThePane)
{
    // The viewers are installed before the tab is opened, so that the button's menu can offer
    // them. The button itself stays disabled until there is a result to look at.
    InstallEditorViewers();
    openNew("select 1 A from dual; select 2 B from dual");
    QToolButton *button = tab->accessoryEditorButton();
    ASSERT_TRUE(button);
    EXPECT_FALSE(button->isEnabled());
    ASSERT_TRUE(button->menu());
    QStringList choices;
    for (QAction *item : button->menu()->actions())
        choices << QString("%1 %2").arg(item->data().toInt()).arg(item->text());
    // The numbers are the data values of the menu items. They come back as the button's tag when
    // an item is chosen, so 1003 further down stands for the hex viewer.
    EXPECT_EQ(choices, QStringList({"1001 " + Localized("text"), "1002 " + Localized("image"),
                                    "1003 " + Localized("hex")}));

    const auto runAndWait = [this] {
        tab->action_run(2000);
        waitFor([this] { return !tab->isRunningSQL() && !tab->isWorkerBusy(); }, 60000);
        QApplication::processEvents();
    };
    runAndWait();
    EXPECT_TRUE(button->isEnabled());
    button->click();
    EXPECT_TRUE(tab->accessoryEditorShown());
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->text(), Localized("text"));
    button->menu()->actions().at(2)->trigger(); // hex
    // The state is the item's place in the menu counted from 0, while the tag is its data value:
    // for hex that is 2 and 1003.
    EXPECT_EQ(tab->accessoryEditorState(), 2);
    EXPECT_TRUE(button->isChecked());
    EXPECT_EQ(button->text(), Localized("hex"));
    EXPECT_EQ(button->property("tag").toInt(), 1003);
    button->click(); // the shown choice again hides it
    EXPECT_FALSE(tab->accessoryEditorShown());
    EXPECT_FALSE(button->isChecked());
    // Hiding the pane keeps the last choice in the tag, so the button still knows what to show on
    // the next click.
    EXPECT_EQ(button->property("tag").toInt(), 1003);
    button->click();
    EXPECT_TRUE(button->isChecked());

    // A block returns no rows, so there is nothing for the viewers to show. The button has to
    // become disabled and also lose its checked state, although the pane was open before the run.
    tab->setSQLEditorString("begin null; end;");
    runAndWait();
    EXPECT_FALSE(button->isEnabled());
    EXPECT_FALSE(button->isChecked());
}

} // namespace

namespace {

TEST_F(QueryTab, AutosavesEditedTabsUnderTheirCandidateNames)
{
    // One controller serves the whole process, so its delay is set to 0 at the start: no timer can
    // write a file between two steps, and autosaveAll is called by hand where a save is wanted.
    AutosaveController *controller = AutosaveController::defaultController();
    controller->setAutosavingDelay(0);
    openNew("select 'one' from dual");
    QueryView *first = tab;
    // This second editor is never shown and is not the fixture's tab. The unique_ptr deletes it,
    // and the test itself calls tabWillClose at the end, before that happens.
    std::unique_ptr<QueryView> second(QueryView::initWithSQLHolder(QString(), schema));
    second->view();
    second->setSQLEditorString("select 'two' from dual");
    second->setSqlEdited(true);
    EXPECT_TRUE(controller->isRegistered(first));
    EXPECT_TRUE(controller->isRegistered(second.get()));
    // A delay of 0 never autosaves; a positive one starts the timer for the registered editors.
    EXPECT_FALSE(controller->isTimerRunning());
    controller->setAutosavingDelay(15);
    EXPECT_TRUE(controller->isTimerRunning());
    controller->setAutosavingDelay(0);
    EXPECT_FALSE(controller->isTimerRunning());

    controller->autosaveAll();
    const QString a = controller->autosaveObjectOf(first)->autosavePath();
    const QString b = controller->autosaveObjectOf(second.get())->autosavePath();
    // The paths are compared as a set because it does not matter which editor is saved first. Both
    // queries have no name, which leaves the part before the blank empty; the second file gets the
    // number 1 because the plain name is taken.
    EXPECT_EQ(QSet<QString>({a, b}),
              QSet<QString>({folder + "/SCOTT/ (Autosaved)", folder + "/SCOTT/ (Autosaved) - 1"}));
    EXPECT_EQ(contentOf(a), first->sqlString().toUtf8());
    EXPECT_EQ(contentOf(b), "select 'two' from dual");
    // The entries are kept in the user defaults as a map from the file's path to its details.
    // Recovery at the next start works from this map, so file and entry have to appear and vanish
    // together.
    const QVariantMap entries = GetUserDefaultValue(0, "autosave").toMap();
    EXPECT_EQ(entries.value(a).toMap().value("type"), "QueryView");
    EXPECT_EQ(entries.value(a).toMap().value("schema"), "SCOTT");
    EXPECT_EQ(entries.value(a).toMap().value("servertype"), "oracle");
    // Editing again keeps the file; saving deregisters and deletes file and entry.
    first->setSQLEditorString("select 'one again' from dual");
    // The path belongs to the registered editor and is used again for later autosaves, so repeated
    // saves do not pile up numbered files.
    controller->autosaveAll();
    EXPECT_EQ(controller->autosaveObjectOf(first)->autosavePath(), a);
    EXPECT_EQ(contentOf(a), "select 'one again' from dual");
    // Clearing the edited flag stands for a save here. It alone is enough to remove the recovery
    // file and its entry, as there is no longer anything to rescue.
    second->setSqlEdited(false);
    EXPECT_FALSE(QFileInfo::exists(b));
    EXPECT_FALSE(GetUserDefaultValue(0, "autosave").toMap().contains(b));
    second->tabWillClose();
}

// A connection without a save folder (the demo connection, every imported one): the recovery file
// goes into the user's own fallback folder, never the file-system root, readable by the user alone;
// a file no entry names keeps its text, the tab takes the next free name; Cancel in the recovery
// window leaves neither entry nor file.
TEST_F(QueryTab, WithoutASaveFolderTheRecoveryFileIsTheUsersOwnAndCancelLeavesNothing)
{
    server->setSavepath(QString(""));
    const QString fallback = AutosaveFallbackFolder();
    EXPECT_TRUE(fallback.startsWith(QString::fromStdString(korvane::test::TestHomePath())))
        << fallback.toStdString();
    EXPECT_EQ(QFileInfo(fallback).permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    // The file has no entry in the defaults. It still occupies the first name, so the tab's own
    // file must become number 1 instead of overwriting it.
    writeFile(fallback + "/ (Autosaved)", "left by an earlier run");
    AutosaveController *controller = AutosaveController::defaultController();
    controller->setAutosavingDelay(0);
    openNew("create user u identified by \"S3cr3t\"");
    controller->autosaveAll();
    const QString path = controller->autosaveObjectOf(tab)->autosavePath();
    EXPECT_EQ(path, fallback + "/ (Autosaved) - 1");
    EXPECT_EQ(contentOf(fallback + "/ (Autosaved)"), "left by an earlier run") << "not overwritten";
    EXPECT_EQ(contentOf(path), tab->sqlString().toUtf8());
    // Everything except read and write for the owner is masked out, so a single group, other or
    // execute bit makes the result non-zero. Both the User and Owner flags are allowed because Qt
    // reports the two separately.
    EXPECT_EQ(QFileInfo(path).permissions() &
                  ~(QFile::ReadUser | QFile::WriteUser | QFile::ReadOwner | QFile::WriteOwner),
              0);
    EXPECT_FALSE(QFileInfo::exists("/ (Autosaved)"));

    // The entry is copied now because removing the tab from the controller deletes it, and the
    // copy is needed below to rebuild the state of an interrupted run.
    const QVariantMap entry = GetUserDefaultValue(0, "autosave").toMap().value(path).toMap();
    ASSERT_FALSE(entry.isEmpty());
    controller->_removeObject(tab);
    EXPECT_FALSE(QFileInfo::exists(path)) << "the file goes with its entry";

    // What a killed run leaves, then Cancel in the recovery window at the next start.
    AddAutosaveItem(path, entry);
    writeFile(path, "select 'unsaved' from dual");
    // Scheduled beforehand because recoverIfAny waits for the user while its window is open. The
    // click has to come from that window's own event loop, as no line after the call runs until
    // then.
    QTimer::singleShot(50, [] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == "AutosaveRecovery" && top->isVisible())
                top->findChild<QPushButton *>("CancelButton")->click();
    });
    AutosaveRecovery::recoverIfAny();
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_FALSE(GetUserDefaultValue(0, "autosave").toMap().contains(path));
    tab->setSqlEdited(false);
}

TEST_F(QueryTab, RemovingAnEntryDeletesOnlyARecoveryFileOfAQueryFolder)
{
    QDir().mkpath(folder + "/SCOTT");
    const QString home = QString::fromStdString(korvane::test::TestHomePath());
    struct Case
    {
        QString path;
        QString name;
        bool deleted;
    };
    // The file is deleted only if its folder is one for queries, the save folder, a schema folder
    // in it or the fallback folder, and its name is the entry's name followed by the autosave mark
    // and at most a number. So "Daily (Autosaved) - 2" goes with name Daily, but stays with the
    // ending "- x" or with name Weekly.
    const Case cases[] = {
        {folder + "/SCOTT/ (Autosaved)", "", true},
        {folder + "/SCOTT/Daily (Autosaved) - 2", "Daily", true},
        {folder + "/Daily (Autosaved)", "Daily", true},
        {folder + "/SCOTT/Daily (Autosaved) - x", "Daily", false},
        {folder + "/SCOTT/Other.sql", "", false},
        {folder + "/SCOTT/Daily (Autosaved)", "Weekly", false},
        {home + "/victim (Autosaved)", "victim", false},
        {home + "/notes.txt", "", false},
        {AutosaveFallbackFolder() + "/Daily (Autosaved) - 3", "Daily", true},
        {AutosaveFallbackFolder() + "/notes.txt", "", false},
    };
    for (const Case &c : cases) {
        writeFile(c.path, "kept?");
        AddAutosaveItem(c.path, {{"name", c.name}, {"type", "QueryView"}});
        // The entry is removed in every case, including those where the file stays. An entry that
        // names some other file therefore disappears without harm to that file.
        RemoveAutosaveItem(c.path);
        EXPECT_EQ(!QFileInfo::exists(c.path), c.deleted) << c.path.toStdString();
        EXPECT_FALSE(GetUserDefaultValue(0, "autosave").toMap().contains(c.path)) << c.path.toStdString();
    }
}

TEST_F(QueryTab, RecoveryDropsAnEntryWhoseFileWasNeverWritten)
{
    QDir().mkpath(folder + "/SCOTT");
    const QString written = folder + "/SCOTT/ (Autosaved)";
    const QString missing = folder + "/SCOTT/ (Autosaved) - 1";
    writeFile(written, "select 1 from dual");
    AddAutosaveItem(written, {{"name", ""}, {"type", "QueryView"}});
    // Only the entry is created, not the file, as if a run had ended between the two steps.
    // Recovery has to drop it from the defaults as well as from the list, or it would come back at
    // each start.
    AddAutosaveItem(missing, {{"name", ""}, {"type", "QueryView"}});
    AutosaveRecovery recovery(AutosaveRecoveryHost::defaultHost());
    ASSERT_TRUE(recovery.performRecover());
    EXPECT_EQ(recovery.rowCount(), 1);
    EXPECT_EQ(QStringList(GetUserDefaultValue(0, "autosave").toMap().keys()), QStringList{written});
    // The defaults outlive this test's objects. The other recovery tests count rows exactly, so an
    // entry left here could spoil them.
    RemoveAutosaveItem(written);
}

// Every kind of editor that saves recovery files is listed with its kind: an unnamed one by the kind in
// brackets, a named one by its name.
TEST_F(QueryTab, RecoveryListsEveryEditorKindWithItsKindName)
{
    const struct
    {
        const char *type;
        const char *kindKey;
    } kinds[] = {
        {"QueryView", "queryview"},
        {"ViewDesign", "view"},
        {"MaterializedViewDesign", "materializedview"},
        {"StoredProcedureView_oracle", "function"},
        {"PackageDesign", "package"},
        {"PackageBodyDesign", "packagebody"},
        {"ObjectTypeDesign", "objecttype"},
        {"ObjectTypeBodyDesign", "objecttypebody"},
    };
    QDir().mkpath(folder + "/SCOTT");
    QStringList paths;
    int counter = 0;
    for (const auto &kind : kinds) {
        for (const QString &name : {QString(), QStringLiteral("EMP_RICH")}) {
            // The counter goes up for every file, so the unnamed entries, which would otherwise
            // share one candidate name, all get paths of their own.
            const QString path = AutosaveCandidatePath(folder + "/SCOTT", name, ++counter);
            writeFile(path, "text");
            AddAutosaveItem(path, {{"name", name}, {"type", kind.type}});
            paths << path;
        }
    }
    AutosaveRecovery recovery(AutosaveRecoveryHost::defaultHost());
    ASSERT_TRUE(recovery.performRecover());
    recovery.buildWindow();
    const QAbstractItemModel *rows = recovery.recoveryTable()->model();
    // The columns are found by identifier, so the test holds if they are moved.
    const int nameColumn = static_cast<int>(AutosaveRecovery::columnIdentifiers().indexOf("name"));
    const int typeColumn = static_cast<int>(AutosaveRecovery::columnIdentifiers().indexOf("type"));
    // Eight kinds with and without a name make 16 rows. The count is checked on its own because
    // the map below would merge two rows with the same name and kind and hide a double.
    ASSERT_EQ(rows->rowCount(), static_cast<int>(std::size(kinds)) * 2);
    QMap<QString, QString> listed; // "name|type" of each row
    for (int row = 0; row < rows->rowCount(); ++row) {
        const QString type = rows->data(rows->index(row, typeColumn)).toString();
        listed.insert(rows->data(rows->index(row, nameColumn)).toString() + "|" + type, type);
    }
    for (const auto &kind : kinds) {
        const QString shown = Localized(kind.kindKey);
        ASSERT_FALSE(shown.isEmpty()) << kind.kindKey;
        // For an unnamed view the key would be the kind in brackets, a bar, and the kind again;
        // for a named one EMP_RICH takes the place of the brackets.
        EXPECT_TRUE(listed.contains("[" + shown + "]|" + shown)) << kind.type;
        EXPECT_TRUE(listed.contains("EMP_RICH|" + shown)) << kind.type;
    }
    for (const QString &path : paths)
        RemoveAutosaveItem(path);
}

// The recovery window opens with every name, kind and connection whole.
TEST_F(QueryTab, RecoveryWindowColumnsShowTheirLongestText)
{
    QDir().mkpath(folder + "/SCOTT");
    const struct
    {
        const char *name;
        const char *connection;
    } entries[] = {
        {"EMP_RICH", "KORVANE_DEMO_ADMIN"}, {"", "C"}, {"A_VIEW_WITH_A_RATHER_LONG_NAME_INDEED", "DEMO"}};
    QStringList paths;
    int counter = 0;
    for (const auto &e : entries) {
        const QString path = AutosaveCandidatePath(folder + "/SCOTT", e.name, ++counter);
        writeFile(path, "text");
        AddAutosaveItem(path, {{"name", e.name}, {"type", "ViewDesign"}, {"connection", e.connection}});
        paths << path;
    }
    AutosaveRecovery recovery(AutosaveRecoveryHost::defaultHost());
    ASSERT_TRUE(recovery.performRecover());
    // The table exists only after the window is built, and the list has to be filled by
    // performRecover before that, as the widths depend on it.
    recovery.buildWindow();
    QTableView *table = recovery.recoveryTable();
    const QFontMetrics metrics(table->font());
    for (const char *identifier : {"name", "type", "connection"}) {
        const int column = static_cast<int>(AutosaveRecovery::columnIdentifiers().indexOf(identifier));
        int longest = 0;
        for (int row = 0; row < table->model()->rowCount(); ++row)
            longest =
                std::max(longest, metrics.horizontalAdvance(
                                      table->model()->data(table->model()->index(row, column)).toString()));
        // Strictly greater, since a cell needs some margin around its text; a column exactly as
        // wide as the text would cut it.
        EXPECT_GT(table->horizontalHeader()->sectionSize(column), longest) << identifier;
    }
    for (const QString &path : paths)
        RemoveAutosaveItem(path);
}

// An editor that cannot open now (its connection gone or closed) keeps its recovery entry and file for
// another start: dropping them would lose the unsaved text.
TEST_F(QueryTab, RecoveryOKReopensCheckedEditorsAndKeepsUnknownKinds)
{
    InstallQueryTabs();
    AutosaveController *controller = AutosaveController::defaultController();
    controller->setAutosavingDelay(0);
    openNew("select 'first' from dual");
    controller->autosaveAll();
    // A real entry is taken as the pattern for the ones below, so they name the actual server and
    // schema and can be reopened. It is copied before the next step removes it.
    const QVariantMap info = GetUserDefaultValue(0, "autosave")
                                 .toMap()
                                 .value(controller->autosaveObjectOf(tab)->autosavePath())
                                 .toMap();
    ASSERT_FALSE(info.isEmpty());
    tab->setSqlEdited(false); // its own entry and file go

    struct Entry
    {
        QString path;
        QString type;
        QString text;
        bool checked;
        bool entryKept;
        bool fileKept;
        // Empty means that the pattern's own connection stays in the entry; any other value
        // replaces it.
        QString connection = QString();
    };
    const Entry entries[] = {
        {folder + "/SCOTT/ (Autosaved) - 5", "QueryView", "select 'restored' from dual", true, true, true},
        {folder + "/SCOTT/ (Autosaved) - 6", "NoSuchEditor", "kept for a later start", true, true, true},
        {folder + "/SCOTT/ (Autosaved) - 7", "QueryView", "select 'unchecked' from dual", false, false,
         false},
        // Its connection is gone: the text waits for another start rather than being thrown away.
        {folder + "/SCOTT/ (Autosaved) - 8", "QueryView", "select 'no connection' from dual", true, true,
         true, "NoSuchConnection"},
    };
    for (const Entry &e : entries) {
        writeFile(e.path, e.text.toUtf8());
        QVariantMap entry = info;
        entry.insert("type", e.type);
        if (!e.connection.isEmpty())
            entry.insert("connection", e.connection);
        AddAutosaveItem(e.path, entry);
    }
    AutosaveRecovery recovery(AutosaveRecoveryHost::defaultHost());
    ASSERT_TRUE(recovery.performRecover());
    ASSERT_EQ(recovery.rowCount(), 4);
    // The rows follow the order of the entry map, which is sorted by path and need not match the
    // order of the array, so each row is looked up through its path.
    const QStringList paths = recovery.entries().keys();
    for (const Entry &e : entries)
        recovery.setData(recovery.index(static_cast<int>(paths.indexOf(e.path)), 0),
                         e.checked ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
    // Stands for pressing OK, without building the window. Of the three checked entries only one
    // can open, which is why a single editor is expected.
    recovery._recover(false);

    ASSERT_EQ(recovery.recoveredEditors().size(), 1);
    auto *reopened = qobject_cast<QueryView *>(recovery.recoveredEditors().first());
    ASSERT_TRUE(reopened);
    EXPECT_EQ(reopened->sqlString(), "select 'restored' from dual");
    EXPECT_TRUE(reopened->isSqlEdited());
    const QVariantMap after = GetUserDefaultValue(0, "autosave").toMap();
    for (const Entry &e : entries) {
        EXPECT_EQ(after.contains(e.path), e.entryKept) << e.path.toStdString();
        EXPECT_EQ(QFileInfo::exists(e.path), e.fileKept) << e.path.toStdString();
    }

    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == reopened) {
            // The edits are given up first, so closing the tab has nothing to ask about. This tab
            // lives in the tab manager and not in the fixture, so it is closed through its tab
            // control.
            reopened->setSqlEdited(false);
            item->tabView()->tabControl()->closeTab(item);
        }
    // Objects marked with deleteLater are not destroyed until control returns to an event loop,
    // which does not happen within the test body. Sending these events by hand lets them go while
    // the server and schema still exist.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    RemoveAutosaveItem(entries[1].path);
}

// A handed file opens unedited: its text is the file's, so nothing is autosaved or listed for recovery.
TEST_F(QueryTab, AHandedFileOpensUneditedInItsEncodingOrNotAtAll)
{
    InstallQueryTabs();
    QDir().mkpath(folder);
    const QString path = folder + "/handed.sql";
    // The byte E9 is é in ISO Latin-1. In UTF-8 it announces two continuation bytes, but an
    // apostrophe follows, so the text is invalid there. One file thus serves both the refused and
    // the accepted case.
    writeFile(path, "select 'caf\xe9' from dual");
    const auto queryTabs = [this] {
        QList<QueryView *> tabs;
        for (QObject *window : schema->allWindows())
            if (auto *view = qobject_cast<QueryView *>(window))
                tabs << view;
        return tabs;
    };
    // The failed load's warning is answered as it shows.
    int warnings = 0;
    // The warning for the failed load is modal and would block OpenQueryTab. The timer closes it
    // and counts it, and it keeps running to the end so that an unexpected warning from the second
    // load would also be counted.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&warnings] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ++warnings;
            box->close();
        }
    });
    poll.start(10);
    // Each call makes a fresh query without a name and hands over the file's path and encoding.
    // The refused attempt therefore leaves no state that the second one could pick up.
    const auto handed = [&](StringEncoding encoding) {
        auto query = std::make_shared<TAdmQuery>();
        query->init();
        query->setHolder(schema);
        query->setName(QString());
        QueryTabRequest request;
        request.query = query;
        request.filePath = path;
        request.fileEncoding = encoding;
        return OpenQueryTab(request);
    };
    // Not UTF-8: nothing opens and the user was told.
    EXPECT_FALSE(handed(kStringEncodingUTF8));
    EXPECT_EQ(warnings, 1);
    EXPECT_TRUE(queryTabs().isEmpty());
    ASSERT_TRUE(handed(kStringEncodingISOLatin1));
    ASSERT_EQ(queryTabs().size(), 1);
    QueryView *opened = queryTabs().first();
    EXPECT_EQ(opened->sqlString(), QString::fromUtf8("select 'caf\u00e9' from dual"));
    EXPECT_FALSE(opened->isSqlEdited());
    AutosaveController *controller = AutosaveController::defaultController();
    // The controller has no autosave object for this view, so autosaveAll passes it by. This would
    // change if loading the file marked the text as edited.
    EXPECT_EQ(controller->autosaveObjectOf(opened), nullptr) << "registered for autosave";
    // The keys are compared before and after instead of with an empty list, because the defaults
    // may hold entries that have nothing to do with this tab.
    const QStringList listedBefore = GetUserDefaultValue(0, "autosave").toMap().keys();
    controller->autosaveAll();
    EXPECT_EQ(GetUserDefaultValue(0, "autosave").toMap().keys(), listedBefore) << "listed for recovery";
    EXPECT_EQ(warnings, 1);
    opened->setSqlEdited(false);
    opened->tabWillClose();
}

} // namespace

namespace {

// Ctrl+F in a query tab's editor opens the find bar with the selected word; Return finds its next
// occurrence; Ctrl+H in the find field adds the replace bar, whose All replaces every occurrence without
// regard to case; Escape closes the bars.
// The Edit menu's find items open and drive the same bar.
TEST_F(QueryTab, CtrlFFindsAndCtrlHReplacesInTheEditor)
{
    openNew("select ename from emp where ename = 'KING' or ENAME is null");
    KRVQueryEditor *editor = tab->editor();
    KorvaneScintillaView *text = editor->scintillaView();
    text->setFocus();
    // Position 7 is just behind "select " and 5 is the length of "ename". The next occurrence
    // begins at 28, behind "where ", which is the place Return has to reach.
    editor->setSelectedRange(KorvaneRange{7, 5});
    QTest::keyClick(text, Qt::Key_F, Qt::ControlModifier);
    // Focus moves through the event loop, so it is waited for; keys sent before that could end up
    // in the editor's text.
    waitFor([&] { return editor->findTextView()->hasFocus(); });
    ASSERT_TRUE(editor->findBar()->isVisible());
    EXPECT_EQ(editor->findTextView()->text(), "ename");
    QTest::keyClick(editor->findTextView(), Qt::Key_Return);
    EXPECT_EQ(editor->selectedRange().location, 28) << "the next ename, after the selected one";

    // Ctrl+H where the user is, in the find field; the replacement is typed next.
    QTest::keyClick(editor->findTextView(), Qt::Key_H, Qt::ControlModifier);
    ASSERT_TRUE(editor->replaceBar()->isVisible());
    waitFor([&] { return editor->replaceTextView()->hasFocus(); });
    // The keys go to whichever widget has the focus, not to the replace field by name. If the
    // focus were still in the find field, its text would change, and the next check would show it.
    QTest::keyClicks(QApplication::focusWidget(), "job");
    EXPECT_EQ(editor->findTextView()->text(), "ename");
    QToolButton *all = nullptr;
    for (QToolButton *button : editor->replaceBar()->findChildren<QToolButton *>())
        if (button->text() == Localized("all"))
            all = button;
    ASSERT_TRUE(all);
    // Replaces all three occurrences, the upper-case one included, while the quoted 'KING' and the
    // rest of the statement stay as they were.
    all->click();
    EXPECT_EQ(editor->string(), "select job from emp where job = 'KING' or job is null");
    // Escape in a bar's field closes the bars and hands the keyboard back to the text.
    QTest::keyClick(editor->replaceTextView(), Qt::Key_Escape);
    EXPECT_FALSE(editor->showFindBar());
    waitFor([&] { return text->hasFocus(); });
    EXPECT_TRUE(text->hasFocus());

    // The Edit menu: Find Previous from the word at the end goes back to the one before it.
    editor->setFindBarString("job");
    // An empty selection at the end of the text, position 53. Searching backwards from there meets
    // the last "job" at 42 first.
    editor->setSelectedRange(KorvaneRange{static_cast<intptr_t>(editor->string().size()), 0});
    QAction *previous = tab->editMenu(nullptr)->findChild<QAction *>("action_findAction:4012");
    ASSERT_TRUE(previous);
    // The enabled state of the items is brought up to date when the menu is about to show. The
    // menu is never opened in the test, so the signal is emitted by hand.
    emit tab->editMenu(nullptr)->aboutToShow();
    ASSERT_TRUE(previous->isEnabled());
    previous->trigger();
    EXPECT_EQ(editor->selectedRange().location, 42);
    EXPECT_EQ(editor->selectedString(), "job");
}

} // namespace

namespace {

// The Format menu is built when the tab comes to the front, often before anything is typed: its
// Beautify, Beautify With and Minify follow the text as the menu opens.
TEST_F(QueryTab, FormatItemsFollowTheTextTypedAfterTheMenuWasBuilt)
{
    openNew("");
    // The first of the tab's extra menus; value gives null instead of failing if there is none,
    // and the ASSERT reports it.
    QMenu *format = tab->otherMenus().value(0);
    ASSERT_TRUE(format);
    const QStringList gated = {Localized("beautifysql"), Localized("beautifysqlwith") + "...",
                               Localized("minifysql")};
    // Emits the signal that precedes opening and then lists those of the three items that are
    // enabled, in menu order. The final comparison with the full list therefore also expects them
    // in this order.
    const auto enabledItems = [&] {
        emit format->aboutToShow();
        QStringList enabled;
        for (QAction *item : format->actions())
            if (gated.contains(item->text()) && item->isEnabled())
                enabled << item->text();
        return enabled;
    };
    EXPECT_EQ(enabledItems(), QStringList());
    // The text is typed into the editor rather than set through the tab, since the point is that
    // items follow what the user enters after the menu was built.
    QTest::keyClicks(tab->editor()->scintillaView(), "select 1 from dual");
    EXPECT_EQ(enabledItems(), gated);
}

} // namespace

namespace {

// The Run button and the accessory editor's button open their menus on a hold or a right click and run
// on a short click.
TEST_F(QueryTab, TheRunAndAccessoryEditorButtonsOpenTheirMenusOnAHoldOrARightClick)
{
    InstallEditorViewers();
    openNew("select 1 A from dual");
    QTabWidget *results = tab->tabViewForSQLResult();
    const int before = results->count();
    {
        SCOPED_TRACE("run");
        // The click counts as a run if the statement is still running or a result tab has been
        // added. The second half is needed for a short statement that is finished before the
        // condition is looked at.
        ExpectHoldAndRightClickOpenTheMenuAndAClickRuns(
            tab->runButton(), [&] { return tab->isRunningSQL() || results->count() > before; });
    }
    // The accessory button is enabled only once there is a result, so the run started by the click
    // has to be finished before its turn comes.
    waitFor([this] { return !tab->isRunningSQL() && !tab->isWorkerBusy(); }, 60000);
    QApplication::processEvents();
    SCOPED_TRACE("accessory editor");
    ExpectHoldAndRightClickOpenTheMenuAndAClickRuns(tab->accessoryEditorButton(),
                                                    [&] { return tab->accessoryEditorShown(); });
}

} // namespace
