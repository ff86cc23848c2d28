/*
 * Keeps a list of the model files found on disk and syncs them, telling what to send by comparing
 * a file's stamp with the one recorded after its last successful sync. Both ways of syncing first
 * reread the folders, then hand the models to the centre, and the completion records new stamps on
 * success. The lock covers the list and the stamps and is not recursive, so it must not be held
 * when reload, noteInStep or changedModels is called.
 */
#include "cloud/QCXCloudModels.h"

#include "cloud/QCXCenter.h"
#include "model/TAdmProject.h"

#include <QDir>
#include <QFileInfo>

void QCXCloudModels::reload()
{
    const QString folder = QCXCenter::localModelDirectory();
    QList<std::shared_ptr<TAdmModel>> found;
    std::lock_guard guard(m_lock);
    for (const TAdmProjectPtr &project : TAdmProject::projects()) {
        const QString uuid = project ? project->qcxProjectUUID() : QString();
        if (uuid.isEmpty())
            continue;
        const QDir projectFolder(folder + QLatin1Char('/') + uuid);
        for (const QFileInfo &entry :
             projectFolder.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
            const auto kept = std::find_if(m_models.begin(), m_models.end(), [&](const auto &model) {
                return model->path() == entry.filePath() && model->qcxProjectUUID() == uuid;
            });
            if (kept != m_models.end())
                found.append(*kept);
            else if (auto model = TAdmModel::modelWithPath(entry.filePath(), uuid))
                found.append(model);
        }
    }
    m_models = found;
}

QCXCloudModels::Stamp QCXCloudModels::stampOf(const TAdmModel &model)
{
    const QFileInfo info(model.path());
    // A missing file gives -1 for both values. That is also what a path with no record compares
    // as, so a file never recorded counts as changed.
    return info.exists() ? Stamp{model.lastModifiedTimeInUnix(), info.size()} : Stamp{};
}

void QCXCloudModels::noteInStep(const QString &projectUUID)
{
    std::lock_guard guard(m_lock);
    for (const auto &model : QCXCenter::retrieveArray(m_models, projectUUID))
        m_inStep.insert(model->path(), stampOf(*model));
}

void QCXCloudModels::syncProject(QCXCenter &center, const QString &projectUUID)
{
    reload();
    // The completion holds the list weakly, so a sync that ends after it is gone does nothing.
    // center is captured by reference and must outlive the sync.
    const std::weak_ptr<QCXCloudModels> weak = weak_from_this();
    const QCXCenterModelSyncData data(projectUUID, weak);
    center.syncModelWithData(data, [weak, &center, data, projectUUID](bool success, bool) {
        const std::shared_ptr<QCXCloudModels> self = weak.lock();
        if (!self)
            return;
        if (success) {
            if (const TAdmProjectPtr project = TAdmProject::findProject(projectUUID))
                project->setDidLoadModel(true);
            // The sync may have added files, so the folders are reread before the stamps are
            // taken; otherwise a file just received would look changed afterwards.
            self->reload();
            self->noteInStep(projectUUID);
        }
        center.updateModelDirtyFlagAsyncWithData(data, success, {});
    });
}

void QCXCloudModels::syncAllProjects(QCXCenter &center)
{
    for (const TAdmProjectPtr &project : TAdmProject::projects())
        if (project && !project->qcxProjectUUID().isEmpty())
            syncProject(center, project->qcxProjectUUID());
}

QList<std::shared_ptr<TAdmModel>> QCXCloudModels::changedModels()
{
    reload();
    QList<std::shared_ptr<TAdmModel>> changed;
    std::lock_guard guard(m_lock);
    for (const auto &model : m_models)
        if (m_inStep.value(model->path()) != stampOf(*model))
            changed.append(model);
    return changed;
}

void QCXCloudModels::syncChangedModels(QCXCenter &center)
{
    const QList<std::shared_ptr<TAdmModel>> changed = changedModels();
    if (changed.isEmpty())
        return;
    const std::weak_ptr<QCXCloudModels> weak = weak_from_this();
    center.syncModels(changed, [weak, changed](bool success, bool) {
        const std::shared_ptr<QCXCloudModels> self = weak.lock();
        // After a failure neither stamps nor dirty flags are touched, so the same models are found
        // again next time.
        if (!success || !self)
            return;
        std::lock_guard guard(self->m_lock);
        for (const auto &model : changed) {
            self->m_inStep.insert(model->path(), stampOf(*model));
            model->setQcxDirtyFlag(false);
        }
    });
}
