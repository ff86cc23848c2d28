#pragma once

// The password of an import source's address (http://user:pw@host/x.csv) lives in the secret store,
// as connection passwords do; profiles and logs hold the address without it.

#include <QString>
#include <QUrl>

// The address as profiles and logs write it: without its password.
QString AddressWithoutPassword(const QUrl &address);
// A source text as profiles and logs write it: an address without its password, anything else as it is.
QString SourceTextWithoutPassword(const QString &text);
// Keeps the address's password in the secret store under the address without it; true when there is
// none to keep or it was kept.
bool KeepAddressPassword(const QUrl &address);
// The address with the password the store keeps for it, when it has none of its own.
QUrl AddressWithKeptPassword(const QUrl &address);
