// One exchange with the service (PROTOCOL.md) through the host's request callbacks, and what its
// refused answers mean for the record.
#pragma once

#include "cloud/sync/SyncState.h"

#include <string>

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
// Finishes a call whose answer was not 200: 401 expires the ticket, 503 is maintenance, 0 and the
// host's 406 mean the service was not reached, the service's own error keys their numbers, anything
// else is refused.
int FinishRefused(struct_qcx_data *data, const ServiceAnswer &answer);
// Wipes a text that held a secret.
void Wipe(std::string &text);

} // namespace korvanesync
