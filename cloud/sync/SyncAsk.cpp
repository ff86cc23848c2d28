// Questions to the user and the request records the host's request callbacks read.

#include "cloud/sync/SyncState.h"

#include <algorithm>

struct_qcx_ask *qcx_ask_new(int32_t type, const char *message, struct_qcx_obj *obj, const int32_t *actions,
                            int32_t action_count)
{
    auto *ask = new struct_qcx_ask{};
    ask->type = type;
    ask->answer = -1;
    ask->message = korvanesync::NewString(message);
    ask->obj = obj;
    ask->action_count = actions ? std::max(action_count, 0) : 0;
    ask->actions = new int32_t[static_cast<size_t>(ask->action_count) + 1];
    std::copy_n(actions ? actions : ask->actions, ask->action_count, ask->actions);
    return ask;
}

void qcx_ask_free(struct_qcx_ask *ask)
{
    if (!ask)
        return;
    korvanesync::FreeString(ask->message);
    delete[] ask->actions;
    delete ask;
}

int32_t qcx_ask_get_type(const struct_qcx_ask *ask)
{
    return ask ? ask->type : -1;
}

int32_t qcx_ask_user_action_size(const struct_qcx_ask *ask)
{
    return ask ? ask->action_count : 0;
}

int32_t qcx_ask_user_action_get(const struct_qcx_ask *ask, int32_t index)
{
    if (!ask || index < 0 || index >= ask->action_count)
        return -1;
    return ask->actions[index];
}

void qcx_ask_user_action_set(struct_qcx_ask *ask, int32_t index)
{
    if (ask)
        ask->answer = index >= 0 && index < ask->action_count ? index : -1;
}

int32_t qcx_ask_user_action_answer(const struct_qcx_ask *ask)
{
    return ask ? ask->answer : -1;
}

const struct_qcx_http_param *qcx_url_param_arr_post_params_get(const struct_qcx_url_param *param,
                                                               int32_t index)
{
    if (!param || index < 0 || index >= param->post_param_count)
        return nullptr;
    return &param->post_params[index];
}

const struct_qcx_post_file_param *qcx_url_param_arr_post_file_params_get(const struct_qcx_url_param *param,
                                                                         int32_t index)
{
    if (!param || index < 0 || index >= param->post_file_count)
        return nullptr;
    return &param->post_files[index];
}

void qcx_set_url_response_http_status_code(struct_qcx_url_response *response, int32_t status)
{
    if (response)
        response->http_status_code = status;
}

void qcx_set_url_response_body(struct_qcx_url_response *response, const char *utf8)
{
    if (response)
        qcx_string_set(response->body, utf8);
}
