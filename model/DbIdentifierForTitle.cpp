/*
 * Builds titles from an object's name, its parent and its server; an object without a name
 * contributes an empty text.
 */
#include "model/DbIdentifierForTitle.h"

#include "model/TAdmObject.h"
#include "model/TAdmServer.h"
#include "platform/Localized.h"

namespace {
QString nameOf(const TAdmObject *object)
{
    auto named = dynamic_cast<const TAdmNamedObject *>(object);
    return named ? named->name() : QString();
}
} // namespace

QString GetDbIdentifierForTitle(const TAdmObject *object)
{
    if (!object)
        return QString();
    if (dynamic_cast<const TAdmServer *>(object))
        return nameOf(object);
    auto named = dynamic_cast<const TAdmNamedObject *>(object);
    const TAdmObject *server = named ? named->server() : nullptr;
    const QString connection = server ? QStringLiteral(" (%1)").arg(nameOf(server)) : QString();
    auto node = dynamic_cast<const DEMObject *>(object);
    const TAdmObject *parent = node ? node->parentNode() : nullptr;
    // The server already stands in the parentheses, so it is not repeated as qualifier: EMP under
    // DEMO on prod gives "DEMO.EMP (prod)", while DEMO directly under prod gives "DEMO (prod)".
    if (parent && parent != server)
        return QStringLiteral("%1.%2%3").arg(nameOf(parent), nameOf(object), connection);
    return nameOf(object) + connection;
}

QString DesignTabTitleBesideData(const QString &name, const QString &place)
{
    // Both texts go in with one arg call, so a percent sign in the name is not taken for a
    // placeholder.
    return QStringLiteral("%1 @%2").arg(LocalizedWithArguments(QStringLiteral("tabledesigntitle"), {name}),
                                        place);
}
