/*
 * Carries one JSON call to the service and turns its outcome into a finished record. Call checks
 * for cancellation and an address, adds the ticket when asked, lets PostJson run the host's three
 * request callbacks, and hands an answer other than 200 to FinishRefused. Ticket and address are
 * touched under data->state->lock, which is released again before the request runs. The
 * hexadecimal helpers turn raw bytes into text that fits in JSON, and back.
 */
#include "cloud/sync/SyncExchange.h"

#include <nlohmann/json.hpp>

namespace korvanesync {

namespace {

constexpr int32_t kStatusUnauthorized = 401;
constexpr int32_t kStatusHostFailure = 406;
constexpr int32_t kStatusUnavailable = 503;

struct ErrorOfKey
{
    const char *key;
    int64_t errorNo;
};

// The service's error keys that mean more than "refused".
constexpr ErrorOfKey kServiceErrors[] = {
    {"badpassword", QCX_ERR_WRONG_PASSWORD},
    {"noaccount", QCX_ERR_UNKNOWN_ACCOUNT},
    {"toomanyattempts", QCX_ERR_TOO_MANY_ATTEMPTS},
    {"termschanged", QCX_ERR_TERMS_CHANGED},
    {"needcode", QCX_ERR_CODE_NEEDED},
    {"badcode", QCX_ERR_WRONG_CODE},
    {"notverified", QCX_ERR_NOT_VERIFIED},
    {"accountexists", QCX_ERR_ACCOUNT_EXISTS},
    {"forbidden", QCX_ERR_FORBIDDEN},
};

// The request record of one exchange, with the texts it owns.
struct Exchange
{
    // Status 0 stands until the host fills in an answer, and FinishRefused reads 0 as a network
    // failure.
    struct_qcx_url_response response{0, NewString(nullptr)};
    struct_qcx_url_param param{};

