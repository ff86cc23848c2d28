// Closing the demo connection while an edited query on it asks whether to save its text, with the
// connection tree rebuilt meanwhile the way a user rebuilds it: the close waits for its answer and does
// what the answer says.

#include "DemoProgramFixture.h"
#include "SignedInWindowFixture.h"
#include "app/ApplicationFolders.h"
#include "cloud/QCXCenterDelegates.h"
#include "platform/NotificationCenter.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneScintillaView.h"
#include "support/InstallHooksOnce.h"
#include "support/PostedCalls.h"
#include "support/RowMenu.h"
#include "support/RunEventsUntil.h"
#include "support/SentStatementLog.h"
#include "ui/controls/PullDownButton.h"

#include <QAbstractButton>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>

namespace {

QMessageBox *CloseQuestion()
{
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(widget);
            box && box->objectName() == "closeAlert" && box->isVisible())
            return box;
    return nullptr;
}

void Answer(QMessageBox *box, const char *key)
{
    for (QAbstractButton *button : box->buttons())
        if (button->text() == Localized(key))
            QTest::mouseClick(button, Qt::LeftButton);
}

bool ShowsTab(QueryView *query)
{
    for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
        if (item->identifier() == query)
            return true;
    return false;
}

// A new query on the connection, in a tab window of its own (as the preferences open new tabs in new
// windows), with a text typed into it; the main window active again.
template <class Main> QueryView *TypedQueryInItsOwnWindow(Main &main, const TAdmServerPtr &connection)
{
    QVariantMap preferences = GetPreferencesDictionary();
    preferences["TabsPreferences"] = QVariantMap{{"DefaultOpenInNewTab", 2}};
    StorePreferencesDictionary(preferences);
    TabControlViewManager::sharedInstance()->reloadPreferences();
    PasswordPromptAnswer answer(QString("demo"));
    main.OpenConnection(connection.get());
    EXPECT_TRUE(RunEventsUntil([&] { return connection->Active(); }, 60000));
    main.NewQuery(nullptr);
    QueryView *query = nullptr;
    RunEventsUntil(
        [&] {
            for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
                if (auto *shown = qobject_cast<QueryView *>(item->identifier()))
                    query = shown;
            return query != nullptr;
        },
        20000);
    if (!query)
        return nullptr;
    KorvaneScintillaView *typing = query->editor()->scintillaView();
    typing->setFocus();
    QTest::keyClicks(typing, "select 1 from dual");
    QApplication::setActiveWindow(main.window());
    return query;
}

class PendingClose : public DemoProgramWindow
{
protected:
    QModelIndex demoRow() const { return ChildNamed(main->connectionTreeModel(), {}, "KORVANE_DEMO"); }
    void chooseOnDemoRow(const char *key)
    {
        ConnectionOutlineView *tree = main->connectionTree();
        TriggerRowMenuItem(tree, tree->visualRect(demoRow()).center(), QString::fromLatin1(key));
    }
    // The connection button under the tree, clicked, and the item of that title chosen on its menu.
    void chooseOnConnectionButton(const char *key)
    {
        K11SegmentedControl *button = nullptr;
        for (auto *control : main->window()->findChildren<K11SegmentedControl *>())
            if (control->toolTipForSegment(0) == Localized("connectionbuttontooltip"))
                button = control;
        ASSERT_TRUE(button);
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(button->width() / 2, button->height() / 2));
        auto *menu = main->window()->findChild<QMenu *>("connectionbuttonmenu");
        ASSERT_TRUE(menu && RunEventsUntil([&] { return menu->isVisible(); }, 5000));
        QAction *item = menu->findChild<QAction *>(QString::fromLatin1(key) + "action");
        ASSERT_TRUE(item && item->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
};

// Signed in to a sync service of the suite's own, beside the demo connection saved as "db".
class PendingCloseSignedIn : public SignedInMainWindow
{
protected:
    static void SetUpTestSuite() { StartService("pending-close"); }
    std::vector<std::string> serverArgs() const override { return DemoServerArgs(); }
    void SetUp() override
    {
        MainWindow::SetUp();
        NameTheDemoServiceAfter(*OracleStandinTest::server);
        InstallHooksOnce();
        StartBesideASavedConnection("long harbour walls 7");
    }
    static TAdmServerPtr listedDb()
    {
        for (const TAdmServerPtr &server : TAdmServer::servers())
            if (server->name() == "db" && !server->qcxSync())
                return server;
        return nullptr;
    }
    QModelIndex dbRow() const
    {
        main->connectionTree()->expandAll();
        auto *model = main->connectionTreeModel();
        return ChildNamed(model, ChildNamed(model, {}, Localized("myconnections")), "db");
    }
    // The row of "db" under the local heading, with that item of its menu chosen.
    void chooseOnDbRow(const char *key)
    {
        ConnectionOutlineView *tree = main->connectionTree();
        const QModelIndex row = dbRow();
        ASSERT_TRUE(row.isValid());
        TriggerRowMenuItem(tree, tree->visualRect(row).center(), QString::fromLatin1(key));
    }
};

} // namespace

