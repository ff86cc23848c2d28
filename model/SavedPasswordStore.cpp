#include "model/SavedPasswordStore.h"

#include <mutex>

namespace {
std::mutex g_storeLock;

std::shared_ptr<SavedPasswordStore> &storeSlot()
{
    static std::shared_ptr<SavedPasswordStore> store = std::make_shared<UnavailableSavedPasswordStore>();
    return store;
}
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
    std::lock_guard<std::mutex> guard(g_storeLock);
    return *storeSlot();
}

std::shared_ptr<SavedPasswordStore> InstallSavedPasswordStore(std::shared_ptr<SavedPasswordStore> store)
{
    std::lock_guard<std::mutex> guard(g_storeLock);
    std::shared_ptr<SavedPasswordStore> previous = storeSlot();
    storeSlot() = store ? std::move(store) : std::make_shared<UnavailableSavedPasswordStore>();
    return previous;
}

bool SavedPasswordFits(const QString &password, int bufferSize, const QString &what, QString *message)
{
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
    if (CurrentSavedPasswordStore().RetrievePassword(service, account, blob, &bytes, bufferSize) != 0 ||
        bytes.size() > bufferSize)
        return false;
    *password = QString::fromUtf8(bytes);
    return true;
}
