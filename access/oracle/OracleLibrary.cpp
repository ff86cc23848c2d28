#include "access/oracle/OracleLibrary.h"

#include "access/oracle/OracleLibraryErrorWindow.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <mutex>

#define KRV_DEFINE_ENTRY_POINT(ret, name, params) name##_fn Krv##name = nullptr;
KRV_OCI_ENTRY_POINTS(KRV_DEFINE_ENTRY_POINT)
#undef KRV_DEFINE_ENTRY_POINT

const char *const OracleDateFormat = "YYYY-MM-DD HH24:MI:SS";
const char *const OracleTimestampFormat = "YYYY-MM-DD HH24:MI:SS.FF";
const char *const OracleTimestampTZFormat = "YYYY-MM-DD HH24:MI:SS.FF TZR";

namespace {

void *_libhp = nullptr;
int64_t _libhpretaincount = 0;
// Sockets are created on several threads: first load and last unload are serialised.
std::mutex g_libraryLock;

// Entry points a caller tests for null before use (older clients lack them), or that nothing calls.
bool mayBeMissing(const char *name)
{
    static const char *const optional[] = {"OCIPing", "OCIClientVersion", "OCINlsCharSetIdToName",
                                           "OCILobCharSetId", "OCILobFlushBuffer"};
    for (const char *o : optional)
        if (!strcmp(o, name))
            return true;
    return false;
}

// Fills the table; answers the required entry points the library lacks (the table is then unusable:
// a call through a null slot would crash the program where it is made).
QStringList resolveEntryPoints(void *handle)
{
    QStringList missing;
#define KRV_RESOLVE_ENTRY_POINT(ret, name, params)                                                           \
    Krv##name = reinterpret_cast<name##_fn>(dlsym(handle, #name));                                           \
    if (!Krv##name && !mayBeMissing(#name))                                                                  \
        missing << QStringLiteral(#name);
    KRV_OCI_ENTRY_POINTS(KRV_RESOLVE_ENTRY_POINT)
#undef KRV_RESOLVE_ENTRY_POINT
    return missing;
}

void clearEntryPoints()
{
#define KRV_CLEAR_ENTRY_POINT(ret, name, params) Krv##name = nullptr;
    KRV_OCI_ENTRY_POINTS(KRV_CLEAR_ENTRY_POINT)
#undef KRV_CLEAR_ENTRY_POINT
}

} // namespace

QStringList OracleLibraryCandidates(const char *oracleHome)
{
    const QStringList names = {"libclntsh.so", "libclntsh.so.12.1", "libclntsh.so.11.1"};
    // An empty home is no home (the client then lies on the loader's path); after a home's own files the
    // loader's path is searched too.
    if (!oracleHome || !*oracleHome)
        return names;
    QString home = QString::fromUtf8(oracleHome);
    auto joined = [&](const QString &name) { return home.endsWith('/') ? home + name : home + '/' + name; };
    QStringList out = {joined("lib/libclntsh.so")};
    for (const QString &n : names)
        out << joined(n);
    return out + names;
}

bool LoadOracleLibrary()
{
    QString failures;
    {
        std::lock_guard<std::mutex> lock(g_libraryLock);
        if (_libhp) {
            ++_libhpretaincount;
            return true;
        }
        for (const QString &candidate : OracleLibraryCandidates(getenv("ORACLE_HOME"))) {
            void *handle = dlopen(candidate.toUtf8().constData(), RTLD_NOW | RTLD_GLOBAL);
            if (handle) {
                const QStringList missing = resolveEntryPoints(handle);
                if (missing.isEmpty()) {
                    _libhp = handle;
                    ++_libhpretaincount;
                    return true;
                }
                clearEntryPoints();
                dlclose(handle);
                failures +=
                    QStringLiteral("%1: missing entry points %2\n").arg(candidate, missing.join(", "));
                continue;
            }
            const char *why = dlerror();
            failures += QString::asprintf("%s\n", why ? why : "");
        }
        _libhpretaincount = 0;
    }
    ShowOracleLibraryError(failures);
    return false;
}

int64_t UnloadOracleLibrary()
{
    std::lock_guard<std::mutex> lock(g_libraryLock);
    bool last = _libhpretaincount <= 1;
    if (_libhpretaincount > 0)
        --_libhpretaincount;
    if (last && _libhp) {
        int rc = dlclose(_libhp);
        _libhp = nullptr;
        // No socket holds the library any more: stale addresses would point into unmapped code.
        clearEntryPoints();
        return rc;
    }
    return _libhpretaincount;
}

bool IsOracleLibraryLoaded()
{
    std::lock_guard<std::mutex> lock(g_libraryLock);
    return _libhp != nullptr;
}

int64_t OracleLibraryRetainCount()
{
    std::lock_guard<std::mutex> lock(g_libraryLock);
    return _libhpretaincount;
}

const char *OracleDateTimeFormat(int kind)
{
    switch (kind) {
    case 1:
        return OracleDateFormat;
    case 2:
        return OracleTimestampFormat;
    case 3:
        return OracleTimestampTZFormat;
    default:
        return nullptr;
    }
}

uint16_t OracleCharsetIDFromStringEncoding(uint64_t)
{
    return OCI_AL32UTF8_CHARSET_ID;
}
