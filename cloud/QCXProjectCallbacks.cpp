#include "cloud/QCXProjectCallbacks.h"

#include "cloud/QCXCenter.h"
#include "cloud/QCXCenterShared.h"
#include "cloud/QCXCenterSyncData.h"
#include "model/TAdmProject.h"
#include "platform/MainThread.h"
#include "platform/NotificationCenter.h"

#include <nlohmann/json.hpp>

namespace {

TAdmProject *ProjectOf(void *handle)
{
    return static_cast<TAdmProject *>(handle);
}

void SetProjectText(void *project, const char *value, void (TAdmProject::*setter)(const QString &))
{
    if (project && value)
        runOnMainQueue(
            [project, text = QString::fromUtf8(value), setter] { (ProjectOf(project)->*setter)(text); });
}

void PostProjectChange(struct_qcx_data *data, const char *projectUUID, const char *name)
{
    if (data && projectUUID)
        QCXPostProjectChange(QCXCenter::centerOfRecord(data), QString::fromUtf8(projectUUID), name);
}

} // namespace

// Posted later on the main thread: the library's thread goes on.
void QCXPostProjectChange(QCXCenter *center, const QString &projectUUID, const char *name)
{
    void *object = center;
    RunOnMainThread([object, uuid = projectUUID, notification = QString::fromLatin1(name)] {
        NotificationCenter::defaultCenter().postNotification(
            notification, QVariant::fromValue(object),
            {{QString::fromLatin1(QCX_NOTIFY_KEY_USERDATA),
              QVariant::fromValue(std::shared_ptr<const QCXCenterSyncData>(
                  QCXCenterSyncData::syncDataWithUUID({}, 0, {}, {}, {}, uuid)))}});
    });
}

void korvane_sync_client_notify_project_has_new_activities(struct_qcx_data *data, const char *project_uuid)
{
    PostProjectChange(data, project_uuid, QCXActivityDidChangedNotification);
}

void korvane_sync_client_notify_project_has_member_changes(struct_qcx_data *data, const char *project_uuid)
{
    PostProjectChange(data, project_uuid, QCXProjectMemberDidChangedNotification);
}

void korvane_sync_client_get_obj_projects_json(struct_qcx_data *data, struct_qcx_json *out)
{
    if (!data || !out)
        return;
    nlohmann::ordered_json projects = nlohmann::ordered_json::array();
    runOnMainQueue([&projects] {
        for (const TAdmProjectPtr &project : TAdmProject::projects()) {
            if (!project)
                continue;
            nlohmann::ordered_json entry;
            entry["client_obj"] = reinterpret_cast<uint64_t>(project.get());
            entry["proj_is_initial"] = project->qcxProjectIsInitial();
            entry["proj_id"] = project->qcxProjectUUID().toStdString();
            entry["proj_name"] = project->name().toStdString();
            entry["user_id"] = project->qcxOwnerUserUUID().toStdString();
            entry["korvane_id"] = project->qcxOwnerKorvaneID().toStdString();
            entry["proj_role"] = project->qcxRole().toStdString();
            entry["proj_members_count"] = project->qcxProjectMembersCount();
            projects.push_back(std::move(entry));
        }
    });
    qcx_json_set_string(out, nlohmann::ordered_json{{"projects", projects}}.dump(4).c_str());
}

void korvane_sync_client_get_obj_project_by_ptr(struct_qcx_data *data, void *project,
                                                struct_qcx_project_record *record)
{
    if (!data || !project || !record)
        return;
    const TAdmProject *p = ProjectOf(project);
    record->client_obj = project;
    qcx_string_set(record->owner_user_uuid, p->qcxOwnerUserUUID().toUtf8().constData());
    qcx_string_set(record->owner_korvane_id, p->qcxOwnerKorvaneID().toUtf8().constData());
    qcx_string_set(record->project_uuid, p->qcxProjectUUID().toUtf8().constData());
    qcx_string_set(record->name, p->name().toUtf8().constData());
    qcx_string_set(record->role, p->qcxRole().toUtf8().constData());
    record->members_count = static_cast<int32_t>(p->qcxProjectMembersCount());
}

