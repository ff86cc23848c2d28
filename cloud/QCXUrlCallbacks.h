#pragma once

// The host's url table of the sync library: request objects made, run and freed for the library's
// request records, and the shared cookie store.

#include "cloud/sync/korvanesync.h"

extern "C" {
void korvane_sync_create_request(struct_qcx_url_param *param);
void korvane_sync_create_download_request(struct_qcx_url_param *param, const char *target_path);
void korvane_sync_create_multipart_form_data_post_request(struct_qcx_url_param *param);
void korvane_sync_start_request(struct_qcx_url_param *param);
void korvane_sync_free_request(struct_qcx_url_param *param);
void korvane_sync_remove_cookie_for_domain(const char *url);
}

// The table as the sync centre registers it.
const qcx_callback_url &QCXUrlCallbackTable();