    Exchange(const std::string &url, const std::string &body)
    {
        param.url = NewString(url.c_str());
        param.content_type = NewString("application/json");
        param.method = NewString("POST");
        param.body = NewString(body.c_str());
        // The record points into this very object and the destructor frees its texts, so a copy
        // would share the pointer and free them twice; copying is deleted for that reason.
        param.response = &response;
    }
    ~Exchange()
    {
        Wipe(param.body->text);
        for (struct_qcx_string **text : {&param.url, &param.content_type, &param.method, &param.body})
            FreeString(*text);
        FreeString(response.body);
    }
    Exchange(const Exchange &) = delete;
    Exchange &operator=(const Exchange &) = delete;
};

} // namespace

void Wipe(std::string &text)
{
    // Writing through volatile keeps the zeroing from being dropped as a store nobody reads before
    // the text is cleared.
    volatile char *bytes = text.data();
    for (size_t i = 0; i < text.size(); ++i)
        bytes[i] = 0;
    text.clear();
}

bool ServiceAddress(struct_qcx_data *data, std::string &address)
{
    const qcx_callback_url &url = UrlTable();
    if (!url.create_request || !url.start_request || !url.free_request) {
        Finish(data, QCX_FAILED, QCX_ERR_HOST_CALLBACK_MISSING);
        return false;
    }
    std::lock_guard lock(data->state->lock);
    address = qcx_string_get(data->service_url);
    if (address.empty())
        SetError(data, QCX_ERR_NO_SYNC_SERVICE);
    return !address.empty();
}

ServiceAnswer PostJson(const std::string &address, const std::string &path, std::string body)
{
    const qcx_callback_url &url = UrlTable();
    Exchange exchange(address + path, body);
    Wipe(body);
    url.create_request(&exchange.param);
    url.start_request(&exchange.param);
    url.free_request(&exchange.param);
    // Both values are taken into the result before the destructor of exchange frees the response
    // text.
    return {exchange.response.http_status_code, qcx_string_get(exchange.response.body)};
}

int Call(struct_qcx_data *data, const std::string &path, nlohmann::json body, bool signedIn,
         std::string *answer)
{
    RunningCall call(data);
    if (call.cancelled())
        return Finish(data, QCX_FAILED, QCX_ERR_CANCELLED);
    std::string address;
    if (!ServiceAddress(data, address))
        return QCX_FAILED;
    if (signedIn) {
        std::lock_guard lock(data->state->lock);
        if (!data->ticket)
            return Finish(data, QCX_FAILED, QCX_ERR_NOT_SIGNED_IN);
        // The service refused this ticket once: it is not sent again.
        if (data->ticket->state == 1)
            return Finish(data, QCX_FAILED, QCX_ERR_LOGIN_EXPIRED);
        body["ticket"] = qcx_string_get(data->ticket->ticket);
    }
    std::string text = body.dump();
    body.clear();
    const ServiceAnswer reply = PostJson(address, path, std::move(text));
    if (call.cancelled())
        return Finish(data, QCX_FAILED, QCX_ERR_CANCELLED);
    // The body is handed over before the status is looked at, because callers read error keys from
    // refused answers, such as "conflict" or "nofile". A cancelled call has returned by now and
    // leaves answer untouched.
    if (answer)
        *answer = reply.body;
    if (reply.status != 200)
        return FinishRefused(data, reply);
    return Finish(data, QCX_OK, QCX_ERR_NONE);
}

std::string HexOfBytes(const unsigned char *bytes, size_t length)
{
    static const char digits[] = "0123456789abcdef";
    std::string text;
    text.reserve(length * 2);
    for (size_t i = 0; i < length; ++i) {
        text.push_back(digits[bytes[i] >> 4]);
        text.push_back(digits[bytes[i] & 0xf]);
    }
    return text;
}

bool BytesOfHexText(const std::string &text, std::string &bytes, size_t maxBytes)
{
    const auto digit = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // The limit counts bytes, not digits: with maxBytes 2, "0a1b" passes and "0a1b2c" does not.
    if (text.size() % 2 != 0 || text.size() / 2 > maxBytes)
        return false;
    bytes.clear();
    bytes.reserve(text.size() / 2);
    for (size_t i = 0; i < text.size(); i += 2) {
        const int high = digit(text[i]), low = digit(text[i + 1]);
        if (high < 0 || low < 0)
            return false;
        // Two digits make one byte: "3c" gives 3 << 4 | 12, which is 60.
        bytes.push_back(char(high << 4 | low));
    }
    return true;
}

int FinishRefused(struct_qcx_data *data, const ServiceAnswer &answer)
{
    switch (answer.status) {
    case kStatusUnauthorized: {
        bool justExpired = false;
        {
            std::lock_guard lock(data->state->lock);
            if (data->ticket) {
                // Call does not send a ticket in state 1, so finding it here means another call
                // was refused while this one was under way. The callback runs after the lock is
                // released.
                justExpired = data->ticket->state != 1;
                data->ticket->state = 1;
            }
        }
        // The user hears of it once, when the service first refuses the ticket.
        if (justExpired)
            if (const auto expired = AuthTable().show_login_expired)
                expired(data);
        return Finish(data, QCX_FAILED, QCX_ERR_LOGIN_EXPIRED);
    }
    case kStatusUnavailable:
        return Finish(data, QCX_UNDER_MAINTENANCE, QCX_ERR_UNDER_MAINTENANCE);
    case 0:
    case kStatusHostFailure:
        return Finish(data, QCX_FAILED, QCX_ERR_NETWORK);
    default:
        break;
    }
    // Parsing without exceptions turns a body that is not JSON into a value that is no object, so
    // it ends with an empty key and QCX_ERR_FAILED.
    const nlohmann::json body = nlohmann::json::parse(answer.body, nullptr, false);
    const std::string key = body.is_object() && body.contains("error") && body["error"].is_string()
                                ? body["error"].get<std::string>()
                                : std::string();
    for (const ErrorOfKey &error : kServiceErrors)
        if (key == error.key)
            return Finish(data, QCX_FAILED, error.errorNo);
    return Finish(data, QCX_FAILED, QCX_ERR_FAILED);
}

} // namespace korvanesync
