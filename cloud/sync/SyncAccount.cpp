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
    const int result =
        data ? korvanesync::Call(data, "/v1/account/resend", nlohmann::json::object(), true) : QCX_FAILED;
    ErrorOut(data, error_no_out);
    return result;
}