// The tree rebuilt from the connection row's menu or from the connection button while the question is
// up reads the schemas again and leaves the close waiting; Don't Save then closes the connection and
// the tab, Cancel keeps both with the typed text, and a later Close Connection asks again.
TEST_F(PendingClose, ATreeRebuiltWhileAnEditedQueryAsksLeavesTheCloseToTheAnswer)
{
    const struct
    {
        const char *name;
        bool byButton; // the connection button, else the row's menu
        const char *answer;
    } cases[] = {
        {"the row's menu, then Don't Save", false, "donotsave"},
        {"the row's menu, then Cancel", false, "cancel"},
        {"the connection button, then Don't Save", true, "donotsave"},
        {"the connection button, then Cancel", true, "cancel"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        main.reset();
        main = started();
        main->connectionTree()->setCurrentIndex(demoRow());
        const QPointer<QueryView> query = TypedQueryInItsOwnWindow(*main, main->GetSelectedServer());
        ASSERT_TRUE(query);
        ASSERT_NE(query->view()->window(), main->window()) << "the query has a window of its own";
        const TAdmServerPtr demo = main->GetSelectedServer();
        ASSERT_TRUE(demo && query->isSqlEdited());

        ASSERT_NO_FATAL_FAILURE(chooseOnDemoRow("closeconnection"));
        ASSERT_TRUE(RunEventsUntil([&] { return CloseQuestion() != nullptr; }, 5000))
            << "the edited query asks";
        ASSERT_EQ(CloseQuestion()->parentWidget()->window(), query->view()->window())
            << "on the query's window";

        SentStatementLog sent;
        sent.start("pendingclose.log");
        if (c.byButton)
            ASSERT_NO_FATAL_FAILURE(chooseOnConnectionButton("refreshconnection"));
        else
            ASSERT_NO_FATAL_FAILURE(chooseOnDemoRow("refreshconnection"));
        EXPECT_TRUE(
            RunEventsUntil([&] { return !sent.sentStartingWith({"SELECT USERNAME"}).isEmpty(); }, 10000))
            << "the rebuild reads the open connection's schemas again";
        sent.stop();
        QMessageBox *asking = CloseQuestion();
        ASSERT_TRUE(asking) << "the question is still up";
        EXPECT_TRUE(demo->Active());
        EXPECT_EQ(TabControlViewManager::sharedInstance()->objectSpacePendingToClose(), demo.get())
            << "the close still waits for the answer";

        Answer(asking, c.answer);
        const bool closes = std::string(c.answer) == "donotsave";
        EXPECT_TRUE(
            RunEventsUntil([&] { return !CloseQuestion() && demo->hasOpenSession() != closes; }, 10000))
            << (closes ? "Don't Save closes the connection" : "Cancel keeps it open");
        EXPECT_EQ(TabControlViewManager::sharedInstance()->objectSpacePendingToClose(), nullptr);
        if (closes) {
            EXPECT_FALSE(query && ShowsTab(query)) << "its tab went with it";
            EXPECT_FALSE(main->connectionTree()->isExpanded(demoRow()));
            continue;
        }
        ASSERT_TRUE(query && ShowsTab(query));
        EXPECT_EQ(query->editor()->string(), "select 1 from dual");
        EXPECT_TRUE(query->isSqlEdited());
        // Not left half-closed: the next close asks again, and Don't Save closes it.
        ASSERT_NO_FATAL_FAILURE(chooseOnDemoRow("closeconnection"));
        ASSERT_TRUE(RunEventsUntil([&] { return CloseQuestion() != nullptr; }, 5000)) << "asked again";
        Answer(CloseQuestion(), "donotsave");
        EXPECT_TRUE(RunEventsUntil([&] { return !demo->hasOpenSession(); }, 10000));
    }
}

// Signed in, the tree's Refresh runs a full sync, whose end rebuilds the tree and reads the open
// connections' schemas again; chosen while the question is up, the close still waits for the answer.
TEST_F(PendingCloseSignedIn, TheFullSyncsRebuildWhileAnEditedQueryAsksLeavesTheCloseToTheAnswer)
{
    std::atomic<int> syncsEnded = 0;
    QObject watching;
    NotificationCenter::defaultCenter().addObserver(QCXDidBigSyncNotification, &watching,
                                                    [&](const Notification &) { ++syncsEnded; });
    for (const char *answer : {"cancel", "donotsave"}) {
        SCOPED_TRACE(answer);
        const TAdmServerPtr db = listedDb();
        ASSERT_TRUE(db);
        main->connectionTree()->setCurrentIndex(dbRow());
        const QPointer<QueryView> query = TypedQueryInItsOwnWindow(*main, db);
        ASSERT_TRUE(query);
        ASSERT_NO_FATAL_FAILURE(chooseOnDbRow("closeconnection"));
        ASSERT_TRUE(RunEventsUntil([&] { return CloseQuestion() != nullptr; }, 5000))
            << "the edited query asks";

        SentStatementLog sent;
        sent.start("pendingclose-sync.log");
        const int before = syncsEnded;
        ASSERT_NO_FATAL_FAILURE(chooseOnDbRow("refreshconnection"));
        ASSERT_TRUE(RunEventsUntil(
            [&] { return syncsEnded > before && !sent.sentStartingWith({"SELECT USERNAME"}).isEmpty(); },
            30000))
            << "the full sync ends and the tree reads the open connection's schemas again";
        EXPECT_TRUE(RunPostedCalls()) << "what the sync's end posted to the window";
        sent.stop();
        ASSERT_TRUE(CloseQuestion()) << "the question is still up";
        EXPECT_TRUE(db->Active());
        EXPECT_EQ(TabControlViewManager::sharedInstance()->objectSpacePendingToClose(), db.get());
        EXPECT_EQ(listedDb(), db) << "the connection is the one the question is about";

        Answer(CloseQuestion(), answer);
        const bool closes = std::string(answer) == "donotsave";
        EXPECT_TRUE(
            RunEventsUntil([&] { return !CloseQuestion() && db->hasOpenSession() != closes; }, 10000));
        EXPECT_EQ(query && ShowsTab(query), !closes);
        if (!closes) {
            EXPECT_EQ(query->editor()->string(), "select 1 from dual");
            // Closed now without a question, so that the next round starts from a closed connection.
            query->setSqlEdited(false);
            ASSERT_NO_FATAL_FAILURE(chooseOnDbRow("closeconnection"));
            ASSERT_TRUE(RunEventsUntil([&] { return !db->hasOpenSession(); }, 10000));
        }
    }
}
