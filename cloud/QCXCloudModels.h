#pragma once

// The main controller's cloud model files: one TAdmModel per model file in each cloud project's
// subfolder of the local model folder ("<local model folder>/<project uuid>/"). The sync client only
// moves their bytes; no window opens them. After a full sync every project's models are synced, after
// a pushed change of a model file that project's, and files changed here since go up together.

#include "cloud/QCXCenterDelegates.h"

#include <QHash>
#include <QList>
#include <QString>
#include <memory>
#include <mutex>

class QCXCenter;
class TAdmModel;

// Owned by a shared pointer: the syncs it starts end after it only when it is still there.
class QCXCloudModels : public QCXSyncModelHolder, public std::enable_shared_from_this<QCXCloudModels>
{
public:
    // Callers hold objLock while they read the list.
    QList<std::shared_ptr<TAdmModel>> cloudModels() const override { return m_models; }
    std::mutex &objLock() override { return m_lock; }

    // Reads the model files of the listed projects' folders again; the object of a file still there
    // is kept, with its dirty flag.
    void reload();
    // Syncs every listed project's models; each one synced sets the project's didLoadModel.
    void syncAllProjects(QCXCenter &center);
    // Syncs one project's models (a pushed change named one of them).
    void syncProject(QCXCenter &center, const QString &projectUUID);
    // Sends the models whose file changed since they were last in step, in one call; none: nothing.
    void syncChangedModels(QCXCenter &center);
    // The models whose file is new or changed since it was last in step.
    QList<std::shared_ptr<TAdmModel>> changedModels();

private:
    // The file's modification time and size as last in step, per path.
    struct Stamp
    {
        int64_t modified = -1, size = -1;
        bool operator==(const Stamp &) const = default;
    };
    static Stamp stampOf(const TAdmModel &model);
    // The project's models now on disk count as in step.
    void noteInStep(const QString &projectUUID);

    QList<std::shared_ptr<TAdmModel>> m_models;
    QHash<QString, Stamp> m_inStep;
    std::mutex m_lock;
};
