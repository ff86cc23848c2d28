/*
 * Turns a shared library's name into a table of callable functions. The constructor opens the
 * library, looks up each symbol through Resolve, runs curl's global set-up and sets m_ready last,
 * so functions() gives out the table only when every step succeeded. A failed step leaves its
 * reason in m_error, which also decides whether the library is closed again. Shared() keeps the
 * one instance that Curl() reads.
 */
#include "platform/CurlLibrary.h"

#include <dlfcn.h>

namespace {

// The soname this build's headers describe: another major version may differ in its calls.
constexpr const char *kSystemCurl = "libcurl.so.4";

// dlsym gives an untyped address, so the cast relies on the slot's declared type matching the
// library's function. Only the first missing name is kept in error.
template <typename Function> bool Resolve(void *library, const char *name, Function &slot, std::string &error)
{
    slot = reinterpret_cast<Function>(dlsym(library, name));
    if (!slot && error.empty())
        error = std::string("the transfer library lacks ") + name;
    return slot != nullptr;
}

} // namespace

CurlLibrary::CurlLibrary(const char *soname)
{
    void *library = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        // dlerror() clears its message as it returns it, so it is read once into a variable.
        const char *why = dlerror();
        m_error = std::string("the transfer library ") + soname + " cannot be loaded" +
                  (why ? std::string(": ") + why : std::string());
        return;
    }
    CurlFunctions &f = m_functions;
    CURLcode (*globalInit)(long) = nullptr;
    bool ok = Resolve(library, "curl_global_init", globalInit, m_error);
    // &= does not short-circuit: every lookup runs even after a miss. With curl_multi_poll and
    // curl_url both absent, m_error names curl_multi_poll.
    ok &= Resolve(library, "curl_easy_init", f.easy_init, m_error);
    ok &= Resolve(library, "curl_easy_setopt", f.easy_setopt, m_error);
    ok &= Resolve(library, "curl_easy_perform", f.easy_perform, m_error);
    ok &= Resolve(library, "curl_easy_getinfo", f.easy_getinfo, m_error);
    ok &= Resolve(library, "curl_easy_cleanup", f.easy_cleanup, m_error);
    ok &= Resolve(library, "curl_easy_strerror", f.easy_strerror, m_error);
    ok &= Resolve(library, "curl_slist_append", f.slist_append, m_error);
    ok &= Resolve(library, "curl_slist_free_all", f.slist_free_all, m_error);
    ok &= Resolve(library, "curl_share_init", f.share_init, m_error);
    ok &= Resolve(library, "curl_share_setopt", f.share_setopt, m_error);
    ok &= Resolve(library, "curl_multi_init", f.multi_init, m_error);
    ok &= Resolve(library, "curl_multi_cleanup", f.multi_cleanup, m_error);
    ok &= Resolve(library, "curl_multi_add_handle", f.multi_add_handle, m_error);
    ok &= Resolve(library, "curl_multi_remove_handle", f.multi_remove_handle, m_error);
    ok &= Resolve(library, "curl_multi_perform", f.multi_perform, m_error);
    ok &= Resolve(library, "curl_multi_info_read", f.multi_info_read, m_error);
    ok &= Resolve(library, "curl_multi_poll", f.multi_poll, m_error);
    ok &= Resolve(library, "curl_url", f.url, m_error);
    ok &= Resolve(library, "curl_url_set", f.url_set, m_error);
    ok &= Resolve(library, "curl_url_get", f.url_get, m_error);
    ok &= Resolve(library, "curl_url_cleanup", f.url_cleanup, m_error);
    ok &= Resolve(library, "curl_free", f.free, m_error);
    if (ok) {
        // ok means every slot is filled, so easy_strerror can be called here.
        if (const CURLcode code = globalInit(CURL_GLOBAL_DEFAULT); code != CURLE_OK)
            m_error = std::string("the transfer library cannot be set up: ") + f.easy_strerror(code);
    }
    // A library that cannot serve is not kept mapped.
    if (!m_error.empty()) {
        // Slots already filled may now point into unmapped memory; m_ready is still false, so
        // functions() answers nullptr.
        dlclose(library);
        return;
    }
    m_ready = true;
}

const CurlLibrary &CurlLibrary::Shared()
{
    // A static local is initialised once even when threads race for it. A failed load is kept too:
    // later callers get the same error, not another try.
    static const CurlLibrary shared(kSystemCurl);
    return shared;
}
