// glib names a member "signals", which Qt defines as a macro (the precompiled Qt headers may
// already have defined it): glib is read without it.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

#include "platform/SecretStore.h"

#include "platform/AtomicFile.h"
#include "platform/PropertyList.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <string_view>
#include <sys/stat.h>

namespace {

// The schema name is matched along with service and account, so changing it would leave items
// already stored unfindable. The entry with a null name ends the attribute list, and static
// storage keeps the pointer valid after the return.
const SecretSchema *Schema()
{
    static const SecretSchema schema = {"org.korvane.GenericPassword",
                                        SECRET_SCHEMA_NONE,
                                        {{"service", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {"account", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                         {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING}},
                                        0,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr,
                                        nullptr};
    return &schema;
}

// Only ask the bus when one is already there: no autolaunch, and a Secret Service that either runs
// or can be activated.
bool SecretServiceAnswers()
{
    const char *address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    // An empty variable counts as unset. Without an address, the bus socket in the runtime
    // directory must exist before a connection is tried.
    const bool haveBus =
        (address && *address) ||
        (runtime && *runtime && QFileInfo::exists(QFile::decodeName(runtime) + QStringLiteral("/bus")));
    if (!haveBus)
        return false;
    GError *error = nullptr;
    GDBusConnection *bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
    if (!bus) {
        g_clear_error(&error);
        return false;
    }
    bool found = false;
    // Asks first whether the service is running, then whether the bus could start it; either is
    // enough. A failed call moves on to the next question, and each may block for up to 2000 ms.
    for (const char *method : {"NameHasOwner", "ListActivatableNames"}) {
        const bool hasOwner = std::string_view(method) == "NameHasOwner";
        GVariant *reply = g_dbus_connection_call_sync(
            bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
            hasOwner ? g_variant_new("(s)", "org.freedesktop.secrets") : nullptr, nullptr,
            G_DBUS_CALL_FLAGS_NONE, 2000, nullptr, &error);
        if (!reply) {
            // Sets error back to null, as GLib expects before it is passed to another call.
            g_clear_error(&error);
            continue;
        }
        if (hasOwner) {
            gboolean owned = FALSE;
            g_variant_get(reply, "(b)", &owned);
            found = owned;
        } else {
            GVariantIter *names = nullptr;
            const char *name = nullptr;
            g_variant_get(reply, "(as)", &names);
            // The &s format borrows each name from reply, so the comparison has to come before the
            // unref below.
            while (g_variant_iter_loop(names, "&s", &name))
                found = found || std::string_view(name) == "org.freedesktop.secrets";
            g_variant_iter_free(names);
        }
        g_variant_unref(reply);
        if (found)
            break;
    }
    g_object_unref(bus);
    return found;
}

QVariantMap ReadFallback(const QString &path)
{
    // Leftover temporary files for this path are dealt with on each read, before the file itself
    // is opened.
    RemoveStaleTemporaryFiles(path);
    QVariant value;
    return ReadPlistFile(path, &value) ? value.toMap() : QVariantMap();
}

bool WriteFallback(const QString &path, const QVariantMap &items)
{
    const QString folder = QFileInfo(path).absolutePath();
    // Creates missing parent folders and succeeds when the folder is already there, so the first
    // save needs no setup.
    if (!QDir().mkpath(folder))
        return false;
    return WritePrivateFileAtomically(path, PlistToData(items, PlistFormat::Binary));
}

} // namespace

SecretStore::SecretStore(const QString &fallbackFile) : m_fallbackFile(fallbackFile) {}

bool SecretStore::usesSecretService()
{
    // Asked once per process and then remembered, so store, lookup and remove all work on the same
    // backend. A Secret Service that appears later is not noticed until a restart.
    static const bool answers = SecretServiceAnswers();
    return answers;
}

bool SecretStore::store(const QString &service, const QString &account, const QByteArray &secret)
{
    if (usesSecretService()) {
        GError *error = nullptr;
        // The label is for display; items are found again by their service and account attributes.
        const QByteArray label = (service + u'/' + account).toUtf8();
        // The Secret Service keeps text; Base64 keeps any bytes intact.
        const gboolean ok = secret_password_store_sync(Schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                       secret.toBase64().constData(), nullptr, &error,
                                                       "service", service.toUtf8().constData(), "account",
                                                       account.toUtf8().constData(), nullptr);
        g_clear_error(&error);
        return ok;
    }
    // The file holds a dictionary of services, each a dictionary of accounts, so account "main" of
    // service "sync" is found under "sync", then "main". A missing file gives an empty map, and
    // the first store creates it.
    QVariantMap items = ReadFallback(m_fallbackFile);
    QVariantMap accounts = items.value(service).toMap();
    // Written as property-list data, which takes any bytes, so Base64 is not needed here. An
    // existing secret of the same account is replaced.
    accounts.insert(account, secret);
    // accounts is a copy of the nested map; without this insert the change would not reach items.
    items.insert(service, accounts);
    return WriteFallback(m_fallbackFile, items);
}

bool SecretStore::lookup(const QString &service, const QString &account, QByteArray *secret) const
{
    if (usesSecretService()) {
        GError *error = nullptr;
        gchar *text =
            secret_password_lookup_sync(Schema(), nullptr, &error, "service", service.toUtf8().constData(),
                                        "account", account.toUtf8().constData(), nullptr);
        g_clear_error(&error);
        // A failed call and an item that does not exist both give a null text, so false does not
        // tell them apart. *secret keeps its old value.
        if (!text)
            return false;
        *secret = QByteArray::fromBase64(QByteArray(text));
        secret_password_free(text);
        return true;
    }
    const QVariantMap accounts = ReadFallback(m_fallbackFile).value(service).toMap();
    // Looking for the entry instead of testing its value keeps an account with an empty secret
    // apart from an unknown one.
    const auto it = accounts.constFind(account);
    if (it == accounts.cend())
        return false;
    *secret = it.value().toByteArray();
    return true;
}

bool SecretStore::remove(const QString &service, const QString &account)
{
    if (usesSecretService()) {
        GError *error = nullptr;
        secret_password_clear_sync(Schema(), nullptr, &error, "service", service.toUtf8().constData(),
                                   "account", account.toUtf8().constData(), nullptr);
        // Judged by the error, because the call's own result is also false when nothing matched.
        // Removing an unknown account therefore succeeds, as it does with the fallback file.
        const bool ok = error == nullptr;
        g_clear_error(&error);
        return ok;
    }
    QVariantMap items = ReadFallback(m_fallbackFile);
    QVariantMap accounts = items.value(service).toMap();
    if (!accounts.contains(account))
        return true;
    accounts.remove(account);
    // A service goes with its last account, so no empty dictionary stays behind in the file.
    if (accounts.isEmpty())
        items.remove(service);
    else
        items.insert(service, accounts);
    return WriteFallback(m_fallbackFile, items);
}
