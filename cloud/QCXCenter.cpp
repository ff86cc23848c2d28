#include "cloud/QCXCenter.h"

#include "cloud/QCXQueryHolders.h"

#include "app/CloudServiceAddress.h"
#include "cloud/QCXCenterHostTables.h"
#include "cloud/sync/korvanesync.h"
#include "platform/Alert.h"
#include "platform/Localized.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QSysInfo>
#include <QWidget>
#include <stdexcept>

QString CloudQuotaToolTipKey(float usedShare)
{
    if (usedShare >= 1.0f)
        return QStringLiteral("korvanecloudquotafullmsg");
    if (usedShare >= 0.9f)
        return QStringLiteral("korvanecloudquotanearfullmsg");
    return QString();
}

QCXCenter *QCXCenter::defaultCenter()
{
    static QCXCenter *center = [] {
        QCXRegisterHostCallbackTables();
        static QCXCenter made;
        return &made;
    }();
    return center;
}

namespace {

std::mutex &CentersLock()
{
    static std::mutex lock;
    return lock;
}

std::set<const QCXCenter *> &LiveCenters()
{
    static std::set<const QCXCenter *> centers;
    return centers;
}

// The push listeners' requests go through the client's queues, which do not outlive the application
// object: they end with it.
void StopPushListenersAtExit()
{
    std::vector<struct_qcx_data *> records;
    {
        std::lock_guard lock(CentersLock());
        for (const QCXCenter *center : LiveCenters())
            records.push_back(center->korvaneSyncData());
    }
    for (struct_qcx_data *record : records)
        qcx_stop_push_listener(record);
}

} // namespace

QCXCenter *QCXCenter::centerOfRecord(const struct_qcx_data *data)
{
    if (!data)
        return nullptr;
    auto *center = static_cast<QCXCenter *>(data->client);
    std::lock_guard lock(CentersLock());
    return LiveCenters().count(center) && center->m_korvaneSyncData == data ? center : nullptr;
}

QCXCenter::QCXCenter() : m_korvaneSyncData(qcx_create_data(this, 3, 1))
{
    {
        std::lock_guard lock(CentersLock());
        LiveCenters().insert(this);
    }
    static std::once_flag stopsAtExit;
    std::call_once(stopsAtExit, [] { qAddPostRoutine(StopPushListenersAtExit); });
    updateServiceAddress();
    m_serviceAddressObserver = NotificationCenter::defaultCenter().addObserver(
        kCloudServiceAddressDidChangeNotification, nullptr,
        [this](const Notification &) { updateServiceAddress(); });
    m_queryHolderObserver = NotificationCenter::defaultCenter().addObserver(
        QCXObjectDidUpdateDirtyFlagNotification, nullptr, [this](const Notification &n) {
            const std::shared_ptr<TAdmObject> holder = QueryHolderToRefresh(n.userInfo);
            // Queued again: the tree is redrawn after the handler.
            if (!holder)
                return;
            RunOnMainThread([controller = QPointer<QObject>(mainController()), holder] {
                if (auto *main = dynamic_cast<QCXCenterMainControllerProtocol *>(controller.data()))
                    main->reloadQueryHolderTreeItem(holder);
            });
        });
}

void QCXCenter::updateServiceAddress()
{
    qcx_set_data_service_address(m_korvaneSyncData, CloudServiceAddress().toUtf8().constData());
}

QCXCenter::~QCXCenter()
{
    {
        std::lock_guard lock(CentersLock());
        LiveCenters().erase(this);
    }
    NotificationCenter::defaultCenter().removeObserver(m_serviceAddressObserver);
    NotificationCenter::defaultCenter().removeObserver(m_queryHolderObserver);
    m_qcxOperationQueue.cancelAllOperations();
    m_qcxPriorityOperationQueue.cancelAllOperations();
    qcx_set_cancel_all(m_korvaneSyncData, 1);
    m_qcxOperationQueue.waitUntilAllOperationsAreFinished();
    m_qcxPriorityOperationQueue.waitUntilAllOperationsAreFinished();
    qcx_finalize_data(m_korvaneSyncData);
    qcx_free_data(m_korvaneSyncData);
}

