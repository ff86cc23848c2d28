#pragma once

#include "ui/tabs/KRVViewController.h"
#include "ui/tabs/TabControlViewManager.h"
#include "ui/tabs/TabMainController.h"

#include <QAbstractButton>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <gtest/gtest.h>

class KRVTabViewItem;
class TabControlEnclosingWindow;
class TabControlView;
class TAdmServer;

namespace tabtest {

// The one manager of every tab control view.
inline TabControlViewManager *manager()
{
    return TabControlViewManager::sharedInstance();
}

// A document for the tab system: a title, an optional label colour and busy state, and a way of
// refusing to close.
class FakeDocument : public KRVViewController
{
    Q_OBJECT
public:
    enum class Refusal { None, Silently, WithOwnSheet, WithClosingAlert };

    explicit FakeDocument(const QString &title, const QColor &colour = QColor());

    QString tabTitle() const override { return title; }
    QColor labelColor() const override { return colour; }
    bool isProcessing() const override { return busy; }
    QString statusString() const override { return status; }
    bool tabShouldClose(KRVTabViewItem *item) override;
    QDialog *tabClosingAlert() override;
    bool tabShouldContinueBatchClosingWithClosingAlertReturnCode(int returnCode) override;
    void tabWillClose() override;
    void tabDidSelect() override { ++selectCount; }
    // The help page the document offers, as the program's documents answer it.
    Q_INVOKABLE QString getDocumentURL() const { return documentURL; }

    // The user's answer in the document's own sheet.
    void discardAndClose();
    void cancelSheet();

    QString title;
    QColor colour;
    bool busy = false;
    QString status;
    QString documentURL;
    Refusal refusal = Refusal::None;
    // A closing document leaves the connection it registered with.
    TAdmServer *server = nullptr;
    QPointer<QMessageBox> sheet;
    int willCloseCount = 0;
    int selectCount = 0;
    int alertReturnCode = -1;

protected:
    QWidget *loadView() override;
};

// The main window controller as the tab system sees it; the object-list tab's identifier is this
// object.
class FakeMainController : public QObject, public TabMainController
{
    Q_OBJECT
public:
    FakeMainController();
    ~FakeMainController() override;

    QObject *controllerObject() override { return this; }
    QWidget *window() override;
    QString windowTitle() const override { return QStringLiteral("Connections"); }
    QString statusString() const override { return QString(); }
    bool isShowingStatusBar() const override { return showingStatusBar; }
    void setMainMenuSource(QObject *source) override { menuSource = source; }
    void refreshMainMenu() override { ++menuRefreshes; }
    QAbstractButton *homeButton() override { return home; }
    void CloseConnection(TAdmServer *) override { log << "CloseConnection"; }
    void CloseDatabase(TAdmObjectSpace *) override { log << "CloseDatabase"; }
    void NewQuery(TabControlView *) override { log << "NewQuery"; }
    void showHideConnectionTree(bool show, double duration) override
    {
        log << QStringLiteral("tree %1 %2").arg(show).arg(duration);
    }
    void requestQuit() override { log << "quit"; }

    TabControlEnclosingWindow *mainWindow = nullptr;
    TabControlView *mainView = nullptr;
    KRVTabViewItem *objectListTab = nullptr;
    QAbstractButton *home = nullptr;
    QObject *menuSource = nullptr;
    bool showingStatusBar = false;
    int menuRefreshes = 0;
    QStringList log;
};

// Every test starts with no tab windows, default tab preferences and an idle close run, and ends by
// removing the windows it opened.
class TabSystemTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Stores "TabsPreferences" entries.
    static void setTabsPreferences(const QVariantMap &entries);
    // Registers a main window with its object-list tab.
    FakeMainController *makeMainWindow();
    // Runs the deferred deletions.
    static void flushDeletes();

    std::unique_ptr<FakeMainController> main;
};

} // namespace tabtest
