#pragma once

#include "access/tunnel/TunnelParams.h"

#include <QString>
#include <optional>

class TunnelProxy;

// What the tunnels need of an SQL connection; the connection class implements it.
class TunnelConnectionLink
{
public:
    virtual ~TunnelConnectionLink() = default;
    // The database server as seen from the SSH server (the connection's address).
    virtual QString tunnelRemoteHost() const = 0;
    virtual int tunnelRemotePort() const = 0;
    // The connection's proxy, unchecked (receives the tunnel's error text).
    virtual TunnelProxy *_tunnelproxy() const = 0;
};

// What the tunnels need of a saved connection; the saved-connection model implements it.
class TunnelServerLink
{
public:
    virtual ~TunnelServerLink() = default;
    virtual QString tunnelServerName() const = 0;
    virtual int tunnelServerType() const = 0;
    virtual QString qcxProjectUUID() const = 0;
    // The saved SSH settings; none when the connection does not use SSH.
    virtual std::optional<SSHParam> sshParam() const = 0;
    virtual TunnelConnectionLink *sharedConnection() const = 0;
};
