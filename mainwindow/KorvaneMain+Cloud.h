#pragma once

// The main window's cloud part: projects, the account window, the database-level and application
// commands that go with them (KorvaneMain+Cloud.cpp), the answers to the activity panel
// (KorvaneMain+CloudActivity.cpp) and what the window does when the cloud centre reports sign-in,
// sign-out, syncs and push notifications. KorvaneMain derives from it, so its callers reach these
// methods on the window controller; the part reaches the rest of the window through it.

#include "cloud/QCXCenterDelegates.h"
#include "cloud/QCXCloudModels.h"
#include "mainwindow/ChromeRules.h"
#include "mainwindow/cloud/CloudSyncEvents.h"
#include "mainwindow/cloud/MainWindowCloudState.h"
#include "model/TAdmObject.h"

#include <QString>
#include <memory>

class ConnectionTreeItem;
class KorvaneMain;
class KRVTabViewItem;
class MainWindowCloudActivity;
class QCXActivityTableViewController;
class QObject;
class QWidget;
class SQLConnectionBase;
class TAdmObjectSpace;
class TAdmProject;
class TAdmQuery;
class TAdmServer;
using TAdmObjectSpacePtr = std::shared_ptr<TAdmObjectSpace>;
using TAdmProjectPtr = std::shared_ptr<TAdmProject>;
using TAdmServerPtr = std::shared_ptr<TAdmServer>;

