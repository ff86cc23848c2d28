// What the library keeps of the member lists and account ids the service gave the signed-in user,
// and where the members' pictures go.
#pragma once

#include "cloud/sync/SyncState.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace korvanesync {

// The signed-in user's uuid, "" when nobody is signed in.
std::string SignedInUuid(struct_qcx_data *data);
void KeepMemberList(struct_qcx_data *data, const std::string &project, const std::string &json);
std::optional<std::string> KeptMemberList(struct_qcx_data *data, const std::string &project);
void ForgetMemberList(struct_qcx_data *data, const std::string &project);
// Account ids with their picture paths ("" none), in ascending order.
void KeepAccountIds(struct_qcx_data *data, std::vector<std::pair<std::string, std::string>> ids);
std::vector<std::pair<std::string, std::string>> KeptAccountIds(struct_qcx_data *data);
// Asks the service for the account ids of the people the user shares a project with and keeps them;
// a failure keeps the earlier ones.
void RefreshAccountIds(struct_qcx_data *data);
// The file of the member's picture in the host's temporary folder; "" for an id that is no uuid or
// without that folder.
std::string AvatarPath(struct_qcx_data *data, const std::string &userId);

// The bytes of a picture sent as lowercase hexadecimal text, at most a mebibyte of them.
bool BytesOfHex(const std::string &text, std::vector<unsigned char> &bytes);

} // namespace korvanesync
