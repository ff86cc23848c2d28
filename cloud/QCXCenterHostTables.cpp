#include "cloud/QCXCenterHostTables.h"

#include "cloud/sync/korvanesync.h"

void QCXRegisterHostCallbackTables()
{
    static const qcx_callback_system system{};
    static const qcx_callback_url url{};
    static const qcx_callback_auth auth{};
    static const qcx_callback_client_project project{};
    static const qcx_callback_client_connection connection{};
    static const qcx_callback_client_file file{};
    static const qcx_callback_client_vgroup vgroup{};
    static const qcx_callback_client_user_action userAction{};
    qcx_global_init_callback_system(&system);
    qcx_global_init_callback_url(&url);
    qcx_global_init_callback_auth(&auth);
    qcx_global_init_callback_client_project(&project);
    qcx_global_init_callback_client_connection(&connection);
    qcx_global_init_callback_client_file(&file);
    qcx_global_init_callback_client_vgroup(&vgroup);
    qcx_global_init_callback_client_user_action(&userAction);
}
