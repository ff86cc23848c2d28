#include "tests/ui/TabFixtures.h"
#include "support/TestHome.h"

#include "app/ApplicationFolders.h"
#include "model/TAdmServer.h"
#include "ui/tabs/KRVTabViewItem.h"
#include "ui/tabs/TabCloseRun.h"
#include "ui/tabs/TabControlEnclosingWindow.h"
#include "ui/tabs/TabControlTabView.h"
#include "ui/tabs/TabControlView.h"
#include "ui/tabs/TabControlViewManager.h"

#include <QApplication>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

namespace tabtest {

FakeDocument::FakeDocument(const QString &title, const QColor &colour) : title(title), colour(colour) {}

QWidget *FakeDocument::loadView()
{
    auto *view = new QWidget;
    auto *layout = new QVBoxLayout(view);
    auto *label = new QLabel(title, view);
    label->setTextFormat(Qt::PlainText);
    layout->addWidget(label);
    return view;
}

bool FakeDocument::tabShouldClose(KRVTabViewItem *)
{
    switch (refusal) {
    case Refusal::None:
        return true;
    case Refusal::WithOwnSheet:
        if (!sheet || !sheet->isVisible()) {
            sheet = new QMessageBox(QMessageBox::Question, title, QStringLiteral("Save changes?"),
                                    QMessageBox::Discard | QMessageBox::Cancel, view()->window());
            sheet->setAttribute(Qt::WA_DeleteOnClose);
            sheet->open();
        }
        return false;
    case Refusal::Silently:
    case Refusal::WithClosingAlert:
        return false;
    }
    return true;
}

QDialog *FakeDocument::tabClosingAlert()
{
    if (refusal != Refusal::WithClosingAlert)
        return nullptr;
    return new QMessageBox(QMessageBox::Question, title, QStringLiteral("Still running"),
                           QMessageBox::Ok | QMessageBox::Cancel);
}

bool FakeDocument::tabShouldContinueBatchClosingWithClosingAlertReturnCode(int returnCode)
{
    alertReturnCode = returnCode;
    if (returnCode != QMessageBox::Ok)
        return false;
    refusal = Refusal::None;
    return true;
}

void FakeDocument::tabWillClose()
{
    ++willCloseCount;
    if (server)
        server->unregisterWindow(this);
}

void FakeDocument::discardAndClose()
{
    if (sheet)
        sheet->close();
    refusal = Refusal::None;
    setDocumentEdited(false);
    performCloseTab();
    TabControlViewManager::sharedInstance()->continueClosingPendingTabs();
}

void FakeDocument::cancelSheet()
{
    if (sheet)
        sheet->close();
    TabControlViewManager::sharedInstance()->cancelClosingPendingTabs();
    TabControlViewManager::sharedInstance()->continueClosingPendingTabs();
}

FakeMainController::FakeMainController()
{
    mainWindow = new TabControlEnclosingWindow;
    mainWindow->resize(1100, 700);
    home = new QToolButton;
    home->setCheckable(true);
    home->setText(QStringLiteral("Home"));
}

FakeMainController::~FakeMainController()
{
    delete mainWindow;
    delete home;
}

QWidget *FakeMainController::window()
{
    return mainWindow;
}

void TabSystemTest::SetUp()
{
    g_cancelClosingTab = true;
    SetUserDefaultValue(QStringLiteral("NewWindowProperty"), QVariant());
    StorePreferencesDictionary(QVariantMap());
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    manager->reloadPreferences();
    manager->clearBackToMainTabFlag();
    manager->setIgnoreWarnCloseMultiTabs(false);
}

void TabSystemTest::TearDown()
{
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    // Deleting a window deletes its sheets, which are top-level widgets too.
    QList<QPointer<QWidget>> windows;
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (qobject_cast<TabControlEnclosingWindow *>(top) && (!main || top != main->mainWindow))
            windows.append(top);
    }
    for (const QPointer<QWidget> &window : windows)
        delete window.data();
    manager->setMainController(nullptr);
    manager->setMainTabControlView(nullptr);
    manager->setCurrentTabControlView(nullptr);
    main.reset();
    flushDeletes();
    g_cancelClosingTab = true;
}

void TabSystemTest::setTabsPreferences(const QVariantMap &entries)
{
    QVariantMap preferences = GetPreferencesDictionary();
    preferences.insert(QStringLiteral("TabsPreferences"), entries);
    StorePreferencesDictionary(preferences);
    TabControlViewManager::sharedInstance()->reloadPreferences();
}

FakeMainController *TabSystemTest::makeMainWindow()
{
    main = std::make_unique<FakeMainController>();
    TabControlViewManager *manager = TabControlViewManager::sharedInstance();
    manager->setMainController(main.get());
    auto *view = new TabControlView;
    view->setEnclosingWindow(main->mainWindow);
    view->setCanHideForSingleTab(false);
    view->setCanCloseOnlyTab(false);
    manager->addTabControlView(view);
    manager->setMainTabControlView(view);
    manager->setCurrentTabControlView(view);
    main->mainView = view;
    main->objectListTab = new KRVTabViewItem(main.get());
    main->objectListTab->setCanClose(false);
    main->objectListTab->setLabel(QStringLiteral("Objects"));
    view->addTab(main->objectListTab);
    main->mainWindow->show();
    return main.get();
}

void TabSystemTest::flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace tabtest
