#pragma once

// libcurl opened at the first transfer instead of linked: the library and the TLS, LDAP and Kerberos
// libraries it needs take megabytes at start that a user who never syncs or downloads never uses.
// The header gives libcurl's types and constants only; every call goes through the functions here,
// resolved once. CURL_GLOBAL_DEFAULT set-up runs once, when the library is first opened.

#include <curl/curl.h>
#include <string>

struct CurlFunctions
{
    CURL *(*easy_init)();
    CURLcode (*easy_setopt)(CURL *, CURLoption, ...);
    CURLcode (*easy_perform)(CURL *);
    CURLcode (*easy_getinfo)(CURL *, CURLINFO, ...);
    void (*easy_cleanup)(CURL *);
    const char *(*easy_strerror)(CURLcode);
    curl_slist *(*slist_append)(curl_slist *, const char *);
    void (*slist_free_all)(curl_slist *);
    CURLSH *(*share_init)();
    CURLSHcode (*share_setopt)(CURLSH *, CURLSHoption, ...);
    CURLM *(*multi_init)();
    CURLMcode (*multi_cleanup)(CURLM *);
    CURLMcode (*multi_add_handle)(CURLM *, CURL *);
    CURLMcode (*multi_remove_handle)(CURLM *, CURL *);
    CURLMcode (*multi_perform)(CURLM *, int *);
    CURLMsg *(*multi_info_read)(CURLM *, int *);
    CURLMcode (*multi_poll)(CURLM *, curl_waitfd[], unsigned int, int, int *);
    CURLU *(*url)();
    CURLUcode (*url_set)(CURLU *, CURLUPart, const char *, unsigned int);
    CURLUcode (*url_get)(const CURLU *, CURLUPart, char **, unsigned int);
    void (*url_cleanup)(CURLU *);
    void (*free)(void *);
};

class CurlLibrary
{
public:
    // Opens the library of that name and resolves its functions; the library stays loaded.
    explicit CurlLibrary(const char *soname);
    CurlLibrary(const CurlLibrary &) = delete;
    CurlLibrary &operator=(const CurlLibrary &) = delete;

    // The functions, or nullptr when the library or one of them is missing (error() says which).
    const CurlFunctions *functions() const { return m_ready ? &m_functions : nullptr; }
    const std::string &error() const { return m_error; }

    // The system's libcurl, opened by the first caller whichever thread it runs on.
    static const CurlLibrary &Shared();

private:
    CurlFunctions m_functions{};
    bool m_ready = false;
    std::string m_error;
};

// The shared library's functions, nullptr when it cannot be opened.
inline const CurlFunctions *Curl()
{
    return CurlLibrary::Shared().functions();
}
