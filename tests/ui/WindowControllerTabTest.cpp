/*
 * Runs a window controller that has a window of its own inside a tab and checks which of the two
 * windows answers each request. The tests build the fake controller, open it through the manager
 * or wrap it in a tab item directly, then call its window(). While the item lives that is the
 * item's forwarder, which passes a call to the tab window or to the own window; once the item is
 * destroyed it is the own window's access object again. The fake logs its callbacks in one list,
 * so their order is checked by comparing strings.
 */
#include "tests/ui/TabFixtures.h"

#include "platform/NotificationCenter.h"
#include "ui/controls/ToolbarButton.h"
#include "ui/controls/ToolbarView.h"
#include "ui/tabs/KRVWindowControllerTabViewItem.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tabtest {
namespace {

// A designer written with a window of its own: a tool bar, a text field in its content, and a
// delegate that can refuse to close.
class FakeWindowDocument : public KRVWindowController, public KRVWindowDelegate
{
    Q_OBJECT
public:
    explicit FakeWindowDocument(bool withOwnBar = false) : m_withOwnBar(withOwnBar)
    {
        // Set before any tab exists, so the delegate is registered with the own window; the
        // routing test reads it back through the forwarder.
        window()->setDelegate(this);
        // The manager is asked at the moment of the signal, and the bool is written as a digit: a
        // trailing 1 means the tab was still listed.
        connect(this, &KRVWindowController::windowWillClose, this,
                [this] { events << QStringLiteral("will close, tab still there: %1").arg(tabStillThere()); });
    }
    bool windowShouldClose(KRVWindowController *) override
    {
        events << QStringLiteral("should close");
        return allowClose;
    }
    QWidget *bottomBarView() override
    {
        // Null makes the tab show the window's tool bar instead; a bar returned here takes its
        // place and the item then has no toolbarView().
        if (!m_withOwnBar)
            return nullptr;
        // Made on the first request and returned again later, so a test can ask a second time and
        // look at the parent of the same label. The QPointer turns null if a parent deletes the
        // label.
        if (!m_bar)
            m_bar = new QLabel(QStringLiteral("own bar"));
        return m_bar;
    }
    void windowDidBecomeMain() override { events << QStringLiteral("became main"); }
    bool tabStillThere() const
    {
        // The tab is matched by pointer identity, not by title, so two tabs with equal labels are
        // not confused.
        for (KRVTabViewItem *item : manager()->allTabs())
            if (item->identifier() == this)
                return true;
        return false;
    }

    // Null until loadWindow() has run, so the tests read it only after ownWindow() or open().
    QLineEdit *field = nullptr;
    bool allowClose = true;
    QStringList events;

protected:
    QMainWindow *loadWindow() override
    {
        auto *own = new QMainWindow;
        own->setWindowTitle(QStringLiteral("Designer"));
        QToolBar *bar = own->addToolBar(QStringLiteral("tools"));
        // This name is what shows that a toolbar() call through the forwarder ended at this
        // window.
        bar->setObjectName(QStringLiteral("DesignerToolbar"));
        bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // Text and object name are the same. The tab's toolbar buttons take over the text, in this
        // order.
        for (const char *name : {"Save", "Preview"})
            bar->addAction(QString::fromLatin1(name))->setObjectName(QString::fromLatin1(name));
        // The field sits in this content widget, so field->parentWidget() is the widget that moves
        // into the tab and must come back to the own window.
        auto *content = new QWidget;
        field = new QLineEdit(content);
        (new QVBoxLayout(content))->addWidget(field);
        own->setCentralWidget(content);
        return own;
    }

private:
    bool m_withOwnBar;
    QPointer<QLabel> m_bar;
};

class WindowControllerTabTest : public TabSystemTest
{
protected:
    // Opens document as the only tab of a new tab window.
    KRVWindowControllerTabViewItem *open(FakeWindowDocument *document)
    {
        manager()->addTabByWindowController(document, true, true);
        // The item is looked up by identity after the tab is added; the result is null if the
        // manager does not list it.
        for (KRVTabViewItem *item : manager()->allTabs())
            if (item->identifier() == document)
                return qobject_cast<KRVWindowControllerTabViewItem *>(item);
        return nullptr;
    }
    static QWidget *tabWindowOf(KRVTabViewItem *item) { return item->tabView()->tabControl()->window(); }
};

TEST_F(WindowControllerTabTest, TheContentAndTheToolbarShowInTheTab)
{
    auto *document = new FakeWindowDocument;
    // Taken before the tab is opened, so the test can still compare with the own window when
    // window() returns the forwarder.
    QMainWindow *own = document->ownWindow();
    KRVWindowControllerTabViewItem *item = open(document);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->label(), QStringLiteral("Designer"));
    // QWidget::window() gives the topmost ancestor, so equality shows that the content was moved
    // into the tab window and not copied. The own window is then left without a central widget.
    EXPECT_EQ(document->field->window(), tabWindowOf(item));
    EXPECT_EQ(own->centralWidget(), nullptr);
    ASSERT_NE(item->toolbarView(), nullptr);
    QStringList shown;
    for (ToolbarButton *button : item->toolbarView()->buttons())
        shown << button->text();
    EXPECT_EQ(shown, QStringList({"Save", "Preview"}));
    EXPECT_TRUE(document->events.contains(QStringLiteral("became main")));
}

