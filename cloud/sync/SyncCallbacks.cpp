// The host's callback tables, copied in as the host registers them, with the order it used.

#include "cloud/sync/SyncState.h"

#include <algorithm>
#include <vector>

namespace {

struct Tables
{
    std::mutex lock;
    qcx_callback_system system{};
    qcx_callback_url url{};
    qcx_callback_auth auth{};
    qcx_callback_client_project project{};
    qcx_callback_client_connection connection{};
    qcx_callback_client_file file{};
    qcx_callback_client_vgroup vgroup{};
    qcx_callback_client_user_action userAction{};
    std::vector<int32_t> order;
};

Tables &AllTables()
{
    static Tables tables;
    return tables;
}

template <class Table> void Register(Table Tables::*slot, const Table *table, int32_t number)
{
    Tables &tables = AllTables();
    std::lock_guard lock(tables.lock);
    tables.*slot = table ? *table : Table{};
    tables.order.push_back(number);
}

} // namespace

void qcx_global_init_callback_system(const qcx_callback_system *table)
{
    Register(&Tables::system, table, QCX_TABLE_SYSTEM);
}

void qcx_global_init_callback_url(const qcx_callback_url *table)
{
    Register(&Tables::url, table, QCX_TABLE_URL);
}

void qcx_global_init_callback_auth(const qcx_callback_auth *table)
{
    Register(&Tables::auth, table, QCX_TABLE_AUTH);
}

void qcx_global_init_callback_client_project(const qcx_callback_client_project *table)
{
    Register(&Tables::project, table, QCX_TABLE_CLIENT_PROJECT);
}

void qcx_global_init_callback_client_connection(const qcx_callback_client_connection *table)
{
    Register(&Tables::connection, table, QCX_TABLE_CLIENT_CONNECTION);
}

void qcx_global_init_callback_client_file(const qcx_callback_client_file *table)
{
    Register(&Tables::file, table, QCX_TABLE_CLIENT_FILE);
}

void qcx_global_init_callback_client_vgroup(const qcx_callback_client_vgroup *table)
{
    Register(&Tables::vgroup, table, QCX_TABLE_CLIENT_VGROUP);
}

void qcx_global_init_callback_client_user_action(const qcx_callback_client_user_action *table)
{
    Register(&Tables::userAction, table, QCX_TABLE_CLIENT_USER_ACTION);
}

int32_t qcx_global_callback_registrations(int32_t *tables, int32_t capacity)
{
    Tables &all = AllTables();
    std::lock_guard lock(all.lock);
    const auto count = static_cast<int32_t>(all.order.size());
    if (tables)
        std::copy_n(all.order.begin(), std::clamp(capacity, 0, count), tables);
    return count;
}

namespace korvanesync {

const qcx_callback_url &UrlTable()
{
    return AllTables().url;
}

const qcx_callback_auth &AuthTable()
{
    return AllTables().auth;
}

const qcx_callback_system &SystemTable()
{
    return AllTables().system;
}

const qcx_callback_client_project &ProjectTable()
{
    return AllTables().project;
}

const qcx_callback_client_connection &ConnectionTable()
{
    return AllTables().connection;
}

const qcx_callback_client_file &FileTable()
{
    return AllTables().file;
}

const qcx_callback_client_user_action &UserActionTable()
{
    return AllTables().userAction;
}

const qcx_callback_client_vgroup &VGroupTable()
{
    return AllTables().vgroup;
}

} // namespace korvanesync
