// Model files in the cloud: the sync of one project's model files or of a list of them across
// projects, the dirty flags a sync leaves, the cloud information of one model, and one model file
// added, updated, removed or renamed.

#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterFiles.h"

#include "app/ApplicationFolders.h"
#include "cloud/sync/korvanesync.h"
#include "model/TAdmProject.h"

#include <QFileInfo>
#include <QStringList>
#include <mutex>

namespace {

QByteArray NfcUtf8(const QString &text)
{
    return text.normalized(QString::NormalizationForm_C).toUtf8();
}

} // namespace

QString QCXCenter::localModelDirectory()
{
    // Library threads ask too: one of them chooses and stores the folder.
    static std::mutex choosing;
    std::lock_guard hold(choosing);
    QVariantMap preferences = GetPreferencesDictionary();
    const QString chosen = preferences.value(QStringLiteral("DataModelsPath")).toString();
    if (!chosen.isEmpty())
        return chosen;
    // Earlier runs kept the models in "models": that folder stays theirs.
    const QString earlier = KorvaneApplicationSupportFolder() + QStringLiteral("/models");
    const QString folder = QFileInfo(earlier).isDir()
                               ? earlier
                               : KorvaneApplicationSupportFolder() + QStringLiteral("/DataModels");
    preferences.insert(QStringLiteral("DataModelsPath"), folder);
    StorePreferencesDictionary(preferences);
    return folder;
}

void QCXCenter::syncModels(const QList<std::shared_ptr<TAdmModel>> &models,
                           const SyncCompletion &queuedCompletion)
{
    if (models.isEmpty())
        return;
    nlohmann::json files = nlohmann::json::array();
    QList<QByteArray> projects;
    for (const auto &model : models) {
        if (!model)
            continue;
        const QByteArray project = model->qcxProjectUUID().toUtf8();
        files.push_back(
            {{"file_name", NfcUtf8(model->name()).toStdString()},
             {"file_type", "model"},
             {"subtype", TAdmModel::modelTypeByFileExtension(model->filePathExtension()).toStdString()},
             {"proj_id", project.toStdString()},
             {"local_path", NfcUtf8(model->path()).toStdString()}});
        if (!projects.contains(project))
            projects.append(project);
    }
    for (const QByteArray &project : projects)
        qcx_prepare_new_files_meta(m_korvaneSyncData, 1, project.constData(), nullptr, 0, nullptr, nullptr);
    const std::string list = nlohmann::json{{"files", files}}.dump();
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    m_qcxOperationQueue.addOperation([this, list, caller, queuedCompletion] {
        int result = 0;
        int32_t changed = 0;
        if (networkConnected())
            result = qcx_sync_models_in_json(m_korvaneSyncData, list.c_str(), &changed);
        noteSyncResult(result);
        if (queuedCompletion)
            caller.run([queuedCompletion, result, changed] { queuedCompletion(result == 0, changed != 0); });
        postOnMainQueue(QCXObjectDidSyncCrossProjectObjectNotification,
                        {{QCX_NOTIFY_KEY_SYNC_RESULT, result},
                         {QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeModelFile)}});
    });
}

void QCXCenter::syncModelWithData(const QCXCenterModelSyncData &data, const SyncCompletion &queuedCompletion)
{
    const auto shared = std::make_shared<QCXCenterModelSyncData>(data);
    const auto will = [this, shared] {
        tellDelegates<QCXCenterQCXModelDelegate>(Model, [this, shared](QCXCenterQCXModelDelegate &d) {
            d.willSyncModelWithCenter(this, *shared);
        });
    };
    const auto step = [this, shared]() -> std::pair<int, bool> {
        qcx_prepare_new_files_meta(m_korvaneSyncData, 1, shared->projectUUID(), nullptr, 0, nullptr, nullptr);
        int result = 0;
        int32_t changed = 0;
        if (networkConnected())
            result = qcx_sync_file(m_korvaneSyncData, 1, shared->projectUUID(), nullptr, 0, nullptr, nullptr,
                                   nullptr, &changed);
        noteSyncResult(result);
        return {result, changed != 0};
    };
    const auto did = [this, shared](int result, bool changed) {
        tellDelegates<QCXCenterQCXModelDelegate>(Model, [&](QCXCenterQCXModelDelegate &d) {
            d.didSyncModelWithCenter(this, result == 0, changed, *shared);
        });
    };
    const QString key =
        QStringLiteral("TAdmModelSync_%1")
            .arg(shared->projectUUID() ? QString::fromUtf8(shared->projectUUID()) : QStringLiteral("(null)"));
    runContainerSync(key, QCXObjectTypeModelFile, shared, will, step, did, queuedCompletion);
}

