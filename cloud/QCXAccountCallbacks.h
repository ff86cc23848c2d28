#pragma once

// The host's account table for the sync library: the sign-in saved between starts, the device
// identifier, and the questions the library puts to the user while it signs in (changed terms, an
// unverified address, an expired sign-in, a two-factor code). The library calls these on its own
// threads; the questions hop to the main thread and wait only until the window call returned. Records
// that are no centre's (a test's, the copy a sign-out ends its ticket with) are left alone.

#include "cloud/sync/korvanesync.h"

extern "C" {
void korvane_sync_save_login_data(struct_qcx_data *data);
void korvane_sync_send_device_identifier(struct_qcx_data *data);
void korvane_sync_get_avatar(struct_qcx_data *data);
// Downloads the pictures the JSON names through the record's centre; the requester, a
// QCXCenterAvatarsAsyncDownloadDelegate, is told on the main thread when it still lives by then.
void korvane_sync_download_user_avatars_in_json_async(struct_qcx_data *data, const char *json,
                                                      void *requester);
void korvane_sync_show_agreement(struct_qcx_data *data);
void korvane_sync_show_verify_email(struct_qcx_data *data);
void korvane_sync_show_login_expired(struct_qcx_data *data);
void korvane_sync_show_google_2FA(struct_qcx_data *data);
// The avatar cache file of a user: "<application folder>/<id>.jpeg"; left unset for an id that is not
// letters, digits and hyphens, which would name a file elsewhere.
void korvane_sync_get_avatar_local_path(struct_qcx_string *user_id, struct_qcx_string *out);
}

const qcx_callback_auth &QCXAccountCallbackTable();
