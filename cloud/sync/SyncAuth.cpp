// Signing in and out with the service (PROTOCOL.md): the ticket and the account land in the records;
// changed terms, a two-factor code and an unverified address go to the host's auth table.

#include "cloud/sync/SyncExchange.h"

#include <nlohmann/json.hpp>
#include <vector>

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

// The account of a service answer into the user record, keeping the avatar the record already had
// when keepAvatar; false when the object is not an account.
bool TakeUser(struct_qcx_data *data, const nlohmann::json &user, bool keepAvatar)
{
    if (!user.is_object() || Text(user, "user_uuid").empty())
        return false;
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
    std::vector<unsigned char> avatar;
    if (keepAvatar) {
        std::lock_guard lock(data->state->lock);
        if (const struct_qcx_user_info *old = data->user_info; old && old->avatar)
            avatar.assign(old->avatar, old->avatar + old->avatar_size);
    }
    fields.avatar = avatar.empty() ? nullptr : avatar.data();
    fields.avatar_size = avatar.size();
    qcx_set_data_user_info(data, &fields);
    return true;
}

// The ticket and the account of a sign-in answer into the records; false when the answer is not one.
bool TakeSignIn(struct_qcx_data *data, const std::string &body)
{
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (!answer.is_object() || Text(answer, "ticket").empty() || !answer.contains("user") ||
        !TakeUser(data, answer["user"], false))
        return false;
    std::string ticket = Text(answer, "ticket");
    qcx_set_data_ticket_granting_ticket(data, ticket.c_str(), 0);
    korvanesync::Wipe(ticket);
    return true;
}

// What every sign-in ends with: the records filled and the host told, or the user asked.
int EndSignIn(struct_qcx_data *data, int result, std::string &answer, const char *id)
{
    const qcx_callback_auth &auth = korvanesync::AuthTable();
    if (result == QCX_OK) {
        const bool taken = TakeSignIn(data, answer);
        korvanesync::Wipe(answer);
        if (!taken)
            return Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
        {
            std::lock_guard lock(data->state->lock);
            korvanesync::Wipe(data->state->pendingCodeToken);
            data->state->unverifiedId.clear();
        }
        for (const auto tell : {auth.save_login_data, auth.send_device_identifier, auth.get_avatar})
            if (tell)
                tell(data);
        return Finish(data, QCX_OK, QCX_ERR_NONE);
    }
    const int64_t errorNo = data->error_no;
    const nlohmann::json refusal = nlohmann::json::parse(answer, nullptr, false);
    korvanesync::Wipe(answer);
    void (*ask)(struct_qcx_data *) = nullptr;
    if (errorNo == QCX_ERR_TERMS_CHANGED) {
        ask = auth.show_agreement;
    } else if (errorNo == QCX_ERR_CODE_NEEDED && refusal.is_object() && !Text(refusal, "pending").empty()) {
        std::lock_guard lock(data->state->lock);
        data->state->pendingCodeToken = Text(refusal, "pending");
        ask = auth.show_google_2FA;
    } else if (errorNo == QCX_ERR_NOT_VERIFIED) {
        std::lock_guard lock(data->state->lock);
        data->state->unverifiedId = id ? id : "";
        ask = auth.show_verify_email;
    }
    if (!ask)
        return result;
    ask(data);
    return Finish(data, QCX_ASKED_USER, errorNo);
}

int Login(struct_qcx_data *data, const char *id, const char *password, bool acceptTerms)
{
    if (!id || !password || !*id)
        return Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    nlohmann::json body{{"id", id}, {"password", password}};
    if (acceptTerms)
        body["accept_terms"] = true;
    std::string answer;
    const int result = korvanesync::Call(data, "/v1/auth/login", std::move(body), false, &answer);
    return EndSignIn(data, result, answer, id);
}

int LoginWithCode(struct_qcx_data *data, const char *code)
{
    std::string pending;
    {
        std::lock_guard lock(data->state->lock);
        pending = data->state->pendingCodeToken;
    }
    if (!code || !*code || pending.empty())
        return Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    std::string answer;
    const int result =
        korvanesync::Call(data, "/v1/auth/code", {{"pending", pending}, {"code", code}}, false, &answer);
    korvanesync::Wipe(pending);
    return EndSignIn(data, result, answer, nullptr);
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

int RefreshUser(struct_qcx_data *data)
{
    std::string answer;
    const int result = korvanesync::Call(data, "/v1/account/info", nlohmann::json::object(), true, &answer);
    if (result != QCX_OK)
        return result;
    const nlohmann::json body = nlohmann::json::parse(answer, nullptr, false);
    if (!body.is_object() || !body.contains("user") || !TakeUser(data, body["user"], true))
        return Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    return result;
}

int SendDevice(struct_qcx_data *data)
{
    const auto text = [](const struct_qcx_string *s) { return std::string(qcx_string_get(s)); };
    return korvanesync::Call(data, "/v1/account/device",
                             {{"os_version", text(data->device_os_version)},
                              {"machine", text(data->device_machine)},
                              {"address", text(data->device_address)},
                              {"kind", data->device_kind}},
                             true);
}

int ErrorOut(struct_qcx_data *data, int result, int64_t *error_no_out)
{
    if (error_no_out)
        *error_no_out = data ? data->error_no : int64_t{QCX_ERR_FAILED};
    return result;
}

} // namespace

int qcx_auth_login(struct_qcx_data *data, const char *korvane_id, const char *password, int64_t *error_no_out)
{
    return ErrorOut(data, data ? Login(data, korvane_id, password, false) : QCX_FAILED, error_no_out);
}

int qcx_auth_login_accept_terms(struct_qcx_data *data, const char *korvane_id, const char *password,
                                int32_t flag, int64_t *error_no_out)
{
    return ErrorOut(data, data ? Login(data, korvane_id, password, flag != 0) : QCX_FAILED, error_no_out);
}

int qcx_auth_login_google_auth(struct_qcx_data *data, const char *code, int64_t *error_no_out)
{
    return ErrorOut(data, data ? LoginWithCode(data, code) : QCX_FAILED, error_no_out);
}

int qcx_auth_logout(struct_qcx_data *data, int64_t *error_no_out)
{
    return ErrorOut(data, data ? Logout(data) : QCX_FAILED, error_no_out);
}

int qcx_auth_send_login_device_identifier(struct_qcx_data *data)
{
    return data ? SendDevice(data) : QCX_FAILED;
}

int qcx_user_info_refresh_user_info(struct_qcx_data *data, int32_t)
{
    return data ? RefreshUser(data) : QCX_FAILED;
}
