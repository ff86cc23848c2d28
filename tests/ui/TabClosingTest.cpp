#include "tests/ui/TabFixtures.h"

#include "app/ApplicationFolders.h"
#include "model/ModelTabManager.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabControlEnclosingWindow.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabstrip/TBXTabBarControl.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMessageBox>
#include <QPushButton>

namespace tabtest {
namespace {

// The visible window-modal dialogs over window.
QList<QMessageBox *> sheetsOver(const QWidget *window)
{
    QList<QMessageBox *> sheets;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        auto *box = qobject_cast<QMessageBox *>(top);
        if (box && box->isVisible() && box->parentWidget() && box->parentWidget()->window() == window)
            sheets.append(box);
    }
    return sheets;
}

class TabClosingTest : public TabSystemTest
{
protected:
    void SetUp() override
    {
        TabSystemTest::SetUp();
        server = TAdmServer::GetInstanceByServerType(3);
    }

    // Documents of the server in the main window, plus one unrelated document.
    QList<FakeDocument *> openDesigners(const QStringList &titles)
    {
        QList<FakeDocument *> documents;
        for (const QString &title : titles) {
            auto *document = new FakeDocument(title);
            document->server = server.get();
            server->registerWindow(document);
            manager()->addTabByViewController(document, true, false);
            documents.append(document);
        }
        return documents;
    }

    TAdmServerPtr server;
};

TEST_F(TabClosingTest, TheTabManagerIsTheObjectModelsHook)
{
    EXPECT_EQ(ModelTabs(), static_cast<ModelTabManager *>(manager()));
}

TEST_F(TabClosingTest, ClosingAConnectionClosesItsTabsAndAnEditedOneAsksFirst)
{
    FakeMainController *controller = makeMainWindow();
    auto *unrelated = new FakeDocument(QStringLiteral("unrelated"));
    manager()->addTabByViewController(unrelated, true, false);
    QList<FakeDocument *> designers = openDesigners({"edited", "two", "three"});
    FakeDocument *edited = designers[0];
    edited->refusal = FakeDocument::Refusal::WithOwnSheet;

    EXPECT_FALSE(server->Close());
    TabControlTabView *tabs = controller->mainView->tabView();
    // The others closed; the edited one asks, the unrelated one stays.
    ASSERT_EQ(tabs->numberOfTabViewItems(), 3);
    EXPECT_EQ(tabs->tabViewItemAtIndex(1)->identifier(), unrelated);
    EXPECT_EQ(tabs->tabViewItemAtIndex(2)->identifier(), edited);
    EXPECT_EQ(tabs->selectedTabViewItem()->identifier(), edited);
    EXPECT_EQ(sheetsOver(controller->mainWindow).size(), 1);
    EXPECT_EQ(server->allWindows(), (QList<QObject *>{edited}));

    // Cancel: the connection stays open with that tab.
    edited->cancelSheet();
    EXPECT_EQ(tabs->numberOfTabViewItems(), 3);
    EXPECT_TRUE(controller->log.isEmpty());
    EXPECT_TRUE(g_cancelClosingTab);

    // Again, and discard: the tab closes and the connection's close starts again.
    EXPECT_FALSE(server->Close());
    edited->discardAndClose();
    EXPECT_EQ(tabs->numberOfTabViewItems(), 2);
    EXPECT_EQ(controller->log, (QStringList{"CloseConnection"}));
    EXPECT_TRUE(server->allWindows().isEmpty());
    EXPECT_TRUE(server->Close());
}

// A window of the connection outside every tab, as its information window: it closes with the
// connection, after the tabs agreed; one that refuses keeps the connection open.
class FreeWindow : public QWidget
{
public:
    explicit FreeWindow(TAdmServer &server) : m_server(server) { m_server.registerWindow(this); }
    bool refuses = false;

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refuses)
            return event->ignore();
        m_server.unregisterWindow(this);
        event->accept();
    }

private:
    TAdmServer &m_server;
};

TEST_F(TabClosingTest, AWindowOfTheConnectionOutsideTheTabsClosesWithIt)
{
    makeMainWindow();
    FakeDocument *edited = openDesigners({"edited"})[0];
    edited->refusal = FakeDocument::Refusal::WithOwnSheet;
    FreeWindow information(*server);
    information.show();

    EXPECT_FALSE(server->Close());
    EXPECT_TRUE(information.isVisible()) << "the tab that asks keeps it";
    edited->discardAndClose();
    EXPECT_TRUE(server->Close());
    EXPECT_FALSE(information.isVisible());
    EXPECT_TRUE(server->allWindows().isEmpty());

    FreeWindow stubborn(*server);
    stubborn.refuses = true;
    stubborn.show();
    EXPECT_FALSE(server->Close());
    EXPECT_TRUE(stubborn.isVisible());
    stubborn.refuses = false;
}

