#include "standins/server/plsql/SuppliedNetwork.h"

#include <cstring>

namespace plsql::network {

Failure denied(Args &, Value *)
{
    return {29273,
            "ORA-29273: HTTP request failed\nORA-24247: network access denied by access control list (ACL)"};
}

Failure tcpDenied(Args &, Value *)
{
    return {24247, "ORA-24247: network access denied by access control list (ACL)"};
}

Failure notOpen(Args &, Value *)
{
    return {29261, "ORA-29261: bad argument"};
}

Failure setting(Args &, Value *)
{
    return {};
}

Failure settingOrRequest(Args &a, Value *out)
{
    if (!a.empty() && a[0].kind == Value::Composite)
        return notOpen(a, out);
    return {};
}

Failure noConnections(Args &, Value *out)
{
    *out = Value::num(0);
    return {};
}

// Escapes what a URL may not hold as %XX of its bytes; the reserved characters too when the second
// argument is TRUE.
Failure urlEscape(Args &a, Value *out)
{
    static const char unreserved[] = "-_.!~*'()";
    static const char reserved[] = ";/?:@&=+$,[]";
    const bool escapeReserved = a.size() > 1 && a[1].kind == Value::Bool && a[1].boolean;
    static const char digits[] = "0123456789ABCDEF";
    std::string s;
    for (unsigned char c : a.empty() ? std::string() : asText(a[0])) {
        const bool kept = isalnum(c) || (c && std::strchr(unreserved, c)) ||
                          (!escapeReserved && c && std::strchr(reserved, c));
        if (kept)
            s += static_cast<char>(c);
        else
            s += std::string{'%', digits[c >> 4], digits[c & 15]};
    }
    *out = Value::str(s);
    return {};
}

} // namespace plsql::network
