// The account's picture at the service (PROTOCOL.md): sent and fetched as hexadecimal text in the
// JSON body, at most a mebibyte of image bytes.

#include "cloud/sync/SyncExchange.h"
#include "cloud/sync/SyncMembersCache.h"

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <vector>

namespace {

constexpr size_t kMaxAvatarBytes = size_t(1) << 20;

std::string HexOf(const std::vector<unsigned char> &bytes)
{
    return korvanesync::HexOfBytes(bytes.data(), bytes.size());
}

// The user record again with another picture, and the sign-in saved with it; nothing once signed out.
void ReplaceAvatar(struct_qcx_data *data, const std::vector<unsigned char> &bytes)
{
    if (!korvanesync::ReplaceUserAvatar(data, bytes.data(), bytes.size()))
        return;
    if (const auto save = korvanesync::AuthTable().save_login_data)
        save(data);
}

int Upload(struct_qcx_data *data, const char *path)
{
    std::vector<unsigned char> bytes;
    if (path) {
        std::ifstream in(path, std::ios::binary);
        if (in)
            bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (bytes.empty() || bytes.size() > kMaxAvatarBytes)
            return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_FAILED);
    }
    const int result = korvanesync::Call(data, "/v1/account/avatar", {{"avatar", HexOf(bytes)}}, true);
    if (result == QCX_OK)
        ReplaceAvatar(data, bytes);
    return result;
}

int Download(struct_qcx_data *data)
{
    std::string answer;
    const int result =
        korvanesync::Call(data, "/v1/account/avatar/get", nlohmann::json::object(), true, &answer);
    if (result != QCX_OK)
        return result;
    const nlohmann::json body = nlohmann::json::parse(answer, nullptr, false);
    std::vector<unsigned char> bytes;
    if (!body.is_object() || !body.contains("avatar") || !body["avatar"].is_string() ||
        !korvanesync::BytesOfHex(body["avatar"].get<std::string>(), bytes))
        return korvanesync::Finish(data, QCX_FAILED, QCX_ERR_BAD_ANSWER);
    ReplaceAvatar(data, bytes);
    return result;
}

} // namespace

namespace korvanesync {

bool BytesOfHex(const std::string &text, std::vector<unsigned char> &bytes)
{
    std::string read;
    if (!BytesOfHexText(text, read, kMaxAvatarBytes))
        return false;
    bytes.assign(read.begin(), read.end());
    return true;
}

} // namespace korvanesync

int qcx_user_info_upload_user_avatar(struct_qcx_data *data, const char *path, int64_t *error_no_out)
{
    const int result = data ? Upload(data, path) : QCX_FAILED;
    if (error_no_out)
        *error_no_out = data ? data->error_no : int64_t{QCX_ERR_FAILED};
    return result;
}

int qcx_user_info_download_user_avatar(struct_qcx_data *data)
{
    return data ? Download(data) : QCX_FAILED;
}
