// The account's password and e-mail calls (PROTOCOL.md).

#include "cloud/sync/SyncExchange.h"

namespace {

int64_t ErrorOut(struct_qcx_data *data, int64_t *error_no_out)
{
    const int64_t errorNo = data ? data->error_no : int64_t{QCX_ERR_FAILED};
    if (error_no_out)
        *error_no_out = errorNo;
    return errorNo;
}

} // namespace

int qcx_user_info_change_password(struct_qcx_data *data, const char *old_password, const char *new_password,
                                  int64_t *error_no_out)
{
    int result = QCX_FAILED;
    if (data && new_password && *new_password)
        result = korvanesync::Call(
            data, "/v1/account/password",
            {{"old_password", old_password ? old_password : ""}, {"new_password", new_password}}, true);
    else if (data)
        korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    ErrorOut(data, error_no_out);
    return result;
}

int qcx_user_info_forgot_password(struct_qcx_data *data, const char *email, int64_t *error_no_out)
{
    int result = QCX_FAILED;
    if (data && email && *email)
        result = korvanesync::Call(data, "/v1/account/forgot", {{"email", email}}, false);
    else if (data)
        korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    ErrorOut(data, error_no_out);
    return result;
}

int qcx_user_info_resend_verify_email(struct_qcx_data *data, int64_t *error_no_out)
{
    int result = QCX_FAILED;
    if (data) {
        std::string unverified;
        {
            std::lock_guard lock(data->state->lock);
            if (!data->ticket)
                unverified = data->state->unverifiedId;
        }
        // Refused for its unverified address, the account has no ticket yet: the address asks.
        result = unverified.empty()
                     ? korvanesync::Call(data, "/v1/account/resend", nlohmann::json::object(), true)
                     : korvanesync::Call(data, "/v1/account/resend", {{"email", unverified}}, false);
    }
    ErrorOut(data, error_no_out);
    return result;
}

int qcx_user_info_create_user(struct_qcx_data *data, const char *first_name, const char *last_name,
                              const char *email, const char *password, int32_t language, int32_t,
                              int64_t *error_no_out)
{
    int result = QCX_FAILED;
    if (data && email && *email && password && *password)
        result = korvanesync::Call(data, "/v1/account/create",
                                   {{"first_name", first_name ? first_name : ""},
                                    {"last_name", last_name ? last_name : ""},
                                    {"email", email},
                                    {"password", password},
                                    {"language", language}},
                                   false);
    else if (data)
        korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    ErrorOut(data, error_no_out);
    return result;
}
