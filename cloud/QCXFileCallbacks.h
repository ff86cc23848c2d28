#pragma once

// The host's file table for the sync library: the saved queries of a connection, database or schema
// as the file list JSON, one file into the library's record, the folders, names and temporary paths of
// synced files, a downloaded file put into place, local removes and renames, dirty flags and the walk
// over a connection's query folders. File handles are the TAdmQuery objects (as TAdmObject pointers);
// connection and holder handles the TAdmServer, TAdmCatalog and TAdmSchema objects. Every name the
// library hands over must be a valid cloud object name, and every path it names must lie in a
// connection's query folder or the library's temporary folder: anything else answers 1 and changes
// nothing.

#include "cloud/sync/korvanesync.h"

extern "C" {
void korvane_sync_client_get_obj_files_json(struct_qcx_data *data, int32_t kind, const char *project_uuid,
                                            void *connection, void *catalog, void *holder,
                                            struct_qcx_json *out);
void korvane_sync_client_get_obj_file_by_names(struct_qcx_data *data, int32_t kind, void *ignored1,
                                               void *ignored2, void *connection, const char *catalog,
                                               const char *schema, const char *name,
                                               struct_qcx_file_record *record);
void korvane_sync_client_get_obj_file_by_ptr(struct_qcx_data *data, void *ignored, void *file,
                                             struct_qcx_file_record *record);
void korvane_sync_client_get_obj_file_directory(struct_qcx_data *data, int32_t kind, void *ignored,
                                                const char *connection_uuid, int32_t server_type,
                                                const char *catalog, const char *schema,
                                                struct_qcx_string *out);
void korvane_sync_client_get_obj_file_directory_by_conn_ptr(struct_qcx_data *data, int32_t kind,
                                                            void *connection, const char *catalog,
                                                            const char *schema, struct_qcx_string *out);
void korvane_sync_client_get_obj_file_name(struct_qcx_data *data, int32_t kind, int32_t model_subtype,
                                           const char *base_name, struct_qcx_string *out);
void korvane_sync_client_get_obj_file_temp_path(struct_qcx_data *data, void *ignored, const char *name,
                                                struct_qcx_string *out);
int64_t korvane_sync_client_get_obj_file_modified_time(struct_qcx_data *data, void *ignored,
                                                       const char *path);
void korvane_sync_client_get_obj_file_model_image_path(struct_qcx_data *data);
int32_t korvane_sync_client_add_obj_file(struct_qcx_data *data, struct_qcx_file_record *record,
                                         const char *temp_path, const char *local_path);
int32_t korvane_sync_client_update_obj_file(struct_qcx_data *data, struct_qcx_file_record *record,
                                            const char *temp_path, const char *local_path);
int32_t korvane_sync_client_remove_obj_file(struct_qcx_data *data, struct_qcx_file_record *record,
                                            const char *local_path);
int32_t korvane_sync_client_rename_obj_file(struct_qcx_data *data, struct_qcx_file_record *record,
                                            const char *old_path, const char *new_path);
void korvane_sync_client_update_obj_file_dirty(struct_qcx_data *data, void *file, int32_t flag);
void korvane_sync_client_file_sync_by_looping_paths_for_connection(struct_qcx_data *data, void *connection);
}

// The whole table, in the order the library registers it.
const qcx_callback_client_file &QCXFileCallbackTable();
