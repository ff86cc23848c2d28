/*
 * Makes one connection's settings match another's, setting by setting; the target's own values are
 * replaced, not merged. Nothing happens when either connection is null or both are the same
 * object. A source without an address gives the target a null one too.
 */
#include "access/CopyConnectionConfig.h"

#include "access/SQLConnection.h"

void CopyConnectionConfig(SQLConnection *target, SQLConnection *source)
{
    if (!target || !source || target == source)
        return;
    if (target->serverType() != source->serverType())
        target->setServerType(source->serverType());
    if (target->version != source->version)
        target->version = source->version;
    target->takeCaseSensitiveSettingFrom(source);
    // An address of its own: the two connections may live on different threads.
    target->setAddressNoCopy(source->address() ? source->address()->copyAsSocketAddress() : nullptr);
    target->setEncoding(source->encoding());
    target->setUsesSSL(source->usesSSL());
    target->setUsesCompression(source->usesCompression());
    target->setTimeoutValue(source->timeoutValue());
    target->takeTunnelConfigFrom(source);
    target->setUsesHTTPTunnel(source->usesHTTPTunnel());
    target->setHTTPParameter(source->HTTPParameter());
    target->setAutoCommit(source->isAutoCommit());
    target->setIsStreamResult(source->isStreamResult());
}
