#pragma once

// The saved-password store: a password becomes an AES-128-CBC blob (PBKDF2-HMAC-SHA1 key from the
// pass key and salt, zero IV, PKCS#7 padding) kept in the connection settings, or, without a blob
// argument, a generic-password item of the secret store.
//
// The blobs are obfuscation, not protection: the key material is a fixed setting, the IV is zero and
// there is no MAC, so anyone with the settings file and the pass key reads the passwords.

#include <QByteArray>
#include <QString>
#include <cstdint>

using OSStatus = int32_t;

// The status of a password that does not fit the reader's buffer.
constexpr OSStatus kPasswordBufferTooSmall = -25301;
// The status when the cryptographic provider cannot be used.
constexpr OSStatus kPasswordProviderUnavailable = -1;
// A lookup in the secret store that found no item.
constexpr OSStatus kPasswordItemNotFound = -25300;
// A private keychain that the pass key does not unlock, and any use of it while it stays locked.
constexpr OSStatus kKeychainAuthFailed = -25293;
constexpr OSStatus kKeychainInteractionNotAllowed = -25308;

// Blob mode when result is given: *result receives the blob (or stays empty for an absent password).
// Keychain mode otherwise: the item (service, account) is replaced by the password, or removed.
OSStatus StorePassword(const char *service, const char *account, QByteArray *result, const char *password,
                       uint32_t length);
// With a blob: decrypts it; without one: the item's data. The bytes are copied into buffer only when
// they fit capacity (a password of exactly capacity bytes fits; no terminator is written).
OSStatus RetrievePassword(const char *service, const char *account, const QByteArray *blob, uint32_t *length,
                          char *buffer, uint32_t capacity);
// Opens the secret store backed by the file at path (its fallback file) as the store's keychain and
// unlocks it with the pass key (a new one takes the current pass key); under another pass key it
// stays the store's keychain, locked. An absent path changes nothing.
OSStatus InitPasswordManage(const char *path);
OSStatus CleanupPasswordManage();

// The settings of the key derivation (user defaults "PasswordManagePassKey" and
// "PasswordManageSalt"; their defaults keep existing blobs readable).
QByteArray PasswordManagePassKey();
QByteArray PasswordManageSalt();

// Installs these functions as the model's saved-password store.
void InstallPasswordManage();
