#pragma once

// The saved-password store as the model sees it: passwords go in as UTF-8 bytes and come back as an
// opaque blob kept in the connection settings. The real store (with its own key) belongs to the
// connection dialogs; until it is installed, UnavailableSavedPasswordStore answers, which keeps
// nothing and refuses every password, so nothing is ever written in the clear.

#include <QByteArray>
#include <QString>
#include <memory>

class SavedPasswordStore
{
public:
    virtual ~SavedPasswordStore() = default;
    // 0 on success. No bytes give no blob (*outBlob stays null) and success.
    virtual int StorePassword(const QString &service, const QString &account, QByteArray *outBlob,
                              const QByteArray &password) = 0;
    // 0 when the blob was read and its bytes fit in bufferSize; *outPassword then holds them.
    virtual int RetrievePassword(const QString &service, const QString &account, const QByteArray &blob,
                                 QByteArray *outPassword, int bufferSize) = 0;
};

class UnavailableSavedPasswordStore : public SavedPasswordStore
{
public:
    int StorePassword(const QString &service, const QString &account, QByteArray *outBlob,
                      const QByteArray &password) override;
    int RetrievePassword(const QString &service, const QString &account, const QByteArray &blob,
                         QByteArray *outPassword, int bufferSize) override;
};

// The store the model uses; never null.
SavedPasswordStore &CurrentSavedPasswordStore();
// Installs a store (null restores the unavailable one); answers the previous one.
std::shared_ptr<SavedPasswordStore> InstallSavedPasswordStore(std::shared_ptr<SavedPasswordStore> store);

// Buffer sizes of the restored passwords: login and HTTP tunnel 128 bytes, SSH 256 bytes.
constexpr int kLoginPasswordBufferSize = 128;
constexpr int kHTTPPasswordBufferSize = 128;
constexpr int kSSHPasswordBufferSize = 256;
constexpr int kAttachedDatabasePasswordBufferSize = 128;

// The password of a blob through the current store; false (and *password untouched) when the blob
// cannot be read or does not fit bufferSize.
bool DecryptSavedPassword(const QString &service, const QString &account, const QByteArray &blob,
                          int bufferSize, QString *password);

// Whether the password's UTF-8 bytes fit the buffer; when not, *message says so in words for the
// user (the password itself never appears in it).
bool SavedPasswordFits(const QString &password, int bufferSize, const QString &what, QString *message);
