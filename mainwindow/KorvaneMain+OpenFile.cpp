// Files handed to the program (its command line, or a second start): object shortcut files open
// their table or view.

#include "mainwindow/KorvaneMain.h"

#include "mainwindow/ShortcutFiles.h"
#include "model/ProfileKinds.h"
#include "model/TAdmSchema.h"
#include "model/TAdmTable.h"
#include "model/TAdmView.h"

namespace {

constexpr int kProgramServerType = 3;

} // namespace

bool KorvaneMain::openFile(const QString &path)
{
    const ProfileKinds *kinds = CurrentProfileKinds();
    const QString importExtension =
        kinds && kinds->importExtension ? kinds->importExtension(kProgramServerType) : QString();
    const HandedFile handed = KindOfHandedFile(path, importExtension, [kinds](int typeId) {
        return kinds && kinds->exportExtensionForType
                   ? kinds->exportExtensionForType(typeId, kProgramServerType)
                   : QString();
    });
    if (handed.kind == HandedFile::Shortcut)
        openShortcutFile(path, handed.serverType);
    return false;
}

TAdmObjectPtr KorvaneMain::openShortcutFile(const QString &path, int serverType)
{
    // The file only names what to look for: each value must select a known connection, schema
    // and object, or nothing happens.
    const QVariantMap content = ShortcutContentFromFile(path);
    if (content.isEmpty())
        return nullptr;
    const TAdmServerPtr server = findServer(content.value("ConnectionName").toString(), serverType,
                                            content.value("ProjectUUID").toString());
    if (!server)
        return nullptr;
    if (!server->Active())
        OpenConnection(server.get());
    if (!server->Active())
        return nullptr;
    server->GetDatabases(true);
    auto schema =
        std::dynamic_pointer_cast<TAdmSchema>(server->FindDatabase(content.value("DatabaseName").toString()));
    if (!schema)
        return nullptr;
    if (!schema->Active())
        OpenDatabase(schema.get());
    if (!schema->Active())
        return nullptr;
    const QString type = content.value("Type").toString(), name = content.value("ObjectName").toString();
    TAdmObjectPtr object;
    if (type == QLatin1String("Table")) {
        schema->GetTables();
        object = schema->FindTable(name);
    } else if (type == QLatin1String("View")) {
        schema->GetViews();
        object = schema->FindView(name, schema->views());
    }
    if (object)
        openObject(object);
    return object;
}
