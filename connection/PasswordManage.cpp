#include "connection/PasswordManage.h"

#include "app/ApplicationFolders.h"
#include "model/SavedPasswordStore.h"
#include "platform/SecretStore.h"
#include "platform/UserDefaults.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>
#include <mutex>

namespace {

const char kDefaultPassKey[] = "Qm4#Rv8&Tz2!Hp7";
const char kDefaultSalt[] = "Vrkdqpml";
constexpr int kIterations = 1000;
constexpr int kKeyLength = 16;

std::mutex g_keychainLock;
std::unique_ptr<SecretStore> g_keychain; // null: the default store of the settings
// A private keychain opened under another pass key stays locked: its items cannot be read or changed.
bool g_keychainLocked = false;

// The item through which a private keychain knows the pass key it was made with (a derived check
// value, never the pass key itself).
const char kLockService[] = "KorvaneKeychainLock";
const char kLockAccount[] = "passkey";

QByteArray lockCheckValue()
{
    unsigned char check[kKeyLength];
    const QByteArray passKey = PasswordManagePassKey();
    static const unsigned char salt[] = "keychain-lock";
    PKCS5_PBKDF2_HMAC_SHA1(passKey.constData(), passKey.size(), salt, sizeof salt - 1, kIterations,
                           kKeyLength, check);
    return QByteArray(reinterpret_cast<const char *>(check), kKeyLength);
}

// Unlocks the current private keychain with the pass key; a new one takes the pass key.
OSStatus unlockKeychain(SecretStore &keychain)
{
    const QByteArray expected = lockCheckValue();
    QByteArray stored;
    if (!keychain.lookup(QString::fromLatin1(kLockService), QString::fromLatin1(kLockAccount), &stored))
        return keychain.store(QString::fromLatin1(kLockService), QString::fromLatin1(kLockAccount), expected)
                   ? 0
                   : kPasswordProviderUnavailable;
    return stored == expected ? 0 : kKeychainAuthFailed;
}

SecretStore &currentKeychain()
{
    static SecretStore defaultStore(KorvaneApplicationSupportFolder() + QStringLiteral("/secrets.plist"));
    return g_keychain ? *g_keychain : defaultStore;
}

QByteArray settingBytes(const char *key, const char *fallback)
{
    const QVariant value = UserDefaults::standard().value(QString::fromLatin1(key));
    const QByteArray bytes = value.toString().toLatin1();
    return bytes.isEmpty() ? QByteArray(fallback) : bytes;
}

OSStatus lastCipherStatus()
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    return code ? -static_cast<OSStatus>(ERR_GET_REASON(code) ? ERR_GET_REASON(code) : 1) - 100000 : -100001;
}

// One encryption or decryption of bytes under the key of the current settings.
OSStatus crypt(bool encrypt, const QByteArray &input, QByteArray *output)
{
    unsigned char key[kKeyLength];
    const QByteArray passKey = PasswordManagePassKey();
    const QByteArray salt = PasswordManageSalt();
    PKCS5_PBKDF2_HMAC_SHA1(passKey.constData(), passKey.size(),
                           reinterpret_cast<const unsigned char *>(salt.constData()), salt.size(),
                           kIterations, kKeyLength, key);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!ctx) {
        OPENSSL_cleanse(key, sizeof key);
        return kPasswordProviderUnavailable;
    }
    const unsigned char iv[16] = {};
    QByteArray out(input.size() + 16, Qt::Uninitialized);
    int bulk = 0, last = 0;
    const auto *in = reinterpret_cast<const unsigned char *>(input.constData());
    auto *buf = reinterpret_cast<unsigned char *>(out.data());
    const bool ok = EVP_CipherInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, key, iv, encrypt ? 1 : 0) == 1 &&
                    EVP_CipherUpdate(ctx.get(), buf, &bulk, in, static_cast<int>(input.size())) == 1 &&
                    EVP_CipherFinal_ex(ctx.get(), buf + bulk, &last) == 1;
    OPENSSL_cleanse(key, sizeof key);
    if (!ok) {
        OPENSSL_cleanse(out.data(), out.size());
        return lastCipherStatus();
    }
    out.truncate(bulk + last);
    *output = out;
    return 0;
}

