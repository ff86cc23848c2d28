#pragma once

// The host's system table of the sync library: locks, semaphores, time, MD5 digests, gzip and file
// work. The library calls these on its own threads; none touches the user interface.

#include "cloud/sync/korvanesync.h"

extern "C" {
void korvane_sync_create_lock(void **out_lock);
void korvane_sync_free_lock(void *lock);
void korvane_sync_acquire_lock(void *lock);
void korvane_sync_release_lock(void *lock);
// A negative initial value makes no semaphore (the out-pointer receives null).
void korvane_sync_create_semaphore(void **out_semaphore, int32_t initial_value);
void korvane_sync_free_semaphore(void *semaphore);
void korvane_sync_wait_semaphore(void *semaphore);
void korvane_sync_signal_semaphore(void *semaphore);
int32_t korvane_sync_wait_for_seconds(int32_t seconds);
int64_t korvane_sync_get_current_unix_time(void);
void korvane_sync_get_utf8_string_md5(const char *text, struct_qcx_string *out);
// 0 and the digest in the handle; 1 and an emptied handle when the file cannot be opened or read,
// so that no earlier digest passes for this file's (1 and the handle untouched when an argument is null).
int32_t korvane_sync_get_file_md5(const char *path, struct_qcx_string *out);
int32_t korvane_sync_gzip_file(const char *source, const char *target);
int32_t korvane_sync_ungzip_file(const char *source, const char *target);
void korvane_sync_get_localized_format_string(const char *key, struct_qcx_string *out);
int32_t korvane_sync_create_directory(const char *path);
void korvane_sync_get_file_temp_directory(struct_qcx_string *out);
// Never replaces an existing target.
int32_t korvane_sync_move_file(const char *source, const char *target);
// Never follows a symbolic link: a linked source is refused, links inside a copied folder are left out.
int32_t korvane_sync_copy_file_directory(const char *source, const char *target);
}

// The table as the sync centre registers it.
const qcx_callback_system &QCXSystemCallbackTable();