namespace {

QString ValidProjectText(const struct_qcx_string *text)
{
    return qcx_string_valid(text) ? QString::fromUtf8(qcx_string_get(text)) : QString();
}

// The listed project whose uuid (or name) is the text, letter case ignored.
TAdmProjectPtr FindProjectBy(const QString &text, QString (TAdmProject::*field)() const)
{
    for (const TAdmProjectPtr &project : TAdmProject::projects())
        if (project && !text.isEmpty() &&
            QString::compare((project.get()->*field)(), text, Qt::CaseInsensitive) == 0)
            return project;
    return nullptr;
}

// The record's fields into the project; texts only where the record holds them.
void TakeProjectRecord(TAdmProject &project, const struct_qcx_project_record &record, const QString &signedIn)
{
    if (qcx_string_valid(record.project_uuid))
        project.setQcxProjectUUID(ValidProjectText(record.project_uuid));
    project.setQcxLoginUserUUID(signedIn);
    if (qcx_string_valid(record.owner_user_uuid))
        project.setQcxOwnerUserUUID(ValidProjectText(record.owner_user_uuid));
    if (qcx_string_valid(record.owner_korvane_id))
        project.setQcxOwnerKorvaneID(ValidProjectText(record.owner_korvane_id));
    project.setQcxProjectIsInitial(record.is_initial != 0);
    if (qcx_string_valid(record.role))
        project.setQcxRole(ValidProjectText(record.role));
    project.setQcxProjectMembersCount(record.members_count);
}

QString SignedInUser(const struct_qcx_data *data)
{
    return data->user_info ? QString::fromUtf8(qcx_string_get(data->user_info->user_uuid)) : QString();
}

} // namespace

int32_t korvane_sync_client_add_obj_project(struct_qcx_data *data, struct_qcx_project_record *record,
                                            void **out_new, void **out_existing)
{
    if (!data || !record || !out_new || !out_existing)
        return QCX_FAILED;
    int32_t answer = QCX_FAILED;
    runOnMainQueue([&] {
        if (const TAdmProjectPtr existing =
                FindProjectBy(ValidProjectText(record->project_uuid), &TAdmProject::qcxProjectUUID)) {
            *out_existing = existing.get();
            answer = QCX_REFUSED;
            return;
        }
        const TAdmProjectPtr project = TAdmProject::initWithAdmObject();
        TAdmProject::projects().append(project);
        if (qcx_string_valid(record->name))
            project->setName(ValidProjectText(record->name));
        TakeProjectRecord(*project, *record, SignedInUser(data));
        *out_new = project.get();
        answer = QCX_OK;
    });
    return answer;
}

int32_t korvane_sync_client_update_obj_project(struct_qcx_data *data, void *project,
                                               struct_qcx_project_record *record)
{
    if (!data || !project || !record)
        return QCX_FAILED;
    int32_t answer = QCX_FAILED;
    runOnMainQueue([&] {
        TAdmProject *p = ProjectOf(project);
        const QString name = ValidProjectText(record->name);
        // A name another project has, or the same in another letter case, is refused.
        if (p->preventKrvSyncAccessCount() > 0 ||
            (name != p->name() && FindProjectBy(name, &TAdmProject::name))) {
            answer = QCX_REFUSED;
            return;
        }
        p->setName(name);
        TakeProjectRecord(*p, *record, SignedInUser(data));
        answer = QCX_OK;
    });
    return answer;
}

int32_t korvane_sync_client_remove_obj_project(struct_qcx_data *data, void *project)
{
    if (!data || !project)
        return QCX_FAILED;
    int32_t answer = QCX_FAILED;
    runOnMainQueue([&] {
        if (ProjectOf(project)->preventKrvSyncAccessCount() > 0) {
            answer = QCX_REFUSED;
            return;
        }
        TAdmProject::projects().removeIf([project](const TAdmProjectPtr &p) { return p.get() == project; });
        answer = QCX_OK;
    });
    return answer;
}