void QCXCenter::setMainController(QObject *controller)
{
    if (m_mainController && m_mainController != controller)
        throw std::logic_error("Exception: Main Controller can only be set once.");
    m_mainController = controller;
    qcx_set_data_device_identifier(m_korvaneSyncData, 0, 1, OSVersion().toUtf8().constData(),
                                   QSysInfo::currentCpuArchitecture().toUtf8().constData(),
                                   getMacAddress().toUtf8().constData());
    loadLoginData();
    qcx_init_data(m_korvaneSyncData, 0);
}

void QCXCenter::addDelegate(DelegateKind kind, QObject *delegate)
{
    if (!delegate || kind >= DelegateKindCount)
        return;
    std::lock_guard lock(m_delegatesLock);
    QList<QPointer<QObject>> &registry = m_delegates[kind];
    registry.removeIf([](const QPointer<QObject> &entry) { return entry.isNull(); });
    if (!registry.contains(delegate))
        registry.append(delegate);
}

void QCXCenter::removeDelegate(DelegateKind kind, QObject *delegate)
{
    if (kind >= DelegateKindCount)
        return;
    std::lock_guard lock(m_delegatesLock);
    m_delegates[kind].removeIf(
        [delegate](const QPointer<QObject> &entry) { return entry.isNull() || entry == delegate; });
}

QList<QObject *> QCXCenter::delegates(DelegateKind kind) const
{
    QList<QObject *> live;
    if (kind >= DelegateKindCount)
        return live;
    std::lock_guard lock(m_delegatesLock);
    for (const QPointer<QObject> &entry : m_delegates[kind])
        if (entry)
            live << entry.data();
    return live;
}

void QCXCenter::removeFromAllDelegates(QObject *delegate)
{
    for (int kind = 0; kind < DelegateKindCount; ++kind)
        removeDelegate(static_cast<DelegateKind>(kind), delegate);
    if (m_mainController == delegate)
        m_mainController = nullptr;
}

bool QCXCenter::beginObjectSync(const QString &key)
{
    std::lock_guard lock(m_objectSyncLock);
    return objectSyncSet.insert(key).second;
}

void QCXCenter::endObjectSync(const QString &key)
{
    std::lock_guard lock(m_objectSyncLock);
    objectSyncSet.erase(key);
}

bool QCXCenter::networkConnected() const
{
    if (m_backend)
        return m_backend->networkConnected();
    return m_networkProbe ? m_networkProbe() : ::networkConnected();
}

void QCXCenter::popupMsgGenericNetworkErr(QWidget *window)
{
    auto *box = NewSheet(QMessageBox::Warning, Localized("warning"), Localized("qcxMsgGenericNetworkErr"),
                         QString(), QMessageBox::Ok, window);
    box->setObjectName(QStringLiteral("QCXNetworkError"));
    box->button(QMessageBox::Ok)->setText(Localized("ok"));
    box->open();
}

void QCXCenter::tellFailure(QWidget *window, const QString &heading, const QString &subject, int64_t errorNo)
{
    if (!networkConnected()) {
        popupMsgGenericNetworkErr(window);
        return;
    }
    const QString reason = QCXGetErrMessage(errorNo);
    auto *box =
        NewSheet(QMessageBox::Warning, Localized("warning"), QString(), QString(), QMessageBox::Ok, window);
    QStringList parts{subject, reason};
    parts.removeAll(QString());
    SetPlainAlertTexts(*box, heading, parts.join(u'\n'));
    box->setObjectName(QStringLiteral("QCXFailure"));
    box->button(QMessageBox::Ok)->setText(Localized("ok"));
    box->open();
}

QString QCXCenter::errorMessageWithErrorNumber(int errorNo)
{
    return QCXGetErrMessage(errorNo);
}

void QCXCenter::postOnMainQueue(const char *name, const QVariantMap &userInfo)
{
    const QString notification = QString::fromLatin1(name);
    RunOnMainThread([this, notification, userInfo] {
        NotificationCenter::defaultCenter().postNotification(
            notification, QVariant::fromValue(static_cast<void *>(this)), userInfo);
    });
}

QWidget *QCXCenter::windowForErrors(QWidget *mainWindow) const
{
    if (m_errorPopingHandler)
        if (QWidget *window = m_errorPopingHandler->windowToPopQCXCenterError())
            return window;
    return mainWindow;
}
