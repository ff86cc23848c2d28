#pragma once

// Where the cloud sync service answers: the address set in Preferences ("CloudServiceAddress"), else
// the environment's KORVANE_SYNC_SERVICE.

#include <QString>

// Posted when Preferences stores another address.
inline constexpr const char *kCloudServiceAddressDidChangeNotification =
    "CloudServiceAddressDidChangeNotification";

// An https address with a host, or plain http to this machine (127.0.0.1, ::1, localhost): nothing
// else leaves the machine unencrypted.
bool IsAcceptableCloudServiceAddress(const QString &address);
// The stored address, else the environment's; "" when neither is set.
QString CloudServiceAddress();