TEST_F(TabClosingTest, WithoutAMainControllerTheConnectionClosesItselfAgain)
{
    auto *document = new FakeDocument(QStringLiteral("edited"));
    document->server = server.get();
    document->refusal = FakeDocument::Refusal::WithOwnSheet;
    server->registerWindow(document);
    manager()->addTabByViewController(document, true, true);
    EXPECT_FALSE(server->Close());
    document->discardAndClose();
    EXPECT_TRUE(server->allWindows().isEmpty());
    EXPECT_TRUE(g_cancelClosingTab);
}

TEST_F(TabClosingTest, ARefusalWithoutASheetLetsTheNextCloseFromTheMenuWork)
{
    FakeMainController *controller = makeMainWindow();
    QList<FakeDocument *> designers = openDesigners({"other", "stubborn"});
    designers[1]->refusal = FakeDocument::Refusal::Silently;
    EXPECT_FALSE(server->Close());
    EXPECT_TRUE(g_cancelClosingTab);

    // The tab context menu's close goes through the run: it must close, not resume a dead run.
    KRVTabViewItem *other = controller->mainView->tabView()->tabViewItemAtIndex(1);
    ASSERT_EQ(other->identifier(), designers[0]);
    controller->mainView->controlClickMenuAction(1, other);
    EXPECT_EQ(controller->mainView->tabView()->indexOfTabViewItemWithIdentifier(designers[0]), -1);
}

TEST_F(TabClosingTest, AClosingAlertIsShownAsASheetAndItsAnswerResumesOrEndsTheRun)
{
    struct Row
    {
        QMessageBox::StandardButton answer;
        bool closed;
    };
    for (const Row &row : {Row{QMessageBox::Ok, true}, Row{QMessageBox::Cancel, false}}) {
        FakeMainController *controller = makeMainWindow();
        QList<FakeDocument *> designers = openDesigners({"running"});
        designers[0]->refusal = FakeDocument::Refusal::WithClosingAlert;
        EXPECT_FALSE(server->Close());
        QList<QMessageBox *> sheets = sheetsOver(controller->mainWindow);
        ASSERT_EQ(sheets.size(), 1);
        EXPECT_EQ(sheets[0]->windowModality(), Qt::WindowModal);
        EXPECT_FALSE(g_cancelClosingTab);
        sheets[0]->button(row.answer)->click();
        EXPECT_EQ(designers[0]->alertReturnCode, row.answer);
        if (row.closed) {
            // Resumed: the connection's close runs again and this time gets through.
            EXPECT_EQ(controller->log, (QStringList{"CloseConnection"}));
            EXPECT_TRUE(server->Close());
        } else {
            EXPECT_TRUE(g_cancelClosingTab);
            EXPECT_TRUE(controller->log.isEmpty());
        }
        flushDeletes();
        TearDown();
        SetUp();
    }
}

TEST_F(TabClosingTest, ClosingAWindowOfSeveralTabsWarnsFirstWhenAsked)
{
    struct Row
    {
        bool warn;
        bool confirm;
        bool closed;
    };
    for (const Row &row : {Row{true, false, false}, Row{true, true, true}, Row{false, false, true}}) {
        setTabsPreferences({{"WarnCloseMultiTabs", row.warn}});
        auto *a = new FakeDocument(QStringLiteral("a"));
        manager()->addTabByViewController(a, true, true);
        TabControlView *view = manager()->lastTabControlView();
        manager()->setCurrentTabControlView(view);
        manager()->addTabByViewController(new FakeDocument(QStringLiteral("b")), true, false);
        QPointer<QWidget> window = view->window();
        window->close();
        window->close();
        if (row.warn) {
            QList<QMessageBox *> sheets = sheetsOver(window);
            ASSERT_EQ(sheets.size(), 1);
            EXPECT_EQ(sheets[0]->windowModality(), Qt::WindowModal);
            const QString wanted =
                Localized(row.confirm ? QStringLiteral("close") : QStringLiteral("cancel"));
            for (QAbstractButton *button : sheets[0]->buttons()) {
                if (button->text() == wanted)
                    button->click();
            }
        }
        flushDeletes();
        EXPECT_EQ(window.isNull(), row.closed) << row.warn << row.confirm;
        if (window) {
            EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 2);
        }
        TearDown();
        SetUp();
    }
}

