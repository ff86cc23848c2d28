// The model import wizard's connection picker: its items from the main window's lists, its
// answers as the picker's delegate, and the cloud syncs whose progress it shows.

#include "cloud/QCXCenter.h"
#include "mainwindow/ConnectionTreeDataSource.h"
#include "mainwindow/KorvaneApp.h"
#include "mainwindow/MainWindowServices.h"
#include "model/TAdmProject.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"
#include "tools/DMImportWizard.h"

#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

namespace {

const QString kProjectLoading = QStringLiteral("QCXCenterProject_Loading");
const QString kConnectionLoading = QStringLiteral("QCXCenterConn_Loading");

bool SignedInToCloud()
{
    QCXCenter *center = QCXCenter::defaultCenter();
    return center && center->isLogin();
}

} // namespace

void DMImportWizard::setupConnectionTreeUI()
{
    if (!m_connLoadingIndicator) {
        m_connLoadingIndicator = new QProgressBar(connectionListView);
        m_connLoadingIndicator->setObjectName(QStringLiteral("m_connLoadingIndicator"));
        m_connLoadingIndicator->setFixedSize(16, 16);
        m_connLoadingIndicator->setTextVisible(false);
        m_connLoadingIndicator->setRange(0, 1);
        m_connLoadingIndicator->hide();
    }
    connectionListView->setDataSource(&m_connectionList);
    connectionListView->setDelegate(this);
    // The wizard only reads the saved connections: Refresh is the one action it carries out.
    connectionListView->setShownConnectionButtons({KRVConnectionListView::ConnectionAction::Refresh});
}

void DMImportWizard::reloadServerList()
{
    MainWindowServices *main = MainWindowServices::shared();
    QList<TAdmProjectPtr> projects = main ? main->cloudProjects() : TAdmProject::projects();
    m_connectionList.reloadServerList(projects, TAdmServer::servers(), SignedInToCloud());
    connectionListView->reloadData();
}

void DMImportWizard::expandKorvaneCloudAndMyConnections()
{
    connectionListView->expandAll();
}

// The centre has no project or connection sync of its own to ask for yet: the items are rebuilt
// from the main window's lists, which its full sync keeps.
void DMImportWizard::loadConnectionsFromCloud()
{
    // The project list, then the connections; the picker is rebuilt from what the main window holds
    // afterwards, whatever either sync answered.
    const QPointer<DMImportWizard> self(this);
    QCXCenter *center = QCXCenter::defaultCenter();
    center->syncProjectWithQueuedCompletion([self, center](bool, bool) {
        center->syncConnectionWithQueuedCompletion([self](bool) {
            RunOnMainThread([self] {
                if (!self)
                    return;
                self->reloadServerList();
                self->expandKorvaneCloudAndMyConnections();
            });
        });
    });
}

void DMImportWizard::startConnLoadingIndicatorWithName(const QString &name)
{
    if (!m_connLoadingIndicator)
        return;
    m_connLoadingIndicator->move(connectionListView->width() - 20, 3);
    m_connectionList.startLoading(name);
    m_connLoadingIndicator->setRange(0, 0); // spinning
    m_connLoadingIndicator->show();
    m_connLoadingIndicator->raise();
}

void DMImportWizard::stopConnLoadingIndicatorWithName(const QString &name)
{
    if (!m_connLoadingIndicator)
        return;
    if (!m_connectionList.stopLoading(name)) {
        m_connLoadingIndicator->setRange(0, 1);
        m_connLoadingIndicator->hide();
    }
}

bool DMImportWizard::isConnLoadingIndicatorSpinning() const
{
    return m_connLoadingIndicator && m_connLoadingIndicator->isVisibleTo(connectionListView) &&
           m_connLoadingIndicator->maximum() == 0;
}

void DMImportWizard::observeCloudSyncs()
{
    // Posted on any thread; handled on the main thread, in the wizard's own time.
    NotificationCenter &center = NotificationCenter::defaultCenter();
    center.addObserver(
        QString::fromLatin1(QCXObjectWillSyncNotification), this, [this](const Notification &n) {
            const int type = n.userInfo.value(QString::fromLatin1(QCX_NOTIFY_KEY_OBJECT_TYPE)).toInt();
            QMetaObject::invokeMethod(
                this, [this, type] { willQCXObjectSync(type); }, Qt::QueuedConnection);
        });
    center.addObserver(
        QString::fromLatin1(QCXObjectDidSyncNotification), this, [this](const Notification &n) {
            const int type = n.userInfo.value(QString::fromLatin1(QCX_NOTIFY_KEY_OBJECT_TYPE)).toInt();
            QMetaObject::invokeMethod(
                this, [this, type] { didQCXObjectSync(type); }, Qt::QueuedConnection);
        });
}

void DMImportWizard::willQCXObjectSync(int objectType)
{
    if (objectType == QCXObjectTypeProject)
        startConnLoadingIndicatorWithName(kProjectLoading);
    else if (objectType == QCXObjectTypeConnection)
        startConnLoadingIndicatorWithName(kConnectionLoading);
}

void DMImportWizard::didQCXObjectSync(int objectType)
{
    if (objectType == QCXObjectTypeProject) {
        stopConnLoadingIndicatorWithName(kProjectLoading);
    } else if (objectType == QCXObjectTypeConnection) {
        stopConnLoadingIndicatorWithName(kConnectionLoading);
        reloadServerList();
        expandKorvaneCloudAndMyConnections();
    }
}

// On the picker's step Continue follows the selection, also when a rebuild of the list clears it;
// the later steps' Continue is the object tree's.
void DMImportWizard::connectionListViewSelectionDidChange(KRVConnectionListView *)
{
    if (currentStep() == 0 && !m_importing)
        btn_Continue->setEnabled(connectionChosen());
}

void DMImportWizard::connectionListViewDidDoubleClicked(KRVConnectionListView *)
{
    if (btn_Continue->isEnabled())
        goToStep(currentStep() + 1);
}

bool DMImportWizard::connectionListViewRefreshConnectionButtonClicked(KRVConnectionListView *)
{
    if (SignedInToCloud())
        loadConnectionsFromCloud();
    reloadServerList();
    expandKorvaneCloudAndMyConnections();
    return true;
}

// The picker's connection edits have no place in the wizard.
bool DMImportWizard::connectionListViewAddConnectionButtonClicked(KRVConnectionListView *, QObject *)
{
    return false;
}

bool DMImportWizard::connectionListViewRemoveConnectionButtonClicked(KRVConnectionListView *)
{
    return false;
}

bool DMImportWizard::connectionListViewEditConnectionButtonClicked(KRVConnectionListView *)
{
    return false;
}

bool DMImportWizard::connectionListViewImportConnectionButtonClicked(KRVConnectionListView *)
{
    return false;
}
