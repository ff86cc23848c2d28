#pragma once

// A cloud project: a shared folder of the cloud service holding connections, queries and model
// files of its members. The projects of the signed-in account are kept in the settings store under
// "projectsCloud" -> account UUID -> project UUID.

#include "model/TAdmFile.h"

#include <QList>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

class TAdmProject;
using TAdmProjectPtr = std::shared_ptr<TAdmProject>;

class TAdmProject : public TAdmNamedObject
{
public:
    // A project in its initial state (the argument is not used).
    static TAdmProjectPtr initWithAdmObject(const TAdmObject *object = nullptr);
    bool init() override;
    int entityTypeId() const override { return 80; }

    bool isOwner() const { return role().toLower() == QLatin1String("owner"); }
    bool isAdmin() const { return role().toLower() == QLatin1String("admin"); }
    bool isMember() const { return role().toLower() == QLatin1String("member"); }
    bool isGuest() const { return role().toLower() == QLatin1String("guest"); }

    void loadUserPreference(const QVariant &dictionary);
    QVariantMap userPreference() const;
    TAdmProjectPtr copyProject() const;

    QString qcxLoginUserUUID() const { return get(m_qcxLoginUserUUID); }
    void setQcxLoginUserUUID(const QString &v) { set(m_qcxLoginUserUUID, v); }
    QString qcxOwnerUserUUID() const { return get(m_qcxOwnerUserUUID); }
    void setQcxOwnerUserUUID(const QString &v) { set(m_qcxOwnerUserUUID, v); }
    QString qcxOwnerKorvaneID() const { return get(m_qcxOwnerKorvaneID); }
    void setQcxOwnerKorvaneID(const QString &v) { set(m_qcxOwnerKorvaneID, v); }
    QString qcxProjectUUID() const { return get(m_qcxProjectUUID); }
    void setQcxProjectUUID(const QString &v) { set(m_qcxProjectUUID, v); }
    QString qcxRole() const { return role(); }
    void setQcxRole(const QString &v) { set(m_qcxRole, v); }
    QString nameOld() const { return get(m_nameOld); }
    void setNameOld(const QString &v) { set(m_nameOld, v); }
    bool qcxProjectIsInitial() const { return m_qcxProjectIsInitial; }
    void setQcxProjectIsInitial(bool v) { m_qcxProjectIsInitial = v; }
    int64_t qcxProjectMembersCount() const { return m_qcxProjectMembersCount; }
    void setQcxProjectMembersCount(int64_t v) { m_qcxProjectMembersCount = v; }
    int64_t preventKrvSyncAccessCount() const { return m_preventKrvSyncAccessCount; }
    void setPreventKrvSyncAccessCount(int64_t v) { m_preventKrvSyncAccessCount = v; }
    bool didLoadModel() const { return m_didLoadModel; }
    void setDidLoadModel(bool v) { m_didLoadModel = v; }
    std::mutex &objLock() { return m_objLock; }

    // The process-wide project list (the main controller's list) and the lookup by project UUID.
    static QList<TAdmProjectPtr> &projects();
    static TAdmProjectPtr findProject(const QString &projectUUID);
    // The UUID of the project of that name (exact) and owner account, or empty.
    static QString projectUUIDOf(const QList<TAdmProjectPtr> &list, const QString &name,
                                 const QString &owner);
    static void sortProjects();
    static void sortProjects(QList<TAdmProjectPtr> *list, const QString &signedInUUID);

    // Name prompts. The checks answer the localisation key of the refusal, or an empty text.
    static std::optional<QString> obtainNewProjectName();
    static QString checkNewProjectName(const QString &text, const QList<TAdmProjectPtr> &list,
                                       const QString &signedInUUID);
    static QString checkProjectRename(const QString &text);
    using ProjectRenameDelegate = std::function<void(const TAdmProjectPtr &project, const QString &newName)>;
    static void showProjectPropertiesForProject(const TAdmProjectPtr &project,
                                                const ProjectRenameDelegate &delegate);

    // The settings store, for the signed-in account.
    static void saveProjectsIntoPlist();
    static void loadProjectsFromPlist() { loadProjectsFromPlist(&projects()); }
    static void loadProjectsFromPlist(QList<TAdmProjectPtr> *list);
    // The same for a given account UUID (an empty one stores and loads nothing).
    static void saveProjectsIntoPlist(const QList<TAdmProjectPtr> &list, const QString &accountUUID);
    static void loadProjectsFromPlist(QList<TAdmProjectPtr> *list, const QString &accountUUID);

private:
    QString role() const { return get(m_qcxRole); }
    QString get(const QString &field) const
    {
        std::lock_guard<std::mutex> guard(m_fieldLock);
        return field;
    }
    void set(QString &field, const QString &value)
    {
        std::lock_guard<std::mutex> guard(m_fieldLock);
        field = value;
    }

    QString m_qcxLoginUserUUID, m_qcxOwnerUserUUID, m_qcxOwnerKorvaneID, m_qcxProjectUUID;
    bool m_qcxProjectIsInitial = false;
    QString m_qcxRole;
    int64_t m_qcxProjectMembersCount = 0;
    int64_t m_preventKrvSyncAccessCount = 0;
    QString m_nameOld;
    std::mutex m_objLock;
    bool m_didLoadModel = false;
    mutable std::mutex m_fieldLock;
};

// YES when the text holds none of \\ / : * ? " < > | (names the cloud service accepts).
bool isValidCloudObjectName(const QString &text);

// A model file of a cloud project, with the flags the sync client keeps for it. Its name is the file
// name without the model extension; the extension says the model type.
class TAdmModel : public TAdmFile
{
public:
    // "physical", "logical" or "conceptual" for "kdm", "kdml" and "kdmc" (with or without the dot, in
    // any letter case); "" for any other extension.
    static QString modelTypeByFileExtension(const QString &extension);
    // The model of the file at the path for the project; none for a file without a model extension.
    static std::shared_ptr<TAdmModel> modelWithPath(const QString &path, const QString &projectUUID);
    // The path's extension without the dot.
    QString filePathExtension() const override;
    // The file's name with its extension.
    QString fileName() const;

    bool qcxDirtyFlag() const { return m_qcxDirtyFlag; }
    void setQcxDirtyFlag(bool v) { m_qcxDirtyFlag = v; }
    bool qcxSync() const { return m_qcxSync; }
    void setQcxSync(bool v) { m_qcxSync = v; }
    QString tmpSavingPath() const { return m_tmpSavingPath; }
    void setTmpSavingPath(const QString &path) { m_tmpSavingPath = path; }
    QString defaultThumbnailPath() const { return m_defaultThumbnailPath; }
    QString defaultPreviewImagePath() const { return m_defaultPreviewImagePath; }

private:
    std::atomic<bool> m_qcxDirtyFlag{false}; // set by the library's threads and the dirty-flag update
    bool m_qcxSync = false;
    QString m_tmpSavingPath, m_defaultThumbnailPath, m_defaultPreviewImagePath;
};