TEST_F(TabClosingTest, QuittingWithOnlyTheObjectListTabLeftSucceeds)
{
    FakeMainController *controller = makeMainWindow();
    EXPECT_TRUE(manager()->applicationShouldTerminate());
    EXPECT_EQ(controller->mainView->tabView()->numberOfTabViewItems(), 0);
    EXPECT_TRUE(manager()->tabControlViews().isEmpty());
}

TEST_F(TabClosingTest, QuittingStopsAtAnEditedTabAndItsSheetQuitsAgain)
{
    FakeMainController *controller = makeMainWindow();
    auto *edited = new FakeDocument(QStringLiteral("edited"));
    edited->refusal = FakeDocument::Refusal::WithOwnSheet;
    manager()->addTabByViewController(edited, true, true);
    auto *newest = new FakeDocument(QStringLiteral("newest"));
    manager()->addTabByViewController(newest, true, true);
    QPointer<QWidget> newestWindow = manager()->lastTabControlView()->window();

    EXPECT_FALSE(manager()->applicationShouldTerminate());
    flushDeletes();
    EXPECT_FALSE(newestWindow);
    EXPECT_FALSE(g_cancelClosingTab);
    edited->discardAndClose();
    EXPECT_EQ(controller->log, (QStringList{"quit"}));
    EXPECT_TRUE(manager()->applicationShouldTerminate());
}

// A routine-like object: it can be designed and run, and counts the designers it opens itself.
struct RunnableObject : TAdmNamedObject, TAdmDesignableItem, TAdmRunnableItem
{
    bool shouldOpenNewDesignView() override { return true; }
    bool openDesignView(QObject *) override { return true; }
    bool executeDesignView(QObject *) override { return ++ownRuns, true; }
    bool debugDesignView(QObject *) override { return ++ownRuns, true; }
    int ownRuns = 0;
};

// A designer tab showing one object, running it when asked.
class RunningDocument : public FakeDocument
{
public:
    RunningDocument(const QString &title, const TAdmObject *shown) : FakeDocument(title), shown(shown) {}
    bool canRunShownEntity(const TAdmObject *object, bool) const override { return object == shown; }
    void runShownEntity(bool debug, QObject *) override { runs << (debug ? "debug" : "execute"); }
    const TAdmObject *shown;
    QStringList runs;
};

void allowSeveralTabsOfOneObject(bool on)
{
    QVariantMap preferences = GetPreferencesDictionary();
    preferences.insert(QStringLiteral("AllowMultipleInstances"), on);
    StorePreferencesDictionary(preferences);
}

// Running an object whose designer is open in another window, behind another tab, runs it there
// and brings that tab forward, unless several tabs of one object are allowed.
TEST_F(TabClosingTest, RunningAnObjectWithAnOpenDesignerRunsItInThatTab)
{
    FakeMainController *controller = makeMainWindow();
    auto routine = NewModelObject<RunnableObject>(nullptr);
    auto other = NewModelObject<RunnableObject>(nullptr);
    auto *designer = new RunningDocument(QStringLiteral("routine"), routine.get());
    manager()->addTabByViewController(designer, true, true);
    TabControlView *home = nullptr;
    for (TabControlView *view : manager()->tabControlViews())
        if (view->tabView()->indexOfTabViewItemWithIdentifier(designer) >= 0)
            home = view;
    ASSERT_TRUE(home);
    ASSERT_NE(home->window(), controller->mainWindow) << "the designer is in a window of its own";
    manager()->setCurrentTabControlView(home);
    manager()->addTabByViewController(new FakeDocument(QStringLiteral("in front")), true, false);
    manager()->setCurrentTabControlView(controller->mainView);
    TabControlTabView *designerTabs = home->tabView();
    ASSERT_NE(designerTabs->selectedTabViewItem()->identifier(), designer);

    allowSeveralTabsOfOneObject(false);
    EXPECT_TRUE(routine->performExecuteAction(nullptr));
    EXPECT_TRUE(routine->performDebugAction(nullptr));
    EXPECT_EQ(designer->runs, QStringList({"execute", "debug"}));
    EXPECT_EQ(routine->ownRuns, 0) << "no second designer";
    EXPECT_EQ(designerTabs->selectedTabViewItem()->identifier(), designer) << "its tab is brought forward";

    EXPECT_TRUE(other->performExecuteAction(nullptr));
    EXPECT_EQ(other->ownRuns, 1) << "an object without an open designer opens its own";

    allowSeveralTabsOfOneObject(true);
    EXPECT_TRUE(routine->performExecuteAction(nullptr));
    EXPECT_EQ(routine->ownRuns, 1) << "several tabs allowed: a designer of its own";
    EXPECT_EQ(designer->runs.size(), 2);
    allowSeveralTabsOfOneObject(false);
}

} // namespace
} // namespace tabtest
