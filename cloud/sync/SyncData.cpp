// The per-client record: its life, the account and ticket it holds, and the calls running on it.

#include "cloud/sync/SyncState.h"

#include <cstring>
#include <iterator>

namespace {

constexpr uint32_t kDataMagic = 0x51435844; // "QCXD"

struct ErrorKey
{
    int64_t number;
    const char *key;
};

// Every key is in the program's strings table.
constexpr ErrorKey kErrorKeys[] = {
    {QCX_ERR_NONE, "qcxerrnone"},
    {QCX_ERR_FAILED, "qcxerrfailed"},
    {QCX_ERR_NOT_SIGNED_IN, "qcxerrnotsignedin"},
    {QCX_ERR_CANCELLED, "qcxerrcancelled"},
    {QCX_ERR_BAD_ANSWER, "qcxerrbadanswer"},
    {QCX_ERR_REFUSED, "qcxerrrefused"},
    {QCX_ERR_SYNC_RUNNING, "qcxerrsyncrunning"},
    {QCX_ERR_UNDER_MAINTENANCE, "qcxerrundermaintenance"},
    {QCX_ERR_HOST_CALLBACK_MISSING, "qcxhostcallbackmissing"},
    {QCX_ERR_NETWORK, "qcxerrnetwork"},
    {QCX_ERR_LOGIN_EXPIRED, "qcxerrloginexpired"},
    {QCX_ERR_WRONG_PASSWORD, "qcxerrwrongpassword"},
    {QCX_ERR_UNKNOWN_ACCOUNT, "qcxerrunknownaccount"},
    {QCX_ERR_TOO_MANY_ATTEMPTS, "qcxtoomanyattempts"},
    {QCX_ERR_TERMS_CHANGED, "qcxerrtermschanged"},
    {QCX_ERR_CODE_NEEDED, "qcxerrcodeneeded"},
    {QCX_ERR_WRONG_CODE, "qcxerrwrongcode"},
    {QCX_ERR_NOT_VERIFIED, "qcxMsgAccountEmailNotVerifiedErr"},
    {QCX_ERR_ACCOUNT_EXISTS, "qcxerraccountexists"},
    {QCX_ERR_FORBIDDEN, "qcxerrforbidden"},
    {QCX_ERR_NO_SYNC_SERVICE, "qcxnosyncservice"},
};

void FreeUserInfo(struct_qcx_user_info *&info)
{
    if (!info)
        return;
    for (struct_qcx_string **text : {&info->user_uuid, &info->korvane_id, &info->first_name, &info->last_name,
                                     &info->email, &info->avatar_hash})
        korvanesync::FreeString(*text);
    delete[] info->avatar;
    delete info;
    info = nullptr;
}

void FreeTicket(struct_qcx_ticket_granting_ticket *&ticket)
{
    if (!ticket)
        return;
    korvanesync::FreeString(ticket->ticket);
    delete ticket;
    ticket = nullptr;
}

} // namespace

struct_qcx_data *qcx_create_data(void *client, int32_t client_kind, int32_t client_flags)
{
    auto *data = new struct_qcx_data{};
    data->magic = kDataMagic;
    data->client = client;
    data->client_kind = client_kind;
    data->client_flags = client_flags;
    data->device_os_version = korvanesync::NewString(nullptr);
    data->device_machine = korvanesync::NewString(nullptr);
    data->device_address = korvanesync::NewString(nullptr);
    data->service_url = korvanesync::NewString(nullptr);
    data->state = new qcx_data_private;
    return data;
}