TEST_F(WindowControllerTabTest, EachRequestReachesTheWindowItsRouteNames)
{
    auto *document = new FakeWindowDocument;
    QMainWindow *own = document->ownWindow();
    KRVWindowControllerTabViewItem *item = open(document);
    QWidget *tabWindow = tabWindowOf(item);
    KRVWindow *window = document->window();
    ASSERT_EQ(window, item->forwarder());

    // To the tab window: sheets, focus and key-window questions.
    EXPECT_EQ(window->sheetParent(), tabWindow);
    // The answer is dropped. The call is made for its route, which currentForwardTarget() reports
    // afterwards.
    window->isKeyWindow();
    EXPECT_EQ(item->forwarder()->currentForwardTarget(), tabWindow);
    window->focusWidget();
    EXPECT_EQ(item->forwarder()->currentForwardTarget(), tabWindow);
    // The edited state goes where the last routed request went.
    window->setDocumentEdited(true);
    // Rests on the focusWidget() call above, which left the tab window as the current target. A
    // call with another route placed in between could send the edited state elsewhere.
    EXPECT_TRUE(tabWindow->isWindowModified());
    EXPECT_FALSE(own->isWindowModified());

    // To the own window: released-when-closed, delegate, toolbar and frame autosave.
    const bool tabWindowReleased = tabWindow->testAttribute(Qt::WA_DeleteOnClose);
    // Sets the opposite of the tab window's value, so a call that went to the tab window would
    // change its attribute and fail the second check below.
    window->setReleasedWhenClosed(!tabWindowReleased);
    EXPECT_EQ(own->testAttribute(Qt::WA_DeleteOnClose), !tabWindowReleased);
    EXPECT_EQ(tabWindow->testAttribute(Qt::WA_DeleteOnClose), tabWindowReleased);
    EXPECT_EQ(window->delegate(), document);
    EXPECT_EQ(window->toolbar()->objectName(), QStringLiteral("DesignerToolbar"));
    own->setGeometry(10, 20, 300, 200);
    window->setFrameAutosaveName(QStringLiteral("DesignerFrame"));
    // Written through the forwarder but read from the own window's access object, so the name must
    // have reached that window.
    EXPECT_EQ(document->ownWindowAccess()->frameAutosaveName(), QStringLiteral("DesignerFrame"));
    // The saved frame is x, y, width and height separated by blanks, here the geometry set on the
    // own window above.
    EXPECT_EQ(window->stringWithSavedFrame(), QStringLiteral("10 20 300 200"));
    window->setReleasedWhenClosed(false);
}

TEST_F(WindowControllerTabTest, SetTitleChangesTheLabelAndTheWindowTitleAtOnce)
{
    auto *document = new FakeWindowDocument;
    KRVWindowControllerTabViewItem *item = open(document);
    // One call must reach the label, the tab window's property and the title read back; no events
    // are run in between.
    document->window()->setTitle(QStringLiteral("Designer - T1"));
    EXPECT_EQ(item->label(), QStringLiteral("Designer - T1"));
    EXPECT_EQ(tabWindowOf(item)->property("tabWindowTitle").toString(), QStringLiteral("Designer - T1"));
    EXPECT_EQ(document->window()->title(), QStringLiteral("Designer - T1"));
}

