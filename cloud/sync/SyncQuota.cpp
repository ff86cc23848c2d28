// The account's quota, asked of the service through the host's request callbacks (PROTOCOL.md).

#include "cloud/sync/SyncState.h"

#include <nlohmann/json.hpp>

namespace {

constexpr int32_t kStatusOk = 200;
constexpr int32_t kStatusUnauthorized = 401;
constexpr int32_t kStatusUnavailable = 503;

// The request record of one exchange, with the texts it owns.
struct Exchange
{
    struct_qcx_url_response response{0, korvanesync::NewString(nullptr)};
    struct_qcx_url_param param{};

    Exchange(struct_qcx_data *data, const std::string &url, const std::string &body)
    {
        param.data = data;
        param.url = korvanesync::NewString(url.c_str());
        param.content_type = korvanesync::NewString("application/json");
        param.method = korvanesync::NewString("POST");
        param.body = korvanesync::NewString(body.c_str());
        param.response = &response;
    }
    ~Exchange()
    {
        for (struct_qcx_string **text : {&param.url, &param.content_type, &param.method, &param.body})
            korvanesync::FreeString(*text);
        korvanesync::FreeString(response.body);
    }
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;
};

// Runs one exchange through the host; the HTTP status, 0 when nothing came back.
int32_t Send(const qcx_callback_url &url, Exchange &exchange)
{
    url.create_request(&exchange.param);
    url.start_request(&exchange.param);
    url.free_request(&exchange.param);
    return exchange.response.http_status_code;
}

bool ReadQuota(const char *body, struct_qcx_data *data)
{
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object())
        return false;
    const char *names[] = {"used_units",  "total_units", "connection_quota",
                           "query_quota", "model_quota", "vgroup_quota"};
    int64_t values[6];
    for (int i = 0; i < 6; ++i) {
        const auto field = answer.find(names[i]);
        if (field == answer.end() || !field->is_number_integer())
            return false;
        values[i] = field->get<int64_t>();
    }
    std::lock_guard lock(data->state->lock);
    if (struct_qcx_user_info *info = data->user_info) {
        int64_t *fields[] = {&info->used_units,  &info->total_units, &info->connection_quota,
                             &info->query_quota, &info->model_quota, &info->vgroup_quota};
        for (int i = 0; i < 6; ++i)
            *fields[i] = values[i];
    }
    return true;
}

int CheckQuota(struct_qcx_data *data)
{
    using korvanesync::Finish;
    korvanesync::RunningCall call(data);
    if (call.cancelled())
        return Finish(data, QCX_FAILED, QCX_ERR_CANCELLED);
    const qcx_callback_url &url = korvanesync::UrlTable();
    if (!url.create_request || !url.start_request || !url.free_request)
        return Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
    std::string ticket, address;
    {
        std::lock_guard lock(data->state->lock);
        address = qcx_string_get(data->service_url);
        if (address.empty())
            return Finish(data, QCX_FAILED, QCX_ERR_NO_SYNC_SERVICE);
        if (!data->ticket)
            return Finish(data, QCX_FAILED, QCX_ERR_NOT_SIGNED_IN);
        ticket = qcx_string_get(data->ticket->ticket);
    }
    Exchange exchange(data, address + "/v1/account/quota", nlohmann::json{{"ticket", ticket}}.dump());
    const int32_t status = Send(url, exchange);
    if (call.cancelled())
        return Finish(data, QCX_FAILED, QCX_ERR_CANCELLED);
    switch (status) {
    case kStatusOk:
        return ReadQuota(qcx_string_get(exchange.response.body), data)
                   ? Finish(data, QCX_OK, QCX_ERR_NONE)
                   : Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    case kStatusUnauthorized: {
        std::lock_guard lock(data->state->lock);
        if (data->ticket)
            data->ticket->state = 1;
        return Finish(data, QCX_FAILED, QCX_ERR_LOGIN_EXPIRED);
    }
    case kStatusUnavailable:
        return Finish(data, QCX_UNDER_MAINTENANCE, QCX_ERR_UNDER_MAINTENANCE);
    case 0:
        return Finish(data, QCX_FAILED, QCX_ERR_NETWORK);
    default:
        return Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    }
}

} // namespace

int qcx_user_info_check_quota_detail(struct_qcx_data *data, int32_t *result_out)
{
    const int result = data ? CheckQuota(data) : QCX_FAILED;
    if (result_out)
        *result_out = result;
    return result;
}