int32_t korvane_sync_client_can_obj_project_sync(struct_qcx_data *data, void *project)
{
    if (!data || !project)
        return 0;
    int32_t answer = 0;
    runOnMainQueue([&] { answer = ProjectOf(project)->preventKrvSyncAccessCount() == 0 ? 1 : 0; });
    return answer;
}

int32_t korvane_sync_client_rename_obj_project(struct_qcx_data *data, void *project, struct_qcx_string *name)
{
    if (!data || !project || !name)
        return QCX_FAILED;
    runOnMainQueue([project, text = QString::fromUtf8(qcx_string_get(name))] {
        ProjectOf(project)->setNameOld(text);
        ProjectOf(project)->setName(text);
    });
    return QCX_OK;
}

void korvane_sync_client_update_obj_project_uuid(struct_qcx_data *data, void *project,
                                                 struct_qcx_string *value)
{
    if (data && value)
        SetProjectText(project, qcx_string_get(value), &TAdmProject::setQcxProjectUUID);
}

void korvane_sync_client_update_obj_project_owner_user_uuid(struct_qcx_data *data, void *project,
                                                            const char *value)
{
    if (data)
        SetProjectText(project, value, &TAdmProject::setQcxOwnerUserUUID);
}

void korvane_sync_client_update_obj_project_owner_korvane_id(struct_qcx_data *data, void *project,
                                                             const char *value)
{
    if (data)
        SetProjectText(project, value, &TAdmProject::setQcxOwnerKorvaneID);
}

void korvane_sync_client_update_obj_project_login_user_uuid(struct_qcx_data *data, void *project,
                                                            const char *value)
{
    if (data)
        SetProjectText(project, value, &TAdmProject::setQcxLoginUserUUID);
}

void korvane_sync_client_update_obj_project_members_count(struct_qcx_data *data, void *project, int32_t value)
{
    if (data && project)
        runOnMainQueue([project, value] { ProjectOf(project)->setQcxProjectMembersCount(value); });
}

// Answers yes for any project and sets no lock: the project list is guarded by the main thread alone.
int32_t korvane_sync_client_check_can_sync_and_set_obj_project_lock(struct_qcx_data *, void *)
{
    return 1;
}

void korvane_sync_client_finish_up_projects(struct_qcx_data *data)
{
    if (data)
        runOnMainQueue([] { TAdmProject::saveProjectsIntoPlist(); });
}

const qcx_callback_client_project &QCXProjectCallbackTable()
{
    static const qcx_callback_client_project table = [] {
        qcx_callback_client_project t{};
        t.get_obj_projects_json = korvane_sync_client_get_obj_projects_json;
        t.get_obj_project_by_ptr = korvane_sync_client_get_obj_project_by_ptr;
        t.can_obj_project_sync = korvane_sync_client_can_obj_project_sync;
        t.lock_projects = [](struct_qcx_data *) {};
        t.unlock_projects = [](struct_qcx_data *) {};
        t.notify_project_has_new_activities = korvane_sync_client_notify_project_has_new_activities;
        t.notify_project_has_member_changes = korvane_sync_client_notify_project_has_member_changes;
        t.add_obj_project = korvane_sync_client_add_obj_project;
        t.update_obj_project = korvane_sync_client_update_obj_project;
        t.remove_obj_project = korvane_sync_client_remove_obj_project;
        t.rename_obj_project = korvane_sync_client_rename_obj_project;
        t.update_obj_project_uuid = korvane_sync_client_update_obj_project_uuid;
        t.update_obj_project_lock = [](struct_qcx_data *, void *, int32_t) {};
        t.update_obj_project_owner_user_uuid = korvane_sync_client_update_obj_project_owner_user_uuid;
        t.update_obj_project_owner_korvane_id = korvane_sync_client_update_obj_project_owner_korvane_id;
        t.update_obj_project_login_user_uuid = korvane_sync_client_update_obj_project_login_user_uuid;
        t.update_obj_project_members_count = korvane_sync_client_update_obj_project_members_count;
        t.check_can_sync_and_set_obj_project_lock =
            korvane_sync_client_check_can_sync_and_set_obj_project_lock;
        return t;
    }();
    return table;
}