TEST_F(WindowControllerTabTest, ARefusedCloseKeepsTheTabAndAnAcceptedOneGivesTheOwnWindowBack)
{
    // Owned here, so it outlives its tab.
    QObject owner;
    auto *document = new FakeWindowDocument;
    // The parent decides the controller's lifetime: with an owner it survives its tab, without one
    // it is deleted with it.
    document->setParent(&owner);
    QPointer<FakeWindowDocument> alive(document);
    QMainWindow *own = document->ownWindow();
    QLineEdit *field = document->field;
    KRVWindowControllerTabViewItem *item = open(document);
    TabControlView *view = item->tabView()->tabControl();
    // A second tab is selected; the refused close selects the designer's tab again.
    manager()->setCurrentTabControlView(view);
    manager()->addTabByViewController(new FakeDocument(QStringLiteral("other")), true, false);
    ASSERT_NE(view->tabView()->selectedTabViewItem(), item);

    document->allowClose = false;
    document->events.clear();
    document->window()->performClose();
    // The delegate is asked once, and selecting the tab again brings "became main". No "will
    // close" may appear after a refusal.
    EXPECT_EQ(document->events, QStringList({"should close", "became main"}));
    EXPECT_EQ(view->tabView()->selectedTabViewItem(), item);
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 2);

    int willCloseNotices = 0;
    // Counts just the notices whose object is the own window. The lambda holds references to
    // locals, so the observer is removed before they go out of scope.
    const quint64 observer = NotificationCenter::defaultCenter().addObserver(
        QStringLiteral("NSWindowWillCloseNotification"), nullptr,
        [&](const Notification &notice) { willCloseNotices += notice.object.value<QObject *>() == own; });
    document->allowClose = true;
    document->events.clear();
    document->window()->performClose();
    NotificationCenter::defaultCenter().removeObserver(observer);
    EXPECT_EQ(document->events, QStringList({"should close", "will close, tab still there: 1"}));
    EXPECT_EQ(willCloseNotices, 1);
    EXPECT_EQ(view->tabView()->numberOfTabViewItems(), 1);
    // The tab has already left the view, but the item is freed by a deferred delete. The
    // controller gets its own window back only after that, so the checks below must follow this
    // call.
    flushDeletes();
    // The item is gone: the controller talks to its own window again, with its content back.
    ASSERT_TRUE(alive);
    EXPECT_EQ(document->window(), document->ownWindowAccess());
    EXPECT_EQ(own->centralWidget(), field->parentWidget());
    EXPECT_EQ(document->window()->sheetParent(), own);
}

TEST_F(WindowControllerTabTest, AControllersOwnBarReplacesTheToolbarAndATabInNoWindowRoutesToTheOwnWindow)
{
    QObject owner;
    auto *document = new FakeWindowDocument(true);
    document->setParent(&owner);
    {
        // The item lives on the stack, so the end of this block destroys it and hands window()
        // back to the own window's access object.
        KRVWindowControllerTabViewItem item(document);
        EXPECT_EQ(item.toolbarView(), nullptr);
        EXPECT_EQ(document->bottomBarView()->parentWidget(), item.bottomBar());
        // Not in any tab window yet: everything goes to the own window.
        EXPECT_EQ(item.forwarder()->tabWindow(), nullptr);
        EXPECT_EQ(document->window()->sheetParent(), document->ownWindow());
    }
    EXPECT_EQ(document->window(), document->ownWindowAccess());
}

TEST_F(WindowControllerTabTest, AControllerNobodyOwnsGoesWithItsTab)
{
    // The QPointer turns null when the controller is deleted, so the last check can read it
    // without touching freed memory.
    QPointer<FakeWindowDocument> document = new FakeWindowDocument;
    KRVWindowControllerTabViewItem *item = open(document);
    ASSERT_NE(item, nullptr);
    item->tabView()->tabControl()->closeTab(item);
    flushDeletes();
    EXPECT_FALSE(document);
}

} // namespace
} // namespace tabtest

#include "WindowControllerTabTest.moc"