class KorvaneMainCloud : public QCXCenterLoginDelegate,
                         public QCXLogoutDelegate,
                         public QCXCenterQCXBigSyncDelegate,
                         public QCXCenterQCXPushDelegate,
                         public QCXCenterMainControllerProtocol,
                         public QCXCenterQCXModelDelegate,
                         public QCXCenterQCXQueryDelegate,
                         public QCXCenterQCXConnectionDelegate,
                         public QCXSyncModelHolder
{
public:
    explicit KorvaneMainCloud(KorvaneMain &main);
    ~KorvaneMainCloud() override;

    QCXActivityTableViewController *activityTableViewController() const
    {
        return m_cloud._actTableViewController;
    }
    // The answers to the cloud activity panel (cloud/MainWindowCloudActivity.h), made on first use.
    MainWindowCloudActivity &cloudActivity();
    // Shows or hides the cloud activity panel beside the tree, loading it when shown.
    void ToggleActivityLog(bool show);
    // The panel follows the main tab view's selected tab and the tree's selection while shown.
    void activityTabDidSelect(KRVTabViewItem *item);
    void activityTreeSelectionDidChange();
    // After a query was saved under a new name: its feed fetched for the panel.
    void fetchActivitiesOfSavedQuery(const std::shared_ptr<TAdmQuery> &query);
    void findAndOpenServer(const QString &connID);
    void findAndOpenQuery(const QString &queryName, const QString &catalogName, const QString &schemaName,
                          const QString &connID);
    void syncQuery(const TAdmObjectPtr &holder, const TAdmObjectSpacePtr &schema,
                   const TAdmObjectSpacePtr &catalog, const TAdmServerPtr &server, const QString &queryName);
    // The sheet for an object that no longer exists: 1 query, 2 model, 3 connection.
    void popUpAlertWindowForRemovedObject(int kind);
    // Expands a listed row of the connection tree; selects one alone and scrolls to it.
    void expandTreeRowOf(const ConnectionTreeItem &item);
    void selectTreeRowAloneOf(const ConnectionTreeItem &item);

    // Projects, exchange and application actions
    void NewProject(QObject *sender);
    void _newProject();
    void ProjectProperties(QObject *sender);
    void okActionForProjectPropertiesWithProject(const TAdmProjectPtr &project, const QString &newName);
    void DeleteProject(QObject *sender);
    void QuitProject(QObject *sender);
    // A project the cloud took joins the list and the tree; one no longer this user's leaves both.
    void addCloudProject(const TAdmProjectPtr &project);
    void removeProjectByUUID(const QString &uuid);
    QString quitProjectJsonFormatFromUserUUID(const QString &userUUID) const
    {
        return QuitProjectJson(userUUID);
    }
    void ExecuteBatchFile(QObject *sender);
    void DropDatabase(QObject *sender);
    void Preferences(QObject *sender);
    // Preferences, open or opened, showing the named pane.
    void openPreferencesPane(const QString &pane);
    void CheckForUpdates(QObject *sender);
    void ShowQCXWindow(QObject *sender);
    // The account window, run modally (an open one only comes to the front).
    void openQCXLoginWindow(bool newAccount = false);
    void placeUnderCloudButton(QWidget *window) const;
    void QCXLogout() { QCXLogout(false); }
    bool QCXLogout(bool switching);
    void removeKorvaneMainSyncObjects();
    void GoToSettingsSavePath(QObject *sender);
    // The Oracle command-line client in a terminal; NO when it did not start (asked for the client,
    // refused the connection or the terminal failed).
    bool runSQLPlus(const std::shared_ptr<SQLConnectionBase> &connection);

    // Cloud events. The centre may call them on any thread.
    void didQcxLoginWithCenter(QCXCenter *center, int result, int errorNo) override;
    void didQcxLogoutWithCenter(QCXCenter *center, int result) override;
    void willPerformBigSyncWithCenter(QCXCenter *center) override;
    void didPerformBigSyncWithCenter(QCXCenter *center, bool success) override;
    bool shouldQCXLogout(bool switching);
    void popSendEmailAgainMessage() override;
    void popLoginExpired() override;
    QCXLogin *qcxLoginWindow() const override { return m_cloud.m_qcxLoginWindow; }
    void reloadQueryHolderTreeItem(const std::shared_ptr<TAdmObject> &holder) override;
    void setUpToolbarLoginItem() override;
    void willSyncModelWithCenter();
    void didSyncModelWithCenter(bool success, const QString &projectUUID);
    // The cloud model files: their list and lock, the centre's model syncs, and the files changed here
    // sent when the program becomes active again (they are edited outside it).
    QList<std::shared_ptr<TAdmModel>> cloudModels() const override { return m_cloudModels->cloudModels(); }
    std::mutex &objLock() override { return m_cloudModels->objLock(); }
    void willSyncModelWithCenter(QCXCenter *center, const QCXCenterSyncData &data) override;
    void didSyncModelWithCenter(QCXCenter *center, bool success, bool clientSideChanged,
                                const QCXCenterSyncData &data) override;
    void syncChangedCloudModels();
    void willSyncQueryWithCenter();
    void didSyncQueryWithCenter(bool success, const TAdmObjectPtr &queryHolder);
    // The centre's query files: an upload, removal or rename (a batch too, partly failed or not) lists
    // the kind again, so that no row names a query gone elsewhere.
    void didAddOrUpdateCloudQueryWithCenter(QCXCenter *center, bool success) override;
    void didDeleteCloudQueryWithCenter(QCXCenter *center, bool success) override;
    void didRenameCloudQueryWithCenter(QCXCenter *center, bool success) override;
    // A sync of the cloud connections that changed this computer's lists (added, renamed or removed
    // ones, a failed sync too) shows them in the tree and the status line. The uploads, removals and
    // moves leave the tree to their callers, who select what they touched.
    void didSyncConnectionWithCenter(QCXCenter *center, bool success, bool clientSideChanged) override;
    using VGroupSyncData = CloudVGroupSyncData;
    void willSyncVGroupWithCenter(const VGroupSyncData *data);
    void didSyncVGroupWithCenter(bool success, const VGroupSyncData *data);
    void didUpdateSyncVGroupDirtyFlag(int typeId, bool result);
    // After a full sync, a shown list of a cloud connection's queries asks their cloud information again.
    void refreshListedCloudQueries();
    using PushData = CloudPushData;
    void didReceivePushNotificationWithData(const PushData *data);
    void didReceivePushNotificationWithData(const QCXCenterPushNotificationData *data) override;
    void syncVGroupWithType(int typeId) { (void)typeId; }
    void openQCXManagePlanWindow();
    int syncSucceed() const { return m_cloud.m_syncSucceed; }

protected:
    MainWindowCloudState m_cloud;
    std::shared_ptr<QCXCloudModels> m_cloudModels = std::make_shared<QCXCloudModels>();

private:
    QWidget *cloudAccountWindow() const;
    void afterProjectFailure();
    // The service's error number as the failed call left it.
    void afterProjectFailure(int errorNo);

    KorvaneMain &m_main;
};
