#pragma once

// The stored forms of the tunnel settings in a saved connection dictionary.

#include "access/tunnel/TunnelParams.h"

#include <QVariantList>

// "tunnel_param": host, port, login, password, save flag, method, key path, compression (+ bookmark).
QVariantList sshParamToArray(const SSHParam &p);
SSHParam sshParamFromArray(const QVariantList &a);
// Escapes what a URL cannot hold as UTF-8 percent escapes; escapes already present are kept, so
// saving again never escapes a "%" twice.
QString escapeTunnelURL(const QString &url);
