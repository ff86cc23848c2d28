#pragma once

// The host's virtual-group table for the sync library and the user-action entries that are not
// questions or finish-ups of their own tables: chosen actions, progress, the profile folders and the
// pushed messages. A virtual group crosses the boundary as a QCXVirtualGroup; no class of the program
// is one yet.

#include "cloud/sync/korvanesync.h"

#include <QString>

class TAdmObject;

// What the library asks of a user-defined group of objects.
class QCXVirtualGroup
{
public:
    virtual ~QCXVirtualGroup() = default;
    virtual QString name() const = 0;
    virtual int qcxTypeId() const = 0;
    virtual QString qcxProjectUUID() const = 0;
    // The connection, database or schema the group belongs to (or another holder).
    virtual TAdmObject *parent() const = 0;
    virtual void setQcxDirtyFlag(bool dirty) = 0;
};

extern "C" {
void korvane_sync_client_get_obj_vgroup_by_ptr(struct_qcx_data *data, void *group,
                                               struct_qcx_vgroup_record *record);
void korvane_sync_client_get_obj_vgroup_temp_path(struct_qcx_data *data, const char *name,
                                                  struct_qcx_string *out);
void korvane_sync_client_get_vgroup_json_file_name(struct_qcx_data *data, struct_qcx_string *out);
void korvane_sync_client_update_obj_vgroup_dirty(struct_qcx_data *data, void *group, int32_t flag);

void korvane_sync_client_do_user_action_for_obj(struct_qcx_data *data, struct_qcx_obj *obj, int32_t action);
void korvane_sync_client_client_finish_up_file(struct_qcx_data *data);
void korvane_sync_client_sync_progress(struct_qcx_data *data, void *context, int32_t done, int32_t total);
void korvane_sync_client_update_quota_status(struct_qcx_data *data);
void korvane_sync_client_get_profiles_directory(struct_qcx_data *data, struct_qcx_string *out);
void korvane_sync_client_get_profiles_directory_with_conn_type(struct_qcx_data *data, int32_t server_type,
                                                               struct_qcx_string *out);
void korvane_sync_client_notify_incoming_push(struct_qcx_data *data, const char *message);
}

const qcx_callback_client_vgroup &QCXVGroupCallbackTable();
