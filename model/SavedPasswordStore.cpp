/*
 * Routes the model's password saving and reading through one replaceable store, with a fallback
 * that refuses when none is installed. Decryption asks the current store at each call, so a newly
 * installed store takes effect at once. Size limits are checked in UTF-8 bytes, both before saving
 * and after reading.
 */
#include "model/SavedPasswordStore.h"

#include "platform/Hook.h"

namespace {
Hook<std::shared_ptr<SavedPasswordStore>> g_store("SavedPasswordStore");
} // namespace

int UnavailableSavedPasswordStore::StorePassword(const QString &, const QString &, QByteArray *outBlob,
                                                 const QByteArray &password)
{
    if (outBlob)
        *outBlob = QByteArray();
    // Nothing to keep is no failure; anything else cannot be kept safely yet.
    return password.isEmpty() ? 0 : -1;
}

int UnavailableSavedPasswordStore::RetrievePassword(const QString &, const QString &, const QByteArray &,
                                                    QByteArray *, int)
{
    return -1;
}

SavedPasswordStore &CurrentSavedPasswordStore()
{
    static UnavailableSavedPasswordStore unavailable;
    // The hook keeps the store alive until another is installed.
    const std::shared_ptr<SavedPasswordStore> store = g_store.get();
    return store ? *store : unavailable;
}

std::shared_ptr<SavedPasswordStore> InstallSavedPasswordStore(std::shared_ptr<SavedPasswordStore> store)
{
    // A null argument empties the hook, which makes CurrentSavedPasswordStore fall back to its
    // static store.
    std::optional<std::shared_ptr<SavedPasswordStore>> previous =
        g_store.set(store ? std::make_optional(std::move(store)) : std::nullopt);
    return previous ? *previous : std::make_shared<UnavailableSavedPasswordStore>();
}

bool SavedPasswordFits(const QString &password, int bufferSize, const QString &what, QString *message)
{
    // Counts bytes, not characters: 64 letters "é" take 128 bytes and fit a 128-byte buffer, 65
    // take 130 and do not.
    const qsizetype length = password.toUtf8().size();
    if (length <= bufferSize)
        return true;
    if (message)
        *message = QStringLiteral("The %1 is %2 bytes long; at most %3 bytes can be saved. It was not saved.")
                       .arg(what)
                       .arg(length)
                       .arg(bufferSize);
    return false;
}

bool DecryptSavedPassword(const QString &service, const QString &account, const QByteArray &blob,
                          int bufferSize, QString *password)
{
    QByteArray bytes;
    // The size is tested here as well, so the limit does not depend on the installed store.
    // *password is assigned only after both tests pass.
    if (CurrentSavedPasswordStore().RetrievePassword(service, account, blob, &bytes, bufferSize) != 0 ||
        bytes.size() > bufferSize)
        return false;
    *password = QString::fromUtf8(bytes);
    return true;
}
