// One exchange with the service (PROTOCOL.md) through the host's request callbacks, and what its
// refused answers mean for the record.
#pragma once

#include "cloud/sync/SyncState.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace korvanesync {

struct ServiceAnswer
{
    int32_t status = 0; // 0 when nothing came back
    std::string body;
};

// The service address when a call can be made: the host's request functions are there and an address
// is set; else "" with the call finished with its error number.
bool ServiceAddress(struct_qcx_data *data, std::string &address);
// POSTs the JSON text to the address's path. The body text is wiped once sent: it may hold a password.
ServiceAnswer PostJson(const std::string &address, const std::string &path, std::string body);
// Finishes a call whose answer was not 200: 401 expires the ticket (telling the host the first time), 503 is
// maintenance, 0 and the host's 406 mean the service was not reached, the service's own error keys their
// numbers, anything else is refused.
int FinishRefused(struct_qcx_data *data, const ServiceAnswer &answer);
// One whole call: counted as running, cancellable, with the service address checked; signedIn adds the
// ticket to the body (QCX_ERR_NOT_SIGNED_IN without one, QCX_ERR_LOGIN_EXPIRED without sending once the
// service has refused it). A 200 answer's body goes to answer and the
// call finishes with QCX_OK (the caller may still refuse the body); any other answer as FinishRefused
// (its body goes to answer too).
int Call(struct_qcx_data *data, const std::string &path, nlohmann::json body, bool signedIn,
         std::string *answer = nullptr);
// The bytes of lowercase hexadecimal text of at most a mebibyte of bytes (a picture); false for other text.
bool BytesOfHex(const std::string &text, std::vector<unsigned char> &bytes);
// Bytes as lowercase hexadecimal text, and back (false for text that is not that, or longer than
// maxBytes once read).
std::string HexOfBytes(const unsigned char *bytes, size_t length);
bool BytesOfHexText(const std::string &text, std::string &bytes, size_t maxBytes);
// Wipes a text that held a secret.
void Wipe(std::string &text);

} // namespace korvanesync