// The model's view of the store.
class PasswordManageStore : public SavedPasswordStore
{
public:
    int StorePassword(const QString &service, const QString &account, QByteArray *outBlob,
                      const QByteArray &password) override
    {
        QByteArray blob;
        const OSStatus status = ::StorePassword(service.toUtf8().constData(), account.toUtf8().constData(),
                                                &blob, password.isNull() ? nullptr : password.constData(),
                                                static_cast<uint32_t>(password.size()));
        if (status == 0 && outBlob)
            *outBlob = blob;
        return status;
    }
    int RetrievePassword(const QString &service, const QString &account, const QByteArray &blob,
                         QByteArray *outPassword, int bufferSize) override
    {
        // The model keeps every password as a blob: without one there is no password.
        if (blob.isNull())
            return kPasswordItemNotFound;
        QByteArray buffer(bufferSize, '\0');
        uint32_t length = 0;
        const OSStatus status =
            ::RetrievePassword(service.toUtf8().constData(), account.toUtf8().constData(), &blob, &length,
                               buffer.data(), static_cast<uint32_t>(bufferSize));
        if (status == 0 && outPassword)
            *outPassword = buffer.left(length);
        OPENSSL_cleanse(buffer.data(), buffer.size());
        return status;
    }
};

} // namespace

QByteArray PasswordManagePassKey()
{
    return settingBytes("PasswordManagePassKey", kDefaultPassKey);
}

QByteArray PasswordManageSalt()
{
    return settingBytes("PasswordManageSalt", kDefaultSalt);
}

OSStatus StorePassword(const char *service, const char *account, QByteArray *result, const char *password,
                       uint32_t length)
{
    if (result) {
        if (!password) {
            *result = QByteArray();
            return 0;
        }
        QByteArray blob;
        const OSStatus status =
            crypt(true, QByteArray::fromRawData(password, static_cast<qsizetype>(length)), &blob);
        if (status == 0)
            *result = blob;
        return status;
    }
    std::lock_guard<std::mutex> guard(g_keychainLock);
    if (g_keychainLocked)
        return kKeychainInteractionNotAllowed;
    SecretStore &keychain = currentKeychain();
    const QString s = QString::fromUtf8(service), a = QString::fromUtf8(account);
    keychain.remove(s, a);
    if (!password)
        return 0;
    return keychain.store(s, a, QByteArray(password, static_cast<qsizetype>(length)))
               ? 0
               : kPasswordProviderUnavailable;
}

OSStatus RetrievePassword(const char *service, const char *account, const QByteArray *blob, uint32_t *length,
                          char *buffer, uint32_t capacity)
{
    QByteArray plain;
    if (blob && !blob->isNull()) {
        const OSStatus status = crypt(false, *blob, &plain);
        if (status != 0)
            return status;
    } else {
        std::lock_guard<std::mutex> guard(g_keychainLock);
        if (g_keychainLocked)
            return kKeychainInteractionNotAllowed;
        if (!currentKeychain().lookup(QString::fromUtf8(service), QString::fromUtf8(account), &plain))
            return kPasswordItemNotFound;
    }
    OSStatus status = kPasswordBufferTooSmall;
    if (static_cast<uint64_t>(plain.size()) <= capacity) {
        memcpy(buffer, plain.constData(), static_cast<size_t>(plain.size()));
        *length = static_cast<uint32_t>(plain.size());
        status = 0;
    }
    OPENSSL_cleanse(plain.data(), plain.size());
    return status;
}

OSStatus InitPasswordManage(const char *path)
{
    if (!path)
        return 0;
    std::lock_guard<std::mutex> guard(g_keychainLock);
    g_keychain = std::make_unique<SecretStore>(QString::fromUtf8(path));
    g_keychainLocked = false;
    printf("keychain loaded from '%s'\n", path);
    const OSStatus status = unlockKeychain(*g_keychain);
    if (status != 0) {
        // It stays the store's keychain, locked.
        g_keychainLocked = true;
        printf("bad status %d\n", static_cast<int>(status));
    }
    fflush(stdout);
    return status;
}

OSStatus CleanupPasswordManage()
{
    std::lock_guard<std::mutex> guard(g_keychainLock);
    g_keychain.reset();
    g_keychainLocked = false;
    return 0;
}

void InstallPasswordManage()
{
    InstallSavedPasswordStore(std::make_shared<PasswordManageStore>());
}
