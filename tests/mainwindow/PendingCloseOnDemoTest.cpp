// Closing the demo connection while an edited query on it asks whether to save its text, with the
// connection tree rebuilt meanwhile the way a user rebuilds it: the close waits for its answer and does
// what the answer says.

#include "DemoProgramFixture.h"
#include "app/ApplicationFolders.h"
#include "query/editor/KRVQueryEditor.h"
#include "query/editor/KorvaneScintillaView.h"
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
    static QMessageBox *question()
    {
        for (QWidget *widget : QApplication::allWidgets())
            if (auto *box = qobject_cast<QMessageBox *>(widget);
                box && box->objectName() == "closeAlert" && box->isVisible())
                return box;
        return nullptr;
    }
    static bool showsTab(QueryView *query)
    {
        for (KRVTabViewItem *item : TabControlViewManager::sharedInstance()->allTabs())
            if (item->identifier() == query)
                return true;
        return false;
    }
    // The demo connection open, a query on it in a tab window of its own (as the preferences open new
    // tabs in new windows), a text typed into it.
    QueryView *openDemoWithATypedQueryInItsOwnWindow()
    {
        QVariantMap preferences = GetPreferencesDictionary();
        preferences["TabsPreferences"] = QVariantMap{{"DefaultOpenInNewTab", 2}};
        StorePreferencesDictionary(preferences);
        TabControlViewManager::sharedInstance()->reloadPreferences();
        PasswordPromptAnswer answer(QString("demo"));
        main->connectionTree()->setCurrentIndex(demoRow());
        main->OpenConnection(nullptr);
        EXPECT_TRUE(RunEventsUntil(
            [&] { return main->GetSelectedServer() && main->GetSelectedServer()->Active(); }, 60000));
        main->NewQuery(nullptr);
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
        QApplication::setActiveWindow(main->window());
        return query;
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
        const QPointer<QueryView> query = openDemoWithATypedQueryInItsOwnWindow();
        ASSERT_TRUE(query);
        ASSERT_NE(query->view()->window(), main->window()) << "the query has a window of its own";
        const TAdmServerPtr demo = main->GetSelectedServer();
        ASSERT_TRUE(demo && query->isSqlEdited());

        ASSERT_NO_FATAL_FAILURE(chooseOnDemoRow("closeconnection"));
        ASSERT_TRUE(RunEventsUntil([&] { return question() != nullptr; }, 5000)) << "the edited query asks";
        ASSERT_EQ(question()->parentWidget()->window(), query->view()->window()) << "on the query's window";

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
        QMessageBox *asking = question();
        ASSERT_TRUE(asking) << "the question is still up";
        EXPECT_TRUE(demo->Active());
        EXPECT_EQ(TabControlViewManager::sharedInstance()->objectSpacePendingToClose(), demo.get())
            << "the close still waits for the answer";

        for (QAbstractButton *button : asking->buttons())
            if (button->text() == Localized(c.answer))
                QTest::mouseClick(button, Qt::LeftButton);
        const bool closes = std::string(c.answer) == "donotsave";
        EXPECT_TRUE(RunEventsUntil([&] { return !question() && demo->hasOpenSession() != closes; }, 10000))
            << (closes ? "Don't Save closes the connection" : "Cancel keeps it open");
        EXPECT_EQ(TabControlViewManager::sharedInstance()->objectSpacePendingToClose(), nullptr);
        if (closes) {
            EXPECT_FALSE(query && showsTab(query)) << "its tab went with it";
            EXPECT_FALSE(main->connectionTree()->isExpanded(demoRow()));
            continue;
        }
        ASSERT_TRUE(query && showsTab(query));
        EXPECT_EQ(query->editor()->string(), "select 1 from dual");
        EXPECT_TRUE(query->isSqlEdited());
        // Not left half-closed: the next close asks again, and Don't Save closes it.
        ASSERT_NO_FATAL_FAILURE(chooseOnDemoRow("closeconnection"));
        ASSERT_TRUE(RunEventsUntil([&] { return question() != nullptr; }, 5000)) << "asked again";
        for (QAbstractButton *button : question()->buttons())
            if (button->text() == Localized("donotsave"))
                QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(RunEventsUntil([&] { return !demo->hasOpenSession(); }, 10000));
    }
}
