#pragma once

// The host's connection table for the sync library, the part that reads the local connections and
// sets their cloud state: the connections as JSON, one connection into the library's record, its JSON
// file, the lock and sync tests, adding, updating and removing connections the cloud announced, the
// rename and the field setters. The connection handle is the
// TAdmServer object itself. The lists are TAdmServer::servers() and TAdmServer::deletedServers().

#include "cloud/sync/korvanesync.h"

extern "C" {
void korvane_sync_client_get_obj_connections_json(struct_qcx_data *data, struct_qcx_json *out);
void korvane_sync_client_get_obj_deleted_connections_json(struct_qcx_data *data, struct_qcx_json *out);
void korvane_sync_client_get_obj_connection_by_ptr(struct_qcx_data *data, void *connection,
                                                   struct_qcx_connection_record *record);
int32_t korvane_sync_client_gen_obj_connection_json(struct_qcx_data *data, void *connection,
                                                    const char *path);
int32_t korvane_sync_client_gen_obj_connection_json_template(struct_qcx_data *data, int32_t server_type,
                                                             struct_qcx_string *out);
int32_t korvane_sync_client_can_obj_connection_sync(struct_qcx_data *data, void *connection);
void korvane_sync_client_lock_connections(struct_qcx_data *data);
void korvane_sync_client_unlock_connections(struct_qcx_data *data);
int32_t korvane_sync_client_add_obj_connection(struct_qcx_data *data, struct_qcx_connection_record *record,
                                               void **out_new, void **out_existing);
int32_t korvane_sync_client_update_obj_connection(struct_qcx_data *data, void *connection,
                                                  struct_qcx_connection_record *record);
int32_t korvane_sync_client_remove_obj_connection(struct_qcx_data *data, void *connection);
int32_t korvane_sync_client_rename_obj_connection(struct_qcx_data *data, void *connection,
                                                  struct_qcx_string *name);
void korvane_sync_client_update_obj_connection_uuid(struct_qcx_data *data, void *connection,
                                                    struct_qcx_string *value);
void korvane_sync_client_update_obj_connection_hash(struct_qcx_data *data, void *connection,
                                                    struct_qcx_string *value);
void korvane_sync_client_update_obj_connection_sync(struct_qcx_data *data, void *connection, int32_t flag);
void korvane_sync_client_update_obj_connection_dirty(struct_qcx_data *data, void *connection, int32_t flag);
void korvane_sync_client_update_obj_connection_lock(struct_qcx_data *data, void *connection, int32_t flag);
void korvane_sync_client_update_obj_connection_login_user_uuid(struct_qcx_data *data, void *connection,
                                                               const char *value);
void korvane_sync_client_update_obj_connection_project_properties(struct_qcx_data *data, void *connection,
                                                                  struct_qcx_string *value);
int32_t korvane_sync_client_check_can_sync_and_set_obj_connection_lock(struct_qcx_data *data,
                                                                       void *connection);
// The user-action table's commits of what a sync changed: one connection's pending cloud state, or
// every listed connection's and then the list into the settings store.
void korvane_sync_client_finish_up_connection(struct_qcx_data *data, void *connection);
void korvane_sync_client_finish_up_connections(struct_qcx_data *data);
}

// The whole table, in the order the library registers it.
const qcx_callback_client_connection &QCXConnectionCallbackTable();
