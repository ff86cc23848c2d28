#pragma once

#include <QString>

// A connection's SSH tunnel settings (copyable value).
struct SSHParam
{
    QString host;
    quint32 port = 22;
    QString login;
    quint32 authmethod = 0; // 0 password, 1 public key with a key file
    QString password;
    bool savepwd = false;
    QString pkeypath;
    QString pkeySecurityScopedBookmark; // path recorded for the key file, when any
    bool usecompression = false;
    bool cachedpwd = false;
};

// A connection's HTTP tunnel settings (copyable value).
struct HTTPParam
{
    QString url;
    bool useauth = false;
    QString login;
    QString password;
    bool savepwd = false;
    bool encodeBase64 = false;
    bool cachedpwd = false;
};
