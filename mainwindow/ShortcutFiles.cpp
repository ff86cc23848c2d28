/*
 * Translates between shortcut files and the objects they name, and sorts files handed to the
 * program by extension. ShortcutContentForEntity builds the dictionary and ShortcutContentFromFile
 * accepts one back just when it has the same six keys, so the two must change together.
 * KindOfHandedFile looks at the file name alone and does not open the file.
 */
#include "mainwindow/ShortcutFiles.h"

#include "Common/ServerType.h"
#include "mainwindow/SelectionRows.h"
#include "mainwindow/connectiontree/ObjectNames.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"
#include "platform/PropertyList.h"

#include <QFileInfo>

namespace {

// The position gives the server type: the entry at index 2, "kosc", is type 3. Both lookups below
// count to 6, so a new entry needs their bounds changed too.
const char *const kExtensions[] = {"kmsc", "kpsc", "kosc", "klsc", "kssc", "kmrc"};
const char *const kKeys[] = {"ProjectUUID", "ConnectionName", "DatabaseName",
                             "SchemaName",  "Type",           "ObjectName"};

} // namespace

int ServerTypeByShortcutExtension(const QString &extension)
{
    const QString lower = extension.toLower();
    for (int type = 1; type <= 6; ++type) {
        if (lower == QLatin1String(kExtensions[type - 1]))
            return type;
    }
    return 0;
}

QString ShortcutExtensionByServerType(int serverType)
{
    return serverType >= 1 && serverType <= 6 ? QString::fromLatin1(kExtensions[serverType - 1]) : QString();
}

QVariantMap ShortcutContentFromFile(const QString &path)
{
    QVariant value;
    if (!ReadPlistFile(path, &value) || value.typeId() != QMetaType::QVariantMap)
        return {};
    const QVariantMap content = value.toMap();
    for (const char *key : kKeys) {
        // Presence is enough: an empty SchemaName passes, as ShortcutContentForEntity writes it
        // for servers without that level.
        if (!content.contains(QLatin1String(key)))
            return {};
    }
    return content;
}

QVariantMap ShortcutContentForEntity(const TAdmObject *object)
{
    QString type;
    // A null object fails both casts and leaves with an empty map, so it is not dereferenced
    // below.
    if (dynamic_cast<const TAdmTable *>(object))
        type = QStringLiteral("Table");
    else if (dynamic_cast<const TAdmView *>(object))
        type = QStringLiteral("View");
    else
        return {};
    const TAdmObject *holder = HolderOfObject(*object);
    auto *space = dynamic_cast<const TAdmNamedObject *>(holder);
    auto *server = space ? dynamic_cast<const TAdmServer *>(space->server()) : nullptr;
    if (!server)
        return {};
    QVariantMap content{{"ProjectUUID", server->qcxProjectUUID()},
                        {"ConnectionName", server->name()},
                        {"Type", type},
                        {"ObjectName", NameOf(object)}};
    const int serverType = server->serverType();
    // Here the holder is a schema and its parent the database: table orders in schema public of
    // database shop gives "shop" and "public". For other types the holder's own name is the
    // DatabaseName.
    if (serverType == kServerTypePostgreSQL || serverType == kServerTypeSQLServer) {
        auto *schema = dynamic_cast<const TAdmSchema *>(holder);
        content.insert("DatabaseName", schema ? NameOf(schema->parent()) : QString());
        content.insert("SchemaName", space->name());
    } else {
        content.insert("DatabaseName", space->name());
        content.insert("SchemaName", QString());
    }
    return content;
}

HandedFile KindOfHandedFile(const QString &path, const QString &importExtension,
                            const std::function<QString(int typeId)> &exportExtension)
{
    // The suffix is the part after the last dot, so "a.b.sql" gives "sql".
    const QString extension = QFileInfo(path).suffix();
    if (const int serverType = ServerTypeByShortcutExtension(extension))
        return {HandedFile::Shortcut, serverType, 0};
    if (!importExtension.isEmpty() && extension == importExtension)
        return {HandedFile::ImportProfile, 0, 0};
    // The order matters if two types share an extension: the first one listed is answered.
    for (int typeId : {1, 4, 56, 8}) {
        const QString exported = exportExtension ? exportExtension(typeId) : QString();
        if (!exported.isEmpty() && extension == exported)
            return {HandedFile::ExportProfile, 0, typeId};
    }
    if (extension == QLatin1String("sql"))
        return {HandedFile::SQL, 0, 0};
    return {};
}
