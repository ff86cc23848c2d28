// Signing in and out with the service (PROTOCOL.md): the ticket and the account land in the records.

#include "cloud/sync/SyncExchange.h"

#include <nlohmann/json.hpp>

namespace {

using korvanesync::Finish;

std::string Text(const nlohmann::json &object, const char *name)
{
    const auto found = object.find(name);
    return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int64_t Number(const nlohmann::json &object, const char *name)
{
    const auto found = object.find(name);
    return found != object.end() && found->is_number_integer() ? found->get<int64_t>() : 0;
}

// The ticket and the account of a sign-in answer into the records; false when the answer is not one.
bool TakeSignIn(struct_qcx_data *data, const std::string &body)
{
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object() || Text(answer, "ticket").empty() || !answer.contains("user") ||
        !answer["user"].is_object() || Text(answer["user"], "user_uuid").empty())
        return false;
    const nlohmann::json &user = answer["user"];
    const std::string uuid = Text(user, "user_uuid"), id = Text(user, "korvane_id"),
                      first = Text(user, "first_name"), last = Text(user, "last_name");
    qcx_user_info_fields fields{};
    fields.user_uuid = uuid.c_str();
    fields.korvane_id = id.c_str();
    fields.first_name = first.c_str();
    fields.last_name = last.c_str();
    fields.used_units = Number(user, "used_units");
    fields.total_units = Number(user, "total_units");
    fields.connection_quota = Number(user, "connection_quota");
    fields.query_quota = Number(user, "query_quota");
    fields.model_quota = Number(user, "model_quota");
    fields.vgroup_quota = Number(user, "vgroup_quota");
    fields.plan_type = int32_t(Number(user, "plan_type"));
    fields.subscription_type = int32_t(Number(user, "subscription_type"));
    fields.expiry_date = Number(user, "expiry_date");
    qcx_set_data_user_info(data, &fields);
    std::string ticket = Text(answer, "ticket");
    qcx_set_data_ticket_granting_ticket(data, ticket.c_str(), 0);
    korvanesync::Wipe(ticket);
    return true;
}

int Login(struct_qcx_data *data, const char *id, const char *password)
{
    if (!id || !password || !*id)
        return Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    std::string answer;
    const int result =
        korvanesync::Call(data, "/v1/auth/login", {{"id", id}, {"password", password}}, false, &answer);
    if (result != QCX_OK)
        return result;
    const bool taken = TakeSignIn(data, answer);
    korvanesync::Wipe(answer);
    if (!taken)
        return Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    if (const auto save = korvanesync::AuthTable().save_login_data)
        save(data);
    return Finish(data, QCX_OK, QCX_ERR_NONE);
}

int Logout(struct_qcx_data *data)
{
    {
        std::lock_guard lock(data->state->lock);
        if (!data->ticket)
            return Finish(data, QCX_FAILED, QCX_ERR_NOT_SIGNED_IN);
    }
    const int result = korvanesync::Call(data, "/v1/auth/logout", nlohmann::json::object(), true);
    // Signed out here whatever the service said: the ticket is not used again.
    const int64_t errorNo = data->error_no;
    qcx_set_data_ticket_granting_ticket(data, nullptr, 0);
    qcx_set_data_user_info(data, nullptr);
    return Finish(data, result, errorNo);
}

} // namespace

int qcx_auth_login(struct_qcx_data *data, const char *korvane_id, const char *password, int64_t *error_no_out)
{
    const int result = data ? Login(data, korvane_id, password) : QCX_FAILED;
    if (error_no_out)
        *error_no_out = data ? data->error_no : int64_t{QCX_ERR_FAILED};
    return result;
}

int qcx_auth_logout(struct_qcx_data *data, int64_t *error_no_out)
{
    const int result = data ? Logout(data) : QCX_FAILED;
    if (error_no_out)
        *error_no_out = data ? data->error_no : int64_t{QCX_ERR_FAILED};
    return result;
}
