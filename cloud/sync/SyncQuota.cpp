// The account's quota, asked of the service through the host's request callbacks (PROTOCOL.md).

#include "cloud/sync/SyncExchange.h"

#include <nlohmann/json.hpp>

namespace {

// All six numbers are read before one is stored, so a bad answer leaves the user record as it was.
bool ReadQuota(const char *body, struct_qcx_data *data)
{
    // Without exceptions, malformed text gives a discarded value, which is_object() refuses.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object())
        return false;
    // Paired by index with the fields below: names[2] fills connection_quota, so both lists must
    // keep one order.
    const char *names[] = {"used_units",  "total_units", "connection_quota",
                           "query_quota", "model_quota", "vgroup_quota"};
    int64_t values[6];
    for (int i = 0; i < 6; ++i) {
        const auto field = answer.find(names[i]);
        // 12.5 or "12" is refused as well as a missing field.
        if (field == answer.end() || !field->is_number_integer())
            return false;
        values[i] = field->get<int64_t>();
    }
    std::lock_guard lock(data->state->lock);
    // With nobody signed in the numbers are dropped, yet the answer still counts as good.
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
    std::string answer;
    const int result = korvanesync::Call(data, "/v1/account/quota", nlohmann::json::object(), true, &answer);
    if (result != QCX_OK)
        return result;
    return ReadQuota(answer.c_str(), data) ? result
                                           : korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
}

} // namespace

int qcx_user_info_check_quota_detail(struct_qcx_data *data, int32_t *result_out)
{
    // A null record has nowhere to keep an error number, so only the result tells.
    const int result = data ? CheckQuota(data) : QCX_FAILED;
    if (result_out)
        *result_out = result;
    return result;
}
