#include "cloud/QCXCenterHostTables.h"

#include "cloud/QCXAccountCallbacks.h"

#include "cloud/QCXCenter.h"
#include "cloud/QCXConnectionCallbacks.h"
#include "cloud/QCXFileCallbacks.h"
#include "cloud/QCXProjectCallbacks.h"
#include "cloud/QCXSystemCallbacks.h"
#include "cloud/QCXUrlCallbacks.h"
#include "cloud/QCXVGroupCallbacks.h"
#include "cloud/sync/korvanesync.h"

namespace {

// The library's question to the user, asked over the progress window.
void korvane_sync_client_ask_user_action_for_obj(struct_qcx_data *data, struct_qcx_obj *, struct_qcx_ask *ask)
{
    auto *center = data ? static_cast<QCXCenter *>(data->client) : nullptr;
    if (!center || !ask)
        return;
    center->progressBarWindowHide();
    center->showAlertAskUserAction(ask);
    center->progressBarWindowUnhide();
}

} // namespace

void QCXRegisterHostCallbackTables()
{
    static const qcx_callback_client_user_action userAction = [] {
        qcx_callback_client_user_action table{};
        table.ask_user_action_for_obj = korvane_sync_client_ask_user_action_for_obj;
        table.finish_up_connections = korvane_sync_client_finish_up_connections;
        table.finish_up_connection = korvane_sync_client_finish_up_connection;
        table.finish_up_projects = korvane_sync_client_finish_up_projects;
        table.do_user_action_for_obj = korvane_sync_client_do_user_action_for_obj;
        table.client_finish_up_file = korvane_sync_client_client_finish_up_file;
        table.sync_progress = korvane_sync_client_sync_progress;
        table.update_quota_status = korvane_sync_client_update_quota_status;
        table.get_profiles_directory = korvane_sync_client_get_profiles_directory;
        table.get_profiles_directory_with_conn_type =
            korvane_sync_client_get_profiles_directory_with_conn_type;
        table.notify_incoming_push = korvane_sync_client_notify_incoming_push;
        return table;
    }();
    qcx_global_init_callback_system(&QCXSystemCallbackTable());
    qcx_global_init_callback_url(&QCXUrlCallbackTable());
    qcx_global_init_callback_auth(&QCXAccountCallbackTable());
    qcx_global_init_callback_client_project(&QCXProjectCallbackTable());
    qcx_global_init_callback_client_connection(&QCXConnectionCallbackTable());
    qcx_global_init_callback_client_file(&QCXFileCallbackTable());
    qcx_global_init_callback_client_vgroup(&QCXVGroupCallbackTable());
    qcx_global_init_callback_client_user_action(&userAction);
}