void QCXCenter::updateModelDirtyFlagAsyncWithData(const QCXCenterModelSyncData &data, bool syncResult,
                                                  const std::function<void()> &completion)
{
    const auto shared = std::make_shared<QCXCenterModelSyncData>(data);
    const QCXOperationQueue::Caller caller = QCXOperationQueue::caller();
    // Its own thread: it may overlap the serial queue's work.
    krv_dispatch_async_queue(nullptr, [this, shared, syncResult, completion, caller] {
        qcx_prepare_new_files_meta(m_korvaneSyncData, 1, shared->projectUUID(), nullptr, 0, nullptr, nullptr);
        struct_qcx_string_list *synced = qcx_get_synced_files(m_korvaneSyncData, 1, shared->projectUUID(),
                                                              nullptr, 0, nullptr, nullptr, nullptr);
        if (synced) {
            const QSet<QByteArray> names = SyncedFileNames(synced);
            if (const std::shared_ptr<QCXSyncModelHolder> holder = shared->modelHolder.lock()) {
                const QString project = QString::fromUtf8(shared->projectUUID());
                std::lock_guard guard(holder->objLock());
                for (const auto &model : holder->cloudModels())
                    if (model && model->qcxProjectUUID() == project)
                        model->setQcxDirtyFlag(!names.contains(NfcUtf8(model->fileName())));
            }
            qcx_get_synced_files_free(m_korvaneSyncData, synced);
        }
        if (completion)
            caller.run(completion);
        postOnMainQueue(
            QCXObjectDidUpdateDirtyFlagNotification,
            {{QCX_NOTIFY_KEY_USERDATA, QVariant::fromValue(std::shared_ptr<const QCXCenterSyncData>(shared))},
             {QCX_NOTIFY_KEY_SYNC_RESULT, syncResult ? 0 : 1},
             {QCX_NOTIFY_KEY_OBJECT_TYPE, int(QCXObjectTypeModelFile)}});
    });
}

void QCXCenter::getModelCachedObjectInfoFromSyncWithTAdmModel(
    const std::shared_ptr<TAdmModel> &model, const QString &projectUUID,
    const std::function<void(bool)> &queuedCompletion)
{
    if (!model)
        return;
    const nlohmann::json request = {
        {"objects",
         {{{"object_type", "file"},
           {"file_type", "model"},
           {"model_type", TAdmModel::modelTypeByFileExtension(model->filePathExtension()).toStdString()},
           {"vgroup_type", ""},
           {"proj_id", projectUUID.toStdString()},
           {"conn_id", ""},
           {"catalog_name", ""},
           {"schema_name", ""},
           {"object_name", NfcUtf8(model->name()).toStdString()}}}}};
    fetchCachedObjectInfo(request, *model, queuedCompletion);
}

QCXCenter::FileOperation
QCXCenter::modelFileOperation(const char *willNotification, const char *didNotification, const char *titleKey,
                              bool retitle, void (QCXCenterQCXModelDelegate::*will)(QCXCenter *),
                              void (QCXCenterQCXModelDelegate::*did)(QCXCenter *, bool))
{
    return {
        willNotification,
        didNotification,
        titleKey,
        retitle,
        QCXObjectTypeModelFile,
        [this, will] { tellDelegates<QCXCenterQCXModelDelegate>(Model, [&](auto &d) { (d.*will)(this); }); },
        [this, did](bool success) {
            tellDelegates<QCXCenterQCXModelDelegate>(Model, [&](auto &d) { (d.*did)(this, success); });
        },
        [](TAdmFile *file) { return dynamic_cast<TAdmModel *>(file) != nullptr; }};
}

void QCXCenter::addOrUpdateTAdmModel(const std::shared_ptr<TAdmModel> &model,
                                     const std::function<void(bool)> &completion)
{
    runFileOperation(
        modelFileOperation(QCXObjectWillAddOrUpdateNotification, QCXObjectDidAddOrUpdateNotification,
                           "updatingtokorvanecloud", true,
                           &QCXCenterQCXModelDelegate::willAddOrUpdateCloudModelWithCenter,
                           &QCXCenterQCXModelDelegate::didAddOrUpdateCloudModelWithCenter),
        model,
        [this](void *handle) {
            return qcx_sync_add_or_update_obj_file_to_sync(m_korvaneSyncData, 1, handle, 1);
        },
        completion);
}

void QCXCenter::removeTAdmModel(const std::shared_ptr<TAdmModel> &model,
                                const std::function<void(bool)> &completion)
{
    runFileOperation(
        modelFileOperation(QCXObjectWillDeleteNotification, QCXObjectDidDeleteNotification,
                           "deletingfromkorvanecloud", true,
                           &QCXCenterQCXModelDelegate::willDeleteCloudModelWithCenter,
                           &QCXCenterQCXModelDelegate::didDeleteCloudModelWithCenter),
        model,
        [this](void *handle) {
            return qcx_sync_remove_obj_file_from_sync_and_delete(m_korvaneSyncData, 1, handle, 1);
        },
        completion);
}

void QCXCenter::renameTAdmModel(const std::shared_ptr<TAdmModel> &model, const QString &newName,
                                const std::function<void(bool)> &completion)
{
    const QByteArray name = NfcUtf8(newName);
    runFileOperation(
        modelFileOperation(QCXObjectWillRenameNotification, QCXObjectDidRenameNotification,
                           "renaminginkorvanecloud", false,
                           &QCXCenterQCXModelDelegate::willRenameCloudModelWithCenter,
                           &QCXCenterQCXModelDelegate::didRenameCloudModelWithCenter),
        model,
        [this, name](void *handle) {
            return qcx_sync_rename_obj_file_in_sync(m_korvaneSyncData, 1, handle, name.constData(), 1);
        },
        completion);
}
