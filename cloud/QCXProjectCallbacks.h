#pragma once

// The host's project table for the sync library: the cloud projects (TAdmProject::projects()) as
// JSON, one project into the library's record, the sync test, adding, updating and removing projects
// the cloud announced, the rename and the field setters. The
// project handle is the TAdmProject object itself. Every read and change runs on the main thread.

#include "cloud/sync/korvanesync.h"

extern "C" {
void korvane_sync_client_get_obj_projects_json(struct_qcx_data *data, struct_qcx_json *out);
void korvane_sync_client_get_obj_project_by_ptr(struct_qcx_data *data, void *project,
                                                struct_qcx_project_record *record);
int32_t korvane_sync_client_add_obj_project(struct_qcx_data *data, struct_qcx_project_record *record,
                                            void **out_new, void **out_existing);
int32_t korvane_sync_client_update_obj_project(struct_qcx_data *data, void *project,
                                               struct_qcx_project_record *record);
int32_t korvane_sync_client_remove_obj_project(struct_qcx_data *data, void *project);
int32_t korvane_sync_client_can_obj_project_sync(struct_qcx_data *data, void *project);
int32_t korvane_sync_client_rename_obj_project(struct_qcx_data *data, void *project, struct_qcx_string *name);
void korvane_sync_client_update_obj_project_uuid(struct_qcx_data *data, void *project,
                                                 struct_qcx_string *value);
void korvane_sync_client_update_obj_project_owner_user_uuid(struct_qcx_data *data, void *project,
                                                            const char *value);
void korvane_sync_client_update_obj_project_owner_korvane_id(struct_qcx_data *data, void *project,
                                                             const char *value);
void korvane_sync_client_update_obj_project_login_user_uuid(struct_qcx_data *data, void *project,
                                                            const char *value);
void korvane_sync_client_update_obj_project_members_count(struct_qcx_data *data, void *project,
                                                          int32_t value);
int32_t korvane_sync_client_check_can_sync_and_set_obj_project_lock(struct_qcx_data *data, void *project);
// What the library learnt of a project: QCXActivityDidChangedNotification or
// QCXProjectMemberDidChangedNotification posted on the main thread.
void korvane_sync_client_notify_project_has_new_activities(struct_qcx_data *data, const char *project_uuid);
void korvane_sync_client_notify_project_has_member_changes(struct_qcx_data *data, const char *project_uuid);
// The project list after a sync, saved (an entry of the user-action table).
void korvane_sync_client_finish_up_projects(struct_qcx_data *data);
}

class QCXCenter;
class QString;
// QCXActivityDidChangedNotification or QCXProjectMemberDidChangedNotification of one project, the
// centre as its object, posted on the main thread; also for a change this computer made itself.
void QCXPostProjectChange(QCXCenter *center, const QString &projectUUID, const char *name);

// The table as far as it is built.
const qcx_callback_client_project &QCXProjectCallbackTable();
