// The account ids offered for address completion, read page by page from what the last project sync
// kept: no call to the service.

#include "cloud/sync/SyncMembersCache.h"

#include <algorithm>
#include <nlohmann/json.hpp>

struct struct_qcx_korvane_ids
{
    std::vector<std::pair<std::string, std::string>> ids; // account id, picture path
    size_t next = 0;
};

int qcx_get_cached_korvane_ids(struct_qcx_data *data, struct_qcx_korvane_ids **out, int32_t ascending)
{
    if (out)
        *out = nullptr;
    if (!data)
        return QCX_FAILED;
    if (!out)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    if (korvanesync::SignedInUuid(data).empty())
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_NOT_SIGNED_IN);
    auto *cursor = new struct_qcx_korvane_ids{korvanesync::KeptAccountIds(data), 0};
    if (!ascending)
        std::reverse(cursor->ids.begin(), cursor->ids.end());
    *out = cursor;
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

int qcx_get_cached_korvane_ids_json(struct_qcx_data *data, struct_qcx_korvane_ids *cursor, int32_t size,
                                    struct_qcx_json **out)
{
    if (out)
        *out = nullptr;
    if (!data)
        return QCX_FAILED;
    if (!cursor || !out || size < 1)
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    // None left: no page.
    if (cursor->next >= cursor->ids.size())
        return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
    nlohmann::json page = nlohmann::json::array();
    for (; cursor->next < cursor->ids.size() && page.size() < size_t(size); ++cursor->next)
        page.push_back({{"korvane_id", cursor->ids[cursor->next].first},
                        {"avatar_local_path", cursor->ids[cursor->next].second}});
    *out = qcx_json_new();
    qcx_json_set_string(*out, nlohmann::json{{"korvane_ids", page}}.dump().c_str());
    return korvanesync::Finish(data, QCX_OK, QCX_ERR_NONE);
}

void qcx_get_cached_korvane_ids_json_free(struct_qcx_json *json)
{
    qcx_json_free(json);
}

void qcx_get_cached_korvane_ids_free(struct_qcx_data *, struct_qcx_korvane_ids *cursor)
{
    delete cursor;
}
