/*
 * Lets the sync library drive HTTP requests through C callbacks. A create call builds the request,
 * stores its address in the record's slot and gives ownership to a map; start and free find the
 * request again through that slot. The map is touched only in work passed to the bookkeeping
 * queue, while the exchange itself runs on the thread that calls start. Cookie removal stands
 * apart and edits the store that the requests share.
 */
#include "cloud/QCXUrlCallbacks.h"

#include "cloud/QCXCenterShared.h"
#include "cloud/QCXRequest.h"
#include "platform/CurlLibrary.h"

#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <vector>

namespace {

// Owns every request between its create and free calls; changed only on the bookkeeping queue.
std::map<void *, std::unique_ptr<QCXRequest>> &RequestArray()
{
    static std::map<void *, std::unique_ptr<QCXRequest>> requests;
    return requests;
}

void AddRequest(struct_qcx_url_param *param, std::unique_ptr<QCXRequest> request)
{
    // The slot is filled before the move, after which get() would give null. The queued work
    // borrows this parameter by reference, so it must have run before the function returns.
    param->slot = request.get();
    runOnQcxMainQueue([&request] {
        void *key = request.get();
        RequestArray().emplace(key, std::move(request));
    });
}

// The host of a URL in lower case, "" when it has none.
std::string HostOf(const char *url)
{
    const CurlFunctions *curl = Curl();
    if (!curl)
        return {};
    CURLU *parsed = curl->url();
    char *host = nullptr;
    std::string text;
    // Text that does not parse as a URL leaves the result empty. The host string is libcurl's own
    // allocation and goes back through its free.
    if (curl->url_set(parsed, CURLUPART_URL, url, 0) == CURLUE_OK &&
        curl->url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK)
        text = QString::fromUtf8(host).toLower().toStdString();
    curl->free(host);
    curl->url_cleanup(parsed);
    return text;
}

// Whether a cookie line of the store (Netscape format) would be sent to the host.
bool CookieIsFor(const std::string &line, const std::string &host)
{
    std::string domain = line.substr(0, line.find('\t'));
    const std::string httpOnly = "#HttpOnly_";
    if (domain.rfind(httpOnly, 0) == 0)
        domain.erase(0, httpOnly.size());
    if (!domain.empty() && domain.front() == '.')
        domain.erase(0, 1);
    domain = QString::fromStdString(domain).toLower().toStdString();
    // The host matches the domain itself or a name below it. For "b.test", "a.b.test" matches
    // because a dot stands before the suffix, while "ab.test" has an "a" there and does not.
    return !domain.empty() &&
           (host == domain || (host.size() > domain.size() &&
                               host.compare(host.size() - domain.size(), domain.size(), domain) == 0 &&
                               host[host.size() - domain.size() - 1] == '.'));
}

std::mutex &CookieEditLock()
{
    static std::mutex lock;
    return lock;
}

} // namespace

void korvane_sync_create_request(struct_qcx_url_param *param)
{
    if (param)
        AddRequest(param, std::make_unique<QCXRequest>(param));
}

void korvane_sync_create_download_request(struct_qcx_url_param *param, const char *target_path)
{
    if (param && target_path)
        AddRequest(param, std::make_unique<QCXDownloadRequest>(param, QString::fromUtf8(target_path)));
}

void korvane_sync_create_multipart_form_data_post_request(struct_qcx_url_param *param)
{
    if (param)
        AddRequest(param, std::make_unique<QCXMultipartFormDataPostRequest>(param));
}

void korvane_sync_start_request(struct_qcx_url_param *param)
{
    // The call lasts as long as the exchange, and nothing here keeps the request alive, so it must
    // not be freed before this returns.
    if (param && param->slot)
        static_cast<QCXRequest *>(param->slot)->start();
}

void korvane_sync_free_request(struct_qcx_url_param *param)
{
    if (!param || !param->slot)
        return;
    void *request = param->slot;
    // Cleared first, so that a later start or free with this record does nothing.
    param->slot = nullptr;
    runOnQcxMainQueue([request] { RequestArray().erase(request); });
}

void korvane_sync_remove_cookie_for_domain(const char *url)
{
    if (!url)
        return;
    const std::string host = HostOf(url);
    if (host.empty())
        return;
    // Reading, emptying and refilling the store must not interleave with another removal, which
    // could put back cookies this one has dropped.
    std::lock_guard lock(CookieEditLock());
    void *store = QCXSharedCookieStore(); // sets libcurl up before the first handle
    const CurlFunctions *lib = Curl();
    if (!store || !lib)
        return;
    CURL *curl = lib->easy_init();
    // The handle has to join the shared store first; otherwise it would list and clear only its
    // own cookies.
    lib->easy_setopt(curl, CURLOPT_SHARE, store);
    curl_slist *cookies = nullptr;
    lib->easy_getinfo(curl, CURLINFO_COOKIELIST, &cookies);
    std::vector<std::string> kept;
    for (curl_slist *item = cookies; item; item = item->next)
        if (!CookieIsFor(item->data, host))
            kept.push_back(item->data);
    lib->slist_free_all(cookies);
    // The whole store is emptied and the kept lines are fed back one by one. They are copies, as
    // the list they came from is already freed.
    lib->easy_setopt(curl, CURLOPT_COOKIELIST, "ALL");
    for (const std::string &line : kept)
        lib->easy_setopt(curl, CURLOPT_COOKIELIST, line.c_str());
    lib->easy_cleanup(curl);
}

const qcx_callback_url &QCXUrlCallbackTable()
{
    // Filled by position, so the order must follow the members of the struct.
    static const qcx_callback_url table{
        korvane_sync_create_request,
        korvane_sync_create_download_request,
        korvane_sync_create_multipart_form_data_post_request,
        korvane_sync_start_request,
        korvane_sync_free_request,
        korvane_sync_remove_cookie_for_domain,
    };
    return table;
}