int qcx_init_data(struct_qcx_data *data, int32_t)
{
    if (!data)
        return QCX_FAILED;
    data->started = 1;
    korvanesync::UpdatePushListener(data);
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

void qcx_finalize_data(struct_qcx_data *data)
{
    if (!data)
        return;
    qcx_set_cancel_all(data, 1);
    qcx_block_until_can_logout(data);
    data->started = 0;
    korvanesync::EndPushListeners(data);
}

void qcx_free_data(struct_qcx_data *data)
{
    if (!data)
        return;
    korvanesync::EndPushListeners(data);
    FreeUserInfo(data->user_info);
    FreeTicket(data->ticket);
    for (struct_qcx_user_info *&retired : data->state->retiredUsers)
        FreeUserInfo(retired);
    for (struct_qcx_ticket_granting_ticket *&retired : data->state->retiredTickets)
        FreeTicket(retired);
    for (struct_qcx_string **text :
         {&data->device_os_version, &data->device_machine, &data->device_address, &data->service_url})
        korvanesync::FreeString(*text);
    delete data->state;
    data->magic = 0;
    delete data;
}

int64_t qcx_get_data_error_no(const struct_qcx_data *data)
{
    return data ? data->error_no : int64_t{QCX_ERR_FAILED};
}

int64_t qcx_get_thread_error_no(const struct_qcx_data *data)
{
    return data ? korvanesync::ThreadErrorOf(data) : int64_t{QCX_ERR_FAILED};
}

const char *qcx_get_error_key(int64_t error_no)
{
    for (const ErrorKey &entry : kErrorKeys)
        if (entry.number == error_no)
            return entry.key;
    return "qcxerrunknown";
}

namespace {

struct_qcx_user_info *NewUserInfo(const qcx_user_info_fields *fields)
{
    struct_qcx_user_info *info = nullptr;
    if (fields) {
        info = new struct_qcx_user_info{};
        info->user_uuid = korvanesync::NewString(fields->user_uuid);
        info->korvane_id = korvanesync::NewString(fields->korvane_id);
        info->first_name = korvanesync::NewString(fields->first_name);
        info->last_name = korvanesync::NewString(fields->last_name);
        info->email = korvanesync::NewString(nullptr);
        info->avatar_hash = korvanesync::NewString(nullptr);
        if (fields->avatar && fields->avatar_size > 0) {
            auto *bytes = new unsigned char[fields->avatar_size];
            std::memcpy(bytes, fields->avatar, fields->avatar_size);
            info->avatar = bytes;
            info->avatar_size = fields->avatar_size;
        }
        info->used_units = fields->used_units;
        info->total_units = fields->total_units;
        info->connection_quota = fields->connection_quota;
        info->query_quota = fields->query_quota;
        info->model_quota = fields->model_quota;
        info->vgroup_quota = fields->vgroup_quota;
        info->plan_type = fields->plan_type;
        info->subscription_type = fields->subscription_type;
        info->expiry_date = fields->expiry_date;
    }
    return info;
}

// Under the record's lock.
void StoreUserInfo(struct_qcx_data *data, struct_qcx_user_info *info)
{
    if (data->user_info)
        data->state->retiredUsers.push_back(data->user_info);
    __atomic_store_n(&data->user_info, info, __ATOMIC_RELEASE);
}

} // namespace

void qcx_set_data_user_info(struct_qcx_data *data, const qcx_user_info_fields *fields)
{
    if (!data)
        return;
    // The host reads the records without a lock: the new one is whole before it takes the old one's
    // place in one store (a reader never sees none in between), and a replaced one lives on until the
    // record goes.
    struct_qcx_user_info *info = NewUserInfo(fields);
    std::lock_guard lock(data->state->lock);
    StoreUserInfo(data, info);
}

namespace korvanesync {

bool ReplaceUserAvatar(struct_qcx_data *data, const unsigned char *avatar, size_t size)
{
    // Read and written under one hold of the lock: a sign-out between the two would otherwise see
    // its cleared record brought back.
    std::lock_guard lock(data->state->lock);
    const struct_qcx_user_info *user = data->user_info;
    if (!user)
        return false;
    const std::string texts[4] = {qcx_string_get(user->user_uuid), qcx_string_get(user->korvane_id),
                                  qcx_string_get(user->first_name), qcx_string_get(user->last_name)};
    qcx_user_info_fields fields{};
    fields.user_uuid = texts[0].c_str();
    fields.korvane_id = texts[1].c_str();
    fields.first_name = texts[2].c_str();
    fields.last_name = texts[3].c_str();
    fields.avatar = size ? avatar : nullptr;
    fields.avatar_size = size;
    fields.used_units = user->used_units;
    fields.total_units = user->total_units;
    fields.connection_quota = user->connection_quota;
    fields.query_quota = user->query_quota;
    fields.model_quota = user->model_quota;
    fields.vgroup_quota = user->vgroup_quota;
    fields.plan_type = user->plan_type;
    fields.subscription_type = user->subscription_type;
    fields.expiry_date = user->expiry_date;
    StoreUserInfo(data, NewUserInfo(&fields));
    return true;
}

} // namespace korvanesync

void qcx_set_data_ticket_granting_ticket(struct_qcx_data *data, const char *ticket, int32_t state)
{
    if (!data)
        return;
    // As the user record: whole before it is put in place, so a reader never sees no ticket in between.
    auto *replacement =
        ticket ? new struct_qcx_ticket_granting_ticket{korvanesync::NewString(ticket), state} : nullptr;
    std::unique_lock lock(data->state->lock);
    if (data->ticket)
        data->state->retiredTickets.push_back(data->ticket);
    __atomic_store_n(&data->ticket, replacement, __ATOMIC_RELEASE);
    lock.unlock();
    korvanesync::UpdatePushListener(data);
}

void qcx_set_data_service_address(struct_qcx_data *data, const char *address)
{
    if (!data)
        return;
    // Calls running on other threads read it.
    std::lock_guard lock(data->state->lock);
    qcx_string_set(data->service_url, address);
}

void qcx_set_data_device_identifier(struct_qcx_data *data, int32_t kind, int32_t flags,
                                    const char *os_version, const char *machine, const char *address)
{
    if (!data)
        return;
    data->device_kind = kind;
    data->device_flags = flags;
    qcx_string_set(data->device_os_version, os_version);
    qcx_string_set(data->device_machine, machine);
    qcx_string_set(data->device_address, address);
}

void qcx_set_cancel_all(struct_qcx_data *data, int32_t flag)
{
    if (!data)
        return;
    data->state->cancelAll = flag != 0;
    korvanesync::UpdatePushListener(data);
}

void qcx_block_until_can_logout(struct_qcx_data *data)
{
    if (!data)
        return;
    std::unique_lock lock(data->state->lock);
    data->state->idle.wait(lock, [data] { return data->state->running == 0; });
}

int32_t qcx_running_call_count(const struct_qcx_data *data)
{
    if (!data)
        return 0;
    std::lock_guard lock(data->state->lock);
    return data->state->running;
}

int qcx_auth_before_login_clear(struct_qcx_data *data)
{
    if (!data)
        return QCX_FAILED;
    {
        std::lock_guard lock(data->state->lock);
        if (data->state->running > 0) {
            korvanesync::SetError(data, QCX_ERR_SYNC_RUNNING);
            return QCX_SYNC_RUNNING;
        }
    }
    qcx_set_data_user_info(data, nullptr);
    qcx_set_data_ticket_granting_ticket(data, nullptr, 0);
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

namespace korvanesync {

RunningCall::RunningCall(struct_qcx_data *data) : m_data(data)
{
    std::lock_guard lock(m_data->state->lock);
    ++m_data->state->running;
}

RunningCall::~RunningCall()
{
    std::lock_guard lock(m_data->state->lock);
    if (--m_data->state->running == 0)
        m_data->state->idle.notify_all();
}

bool RunningCall::cancelled() const
{
    return m_data->state->cancelAll;
}

namespace {
// The last error a call of this thread left on a record: the record's own field is shared by every
// thread that calls on it (push listeners, quota refreshes), and one of them may overwrite it
// between another's call and its look at the error.
struct ThreadError
{
    const struct_qcx_data *data = nullptr;
    int64_t errorNo = 0;
};
thread_local ThreadError t_lastError;
} // namespace

void SetError(struct_qcx_data *data, int64_t errorNo)
{
    data->error_no = errorNo;
    t_lastError = {data, errorNo};
}

int Finish(struct_qcx_data *data, int result, int64_t errorNo)
{
    SetError(data, errorNo);
    return result;
}

int64_t ThreadErrorOf(const struct_qcx_data *data)
{
    return t_lastError.data == data ? t_lastError.errorNo : data->error_no;
}

} // namespace korvanesync
